/*
 * Checks the monthly reports as the texts a user would read: month labels, formatted amounts, and
 * the caption and text of the total. The month walk and the report list are tested without a
 * database. The other tests run per database engine: they plant rows through the support helpers,
 * call one report function and hand its result to expectReport. Many planted rows are there to be
 * left out, with amounts that would visibly change a total if they were counted.
 */
#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "reports/monthly_reports.h"
#include "reports/report_books.h"
#include "reports/reports_texts.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace reportbooks;

namespace {

// Labels and amounts are parallel lists, one entry for each row of the report. Amounts are texts,
// so rounding, the thousands separator and the sign are compared too.
struct Expected {
  QStringList labels;
  QStringList amounts;
  QString totalCaption;
  QString totalText;
};

// Compares with EXPECT, so one failure still shows the other differences, and `what` tells which
// report it was. The title and separatorRows are not compared here; a test that cares about them
// checks them itself.
void expectReport(const MonthlyReport& r, const Expected& e, const char* what) {
  EXPECT_EQ(r.labels(), e.labels) << what;
  EXPECT_EQ(r.amounts(), e.amounts) << what;
  EXPECT_EQ(r.totalCaption, e.totalCaption) << what;
  EXPECT_EQ(r.totalText, e.totalText) << what;
}

// The leading true switches the range on. With kOff the range is off and its two dates are empty.
ReportRange range(const QString& from, const QString& to) { return ReportRange{true, from, to}; }
const ReportRange kOff{false, QString(), QString()};
// The carriage return at the front is part of the expected caption. The cheque report by month is
// the one here whose caption and total come without it.
const QString kTotal = QStringLiteral("\rمجموع");

}  // namespace

TEST(MonthlyReportMonths, WalkNamesAndDefaultRange) {
  // The walk goes by month and includes both ends, whatever the days are: from 1402/11/05 to
  // 1403/02/20 it gives four months, passing from month 12 to month 01 of the next year.
  EXPECT_EQ(reportMonths(range(QStringLiteral("1402/11/05"), QStringLiteral("1403/02/20")), QStringLiteral("1403/05/06")),
            (QStringList{"1402/11", "1402/12", "1403/01", "1403/02"}));
  // With the range off, the months are the twelve of the year of the date given, including those
  // after it.
  const QStringList year = reportMonths(kOff, QStringLiteral("1403/05/06"));
  ASSERT_EQ(year.size(), 12);
  EXPECT_EQ(year.first(), QStringLiteral("1403/01"));
  EXPECT_EQ(year.last(), QStringLiteral("1403/12"));
  // A range that ends before it starts gives no months.
  EXPECT_TRUE(reportMonths(range(QStringLiteral("1403/03/01"), QStringLiteral("1403/02/01")), QString()).isEmpty());

  // The third name ends in a space. Labels add their own space before the next word, which is why
  // the label for 1403/03 has two.
  const char16_t* const names[] = {u"فروردین", u"اردیبهشت", u"خرداد ", u"تیر", u"مرداد", u"شهریور",
                                   u"مهر",     u"آبان",     u"آذر",    u"دی",  u"بهمن",  u"اسفند"};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(monthName(m), QString::fromUtf16(names[m - 1])) << m;
  // Numbers just outside 1 to 12 give an empty name.
  EXPECT_EQ(monthName(0), QString());
  EXPECT_EQ(monthName(13), QString());
  EXPECT_EQ(monthLabel(QStringLiteral("1403/03")), QStringLiteral("خرداد  ماه1403"));

  // The year's real last day: Esfand of 1403 has 30 days, of 1404 29.
  const ReportRange leap = defaultReportRange(QStringLiteral("1403/05/06"));
  EXPECT_TRUE(leap.on);
  EXPECT_EQ(leap.from, QStringLiteral("1403/01/01"));
  EXPECT_EQ(leap.to, QStringLiteral("1403/12/30"));
  EXPECT_EQ(defaultReportRange(QStringLiteral("1404/01/01")).to, QStringLiteral("1404/12/29"));
}

