/*
 * Builds the reports as label-and-amount rows with a total, from grouped sums the database
 * computes. buildReport maps a kind to its builder. The profit and hazineh builders get a list of
 * months and show each of them, with 0 where nothing was booked, while the invoice and cheque
 * builders show only the groups their select returns. Dates are texts compared as texts, so the
 * code relies on zero-padded "YYYY/MM/DD" forms throughout. Most builders end with finish, which
 * must come after the last addition to the total.
 */
#include "reports/monthly_reports.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "expenses/expense_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "reports/profit_calc.h"
#include "reports/reports_texts.h"

namespace {


QString lineBreak() { return QStringLiteral("\r"); }

// Sums by month ("YYYY/MM") of one select that gives the month and the sum.
QHash<QString, double> byMonth(Database& db, const QString& sql, const QVariantList& values) {
  // The select must give the month first and the sum second. Months it does not return are absent
  // here, and looking them up with value() yields 0.
  QHash<QString, double> sums;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) sums[q.value(0).toString()] += amountOf(q.value(1));
  return sums;
}

// The bounds of a run of months: the first month's first day and the first
// day of the month after the last, as date-time texts or as dates.
struct MonthBounds {
  QString from;
  QString to;
};
MonthBounds bounds(const QStringList& months, bool withTime) {
  // The end is exclusive, so no month length is needed: "1403/01" to "1403/12" with time gives
  // "1403/01/01-00:00:00" up to, not including, "1404/01/01-00:00:00". The list must not be empty,
  // since first() and last() need an element.
  const QString day = withTime ? QStringLiteral("/01-00:00:00") : QStringLiteral("/01");
  return {months.first() + day, nextMonth(months.last()) + day};
}

void finish(MonthlyReport& r, bool leadingBreak) {
  // Formats the total as it stands now; later additions to it would not show in the text.
  r.totalCaption = (leadingBreak ? lineBreak() : QString()) + reptext::totalWord();
  r.totalText = (leadingBreak ? lineBreak() : QString()) + formatAmount(r.total);
}

}  // namespace

// ---------------------------------------------------------------- the list

QList<ReportEntry> reportList(bool photoStudio, bool withStudio) {
  using K = ReportKind;
  // The order follows the numbers of ReportKind. Studio is not among these entries; it is added
  // below, and only in the photo-studio list.
  QList<ReportEntry> list = {
      {K::ProfitLoss, reptext::reportProfitLoss()},
      {K::NetProfit, reptext::reportNetProfit()},
      {K::GrossProfit, reptext::reportGrossProfit()},
      {K::BuyInvoices, reptext::reportBuyInvoices()},
      {K::SellInvoices, reptext::reportSellInvoices()},
      {K::SellReturnInvoices, reptext::reportSellReturnInvoices()},
      {K::BuyReturnInvoices, reptext::reportBuyReturnInvoices()},
      {K::ChequesInMonthly, reptext::reportChequesInMonthly()},
      {K::ChequesOutMonthly, reptext::reportChequesOutMonthly()},
      {K::ChequesOut, reptext::reportChequesOut()},
      {K::ChequesIn, reptext::reportChequesIn()},
      {K::MonthlyExpenses, reptext::reportMonthlyExpenses()},
      {K::MonthlyIncomes, reptext::reportMonthlyIncomes()},
      {K::ExpenseIncome, reptext::reportExpenseIncome()},
      {K::Persons, reptext::reportPersons()},
      {K::Banks, reptext::reportBanks()},
  };
  if (!photoStudio) return list;
  QList<ReportEntry> studio;
  if (withStudio) studio << ReportEntry{K::Studio, reptext::reportStudio()};
  // Each entry is a copy, so its text can be changed without touching the general list, and
  // `continue` skips it in the loop. Places and kind numbers part ways here: with the studio
  // report first, place 3 holds ChequesInMonthly, whose number is 7. Use the entry's kind, never
  // its index.
  for (ReportEntry e : list) {
    switch (e.kind) {
      case K::ProfitLoss:
      case K::BuyInvoices:
      case K::SellInvoices:
      case K::SellReturnInvoices:
      case K::BuyReturnInvoices: continue;
      case K::NetProfit: e.text = reptext::reportNetProfitStudio(); break;
      case K::GrossProfit: e.text = reptext::reportGrossProfitStudio(); break;
      default: break;
    }
    studio << e;
  }
  return studio;
}

