#include "expenses/expense_filter.h"

#include "books/stored_words.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "expenses/filter_bounds.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

const char* const kSortColumns[] = {"tarikh", "code", "mablagh", "kind", "pardar"};

// The stored records, by number.
enum Record {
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
  kAdvanced = 11,
  kTextField = 12,
  kLike = 13,
  kPattern = 14,
  kValueField = 15,
  kOperator = 16,
  kValue = 17,
};

bool prefBool(Database& prefDb, int n) {
  try {
    return settingTextToBool(readPref(prefDb, expenseFilterGroup(), n));
  } catch (const AppError&) {
    return false;
  }
}

int prefInt(Database& prefDb, int n) {
  bool ok = false;
  const int v = readPref(prefDb, expenseFilterGroup(), n).toInt(&ok);
  return ok ? v : 0;
}

// A stored text whose record may be missing: a missing row reads "0", which
// stands for no text while the box that uses it is off.
QString prefText(Database& prefDb, int n, bool used) {
  const QString v = readPref(prefDb, expenseFilterGroup(), n);
  return !used && v == QLatin1String("0") ? QString() : v;
}

bool isWholeDate(const QString& text) { return !text.trimmed().isEmpty() && text != emptyDateMask(); }

double amountValue(const QString& text) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    throw AppError(digitConversionErrorText());
  }
}

SqlFilter expenseSelect(const ExpenseFilterChoices& c, const QString& table) {
  SqlFilter f(QStringLiteral("SELECT ") + expenseColumns() + QStringLiteral(" FROM ") + table);
  // The archive marker row is listed apart, always first.
  f.appendWhere(QStringLiteral("code<>0"));
  if (c.directionOn) f.appendWhereEquals(QStringLiteral("pardar"), directionWordOfIndex(c.directionIndex));
  if (c.dateRangeOn)
    f.appendWhereBetween(QStringLiteral("tarikh"), c.fromDate + QStringLiteral("-00:00:00"),
                         c.toDate + QStringLiteral("-23:59:59"));
  if (c.typeOn) f.appendWhereEquals(QStringLiteral("kind"), c.typeName);
  if (c.advancedOpen) {
    if (!c.pattern.isEmpty())
      f.appendWhereLike(c.textField == 1 ? QStringLiteral("kind") : QStringLiteral("sharh"), c.pattern,
                        c.likeIndex == 1);
    const QString op = boundOperator(c.operatorIndex);
    if (c.valueField == kExpenseValueDate) {
      if (isWholeDate(c.valueText)) appendDayBound(f, op, c.valueText.trimmed());
    } else if (!c.valueText.trimmed().isEmpty()) {
      f.appendWhere(QStringLiteral("mablagh") + op + QLatin1Char('?'), {amountValue(c.valueText)});
    }
  }
  const QString column = pickFixed(kSortColumns, c.sortField);
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc");
  f.appendText(QStringLiteral(" order by ") + column + dir);
  // Rows alike in the sorted column stay in the order they were entered.
  if (column != QLatin1String("code")) f.appendText(QStringLiteral(", code desc"));
  return f;
}

}  // namespace

QString directionWordOfIndex(int index) { return index == kIncomeIndex ? words::received() : words::paid(); }

QString expenseColumns() { return QStringLiteral("code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar"); }

QStringList expenseSortFieldCaptions() {
  return {dbtext::sortDate(), dbtext::sortEntry(), exptext::sortAmount(), exptext::sortTypeName(),
          exptext::sortDirection()};
}
QStringList expenseDirectionCaptions() { return {words::paid(), words::received()}; }
QStringList expenseTextFieldCaptions() { return {dbtext::matchSharh(), exptext::matchTypeName()}; }
QStringList expenseValueFieldCaptions() { return {dbtext::valueDate(), exptext::valueAmount()}; }

QString expenseFilterGroup() { return QStringLiteral("hazineh"); }

