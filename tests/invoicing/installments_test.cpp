// Installments: the interest calculator's figures, the due-date schedule, the
// interest as a row of its own or spread over the rows, the schedule saved
// with its invoice and removed with it, and the installment book's filter,
// sums, state changes and the one-time mark of a quick settle, on both
// engines.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/installments.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/settlement_texts.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace save;

// ---------------------------------------------------------------- calculator

struct CalculatorCase {
  const char* name;
  // The rate is a percentage per month, and months is the number of months the interest runs.
  double cash, months, rate, down;
  bool decimals;
  // In order: the interest of one month, the installment and the total. For 1,000,000 over ten
  // months at 2.5 these are 25,000, then 100,000 + 25,000 = 125,000, then 1,000,000 + 10 x 25,000
  // = 1,250,000.
  InterestFigures expected;
};

// Each figure is rounded from unrounded ones. At 2.45 percent 1,000 bears 24.5 a month, shown as
// 24, yet the total is 1,000 + 3 x 24.5 = 1,073.5, shown as 1,074; working on from the rounded 24
// would give 1,072.
TEST(InterestCalculatorTest, FiguresOfTheCashPrice) {
  const CalculatorCase cases[] = {
      {"ten months", 1000000, 10, 2.5, 0, false, {25000, 125000, 1250000}},
      {"no months: no installment, the cash price", 1000000, 0, 2.5, 0, false, {25000, 0, 1000000}},
      // The down payment lowers the interest and the installment; the total
      // still starts from the whole cash price.
      {"down payment", 1000000, 10, 2.5, 200000, false, {20000, 100000, 1200000}},
      {"whole numbers, ties to even", 1000, 3, 2.45, 0, false, {24, 358, 1074}},
      {"three decimals", 1000, 3, 2.45, 0, true, {24.5, 357.833, 1073.5}},
  };
  for (const CalculatorCase& c : cases)
    EXPECT_EQ(interestFigures(c.cash, c.months, c.rate, c.down, c.decimals), c.expected) << c.name;
}

// Zero is outside the range and 100 is inside it.
TEST(InterestCalculatorTest, RateAskedAboutOutsideZeroToHundred) {
  const std::pair<double, bool> cases[] = {{-1, false}, {0, false}, {0.5, true}, {100, true}, {100.5, false}};
  for (const auto& [rate, inRange] : cases) EXPECT_EQ(interestRateInRange(rate), inRange) << rate;
}

// ---------------------------------------------------------------- schedule

struct ScheduleCase {
  const char* name;
  // The period is the number of months between two due dates, so 6 months with a period of 2 give
  // three installments.
  double total, months, period;
  QString first;
  QList<InstallmentRow> expected;
};

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the namespace of
// the argument's type, and that lookup does not follow into an unnamed namespace.
void PrintTo(const InstallmentRow& r, std::ostream* os) {
  *os << r.dueDate.toStdString() << " " << r.amount << (r.settled ? " settled" : "");
}