// The same two kinds for which buildReport has no builder and returns an empty report.
bool opensWindow(ReportKind kind) { return kind == ReportKind::ProfitLoss || kind == ReportKind::Studio; }

// ChequesOut and ChequesIn are left out because their rows are statuses, not months.
bool hasMonthlyRows(ReportKind kind) {
  switch (kind) {
    case ReportKind::NetProfit:
    case ReportKind::GrossProfit:
    case ReportKind::BuyInvoices:
    case ReportKind::SellInvoices:
    case ReportKind::SellReturnInvoices:
    case ReportKind::BuyReturnInvoices:
    case ReportKind::ChequesInMonthly:
    case ReportKind::ChequesOutMonthly:
    case ReportKind::MonthlyExpenses:
    case ReportKind::MonthlyIncomes: return true;
    default: return false;
  }
}

// Must agree with the builders: personsReport is the one that sets separatorRows.
bool hasTwoParts(ReportKind kind) { return kind == ReportKind::Persons; }

// ---------------------------------------------------------------- months

ReportRange defaultReportRange(const QString& today) {
  // Only the year of today counts. The end day is looked up because the twelfth month's length
  // depends on the year.
  const QString year = today.left(4);
  const int y = year.toInt();
  ReportRange r;
  r.on = true;
  r.from = year + QStringLiteral("/01/01");
  r.to = year + QStringLiteral("/12/") + QString::number(monthLength(y, 12));
  return r;
}

QString monthName(int month) {
  static const char16_t* const names[] = {u"فروردین", u"اردیبهشت", u"خرداد ", u"تیر",  u"مرداد", u"شهریور",
                                          u"مهر",     u"آبان",     u"آذر",    u"دی",   u"بهمن",  u"اسفند"};
  // Guards the array index. A month text without a readable number arrives as 0 and gets an empty
  // name.
  if (month < 1 || month > 12) return QString();
  return QString::fromUtf16(names[month - 1]);
}

QString monthLabel(const QString& month) {
  return monthName(month.mid(5, 2).toInt()) + reptext::monthWord() + month.left(4);
}

QString nextMonth(const QString& month) {
  // The zero padding matters: it makes text order equal date order, which the loop in reportMonths
  // and the SQL bounds depend on. "1403/09" gives "1403/10"; unpadded, "1403/2" would sort after
  // "1403/10".
  const int year = month.left(4).toInt();
  const int m = month.mid(5, 2).toInt();
  if (m >= 12) return QStringLiteral("%1/01").arg(year + 1, 4, 10, QLatin1Char('0'));
  return month.left(4) + QStringLiteral("/%1").arg(m + 1, 2, 10, QLatin1Char('0'));
}

QStringList reportMonths(const ReportRange& range, const QString& today) {
  QString month, last;
  if (range.on) {
    // The days are cut off, so a range from 1403/02/15 to 1403/04/10 covers months 02, 03 and 04
    // in full. The invoice and cheque reports, by contrast, filter by the exact days. A range that
    // ends before it starts gives an empty list, which the builders accept.
    month = range.from.left(7);
    last = range.to.left(7);
  } else {
    month = today.left(4) + QStringLiteral("/01");
    last = today.left(4) + QStringLiteral("/12");
  }
  QStringList months;
  // Walked as texts; a malformed bound walks no further than a hundred years.
  while (month <= last && months.size() < 1200) {
    months << month;
    month = nextMonth(month);
  }
  return months;
}

// ---------------------------------------------------------------- rows

QString ReportRow::amountText() const { return separator ? reptext::personsSeparator() : formatAmount(amount); }

QStringList MonthlyReport::labels() const {
  // labels() and amounts() walk the same rows, separator included, so equal indexes in the two
  // lists belong to one row.
  QStringList l;
  for (const ReportRow& r : rows) l << r.label;
  return l;
}

QStringList MonthlyReport::amounts() const {
  QStringList a;
  for (const ReportRow& r : rows) a << r.amountText();
  return a;
}

// ---------------------------------------------------------------- builders

