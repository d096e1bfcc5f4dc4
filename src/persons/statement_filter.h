#pragma once
// The choices of the statement's filter and sort dialog (kept in the settings
// group "ashkhas"), the check of its dates, and the select of one person's
// ledger rows they make: placeholders and bound values only.

#include <QString>
#include <QStringList>
#include <array>

#include "foundation/db/query_routines.h"

class Database;

// The kind boxes, in the order their kinds join the list. The miscellaneous
// box is not one of those the dialog requires one of.
enum StatementKindBox : int {
  BoxCheque,
  BoxMisc,
  BoxSpentCheque,
  BoxTransfer,
  BoxInvoice,
  BoxCash,
  BoxNonCash,
  BoxVoucher,
  BoxDescription,
  BoxOnAccount,
  BoxExpense,
  kStatementKindBoxes,
};

// The ledger kinds a box adds to the list.
QStringList kindsOfBox(StatementKindBox box);
// The kinds listed whatever boxes are ticked (construction deals, photo
// receipts, marketers' wages).
QStringList alwaysListedKinds();
// The kind of an archive summary row, never listed by the query.
QString archiveSummaryKind();
// The ledger columns every select of statement rows lists, in this order.
QString ledgerSelectColumns();

struct StatementFilterChoices {
  int sortField = 0;  // تاریخ, مانده, پروژه
  int sortDirection = 0;  // صعودی, نزولی
  bool signOn = false;
  int sign = 0;  // بدهكار, بدهكار/بستانكار صفر, بستانكار
  bool partnershipOn = false;
  int partnership = 0;  // شراكت, غیر شراكت
  bool projectsOn = false;
  int projects = 0;  // پروژها, دیگر حسابها
  bool projectCodeOn = false;
  QString projectCode;
  bool dateOn = false;
  QString dateFrom;  // the empty mask when none
  QString dateTo;
  std::array<bool, kStatementKindBoxes> kinds{};
  bool archived = false;  // archived rows listed too
  bool autoShow = false;  // the dialog shows whenever a statement opens
  bool save = false;  // the choices are saved on confirm
  bool summaryRow = true;  // the archive summary row listed first
  bool advancedOpen = false;
  int likeIndex = 0;  // ـــ (like), غیر (not like)
  QString pattern;  // "%" and "_" are the user's wildcards
  int compareField = 1;  // بدهكار/بستانكار, تاریخ
  int operatorIndex = 0;  // <, <=, <>, =, >, >=
  QString compareValue;  // an amount, or a date (the empty mask when none)

  StatementFilterChoices();
  // Whether one of the ten boxes the dialog requires is ticked.
  bool anyKindChosen() const;
  bool operator==(const StatementFilterChoices&) const = default;
};

// Reads records 0-24 of the group "ashkhas" into the choices they keep; the
// miscellaneous box, the summary row and the project filters stay as they
// are. A store that has never held the group ticks every kind box, as the
// settings template does.
void loadStatementFilter(Database& prefDb, StatementFilterChoices& choices);
void saveStatementFilter(Database& prefDb, const StatementFilterChoices& choices);

// The dates of the choices checked as a visible dialog checks them (with the
// system's messages; a one-digit day may be repaired in place).
enum class StatementFilterField { None, DateFrom, DateTo, CompareValue };
StatementFilterField checkStatementFilterDates(StatementFilterChoices& choices);

// The select of `person`'s rows of ledger `table` (columns fchcode, kind,
// esmcode, tarikh, sharh, mondehf, PID, PK, st), with its order. Raises
// AppError when the compared amount is no number.
SqlFilter buildStatementQuery(const StatementFilterChoices& choices, const QString& person, const QString& table);
// The same over the live table and its archive twin together, when the
// choices list archived rows; otherwise buildStatementQuery.
SqlFilter buildStatementListQuery(const StatementFilterChoices& choices, const QString& person, const QString& table);
// The archive summary rows of the person, listed before the others.
SqlFilter buildSummaryRowQuery(const QString& person, const QString& table);
