#pragma once
// The day book's filter and sort choices: what they select from the journal
// (a statement with placeholders and bound values only), how the page and
// ledger tab they serve shape them, and their stored form in the settings
// groups "rooznameh" (journal page) and "kol" (ledger page), records 0 to 36.

#include <QString>
#include <QVariantList>
#include <array>

#include "expenses/journal_rows.h"
#include "foundation/filter_parts.h"

class Database;

enum class DayBookPage { Journal, Ledger };
// What the filter fills: the day book's list, or the archive window's list
// from `bsandoogh`.
enum class DayBookTarget { List, Archive };

struct DayBookScope {
  DayBookPage page = DayBookPage::Journal;
  int tab = 0;  // the ledger tab on the ledger page
  DayBookTarget target = DayBookTarget::List;

  bool isLedger() const { return page == DayBookPage::Ledger; }
  // The one-bank box shows on the bank ledger tab only.
  bool bankBoxVisible() const { return isLedger() && tab == kLedgerBankTab; }
  // The settings group of the page.
  QString settingsGroup() const;
};

// The choices of the dialog. List choices are indexes into its fixed lists.
// The advanced part: text fields شرح, نام كاربر; value fields
// بدهكار/بستانكار, تاریخ, موجودی.
struct DayBookFilterChoices : FilterAdvancedChoices {
  int sortField = 0;  // تاریخ, ترتیب ورود, عمل داخلی, نام كاربر, نوع, نوع عمل
  int sortDirection = 0;  // صعودی, نزولی
  bool sideOnly = false;  // only debit or only credit rows
  int sideIndex = 0;  // بدهكار, بستانكار
  bool dateRangeOn = false;
  QString fromDate;  // "1403/01/05"
  QString toDate;
  bool userOnly = false;
  QString userName;
  bool opAdd = false;
  bool opChange = false;
  bool opDelete = false;
  bool received = false;
  bool paid = false;
  bool noDirection = false;
  std::array<bool, kFilterBookCount> books{};  // in the order of filterBooks()
  bool autoShow = false;  // show the dialog at every page or tab change
  bool archive = false;  // list the archived rows too (no control; stored only)
  bool bankOnly = false;
  QString bankName;
  bool operator==(const DayBookFilterChoices&) const = default;
};

// The fixed lists of the dialog.
QStringList dayBookSortFieldCaptions();
QStringList dayBookSortDirectionCaptions();
QStringList dayBookSideCaptions();
QStringList dayBookTextFieldCaptions();
QStringList dayBookLikeCaptions();
QStringList dayBookValueFieldCaptions();
constexpr int kValueFieldDate = 1;
constexpr int kSortFieldEntry = 1;

// The stored record of book i of filterBooks(), or -1 for the books without
// one ("متفرقه", "قبض", "پروژه").
int dayBookBookRecord(int book);

// Reads the stored choices of `group` into `c`. The bank records (35, 36) are
// read only when the bank box is not ticked already, so that a caller's bank
// stands. Dates that are not whole become the empty date mask.
void loadDayBookFilter(Database& prefDb, const QString& group, DayBookFilterChoices& c);
void saveDayBookFilter(Database& prefDb, const QString& group, const DayBookFilterChoices& c);

// What the page and tab make of the choices, at the dialog's creation and at
// every showing: the ledger page leaves the three books without a record
// unticked and has its date range off on the cash and bank tabs, on
// elsewhere; the journal page has it on. The dates become the last seven
// days up to `today` (the last 180 days for the archive window).
void prepareDayBookFilter(DayBookFilterChoices& c, const DayBookScope& scope, const QString& today);

// Checks the dates the shown dialog will use (checkFilterDates).
using DayBookDateField = FilterDateField;
DayBookDateField checkDayBookDates(DayBookFilterChoices& c);

// A select with its bound values.
struct DayBookQuery {
  QString sql;
  QVariantList values;
};
// The journal rows the choices select, ordered. The archive option joins the
// archived rows to the live ones; the archive target reads `bsandoogh` alone.
// A value condition that is no number raises AppError with the system's text
// about unreadable digits.
DayBookQuery buildDayBookQuery(const DayBookFilterChoices& c, const DayBookScope& scope);

// Whether the list opens with carry-forward rows: not when the archived rows
// themselves are listed.
bool dayBookShowsCarryForward(const DayBookFilterChoices& c, const DayBookScope& scope);
// The carry-forward rows the list opens with: all of them on the journal
// page, the tab's own on a ledger tab, one bank's own total on the bank tab
// when the one-bank box is ticked.
QList<JournalRow> dayBookCarryForward(Database& db, const DayBookFilterChoices& c, const DayBookScope& scope);
