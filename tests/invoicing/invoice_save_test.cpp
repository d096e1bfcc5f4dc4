// The invoice save, its change and its delete on both engines: a sale settled
// in cash, by cheque, by voucher and on account, changed and deleted; the
// number taken once; the checks before the save; stock prices; spent
// cheques; a transfer without a bank.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <thread>

#include "banking/sample_banks.h"
#include "books/books_fixture.h"
#include "books/cash_box.h"
#include "books/keys.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/db_texts.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace save;

class InvoiceSaveTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kAliCode, kAli);
    a_ = books().addArticle(ArticleSpec{QStringLiteral("A")});
    b_ = books().addArticle(ArticleSpec{QStringLiteral("B")});
  }
  double stock(qint64 code) { return amountOf(db(), QStringLiteral("SELECT tedad FROM anbar WHERE cod = ?"), {code}); }
  double balance(const QString& name) {
    return amountOf(db(), QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {name});
  }
  int rows(const QString& table) { return books().count(QStringLiteral("SELECT count(*) FROM ") + table); }
  // A sale of A 3 x 200,000 and B 4 x 100,000 to ali.
  SettlementRequest sale() {
    return request(InvoiceKind::Sale, kAli, QString::number(kAliCode),
                   {row(books(), a_, 3, 200000, 150000), row(books(), b_, 4, 100000, 80000)});
  }
  // 200,000 in cash, a cheque of 300,000 and a voucher of 100,000 at -10 %;
  // the rest goes to the buyer's account.
  void settleMixed(Settlement& s) {
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("200,000"));
    s.addCheque(cheque(QStringLiteral("300,000")), chequeLineText(cheque(QStringLiteral("300,000"))));
    s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("90,000"), QStringLiteral("ریال"));
  }
  qint64 a_ = 0;
  qint64 b_ = 0;
};