MonthlyReport monthlyProfitReport(Database& db, const QString& title, bool net, const QStringList& months) {
  MonthlyReport r;
  r.title = title;
  if (!months.isEmpty()) {
    // The first seven characters of the date are "YYYY/MM", the same form as the entries of
    // `months`, so the sums can be looked up by them.
    const QString month19 = db.dialect().left(QStringLiteral("tarikh"), 7);
    // faktorl and hazineh are filtered with a time in the bounds, VTranskala and AMasraf with
    // plain dates. Mixing them up would shift the text comparison at the edges of the run.
    const MonthBounds timed = bounds(months, true);
    const MonthBounds dated = bounds(months, false);
    // The margin of the invoice rows (the VAT pseudo-article left out) and of
    // the studio's receipts.
    const QHash<QString, double> rows =
        byMonth(db,
                QStringLiteral("SELECT %1, sum((ghymat_2 - ghymat) * tedad) FROM faktorl WHERE tarikh >= ? AND "
                               "tarikh < ? AND COALESCE(kala, '') <> ? GROUP BY %1")
                    .arg(month19),
                {timed.from, timed.to, words::articleVat()});
    const QString monthV = db.dialect().left(QStringLiteral("tarikhv"), 7);
    const QHash<QString, double> receipts =
        byMonth(db,
                QStringLiteral("SELECT %1, sum((ghymat2 - ghymat) * tedad) FROM VTranskala WHERE tarikhv >= ? AND "
                               "tarikhv < ? GROUP BY %1")
                    .arg(monthV),
                {dated.from, dated.to});
    // Used for both directions; the first bound value decides whether received or paid amounts are
    // summed.
    const QString expenseSql =
        QStringLiteral("SELECT %1, sum(mablagh) FROM hazineh WHERE pardar = ? AND tarikh >= ? AND tarikh < ? GROUP BY %1")
            .arg(month19);
    const QHash<QString, double> incomes = byMonth(db, expenseSql, {words::received(), timed.from, timed.to});
    // Both stay empty for the gross report, which does not use them.
    QHash<QString, double> expenses, consumables;
    if (net) {
      expenses = byMonth(db, expenseSql, {words::paid(), timed.from, timed.to});
      const QString monthM = db.dialect().left(QStringLiteral("Tarikh"), 7);
      consumables = byMonth(db,
                            QStringLiteral("SELECT %1, sum(ghymat * tedad) FROM AMasraf WHERE Tarikh >= ? AND "
                                           "Tarikh < ? GROUP BY %1")
                                .arg(monthM),
                            {dated.from, dated.to});
    }
    for (const QString& m : months) {
      // With a margin of 1000, income 50, expenses 300 and consumables 20, net is 1000 - (300 - 50
      // + 20) = 730 and gross is 1000 + 50 = 1050.
      const double margin = rows.value(m) + receipts.value(m);
      const double income = incomes.value(m);
      const double result =
          net ? margin - (expenses.value(m) - income + consumables.value(m)) : margin + income;
      // Each month is rounded before it is added, so the total is the sum of the rows shown and
      // not a separately rounded figure.
      const double rounded = roundHalfEven(result);
      r.rows << ReportRow{monthLabel(m), rounded};
      r.total += rounded;
    }
  }
  finish(r, true);
  return r;
}

MonthlyReport invoiceMonthlyReport(Database& db, const QString& kind, const ReportRange& range) {
  MonthlyReport r;
  r.title = reptext::invoicesTitle() + kind + QLatin1Char(' ') + reptext::withRowDiscounts();
  const QString month = db.dialect().left(QStringLiteral("tarikh"), 7);
  QString sql = QStringLiteral("SELECT %1, sum(ghymatkolyfkh) FROM faktor01 WHERE kind = ?").arg(month);
  // The values must stand in the order of the question marks; those of the range are appended
  // together with their condition.
  QVariantList values{kind};
  if (range.on) {
    sql += QStringLiteral(" AND tarikh >= ? AND tarikh <= ?");
    // Both days are included. The stored text carries a time, and "1403/02/10-14:30:00" sorts
    // after a bare "1403/02/10", so without the late suffix the last day's invoices would drop
    // out.
    values << range.from + QStringLiteral("-00:00:00") << range.to + QStringLiteral("-23:59:59");
  }
  // Runs of the same year and month in date order: one row each.
  QSqlQuery q = db.query(sql + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(month), values);
  // A month without invoices has no row here, unlike in the reports that walk a month list.
  while (q.next()) {
    const double sum = amountOf(q.value(1));
    r.rows << ReportRow{monthLabel(q.value(0).toString()), sum};
    r.total += sum;
  }
  finish(r, true);
  return r;
}

