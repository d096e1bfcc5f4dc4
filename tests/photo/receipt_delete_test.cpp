// Deleting a photo receipt: receipts of every kind written as their save
// lays them out (lines of a service and of goods, gifts, cash, non-cash, a
// discount, a cheque, a transfer, a person with an account), then deleted
// from the receipts list or from the person's statement; every balance comes
// back and nothing of the receipt is left.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>
#include <functional>

#include "banking/cheque_writers.h"
#include "books/books_fixture.h"
#include "books/cash_box.h"
#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "persons/statement_lines.h"
#include "photo/photo_receipt.h"
#include "photo/photo_texts.h"
#include "photo/receipt_delete.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

QString photoCustomer() { return QStringLiteral("مشتری آتلیه"); }
QString photoMellat() { return QStringLiteral("ملت"); }
QString photoTejarat() { return QStringLiteral("تجارت"); }
QString photoDate() { return QStringLiteral("1403/02/10"); }

// How a receipt pays beyond cash, non-cash and its discount: one cheque and
// one transfer, received into a bank or paid from a bank or the cash box.
enum class PhotoTransfer { Received, PaidFromBank, PaidFromCash };

struct PhotoDeleteCase {
  std::string name;
  PhotoKind kind;
  PhotoTransfer transfer;
};

class PhotoReceiptDeleteTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    registerPhotoStatementDeletes();
    TestTransaction tx(db());
    books::addPerson(db(), photoCustomer());
    insertBank(db(), QStringLiteral("bank"), photoMellat(), QStringLiteral("1-1"), 0, QStringLiteral("0"));
    insertBank(db(), QStringLiteral("bank"), photoTejarat(), QStringLiteral("2-2"), 0, QStringLiteral("0"));
    service = addArticle(QStringLiteral("چاپ عکس"), words::goodsServices(), 0);
    goods = addArticle(QStringLiteral("قاب عکس"), QStringLiteral("لوازم"), 50);
    gift = addArticle(QStringLiteral("آلبوم"), QStringLiteral("لوازم"), 100);
    tx.commit();
  }

  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), photoDate()}; }

  qint64 addArticle(const QString& name, const QString& group, double stock) {
    GoodsItem g;
    g.kala = name;
    g.tedad = stock;
    g.vahed1 = QStringLiteral("عدد");
    g.anbarnum = books::warehouse();
    g.gooroh = group;
    return insertGoodsItem(db(), g).toLongLong();
  }
  double stockOf(qint64 cod) { return db().scalar(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {cod}).toDouble(); }
  qint64 bankCode(const QString& name) {
    return db().scalar(QStringLiteral("SELECT code FROM bank WHERE Esmbank=?"), {name}).toLongLong();
  }

  // Everything a receipt may move, with its own rows.
  QMap<QString, double> state() {
    QMap<QString, double> m = books::snapshot(db());
    for (const char* t : {"AFish", "AFishDet", "AMasraf", "hazineh", "ashkhas", "WDeletedRecords"})
      m.insert(QStringLiteral("rows:") + QLatin1String(t),
               db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toDouble());
    return m;
  }

  // A receipt of `kind` written as its save writes it: two lines (2 x 1000
  // of the service, 3 second units of 2 at 500 of the goods), a gift of 4,
  // 1000 cash, 300 non-cash, a discount of 200, a cheque of 600 and a
  // transfer of 400; the remainder of 1000 goes to the customer's account.
  qint64 postReceipt(PhotoKind kind, PhotoTransfer transfer, const QString& number) {
    Database& d = db();
    const PhotoKindSigns& s = photoKindSigns(kind);
    const double m = s.moneySign;
    const QString dt = photoDate() + QStringLiteral("-09:00:00");
    TestTransaction tx(d);
    const qint64 fid = d.insertReturningKey(planted, 
        QStringLiteral("INSERT INTO AFish (FNum,tarikhv,saatv,shakhs,KHF,tarikht,saatt,ghymatkol,pish,naghd,gn,c_heck,"
                       "takhfif,makan,pic,tozihat,perother,tanjam,sanjam,tel_mob,archive_no,taxStatus,billType) "
                       "VALUES (?,?,'09:00:00',?,?,'____/__/__','  :  ',3500,500,1000,300,1000,200,'','','',?,"
                       "'____/__/__','  :  ','09121234567','',1,0)"),
        {number, photoDate(), photoCustomer(), s.word, words::receiptGeneral()}, QStringLiteral("FID"));
    d.exec(planted, QStringLiteral("UPDATE AFish SET invIden = FID WHERE FID = ?"), {fid});
    auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                       const QString& other = QString()) {
      insertCashRow(d, testMoment(dt), {QStringLiteral("اضافه"), sharh, amount, book, karkard, ctx().user, other});
    };
    const QString lead = QStringLiteral("قبض ") + number;
    journal(lead, s.receiptSign * 3500, words::bookReceipt(), s.opposite);
    const QString lineSql = QStringLiteral(
        "INSERT INTO AFishDet (FID,KalaID,tedad,vahed,joz,ghymat,Ghymat2,BW,Andazeh,VATPercentL,VATIncludedL,VATVal) "
        "VALUES (?,?,?,'عدد',?,?,?,?,?,0,0,0)");
    d.exec(planted, lineSql, {fid, service, 2, 1, 0, 1000, QStringLiteral("رنگي"), QStringLiteral("10*15")});
    d.exec(planted, lineSql, {fid, goods, 3, 2, 400, 500, QString(), QString()});
    d.exec(planted, QStringLiteral("UPDATE anbar SET tedad = tedad + ? WHERE cod = ?"), {s.stockSign * 3 * 2, goods});
    const double giftCount = 4 * -s.stockSign;
    d.exec(planted, QStringLiteral("INSERT INTO AMasraf (Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID) "
                          "VALUES (?,'09:00:00',?,?,'عدد',1,50,'',?)"),
           {photoDate(), gift, giftCount, fid});
    d.exec(planted, QStringLiteral("UPDATE anbar SET tedad = tedad - ? WHERE cod = ?"), {giftCount, gift});
    addCashBalance(d, m * 1000);
    journal(lead + QLatin1Char('-') + photoCustomer(), m * 1000, words::bookCash(), s.direction);
    journal(lead + QLatin1Char('-') + photoCustomer(), m * 300, words::bookNonCash(), s.direction);
    journal(lead + QStringLiteral("-تخفیف"), m * 200, words::bookExpense(), words::noDirection());
    d.exec(planted, QStringLiteral("INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) "
                          "VALUES (?,?,0,0,200,?,'',0,?)"),
           {fid, words::expenseDiscount(), photoDate(), s.opposite});
    ChequeRow c;
    c.esmcode = words::personStudio();
    c.kind = s.direction;
    c.shoomarehch = QStringLiteral("7788");
    c.bank = photoMellat();
    c.tarikh = QStringLiteral("1403/05/01");
    c.mablaghch = 600;
    c.status = words::chequeNotPassed();
    c.ashkhasTable = words::ledgerPersons();
    c.fAshkhasTable = words::bookPersons();
    c.kfakcode = fid;
    insertChequeRecord(d, testMoment(dt), c);
    journal(QStringLiteral("چک"), m * 600, words::bookCheque(), s.direction);
    ChequeRow t = c;
    t.shoomarehch = QStringLiteral("9911");
    t.mablaghch = 400;
    t.status = words::chequeTransfer();
    if (transfer == PhotoTransfer::Received) {
      t.kind = words::received();
      d.execOne(planted, QStringLiteral("UPDATE bank SET moojodi = moojodi + 400 WHERE Esmbank = ?"), {photoMellat()});
      journal(QStringLiteral("حواله"), m * 400, words::bookBank(), s.direction, photoMellat());
    } else {
      t.kind = words::paid();
      const std::optional<qint64> from =
          transfer == PhotoTransfer::PaidFromBank ? std::optional<qint64>(bankCode(photoTejarat())) : std::nullopt;
      t.bankhesab = photoTransferSource(from);
      if (from) {
        d.execOne(planted, QStringLiteral("UPDATE bank SET moojodi = moojodi - 400 WHERE code = ?"), {*from});
        journal(QStringLiteral("حواله"), m * 400, words::bookBank(), s.direction, photoTejarat());
      } else {
        addCashBalance(d, m * 400);
        journal(QStringLiteral("حواله"), m * 400, words::bookCash(), s.direction);
      }
    }
    insertChequeRecord(d, testMoment(dt), t);
    journal(lead + QLatin1Char('-') + photoCustomer(), m * 1000, words::bookPersons(), words::noDirection());
    insertLedgerRow(d, words::ledgerPersons(), testMoment(dt),
                    {fid, words::entryPhotoReceipt(), photoCustomer(), lead, m * 1000, -1, QStringLiteral("o"), photoDate()});
    updateBalance(d, QStringLiteral("mashkhas"), photoCustomer(), m * 1000, testMoment(dt));
    tx.commit();
    return fid;
  }

  int rowsOf(qint64 fid) {
    int n = 0;
    for (const char* sql : {"SELECT count(*) FROM AFish WHERE FID=?", "SELECT count(*) FROM AFishDet WHERE FID=?",
                            "SELECT count(*) FROM AMasraf WHERE FID=?", "SELECT count(*) FROM checkk WHERE kfakcode=?",
                            "SELECT count(*) FROM hazineh WHERE code=?", "SELECT count(*) FROM ashkhas WHERE fchcode=?"})
      n += db().scalar(QLatin1String(sql), {fid}).toInt();
    return n;
  }

  QStringList deleteBooks() {
    QStringList books;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT nov FROM sandoogh WHERE amal=? ORDER BY nov"),
                             {words::opDelete()});
    while (q.next()) books << q.value(0).toString();
    return books;
  }

  qint64 service = 0, goods = 0, gift = 0;
};

}  // namespace

