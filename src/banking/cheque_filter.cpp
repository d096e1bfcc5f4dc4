/*
 * Turns the choices of one register tab into a select with bound values and fills the register's
 * list from it. The choices come from the defaults, the stored settings or a preset for a person's
 * open documents, and hold positions in the tab's own column lists rather than column names. A run
 * first checks and completes the choices in place, then builds the select, empties the list,
 * appends the rows and, if asked, stores the choices. The checks must precede the build, because
 * the spent tab's other statuses are cleared there and not in the builder. Archived rows are
 * either joined to the live ones by a union or listed alone.
 */
#include "banking/cheque_filter.h"

#include <QHash>
#include <QSqlQuery>

#include "banking/cheque_texts.h"
#include "banking/cheques.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/filter_parts.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"

namespace {

using Item = ChequeChoiceItem;

// An index out of range falls back to the first entry, not to the nearest end: clampIndex(7, 3)
// gives 0, not 2.
int clampIndex(int index, int count) { return index >= 0 && index < count ? index : 0; }

// Bounds of one day for the entry date-time, which is compared as text; they fit values stored in
// the same form, the date, a hyphen and the time.
QString dayStart(const QString& date) { return date + QStringLiteral("-00:00:00"); }
QString dayEnd(const QString& date) { return date + QStringLiteral("-23:59:59"); }

// Both an empty text and the untouched mask count as no date; a half-typed date counts as one and
// is left to validation.
bool hasDate(const QString& text) { return !text.isEmpty() && text != words::dateMask(); }

bool isDateField(int field) { return field != kCompareAmount; }

// "field in (?,?,...)" for the values, appended to the filter's conditions.
void appendIn(SqlFilter& f, const QString& field, const QVariantList& values) {
  // One mark per value, so three values give "in (?,?,?)". The callers pass at least one value or
  // test for an empty list first, since "in ()" is not standard SQL.
  QStringList marks;
  for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  f.appendWhere(checkedIdentifier(field) + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                values);
}

QString dueCaption(int tab) {
  if (isTransferTab(tab)) return QStringLiteral("تاریخ حواله");
  if (tab == kTabAll) return QStringLiteral("تاریخ سند");
  return QStringLiteral("تاریخ چك");
}

QString numberCaption(int tab) {
  if (isTransferTab(tab)) return QStringLiteral("شماره حواله");
  if (tab == kTabAll) return QStringLiteral("شماره سند");
  return QStringLiteral("شماره چك");
}

}  // namespace

// The position in the returned list is what sortField holds and what is stored, so reordering a
// tab's list changes the meaning of choices already saved. Positions differ by tab: 1 is the due
// date for paid cheques but the entry date for paid transfers.
QList<ChequeChoiceItem> chequeSortItems(int tab) {
  const Item bank{QStringLiteral("بانك"), QStringLiteral("bank")};
  const Item bankhesab{QStringLiteral("بانك به حساب"), QStringLiteral("bankhesab")};
  const Item due{dueCaption(tab), QStringLiteral("tarikh")};
  const Item entry{QStringLiteral("تاریخ ورود"), QStringLiteral("tarikhvoorod")};
  const Item number{numberCaption(tab), QStringLiteral("shoomarehch")};
  const Item account{QStringLiteral("شماره حساب"), QStringLiteral("shhesab")};
  const Item amount{QStringLiteral("مبلغ"), QStringLiteral("mablaghch")};
  const Item person{QStringLiteral("نام شخص"), QStringLiteral("esmcode")};
  const Item status{QStringLiteral("وضعیت"), QStringLiteral("status")};
  switch (tab) {
    case kTabPaid: return {bank, due, entry, number, account, amount, person, status};
    case kTabTransfersReceived: return {bank, due, entry, account, number, amount, person};
    case kTabTransfersPaid: return {due, entry, number, amount, person};
    case kTabAll: return {bank, bankhesab, due, entry, account, number, amount, person, status};
    default: return {bank, bankhesab, due, entry, number, account, amount, person, status};
  }
}