TEST(MonthlyReportList, GeneralAndStudioEditions) {
  const QList<ReportEntry> general = reportList(false, false);
  ASSERT_EQ(general.size(), 16);
  // In the general edition an entry's position equals the number of its kind, so a kind added to
  // the enum needs its entry at the same place in the list.
  for (int i = 0; i < general.size(); ++i) EXPECT_EQ(int(general[i].kind), i);
  EXPECT_EQ(general[7].text, QStringLiteral("گزارش ماهانه چك  های دریافتی"));
  const QList<ReportEntry> studio = reportList(true, true);
  // The studio edition has its own order: the studio's report comes first and net profit second,
  // so here a position does not give the kind.
  ASSERT_EQ(studio.size(), 12);
  EXPECT_EQ(studio[0].kind, ReportKind::Studio);
  EXPECT_EQ(studio[1].kind, ReportKind::NetProfit);
  EXPECT_EQ(studio[1].text, QStringLiteral("سود خالص ماهانه"));
  // Without the studio's report its entry stays absent.
  EXPECT_EQ(reportList(true, false).size(), 11);
}

class MonthlyReportsTest : public EngineTest {};

// One set of rows serves both reports. Gross for 1403/01 is the margin 2 x (1000 - 800) = 400, the
// studio receipt's 40 and the income 30, together 470.
TEST_P(MonthlyReportsTest, NetAndGrossMonthlyProfit) {
  const QString sale = words::invoiceSale();
  addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("g"), 2, 800, 1000, QStringLiteral("1403/01/10-10:00:00")});
  // The VAT pseudo-article carries no margin.
  addRow(db(), {sale, words::articleVat(), QStringLiteral("g"), 1, 0, 90, QStringLiteral("1403/01/10-10:00:00")});
  // A margin of 50.5 lies exactly between two whole numbers and tells rounding to even (50) from
  // rounding up (51).
  addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("g"), 1, 100, 150.5, QStringLiteral("1403/02/05-10:00:00")});
  // Stamped at the first moment of the month after the last one asked for. Its margin of 1000
  // would show in 1403/02 if that month's end were inclusive.
  addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("g"), 1, 0, 1000, QStringLiteral("1403/03/01-00:00:00")});
  // A studio receipt of Farvardin: (30 - 10) x 2.
  const qint64 good = addGood(db(), QStringLiteral("photo"), QStringLiteral("g"), 0, 0);
  // The receipt's generated key is needed for the detail row below, which ties the photo to this
  // receipt.
  const qint64 fish = db().insertReturningKey(planted, 
      QStringLiteral("INSERT INTO AFish (FNum, tarikhv) VALUES ('1', '1403/01/15')"), {}, QStringLiteral("FID"));
  db().exec(planted, QStringLiteral("INSERT INTO AFishDet (FID, KalaID, tedad, ghymat, Ghymat2) VALUES (?, ?, 2, 10, 30)"),
            {fish, good});
  addExpense(db(), QStringLiteral("اجاره"), words::paid(), 100, QStringLiteral("1403/01/20-10:00:00"));
  addExpense(db(), QStringLiteral("سود"), words::received(), 30, QStringLiteral("1403/01/21-10:00:00"));
  addExpense(db(), QStringLiteral("اجاره"), words::paid(), 10, QStringLiteral("1403/02/03-10:00:00"));
  // Consumables cost 2 x 5 = 10, which lowers the net profit of 1403/01 and leaves the gross
  // untouched.
  db().exec(planted, QStringLiteral("INSERT INTO AMasraf (Tarikh, KalaID, tedad, ghymat) VALUES ('1403/01/25', ?, 2, 5)"), {good});

  const QStringList months{QStringLiteral("1403/01"), QStringLiteral("1403/02")};
  const QStringList labels{QStringLiteral("فروردین ماه1403"), QStringLiteral("اردیبهشت ماه1403")};
  // Gross: the margins and the incomes; 50.5 to even.
  expectReport(monthlyProfitReport(db(), QStringLiteral("g"), false, months),
               {labels, {"470", "50"}, kTotal, QStringLiteral("\r520")}, "gross");
  // Net: less expenses and consumables, incomes added: 440 - (100 - 30 + 10), 50.5 - 10.
  expectReport(monthlyProfitReport(db(), QStringLiteral("n"), true, months),
               {labels, {"360", "40"}, kTotal, QStringLiteral("\r400")}, "net");
}