TEST_P(PhotoReceiptDeleteTest, EveryKindDeletedPutsEveryBalanceBack) {
  const PhotoDeleteCase cases[] = {
      {"sale", PhotoKind::Sale, PhotoTransfer::Received},
      {"purchase", PhotoKind::Purchase, PhotoTransfer::PaidFromBank},
      {"sale_return", PhotoKind::SaleReturn, PhotoTransfer::PaidFromCash},
      {"purchase_return", PhotoKind::PurchaseReturn, PhotoTransfer::Received},
  };
  int number = 100;
  for (const PhotoDeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<QString, double> before = state();
    const double giftStock = stockOf(gift), goodsStock = stockOf(goods);
    const qint64 fid = postReceipt(c.kind, c.transfer, QString::number(++number));
    ASSERT_NE(state(), before);
    // A purchase's gifts stand with negative counts and added to stock.
    const int stockSign = photoKindSigns(c.kind).stockSign;
    EXPECT_EQ(stockOf(gift), giftStock + 4 * stockSign);
    EXPECT_EQ(stockOf(goods), goodsStock + 6 * stockSign);

    ScriptedMessages msgs;
    deletePhotoReceipt(ctx(), fid, true, true);
    EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.last().toStdString();
    QMap<QString, double> after = state();
    EXPECT_EQ(after.take(QStringLiteral("rows:WDeletedRecords")), before.value(QStringLiteral("rows:WDeletedRecords")) + 1);
    QMap<QString, double> expected = before;
    expected.remove(QStringLiteral("rows:WDeletedRecords"));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(rowsOf(fid), 0);
    EXPECT_EQ(stockOf(gift), giftStock);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName='afish' AND FKey=?"),
                          {QString::number(fid)})
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=? AND nov=? AND sharh=?"),
                          {words::opDelete(), words::bookReceipt(), phototext::deleteReceiptLead() + QString::number(number)})
                  .toInt(),
              1);
  }
  books::expectBooksBalanced(db());
  QStringList books = deleteBooks();
  QStringList expectedBooks{words::bookPersons(), words::bookBank(),   words::bookCash(),      words::bookNonCash(),
                            words::bookReceipt(), words::bookExpense(), words::bookCheque()};
  std::sort(books.begin(), books.end());
  std::sort(expectedBooks.begin(), expectedBooks.end());
  EXPECT_EQ(books, expectedBooks);
}

