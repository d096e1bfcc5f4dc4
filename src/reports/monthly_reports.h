#pragma once
// The reports of the day book's report page: the list the user picks from and
// one builder per report. A built report is a title, rows of a label and an
// amount (shown side by side), an optional separator row and a total; the page
// shows it, prints it and hands it to the chart window.
//
// Every value reaches the database bound; nothing here writes.

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The reports, numbered by their place in the general edition's list.
enum class ReportKind : int {
  ProfitLoss = 0,  // opens the profit-and-loss window
  NetProfit = 1,
  GrossProfit = 2,
  BuyInvoices = 3,
  SellInvoices = 4,
  SellReturnInvoices = 5,
  BuyReturnInvoices = 6,
  ChequesInMonthly = 7,
  ChequesOutMonthly = 8,
  ChequesOut = 9,
  ChequesIn = 10,
  MonthlyExpenses = 11,
  MonthlyIncomes = 12,
  ExpenseIncome = 13,
  Persons = 14,
  Banks = 15,
  Studio = 16,  // the photo studio's performance report, a window of its own
};

struct ReportEntry {
  ReportKind kind;
  QString text;
};
// The list of the page. The photo-studio edition has no profit-and-loss entry
// and no invoice reports, and names the monthly profits without "(تخمینی)";
// its studio report comes first when `withStudio`.
QList<ReportEntry> reportList(bool photoStudio, bool withStudio);
// Reports that open a window of their own instead of filling the lists.
bool opensWindow(ReportKind kind);
// Reports whose rows are months, one row a month: a chart compares them by
// year.
bool hasMonthlyRows(ReportKind kind);
// Reports whose rows hold a separator (the chart draws either part).
bool hasTwoParts(ReportKind kind);

// The optional date range of the page ("YYYY/MM/DD" texts).
struct ReportRange {
  bool on = true;
  QString from;
  QString to;
};
// Today's year, from its first day to its last (a leap year's Esfand has 30).
ReportRange defaultReportRange(const QString& today);

// "فروردین" ... "اسفند"; "خرداد " keeps its blank. Empty for any other number.
QString monthName(int month);
// A month ("1403/01") as the rows show it: "فروردین ماه1403".
QString monthLabel(const QString& month);
// The months ("YYYY/MM") a monthly report covers: from the range's first
// month to its last; with the range off, Farvardin to Esfand of today's year.
QStringList reportMonths(const ReportRange& range, const QString& today);
// The month after a month text, as texts: "1403/12" gives "1404/01".
QString nextMonth(const QString& month);

struct ReportRow {
  QString label;
  double amount = 0;
  bool separator = false;  // a row of tatweels in both lists
  // The amount as the page shows it (the separator its own tatweels).
  QString amountText() const;
};

struct MonthlyReport {
  QString title;
  QList<ReportRow> rows;
  // Rows down to and including the separator row; 0 without one.
  int separatorRows = 0;
  // The total's caption and text as the two total labels show them (most
  // reports put a line break before both).
  QString totalCaption;
  QString totalText;
  double total = 0;

  QStringList labels() const;
  QStringList amounts() const;
};

MonthlyReport monthlyProfitReport(Database& db, const QString& title, bool net, const QStringList& months);
MonthlyReport invoiceMonthlyReport(Database& db, const QString& kind, const ReportRange& range);
MonthlyReport chequeMonthlyReport(Database& db, const QString& title, const QString& side, const ReportRange& range);
MonthlyReport chequeStatusReport(Database& db, const QString& side);
MonthlyReport monthlyHazinehReport(Database& db, const QString& title, const QString& side, const QStringList& months);
MonthlyReport expenseIncomeByTypeReport(Database& db, const ReportRange& range);
MonthlyReport personsReport(Database& db);
MonthlyReport bankReport(Database& db);

// Runs the builder of a report that fills the lists; `title` is the text the
// list shows for it.
MonthlyReport buildReport(Database& db, ReportKind kind, const QString& title, const ReportRange& range,
                          const QString& today);
