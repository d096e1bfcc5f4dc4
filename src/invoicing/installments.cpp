/*
 * Computes installment sales and moves them to and from the `tghest` table. A schedule is judged
 * first and built second, and both public entry points share judgedSchedule, so a refusal shown
 * beforehand and one thrown while building agree. Interest reaches an invoice either as a row of
 * its own or spread over its rows; both ways change the caller's InstallmentInvoice in place and
 * keep its total in step with the rows. Amounts are doubles, rounded at the end of each
 * calculation.
 */
#include "invoicing/installments.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>

#include "books/column_values.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "invoicing/installment_texts.h"

void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind) {
  // Only "false" is stored as open; an empty or unexpected text therefore counts as settled.
  const int state = settledText.toLower() == QLatin1String("false") ? 0 : 1;
  insertCheckedRow(db, QStringLiteral("tghest"), QStringLiteral("fakid,shid,tarikh,mablagh,state,nov"),
                   {fakid, shid, dueDate, amount, state, kind}, dueDate);
}

// Id breaks ties, so installments due on the same day come back in a repeatable order.
QList<InstallmentRow> readInstallments(Database& db, qint64 fakcode) {
  QList<InstallmentRow> rows;
  QSqlQuery q =
      db.query(QStringLiteral("SELECT Id, tarikh, mablagh, state FROM tghest WHERE fakid = ? ORDER BY tarikh, Id"),
               {fakcode});
  while (q.next())
    rows << InstallmentRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                           q.value(3).toInt() != 0};
  return rows;
}

// ---------------------------------------------------------------- interest calculator

InterestFigures interestFigures(double cashPrice, double months, double ratePercent, double downPayment,
                                bool decimalsAllowed) {
  // Interest is flat, taken on the financed sum for every month. With 1,200 cash, 200 down, 10
  // months and 2 percent: 1,000 financed, 20 interest a month, 100 + 20 = 120 a month and 1,200 +
  // 200 = 1,400 in all.
  const double financed = cashPrice - downPayment;
  InterestFigures f;
  f.monthlyInterest = ratePercent * financed / 100;
  f.monthlyInstallment = months != 0 ? f.monthlyInterest + financed / months : 0;
  f.deferredTotal = cashPrice + f.monthlyInterest * months;
  // Rounding waits until all three figures are known. Rounded first, a monthly interest of 0.4
  // would become 0 and its 4 over ten months would vanish from the total.
  const int places = decimalsAllowed ? 3 : 0;
  f.monthlyInterest = roundTo(f.monthlyInterest, places);
  f.monthlyInstallment = roundTo(f.monthlyInstallment, places);
  f.deferredTotal = roundTo(f.deferredTotal, places);
  return f;
}

bool interestRateInRange(double ratePercent) { return ratePercent > 0 && ratePercent <= 100; }

// ---------------------------------------------------------------- schedule

double installmentAmount(double total, double months, double period) {
  if (months == 0) return 0;
  double a = std::nearbyint(total / months * period);
  // The logarithm below needs a positive number; a small total can round to 0 here.
  if (a <= 0) return a;
  // One less than the number of digits: 12,345 gives 4 and is cut to 12,000; 1,234 gives 3, so the
  // unit is 100 and the result 1,200.
  const int e = static_cast<int>(std::floor(std::log10(a)));
  if (e >= 4) return std::floor(a / 1000) * 1000;
  const double unit = std::pow(10.0, e - 1);
  return std::floor(a / unit) * unit;
}

// Takes the month from the sixth and seventh characters, as in 1403/07/15. Month 12 counts 29 days
// in leap years too, and an unreadable month falls to 30.
int dueDateMonthDays(const QString& date) {
  const int month = date.mid(5, 2).toInt();
  if (month >= 1 && month <= 6) return 31;
  if (month == 12) return 29;
  return 30;
}

