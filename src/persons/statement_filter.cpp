/*
 * Turns the statement filter's choices into ledger selects and keeps them as numbered records in
 * the preference database. Loading and saving have to agree on the record numbers: 0 to 14 for the
 * single choices, the kind boxes after them. buildStatementQuery() makes the select for one table,
 * and buildStatementListQuery() runs it again for the archive table and joins the two. User values
 * are bound as parameters, while operators and sort columns come from fixed lists. The date texts
 * go into the query unchecked, so checkStatementFilterDates() belongs before the build.
 */
#include "persons/statement_filter.h"

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/dialect.h"
#include "foundation/db/sql_builders.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

const QString kStatementGroup = QStringLiteral("ashkhas");

// The records of the kind boxes that are saved, from 15 on.
constexpr StatementKindBox kSavedBoxes[] = {BoxCheque,  BoxSpentCheque, BoxTransfer,    BoxInvoice,   BoxCash,
                                            BoxNonCash, BoxVoucher,     BoxDescription, BoxOnAccount, BoxExpense};

// The saved choice is an index into this list, so another order would change the meaning of
// filters already stored.
const char* const kStatementOperators[] = {"<", "<=", "<>", "=", ">", ">="};

// An index out of range becomes 0, not the nearest end: 7 of 6 gives the first entry.
int clampIndex(int index, int count) { return index >= 0 && index < count ? index : 0; }

bool isDateMode(const StatementFilterChoices& c) { return c.compareField == 1; }

// An untouched date mask counts as no value, just like an empty text.
bool hasCompareValue(const StatementFilterChoices& c) {
  return !c.compareValue.isEmpty() && c.compareValue != words::dateMask();
}

// Stored moments carry a time after the date, so a plain date is widened to the first or last
// second of its day before it is compared.
QString dayStart(const QString& date) { return date + QStringLiteral("-00:00:00"); }
QString dayEnd(const QString& date) { return date + QStringLiteral("-23:59:59"); }

}  // namespace

// A box can stand for several ledger kinds: transfers cover three, expenses two. The enum's count
// value is no box and gives an empty list.
QStringList kindsOfBox(StatementKindBox box) {
  switch (box) {
    case BoxCheque: return {words::entryCheque()};
    case BoxMisc: return {words::entryMisc()};
    case BoxSpentCheque: return {words::entrySpentCheque()};
    case BoxTransfer: return {words::entryTransfer(), words::entryTransferFromCash(), words::entryTransferFromBank()};
    case BoxInvoice: return {words::entryInvoice()};
    case BoxCash: return {words::entryCash()};
    case BoxNonCash: return {words::entryNonCash()};
    case BoxVoucher: return {words::entryVoucher()};
    case BoxDescription: return {words::entryDescription()};
    case BoxOnAccount: return {words::entryPersonToPerson()};
    case BoxExpense: return {words::entryExpenseFromMainWindow(), words::entryExpense()};
    case kStatementKindBoxes: break;
  }
  return {};
}

// No box covers these kinds, so they are listed whatever the user ticks. They also keep the IN
// list of the select from ever being empty.
QStringList alwaysListedKinds() {
  return words::entriesOfConstruction() + QStringList{words::entryPhotoReceipt(), words::entryMarketerWage()};
}

QString archiveSummaryKind() { return words::entryArchiveBalance(); }

QString ledgerSelectColumns() { return QStringLiteral("fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st"); }

// BoxMisc has no saved record and loading leaves it alone, so it stays ticked unless a caller
// changes it.
StatementFilterChoices::StatementFilterChoices() {
  kinds[BoxMisc] = true;
  dateFrom = dateTo = compareValue = words::dateMask();
}

// BoxMisc is left out of the test: it starts ticked, and counting it would let the check pass with
// all the other boxes empty.
bool StatementFilterChoices::anyKindChosen() const {
  for (StatementKindBox box : kSavedBoxes)
    if (kinds[box]) return true;
  return false;
}