TEST_P(PhotoReceiptDeleteTest, FromTheStatementInItsTransaction) {
  const QMap<QString, double> before = state();
  const qint64 fid = postReceipt(PhotoKind::Sale, PhotoTransfer::Received, QStringLiteral("A12"));
  QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                               QStringLiteral(" FROM ashkhas WHERE kind=? AND fchcode=?"),
                           {words::entryPhotoReceipt(), fid});
  ASSERT_TRUE(q.next());
  const StatementRow row = readStatementRow(q);
  q.finish();
  StatementBook book;
  book.person = photoCustomer();
  ScriptedMessages msgs;
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  const StatementDeleteResult r = deleteStatementRows(ctx(), book, {row}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.kept, 0);
  QMap<QString, double> after = state();
  after.remove(QStringLiteral("rows:WDeletedRecords"));
  QMap<QString, double> expected = before;
  expected.remove(QStringLiteral("rows:WDeletedRecords"));
  EXPECT_EQ(after, expected);
  EXPECT_EQ(rowsOf(fid), 0);
}

TEST_P(PhotoReceiptDeleteTest, RefusalsChangeNothing) {
  const qint64 fid = postReceipt(PhotoKind::Sale, PhotoTransfer::Received, QStringLiteral("55"));
  const QMap<QString, double> posted = state();
  struct Refusal {
    std::string name;
    std::function<void()> arrange;
    QString message;
    std::function<void()> undo;
  };
  const QList<Refusal> refusals = {
      {"cheque_passed",
       [&] { db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE shoomarehch='7788'"), {words::chequePassed()}); },
       phototext::chequePassedLead() + QStringLiteral("7788"),
       [&] { db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE shoomarehch='7788'"), {words::chequeNotPassed()}); }},
      // The tax terminal took the receipt: it is cancelled there first.
      {"sent_to_tax", [&] { db().exec(planted, QStringLiteral("UPDATE AFish SET taxStatus=3 WHERE FID=?"), {fid}); },
       QString(), [&] { db().exec(planted, QStringLiteral("UPDATE AFish SET taxStatus=1 WHERE FID=?"), {fid}); }},
      {"discount_archived", [&] { db().exec(planted, QStringLiteral("UPDATE hazineh SET code=-code WHERE code=?"), {fid}); },
       phototext::discountArchived(), [&] { db().exec(planted, QStringLiteral("UPDATE hazineh SET code=-code WHERE code=?"), {-fid}); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    r.arrange();
    const QMap<QString, double> arranged = state();
    ScriptedMessages msgs;
    EXPECT_THROW(deletePhotoReceipt(ctx(), fid, true, true), AppError);
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(phototext::processErrorLine()));
    if (!r.message.isEmpty()) {
      EXPECT_TRUE(msgs.last().endsWith(r.message)) << msgs.last().toStdString();
    }
    EXPECT_EQ(state(), arranged);
    r.undo();
    EXPECT_EQ(state(), posted);
  }
  // Once deleted, a second delete finds it gone.
  deletePhotoReceipt(ctx(), fid, true, false);
  const QMap<QString, double> deleted = state();
  ScriptedMessages msgs;
  EXPECT_THROW(deletePhotoReceipt(ctx(), fid, true, true), AppError);
  EXPECT_EQ(msgs.last(), phototext::processErrorLine() + phototext::receiptAlreadyDeleted());
  EXPECT_EQ(state(), deleted);
}

INSTANTIATE_ENGINES(PhotoReceiptDeleteTest);
