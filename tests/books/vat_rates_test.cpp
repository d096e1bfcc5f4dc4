/*
 * Checks how yearly VAT, municipal and threshold values are looked up by date, carried into a new
 * year, stored, and applied to invoice totals. Tests plant a year's row with store, call the
 * production lookups, and then compare both the answer and, through stored, what the table now
 * holds. ScriptedMessages records the messages a lookup shows, so silence is checked as strictly
 * as a warning. The rate cache and the fiscal clock outlive a single test, so the fixture resets
 * them around each one.
 */
#include <gtest/gtest.h>

#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {
// Ends just before the year, so a test can append the year or match the opening alone.
const QString kNotConfirmed = QStringLiteral("هنوز درصدهای ارزش افزوده برای سال ");
const QString kCarried = QStringLiteral("منتقل شدند.");
}  // namespace

class VatRatesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Rates cached by an earlier test would otherwise answer for rows this test has not stored.
    forgetVATInfoCache();
  }
  void TearDown() override {
    forgetVATInfoCache();
    // Only one test replaces the clock, but resetting it here each time keeps its fixed 1401 date
    // from reaching the tests that follow.
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }
  // Writes through the production row class instead of plain SQL. Calling it again for the same
  // year replaces the row, which RowStoreAndDelete relies on.
  void store(const QString& year, double vat, double muni, double limit, int confirmed) {
    VatRateTable(db(), -1, year, vat, muni, limit, confirmed).insertRow();
  }
  struct Stored {
    int rows;
    double vat, muni, limit;
    int confirmed;
  };
  // Reads the table directly, past the lookups, so it neither carries rates over nor shows a
  // reminder. A year without a row gives zeros throughout. With several rows the values are those
  // of the last one read, so rows has to be checked as well.
  Stored stored(const QString& year) {
    QSqlQuery q = db().query(QStringLiteral("SELECT vVAT, vMuni, vLimit, vConfirmed FROM VATInfo WHERE vYear = ?"), {year});
    Stored s{0, 0, 0, 0, 0};
    while (q.next()) {
      ++s.rows;
      // The count was raised just before, and passing s.rows back in keeps it while the other
      // fields are overwritten.
      s = Stored{s.rows, q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt()};
    }
    return s;
  }
};

TEST_P(VatRatesTest, ConfirmedYearGivesItsRatesSilently) {
  store(QStringLiteral("1403"), 9, 3, 1000000, 1);
  ScriptedMessages messages;
  // Dates with and without a time, from the first day of the year to the last, must all find the
  // 1403 row. The total is 9 + 3 = 12.
  EXPECT_DOUBLE_EQ(getVATPercent(db(), QStringLiteral("1403/05/01")), 9);
  EXPECT_DOUBLE_EQ(getMuniPercent(db(), QStringLiteral("1403/05/01-10:00:00")), 3);
  EXPECT_DOUBLE_EQ(getTotalVATPercent(db(), QStringLiteral("1403/12/29")), 12);
  EXPECT_DOUBLE_EQ(getVATLimit(db(), QStringLiteral("1403/01/01")), 1000000);
  EXPECT_TRUE(messages.shown().isEmpty());
}

// The 1402 row offers a municipal rate of 3, so a lookup that took the confirmed 0 of 1403 for a
// missing value would return 3 or rewrite the row.
TEST_P(VatRatesTest, ConfirmedZeroIsAValueAndIsNotCarriedOver) {
  store(QStringLiteral("1402"), 9, 3, 0, 1);
  store(QStringLiteral("1403"), 10, 0, 0, 1);
  ScriptedMessages messages;
  EXPECT_DOUBLE_EQ(getMuniPercent(db(), QStringLiteral("1403/02/02")), 0);
  EXPECT_DOUBLE_EQ(getVATPercent(db(), QStringLiteral("1403/02/02")), 10);
  const Stored s = stored(QStringLiteral("1403"));
  EXPECT_EQ(s.confirmed, 1);
  EXPECT_DOUBLE_EQ(s.muni, 0);
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(VatRatesTest, UnconfirmedRowRemindsAtEveryLookup) {
  store(QStringLiteral("1403"), 9, 3, 0, 0);
  ScriptedMessages messages;
  getVATPercent(db(), QStringLiteral("1403/05/01"));
  getMuniPercent(db(), QStringLiteral("1403/05/01"));
  // Two lookups give two reminders: having read the row once does not silence the second.
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_TRUE(messages.shown().at(1).startsWith(kNotConfirmed + QStringLiteral("1403 تایید نشده اند\r\n")));
  EXPECT_TRUE(messages.shown().at(1).contains(QStringLiteral("\"فعالسازی ارزش افزوده\"")));
}

TEST_P(VatRatesTest, YearWithoutARowTakesThePreviousYearUnconfirmed) {
  store(QStringLiteral("1402"), 9, 3, 5000, 1);
  ScriptedMessages messages;
  // The lookup both answers 9 and writes a 1403 row copied from 1402. The single message reports
  // the copy; the reminder to confirm starts with the next lookup.
  EXPECT_DOUBLE_EQ(getVATPercent(db(), QStringLiteral("1403/01/15")), 9);
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(QStringLiteral("درصدهای ارزش افزوده سال 1402 به سال 1403 منتقل شدند.\r\n")));
  const Stored s = stored(QStringLiteral("1403"));
  EXPECT_EQ(s.rows, 1);
  EXPECT_DOUBLE_EQ(s.vat, 9);
  EXPECT_DOUBLE_EQ(s.muni, 3);
  EXPECT_DOUBLE_EQ(s.limit, 5000);
  // The source row was confirmed, but the flag is not copied with the rates: someone has to
  // confirm them for the new year.
  EXPECT_EQ(s.confirmed, 0);
  // The next lookup uses the carried row and reminds to confirm it.
  messages.clear();
  EXPECT_DOUBLE_EQ(getTotalVATPercent(db(), QStringLiteral("1403/01/15")), 12);
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(kNotConfirmed));
}