namespace {

// Months and periods are typed with at most three decimals: counted in
// thousandths of a month the months are covered after an exact number of
// periods (0.1 added thirty times in floating point falls short of 3).
qint64 thousandths(double months) { return std::llround(months * 1000); }

// The due dates of a schedule that passed the bounds: one every period until
// the months are covered. Empty when a date would pass the last year the
// program takes.
QStringList scheduleDueDates(double months, double period, const QString& firstDate) {
  // The step must be above zero or the loop would never end; the least period, checked beforehand,
  // makes it at least 250.
  const qint64 covered = thousandths(months);
  const qint64 step = thousandths(period);
  QStringList dates;
  QString date = firstDate;
  // The first date already covers one period: 3 months at period 2 count 2000, then 4000, and give
  // two dates.
  for (qint64 count = step;; count += step) {
    if (parseShamsi(date).year > kLastDateYear) return {};
    dates << date;
    if (count >= covered) return dates;
    // The whole jump uses the day count of the month it starts in. From 1403/06/15 a period of 2
    // moves 62 days, to 1403/08/16.
    date = shamsiPlusDays(date, static_cast<int>(std::nearbyint(dueDateMonthDays(date) * period)));
  }
}

// The inputs judged by the bounds, and the due dates they give (none when
// refused).
struct JudgedSchedule {
  std::optional<ScheduleRefusal> refusal;
  QStringList dates;
};

// The first input at fault decides the refusal, in the order total, date, months, period. The
// comparisons are written negated so that NaN is refused as well.
JudgedSchedule judgedSchedule(double total, double months, double period, const QString& firstDate) {
  if (!(total > 0))
    return {ScheduleRefusal{ScheduleField::Total, total == 0 ? insttext::noTotal() : insttext::totalBelowZero()}, {}};
  if (!isWellFormedShamsiDate(firstDate)) return {ScheduleRefusal{ScheduleField::FirstDate, badDateText()}, {}};
  if (!(months > 0 && months <= kMostInstallmentMonths))
    return {ScheduleRefusal{ScheduleField::Months, insttext::monthsOutOfBounds()}, {}};
  if (!(period >= kLeastInstallmentPeriod && period <= kMostInstallmentPeriod))
    return {ScheduleRefusal{ScheduleField::Period, insttext::periodOutOfBounds()}, {}};
  // Runs after the checks because it relies on a readable date and a period above zero. The first
  // date is added unless it is past the last year, so an empty list can only mean the calendar was
  // exceeded.
  QStringList dates = scheduleDueDates(months, period, firstDate);
  if (dates.isEmpty()) return {ScheduleRefusal{ScheduleField::Months, insttext::duesPastTheCalendar()}, {}};
  return {std::nullopt, std::move(dates)};
}

}  // namespace

std::optional<ScheduleRefusal> installmentScheduleRefusal(double total, double months, double period,
                                                          const QString& firstDate) {
  return judgedSchedule(total, months, period, firstDate).refusal;
}

QList<InstallmentRow> buildInstallmentSchedule(double total, double months, double period, const QString& firstDate) {
  const JudgedSchedule judged = judgedSchedule(total, months, period, firstDate);
  if (judged.refusal) throw DataRuleRefusal(judged.refusal->text);
  const QStringList& dates = judged.dates;
  const qsizetype n = dates.size();
  double a = installmentAmount(total, months, period);
  // Rounded up, the installments before the last could together pass the
  // total (15 over 10 months gives 2 each); the last would then be below zero.
  if (n > 1 && a * static_cast<double>(n - 1) > total) a = std::floor(total / static_cast<double>(n - 1));
  QList<InstallmentRow> rows;
  rows.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    InstallmentRow row;
    row.dueDate = dates[i];
    // The last row absorbs what the cutting left over: 100,000 over 3 months gives 33,000, 33,000
    // and 34,000. For 15 over 10 months, the lowered amount gives nine rows of 1 and a last one of
    // 6. A single row takes the whole total.
    row.amount = i + 1 < n ? a : roundTo(total - a * static_cast<double>(n - 1), 3);
    rows << row;
  }
  return rows;
}

// ---------------------------------------------------------------- interest in the invoice

std::optional<InterestArticle> findInterestArticle(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT cod, kala, vahed1, anbarnum, gooroh, ghymat, VATPercent, VATIncluded "
                                        "FROM anbar WHERE kala = ? AND gooroh = ? ORDER BY cod"),
                         {insttext::interestArticle(), insttext::interestGroup()});
  // When several articles match, the one with the lowest code is taken.
  if (!q.next()) return std::nullopt;
  InterestArticle a;
  a.code = q.value(0).toLongLong();
  a.name = q.value(1).toString();
  a.unit = q.value(2).toString();
  a.warehouse = q.value(3).toString();
  a.group = q.value(4).toString();
  a.buyPrice = q.value(5).toDouble();
  a.vatPercent = q.value(6).toDouble();
  a.vatIncluded = q.value(7).toInt() == 1;
  return a;
}