// Numbered apart from the sort list, with likeColumn holding the position. On the paid tab
// position 1 is the description here and the due date there, so an index of one list must not be
// used in the other.
QList<ChequeChoiceItem> chequeLikeItems(int tab) {
  const Item bank{QStringLiteral("بانك"), QStringLiteral("bank")};
  const Item bankhesab{QStringLiteral("بانك به حساب گذاشته شده"), QStringLiteral("bankhesab")};
  const Item sharh{QStringLiteral("شرح"), QStringLiteral("sharh")};
  const Item number{numberCaption(tab), QStringLiteral("shoomarehch")};
  const Item account{QStringLiteral("شماره حساب"), QStringLiteral("shhesab")};
  const Item person{QStringLiteral("نام شخص"), QStringLiteral("esmcode")};
  const Item status{QStringLiteral("وضعیت"), QStringLiteral("status")};
  switch (tab) {
    case kTabPaid: return {bank, sharh, number, account, person, status};
    case kTabTransfersReceived: return {bank, sharh, account, number, person};
    case kTabTransfersPaid: return {sharh, number, person};
    case kTabAll: return {bank, bankhesab, sharh, account, number, person, status};
    default: return {bank, bankhesab, sharh, number, account, person, status};
  }
}

// The order must follow ChequeCompareField, because the checks and the select test those
// positions. The select names the three columns itself, so changing a column here alone does not
// change what is compared.
QList<ChequeChoiceItem> chequeCompareItems(int tab) {
  return {{dueCaption(tab), QStringLiteral("tarikh")},
          {QStringLiteral("تاریخ ورود"), QStringLiteral("tarikhvoorod")},
          {QStringLiteral("مبلغ"), QStringLiteral("mablaghch")}};
}

// The chosen operator is joined to the SQL text as it stands, and its position is stored. The
// loader and the builder both count on six entries, and openDocumentsFilter on ">=" being at
// position 5.
QStringList chequeCompareOperators() { return filterOperators(); }

QString chequeFilterGroup(int tab) {
  // Indexed by tab, so the order must follow the tab constants. The names stay in lower case
  // because loadChequeFilter compares them with lower(fileName).
  static const char* const groups[kChequeTabCount] = {"checks", "checkp", "checkkh", "havalehd", "havalehp", "allchecks"};
  return QString::fromLatin1(groups[clampIndex(tab, kChequeTabCount)]);
}

// ---------------------------------------------------------------- choices

ChequeFilterChoices::ChequeFilterChoices() {
  // The dates start as the mask, which hasDate reads as no date, so a fresh set of choices
  // compares nothing.
  dateFrom = dateTo = words::dateMask();
  compareValue = words::dateMask();
}

ChequeFilterChoices defaultChequeFilter(int tab) {
  ChequeFilterChoices c;
  const QList<Item> sort = chequeSortItems(tab);
  // The due date is searched for because its place varies: 0 for paid transfers, 1 for paid
  // cheques and received transfers, 2 on the other tabs.
  for (int i = 0; i < sort.size(); ++i)
    if (sort[i].column == QLatin1String("tarikh")) c.sortField = i;
  c.passed = c.cashPassed = c.deposited = c.open = c.spentOrVoid = true;
  c.voided = c.transfer = true;
  c.kind = kKindBoth;
  // The void and transfer boxes may stay ticked here, since the select reads them on the "all" tab
  // alone.
  if (tab == kTabSpent) c.passed = c.cashPassed = c.deposited = c.open = false;
  return c;
}