void loadStatementFilter(Database& prefDb, StatementFilterChoices& c) {
  // Tells a filter never saved from one saved with boxes off. Without it a first use would read
  // "0" for each box and list almost nothing.
  const bool stored = prefDb.scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE fileName = ?"),
                                    {kStatementGroup}).toLongLong() > 0;
  auto text = [&](int n) { return readPref(prefDb, kStatementGroup, n); };
  auto flag = [&](int n) { return settingTextToBool(text(n)); };
  // Text that is no number becomes 0 through toInt(), which is a valid index in each of these
  // lists.
  auto index = [&](int n, int count) { return clampIndex(text(n).toInt(), count); };
  c.sortField = index(0, 3);
  c.sortDirection = index(1, 2);
  c.signOn = flag(2);
  c.sign = index(3, 3);
  c.autoShow = flag(4);
  c.archived = flag(5);
  c.advancedOpen = flag(6);
  c.likeIndex = index(7, 2);
  c.pattern = text(8);
  c.operatorIndex = index(9, 6);
  c.dateOn = flag(11);
  c.dateFrom = resetIncompleteDate(text(12));
  c.dateTo = resetIncompleteDate(text(13));
  c.compareField = index(14, 2);
  // Record 10 is read after record 14, because compareField decides whether the value is a date to
  // be completed or an amount to be taken as it is.
  c.compareValue = isDateMode(c) ? resetIncompleteDate(text(10)) : text(10);
  // The box at position i has record 15 + i: BoxInvoice, at position 3, is record 18.
  for (int i = 0; i < static_cast<int>(std::size(kSavedBoxes)); ++i)
    c.kinds[kSavedBoxes[i]] = stored ? flag(15 + i) : true;
  // A record never written reads "0"; with the advanced part closed it is
  // nobody's text.
  if (!c.advancedOpen && c.pattern == QLatin1String("0")) c.pattern.clear();
  if (!c.advancedOpen && !isDateMode(c) && c.compareValue == QLatin1String("0")) c.compareValue.clear();
}

void saveStatementFilter(Database& prefDb, const StatementFilterChoices& c) {
  auto b = [](bool v) { return settingBoolText(v); };
  auto i = [](int v) { return QString::number(v); };
  // Position in this list is the record number loadStatementFilter() reads: 15 values here, then
  // the ten boxes as records 15 to 24. The project and partnership choices are not stored.
  QStringList values = {i(c.sortField),    i(c.sortDirection), b(c.signOn),      i(c.sign),     b(c.autoShow),
                        b(c.archived),     b(c.advancedOpen),  i(c.likeIndex),   c.pattern,     i(c.operatorIndex),
                        c.compareValue,    b(c.dateOn),        c.dateFrom,       c.dateTo,      i(c.compareField)};
  for (StatementKindBox box : kSavedBoxes) values << b(c.kinds[box]);
  writePrefGroup(prefDb, kStatementGroup, values);
}

// Gives the first field that fails, and tests only parts in use: dates behind a switched-off date
// range or a closed advanced part do not block the filter.
StatementFilterField checkStatementFilterDates(StatementFilterChoices& c) {
  if (c.dateOn) {
    if (!validateShamsiDate(c.dateFrom, false)) return StatementFilterField::DateFrom;
    if (!validateShamsiDate(c.dateTo, false)) return StatementFilterField::DateTo;
  }
  if (c.advancedOpen && isDateMode(c) && hasCompareValue(c) && !validateShamsiDate(c.compareValue, false))
    return StatementFilterField::CompareValue;
  return StatementFilterField::None;
}