TEST_P(InvoiceSaveTest, SaleSavedChangedAndDeleted) {
  const auto before = books::snapshot(db());
  SettlementRequest r = sale();
  Settlement s(SettlementDirection::Received);
  settleMixed(s);
  ScriptedMessages msgs;
  msgs.expect(settletext::remainderToAccountLead(), MR_YES);
  const auto saved = saveWith(books(), r, s);
  ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
  EXPECT_EQ(s.line(s.count() - 1).caption(), QStringLiteral("k"));

  // The journal rows of the save, one per book, summing to 0.
  QMap<QString, double> added;
  QSqlQuery q = db().query(QStringLiteral("SELECT nov, sum(Bestankar_bdehkar) FROM sandoogh WHERE amal = ? GROUP BY nov"),
                           {words::opAdd()});
  while (q.next()) added.insert(q.value(0).toString(), q.value(1).toDouble());
  const QMap<QString, double> expected{{words::bookInvoice(), -1000000}, {words::bookCash(), 200000},
                                       {words::bookCheque(), 300000},    {words::bookVoucher(), 90000},
                                       {words::bookPersons(), 410000}};
  EXPECT_EQ(added, expected);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 300000);  // the cash and the voucher's face
  EXPECT_DOUBLE_EQ(balance(kAli), 410000);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=? AND kind='k' AND esmcode=? "
                                         "AND mondehf=410000"),
                          {saved->fakcode, kAli}),
            1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM checkk WHERE fakcode=? AND status=? AND mablaghch=300000"),
                          {saved->fakcode, words::chequeNotPassed()}),
            1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM bon WHERE fakcode=? AND mablagh=100000 AND darsad=-10 "
                                         "AND mablaghNet=90000"),
                          {saved->fakcode}),
            1);
  EXPECT_DOUBLE_EQ(stock(a_), 97);
  EXPECT_DOUBLE_EQ(stock(b_), 96);
  QSqlQuery h = db().query(QStringLiteral("SELECT naghd, mondehfkh, faknum, tarikh FROM faktor01 WHERE fakcode=?"),
                           {saved->fakcode});
  ASSERT_TRUE(h.next());
  EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 200000);
  EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 410000);
  EXPECT_EQ(h.value(2).toLongLong(), 1);
  const QString storedAt = h.value(3).toString();
  EXPECT_EQ(storedAt, QStringLiteral("1402/05/10-10:20:30"));
  h.finish();
  EXPECT_EQ(books().count(QStringLiteral("SELECT foorosh FROM WFakNums")), 1);
  EXPECT_EQ(rows(QStringLiteral("TaxTable")), 1);

  // The change: cash 250,000, a day later.
  FiscalYearGuard::setClock([] { return QStringLiteral("1402/05/11"); }, [] { return QStringLiteral("11:00:00"); });
  const auto stored = loadStoredInvoice(db(), saved->fakcode, QStringLiteral("ریال"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_FALSE(stored->viewOnly);
  SettlementRequest change = r;
  change.newInvoice = false;
  change.number = QString::number(stored->header.number);
  change.choices.fakCode = QString::number(saved->fakcode);
  change.choices.invIden = stored->header.invIden.toString();
  change.choices.taxStatus = stored->header.taxStatus;
  Settlement s2(SettlementDirection::Received);
  s2.setValues(stored->settlement);
  s2.setAmountLine(QLatin1Char('n'), QStringLiteral("250,000"));
  msgs.expect(settletext::remainderToAccountLead(), MR_YES);
  const auto changed = saveWith(books(), change, s2);
  ASSERT_TRUE(changed.has_value()) << msgs.last().toStdString();
  EXPECT_NE(changed->fakcode, saved->fakcode);
  EXPECT_EQ(changed->number, 1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT foorosh FROM WFakNums")), 1);
  EXPECT_EQ(rows(QStringLiteral("faktor01")), 1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode=? AND tarikh=? AND faknum=1"),
                          {changed->fakcode, storedAt}),
            1);
  EXPECT_DOUBLE_EQ(balance(kAli), 360000);
  EXPECT_GT(books().count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=? AND tarikh LIKE '1402/05/11%'"),
                          {words::opChange()}),
            0);
  EXPECT_EQ(rows(QStringLiteral("checkk")), 1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM faktorl WHERE fakcode=?"), {saved->fakcode}), 0);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM faktorl WHERE fakcode=? AND tarikh=?"),
                          {changed->fakcode, storedAt}),
            2);
  EXPECT_DOUBLE_EQ(stock(a_), 97);
  EXPECT_EQ(rows(QStringLiteral("TaxTable")), 1);

  // The delete brings everything back.
  EXPECT_EQ(deleteInvoice(context(books()), changed->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
  auto after = books::snapshot(db());
  after.remove(QStringLiteral("rows:TaxTable"));
  auto start = before;
  start.remove(QStringLiteral("rows:TaxTable"));
  EXPECT_EQ(after, start);
  for (const char* t : {"faktor01", "faktorl", "checkk", "bon", "ashkhas", "hazineh", "M_Invoice_Marketer", "tghest"})
    EXPECT_EQ(rows(QLatin1String(t)), 0) << t;
  expectBooksSumToZero(db());
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName='faktor01'")), 2);
}

TEST_P(InvoiceSaveTest, NumberIsTakenOnceAndGivenBackByAFailedSave) {
  // A transfer into a bank that does not exist fails the save at its end.
  SettlementRequest r = sale();
  Settlement s(SettlementDirection::Received);
  formcheckh t = cheque(QStringLiteral("1,000,000"));
  t.bank = QStringLiteral("بانک نیست");
  s.addTransfer(t, transferLineText(SettlementDirection::Received, t));
  const auto snap = books::snapshot(db());
  ScriptedMessages msgs;
  EXPECT_FALSE(saveWith(books(), r, s).has_value());
  // The bank no one has is told as changed or deleted by another user, alone.
  EXPECT_EQ(msgs.last(), dbtext::rowChangedOrDeleted());
  EXPECT_EQ(books::snapshot(db()), snap);
  EXPECT_EQ(books().count(QStringLiteral("SELECT COALESCE(foorosh,0) FROM WFakNums")), 0);

  // Saved again (the same settlement, now with cash): the number is 1.
  Settlement cash(SettlementDirection::Received);
  cash.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000,000"));
  const auto saved = saveWith(books(), r, cash);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->number, 1);
  // A typed number is kept and takes none from the counter.
  SettlementRequest typed = sale();
  typed.manualNumber = true;
  typed.number = QStringLiteral("50");
  const auto manual = saveWith(books(), typed, cash);
  ASSERT_TRUE(manual.has_value());
  EXPECT_EQ(manual->number, 50);
  EXPECT_EQ(books().count(QStringLiteral("SELECT foorosh FROM WFakNums")), 1);
}