ChequeFilterChoices openDocumentsFilter(int tab, const QString& person, const QString& from) {
  // Starts with every status off, unlike defaultChequeFilter, so just the statuses ticked below
  // are listed.
  ChequeFilterChoices c;
  c.sortField = 2;
  c.sortDirection = 0;
  // The select reads the comparison and the like text only while the advanced part is open;
  // without this the due date limit would be dropped.
  c.advancedOpen = true;
  c.compareField = kCompareDueDate;
  c.compareOperator = 5;  // ">="
  c.compareValue = from;
  if (tab == kTabSpent) {
    // Passed on to the person: the spent-to column holds the name.
    c.spentOrVoid = true;
    // The position is looked up in the tab's like list, so the preset survives a reordering of
    // that list.
    const QList<Item> likes = chequeLikeItems(tab);
    for (int i = 0; i < likes.size(); ++i)
      if (likes[i].column == QLatin1String("bankhesab")) c.likeColumn = i;
    c.likeNot = 0;
    c.pattern = person;
    // Makes the select use "=" instead of like, so a "%" or "_" in the name is not taken as a
    // wildcard.
    c.patternAsItself = true;
    return c;
  }
  c.personOn = true;
  c.person = person;
  c.open = true;
  // On the paid tab the shared box means void, not spent, so it is left off there and open cheques
  // alone are listed.
  if (tab == kTabReceived) c.deposited = c.spentOrVoid = true;
  return c;
}

SqlFilter buildOpenDocumentsQuery(const QString& person, const QString& from) {
  SqlFilter f(QStringLiteral("select ") + chequeSelectColumns() + QStringLiteral(" from checkk"));
  f.appendWhere(QStringLiteral("kind in (?,?)"), {words::received(), words::paid()});
  f.appendWhere(QStringLiteral("status in (?,?,?)"),
                {words::chequeSpent(), words::chequeDeposited(), words::chequeNotPassed()});
  // The name may stand in either column: as the cheque's own person, or as the one it was passed
  // on to.
  f.appendWhere(QStringLiteral("(esmcode=? or bankhesab=?)"), {person, person});
  f.appendWhere(QStringLiteral("tarikh>=?"), {from});
  // The code settles the order of documents due on the same day.
  f.appendText(QStringLiteral(" order by tarikh asc, code asc"));
  return f;
}

ChequeFilterChoices loadChequeFilter(Database& prefDb, int tab) {
  const QString group = chequeFilterGroup(tab);
  // Tells a tab never stored from one stored with everything off. Without it an empty group would
  // read as "0" throughout and tick no status, instead of giving the defaults.
  const bool stored =
      prefDb.scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE lower(fileName) = ?"), {group}).toLongLong() > 0;
  ChequeFilterChoices c = defaultChequeFilter(tab);
  if (stored) {
    // Rows of the group whatever the case of its stored name.
    QHash<int, QString> records;
    // Rows are read by ascending id and a later insert replaces an earlier one, so of several rows
    // with the same record number the newest id wins.
    QSqlQuery q = prefDb.query(QStringLiteral("SELECT recNO, val FROM tbl_Pref WHERE lower(fileName) = ? ORDER BY id"),
                               {group});
    while (q.next()) records.insert(q.value(0).toInt(), q.value(1).toString());
    // In a stored group a missing record reads as "0": a box is off and a position is the first
    // entry.
    auto text = [&](int n) { return records.value(n, QStringLiteral("0")); };
    // A text never written is empty rather than the "0" a missing record reads.
    auto typed = [&](int n) { return records.value(n); };
    auto flag = [&](int n) { return settingTextToBool(text(n)); };
    // Text that is no number becomes 0 through toInt, and a position beyond the list becomes 0
    // through clampIndex. Paid transfers have five sort columns, so a stored 7 sorts by the first
    // of them.
    auto index = [&](int n, int count) { return clampIndex(text(n).toInt(), count); };
    c.sortField = index(0, static_cast<int>(chequeSortItems(tab).size()));
    c.sortDirection = index(1, 2);
    c.personOn = flag(2);
    c.person = typed(3);
    c.dateOn = flag(4);
    c.numberOn = flag(5);
    c.passed = flag(6);
    c.cashPassed = flag(7);
    c.deposited = flag(8);
    c.open = flag(9);
    c.spentOrVoid = flag(10);
    c.autoShow = flag(11);
    c.advancedOpen = flag(12);
    c.likeColumn = index(13, static_cast<int>(chequeLikeItems(tab).size()));
    c.likeNot = index(14, 2);
    c.pattern = typed(15);
    c.compareField = index(16, 3);
    c.compareOperator = index(17, 6);
    // Depends on compareField being read just before: the same record holds a date or an amount,
    // and an amount must not go through the date reset.
    c.compareValue = isDateField(c.compareField) ? resetIncompleteDate(text(18)) : typed(18);
    c.dateFrom = resetIncompleteDate(text(19));
    c.dateTo = resetIncompleteDate(text(20));
    c.numberFrom = typed(21);
    c.numberTo = typed(22);
    c.numberList = typed(23);
    c.archive = flag(24);
    c.voided = flag(25);
    c.transfer = flag(26);
    c.kind = index(27, 3);
  }
  if (tab == kTabSpent) {
    c.passed = c.cashPassed = c.deposited = c.open = false;
    // Ticked even if it was stored as off, as checkChequeFilter refuses this tab without it.
    c.spentOrVoid = true;
  }
  return c;
}