namespace {

// A row as the builder leaves it before any save: open, with 0 in its first field. Rows are
// compared whole, so both must match.
InstallmentRow scheduledDue(const char* date, double amount) { return InstallmentRow{0, QString::fromLatin1(date), amount, false}; }

TEST(InstallmentScheduleTest, DueDatesAndAmounts) {
  QList<InstallmentRow> twelve;
  const char* dates[] = {"1403/01/10", "1403/02/10", "1403/03/10", "1403/04/10", "1403/05/10", "1403/06/10",
                         "1403/07/10", "1403/08/10", "1403/09/10", "1403/10/10", "1403/11/10", "1403/12/10"};
  // 1,000,000 / 12 = 83,333.33 is cut to 83,000; eleven of those make 913,000, and the twelfth
  // takes the remaining 87,000.
  for (int i = 0; i < 12; ++i) twelve << scheduledDue(dates[i], i < 11 ? 83000 : 87000);
  // The first installment falls on the first date itself, and each later date is counted on in
  // days from the one before. From 1403/12/10, 29 days reach 1404/01/09 because that Esfand has 30
  // days; from 1407/12/10 they reach 1408/01/10 because that one has 29.
  const ScheduleCase cases[] = {
      {"83,333 cut to 83,000, the last takes the rest", 1000000, 12, 1, QStringLiteral("1403/01/10"), twelve},
      {"3,290 cut to 3,200", 9870, 3, 1, QStringLiteral("1403/07/01"),
       {scheduledDue("1403/07/01", 3200), scheduledDue("1403/08/01", 3200), scheduledDue("1403/09/01", 3470)}},
      {"every second month", 600, 6, 2, QStringLiteral("1403/01/10"),
       {scheduledDue("1403/01/10", 200), scheduledDue("1403/03/10", 200), scheduledDue("1403/05/10", 200)}},
      // Month 12 moves 29 days; 1403 ends on its 30th day of Esfand.
      {"over the leap day of 1403", 200, 2, 1, QStringLiteral("1403/12/10"),
       {scheduledDue("1403/12/10", 100), scheduledDue("1404/01/09", 100)}},
      // 1407 is a common year and 1408 a leap one on the real calendar.
      {"over the end of 1407", 200, 2, 1, QStringLiteral("1407/12/10"),
       {scheduledDue("1407/12/10", 100), scheduledDue("1408/01/10", 100)}},
  };
  for (const ScheduleCase& c : cases)
    EXPECT_EQ(buildInstallmentSchedule(c.total, c.months, c.period, c.first), c.expected) << c.name;
}

TEST(InstallmentScheduleTest, AmountsAreCutToRoundFigures) {
  // Each entry is total, months, period and the expected amount. Larger amounts lose more digits:
  // 123,456 becomes 123,000 and 3,290 becomes 3,200, while 95 and 5 stay as they are. A total of
  // zero gives zero here, although a schedule for it is refused.
  const std::tuple<double, double, double, double> cases[] = {
      {1000000, 12, 1, 83000}, {9870, 3, 1, 3200}, {95, 1, 1, 95}, {5, 1, 1, 5}, {0, 3, 1, 0}, {123456, 1, 1, 123000}};
  for (const auto& [total, months, period, amount] : cases)
    EXPECT_DOUBLE_EQ(installmentAmount(total, months, period), amount) << total;
  EXPECT_EQ(dueDateMonthDays(QStringLiteral("1403/06/31")), 31);
  EXPECT_EQ(dueDateMonthDays(QStringLiteral("1403/07/01")), 30);
  // Month 12 counts as 29 days even in 1403, a leap year, which is why a monthly due date slips by
  // a day there.
  EXPECT_EQ(dueDateMonthDays(QStringLiteral("1403/12/01")), 29);
}

// The schedule's bounds: each input a shop could mistype is refused in
// Persian with the box it names, and the builder itself refuses them, so that
// no caller builds a million rows or a date past the calendar.
struct ScheduleLimitCase {
  const char* name;
  double total, months, period;
  QString first;
  // The input box the refusal belongs to. Where two inputs are out of bounds the months are
  // reported before the period, as the case of a thousand months every thousandth of a month
  // shows.
  ScheduleField field;
  // Compared twice: with the refusal returned by the check and with the text of the exception the
  // builder throws.
  QString text;
};

TEST(InstallmentScheduleTest, InputsPastTheBoundsAreRefusedInPersianBeforeAnythingIsBuilt) {
  const QString first = QStringLiteral("1403/01/10");
  // The cases sit just past each bound: 360 months, a period from 0.25 to 360, and a last due date
  // no later than 1499. Twelve months from 1499/06/10 would end in 1500/05. The months that are no
  // number need their own case because NaN compares false with any limit, so a test for being too
  // large or too small would let it pass.
  const ScheduleLimitCase cases[] = {
      {"a million months", 1000000, 1000000, 1, first, ScheduleField::Months, insttext::monthsOutOfBounds()},
      {"a thousand months every thousandth of a month", 1000, 1000, 0.001, first, ScheduleField::Months,
       insttext::monthsOutOfBounds()},
      {"a year every thousandth of a month", 1000, 12, 0.001, first, ScheduleField::Period,
       insttext::periodOutOfBounds()},
      {"just above thirty years", 1000, 360.001, 1, first, ScheduleField::Months, insttext::monthsOutOfBounds()},
      {"months below zero", 1000, -12, 1, first, ScheduleField::Months, insttext::monthsOutOfBounds()},
      {"no months", 1000, 0, 1, first, ScheduleField::Months, insttext::monthsOutOfBounds()},
      {"months that are no number", 1000, std::nan(""), 1, first, ScheduleField::Months,
       insttext::monthsOutOfBounds()},
      {"a period below a week", 1000, 12, 0.249, first, ScheduleField::Period, insttext::periodOutOfBounds()},
      {"a period below zero", 1000, 12, -1, first, ScheduleField::Period, insttext::periodOutOfBounds()},
      {"a period above thirty years", 1000, 12, 361, first, ScheduleField::Period, insttext::periodOutOfBounds()},
      {"the last due date in 1500", 1200, 12, 1, QStringLiteral("1499/06/10"), ScheduleField::Months,
       insttext::duesPastTheCalendar()},
      {"thirty years from 1471", 1200, 360, 1, QStringLiteral("1471/01/01"), ScheduleField::Months,
       insttext::duesPastTheCalendar()},
      {"no total", 0, 12, 1, first, ScheduleField::Total, insttext::noTotal()},
      {"a total below zero", -1200, 12, 1, first, ScheduleField::Total, insttext::totalBelowZero()},
      {"a first due date that is no date", 1200, 12, 1, QStringLiteral("1403/13/01"), ScheduleField::FirstDate,
       badDateText()},
      {"a first due date past the calendar", 1200, 12, 1, QStringLiteral("1500/01/01"), ScheduleField::FirstDate,
       badDateText()},
  };
  for (const ScheduleLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ScheduleRefusal> refusal = installmentScheduleRefusal(c.total, c.months, c.period, c.first);
    // Must stop the test when there is no refusal, since the next lines dereference it.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_EQ(refusal->text, c.text);
    // The text is shown to the user, so no Latin letter may be left in it.
    EXPECT_FALSE(c.text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    // The builder is called without heeding the refusal, to prove that it checks for itself. The
    // failure line is reached only if nothing was thrown; an exception of another type leaves the
    // test and fails it.
    try {
      buildInstallmentSchedule(c.total, c.months, c.period, c.first);
      ADD_FAILURE() << "built";
    } catch (const DataRuleRefusal& e) {
      EXPECT_EQ(e.text(), c.text);
    }
  }
}

// Within the bounds every schedule adds up to its total with no installment
// below zero, and a period typed with decimals covers the months exactly.
struct ScheduleSumCase {
  const char* name;
  double total, months, period;
  QString first;
  // The number of installments, months divided by period: 3 / 0.3 = 10 and 360 / 0.25 = 1,440. A
  // period longer than the months still gives one, on the first date and for the whole total.
  qsizetype count;
  QString lastDue;
};

TEST(InstallmentScheduleTest, InstallmentsAddUpToTheTotalAndNoneIsBelowZero) {
  // The last dates follow from counting days. Monthly dues from 1403/07/01 reach 1403/12/01; 29
  // days on is 1403/12/30, a second due in the same month, and 29 more is 1404/01/29, so the
  // twelfth falls on 1404/05/29. With 0.3 months each step in a 31-day month is 9 days, and nine
  // steps from 1403/01/01 end on 1403/03/20.
  const ScheduleSumCase cases[] = {
      // 1.5 rounds to 2: nine of 2 would leave -3 for the last.
      {"15 over ten months", 15, 10, 1, QStringLiteral("1403/01/10"), 10, QStringLiteral("1403/10/10")},
      {"a small total with decimals", 7.5, 12, 1, QStringLiteral("1403/07/01"), 12, QStringLiteral("1404/05/29")},
      // 0.3 added ten times falls short of 3 in floating point.
      {"ten periods of 0.3 months", 1000, 3, 0.3, QStringLiteral("1403/01/01"), 10, QStringLiteral("1403/03/20")},
      // A quarter of a month moves a due date 7 or 8 days: the weeks of thirty
      // years run a year longer.
      {"the bounds: thirty years every week", 36000000, 360, 0.25, QStringLiteral("1404/01/01"), 1440,
       QStringLiteral("1435/02/30")},
      {"one period longer than the months", 1000, 3, 6, QStringLiteral("1403/01/10"), 1, QStringLiteral("1403/01/10")},
      {"the last due date at the end of 1499", 1200, 12, 1, QStringLiteral("1499/01/01"), 12,
       QStringLiteral("1499/12/01")},
  };
  for (const ScheduleSumCase& c : cases) {
    SCOPED_TRACE(c.name);
    // These inputs lie on or within the bounds, so the check has to let them through; otherwise
    // the builder on the next line would throw.
    ASSERT_FALSE(installmentScheduleRefusal(c.total, c.months, c.period, c.first).has_value());
    const QList<InstallmentRow> rows = buildInstallmentSchedule(c.total, c.months, c.period, c.first);
    ASSERT_EQ(rows.size(), c.count);
    double sum = 0;
    for (const InstallmentRow& r : rows) {
      EXPECT_GE(r.amount, 0) << r.dueDate.toStdString();
      sum += r.amount;
    }
    // Rounded to three decimals first, because adding up many fractional amounts can leave a small
    // floating point error.
    EXPECT_DOUBLE_EQ(roundTo(sum, 3), c.total);
    EXPECT_EQ(rows.first().dueDate, c.first);
    EXPECT_EQ(rows.last().dueDate, c.lastDue);
  }
}

// ---------------------------------------------------------------- spread

InvoiceLine spreadRow(double quantity, double price, double discount, double vatPercent = 0) {
  InvoiceLine l;
  l.quantity = quantity;
  l.price = price;
  l.discount = discount;
  l.vatPercent = vatPercent;
  // VAT is taken on the row after its discount: 2 x 100 - 20 = 180 at 10 percent gives 18, and the
  // amount becomes 198. The spread has to keep this relation between the fields.
  l.vat = vatAmount(false, vatPercent, quantity * price - discount);
  l.amount = quantity * price - discount + l.vat;
  return l;
}

struct SpreadCase {
  const char* name;
  InvoiceLine row;
  // Tells how the discount behaves while the price grows: true keeps it as a fixed amount, false
  // keeps its share of the row.
  bool byAmount;
  double price, discount, amount;
};

TEST(InstallmentSpreadTest, EachRowGrowsByTheTermPercent) {
  // Interest of 10 percent raises the net 180 to 198 either way. With a percent discount both
  // parts grow, 2 x 110 - 22 = 198. With a fixed discount the price alone carries the growth, (198
  // + 20) / 2 = 109. VAT of 10 percent on 198 then makes 217.8.
  const SpreadCase cases[] = {
      // The discount keeps its tenth of the row: 22 of 2 x 110 (not 132 of 2 x 165).
      {"percent discount over two units", spreadRow(2, 100, 20), false, 110, 22, 198},
      {"amount discount stays", spreadRow(2, 100, 20), true, 109, 20, 198},
      {"no discount", spreadRow(3, 1000, 0), false, 1100, 0, 3300},
      {"added VAT, percent discount", spreadRow(2, 100, 20, 10), false, 110, 22, 217.8},
      {"added VAT, amount discount", spreadRow(2, 100, 20, 10), true, 109, 20, 217.8},
  };
  for (const SpreadCase& c : cases) {
    // The invoice's total starts as the amount of its only row, so after the spread it must equal
    // the new amount of that row.
    InstallmentInvoice invoice{InvoiceKind::Sale, {c.row}, c.row.amount};
    spreadInterest(invoice, 10, c.byAmount);
    const InvoiceLine& r = invoice.rows.front();
    EXPECT_NEAR(r.price, c.price, 1e-3) << c.name;
    EXPECT_NEAR(r.discount, c.discount, 1e-3) << c.name;
    EXPECT_NEAR(r.amount, c.amount, 1e-3) << c.name;
    // Checks the row against itself: its price, discount and VAT must still produce its amount, so
    // that none of them was changed alone.
    EXPECT_NEAR(r.quantity * r.price - r.discount + r.vat, r.amount, 1e-3) << c.name;
    EXPECT_NEAR(invoice.total, c.amount, 1e-3) << c.name;
  }
}

// ---------------------------------------------------------------- interest row and save

class InstallmentsTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kAliCode, kAli);
    tv_ = books().addArticle(ArticleSpec{QStringLiteral("TV")});
  }
  // The article is recognised by its name together with its group, so both are set. The buy price
  // of 0 is what a sale's interest row later shows as its cost.
  qint64 addInterestArticle(double vatPercent = 0) {
    ArticleSpec spec{insttext::interestArticle()};
    spec.group = insttext::interestGroup();
    spec.buyPrice = 0;
    spec.vatPercent = vatPercent;
    return books().addArticle(spec);
  }
  int count(const QString& sql, const QVariantList& values = {}) { return books().count(sql, values); }
  qint64 tv_ = 0;
};