MonthlyReport chequeMonthlyReport(Database& db, const QString& title, const QString& side, const ReportRange& range) {
  MonthlyReport r;
  r.title = title;
  const QString month = db.dialect().left(QStringLiteral("tarikh"), 7);
  // Bank transfers (status "h") are no cheques.
  QString sql = QStringLiteral("SELECT %1, sum(mablaghch) FROM checkk WHERE kind = ? AND COALESCE(status, '') <> ?")
                    .arg(month);
  // COALESCE in the select keeps cheques whose status is null: comparing null with the transfer
  // word would be neither true nor false, and the row would vanish.
  QVariantList values{side, words::chequeTransfer()};
  if (range.on) {
    sql += QStringLiteral(" AND tarikh >= ? AND tarikh <= ?");
    // Plain dates without a time part, unlike the invoice bounds.
    values << range.from << range.to;
  }
  QSqlQuery q = db.query(sql + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(month), values);
  while (q.next()) {
    const double sum = amountOf(q.value(1));
    // The label is the bare month text such as "1403/05", not the month name that monthLabel
    // gives.
    r.rows << ReportRow{q.value(0).toString(), sum};
    r.total += sum;
  }
  // The one builder whose total has no leading line break.
  finish(r, false);
  return r;
}

MonthlyReport chequeStatusReport(Database& db, const QString& side) {
  MonthlyReport r;
  r.title = reptext::chequesTitle() + side;
  // No range applies: cheques of all dates are summed by status. Those with a null status pass the
  // filter as well, and their label ends after the fixed words.
  QSqlQuery q = db.query(QStringLiteral("SELECT status, sum(mablaghch) FROM checkk WHERE kind = ? AND "
                                        "COALESCE(status, '') <> ? GROUP BY status ORDER BY status"),
                         {side, words::chequeTransfer()});
  while (q.next()) {
    const double sum = amountOf(q.value(1));
    r.rows << ReportRow{reptext::chequesOfStatus() + q.value(0).toString(), sum};
    r.total += sum;
  }
  finish(r, true);
  return r;
}

MonthlyReport monthlyHazinehReport(Database& db, const QString& title, const QString& side, const QStringList& months) {
  MonthlyReport r;
  r.title = title;
  // bounds() needs at least one month; an empty list leaves a report without rows and a total of
  // 0.
  if (!months.isEmpty()) {
    const QString month = db.dialect().left(QStringLiteral("tarikh"), 7);
    const MonthBounds b = bounds(months, true);
    const QHash<QString, double> sums = byMonth(
        db,
        QStringLiteral("SELECT %1, sum(mablagh) FROM hazineh WHERE pardar = ? AND tarikh >= ? AND tarikh < ? GROUP BY %1")
            .arg(month),
        {side, b.from, b.to});
    for (const QString& m : months) {
      // A month the select did not return still gets its row, with the amount 0.
      const double sum = sums.value(m);
      r.rows << ReportRow{monthLabel(m), sum};
      r.total += sum;
    }
  }
  finish(r, true);
  return r;
}

MonthlyReport expenseIncomeByTypeReport(Database& db, const ReportRange& range) {
  MonthlyReport r;
  r.title = reptext::expenseTitle();
  QString sql = QStringLiteral("SELECT kind, pardar, sum(mablagh) FROM hazineh");
  QVariantList values;
  if (range.on) {
    sql += QStringLiteral(" WHERE tarikh >= ? AND tarikh <= ?");
    values << range.from + QStringLiteral("-00:00:00") << range.to + QStringLiteral("-23:59:59");
  }
  // Grouping by both columns means one type can give two rows, one for paid and one for received
  // amounts, told apart by the mark in the label.
  QSqlQuery q = db.query(sql + QStringLiteral(" GROUP BY kind, pardar ORDER BY kind, pardar"), values);
  double balance = 0;
  while (q.next()) {
    const QString kind = q.value(0).toString();
    // The archive's marker row.
    if (kind == exptext::archiveWord()) continue;
    // Whatever is not marked as paid counts as income.
    const bool expense = q.value(1).toString() == words::paid();
    const double sum = amountOf(q.value(2));
    r.rows << ReportRow{kind + (expense ? reptext::expenseMark() : reptext::incomeMark()), sum};
    // Expenses count up and incomes down, so a positive balance means more was spent than came in.
    balance += expense ? sum : -sum;
  }
  // The total keeps its sign while the text shows a positive amount with a mark: expenses of 500
  // against incomes of 200 give 300 with the expense mark, the reverse gives -300 shown as 300
  // with the income mark. A balance of 0 takes the income mark. finish is not used because it
  // would not add a mark.
  r.total = balance;
  r.totalCaption = lineBreak() + reptext::totalWord();
  r.totalText = balance > 0 ? lineBreak() + formatAmount(balance) + reptext::expenseMark()
                            : lineBreak() + formatAmount(-balance) + reptext::incomeMark();
  return r;
}

