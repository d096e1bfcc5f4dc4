// Values the database computes are judged as the values a save gives. On both
// engines: the goods list's bulk price change that would take a second to
// fourth sale price (a floating column) past what it holds, and a person's
// statement archived a second time that would take the summary row past what
// it holds, are refused in Persian naming the field and the row, write
// nothing, and the books' own backup then restores on every road (the whole
// file or the server's dump, and the container).

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "books/column_values.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/row_archive_texts.h"
#include "fiscal/statement_archive.h"
#include "goods/goods_item.h"
#include "goods/goods_transfer.h"
#include "goods/goods_texts.h"
#include "persons/statement.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

constexpr double kLargestPrice = 999'999'999'999'999.0;  // fifteen digits, as the boxes take them

class ComputedBoundsTest : public SavedBooksTest {
 protected:
  qint64 article(const QString& name, double buy, double p2, double p3, double p4) {
    GoodsItem g;
    g.kala = name;
    g.ghymat = buy;
    g.ghymatf = buy;
    g.p2 = p2;
    g.p3 = p3;
    g.p4 = p4;
    g.vahed1 = QStringLiteral("عدد");
    g.anbarnum = QStringLiteral("1");
    g.gooroh = QStringLiteral("خوراکی");
    TestTransaction tx(db());
    const qint64 code = insertGoodsItem(db(), g).toLongLong();
    tx.commit();
    return code;
  }

  // The books through the program's own backup and restore on every road of
  // the engine: the refusals, empty when each restored the books as they were.
  QStringList restoredOnEveryRoad() {
    QStringList failed;
    const QStringList before = rows();
    ScriptedMessages m;
    const QString refusal = backupAndRestore();
    if (!refusal.isEmpty()) failed << refusal;
    if (rows() != before) failed << QStringLiteral("the backup came back otherwise");
    const QString container = QDir(fresh().dir()).filePath(QStringLiteral("books.smz"));
    QFile::remove(container);
    saveContainer(db(), container, containerHeader(kBoundsDay + QStringLiteral("-09:00:00"), QStringLiteral("مدیر")),
                  ContainerLevel::Fastest);
    if (!runContainerRestore(db(), container, QDir(fresh().dir()).filePath(QStringLiteral("safety.smz"))))
      failed << m.last();
    // The container writes an empty text as it writes NULL.
    const auto emptyAsNull = [](QStringList rows) {
      for (QString& row : rows) row.replace(QStringLiteral("<null>"), QString());
      return rows;
    };
    const QStringList after = emptyAsNull(rows()), expected = emptyAsNull(before);
    for (const QString& row : expected)
      if (!after.contains(row)) failed << QStringLiteral("the container lost: ") + row;
    for (const QString& row : after)
      if (!expected.contains(row)) failed << QStringLiteral("the container made: ") + row;
    return failed;
  }
};

void expectPersianAlone(const QString& text) {
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  EXPECT_FALSE(text.contains(latin)) << text.toStdString();
}

struct BulkPriceCase {
  const char* name;
  bool lowerRow;
  int priceIndex;  // in the row's list with four sale prices
  int kindIndex;  // 0 percent, 1 a fixed amount
  QString amount;
  QString column;
  double result;
};

// The second to fourth sale prices are floating columns, below 10^15; the
// amount box takes fifteen digits.
TEST_P(ComputedBoundsTest, ABulkPriceChangePastAFloatingPriceIsRefusedAndTheBooksRestore) {
  const qint64 tea = article(QStringLiteral("چای"), kLargestPrice, kLargestPrice, 1, 5);
  const qint64 sugar = article(QStringLiteral("قند"), 1'000, 1'000, 1'000, 1'000);
  const BulkPriceCase cases[] = {
      {"the second price raised by a hundred percent", false, 2, 0, QStringLiteral("100"), QStringLiteral("p2"),
       2 * kLargestPrice},
      {"the third price raised by fifteen digits", false, 3, 1, QStringLiteral("999,999,999,999,999"),
       QStringLiteral("p3"), kLargestPrice + 1},
      {"the fourth price set to the buy price and fifteen digits", true, 3, 1, QStringLiteral("999,999,999,999,999"),
       QStringLiteral("p4"), 2 * kLargestPrice},
  };
  for (const BulkPriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = rows();
    ScriptedMessages m;
    BulkPriceRequest r;
    r.lowerRow = c.lowerRow;
    r.priceIndex = c.priceIndex;
    r.kindIndex = c.kindIndex;
    r.amount = c.amount;
    r.codes = {sugar, tea};
    EXPECT_EQ(changePricesInBulk(db(), r, true), -1);
    EXPECT_EQ(m.shown(), QStringList{beyondColumnText(QStringLiteral("anbar"), c.column, c.result,
                                                      QStringLiteral("چای"))});
    expectPersianAlone(m.last());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(restoredOnEveryRoad(), QStringList());
  }
}

// The summary row of a person's archived rows (`ashkhas.mondehf`, a
// floating column) grows by each archive's total.
TEST_P(ComputedBoundsTest, AStatementArchivedPastItsSummaryRowIsRefusedAndTheBooksRestore) {
  const QString person = QStringLiteral("علی رضایی");
  const auto addRow = [&](double amount, const QString& at) {
    TestTransaction tx(db());
    PersonRow p;
    p.esm = person;
    p.tarikh = words::defaultPersonDateTime();
    if (!db().scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {person}).isValid())
      insertPerson(db(), QStringLiteral("mashkhas"), p);
    LedgerRow r;
    r.fchcode = nextAshkhasKey(db()).toLongLong();
    r.kind = QStringLiteral("n");
    r.esmcode = person;
    r.sharh = QStringLiteral("فروش نسیه");
    r.amount = amount;
    insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(at), r);
    updateBalance(db(), QStringLiteral("mashkhas"), person, amount, testMoment(at));
    tx.commit();
    StatementRow s;
    s.fchcode = r.fchcode;
    s.kind = r.kind;
    s.esmcode = person;
    s.tarikh = at;
    s.amount = amount;
    return s;
  };
  StatementBook book;
  book.person = person;
  book.ledgerTable = QStringLiteral("ashkhas");
  book.bookWord = bookWordOf(book.ledgerTable);
  const auto archive = [&](const StatementRow& row, ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
    m.expect(rowarchivetext::question(), MR_YES);
    return archiveStatementRows(ctx(), book, {row}, false, QStringLiteral("اشخاص-") + person);
  };
  const StatementRow first = addRow(kLargestPrice, QStringLiteral("1403/02/01-10:00:00"));
  const StatementRow second = addRow(kLargestPrice, QStringLiteral("1403/02/02-10:00:00"));
  {
    ScriptedMessages m;
    ASSERT_TRUE(archive(first, m)) << m.shown().join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind = ?"), {words::entryArchiveBalance()})
                .toDouble(),
            kLargestPrice);
  const QStringList before = rows();
  ScriptedMessages m;
  EXPECT_FALSE(archive(second, m));
  EXPECT_EQ(m.last(), beyondColumnText(QStringLiteral("ashkhas"), QStringLiteral("mondehf"), 2 * kLargestPrice, person));
  expectPersianAlone(m.last());
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(restoredOnEveryRoad(), QStringList());
}

INSTANTIATE_ENGINES(ComputedBoundsTest);

}  // namespace