TEST_P(InstallmentsTest, InterestRowNeedsTheArticleAndIsReplacedOnASecondConfirm) {
  EXPECT_FALSE(findInterestArticle(db()).has_value());
  // The article's name in another group is not the interest article.
  ArticleSpec elsewhere{insttext::interestArticle()};
  elsewhere.warehouse = QStringLiteral("2");
  books().addArticle(elsewhere);
  EXPECT_FALSE(findInterestArticle(db()).has_value());

  const qint64 code = addInterestArticle();
  const std::optional<InterestArticle> article = findInterestArticle(db());
  ASSERT_TRUE(article.has_value());
  EXPECT_EQ(article->code, code);
  InstallmentInvoice invoice{InvoiceKind::Sale, {row(books(), tv_, 1, 1000000)}, 1000000};
  // The added row takes the number after the last one, so the first row needs its own number here.
  invoice.rows[0].number = 1;
  InterestRowChange change = addInterestRow(invoice, *article, 1000000, 12, 2.5);
  // 1,000,000 x 2.5 percent x 12 months = 300,000.
  EXPECT_DOUBLE_EQ(change.added, 300000);
  EXPECT_DOUBLE_EQ(change.installmentTotal, 1300000);
  EXPECT_DOUBLE_EQ(invoice.total, 1300000);
  ASSERT_EQ(invoice.rows.size(), 2u);
  const InvoiceLine& interest = invoice.rows.back();
  EXPECT_EQ(interest.name, insttext::interestArticle());
  EXPECT_EQ(interest.number, 2);
  EXPECT_DOUBLE_EQ(interest.price, 300000);
  EXPECT_DOUBLE_EQ(interest.quantity, 1);
  EXPECT_DOUBLE_EQ(interest.costPrice, 0);  // a sale costs the article's buy price

  // Confirmed again with the total that holds the first interest.
  change = addInterestRow(invoice, *article, 1300000, 12, 2.5);
  // The earlier interest is taken off before the new one is worked out: 1,300,000 - 300,000 =
  // 1,000,000, which bears 300,000 again. Without that step the second confirm would charge
  // interest on interest, 390,000, and leave two interest rows.
  EXPECT_DOUBLE_EQ(change.removed, 300000);
  EXPECT_DOUBLE_EQ(change.installmentTotal, 1300000);
  EXPECT_EQ(invoice.rows.size(), 2u);
  EXPECT_DOUBLE_EQ(invoice.total, 1300000);

  // With added VAT the row carries it; a purchase costs the interest itself.
  db().exec(planted, QStringLiteral("UPDATE anbar SET VATType=2, VATPercent=9 WHERE cod=?"), {code});
  InstallmentInvoice purchase{InvoiceKind::Purchase, {row(books(), tv_, 1, 1000000)}, 1000000};
  purchase.rows[0].number = 1;
  // The article is read again because the copy found earlier still holds the old VAT settings. The
  // interest of 300,000 carries 9 percent, 27,000, so 327,000 is added, while the cost price stays
  // at 300,000 without the VAT.
  change = addInterestRow(purchase, *findInterestArticle(db()), 1000000, 12, 2.5);
  EXPECT_DOUBLE_EQ(change.added, 327000);
  EXPECT_DOUBLE_EQ(purchase.rows.back().vat, 27000);
  EXPECT_DOUBLE_EQ(purchase.rows.back().costPrice, 300000);
}