MonthlyReport personsReport(Database& db) {
  MonthlyReport r;
  r.title = reptext::personsTitle();
  const double debtors = amountOf(db.scalar(QStringLiteral("SELECT sum(mondeh) FROM mashkhas WHERE mondeh >= 0")));
  // Negated so that creditors show as a positive amount: balances of 700 and -200 give the rows
  // 700 and 200 and a total of 500.
  const double creditors = -amountOf(db.scalar(QStringLiteral("SELECT sum(mondeh) FROM mashkhas WHERE mondeh < 0")));
  r.rows << ReportRow{reptext::debtors(), debtors} << ReportRow{reptext::creditors(), creditors};
  r.rows << ReportRow{reptext::personsSeparator(), 0, true};
  // Two sums and the separator. This number has to change with any row added or removed above the
  // separator.
  r.separatorRows = 3;
  // These rows split the same balances by group and keep their sign. They stay out of the total,
  // which would otherwise count each person twice.
  QSqlQuery q = db.query(QStringLiteral("SELECT gooroh, sum(mondeh) FROM mashkhas GROUP BY gooroh ORDER BY gooroh"));
  while (q.next())
    r.rows << ReportRow{reptext::personGroup() + q.value(0).toString() + reptext::personsMark(), amountOf(q.value(1))};
  r.total = debtors - creditors;
  finish(r, true);
  return r;
}

MonthlyReport bankReport(Database& db) {
  MonthlyReport r;
  r.title = reptext::banksTitle();
  QSqlQuery q = db.query(QStringLiteral("SELECT Esmbank, shhesab, moojodi FROM bank ORDER BY code"));
  while (q.next()) {
    // Balances are added with their sign, so a negative one lowers the total.
    const double balance = amountOf(q.value(2));
    r.rows << ReportRow{q.value(0).toString() + QLatin1Char('(') + q.value(1).toString() + QLatin1Char(')'), balance};
    r.total += balance;
  }
  finish(r, true);
  return r;
}

MonthlyReport buildReport(Database& db, ReportKind kind, const QString& title, const ReportRange& range,
                          const QString& today) {
  using K = ReportKind;
  // `title` reaches only the builders that do not compose their own, and `today` matters only when
  // the range is off. The cheque status, persons and bank reports ignore the range.
  switch (kind) {
    case K::NetProfit: return monthlyProfitReport(db, title, true, reportMonths(range, today));
    case K::GrossProfit: return monthlyProfitReport(db, title, false, reportMonths(range, today));
    case K::BuyInvoices: return invoiceMonthlyReport(db, words::invoicePurchase(), range);
    case K::SellInvoices: return invoiceMonthlyReport(db, words::invoiceSale(), range);
    case K::SellReturnInvoices: return invoiceMonthlyReport(db, words::invoiceSalesReturn(), range);
    case K::BuyReturnInvoices: return invoiceMonthlyReport(db, words::invoicePurchaseReturn(), range);
    case K::ChequesInMonthly: return chequeMonthlyReport(db, title, words::received(), range);
    case K::ChequesOutMonthly: return chequeMonthlyReport(db, title, words::paid(), range);
    case K::ChequesOut: return chequeStatusReport(db, words::paid());
    case K::ChequesIn: return chequeStatusReport(db, words::received());
    case K::MonthlyExpenses: return monthlyHazinehReport(db, title, words::paid(), reportMonths(range, today));
    case K::MonthlyIncomes: return monthlyHazinehReport(db, title, words::received(), reportMonths(range, today));
    case K::ExpenseIncome: return expenseIncomeByTypeReport(db, range);
    case K::Persons: return personsReport(db);
    case K::Banks: return bankReport(db);
    case K::ProfitLoss:
    case K::Studio: break;
  }
  // An empty report, without title, rows or total text, for the kinds that open their own window;
  // opensWindow tells them apart beforehand.
  return {};
}