void saveChequeFilter(Database& prefDb, int tab, const ChequeFilterChoices& c) {
  auto b = [](bool v) { return settingBoolText(v); };
  auto i = [](int v) { return QString::number(v); };
  // A value's place in this list is the record number loadChequeFilter reads: person is 3, pattern
  // 15, kind 27. A new choice belongs at the end, with its reader added there, or stored groups
  // shift.
  const QStringList values = {
      i(c.sortField),    i(c.sortDirection), b(c.personOn),     c.person,          b(c.dateOn),
      b(c.numberOn),     b(c.passed),        b(c.cashPassed),   b(c.deposited),    b(c.open),
      b(c.spentOrVoid),  b(c.autoShow),      b(c.advancedOpen), i(c.likeColumn),   i(c.likeNot),
      c.pattern,         i(c.compareField),  i(c.compareOperator), c.compareValue, c.dateFrom,
      c.dateTo,          c.numberFrom,       c.numberTo,        c.numberList,      b(c.archive),
      b(c.voided),       b(c.transfer),      i(c.kind)};
  const QString group = chequeFilterGroup(tab);
  // One group whatever the case its rows were stored under.
  writePrefGroup(prefDb, group, values, OtherCases::Removed);
}

// ---------------------------------------------------------------- checks

ChequeFilterField checkChequeFilter(int tab, ChequeFilterChoices& c, bool visible) {
  const QString caption = chqtext::filterMessageCaption();
  // With no status ticked the select would carry no status list, and would show cheques of every
  // status instead of none.
  if (isChequeTab(tab) && !c.anyChequeStatus()) {
    warn(caption, chqtext::noStatusChosen());
    return ChequeFilterField::Status;
  }
  if (tab == kTabSpent) {
    // Cleared before the spent box is tested, so a tick on another status cannot stand in for it:
    // with passed alone ticked, the run is refused here.
    c.passed = c.cashPassed = c.deposited = c.open = false;
    if (!c.spentOrVoid) {
      warn(caption, chqtext::spentRequired());
      return ChequeFilterField::Status;
    }
  }
  // On this tab void and transfer are statuses of their own, so either one is enough to go on.
  if (tab == kTabAll && !c.anyChequeStatus() && !c.voided && !c.transfer) {
    warn(caption, chqtext::noBoxChosen());
    return ChequeFilterField::Status;
  }
  // A hidden dialog has no field to go back to, so its dates go to the select unchecked.
  if (c.dateOn && visible) {
    if (!validateShamsiDate(c.dateFrom, false)) return ChequeFilterField::DateFrom;
    if (!validateShamsiDate(c.dateTo, false)) return ChequeFilterField::DateTo;
  }
  // Checked whether or not the dialog is shown. One filled end makes a range of a single number:
  // an empty start with the end 120 becomes 120 to 120.
  if (c.numberOn) {
    c.numberFrom = c.numberFrom.trimmed();
    c.numberTo = c.numberTo.trimmed();
    if (c.numberFrom.isEmpty() && c.numberTo.isEmpty()) {
      warn(caption, tab == kTabAll ? chqtext::noDocumentNumber() : chqtext::noChequeNumber());
      return ChequeFilterField::NumberFrom;
    }
    if (c.numberFrom.isEmpty()) c.numberFrom = c.numberTo;
    if (c.numberTo.isEmpty()) c.numberTo = c.numberFrom;
  }
  // An empty value or the mask means no comparison and passes. Amounts are not checked here, since
  // the select skips one that cannot be converted.
  if (c.advancedOpen && visible && isDateField(c.compareField) && hasDate(c.compareValue) &&
      !validateShamsiDate(c.compareValue, false))
    return ChequeFilterField::CompareValue;
  return ChequeFilterField::None;
}