TEST_P(InvoiceSaveTest, TwoConnectionsSavingAtOnceGetDifferentNumbers) {
  const SettlementRequest r = sale();
  const ConnectionInfo info = books().fresh().info();
  QList<qint64> numbers[2];
  // Each computer saves as the settlement window does: the whole save, its
  // checks and its one transaction.
  auto saver = [&](int which) {
    auto db = Database::open(info);
    PostingContext ctx{*db, kUser, QString()};
    InvoiceToSave invoice;
    invoice.request = r;
    for (int i = 0; i < 5; ++i) {
      Settlement cash(SettlementDirection::Received);
      cash.setAmountLine(QLatin1Char('n'), QStringLiteral("1000000"));
      const auto saved = saveInvoice(ctx, invoice, cash, kindInfo(r.kind).word);
      ASSERT_TRUE(saved.has_value());
      numbers[which] << saved->number;
    }
  };
  std::thread one(saver, 0);
  std::thread two(saver, 1);
  one.join();
  two.join();
  QList<qint64> all = numbers[0] + numbers[1];
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(books().count(QStringLiteral("SELECT foorosh FROM WFakNums")), 10);
}

TEST_P(InvoiceSaveTest, ChecksBeforeTheSave) {
  ScriptedMessages msgs;
  // A remainder on the reserved person "0" (its group is the catch-all group).
  SettlementRequest r = request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                {row(books(), a_, 1, 1000)});
  Settlement s(SettlementDirection::Received);
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("400"));
  EXPECT_FALSE(saveWith(books(), r, s).has_value());
  EXPECT_EQ(msgs.last(), settletext::mustBeSettled());
  db().exec(planted, QStringLiteral("UPDATE mashkhas SET gooroh='' WHERE esm=?"), {words::personDefault()});
  EXPECT_FALSE(saveWith(books(), r, s).has_value());
  EXPECT_EQ(msgs.last(), settletext::wholeMustBeSettled());
  // A remainder on a defined person is asked about; No stops.
  SettlementRequest ali = request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(books(), a_, 1, 1000)});
  msgs.expect(settletext::remainderToAccountLead(), MR_NO);
  EXPECT_FALSE(saveWith(books(), ali, s).has_value());
  // The person box holds a name whose code is another's.
  SettlementRequest wrong = ali;
  wrong.personCode = QStringLiteral("99");
  EXPECT_FALSE(saveWith(books(), wrong, s).has_value());
  EXPECT_EQ(msgs.last(), settletext::personWrong());
  // No rows.
  SettlementRequest empty = request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {});
  Settlement none(SettlementDirection::Received);
  EXPECT_FALSE(saveWith(books(), empty, none).has_value());
  EXPECT_EQ(msgs.last(), settletext::noRows());
  // A change needs the right to change and delete.
  Session::instance().logIn(QStringLiteral("clerk"), noRights());
  SettlementRequest change = ali;
  change.newInvoice = false;
  change.choices.fakCode = QStringLiteral("5");
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("1000"));
  EXPECT_FALSE(saveWith(books(), change, s).has_value());
  EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
  EXPECT_EQ(deleteInvoice(context(books()), 5), DeleteOutcome::Refused);
  EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
  EXPECT_EQ(rows(QStringLiteral("sandoogh")), 0);
}

TEST_P(InvoiceSaveTest, FullyPaidSaleWritesTheLedgerRowWithZero) {
  Settlement s(SettlementDirection::Received);
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000,000"));
  ScriptedMessages msgs;
  const auto saved = saveWith(books(), sale(), s);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=? AND kind='k' AND mondehf=0"),
                          {saved->fakcode}),
            1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov=?"), {words::bookPersons()}), 0);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM mashkhas WHERE esm=? AND tarikh LIKE '1402/05/10%'"),
                          {kAli}),
            1);
}

