/*
 * Turns the choices of the filter dialog into one SELECT with bound values, and carries the same
 * choices to and from numbered settings records. buildExpenseQuery() hands expenseSelect() to
 * selectWithArchive() as a callback taking the table name, so live and archived rows go through
 * the same conditions. Several orders here are contracts: the caption lists, the sort columns and
 * the select's columns are all matched by position elsewhere.
 */
#include "expenses/expense_filter.h"

#include "books/action_rules.h"
#include "books/stored_words.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"

namespace {

// Indexed by `sortField`, so the order must match expenseSortFieldCaptions(): 0 sorts by date, 2
// by amount, 4 by direction.
const char* const kExpenseSortColumns[] = {"tarikh", "code", "mablagh", "kind", "pardar"};

// The stored records, by number.
struct ExpenseFilterRecord {
  // These numbers are the stored form. Renumbering one makes settings already saved come back as a
  // different choice.
  enum : int {
    kSortField = 0,
    kSortDirection = 1,
    kDirectionOn = 2,
    kDirection = 3,
    kRangeOn = 4,
    kFrom = 5,
    kTo = 6,
    kTypeOn = 7,
    kType = 8,
    kAutoShow = 9,
    kArchive = 10,
    kAdvanced = 11,  // the advanced part, records 11 to 17
  };
};

// `table` is joined into the statement text, so it may only be a fixed name; what the user entered
// goes in as bound values.
SqlFilter expenseSelect(const ExpenseFilterChoices& c, const QString& table) {
  SqlFilter f(QStringLiteral("SELECT ") + expenseColumns() + QStringLiteral(" FROM ") + table);
  // The archive marker row is listed apart, always first.
  f.appendWhere(QStringLiteral("code<>0"));
  if (c.directionOn) f.appendWhereEquals(QStringLiteral("pardar"), directionWordOfIndex(c.directionIndex));
  if (c.dateRangeOn) appendDayRange(f, QStringLiteral("tarikh"), c.fromDate, c.toDate);
  if (c.typeOn) f.appendWhereEquals(QStringLiteral("kind"), c.typeName);
  // The value field decides both the column and how its bounds are read: 0 compares `tarikh` with
  // dates, anything else compares `mablagh` with numbers.
  const bool date = c.valueField == kExpenseValueDate;
  appendAdvancedPart(f, c, {QStringLiteral("sharh"), QStringLiteral("kind")},
                     date ? QStringLiteral("tarikh") : QStringLiteral("mablagh"), date);
  // Rows alike in the sorted column stay in the order they were entered.
  appendOrderBy(f, pickFixed(kExpenseSortColumns, c.sortField), c.sortDirection == 1, QStringLiteral("code"), true);
  return f;
}

}  // namespace

// Every index other than 1 counts as an expense, so an unexpected stored number such as 7 still
// gives a valid word.
QString directionWordOfIndex(int index) { return index == kIncomeIndex ? words::received() : words::paid(); }

// Readers take these columns by position, with `mablagh` at 4 and `pardar` at 8, so a change here
// must be made in readExpenseRecord() and in the model's bulk append() too.
QString expenseColumns() { return QStringLiteral("code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar"); }

QStringList expenseSortFieldCaptions() {
  return {daybooktext::sortDate(), daybooktext::sortEntry(), exptext::sortAmount(), exptext::sortTypeName(),
          exptext::sortDirection()};
}
QStringList expenseDirectionCaptions() { return {words::paid(), words::received()}; }
// Same order as the text columns expenseSelect() gives the advanced part: `sharh`, then `kind`.
QStringList expenseTextFieldCaptions() { return {daybooktext::matchSharh(), exptext::matchTypeName()}; }
QStringList expenseValueFieldCaptions() { return {daybooktext::valueDate(), exptext::valueAmount()}; }

QString expenseFilterGroup() { return QStringLiteral("hazineh"); }