// ---------------------------------------------------------------- select

SqlFilter buildChequeTabQuery(int tab, const ChequeFilterChoices& c, const QString& table) {
  // A table name cannot be a bound value, so it is joined to the text through checkedIdentifier.
  SqlFilter f(QStringLiteral("select ") + chequeSelectColumns() + QStringLiteral(" from ") + checkedIdentifier(table));
  const QString received = words::received();
  const QString paid = words::paid();
  if (tab == kTabAll) {
    // Ordered as ChequeKindChoice: 0 paid, 1 both, 2 received.
    const QVariantList kinds[] = {{paid}, {paid, received}, {received}};
    appendIn(f, QStringLiteral("kind"), kinds[clampIndex(c.kind, 3)]);
  } else {
    // Cheques and transfers share one table and are told apart by status, so each other tab either
    // demands the transfer status or excludes it.
    f.appendWhere(isTransferTab(tab) ? QStringLiteral("status=?") : QStringLiteral("status<>?"), {words::chequeTransfer()});
    const bool paidTab = tab == kTabPaid || tab == kTabTransfersPaid;
    appendIn(f, QStringLiteral("kind"), {paidTab ? paid : received});
  }

  // The transfer tabs already have their one status fixed above, so the status boxes are ignored
  // there.
  if (!isTransferTab(tab)) {
    QVariantList statuses;
    // One box serves two meanings: void on the paid tab, spent elsewhere. The "all" tab shows both
    // statuses and therefore adds void from a box of its own.
    const QString spentOrVoid = tab == kTabPaid ? words::chequeVoid() : words::chequeSpent();
    const std::pair<bool, QString> boxes[] = {{c.passed, words::chequePassed()},
                                              {c.cashPassed, words::chequeCashPassed()},
                                              {c.deposited, words::chequeDeposited()},
                                              {c.open, words::chequeNotPassed()},
                                              {c.spentOrVoid, spentOrVoid}};
    for (const auto& [on, word] : boxes)
      if (on) statuses << word;
    if (tab == kTabAll) {
      if (c.voided) statuses << words::chequeVoid();
      if (c.transfer) statuses << words::chequeTransfer();
    }
    if (!statuses.isEmpty()) appendIn(f, QStringLiteral("status"), statuses);
  }

  if (c.personOn) f.appendWhereEquals(QStringLiteral("esmcode"), c.person);
  if (c.dateOn) f.appendWhereBetween(QStringLiteral("tarikh"), c.dateFrom, c.dateTo);
  if (c.numberOn) {
    // Completes a half-filled range as checkChequeFilter does, so the select comes out the same
    // when it is built without the checks.
    const QString from = c.numberFrom.isEmpty() ? c.numberTo : c.numberFrom;
    const QString to = c.numberTo.isEmpty() ? from : c.numberTo;
    f.appendWhereBetween(QStringLiteral("shoomarehch"), from, to);
  }
  // Joined to the other conditions, so a number range and the grid together list just the numbers
  // found in both.
  if (isChequeTab(tab) && !c.numberGrid.isEmpty()) {
    QVariantList numbers;
    for (const QString& n : c.numberGrid) numbers << n;
    appendIn(f, QStringLiteral("shoomarehch"), numbers);
  }

  // The like text, the comparison and the "&" list take effect only while this part is open;
  // closing it keeps their values but stops them filtering.
  if (c.advancedOpen) {
    const QList<Item> likes = chequeLikeItems(tab);
    // The column name comes from the fixed list, never from typed text, so it can be joined to the
    // SQL.
    const QString likeColumn = likes[clampIndex(c.likeColumn, static_cast<int>(likes.size()))].column;
    if (!c.pattern.isEmpty() && c.patternAsItself)
      f.appendWhere(likeColumn + (c.likeNot == 1 ? QStringLiteral("<>?") : QStringLiteral("=?")), {c.pattern});
    else if (!c.pattern.isEmpty())
      f.appendWhereLike(likeColumn, c.pattern, c.likeNot == 1);
    const QString op = chequeCompareOperators().at(clampIndex(c.compareOperator, 6));
    const QString value = c.compareValue.trimmed();
    if (c.compareField == kCompareAmount) {
      if (!value.isEmpty()) {
        try {
          // The operator goes into the text and the amount is bound: ">=" with 1500 gives
          // "mablaghch>=?" and the value 1500. A failed conversion throws before any condition is
          // added.
          f.appendWhere(QStringLiteral("mablaghch") + op + QLatin1Char('?'), {toFloat(value)});
        } catch (const ConversionError&) {
          // An amount that is no number filters nothing.
        }
      }
    } else if (hasDate(value)) {
      if (c.compareField == kCompareDueDate) {
        f.appendWhere(QStringLiteral("tarikh") + op + QLatin1Char('?'), {value});
      } else {
        // The entry date-time is compared by its date: "> d" starts the day
        // after d, "<= d" takes all of day d, "=" and "<>" every time of d.
        const QString column = QStringLiteral("tarikhvoorod");
        // The two operators left to the last branch, "<" and ">=", are measured from the first
        // second of the day, so "< d" ends with the day before and ">= d" takes in all of d.
        if (op == QLatin1String("="))
          f.appendWhereLike(column, value + QLatin1Char('%'));
        else if (op == QLatin1String("<>"))
          f.appendWhereLike(column, value + QLatin1Char('%'), true);
        else if (op == QLatin1String(">") || op == QLatin1String("<="))
          f.appendWhere(column + op + QLatin1Char('?'), {dayEnd(value)});
        else
          f.appendWhere(column + op + QLatin1Char('?'), {dayStart(value)});
      }
    }
    if (!c.numberList.isEmpty()) {
      QVariantList numbers;
      // "12&15" gives "in (?,?)" with the two texts bound as typed; spaces around a number are not
      // removed.
      for (const QString& n : c.numberList.split(QLatin1Char('&'))) numbers << n;
      appendIn(f, QStringLiteral("shoomarehch"), numbers);
    }
  }

  const QList<Item> sort = chequeSortItems(tab);
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc");
  const QString column = sort[clampIndex(c.sortField, static_cast<int>(sort.size()))].column;
  // Rows of one value keep the order they were written in, on both engines.
  f.appendText(QStringLiteral(" order by ") + column + dir + QStringLiteral(", code") + dir);
  return f;
}