TEST_P(InvoiceSaveTest, TransferPaidWithoutBankLowersTheCashBox) {
  const qint64 bank = books::addBank(db());
  SettlementRequest r = request(InvoiceKind::Purchase, kAli, QString::number(kAliCode), {row(books(), a_, 2, 1000)});
  Settlement s(SettlementDirection::Paid);
  formcheckh noBank = cheque(QStringLiteral("1,500"));
  noBank.bank.clear();
  s.addTransfer(noBank, transferLineText(SettlementDirection::Paid, noBank));
  formcheckh viaBank = cheque(QStringLiteral("500"));
  viaBank.bank = books::bankName();
  s.addTransfer(viaBank, transferLineText(SettlementDirection::Paid, viaBank));
  ScriptedMessages msgs;
  const auto saved = saveWith(books(), r, s);
  ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
  EXPECT_DOUBLE_EQ(readCashBalance(db()), -1500);
  EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank}), -500);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM checkk WHERE status='h'")), 2);
  books::expectBooksBalanced(db());
  ASSERT_EQ(deleteInvoice(context(books()), saved->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 0);
  EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank}), 0);
  books::expectBooksBalanced(db());
  expectBooksSumToZero(db());
}

TEST_P(InvoiceSaveTest, StockPricesOfPurchasesAndReturns) {
  // Averaging: 10 in stock at 100 with 5 bought at 130 gives 110.
  const qint64 c = books().addArticle(ArticleSpec{QStringLiteral("C")});
  db().exec(planted, QStringLiteral("UPDATE anbar SET tedad=10, ghymat=100 WHERE cod=?"), {c});
  SettlementRequest buy = request(InvoiceKind::Purchase, kAli, QString::number(kAliCode), {row(books(), c, 5, 130, 130)});
  buy.choices.stockPriceRule = StockPriceRule::Average;
  Settlement s(SettlementDirection::Paid);
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("650"));
  ScriptedMessages msgs;
  ASSERT_TRUE(saveWith(books(), buy, s).has_value()) << msgs.last().toStdString();
  EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT ghymat FROM anbar WHERE cod=?"), {c}), 110);
  EXPECT_DOUBLE_EQ(stock(c), 15);
  // Today's price less the row discount per unit: 1,000 over 10 units is 100 off.
  SettlementRequest today = request(InvoiceKind::Purchase, kAli, QString::number(kAliCode),
                                    {row(books(), c, 10, 500, 500, 1000)});
  today.choices.stockPriceRule = StockPriceRule::Today;
  Settlement s2(SettlementDirection::Paid);
  s2.setAmountLine(QLatin1Char('n'), QStringLiteral("4000"));
  ASSERT_TRUE(saveWith(books(), today, s2).has_value()) << msgs.last().toStdString();
  EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT ghymat FROM anbar WHERE cod=?"), {c}), 400);
  // A sales return keeps its price in ghymat and its cost in ghymat_2.
  SettlementRequest back =
      request(InvoiceKind::SalesReturn, kAli, QString::number(kAliCode), {row(books(), c, 1, 900, 350)});
  Settlement s3(SettlementDirection::Paid);
  s3.setAmountLine(QLatin1Char('n'), QStringLiteral("900"));
  const auto saved = saveWith(books(), back, s3);
  ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
  QSqlQuery q = db().query(QStringLiteral("SELECT ghymat, ghymat_2 FROM faktorl WHERE fakcode=?"), {saved->fakcode});
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 900);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 350);
}

TEST(StockPrice, RowDiscountPerUnitAndAverage) {
  EXPECT_DOUBLE_EQ(perUnitRowDiscount(90, 10, 1), 0);  // u 9 counts 0
  EXPECT_DOUBLE_EQ(perUnitRowDiscount(100, 10, 1), 10);
  EXPECT_DOUBLE_EQ(perUnitRowDiscount(105, 10, 1), 10);  // 10.5, ties to even
  EXPECT_DOUBLE_EQ(perUnitRowDiscount(100, 0, 1), 0);
  EXPECT_DOUBLE_EQ(averageStockPrice(100, 10, 130, 0, 5, 1, true), 110);
  EXPECT_DOUBLE_EQ(averageStockPrice(100, -4, 130, 0, 5, 1, true), 130);  // negative stock counts 0
  // A box of 12 at 1,200 less 10 a piece, over 12 units in stock at 100.
  EXPECT_DOUBLE_EQ(averageStockPrice(100, 12, 1200, 10, 1, 12, true), 95);
  EXPECT_DOUBLE_EQ(averageStockPrice(100, 1, 101, 0, 1, 2, false), 67);
  EXPECT_DOUBLE_EQ(averageStockPrice(100, 0, 0, 0, 0, 1, true), 100);
}