TEST_P(VatRatesTest, NoRatesInEitherYearGiveZero) {
  ScriptedMessages messages;
  EXPECT_DOUBLE_EQ(getVATPercent(db(), QStringLiteral("1403/01/15")), 0);
  EXPECT_DOUBLE_EQ(getTotalVATPercent(db(), QStringLiteral("1403/01/15")), 0);
  EXPECT_TRUE(messages.shown().isEmpty());
  // Finding nothing to carry must not leave an empty 1403 row behind.
  EXPECT_EQ(stored(QStringLiteral("1403")).rows, 0);
  // The threshold never carries over and still asks for confirmation.
  EXPECT_DOUBLE_EQ(getVATLimit(db(), QStringLiteral("1403/01/15")), 0);
  EXPECT_TRUE(messages.last().startsWith(kNotConfirmed));
}

// An all-zero date names no year itself, so the lookup has to take it from the fiscal year created
// under the fixed clock. Only 1401 has a row, so the answer 9 shows that this year was found.
TEST_P(VatRatesTest, FirstYearStartStandsForTheYearOfTheFirstLogin) {
  FiscalYearGuard::setClock([] { return QStringLiteral("1401/03/03"); }, [] { return QStringLiteral("12:00:00"); });
  FiscalYearGuard::createYear(db(), QStringLiteral("1401"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
  store(QStringLiteral("1401"), 9, 0, 0, 1);
  ScriptedMessages messages;
  EXPECT_DOUBLE_EQ(getVATPercent(db(), QStringLiteral("0000/00/00-00:00:00")), 9);
}

TEST_P(VatRatesTest, FailedReadFailsInsteadOfGivingZero) {
  ScriptedMessages messages;
  // With the table gone the read itself fails, unlike a year without a row, which rightly gives 0.
  // A zero here would let amounts be computed without tax.
  db().execRaw(QStringLiteral("DROP TABLE VATInfo"));
  try {
    getVATPercent(db(), QStringLiteral("1403/01/15"));
    // FAIL records the failure and returns from the test without throwing an AppError, so the
    // catch below cannot hide it.
    FAIL() << "a failed read gave a rate";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("لطفا مجددا ارزش افزوده را فعال نمایید\r\n")));
  }
  EXPECT_THROW(getTotalVATPercent(db(), QStringLiteral("1403/01/15")), AppError);
  EXPECT_THROW(getVATLimit(db(), QStringLiteral("1403/01/15")), AppError);
  EXPECT_THROW(getVATPercent(db(), QStringLiteral("not a date")), AppError);
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(VatRatesTest, RowStoreAndDelete) {
  store(QStringLiteral("1403"), 9, 3, 10, 0);
  // The second store for 1403 takes the place of the first: one row remains, with the later rates.
  store(QStringLiteral("1403"), 10, 2, 20, 1);
  const Stored s = stored(QStringLiteral("1403"));
  EXPECT_EQ(s.rows, 1);
  EXPECT_DOUBLE_EQ(s.vat, 10);
  auto row = VatRateTable::createVATInfo(db(), QStringLiteral("1403/07/07-10:00:00"));
  ASSERT_TRUE(row);
  EXPECT_DOUBLE_EQ(row->getTotalVAT(), 12);
  EXPECT_EQ(row->getConfirmed(), 1);
  // A year without a row gives an empty pointer, so callers must test the result before using it.
  EXPECT_FALSE(VatRateTable::createVATInfo(db(), QStringLiteral("1399")));
  VatRateTable::deleteRow(db(), QStringLiteral("1403"));
  try {
    // Deleting a year that is already gone is an error with its own text, not a silent success.
    VatRateTable::deleteRow(db(), QStringLiteral("1403"));
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("سال شمسی مورد نظر یافت نشد"));
  }
}