TEST_P(InstallmentsTest, ScheduleIsSavedWithTheInvoiceAndGoesWithIt) {
  struct Case {
    InvoiceKind kind;
    QString word;
  };
  // A sale's installments are to be received and a purchase's to be paid; the stored word in nov
  // is what tells them apart.
  for (const Case& c : {Case{InvoiceKind::Sale, words::installmentReceive()},
                        Case{InvoiceKind::Purchase, words::installmentPay()}}) {
    SettlementRequest r = request(c.kind, kAli, QString::number(kAliCode), {row(books(), tv_, 1, 9870)});
    // The schedule covers the whole invoice: 3,200 + 3,200 + 3,470 = 9,870. Nothing is entered in
    // the settlement itself.
    r.installments = buildInstallmentSchedule(9870, 3, 1, QStringLiteral("1402/06/10"));
    Settlement s(directionOf(c.kind));
    ScriptedMessages msgs;  // the installments go on the account without a question
    const auto saved = saveWith(books(), r, s);
    ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
    // Dates are stored as text with padded months and days, so sorting them as text puts them in
    // calendar order.
    QSqlQuery q = db().query(QStringLiteral("SELECT fakid, shid, tarikh, mablagh, state, nov FROM tghest "
                                            "WHERE fakid = ? ORDER BY tarikh"),
                             {saved->fakcode});
    QStringList rows;
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(1).toString(), q.value(2).toString(),
                                                   QString::number(q.value(3).toDouble()), q.value(4).toString(),
                                                   q.value(5).toString());
    const QString k = QString::number(kAliCode);
    EXPECT_EQ(rows, (QStringList{k + " 1402/06/10 3200 0 " + c.word, k + " 1402/07/10 3200 0 " + c.word,
                                 k + " 1402/08/10 3470 0 " + c.word}));
    ASSERT_EQ(deleteInvoice(context(books()), saved->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
    // Counts the whole table, not just this invoice's rows, so the second kind also starts with no
    // installments left over.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tghest")), 0);
  }
}

// ---------------------------------------------------------------- the book

class InstallmentBookTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    // Code order and name order differ.
    books().addPerson(10, QStringLiteral("یاسر"));
    // This name sorts before the other while its code comes after, so a list sorted by person
    // shows which of the two was used.
    books().addPerson(20, QStringLiteral("احمد"));
    const QString in = words::installmentReceive(), out = words::installmentPay();
    // Received installments are rows 1, 2 and 4 with 700 in all, paid ones rows 3 and 5 with 800.
    // Rows 2 and 4 start settled. Rows 1 and 2 share invoice 1, on which the test of the closed
    // year relies.
    add(1, 10, "1403/01/10", 100, false, in);
    add(1, 10, "1403/02/10", 200, true, in);
    add(2, 20, "1403/01/20", 300, false, out);
    add(3, 20, "1403/03/05", 400, true, in);
    add(4, 10, "1403/02/25", 500, false, out);
  }
  void add(qint64 fakid, qint64 shid, const char* date, double amount, bool settled, const QString& kind) {
    // The ids are kept in the order of adding, so row n of the comments and cases is ids_[n - 1],
    // whatever key the engine gave it.
    ids_ << db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (?,?,?,?,?,?)"),
        {fakid, shid, QString::fromLatin1(date), amount, settled ? 1 : 0, kind}, QStringLiteral("Id"));
  }
  // The rows listed, by the number they were added in (1 to 5).
  QList<int> listed(const InstallmentBookModel& m) {
    QList<int> rows;
    // An id that was never added would be listed as 0, since indexOf gives -1 for it, and so fail
    // the comparison.
    for (int i = 0; i < m.rowCount(); ++i) rows << static_cast<int>(ids_.indexOf(m.id(i))) + 1;
    return rows;
  }
  QList<qint64> ids_;
};

