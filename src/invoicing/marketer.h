#pragma once
// The marketer of an invoice and the commission the marketer earns: the wage
// of each row by the calculation kind and the percent tables
// (`M_Marketer_Percent`), the commission of the whole invoice, and what the
// save posts for it (`M_Invoice_Marketer`, the marketer's ledger row and
// balance, the commission as an expense, their day-book rows).
//
// Calculation kinds: 1 an amount typed for the whole invoice; 2 one default
// percent; 3 the marketer's own percent (falling back to the default with
// `CUseMarketerDefVal`); 4 each row by its goods' percent; 5 each row by its
// goods' percent for this marketer (falling back to the goods' percent).

#include <QString>

#include "books/postings.h"
#include "foundation/window_registry.h"

class Database;
class InvoiceRows;

// The commission percents window, opened on a calculation kind's index; the
// marketer dialog's configuration button stays disabled while nobody
// provides it.
inline const WindowKey<void(int calcIndex)> kMarketerPercentsWindow{"invoicing.marketerPercents"};

struct MarketerChoice {
  qint64 id = -1;  // the marketer's person code; -1 none
  QString name;
  int calcKind = 1;  // 1 to 5
  // Kind 1: the amount typed; the other kinds: the commission of the rows.
  double wageAmount = 0;

  bool isSet() const { return id != -1; }
};

// The wage of one row of amount `amount` (VAT included) and VAT `vat`: the
// percent of its kind from the tables, and (amount − VAT) × percent ÷ 100
// rounded to a whole number, ties to even. No marketer or kind 1: 0 and 0. A
// missing percent or a kind outside 1 to 5 raises AppError with the system's
// text.
struct RowWage {
  double amount = 0;
  double percent = 0;
};
RowWage rowWage(Database& db, const MarketerChoice& marketer, qint64 articleId, double amount, double vat);

// Every row's wage afresh from the tables (kind 1: every row 0, giving the
// typed amount); the invoice's commission. Without a marketer the rows stay
// and 0 is given. A missing percent raises before any row changed.
double computeInvoiceWages(Database& db, const MarketerChoice& marketer, InvoiceRows& rows);
// Every row's wage again from its kept percent; the sum.
double recomputeWagesFromPercent(InvoiceRows& rows);
// Every row's wage and percent 0.
void resetInvoiceWages(InvoiceRows& rows);
// Kind 1: the typed amount; else the sum of the rows' wages.
double totalInvoiceWage(const MarketerChoice& marketer, const InvoiceRows& rows);

// The commission of the invoice by its kind from the sum of the rows' wages;
// `percent` (the last row's) is kept for kinds 2 and 3 and cleared otherwise.
double wageForCalcKind(const MarketerChoice& marketer, double& percent, double rowWageSum);
// The part of the commission the settlement's discount takes: discount ×
// commission ÷ total, truncated, for kinds 2 to 5 and a total not 0.
double discountShare(int calcKind, double discount, double wage, double total);
// The commission after the discount's share, rounded once (ties to even):
// the value stored and posted.
double netCommission(int calcKind, double wage, double discount, double total);

// The marketer line of the invoice window: the name, a line break and the
// commission after the discount's share, as the save posts it (netCommission).
QString marketerLineText(const MarketerChoice& marketer, double wage, double discount, double total);

// What the save posts for the marketer, inside the invoice's transaction.
struct MarketerPosting {
  MarketerPosting(const PostingMoment& dateTime, const PostingMoment& invoiceDateTime)
      : dateTime(dateTime), invoiceDateTime(invoiceDateTime) {}
  PostingMoment dateTime;  // N, the save's date-time
  PostingMoment invoiceDateTime;  // I, the invoice's own
  MarketerChoice marketer;
  qint64 fakcode = 0;
  QString kindWord;
  QString number;
  QString person;  // the invoice's person
  bool received = true;  // the invoice's direction: money received (sale, purchase return)
  QString amal;
  QString user;
  double rowWageSum = 0;
  double lastRowPercent = 0;
  double discount = 0;  // the settlement's discount lines
  double total = 0;
};
// Gives the commission posted (C, unsigned).
double postMarketerCommission(Database& db, const MarketerPosting& posting);

// The `M_Invoice_Marketer` row: commission and percent as stored (the
// commission signed by the direction, the percent to three decimals).
void saveInvoiceMarketer(Database& db, qint64 fakcode, qint64 marketerId, int calcKind, double signedWage,
                         double percent);

// The temporary invoice's marketer row: no discount share, the plain sign of
// the direction.
void saveTemporaryMarketer(Database& db, qint64 fakcode, const MarketerChoice& marketer, bool received,
                           const InvoiceRows& rows);

// The marketer's row of `mashkhas`: the name for a code, empty for none.
QString marketerName(Database& db, qint64 code);
// The dialog's OK: a person of that code and name.
bool marketerExists(Database& db, qint64 code, const QString& name);
// The persons group whose members are offered as marketers (`PCMarketerGroups`):
// asks it, refuses a group that does not exist, stores it. Gives whether it changed.
bool askMarketerGroup(Database& db);
QString marketerGroup(Database& db);
void clearMarketerGroup(Database& db);