TEST_P(MonthlyReportsTest, InvoicesByMonth) {
  const QString sale = words::invoiceSale();
  addHeader(db(), sale, QStringLiteral("1402/01/10-10:00:00"), 100);
  addHeader(db(), sale, QStringLiteral("1403/01/05-10:00:00"), 200);
  addHeader(db(), sale, QStringLiteral("1403/01/25-10:00:00"), 50);
  // Stamped at midnight on the first day of 1403/02, so it belongs to that month and stays out of
  // the range that ends on 1403/01/31.
  addHeader(db(), sale, QStringLiteral("1403/02/01-00:00:00"), 70);
  // A purchase in a month that also has sales: 1403/01 must stay 200 + 50 = 250.
  addHeader(db(), words::invoicePurchase(), QStringLiteral("1403/01/06-10:00:00"), 999);

  const MonthlyReport all = invoiceMonthlyReport(db(), sale, kOff);
  EXPECT_EQ(all.title, QStringLiteral("گزارش فاكتورهای فروش با احتساب تخفیف ردیفی"));
  // The same month of two years gives two rows.
  expectReport(all,
               {{"فروردین ماه1402", "فروردین ماه1403", "اردیبهشت ماه1403"}, {"100", "250", "70"}, kTotal,
                QStringLiteral("\r420")},
               "range off");
  // The range drops the 1402 invoice and the one of 1403/02, and their months get no row at all,
  // not a row of 0.
  expectReport(invoiceMonthlyReport(db(), sale, range(QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"))),
               {{"فروردین ماه1403"}, {"250"}, kTotal, QStringLiteral("\r250")}, "range on");
  EXPECT_EQ(invoiceMonthlyReport(db(), words::invoicePurchase(), kOff).title,
            QStringLiteral("گزارش فاكتورهای خرید با احتساب تخفیف ردیفی"));
}

// By month, 1403/01 adds the open and the passed cheque, 100 + 50 = 150. The transfer of 999 gives
// 1403/02 no row, and the paid cheque of 7 stays out of a report on received ones. Labels here are
// plain year and month, without the month's name.
TEST_P(MonthlyReportsTest, Cheques) {
  const QString in = words::received();
  addCheque(db(), in, words::chequeNotPassed(), 100, QStringLiteral("1403/01/10"));
  addCheque(db(), in, words::chequePassed(), 50, QStringLiteral("1403/01/20"));
  addCheque(db(), in, words::chequeTransfer(), 999, QStringLiteral("1403/02/01"));  // a transfer, no cheque
  addCheque(db(), in, words::chequeNotPassed(), 30, QStringLiteral("1402/12/01"));
  addCheque(db(), words::paid(), words::chequeNotPassed(), 7, QStringLiteral("1403/01/10"));

  const QString title = reptext::reportChequesInMonthly();
  // Without the leading line break.
  expectReport(chequeMonthlyReport(db(), title, in, kOff),
               {{"1402/12", "1403/01"}, {"30", "150"}, QStringLiteral("مجموع"), QStringLiteral("180")}, "by month");
  // The range cuts inside a month: of the two cheques in 1403/01 only the one of the 20th remains.
  // 1403/02 is in range too but holds just the transfer, so it has no row.
  expectReport(chequeMonthlyReport(db(), title, in, range(QStringLiteral("1403/01/15"), QStringLiteral("1403/02/31"))),
               {{"1403/01"}, {"50"}, QStringLiteral("مجموع"), QStringLiteral("50")}, "by month in range");

  // Status is summed over all months: 50 passed, and 100 + 30 = 130 not passed.
  const MonthlyReport status = chequeStatusReport(db(), in);
  EXPECT_EQ(status.title, QStringLiteral("گزارش چك های دریافتی"));
  expectReport(status, {{"چك های پاس شده", "چك های پاس نشده"}, {"50", "130"}, kTotal, QStringLiteral("\r180")},
               "by status");
}

TEST_P(MonthlyReportsTest, ExpensesAndIncomes) {
  const QString paid = words::paid(), received = words::received();
  addExpense(db(), QStringLiteral("اجاره"), paid, 100, QStringLiteral("1403/01/20-10:00:00"));
  addExpense(db(), QStringLiteral("سود"), received, 30, QStringLiteral("1403/01/21-10:00:00"));
  addExpense(db(), QStringLiteral("اجاره"), paid, 10, QStringLiteral("1403/02/03-10:00:00"));
  // The archive's marker row.
  addExpense(db(), QStringLiteral("بایگانی"), QStringLiteral("بایگانی"), 0, QStringLiteral("1403/01/01-00:00:00"));
  // More income than expense in 1404, as much of each in 1405.
  addExpense(db(), QStringLiteral("سود"), received, 500, QStringLiteral("1404/01/02-10:00:00"));
  addExpense(db(), QStringLiteral("اجاره"), paid, 200, QStringLiteral("1404/01/02-10:00:00"));
  addExpense(db(), QStringLiteral("سود"), received, 40, QStringLiteral("1405/01/02-10:00:00"));
  addExpense(db(), QStringLiteral("اجاره"), paid, 40, QStringLiteral("1405/01/02-10:00:00"));

  // Months without amounts show 0.
  expectReport(monthlyHazinehReport(db(), QStringLiteral("t"), paid,
                                    {QStringLiteral("1403/01"), QStringLiteral("1403/02"), QStringLiteral("1403/03")}),
               {{"فروردین ماه1403", "اردیبهشت ماه1403", "خرداد  ماه1403"}, {"100", "10", "0"}, kTotal,
                QStringLiteral("\r110")},
               "monthly expenses");

  // Each case covers one year. The total is the difference between the two sides without a sign,
  // and the word after it names the larger side: 110 - 30 gives 80 as expense, 200 against 500
  // gives 300 as income. Equal sides read 0 as income.
  struct Case {
    const char* what;
    QString from, to;
    Expected expected;
  };
  const std::vector<Case> cases = {
      {"more expense", "1403/01/01", "1403/12/30",
       {{"اجاره(هزینه)", "سود(درآمد)"}, {"110", "30"}, kTotal, QStringLiteral("\r80(هزینه)")}},
      {"more income", "1404/01/01", "1404/12/29",
       {{"اجاره(هزینه)", "سود(درآمد)"}, {"200", "500"}, kTotal, QStringLiteral("\r300(درآمد)")}},
      {"balanced", "1405/01/01", "1405/12/29",
       {{"اجاره(هزینه)", "سود(درآمد)"}, {"40", "40"}, kTotal, QStringLiteral("\r0(درآمد)")}},
  };
  for (const Case& c : cases) {
    const MonthlyReport r = expenseIncomeByTypeReport(db(), range(c.from, c.to));
    EXPECT_EQ(r.title, QStringLiteral("گزارش هزینه"));
    expectReport(r, c.expected, c.what);
  }
  // With the range off, the years fold into one row per type. The archive's marker row would make
  // a third.
  EXPECT_EQ(expenseIncomeByTypeReport(db(), kOff).rows.size(), 2);
}

// Persons come first as sums over all of them, then by group. Debtors are 300 + 50 = 350 and
// creditors 120; G1 nets to 300 - 120 = 180 and G2 to 50. Both halves lead to the same 230, so the
// total must take one of them and not add up all the rows.
TEST_P(MonthlyReportsTest, PersonsAndBanks) {
  // Nobody owes anything yet: the first row reads 0.
  EXPECT_EQ(personsReport(db()).amounts().first(), QStringLiteral("0"));
  addPerson(db(), QStringLiteral("a"), QStringLiteral("G1"), 300);
  addPerson(db(), QStringLiteral("b"), QStringLiteral("G1"), -120);
  addPerson(db(), QStringLiteral("c"), QStringLiteral("G2"), 50);
  db().exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE code < 100"));  // the built-in person

  // The separator is a row of its own with the same 26 tatweel characters as label and as amount.
  // The expected separatorRows of 3 equals the two sums plus this line.
  const QString line(26, QChar(0x0640));
  const MonthlyReport persons = personsReport(db());
  EXPECT_EQ(persons.title, QStringLiteral("گزارش اشخاص"));
  EXPECT_EQ(persons.separatorRows, 3);
  expectReport(persons,
               {{"بدهكاران اشخاص", "بستانكاران اشخاص", line, "گروه G1(اشخاص)", "گروه G2(اشخاص)"},
                {"350", "120", line, "180", "50"}, kTotal, QStringLiteral("\r230")},
               "persons");

  addBank(db(), QStringLiteral("ملت"), QStringLiteral("11"), 1000);
  // A negative balance with a fraction: bank amounts keep their decimals and sign, and the total
  // is 1000 - 50.5 = 949.5.
  addBank(db(), QStringLiteral("صادرات"), QStringLiteral("22"), -50.5);
  const MonthlyReport banks = bankReport(db());
  EXPECT_EQ(banks.title, QStringLiteral("گزارش بانك"));
  expectReport(banks, {{"ملت(11)", "صادرات(22)"}, {"1,000", "-50.5"}, kTotal, QStringLiteral("\r949.5")}, "banks");
}

// The TEST_P bodies above run only through this instantiation, once for each engine it supplies.
INSTANTIATE_ENGINES(MonthlyReportsTest);