struct InstallmentBookCase {
  const char* name;
  // Changes a default filter, which lets both states and both directions through and sorts by due
  // date.
  std::function<void(InstallmentBookFilter&)> choose;
  QList<int> rows;
  double received, paid;
};

TEST_P(InstallmentBookTest, FilterSumsAndOrder) {
  // The sums cover only the rows listed. Rows equal in the sort field appear by due date: sorted
  // by state, the open 1, 3, 5 come before the settled 2, 4.
  const InstallmentBookCase cases[] = {
      {"everything by due date", [](InstallmentBookFilter&) {}, {1, 3, 2, 5, 4}, 700, 800},
      {"due range", [](InstallmentBookFilter& f) {
         f.dueRange = true;
         f.dueFrom = QStringLiteral("1403/02/01");
         f.dueTo = QStringLiteral("1403/02/31");
       }, {2, 5}, 200, 500},
      {"person", [](InstallmentBookFilter& f) {
         f.personOn = true;
         f.personCode = 20;
       }, {3, 4}, 400, 300},
      {"open only", [](InstallmentBookFilter& f) { f.settled = false; }, {1, 3, 5}, 100, 800},
      {"settled only", [](InstallmentBookFilter& f) { f.open = false; }, {2, 4}, 600, 0},
      {"neither state box: all", [](InstallmentBookFilter& f) { f.open = f.settled = false; }, {1, 3, 2, 5, 4}, 700, 800},
      // The received sum shows 0 while only paid installments are chosen.
      {"paid only", [](InstallmentBookFilter& f) { f.received = false; }, {3, 5}, 0, 800},
      {"received only", [](InstallmentBookFilter& f) { f.paid = false; }, {1, 2, 4}, 700, 0},
      {"together", [](InstallmentBookFilter& f) {
         // All conditions must hold at once: person 10 has rows 1, 2 and 5, the state drops 2 and
         // the direction drops 5.
         f.dueRange = true;
         f.dueFrom = QStringLiteral("1403/01/01");
         f.dueTo = QStringLiteral("1403/12/29");
         f.personOn = true;
         f.personCode = 10;
         f.settled = false;
         f.paid = false;
       }, {1}, 100, 0},
      // By person code (10 before 20), not by name.
      {"sorted by person", [](InstallmentBookFilter& f) { f.sort = InstallmentSort::Person; }, {1, 2, 5, 3, 4}, 700, 800},
      {"sorted by amount, descending", [](InstallmentBookFilter& f) {
         f.sort = InstallmentSort::Amount;
         f.descending = true;
       }, {5, 4, 3, 2, 1}, 700, 800},
      {"sorted by state", [](InstallmentBookFilter& f) { f.sort = InstallmentSort::State; }, {1, 3, 5, 2, 4}, 700, 800},
      {"a sort field outside the list orders by due date",
       [](InstallmentBookFilter& f) { f.sort = static_cast<InstallmentSort>(99); }, {1, 3, 2, 5, 4}, 700, 800},
      {"unpaid by 1403/02/15", [](InstallmentBookFilter& f) { f = unpaidInstallmentsFilter(QStringLiteral("1403/02/15")); },
       {1, 3}, 100, 300},
      // A value is bound: quotes are only characters of a date that matches nothing.
      {"quoted date", [](InstallmentBookFilter& f) {
         f.dueRange = true;
         f.dueFrom = QStringLiteral("1403/01/01' OR '1'='1");
         f.dueTo = QStringLiteral("1403/01/02");
       }, {}, 0, 0},
  };
  // One model serves every case, so each fill has to replace the rows and sums of the one before.
  InstallmentBookModel model;
  for (const InstallmentBookCase& c : cases) {
    InstallmentBookFilter f;
    c.choose(f);
    model.fill(db(), f);
    EXPECT_EQ(listed(model), c.rows) << c.name;
    EXPECT_DOUBLE_EQ(model.receivedSum(), c.received) << c.name;
    EXPECT_DOUBLE_EQ(model.paidSum(), c.paid) << c.name;
    EXPECT_DOUBLE_EQ(model.remainder(), c.received - c.paid) << c.name;
  }
  model.fill(db(), InstallmentBookFilter{});
  EXPECT_EQ(model.cellText(0, kInstPersonName), QStringLiteral("یاسر"));
  EXPECT_EQ(model.cellText(0, kInstPersonCode), QStringLiteral("10"));
  EXPECT_EQ(model.cellText(0, kInstState), insttext::openWord());
  EXPECT_EQ(model.cellText(2, kInstState), insttext::settledWord());
  EXPECT_DOUBLE_EQ(model.sumOf({0, 1}), 400);
  // The given day itself counts: open rows 1, 3 and 5 are due by 1403/02/25, the last of them on
  // that very day. The day before the earliest due date gives none.
  EXPECT_EQ(openInstallmentsDue(db(), QStringLiteral("1403/02/25")), 3);
  EXPECT_EQ(openInstallmentsDue(db(), QStringLiteral("1403/01/09")), 0);
}