SqlFilter buildChequeRegisterQuery(int tab, const ChequeFilterChoices& c) {
  SqlFilter live = buildChequeTabQuery(tab, c, QStringLiteral("checkk"));
  if (!c.archive) return live;
  const SqlFilter archived = buildChequeTabQuery(tab, c, QStringLiteral("bcheckk"));
  // The sort is cut off as the tail that removeOrderBy leaves out, because a union takes a single
  // order by, after its last select.
  const QString order = live.sql().mid(removeOrderBy(live.sql()).size());
  SqlFilter both(removeOrderBy(live.sql()));
  // Adds no text, just the live select's values. Placeholders are filled by position, so these
  // must come before the archive's values.
  both.appendText(QString(), live.values());
  // A plain union drops duplicates, so a row equal in every selected column in both tables is
  // listed once.
  both.appendText(QStringLiteral(" union ") + removeOrderBy(archived.sql()), archived.values());
  // The order now applies to the joined rows, so the sort column and code must be among the
  // selected columns.
  both.appendText(order);
  return both;
}

// ---------------------------------------------------------------- run

ChequeFillResult fillChequeRegister(Database& db, Database* prefDb, int tab, ChequeFilterChoices& c, bool visible,
                                    const QString& today, ChequeListModel& model, bool withPlaceholder,
                                    const std::function<bool(int)>& step) {
  ChequeFillResult result;
  // Done before the list is touched, so a refused run leaves the former rows in place. The checks
  // may change the caller's choices, and the select below uses them as changed.
  result.field = checkChequeFilter(tab, c, visible);
  if (result.field != ChequeFilterField::None) {
    result.status = ChequeFillResult::Refused;
    return result;
  }
  const SqlFilter select = buildChequeRegisterQuery(tab, c);
  model.clear();
  model.setAllTab(tab == kTabAll);
  // The list gets today and the day five days later as the limits for its due dates.
  model.setDueDates(today, shamsiPlusDays(today, 5));
  if (withPlaceholder)
    model.append(db, QStringLiteral("select ") + chequeSelectColumns() + QStringLiteral(" from checkk where code=?"),
                 {qint64(-1)});
  if (!model.append(db, select.sql(), select.values(), step)) result.status = ChequeFillResult::Cancelled;
  result.archiveEnabled = !c.archive;
  // A cancelled run still stores its choices; a refused one has returned before this.
  if (c.save && prefDb) saveChequeFilter(*prefDb, tab, c);
  return result;
}