TEST_P(InvoiceSaveTest, SpentChequeMovedOnFailsTheSaveAndComesBackOnDelete) {
  // A received cheque of a sale, spent on a purchase.
  Settlement received(SettlementDirection::Received);
  received.addCheque(cheque(QStringLiteral("1,000,000")), QStringLiteral("c"));
  ScriptedMessages msgs;
  const auto sold = saveWith(books(), sale(), received);
  ASSERT_TRUE(sold.has_value()) << msgs.last().toStdString();
  const qint64 code = books().number(QStringLiteral("SELECT code FROM checkk WHERE fakcode=?"), {sold->fakcode});
  formcheckh spent = cheque(QStringLiteral("1,000,000"));
  spent.shoomarehhesab = QString::number(code);
  SettlementRequest buy = request(InvoiceKind::Purchase, kAli, QString::number(kAliCode), {row(books(), a_, 10, 100000)});
  Settlement pay(SettlementDirection::Paid);
  pay.addSpentCheque(spent, spentChequeLineText(spent));

  // Another computer passes it meanwhile: the save fails and writes nothing.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE code=?"), {words::chequeCashPassed(), code});
  const auto snap = books::snapshot(db());
  EXPECT_FALSE(saveWith(books(), buy, pay).has_value());
  EXPECT_TRUE(msgs.last().contains(settletext::chequeCannotBeSpent() + QStringLiteral("ملی 1001\r") +
                                   settletext::chequeAlreadyLead() + words::chequeCashPassed()))
      << msgs.last().toStdString();
  EXPECT_EQ(books::snapshot(db()), snap);

  db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE code=?"), {words::chequeNotPassed(), code});
  const auto bought = saveWith(books(), buy, pay);
  ASSERT_TRUE(bought.has_value()) << msgs.last().toStdString();
  QSqlQuery q = db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {code});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), words::chequeSpent());
  EXPECT_EQ(q.value(1).toLongLong(), bought->fakcode);
  EXPECT_EQ(q.value(2).toString(), kAli);
  q.finish();
  // The sale's delete is refused while its cheque is spent.
  EXPECT_EQ(deleteInvoice(context(books()), sold->fakcode), DeleteOutcome::Refused);
  EXPECT_TRUE(msgs.last().startsWith(settletext::chequesMovedOn()));
  // Deleting the purchase puts the cheque back.
  ASSERT_EQ(deleteInvoice(context(books()), bought->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
  q = db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {code});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), words::chequeNotPassed());
  EXPECT_EQ(q.value(1).toLongLong(), 0);
  EXPECT_EQ(q.value(2).toString(), QString());
  q.finish();
  ASSERT_EQ(deleteInvoice(context(books()), sold->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
  expectBooksSumToZero(db());
  books::expectBooksBalanced(db());
}

// What refuses a delete (nothing written) and makes a change view-only.
TEST_P(InvoiceSaveTest, ArchivedOrMovedOnInvoicesAreRefusedAndViewOnly) {
  ScriptedMessages msgs;
  auto saveOne = [&](Settlement& s) {
    const auto saved = saveWith(books(), sale(), s);
    EXPECT_TRUE(saved.has_value()) << msgs.last().toStdString();
    return saved ? saved->fakcode : 0;
  };
  struct Case {
    const char* name;
    QString sql;  // makes the invoice (key ?) archived or moved on
    QString refusal;
    QString viewOnly;  // the load's message; empty: the change opens
  };
  const QList<Case> cases = {
      {"header", QStringLiteral("INSERT INTO bfaktor01 SELECT * FROM faktor01 WHERE fakcode=?; DELETE FROM faktor01 WHERE fakcode=?"),
       settletext::archivedInvoice(), settletext::archivedForChange()},
      {"rows", QStringLiteral("INSERT INTO bfaktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,"
                              "anbarnum,kalacode,esm,gooroh) SELECT fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,"
                              "tarikh,joz,vahed,anbarnum,kalacode,esm,gooroh FROM faktorl WHERE fakcode=?"),
       settletext::archivedRows(), settletext::rowsArchivedForChange()},
      {"expense", QStringLiteral("INSERT INTO bhazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) "
                                 "VALUES (-999,'تخفیف',?,0,5,'1402/05/10-10:20:30','',0,'')"),
       settletext::archivedExpense(), settletext::discountArchivedForChange()},
      {"ledger", QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas WHERE fchcode=?"),
       settletext::ledgerArchived(), settletext::ledgerArchivedForChange()},
      {"archived cheque", QStringLiteral("INSERT INTO bcheckk (code,fakcode,faknum,esmcode,kind,status) VALUES (-5,?,0,'ali','h','h')"),
       settletext::chequesArchived(), settletext::chequesArchivedForChange()},
      {"cheque deposited", QStringLiteral("UPDATE checkk SET status='به حساب' WHERE fakcode=?"),
       settletext::chequesMovedOn(), settletext::chequesMovedOnForChange()},
      {"compaction", QStringLiteral("UPDATE faktor01 SET esmcode='فشرده سازی_' WHERE fakcode=?"),
       settletext::compactionInvoice(), settletext::noViewOfCompaction()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("600,000"));
    s.addCheque(cheque(QStringLiteral("400,000")), QStringLiteral("c"));
    const qint64 key = saveOne(s);
    for (const QString& sql : c.sql.split(QStringLiteral("; ")))
      db().exec(planted, sql, QVariantList(sql.count(QLatin1Char('?')), key));
    const auto snap = books::snapshot(db());
    const int journal = rows(QStringLiteral("sandoogh"));
    EXPECT_EQ(deleteInvoice(context(books()), key), DeleteOutcome::Refused);
    EXPECT_TRUE(msgs.last().startsWith(c.refusal)) << msgs.last().toStdString();
    EXPECT_EQ(books::snapshot(db()), snap);
    EXPECT_EQ(rows(QStringLiteral("sandoogh")), journal);
    // Its change is refused the same way, before the save's transaction.
    SettlementRequest change = sale();
    change.newInvoice = false;
    change.choices.fakCode = QString::number(key);
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000,000"));
    EXPECT_FALSE(saveWith(books(), change, cash).has_value());
    EXPECT_TRUE(msgs.last().startsWith(c.refusal)) << msgs.last().toStdString();
    EXPECT_EQ(books::snapshot(db()), snap);
    const auto loaded = loadStoredInvoice(db(), key, QStringLiteral("ریال"));
    EXPECT_TRUE(msgs.wasShown(c.viewOnly));
    if (loaded) {
      EXPECT_TRUE(loaded->viewOnly);
    }
    msgs.clear();
    // Clean up for the next case: the live rows go as a delete would leave them.
    for (const char* t : {"faktor01", "bfaktor01", "faktorl", "bfaktorl", "checkk", "bcheckk", "ashkhas", "bashkhas",
                          "bhazineh", "sandoogh"})
      db().exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t));
  }
}