TEST_P(InstallmentBookTest, StateChangesAndTheOneTimeMark) {
  // Rows 2 and 4 are settled already, so marking 1 and 3 makes four. Opening 1 and 2 again then
  // leaves 1, 2 and 5 open.
  setInstallmentsSettled(db(), {ids_[0], ids_[2]}, true);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE state <> 0")), 4);
  setInstallmentsSettled(db(), {ids_[0], ids_[1]}, false);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE state = 0")), 3);
  // A row another computer removed meanwhile changes nothing of the others.
  books().fresh().openAnother()->exec(planted, QStringLiteral("DELETE FROM tghest WHERE Id = ?"), {ids_[4]});
  // Row 1 comes first in the list and still exists, yet it must stay open when row 5 turns out to
  // be missing. The open rows left are 1 and 2; a change kept halfway would leave only one.
  EXPECT_THROW(setInstallmentsSettled(db(), {ids_[0], ids_[4]}, true), ChangedByOthers);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE state = 0")), 2);

  // Two computers settling one open installment at once: one marks it.
  const RacedChange race = raceOnConnections(books().fresh().info(), 4, [&](Database& conn, BooksTransaction&) -> std::optional<QString> {
    // Row 1 is open when the race starts. The mark succeeds only on an open installment, so one
    // connection gets it and the other three are refused.
    markInstallmentSettled(conn, ids_[0]);
    return std::nullopt;
  });
  EXPECT_TRUE(race.errors.isEmpty()) << race.errors.join('\n').toStdString();
  EXPECT_EQ(race.done, 1);
  EXPECT_EQ(race.refusals.size(), 3);
  // A later try is refused in the same way as one that lost the race. This is what sets the mark
  // apart from setInstallmentsSettled, which accepts a row already in the wanted state.
  EXPECT_THROW(markInstallmentSettled(db(), ids_[0]), ChangedByOthers);
  const std::optional<InstallmentBookRow> row = readInstallment(db(), ids_[0]);
  ASSERT_TRUE(row.has_value());
  EXPECT_TRUE(row->settled);
  EXPECT_TRUE(row->received());
  EXPECT_EQ(row->personName, QStringLiteral("یاسر"));
  // A removed installment reads as empty instead of throwing, so a caller must check before using
  // the row.
  EXPECT_FALSE(readInstallment(db(), ids_[4]).has_value());
}

