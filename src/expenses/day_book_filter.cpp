/*
 * Turns the filter choices into a journal SELECT with bound values, and moves the same choices to
 * and from numbered records of a settings group. The scope (page, ledger tab, target) decides
 * which choices count: a ledger tab fixes the book itself, and the one-bank choice works on the
 * bank tab only. The SELECT leaves out the carry-forward rows, which are fetched separately so
 * that they can stand ahead of the list. Both loading and preparing write the date range, so
 * whichever runs last decides it.
 */
#include "expenses/day_book_filter.h"

#include "books/stored_words.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"

namespace {

// Indexed by `sortField`, in the order of dayBookSortFieldCaptions(): index 1 is the entry order
// and sorts by `keylid`. A change to one list must be made in the other.
const char* const kDayBookSortColumns[] = {"tarikh", "keylid", "amal", "code_karbar", "nov", "karkard"};
// Stored records of the books of filterBooks(), in that order.
const int kBookRecords[kFilterBookCount] = {15, -1, -1, -1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// The stored records, by number.
struct DayBookFilterRecord {
  // These numbers are the stored format, so renumbering one would make settings already saved load
  // as another choice. Records 15 to 25 are left out here because kBookRecords gives them to the
  // books.
  enum : int {
    kSortField = 0,
    kSortDirection = 1,
    kSideOnly = 2,
    kSide = 3,
    kRangeOn = 4,
    kFrom = 5,
    kTo = 6,
    kUserOnly = 7,
    kUser = 8,
    kOpAdd = 9,
    kOpChange = 10,
    kOpDelete = 11,
    kReceived = 12,
    kPaid = 13,
    kNoDirection = 14,
    kAutoShow = 26,
    kArchive = 27,
    kAdvanced = 28,  // the advanced part, records 28 to 34
    kBankOnly = 35,
    kBank = 36,
  };
};

// Builds the select for one table, so that the live journal and its archive can be read under the
// same conditions.
SqlFilter journalSelect(const DayBookFilterChoices& c, const DayBookScope& s, const QString& table) {
  SqlFilter f(QStringLiteral("SELECT ") + journalColumns() + QStringLiteral(" FROM ") + table);
  // Carry-forward rows have negative keys and reach the list through dayBookCarryForward();
  // without this condition they would appear twice and count twice in the totals.
  f.appendWhere(QStringLiteral("keylid>0"));

  // On a ledger page the tab alone names the book, and the ticked books are not looked at.
  if (s.isLedger()) {
    f.appendWhereEquals(QStringLiteral("nov"), ledgerTabBook(s.tab));
  } else {
    for (int i = 0; i < kFilterBookCount; ++i)
      if (c.books[static_cast<size_t>(i)]) f.appendInListItem(QStringLiteral("nov"), filterBooks().at(i));
    f.closeInList();
  }

  const std::pair<bool, QString> ops[] = {
      {c.opAdd, words::opAdd()}, {c.opChange, words::opChange()}, {c.opDelete, words::opDelete()}};
  for (const auto& [on, word] : ops)
    if (on) f.appendInListItem(QStringLiteral("amal"), word);
  f.closeInList();

  const std::pair<bool, QString> kinds[] = {
      {c.received, words::received()}, {c.paid, words::paid()}, {c.noDirection, words::noDirection()}};
  for (const auto& [on, word] : kinds)
    if (on) f.appendInListItem(QStringLiteral("karkard"), word);
  f.closeInList();

  // Amounts are signed: below zero is credit, and zero counts as debit, just as the list's debit
  // column takes it.
  if (c.sideOnly)
    f.appendWhere(c.sideIndex == 1 ? QStringLiteral("Bestankar_bdehkar<0") : QStringLiteral("Bestankar_bdehkar>=0"));
  // The bank choice is kept in the settings, so it can be on while another tab shows; testing the
  // box as well keeps it from narrowing those tabs.
  if (s.bankBoxVisible() && c.bankOnly) f.appendWhereEquals(QStringLiteral("B_darsad_other"), c.bankName);
  if (c.dateRangeOn) appendDayRange(f, QStringLiteral("tarikh"), c.fromDate, c.toDate);
  if (c.userOnly) f.appendWhereEquals(QStringLiteral("code_karbar"), c.userName);

  // The value field index follows dayBookValueFieldCaptions(): 0 compares the signed amount, 1 the
  // date and 2 `moojodi`. The date case is flagged because its column holds text, not a number.
  const bool date = c.valueField == kValueFieldDate;
  appendAdvancedPart(f, c, {QStringLiteral("sharh"), QStringLiteral("code_karbar")},
                     date ? QStringLiteral("tarikh")
                          : (c.valueField == 2 ? QStringLiteral("moojodi") : QStringLiteral("Bestankar_bdehkar")),
                     date);

  appendOrderBy(f, pickFixed(kDayBookSortColumns, c.sortField), c.sortDirection == 1, QStringLiteral("keylid"), false);
  return f;
}

}  // namespace

QString DayBookScope::settingsGroup() const {
  return isLedger() ? QStringLiteral("kol") : QStringLiteral("rooznameh");
}

QStringList dayBookSortFieldCaptions() {
  return {daybooktext::sortDate(), daybooktext::sortEntry(), daybooktext::sortAmal(),
          daybooktext::sortUser(), daybooktext::sortBook(),  daybooktext::sortKarkard()};
}
QStringList dayBookSortDirectionCaptions() { return {daybooktext::ascending(), daybooktext::descending()}; }
QStringList dayBookSideCaptions() { return {daybooktext::debitWord(), daybooktext::creditWord()}; }
QStringList dayBookTextFieldCaptions() { return {daybooktext::matchSharh(), daybooktext::matchUser()}; }
QStringList dayBookLikeCaptions() { return {daybooktext::matchLike(), daybooktext::matchNotLike()}; }
QStringList dayBookValueFieldCaptions() { return {daybooktext::valueAmount(), daybooktext::valueDate(), daybooktext::valueMoojodi()}; }

// A book number outside the list gives -1, the same answer as a book without a record.
int dayBookBookRecord(int book) { return book >= 0 && book < kFilterBookCount ? kBookRecords[book] : -1; }

void loadDayBookFilter(Database& prefDb, const QString& group, DayBookFilterChoices& c) {
  const PrefGroup g(prefDb, group);
  loadFilterAdvanced(g, DayBookFilterRecord::kAdvanced, kValueFieldDate, c);
  c.sortField = g.index(DayBookFilterRecord::kSortField);
  c.sortDirection = g.index(DayBookFilterRecord::kSortDirection);
  c.sideOnly = g.flag(DayBookFilterRecord::kSideOnly);
  c.sideIndex = g.index(DayBookFilterRecord::kSide);
  c.dateRangeOn = g.flag(DayBookFilterRecord::kRangeOn);
  c.fromDate = resetIncompleteDate(g.text(DayBookFilterRecord::kFrom));
  c.toDate = resetIncompleteDate(g.text(DayBookFilterRecord::kTo));
  c.userOnly = g.flag(DayBookFilterRecord::kUserOnly);
  c.userName = g.textIf(DayBookFilterRecord::kUser, c.userOnly);
  c.opAdd = g.flag(DayBookFilterRecord::kOpAdd);
  c.opChange = g.flag(DayBookFilterRecord::kOpChange);
  c.opDelete = g.flag(DayBookFilterRecord::kOpDelete);
  c.received = g.flag(DayBookFilterRecord::kReceived);
  c.paid = g.flag(DayBookFilterRecord::kPaid);
  c.noDirection = g.flag(DayBookFilterRecord::kNoDirection);
  // Books without a record keep whatever `c` held before the call, so a caller that wants them
  // unticked must see to it itself.
  for (int i = 0; i < kFilterBookCount; ++i)
    if (kBookRecords[i] >= 0) c.books[static_cast<size_t>(i)] = g.flag(kBookRecords[i]);
  c.autoShow = g.flag(DayBookFilterRecord::kAutoShow);
  c.archive = g.flag(DayBookFilterRecord::kArchive);
  // A caller that has ticked the bank box beforehand keeps its own bank name; the stored pair is
  // taken as a whole or not at all.
  if (!c.bankOnly) {
    c.bankOnly = g.flag(DayBookFilterRecord::kBankOnly);
    c.bankName = g.textIf(DayBookFilterRecord::kBank, c.bankOnly);
  }
}

// Must write the same record numbers that loadDayBookFilter() reads. Dates are stored as they
// stand, since incomplete ones are reset on loading.
void saveDayBookFilter(Database& prefDb, const QString& group, const DayBookFilterChoices& c) {
  PrefGroup g(prefDb, group);
  g.setIndex(DayBookFilterRecord::kSortField, c.sortField);
  g.setIndex(DayBookFilterRecord::kSortDirection, c.sortDirection);
  g.setFlag(DayBookFilterRecord::kSideOnly, c.sideOnly);
  g.setIndex(DayBookFilterRecord::kSide, c.sideIndex);
  g.setFlag(DayBookFilterRecord::kRangeOn, c.dateRangeOn);
  g.setText(DayBookFilterRecord::kFrom, c.fromDate);
  g.setText(DayBookFilterRecord::kTo, c.toDate);
  g.setFlag(DayBookFilterRecord::kUserOnly, c.userOnly);
  g.setText(DayBookFilterRecord::kUser, c.userName);
  g.setFlag(DayBookFilterRecord::kOpAdd, c.opAdd);
  g.setFlag(DayBookFilterRecord::kOpChange, c.opChange);
  g.setFlag(DayBookFilterRecord::kOpDelete, c.opDelete);
  g.setFlag(DayBookFilterRecord::kReceived, c.received);
  g.setFlag(DayBookFilterRecord::kPaid, c.paid);
  g.setFlag(DayBookFilterRecord::kNoDirection, c.noDirection);
  // Books 1 to 3 have no record, so their ticks are not stored and are lost when the choices are.
  for (int i = 0; i < kFilterBookCount; ++i)
    if (kBookRecords[i] >= 0) g.setFlag(kBookRecords[i], c.books[static_cast<size_t>(i)]);
  g.setFlag(DayBookFilterRecord::kAutoShow, c.autoShow);
  g.setFlag(DayBookFilterRecord::kArchive, c.archive);
  saveFilterAdvanced(g, DayBookFilterRecord::kAdvanced, c);
  g.setFlag(DayBookFilterRecord::kBankOnly, c.bankOnly);
  g.setText(DayBookFilterRecord::kBank, c.bankName);
}

void prepareDayBookFilter(DayBookFilterChoices& c, const DayBookScope& s, const QString& today) {
  if (s.isLedger()) {
    // Only the books marked -1 are cleared; ticks that have a stored record are left alone.
    for (int i = 0; i < kFilterBookCount; ++i)
      if (kBookRecords[i] < 0) c.books[static_cast<size_t>(i)] = false;
    // With the range off, the cash and bank tabs list their rows of every date, though the two
    // dates are still filled in below.
    c.dateRangeOn = s.tab != kLedgerCashTab && s.tab != kLedgerBankTab;
  } else {
    c.dateRangeOn = true;
  }
  // Both dates are replaced even when the range is off. With `today` 1403/01/20 a list starts from
  // 1403/01/13.
  c.toDate = today;
  c.fromDate = shamsiMinusDays(today, s.target == DayBookTarget::Archive ? 180 : 7);
}

DayBookDateField checkDayBookDates(DayBookFilterChoices& c) {
  return checkFilterDates(c.dateRangeOn, c.fromDate, c.toDate, c, kValueFieldDate);
}

// The lambda builds the select for whichever table it is handed, so live and archived rows pass
// the same conditions. It holds references to `c` and `s`, which is sound because it is used
// within this call only.
DayBookQuery buildDayBookQuery(const DayBookFilterChoices& c, const DayBookScope& s) {
  const SqlFilter f = selectWithArchive(QStringLiteral("sandoogh"), QStringLiteral("bsandoogh"),
                                        s.target == DayBookTarget::Archive, c.archive,
                                        [&](const QString& table) { return journalSelect(c, s, table); });
  return {f.sql(), f.values()};
}

// A carry-forward row already holds the sum of the archived rows. If 500 and 300 were archived for
// a book, its row shows 800, and listing the two rows beside it would bring the total to 1600.
bool dayBookShowsCarryForward(const DayBookFilterChoices& c, const DayBookScope& s) {
  return s.target == DayBookTarget::List && !c.archive;
}

// Of the choices, only the archive and bank ones matter here; dates, users and the other
// conditions do not narrow the carry-forward rows.
QList<JournalRow> dayBookCarryForward(Database& db, const DayBookFilterChoices& c, const DayBookScope& s) {
  if (!dayBookShowsCarryForward(c, s)) return {};
  if (!s.isLedger()) return journalCarryForward(db);
  // This has to come before the plain ledger case, whose row holds the total of all banks
  // together.
  if (s.bankBoxVisible() && c.bankOnly) return bankStatementCarryForward(db, c.bankName);
  return ledgerCarryForward(db, s.tab);
}