TEST_P(InvoiceSaveTest, TaxStatesTheGuardRefusesStopTheDelete) {
  Settlement s(SettlementDirection::Received);
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000,000"));
  ScriptedMessages msgs;
  const auto saved = saveWith(books(), sale(), s);
  ASSERT_TRUE(saved.has_value());
  db().exec(planted, QStringLiteral("UPDATE faktor01 SET taxStatus=4 WHERE fakcode=?"), {saved->fakcode});
  const auto snap = books::snapshot(db());
  EXPECT_EQ(deleteInvoice(context(books()), saved->fakcode), DeleteOutcome::Refused);
  EXPECT_TRUE(msgs.last().startsWith(settletext::notSaved()));
  EXPECT_EQ(books::snapshot(db()), snap);
  db().exec(planted, QStringLiteral("UPDATE faktor01 SET taxStatus=8 WHERE fakcode=?"), {saved->fakcode});
  EXPECT_EQ(deleteInvoice(context(books()), saved->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
}

// Whether an article's group keeps stock is one answer for the sale and for
// the new year's check of negative stock. Each article holds -2, a figure
// left from when it kept stock, and is sold 3 past it: where the sale moves
// the figure (the groups with stock) the new year is refused for negative
// stock; where it leaves it (a group without stock, an empty one too) the
// year may be created.
TEST_P(InvoiceSaveTest, TheSaleAndTheNewYearAgreeWhichGroupsKeepStock) {
  const QString nextYear = QStringLiteral("1403/01/01-00:00:00");
  for (const QString& group : {QStringLiteral("لوازم"), QString(), QStringLiteral("خدمات"), QStringLiteral("کسورات"),
                               QStringLiteral("درآمد")}) {
    SCOPED_TRACE(group.isEmpty() ? std::string("(empty group)") : group.toStdString());
    ArticleSpec spec(QStringLiteral("C-") + group);
    spec.group = group;
    spec.stock = -2;
    const qint64 article = books().addArticle(spec);
    if (group.isEmpty()) db().exec(planted, QStringLiteral("UPDATE anbar SET gooroh = '' WHERE cod = ?"), {article});
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("30,000"));
    ScriptedMessages msgs;
    ASSERT_TRUE(saveWith(books(), request(InvoiceKind::Sale, kAli, QString::number(kAliCode),
                                          {row(books(), article, 3, 10000)}),
                         s)
                    .has_value())
        << msgs.last().toStdString();
    const bool saleMovedStock = stock(article) != -2;
    const bool newYearRefused = !FiscalYearGuard::newYearObstacle(db(), nextYear).isEmpty();
    EXPECT_EQ(saleMovedStock, group == QStringLiteral("لوازم"));
    EXPECT_EQ(newYearRefused, saleMovedStock);
    db().exec(planted, QStringLiteral("UPDATE anbar SET tedad = 0 WHERE cod = ?"), {article});
  }
}

// Books without an active fiscal year take no sale: the save is refused with
// the guard's own text, shown alone, and nothing is written, whether no year
// was ever made (the program makes the first at its start) or none is left
// active.
TEST_P(InvoiceSaveTest, NoSaleIntoBooksWithoutAnActiveYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"no year at all", "DELETE FROM NYYearInfo"},
      {"years, none active", "UPDATE NYYearInfo SET isActive = 0"},
  };
  for (const auto& [name, sql] : cases) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    db().exec(planted, QString::fromLatin1(sql));
    const QStringList tables = {QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("sandoogh"),
                                QStringLiteral("anbar"),    QStringLiteral("mashkhas"), QStringLiteral("ashkhas"),
                                QStringLiteral("WFakNums"), QStringLiteral("asandooghs")};
    QMap<QString, QStringList> before;
    for (const QString& t : tables) before[t] = tableRows(db(), t);
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000,000"));
    ScriptedMessages msgs;
    EXPECT_FALSE(saveWith(books(), sale(), s).has_value());
    EXPECT_EQ(msgs.shown(), QStringList{QStringLiteral("سال مالی جاری یافت نشد")});
    for (const QString& t : tables) EXPECT_EQ(tableRows(db(), t), before[t]) << qPrintable(t);
  }
}