void loadExpenseFilter(Database& prefDb, ExpenseFilterChoices& c) {
  c.advancedOpen = prefBool(prefDb, kAdvanced);
  c.sortField = prefInt(prefDb, kSortField);
  c.sortDirection = prefInt(prefDb, kSortDirection);
  c.directionOn = prefBool(prefDb, kDirectionOn);
  c.directionIndex = prefInt(prefDb, kDirection);
  c.dateRangeOn = prefBool(prefDb, kRangeOn);
  c.fromDate = resetIncompleteDate(readPref(prefDb, expenseFilterGroup(), kFrom));
  c.toDate = resetIncompleteDate(readPref(prefDb, expenseFilterGroup(), kTo));
  c.typeOn = prefBool(prefDb, kTypeOn);
  c.typeName = prefText(prefDb, kType, c.typeOn);
  c.autoShow = prefBool(prefDb, kAutoShow);
  c.archive = prefBool(prefDb, kArchive);
  c.textField = prefInt(prefDb, kTextField);
  c.likeIndex = prefInt(prefDb, kLike);
  c.pattern = prefText(prefDb, kPattern, c.advancedOpen);
  c.valueField = prefInt(prefDb, kValueField);
  c.operatorIndex = prefInt(prefDb, kOperator);
  c.valueText = prefText(prefDb, kValue, c.advancedOpen);
  if (c.valueField == kExpenseValueDate) c.valueText = resetIncompleteDate(c.valueText);
}

void saveExpenseFilter(Database& prefDb, const ExpenseFilterChoices& c) {
  const QString g = expenseFilterGroup();
  auto put = [&](int n, const QString& v) { writePref(prefDb, v, g, n); };
  auto flag = [&](int n, bool v) { put(n, settingBoolText(v)); };
  auto number = [&](int n, int v) { put(n, QString::number(v)); };
  number(kSortField, c.sortField);
  number(kSortDirection, c.sortDirection);
  flag(kDirectionOn, c.directionOn);
  number(kDirection, c.directionIndex);
  flag(kRangeOn, c.dateRangeOn);
  put(kFrom, c.fromDate);
  put(kTo, c.toDate);
  flag(kTypeOn, c.typeOn);
  put(kType, c.typeName);
  flag(kAutoShow, c.autoShow);
  flag(kArchive, c.archive);
  flag(kAdvanced, c.advancedOpen);
  number(kTextField, c.textField);
  number(kLike, c.likeIndex);
  put(kPattern, c.pattern);
  number(kValueField, c.valueField);
  number(kOperator, c.operatorIndex);
  put(kValue, c.valueText);
}

bool expenseFilterAutoShow(Database& prefDb) { return prefBool(prefDb, kAutoShow); }

void prepareExpenseFilter(ExpenseFilterChoices& c, int directionIndex, const QString& today) {
  c.dateRangeOn = true;
  c.fromDate = shamsiMinusDays(today, 30);
  c.toDate = today;
  c.directionOn = true;
  c.directionIndex = directionIndex == kIncomeIndex ? kIncomeIndex : kExpenseIndex;
}

ExpenseDateField checkExpenseDates(ExpenseFilterChoices& c) {
  if (c.dateRangeOn) {
    if (!validateShamsiDate(c.fromDate, false)) return ExpenseDateField::From;
    if (!validateShamsiDate(c.toDate, false)) return ExpenseDateField::To;
  }
  if (c.advancedOpen && c.valueField == kExpenseValueDate && isWholeDate(c.valueText) &&
      !validateShamsiDate(c.valueText, false))
    return ExpenseDateField::Value;
  return ExpenseDateField::None;
}

ExpenseQuery buildExpenseQuery(const ExpenseFilterChoices& c, ExpenseFilterTarget target) {
  if (target == ExpenseFilterTarget::Archive) {
    const SqlFilter f = expenseSelect(c, QStringLiteral("bhazineh"));
    return {f.sql(), f.values()};
  }
  const SqlFilter live = expenseSelect(c, QStringLiteral("hazineh"));
  if (!c.archive) return {live.sql(), live.values()};
  // The order of the archived part's select orders the whole union.
  const SqlFilter archived = expenseSelect(c, QStringLiteral("bhazineh"));
  return {removeOrderBy(live.sql()) + QStringLiteral(" union all ") + archived.sql(),
          live.values() + archived.values()};
}