TEST_P(VatRatesTest, TotalsSplitIncludedAndAddedTax) {
  store(QStringLiteral("1403"), 9, 3, 0, 1);
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, VATType) VALUES (1, 'with', '1', 1), "
                           "(2, 'without', '1', 2), (3, 'exempt', '1', 0)"));
  // Plants one unit with the same price in both price columns, so the totals do not depend on
  // which of them is read.
  auto row = [&](int fakcode, int cod, const QString& kala, double price, const QString& kind, const QString& date) {
    db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                             "kalacode, esm) VALUES (?, ?, ?, 1, ?, ?, ?, 'u', ?, 'p')"),
              {fakcode, kind, kala, price, price, date, cod});
  };
  const QString sale = words::invoiceSale();
  row(1, 1, QStringLiteral("with"), 1120, sale, QStringLiteral("1403/02/01-10:00:00"));
  row(2, 3, QStringLiteral("exempt"), 500, sale, QStringLiteral("1403/02/01-10:00:00"));
  row(3, 1, QStringLiteral("with"), 999, sale, QStringLiteral("1403/09/01-10:00:00"));  // outside the period
  // Lies within the period but is of another kind, so the sale totals must leave it out.
  row(4, 1, QStringLiteral("with"), 999, words::invoicePurchase(), QStringLiteral("1403/02/01-10:00:00"));
  ScriptedMessages messages;
  VATTotals t = VatCalculator::getTotal(db(), sale, VatCalculator::View::PurchaseSaleAndPurchaseReturn,
                                    QStringLiteral("1403/01/01-00:00:00"), QStringLiteral("1403/06/31-23:59:59"));
  // VATType 1 means the price already includes the tax: 1120 / 1.12 = 1000, of which 9% is 90 and
  // 3% is 30. The exempt 500 is not part of these totals.
  EXPECT_DOUBLE_EQ(t.totalPrice, 1000);
  EXPECT_DOUBLE_EQ(t.vat, 90);
  EXPECT_DOUBLE_EQ(t.muni, 30);
  EXPECT_DOUBLE_EQ(t.finalPrice, 1120);
  row(5, 2, QStringLiteral("without"), 1000, sale, QStringLiteral("1403/03/01-10:00:00"));
  t = VatCalculator::getTotal(db(), sale, VatCalculator::View::PurchaseSaleAndPurchaseReturn,
                          QStringLiteral("1403/01/01-00:00:00"), QStringLiteral("1403/06/31-23:59:59"));
  // VATType 2 means the tax comes on top: 1000 adds 90 + 30 and ends at 1120. Together with the
  // first row that makes 2000 before tax, 180 VAT and 2240 in all.
  EXPECT_DOUBLE_EQ(t.totalPrice, 2000);
  EXPECT_DOUBLE_EQ(t.vat, 180);
  EXPECT_DOUBLE_EQ(t.finalPrice, 2240);
  EXPECT_DOUBLE_EQ(VatCalculator::getTotalFree(db(), sale, VatCalculator::View::PurchaseSaleAndPurchaseReturn,
                                           QStringLiteral("1403/01/01-00:00:00"), QStringLiteral("1403/06/31-23:59:59")),
                   500);
}

TEST_P(VatRatesTest, OldStyleVatIsReadyOnlyWhenFullySetUpWithARate) {
  ScriptedMessages messages;
  int disabled = 0;
  const auto disable = [&] { ++disabled; };
  const QString today = QStringLiteral("1403/05/05");
  EXPECT_FALSE(checkVATReady(db(), today, disable));
  const qint64 cod = db().insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '1')"),
                                             {words::articleVat()}, QStringLiteral("cod"));
  const QStringList tables{QStringLiteral("NAutoRowBuy"), QStringLiteral("NAutoRowSell"), QStringLiteral("NAutoRowRevBuy")};
  for (const QString& t : tables) db().exec(planted, QStringLiteral("INSERT INTO %1 (Kalakey) VALUES (?)").arg(t), {cod});
  EXPECT_FALSE(checkVATReady(db(), today, disable));  // one table still lacks it
  db().exec(planted, QStringLiteral("INSERT INTO NAutoRowRevSell (Kalakey) VALUES (?)"), {cod});
  // An incomplete setup only answers false. The disable callback is kept for the case below, where
  // the article is in all four tables but the year's rate is zero.
  EXPECT_EQ(disabled, 0);
  EXPECT_FALSE(checkVATReady(db(), today, disable));  // no rate this year
  EXPECT_EQ(disabled, 1);
  EXPECT_TRUE(messages.wasShown(QStringLiteral("درصدهای ارزش افزوده و عوارض برای سال فعلی صفر می باشند")));
  store(QStringLiteral("1403"), 9, 3, 0, 1);
  // The check just before found no rate, and that answer must not stick once a confirmed row is
  // stored.
  EXPECT_TRUE(checkVATReady(db(), today, disable));
}

INSTANTIATE_ENGINES(VatRatesTest);
