/*
 * Checks the profit figures of a fiscal year, and the balances it opens and closes with, against
 * books small enough to work out by hand. The fixture creates three years, two closed and one
 * active, and writeActiveYear fills the active one. A test builds a ProfitCalculator for a period
 * and a year key, calls calculate() and then reads the getters. Active years are computed from
 * live and archived rows; closed years come from stored snapshots and from the stock the next year
 * opened with. The YearTotals functions are called directly and choose between stored and live
 * values in a similar way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "reports/profit_calc.h"
#include "reports/report_books.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace reportbooks;

namespace {

const QString kStart = QStringLiteral("1403/01/01-00:00:00");
// No real date: as text it sorts after any real stamp, so the active year's period has no
// practical end.
const QString kEnd = QStringLiteral("9999/99/99-23:59:59");
const QString kDay = QStringLiteral("1403/02/10-10:00:00");

// `get` holds a pointer to a getter, which std::function calls on the calculator passed in. That
// lets one table drive all the comparisons, with the name shown on failure.
struct Figure {
  const char* name;
  std::function<double(const ProfitCalculator&)> get;
  double expected;
};

}  // namespace

// Holds the year keys as text, the form the calculator and YearTotals take; the tests turn them
// into numbers when binding them to yearId.
class ProfitCalcTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the lines below already use db().
    EngineTest::SetUp();
    // Years in key order: 1401 closed without a snapshot, 1402 closed with
    // one, 1403 active (the last).
    y1401 = addYear(db(), QStringLiteral("1401"), QStringLiteral("0000/00/00-00:00:00"), false);
    y1402 = addYear(db(), QStringLiteral("1402"), QStringLiteral("1402/01/01-00:00:00"), false);
    // Added last on purpose: the closed-year tests rely on 1402 following 1401 and 1403 following
    // 1402, since a year's closing values are read from the next one.
    y1403 = addYear(db(), QStringLiteral("1403"), kStart, true);
  }

  // The active year's books, worked by hand in the test below.
  void writeActiveYear() {
    // The key is kept because the stored opening-stock rows refer to this good. Its 10 x 1000 and
    // the next good's 4000 make the closing stock of 14000.
    pen = addGood(db(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 10, 1000);
    addGood(db(), QStringLiteral("vat-good"), QStringLiteral("x"), 4, 1090, true, 9);  // 4 x 1000 net of VAT
    addGood(db(), QStringLiteral("service"), services(), 5, 100);  // services keep no stock
    addGood(db(), QStringLiteral("negative"), QStringLiteral("x"), -3, 500);
    addGood(db(), QStringLiteral("none"), QStringLiteral("x"), 0, 500);

    // In the rows below, the numbers after the group are count, cost price, sale price, then after
    // the stamp the row discount and the VAT. The first sale is 3 x 1500 = 4500, with 405 of VAT
    // that goes to the tax figures and not into sales.
    const QString sale = words::invoiceSale();
    // Sales of goods: 4500 + 900.5 + 1000 (stamped at the year's start) = 6400.5.
    addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 3, 800, 1500, kDay, 0, 405});
    // The row discount comes off the sale: 1000.5 - 100 = 900.5. The half it leaves is what tests
    // the rounding of the sales total.
    addRow(db(), {sale, QStringLiteral("vat-good"), QStringLiteral("x"), 1, 700, 1000.5, kDay, 100, 90});
    // Stamped exactly at the period's start, so it counts only if the lower bound is inclusive.
    addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 800, 1000, kStart, 0, 0});
    // Before the year: counts nowhere here.
    addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 800, 777, QStringLiteral("1402/12/29-10:00:00")});
    // Sales of services ("خدمات" and "درآمد"): 500.5 + 100, never rounded.
    addRow(db(), {sale, QStringLiteral("service"), services(), 2, 0, 250.25, kDay, 0, 45});
    addRow(db(), {sale, QStringLiteral("fee"), words::goodsIncome(), 1, 0, 100, kDay});
    // A sales return, on its own price column ghymat: 1200.
    addRow(db(), {words::invoiceSalesReturn(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 1200, 1500, kDay, 0, 108});
    // Purchases: goods 8950, services 300; the opening-stock invoices are none.
    const QString buy = words::invoicePurchase();
    // 10 x 900 less the row discount of 50 gives the 8950 of purchased goods.
    addRow(db(), {buy, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 10, 900, 900, kDay, 50, 810});
    addRow(db(), {buy, QStringLiteral("service"), services(), 1, 300, 300, kDay});
    // The person on the invoice makes this opening stock and not a purchase: 5 x 700 = 3500. The
    // next row adds 700 from the archive table bfaktorl.
    addRow(db(), {buy, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 5, 700, 700, kDay, 0, 0, words::personOpeningStock()});
    addRow(db(), {buy, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 700, 700, kDay, 0, 0, words::personOpeningStock(),
                  QStringLiteral("bfaktorl")});
    // A row for the new-fiscal-year person counts neither as a purchase nor as opening stock.
    // Counted as either, its 999 would turn 8950 into 9949 or 5501 into 6500.
    addRow(db(), {buy, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 999, 999, kDay, 0, 0, words::personNewFiscalYear()});
    // A purchase return: 1800.
    addRow(db(), {words::invoicePurchaseReturn(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 2, 900, 900, kDay, 0, 162});
    // The stock the year started with, stored by the new-year process: 1300.8.
    db().exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (?, ?, 2, 650.4)"),
              {y1403.toLongLong(), pen});

    const QString paid = words::paid(), received = words::received();
    addExpense(db(), QStringLiteral("اجاره"), paid, 2000, kDay);
    // Stored in the archived table bhazineh and still part of the year's expenses: 2000 + 300 =
    // 2300.
    addExpense(db(), QStringLiteral("آب"), paid, 300, kDay, QStringLiteral("bhazineh"));
    // A discount given is booked as a paid expense but reported apart, as 150 under discounts. The
    // row discount of 100 below is in no figure of its own, as the sales and purchase rows already
    // have theirs taken off.
    addExpense(db(), words::expenseDiscount(), paid, 150, kDay);
    addExpense(db(), words::expenseRowDiscount(), paid, 100, kDay);
    addExpense(db(), QStringLiteral("سود بانکی"), received, 700, kDay);
    // The received side splits the same way: 700 is income, 80 is discount obtained, and the row
    // discount of 60 is left out.
    addExpense(db(), words::expenseDiscount(), received, 80, kDay);
    addExpense(db(), words::expenseRowDiscount(), received, 60, kDay);
    // Before the year: the year before's.
    addExpense(db(), QStringLiteral("اجاره"), paid, 1, QStringLiteral("1402/12/29-23:59:59"));
  }

  QString y1401, y1402, y1403;
  // Stays 0 until writeActiveYear runs, so a test that plants rows for this good has to call that
  // first.
  qint64 pen = 0;
};

TEST_P(ProfitCalcTest, ActiveYearFiguresAsWorkedByHand) {
  writeActiveYear();
  ProfitCalculator c(db(), kStart, kEnd, y1403);
  // The getters return what this call worked out, so it has to come before any of them is read.
  c.calculate();
  const std::vector<Figure> figures = {
      // Rounded halves to even: 6400.5 gives 6400.
      {"getTotalSell", &ProfitCalculator::getTotalSell, 6400},
      {"getTotalSellServices", &ProfitCalculator::getTotalSellServices, 600.5},
      {"getTotalSellReturn", &ProfitCalculator::getTotalSellReturn, 1200},
      {"getTotalSellReturnServices", &ProfitCalculator::getTotalSellReturnServices, 0},
      {"getTotalBuy", &ProfitCalculator::getTotalBuy, 8950},
      {"getTotalBuyServices", &ProfitCalculator::getTotalBuyServices, 300},
      {"getTotalBuyReturn", &ProfitCalculator::getTotalBuyReturn, 1800},
      {"getTotalBuyReturnServices", &ProfitCalculator::getTotalBuyReturnServices, 0},
      // Opening-stock invoice rows, live 3500 and archived 700, and the stored
      // stock rounded, 1301.
      {"getInitialInvenValue", &ProfitCalculator::getInitialInvenValue, 5501},
      // 10 x 1000 and the VAT-inclusive 4 x 1090 / 1.09; services, stock of 0
      // and below never count.
      {"getFinalInvenValue", &ProfitCalculator::getFinalInvenValue, 14000},
      // Row discounts are in neither expenses nor discounts.
      {"getTotalExpenses", &ProfitCalculator::getTotalExpenses, 2300},
      {"getTotalDiscountGive", &ProfitCalculator::getTotalDiscountGive, 150},
      {"getTotalIncomes", &ProfitCalculator::getTotalIncomes, 700},
      {"getTotalDiscountGet", &ProfitCalculator::getTotalDiscountGet, 80},
      {"getVatGet", &ProfitCalculator::getVatGet, 405 + 90 + 45 - 108},
      {"getVatGive", &ProfitCalculator::getVatGive, 810 - 162},
      {"getMuniGet", &ProfitCalculator::getMuniGet, 0},
      {"getMuniGive", &ProfitCalculator::getMuniGive, 0},
      {"getTotalTaxGet", &ProfitCalculator::getTotalTaxGet, 432},
      {"getTotalTaxGive", &ProfitCalculator::getTotalTaxGive, 648},
      // (6400 + 600.5) - 1200 - (9250 - 1800) - 5501 + 14000 - (2300 + 150) + (700 + 80)
      {"getProfit", &ProfitCalculator::getProfit, 5179.5},
      // The same without expenses and discounts: ... + 700
      {"getRawProfit", &ProfitCalculator::getRawProfit, 7549.5},
  };
  // A second run gives the same figures: nothing accumulates.
  for (int run = 0; run < 2; ++run) {
    // The comparison allows for the last bits of a double, which matters for figures reached by
    // division such as 4 x 1090 / 1.09.
    for (const Figure& f : figures) EXPECT_DOUBLE_EQ(f.get(c), f.expected) << f.name << " run " << run;
    // Recalculates on the same object after the first pass, so the second pass would show doubled
    // figures if calculate() added to old ones.
    c.calculate();
  }
}

// The year's start is used here as the end of an earlier period. A stamp equal to it must belong
// to the later period only, or a sale at midnight would count in both.
TEST_P(ProfitCalcTest, PeriodsAreHalfOpen) {
  writeActiveYear();
  // The period before the year's start leaves out what is stamped at it.
  ProfitCalculator before(db(), QStringLiteral("1402/01/01-00:00:00"), kStart, y1403);
  before.calculate();
  // Only the sale of 777 from 1402/12/29 falls in the period. With an inclusive end, the sale of
  // 1000 stamped at the year's start would make it 1777.
  EXPECT_DOUBLE_EQ(before.figures().totalSell, 777);
  // The expense of 1 is stamped in the last second of its day and still counts.
  EXPECT_DOUBLE_EQ(before.getTotalExpenses(), 1);
}

// The live rows are written too, so the test also shows that a closed year does not pick up their
// figures.
TEST_P(ProfitCalcTest, ClosedYearReadsItsSnapshot) {
  writeActiveYear();
  // The snapshot of 1402, every column a different figure.
  const char* columns[] = {"sell", "retSell", "buy", "retBuy", "expense", "income", "give_vat", "give_muni",
                           "get_vat", "get_muni", "sell_khadamat", "retSell_khadamat", "buy_khadamat",
                           "retBuy_khadamat", "discount_give", "discount_get"};
  QStringList names;
  // The year key leads the values, matching yearId as the first column of the INSERT. From here
  // on, names and values must grow together.
  QVariantList values{y1402.toLongLong()};
  double v = 1000;
  for (const char* c : columns) {
    names << QLatin1String(c);
    // The step is added before the value is stored, so the first column gets 1010.5, the second
    // 1021 and the sixteenth 1168. As all differ, two columns read in each other's place would
    // fail.
    values << (v += 10.5);
  }
  // The first ? is for the year key and the repeated text adds one for each column name, so
  // placeholders and bound values stay equal in number if the list changes.
  db().exec(planted, QStringLiteral("INSERT INTO NYOldTotals (yearId, %1) VALUES (?%2)")
                .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size())),
            values);
  // Opening stock of 1402 and of 1401.
  db().exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (?, ?, 3, 100.2)"),
            {y1402.toLongLong(), pen});
  // 1401 gets opening stock but no row in NYOldTotals, which sets up the closed year without a
  // snapshot checked at the end.
  db().exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (?, ?, 1, 50)"),
            {y1401.toLongLong(), pen});

  ProfitCalculator c(db(), FiscalYearGuard::getStartDate(db(), y1402), FiscalYearGuard::getEndDate(db(), y1402), y1402);
  c.calculate();
  // Confirms that the calculator took 1402 for a closed year, on which the expected figures below
  // depend.
  EXPECT_TRUE(c.closedYear());
  // Most figures are the stored ones unchanged, halves included, such as 1031.5 for purchases.
  // Goods sales, the two tax sums and the stock values are rounded. The taxes are added first:
  // 1094.5 + 1105 = 2199.5 gives 2200.
  const std::vector<Figure> figures = {
      {"sell (rounded)", &ProfitCalculator::getTotalSell, 1010},  // 1010.5 to even
      {"retSell", &ProfitCalculator::getTotalSellReturn, 1021},
      {"buy", &ProfitCalculator::getTotalBuy, 1031.5},
      {"retBuy", &ProfitCalculator::getTotalBuyReturn, 1042},
      {"expense", &ProfitCalculator::getTotalExpenses, 1052.5},
      {"income", &ProfitCalculator::getTotalIncomes, 1063},
      {"give_vat", &ProfitCalculator::getVatGive, 1073.5},
      {"give_muni", &ProfitCalculator::getMuniGive, 1084},
      {"get_vat", &ProfitCalculator::getVatGet, 1094.5},
      {"get_muni", &ProfitCalculator::getMuniGet, 1105},
      {"sell_khadamat", &ProfitCalculator::getTotalSellServices, 1115.5},
      {"retSell_khadamat", &ProfitCalculator::getTotalSellReturnServices, 1126},
      {"buy_khadamat", &ProfitCalculator::getTotalBuyServices, 1136.5},
      {"retBuy_khadamat", &ProfitCalculator::getTotalBuyReturnServices, 1147},
      {"discount_give", &ProfitCalculator::getTotalDiscountGive, 1157.5},
      {"discount_get", &ProfitCalculator::getTotalDiscountGet, 1168},
      {"taxes received", &ProfitCalculator::getTotalTaxGet, 2200},  // 2199.5 to even
      {"taxes paid", &ProfitCalculator::getTotalTaxGive, 2158},  // 2157.5 to even
      // Its own opening stock (300.6) and the next year's (1300.8), rounded.
      {"opening stock", &ProfitCalculator::getInitialInvenValue, 301},
      {"closing stock", &ProfitCalculator::getFinalInvenValue, 1301},
  };
  for (const Figure& f : figures) EXPECT_DOUBLE_EQ(f.get(c), f.expected) << f.name;

  // A closed year without a snapshot: zeros, and still its stock values.
  ProfitCalculator none(db(), FiscalYearGuard::getStartDate(db(), y1401), FiscalYearGuard::getEndDate(db(), y1401), y1401);
  none.calculate();
  EXPECT_DOUBLE_EQ(none.getTotalSell(), 0);
  EXPECT_DOUBLE_EQ(none.getTotalExpenses(), 0);
  EXPECT_DOUBLE_EQ(none.getTotalTaxGet(), 0);
  EXPECT_DOUBLE_EQ(none.getInitialInvenValue(), 50);
  // The year's closing stock is the opening stock of 1402, 3 x 100.2 = 300.6, rounded to 301.
  EXPECT_DOUBLE_EQ(none.getFinalInvenValue(), 301);
  // With zeros everywhere else, the profit is just the change in stock, 251.
  EXPECT_DOUBLE_EQ(none.getProfit(), 301 - 50);
}

// The rule under test: an opening value is the one stored for the year, or else computed live; a
// closing value is the next year's stored opening, or else the live balance. Amounts are chosen so
// that the wrong source gives a different number.
TEST_P(ProfitCalcTest, YearTotalsFollowSnapshotOrLiveValues) {
  const auto key = [](const QString& y) { return y.toLongLong(); };
  // Banks: 1403's stored opening; the live opening and closing balances.
  addBank(db(), QStringLiteral("b1"), QStringLiteral("11"), 1000, 400);
  addBank(db(), QStringLiteral("b2"), QStringLiteral("22"), -50, 0);
  const qint64 bank = db().scalar(QStringLiteral("SELECT min(code) FROM bank")).toLongLong();
  db().exec(planted, QStringLiteral("INSERT INTO NYBanks (yearId, bankId, amount) VALUES (?, ?, 500)"), {key(y1403), bank});
  // This is what 1402 opened with. Its end has to come from 1403's 500, so 70 must not turn up
  // there.
  db().exec(planted, QStringLiteral("INSERT INTO NYBanks (yearId, bankId, amount) VALUES (?, ?, 70)"), {key(y1402), bank});
  // Cash: 1403's stored opening; the live ones.
  db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 3000, initBalance = 1000 WHERE akey = 1"));
  db().exec(planted, QStringLiteral("INSERT INTO NYCashHolders (yearId, holderId, amount) VALUES (?, 1, 2500)"), {key(y1403)});
  // A closed year has the opening rows its closing wrote; its end is what
  // the next year opened with for the same cash boxes (and banks).
  db().exec(planted, QStringLiteral("INSERT INTO NYCashHolders (yearId, holderId, amount) VALUES (?, 1, 1000)"), {key(y1402)});
  // Cheques: opening ones entered against the capital ledger; open ones.
  const QString in = words::received(), out = words::paid(), open = words::chequeNotPassed();
  // Live, the opening figure takes open cheques entered against the capital ledger, 111. The
  // closing one takes the open cheques whatever their ledger, 111 + 222 = 333. The transfer and
  // the passed cheque are in neither; the transfer is also 333, so counting it as well would give
  // 666.
  addCheque(db(), in, open, 111, QStringLiteral("1403/03/01"), words::ledgerCapital());
  addCheque(db(), in, open, 222, QStringLiteral("1403/03/01"));
  addCheque(db(), in, words::chequeTransfer(), 333, QStringLiteral("1403/03/01"), words::ledgerCapital());
  addCheque(db(), in, words::chequePassed(), 444, QStringLiteral("1403/03/01"));
  // The paid side works the same way: 55 at the opening and 55 + 66 = 121 at the end.
  addCheque(db(), out, open, 55, QStringLiteral("1403/03/01"), words::ledgerCapital());
  addCheque(db(), out, open, 66, QStringLiteral("1403/03/01"));
  // Carried-forward balances, live and archived alike; a description that
  // only looks like the mark when "_" is a wildcard does not count.
  const QString mark = words::openingBalanceLedgerMark();
  // Positive rows with the mark add up as debit, 1000 live and 1000 archived. The negative one is
  // credit and is reported without its sign, 400.
  addLedgerRow(db(), QStringLiteral("ashkhas"), mark, 1000);
  addLedgerRow(db(), QStringLiteral("bashkhas"), mark, 1000);
  addLedgerRow(db(), QStringLiteral("ashkhas"), mark, -400);
  addLedgerRow(db(), QStringLiteral("ashkhas"), QStringLiteral("xمانده از قبلx"), 7);
  // An ordinary ledger row without the mark. Its 5000 must stay out of the opening debit.
  addLedgerRow(db(), QStringLiteral("ashkhas"), QStringLiteral("فاكتور"), 5000);
  // The live closing figures come from the persons' balances and not from the ledger rows: 300
  // owed to the shop and 120 owed by it, not netted against each other.
  addPerson(db(), QStringLiteral("a"), words::groupAll(), 300);
  addPerson(db(), QStringLiteral("b"), words::groupAll(), -120);
  // 1402's snapshot: the figures at its start.
  db().exec(planted, QStringLiteral("INSERT INTO NYOldTotals (yearId, checkIn_init, checkOut_init, debit_init, credit_init) "
                           "VALUES (?, 9, 8, 7, 6)"),
            {key(y1402)});

  struct Case {
    const char* name;
    // The YearTotals functions share this signature, so a plain function pointer is enough.
    double (*get)(Database&, const QString&);
    QString year;
    double expected;
  };
  // 1402 has a row in NYOldTotals, which serves both its own opening and the end of 1401. 1403 has
  // none, so its cheque, debit and credit figures are live, while its bank and cash openings are
  // stored.
  const std::vector<Case> cases = {
      {"bank_init snapshot", YearTotals::bankInit, y1403, 500},
      {"bank_init live", YearTotals::bankInit, y1401, 400},
      {"bank_end next year", YearTotals::bankEnd, y1402, 500},
      {"bank_end live", YearTotals::bankEnd, y1403, 950},
      {"holder_init snapshot", YearTotals::holderInit, y1403, 2500},
      {"holder_init live", YearTotals::holderInit, y1401, 1000},
      {"holder_end next year", YearTotals::holderEnd, y1402, 2500},
      {"holder_end live", YearTotals::holderEnd, y1403, 3000},
      {"checkIn_init snapshot", YearTotals::checkInInit, y1402, 9},
      {"checkIn_init live", YearTotals::checkInInit, y1403, 111},
      {"checkIn_end next snapshot", YearTotals::checkInEnd, y1401, 9},
      {"checkIn_end live", YearTotals::checkInEnd, y1403, 333},
      {"checkOut_init snapshot", YearTotals::checkOutInit, y1402, 8},
      {"checkOut_init live", YearTotals::checkOutInit, y1403, 55},
      {"checkOut_end next snapshot", YearTotals::checkOutEnd, y1401, 8},
      {"checkOut_end live", YearTotals::checkOutEnd, y1403, 121},
      {"debit_init snapshot", YearTotals::debitInit, y1402, 7},
      {"debit_init live and archived", YearTotals::debitInit, y1403, 2000},
      {"debit_end next snapshot", YearTotals::debitEnd, y1401, 7},
      {"debit_end live", YearTotals::debitEnd, y1403, 300},
      {"credit_init snapshot", YearTotals::creditInit, y1402, 6},
      {"credit_init live", YearTotals::creditInit, y1403, 400},
      {"credit_end next snapshot", YearTotals::creditEnd, y1401, 6},
      {"credit_end live", YearTotals::creditEnd, y1403, 120},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.get(db(), c.year), c.expected) << c.name;

  // The combined result has to make the same choice for each field: here a stored 500 stands
  // beside the live 120 and 2000.
  const YearBalances b = yearBalances(db(), y1403);
  EXPECT_DOUBLE_EQ(b.bankInit, 500);
  EXPECT_DOUBLE_EQ(b.creditEnd, 120);
  EXPECT_DOUBLE_EQ(b.debitInit, 2000);
}

// Without this the parameterised tests would have no engine to run on.
INSTANTIATE_ENGINES(ProfitCalcTest);