// An invoice's installments are figures of its year, but they are settled
// later: those of an invoice of a year closed since are marked settled, and
// open again, in the new year.
TEST_P(InstallmentBookTest, InstallmentsOfAClosedYearsInvoiceAreSettledInTheNewYear) {
  // The invoice gets code 1, the one that rows 1 and 2 carry in fakid, and a date before the start
  // of the new year, so it belongs to the year that closes.
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh) "
                                    "VALUES (1, ?, 1, ?, '1402/03/01-09:00:00', 300)"),
            {words::invoiceSale(), QStringLiteral("یاسر")});
  FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("1402/05/01-00:00:00"), QStringLiteral("0"));
  // Makes 1403 the one active year and every other year inactive in a single statement.
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = CASE WHEN yearName = '1403' THEN 1 ELSE 0 END"));
  // Row 1 is open already and row 2 is settled; both must end up open. The two ways of settling
  // are then tried on one row each.
  setInstallmentsSettled(db(), {ids_[0], ids_[1]}, false);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE fakid = 1 AND state = 0")), 2);
  markInstallmentSettled(db(), ids_[0]);
  setInstallmentsSettled(db(), {ids_[1]}, true);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE fakid = 1 AND state <> 0")), 2);
  // Changing the state must leave the amounts alone: 100 + 200 is still the invoice's 300.
  EXPECT_EQ(books().number(QStringLiteral("SELECT sum(mablagh) FROM tghest WHERE fakid = 1")), 300);
}

INSTANTIATE_ENGINES(InstallmentsTest);
INSTANTIATE_ENGINES(InstallmentBookTest);

}  // namespace
