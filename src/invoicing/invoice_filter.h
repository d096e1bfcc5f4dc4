#pragma once
// What the filter dialogs of the invoice list and the invoice-line list share:
// the choices of their first 22 records (sort, kinds, date and number ranges,
// the advanced pattern and compared value, auto-show and archive), stored
// alike in both groups, their checks, and the parts of the select they make,
// every value bound.

#include <QString>

#include "foundation/filter_parts.h"

class Database;
class PrefGroup;
class SqlFilter;

// The advanced part's value field 0 is the date.
struct InvoiceFilterBasics : FilterAdvancedChoices {
  int sortField = 0;  // an index into the dialog's sort fields
  int sortDirection = 0;  // صعودی, نزولی
  bool autoShow = false;
  bool archive = false;  // list the archived rows too (no control; stored only)
  bool dateRangeOn = false;
  QString fromDate;
  QString toDate;
  bool purchases = false;
  bool sales = false;
  bool salesReturns = false;
  bool purchaseReturns = false;
  bool temporary = false;
  bool numberRangeOn = false;
  QString fromNumber;
  QString toNumber;
  bool operator==(const InvoiceFilterBasics&) const = default;

  bool anyKind() const { return purchases || sales || salesReturns || purchaseReturns || temporary; }
  void setEveryKind(bool on) { purchases = sales = salesReturns = purchaseReturns = temporary = on; }
  bool comparesDate() const { return valueField == kValueFieldDate; }
  static constexpr int kValueFieldDate = 0;
};

// Records 0 to 21 of the group; dates that are not whole become the empty
// date mask, texts of a switched-off part read empty. A group with nothing
// stored yet (the first run) gives every kind over the 30 days up to
// `today`, so that the list opens with the last month's invoices.
void loadFilterBasics(const PrefGroup& g, InvoiceFilterBasics& c, const QString& today);
void saveFilterBasics(PrefGroup& g, const InvoiceFilterBasics& c);
// Record 2: the dialog shows when its list opens.
constexpr int kFilterAutoShowRecord = 2;

// What showing a dialog makes of the dates: the range on, from 30 days before
// `today` to `today`.
void prepareFilterDates(InvoiceFilterBasics& c, const QString& today);

// The first control an OK refuses (after its message): no kind ticked, a date
// of the shown dialog that is no valid date, both invoice numbers empty. None
// when the choices can run; an empty side of the number range then takes the
// other side's number.
enum class FilterField { None, Kinds, FromDate, ToDate, FromNumber, Value };
FilterField checkFilterBasics(InvoiceFilterBasics& c, bool shown);

// The kinds, the date range and the number range, after a where clause.
void appendFilterBasics(SqlFilter& f, const InvoiceFilterBasics& c);