// A sale settled in cash, by a cheque, by a voucher and on account checks its
// moments several times in its transaction (its rows, the cheque, the voucher,
// the ledger row): the transaction holds the year where it begins and reads
// it once, at its first check; the later checks read nothing.
TEST_P(InvoiceSaveTest, TheSaveReadsTheYearOnceInItsTransaction) {
  Settlement s(SettlementDirection::Received);
  settleMixed(s);
  ScriptedMessages msgs;
  msgs.expect(settletext::remainderToAccountLead(), MR_YES);
  QStringList log;
  db().setStatementLog(&log);
  ASSERT_TRUE(saveWith(books(), sale(), s).has_value()) << msgs.last().toStdString();
  db().setStatementLog(nullptr);
  const qsizetype begin = log.indexOf(db().dialect().beginTransaction());
  const qsizetype commit = log.lastIndexOf(QStringLiteral("COMMIT"));
  ASSERT_GE(begin, 0);
  ASSERT_GT(commit, begin);
  const QStringList inTransaction = log.mid(begin, commit - begin + 1);
  const QStringList year = inTransaction.filter(QStringLiteral("NYYearInfo"), Qt::CaseInsensitive);
  // PostgreSQL: the hold and the reading; SQLite: the reading (BEGIN IMMEDIATE holds the file).
  EXPECT_EQ(year.size(), GetParam() == Engine::PostgreSQL ? 2 : 1) << year.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ENGINES(InvoiceSaveTest);

}  // namespace
