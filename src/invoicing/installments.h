#pragma once
// Installments of an invoice (`tghest`), written inside the invoice's save and
// read back with the invoice; the figures behind them: the interest
// calculator, the due-date schedule, and the two ways of putting the interest
// into the invoice (a row of the interest article, or spread over the rows).

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_rows.h"

class Database;

// One installment: its due date, amount and whether it was paid.
struct InstallmentRow {
  qint64 id = 0;
  QString dueDate;
  double amount = 0;
  bool settled = false;

  bool operator==(const InstallmentRow&) const = default;
};

// One installment of an invoice. `settledText` is the settled flag as the
// installment grid gives it ("True"/"False"): only "false" (any case) is open.
void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind);

// The installments of an invoice by due date.
QList<InstallmentRow> readInstallments(Database& db, qint64 fakcode);

// ---------------------------------------------------------------- interest calculator

// A cash price turned into a deferred price with a flat monthly interest.
struct InterestFigures {
  double monthlyInterest = 0;  // rate x (cash - down payment) / 100
  double monthlyInstallment = 0;  // the interest plus (cash - down payment) / months; 0 without months
  double deferredTotal = 0;  // cash + interest x months (the down payment not taken off)
  bool operator==(const InterestFigures&) const = default;
};
// Rounded to whole numbers (ties to even) without decimals, else to three places.
InterestFigures interestFigures(double cashPrice, double months, double ratePercent, double downPayment,
                                bool decimalsAllowed);
// A monthly rate the user need not be asked about: above 0, at most 100.
bool interestRateInRange(double ratePercent);

// ---------------------------------------------------------------- schedule

// The amount of each installment but the last: total / months x period,
// rounded (ties to even) and cut to a round figure: below 10,000 its two
// leading digits kept, from 10,000 on whole thousands.
double installmentAmount(double total, double months, double period);
// The days one month of the period moves a due date: 31 in months 1 to 6,
// 29 in month 12, 30 in the others.
int dueDateMonthDays(const QString& date);
// The bounds of a schedule a shop can give: up to thirty years of months,
// paid every week at the most often and every thirty years at the least
// (months and period are typed with up to three decimals). Within them a
// schedule has at most 1,440 installments, and its dates stay within 32 years
// of the first (a quarter of a month moves a due date up to 8 days).
constexpr double kMostInstallmentMonths = 360;
constexpr double kLeastInstallmentPeriod = 0.25;
constexpr double kMostInstallmentPeriod = 360;
// The box of the settlement's installment panel a refusal sends the user back to.
enum class ScheduleField { Total, FirstDate, Months, Period };
struct ScheduleRefusal {
  ScheduleField field = ScheduleField::Total;
  QString text;
};
// Why a schedule of these inputs cannot be built, in the system's words: a
// total not above 0, a first due date that is no date, months or a period
// outside the bounds above, or a last due date past the calendar the program
// takes (the year 1499).
std::optional<ScheduleRefusal> installmentScheduleRefusal(double total, double months, double period,
                                                          const QString& firstDate);
// The due dates and amounts: every `period` months from `firstDate` until
// `months` are covered; the last installment takes what is left of `total`,
// so that they add up to it, and none is below zero (an installment rounded
// up that the rest could not bear is lowered). The dates follow the real
// calendar. Inputs installmentScheduleRefusal refuses raise a DataRuleRefusal
// with its text, and nothing is built.
QList<InstallmentRow> buildInstallmentSchedule(double total, double months, double period, const QString& firstDate);

// ---------------------------------------------------------------- interest in the invoice

// The interest article: "سود اقساط" in the group "درآمد".
struct InterestArticle {
  qint64 code = 0;
  QString name;
  QString unit;
  QString warehouse;
  QString group;
  double buyPrice = 0;
  double vatPercent = 0;
  bool vatIncluded = false;
};
std::optional<InterestArticle> findInterestArticle(Database& db);

// The interest of the term: months x (total x monthly rate / 100), rounded to
// whole thousands (ties to even).
double termInterest(double total, double months, double ratePercent);

// The rows of an invoice in the settlement, with its total, as the interest
// changes them.
struct InstallmentInvoice {
  InvoiceKind kind = InvoiceKind::Sale;
  std::vector<InvoiceLine> rows;
  double total = 0;
};

// Removes an earlier row of the interest article (the rows after it are
// numbered one lower; its amount leaves the invoice total and the installment
// total) and adds the interest of what remains of `installmentTotal` as a row
// of its own (the interest and its VAT). The invoice total grows by it.
struct InterestRowChange {
  double removed = 0;  // the earlier row's amount, 0 when there was none
  double added = 0;  // the new row's amount
  double installmentTotal = 0;  // the installment total with the new interest
};
InterestRowChange addInterestRow(InstallmentInvoice& invoice, const InterestArticle& article,
                                 double installmentTotal, double months, double ratePercent);

// Spreads `termPercent` (the monthly rate x months) over every row, so that
// each row's amount grows by that percent: its unit price rises, a percent
// row discount (`discountByAmount` false) keeps its fraction of the row
// (discount / (price x quantity)) and grows with it, an amount discount stays,
// and added VAT is taken on the new net. The invoice total becomes the sum
// of the new amounts.
void spreadInterest(InstallmentInvoice& invoice, double termPercent, bool discountByAmount);