void loadExpenseFilter(Database& prefDb, ExpenseFilterChoices& c) {
  const PrefGroup g(prefDb, expenseFilterGroup());
  loadFilterAdvanced(g, ExpenseFilterRecord::kAdvanced, kExpenseValueDate, c);
  c.sortField = g.index(ExpenseFilterRecord::kSortField);
  c.sortDirection = g.index(ExpenseFilterRecord::kSortDirection);
  c.directionOn = g.flag(ExpenseFilterRecord::kDirectionOn);
  c.directionIndex = g.index(ExpenseFilterRecord::kDirection);
  c.dateRangeOn = g.flag(ExpenseFilterRecord::kRangeOn);
  c.fromDate = resetIncompleteDate(g.text(ExpenseFilterRecord::kFrom));
  c.toDate = resetIncompleteDate(g.text(ExpenseFilterRecord::kTo));
  c.typeOn = g.flag(ExpenseFilterRecord::kTypeOn);
  // Depends on `typeOn` having been read just above, since the switch is passed along as the
  // condition.
  c.typeName = g.textIf(ExpenseFilterRecord::kType, c.typeOn);
  c.autoShow = g.flag(ExpenseFilterRecord::kAutoShow);
  c.archive = g.flag(ExpenseFilterRecord::kArchive);
}

void saveExpenseFilter(Database& prefDb, const ExpenseFilterChoices& c) {
  PrefGroup g(prefDb, expenseFilterGroup());
  g.setIndex(ExpenseFilterRecord::kSortField, c.sortField);
  g.setIndex(ExpenseFilterRecord::kSortDirection, c.sortDirection);
  g.setFlag(ExpenseFilterRecord::kDirectionOn, c.directionOn);
  g.setIndex(ExpenseFilterRecord::kDirection, c.directionIndex);
  g.setFlag(ExpenseFilterRecord::kRangeOn, c.dateRangeOn);
  g.setText(ExpenseFilterRecord::kFrom, c.fromDate);
  g.setText(ExpenseFilterRecord::kTo, c.toDate);
  g.setFlag(ExpenseFilterRecord::kTypeOn, c.typeOn);
  g.setText(ExpenseFilterRecord::kType, c.typeName);
  g.setFlag(ExpenseFilterRecord::kAutoShow, c.autoShow);
  g.setFlag(ExpenseFilterRecord::kArchive, c.archive);
  saveFilterAdvanced(g, ExpenseFilterRecord::kAdvanced, c);
}

bool expenseFilterAutoShow(Database& prefDb) {
  return listFilterShowsFirst(prefDb, expenseFilterGroup(), ExpenseFilterRecord::kAutoShow);
}

// Sort, type and the advanced part stay as loaded. With today 1403/02/10 the range starts at
// 1403/01/11, as the first month has 31 days.
void prepareExpenseFilter(ExpenseFilterChoices& c, int directionIndex, const QString& today) {
  c.dateRangeOn = true;
  c.fromDate = shamsiMinusDays(today, 30);
  c.toDate = today;
  c.directionOn = true;
  c.directionIndex = directionIndex == kIncomeIndex ? kIncomeIndex : kExpenseIndex;
}

ExpenseDateField checkExpenseDates(ExpenseFilterChoices& c) {
  return checkFilterDates(c.dateRangeOn, c.fromDate, c.toDate, c, kExpenseValueDate);
}

ExpenseQuery buildExpenseQuery(const ExpenseFilterChoices& c, ExpenseFilterTarget target) {
  const SqlFilter f = selectWithArchive(QStringLiteral("hazineh"), QStringLiteral("bhazineh"),
                                        target == ExpenseFilterTarget::Archive, c.archive,
                                        [&](const QString& table) { return expenseSelect(c, table); });
  // Text and values come from the same filter object, because the placeholders are matched to the
  // values by their order.
  return {f.sql(), f.values()};
}