double termInterest(double total, double months, double ratePercent) {
  // Short terms on small sums can round away: 20,000 at 2 percent for one month is 400, which
  // becomes 0. A half goes to the even thousand, so 2,500 becomes 2,000.
  return std::nearbyint(months * (total * ratePercent / 100) / 1000) * 1000;
}

InterestRowChange addInterestRow(InstallmentInvoice& invoice, const InterestArticle& article,
                                 double installmentTotal, double months, double ratePercent) {
  InterestRowChange change;
  std::vector<InvoiceLine>& rows = invoice.rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].code != article.code) continue;
    // Read before the erase, since the row is gone afterwards. The loop stops at the first match,
    // so one earlier interest row is removed per call.
    change.removed = rows[i].amount;
    invoice.total -= rows[i].amount;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t j = i; j < rows.size(); ++j) rows[j].number -= 1;
    break;
  }
  // Keeps interest from being charged on interest: 1,060,000 with an earlier row of 60,000 goes
  // back to 1,000,000. The caller must therefore pass the total from the previous change, not the
  // bare one.
  const double base = installmentTotal - change.removed;
  const double interest = termInterest(base, months, ratePercent);
  const double vat = vatAmount(article.vatIncluded, article.vatPercent, interest);
  InvoiceLine line;
  line.amount = interest + vat;
  line.price = interest;
  line.quantity = 1;
  line.ratio = 1;
  line.unit = article.unit;
  line.warehouse = article.warehouse;
  line.name = article.name;
  line.code = article.code;
  line.number = rows.empty() ? 1 : rows.back().number + 1;
  const bool sale = invoice.kind == InvoiceKind::Sale || invoice.kind == InvoiceKind::SalesReturn;
  // On the sale side the cost is the article's buy price; for other kinds the interest itself is
  // the cost.
  line.costPrice = sale ? article.buyPrice : interest;
  line.group = article.group;
  line.vatPercent = article.vatPercent;
  line.vatIncluded = article.vatIncluded;
  line.vat = vat;
  rows.push_back(line);
  invoice.total += line.amount;
  change.added = line.amount;
  change.installmentTotal = base + line.amount;
  return change;
}

void spreadInterest(InstallmentInvoice& invoice, double termPercent, bool discountByAmount) {
  if (invoice.rows.empty()) return;
  double total = 0;
  for (InvoiceLine& row : invoice.rows) {
    const double a0 = row.amount;
    const double p = row.price;
    const double q = row.quantity;
    const double t = row.discount;
    const double e = row.vatPercent;
    const double d = e / 100;
    // The row's final amount is fixed first, and the branches below solve backwards for the unit
    // price that yields it.
    const double target = a0 + termPercent * a0 / 100;
    // The discount's fraction of the row before the change.
    const double g = p * q != 0 ? t / (p * q) : 0;
    const bool addedVat = !row.vatIncluded && e != 0;
    double price = p;
    double discount = t;
    double vat = 0;
    // Without a quantity no price can be solved: price and discount stay, VAT becomes 0 and the
    // amount still takes the target.
    if (q != 0) {
      if (!addedVat) {
        if (discountByAmount) {
          price = (target + t) / q;
        } else {
          // With price 100, quantity 2, discount 20 and 10 percent interest, the amount 180
          // becomes 198. The fraction is 0.1, so the price is 198 / 1.8 = 110 and the discount 22.
          price = target / (q - q * g);
          discount = g * q * price;
        }
      } else if (discountByAmount) {
        // Solves (q x price - t) x (1 + d) = target. Price 100, quantity 1, discount 10 and 10
        // percent VAT make 99; with 10 percent interest the target is 108.9 and the price 109.
        price = (target + t + d * t) / (q + d * q);
        vat = vatAmount(row.vatIncluded, e, q * price - t);
      } else {
        // The divisor is q x (1 + d) x (1 - g) multiplied out.
        price = target / (d * q + (q - q * g) - d * q * g);
        discount = g * q * price;
        vat = vatAmount(row.vatIncluded, e, q * price - discount);
      }
    }
    row.price = roundTo(price, 3);
    row.discount = roundTo(discount, 3);
    row.vat = roundTo(vat, 3);
    // Uses the unrounded price and discount, so rounding them for the row does not shift the
    // amount.
    row.amount = q != 0 ? roundTo(q * price - discount + vat, 3) : roundTo(target, 3);
    total += row.amount;
  }
  invoice.total = total;
}