ChequeFillResult fillChequeArchive(Database& db, Database* prefDb, int tab, ChequeFilterChoices& c, bool visible,
                                   const QString& today, ChequeListModel& model, const std::function<bool(int)>& step) {
  ChequeFillResult result;
  result.field = checkChequeFilter(tab, c, visible);
  if (result.field != ChequeFilterField::None) {
    result.status = ChequeFillResult::Refused;
    return result;
  }
  // Reads the archive table whatever the archive choice says, so that box has no effect in this
  // run.
  const SqlFilter select = buildChequeTabQuery(tab, c, QStringLiteral("bcheckk"));
  model.clear();
  model.setAllTab(tab == kTabAll);
  model.setDueDates(today, shamsiPlusDays(today, 5));
  if (!model.append(db, select.sql(), select.values(), step)) result.status = ChequeFillResult::Cancelled;
  result.archiveEnabled = false;
  if (c.save && prefDb) saveChequeFilter(*prefDb, tab, c);
  return result;
}

std::optional<QString> chequeFilterPerson(Database& db, const QString& typed) {
  const QString text = typed.trimmed();
  // These texts pass without a lookup in either book; the trimmed text is returned, so blanks
  // alone give an empty one.
  if (text.isEmpty() || text == words::personStudio() || text == words::personDefault()) return text;
  const QString caption = chqtext::filterMessageCaption();
  if (isDigits(text)) {
    QVariant name;
    // Digits too long for a 64-bit code raise the conversion error; the name then stays invalid
    // and the code is reported as missing, like one with no row.
    try {
      name = db.scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code=?"), {toInt64(text)});
    } catch (const ConversionError&) {
    }
    if (!name.isValid()) {
      warn(caption, chqtext::personCodeMissing(text));
      return std::nullopt;
    }
    // The box receives the person's name in place of the typed code.
    return name.toString();
  }
  // The two counts are added, so a name in either book is enough, and one found in both passes as
  // well.
  const int found = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM mashkhas WHERE esm=?) + "
                                             "(SELECT count(*) FROM mashkhas2 WHERE esm=?)"),
                              {text, text})
                        .toInt();
  if (found == 0) {
    warn(caption, chqtext::personNameMissing(text));
    return std::nullopt;
  }
  return text;
}