SqlFilter buildStatementQuery(const StatementFilterChoices& c, const QString& person, const QString& table) {
  SqlFilter f(QStringLiteral("select ") + ledgerSelectColumns() + QStringLiteral(" from ") + checkedIdentifier(table));
  f.appendWhereEquals(QStringLiteral("esmcode"), person);
  // The summary row is fetched by buildSummaryRowQuery() instead, so it cannot appear here a
  // second time.
  f.appendWhere(QStringLiteral("kind<>?"), {archiveSummaryKind()});
  if (c.projectsOn) f.appendWhere(c.projects == 0 ? QStringLiteral("PID<>-1") : QStringLiteral("PID=-1"));
  if (c.projectCodeOn) {
    try {
      // The conversion error becomes an AppError with a readable text, which fillStatement() shows
      // before it has cleared the list.
      f.appendWhereEquals(QStringLiteral("PID"), toInt64(c.projectCode));
    } catch (const ConversionError&) {
      throw AppError(digitConversionErrorText());
    }
  }
  if (c.partnershipOn)
    f.appendWhereEquals(QStringLiteral("PK"), c.partnership == 0 ? words::sourcePartnership() : words::sourceProjectDeal());
  // All kinds go into a single IN list, which has to be closed before the next condition is added.
  QStringList kinds = alwaysListedKinds();
  for (int box = 0; box < kStatementKindBoxes; ++box)
    if (c.kinds[box]) kinds << kindsOfBox(static_cast<StatementKindBox>(box));
  for (const QString& kind : kinds) f.appendInListItem(QStringLiteral("kind"), kind);
  f.closeInList();
  if (c.signOn) {
    // The order matches the index in sign: 0 above zero, 1 exactly zero, 2 below zero.
    static const char* const signs[] = {"mondehf>0", "mondehf=0", "mondehf<0"};
    f.appendWhere(QString::fromLatin1(signs[clampIndex(c.sign, 3)]));
  }
  // Both end days are included in full: from d to d takes everything from d-00:00:00 to
  // d-23:59:59.
  if (c.dateOn) f.appendWhereBetween(QStringLiteral("tarikh"), dayStart(c.dateFrom), dayEnd(c.dateTo));
  // A pattern or value left in a closed advanced part has no effect on the list.
  if (c.advancedOpen) {
    if (!c.pattern.isEmpty()) f.appendWhereLike(QStringLiteral("sharh"), c.pattern, c.likeIndex == 1);
    if (hasCompareValue(c)) {
      const QString op = QString::fromLatin1(kStatementOperators[clampIndex(c.operatorIndex, 6)]);
      if (isDateMode(c)) {
        // The date part is compared: "> d" starts the day after d, "<= d"
        // takes all of day d.
        const QString d = c.compareValue;
        // Equality has to go through LIKE, since a plain comparison with the date alone would miss
        // rows that carry a time. The remaining operators compare with a day's edge: "< d" stops
        // before d-00:00:00, and ">= d" includes it.
        const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
        if (op == QLatin1String("="))
          f.appendWhere(QStringLiteral("tarikh") + like, {likePattern(d, false, true)});
        else if (op == QLatin1String("<>"))
          f.appendWhere(QStringLiteral("tarikh NOT") + like, {likePattern(d, false, true)});
        else if (op == QLatin1String("<=") || op == QLatin1String(">"))
          f.appendWhere(QStringLiteral("tarikh") + op + QStringLiteral("?"), {dayEnd(d)});
        else
          f.appendWhere(QStringLiteral("tarikh") + op + QStringLiteral("?"), {dayStart(d)});
      } else {
        try {
          // The operator is taken from the fixed list, so it can be joined into the text; the
          // typed amount is bound.
          f.appendWhere(QStringLiteral("mondehf") + op + QStringLiteral("?"), {toFloat(c.compareValue)});
        } catch (const ConversionError&) {
          throw AppError(digitConversionErrorText());
        }
      }
    }
  }
  static const char* const columns[] = {"tarikh", "mondehf", "PID"};
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc");
  const QString column = QString::fromLatin1(columns[clampIndex(c.sortField, 3)]);
  // Rows of one moment keep the order they were written in, on both engines.
  QString order = QStringLiteral(" order by ") + column + dir;
  // Ties are broken by time and then by document code, all in the chosen direction: PID descending
  // gives "order by PID desc, tarikh desc, fchcode desc". The running balance depends on this
  // order.
  if (column != QLatin1String("tarikh")) order += QStringLiteral(", tarikh") + dir;
  order += QStringLiteral(", fchcode") + dir;
  f.appendText(order);
  return f;
}

// With archived rows the live and archive selects are joined by UNION, which lists rows alike in
// all nine columns once.
SqlFilter buildStatementListQuery(const StatementFilterChoices& c, const QString& person, const QString& table) {
  SqlFilter live = buildStatementQuery(c, person, table);
  if (!c.archived) return live;
  const SqlFilter archived = buildStatementQuery(c, person, QStringLiteral("b") + table);
  // The ordering is cut from the end of the live select, because a UNION takes one ORDER BY after
  // its last part.
  const QString order = live.sql().mid(removeOrderBy(live.sql()).size());
  SqlFilter both(removeOrderBy(live.sql()));
  // Live values are added before the archive's, in the order their placeholders stand in the
  // joined text.
  both.appendText(QString(), live.values());
  both.appendText(QStringLiteral(" union ") + removeOrderBy(archived.sql()), archived.values());
  both.appendText(order);
  return both;
}

// Takes only person and table, so the summary row comes in whatever dates, signs or kinds the
// filter sets.
SqlFilter buildSummaryRowQuery(const QString& person, const QString& table) {
  SqlFilter f(QStringLiteral("select ") + ledgerSelectColumns() + QStringLiteral(" from ") + checkedIdentifier(table));
  f.appendWhereEquals(QStringLiteral("kind"), archiveSummaryKind());
  f.appendWhereEquals(QStringLiteral("esmcode"), person);
  f.appendText(QStringLiteral(" order by fchcode"));
  return f;
}
