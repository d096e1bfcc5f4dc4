#pragma once
// A first fiscal year with what photo receipts are saved against: a customer
// with an account, two banks, a service, goods with VAT, a gift article, the
// personnel service (code 1) and a fixed clock; helpers that build receipts
// as their windows hand them over and read back what a save wrote.

#include <QSqlQuery>
#include <QStringList>
#include <ostream>

#include "banking/cheque_writers.h"
#include "books/books_fixture.h"
#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "photo/photo_defaults.h"
#include "photo/photo_receipt_save.h"
#include "photo/photo_texts.h"
#include "support/test_transactions.h"

inline QString saveCustomer() { return QStringLiteral("مشتری عکاسی"); }
inline QString saveMellat() { return QStringLiteral("ملت"); }
inline QString saveTejarat() { return QStringLiteral("تجارت"); }
inline QString saveDay() { return QStringLiteral("1403/02/10"); }

// One day-book row as a save writes it.
struct SavedJournalRow {
  QString sharh;
  double amount = 0;
  QString book;
  QString karkard;
  QString other;
  bool operator==(const SavedJournalRow&) const = default;
};
inline void PrintTo(const SavedJournalRow& r, std::ostream* os) {
  *os << "{" << r.sharh.toStdString() << ", " << r.amount << ", " << r.book.toStdString() << ", "
      << r.karkard.toStdString() << ", " << r.other.toStdString() << "}";
}

class PhotoSaveTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    FiscalYearGuard::setClock([] { return saveDay(); }, [this] { return clock; });
    ensurePhotoStudioDefaults(db());
    TestTransaction tx(db());
    books::addPerson(db(), saveCustomer());
    insertBank(db(), QStringLiteral("bank"), saveMellat(), QStringLiteral("1-1"), 0, QStringLiteral("0"));
    insertBank(db(), QStringLiteral("bank"), saveTejarat(), QStringLiteral("2-2"), 0, QStringLiteral("0"));
    service = addArticle(QStringLiteral("عکس پرسنلی رنگی"), words::goodsServices(), 0, 0, 0);
    goods = addArticle(QStringLiteral("قاب عکس"), QStringLiteral("لوازم"), 50, 90000, 120000, 9);
    gift = addArticle(QStringLiteral("آلبوم"), QStringLiteral("لوازم"), 100, 20000, 30000);
    tx.commit();
  }
  void TearDown() override {
    FiscalYearGuard::resetClock();
    FirstYearTest::TearDown();
  }

  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), saveDay()}; }

  qint64 addArticle(const QString& name, const QString& group, double stock, double buy, double sell,
                    double vatPercent = 0, int vatIncluded = 0) {
    GoodsItem g;
    g.kala = name;
    g.tedad = stock;
    g.ghymat = buy;
    g.ghymatf = sell;
    g.vahed1 = QStringLiteral("عدد");
    g.vahed2 = QStringLiteral("بسته");
    g.joz = 2;
    g.anbarnum = books::warehouse();
    g.gooroh = group;
    g.vatPercent = vatPercent;
    g.vatIncluded = vatIncluded;
    TestTransaction tx(db());
    const qint64 code = insertGoodsItem(db(), g).toLongLong();
    tx.commit();
    return code;
  }

  double value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  QString text(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }
  double stockOf(qint64 cod) { return value(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {cod}); }
  qint64 bankCode(const QString& name) {
    return db().scalar(QStringLiteral("SELECT code FROM bank WHERE Esmbank=?"), {name}).toLongLong();
  }
  qint64 lastJournalKey() { return db().scalar(QStringLiteral("SELECT COALESCE(max(keylid),0) FROM sandoogh")).toLongLong(); }
  // The day-book rows written after `after`, in their order.
  QList<SavedJournalRow> journalSince(qint64 after) {
    QList<SavedJournalRow> rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT sharh, Bestankar_bdehkar, nov, karkard, B_darsad_other FROM sandoogh "
                                            "WHERE keylid > ? ORDER BY keylid"),
                             {after});
    while (q.next())
      rows.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toString()});
    return rows;
  }
  QString counter(const QString& column) {
    return text(QStringLiteral("SELECT %1 FROM anums WHERE akey=1").arg(column));
  }

  // A line as the service window adds it.
  PhotoReceiptLine line(qint64 cod, double count, double price, double cost, double vatPercent = 0,
                        int vatIncluded = 0, const QString& bw = QString(), const QString& size = QString(),
                        double joz = 1) {
    PhotoReceiptLine l;
    l.kalaid = cod;
    l.kala = text(QStringLiteral("SELECT kala FROM anbar WHERE cod=?"), {cod});
    l.tedad = count;
    l.vahed = QStringLiteral("عدد");
    l.joz = joz;
    l.ghymat = price;
    l.ghymat1 = cost;
    l.bw = bw;
    l.andazeh = size;
    l.vatPercent = vatPercent;
    l.vatIncluded = vatIncluded;
    l.vatVal = vatIncluded ? 0 : std::round(count * price * vatPercent / 100 / 100) * 100;
    l.gooroh = text(QStringLiteral("SELECT gooroh FROM anbar WHERE cod=?"), {cod});
    return l;
  }

  PhotoGiftLine giftLine(qint64 cod, double count, double unitValue) {
    PhotoGiftLine g;
    g.kalaid = cod;
    g.kala = text(QStringLiteral("SELECT kala FROM anbar WHERE cod=?"), {cod});
    g.tedad = count;
    g.vahed = QStringLiteral("عدد");
    g.ghymat = unitValue;
    g.tarikh = saveDay();
    g.gooroh = text(QStringLiteral("SELECT gooroh FROM anbar WHERE cod=?"), {cod});
    return g;
  }

  static PhotoPaymentLine cheque(double amount, const QString& number = QStringLiteral("7788")) {
    PhotoPaymentLine p;
    p.sanadnum = number;
    p.bank = saveMellat();
    p.tarikh = QStringLiteral("1403/05/01");
    p.mablagh = amount;
    p.type = QLatin1Char('c');
    return p;
  }

  // A new receipt with its header filled as a window fills it.
  PhotoReceiptToSave newReceipt(const QString& kindWord, const QString& name = saveCustomer()) {
    PhotoReceiptToSave r;
    PhotoReceiptHeader& h = r.receipt.header;
    h.fnum = r.shownNumber = QStringLiteral("shown");
    h.tarikhv = saveDay();
    h.shakhs = name;
    h.khf = kindWord;
    h.tarikht = QStringLiteral("____/__/__");
    h.saatt = QStringLiteral("  :  ");
    h.tanjam = QStringLiteral("____/__/__");
    h.sanjam = QStringLiteral("  :  ");
    r.priceRule = StockPriceRule::NoChange;
    return r;
  }
  static void total(PhotoReceiptToSave& r) { r.receipt.header.ghymatkol = r.receipt.linesTotal(); }

  qint64 service = 0, goods = 0, gift = 0;
  QString clock = QStringLiteral("09:30:00");
};
