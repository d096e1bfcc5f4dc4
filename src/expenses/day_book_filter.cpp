#include "expenses/day_book_filter.h"

#include "books/stored_words.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "expenses/filter_bounds.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

const char* const kSortColumns[] = {"tarikh", "keylid", "amal", "code_karbar", "nov", "karkard"};
// Stored records of the books of filterBooks(), in that order.
const int kBookRecords[kFilterBookCount] = {15, -1, -1, -1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// The stored records, by number.
enum Record {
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
  kAdvanced = 28,
  kTextField = 29,
  kLike = 30,
  kPattern = 31,
  kValueField = 32,
  kOperator = 33,
  kValue = 34,
  kBankOnly = 35,
  kBank = 36,
};

bool prefBool(Database& prefDb, const QString& group, int n) {
  try {
    return settingTextToBool(readPref(prefDb, group, n));
  } catch (const AppError&) {
    return false;
  }
}

int prefInt(Database& prefDb, const QString& group, int n) {
  bool ok = false;
  const int v = readPref(prefDb, group, n).toInt(&ok);
  return ok ? v : 0;
}

// A stored text whose record may be missing: a missing row reads "0", which
// stands for no text while the box that uses it is off.
QString prefText(Database& prefDb, const QString& group, int n, bool used) {
  const QString v = readPref(prefDb, group, n);
  return !used && v == QLatin1String("0") ? QString() : v;
}

bool isWholeDate(const QString& text) { return !text.isEmpty() && text != emptyDateMask(); }

double amountValue(const QString& text) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    throw AppError(digitConversionErrorText());
  }
}

SqlFilter journalSelect(const DayBookFilterChoices& c, const DayBookScope& s, const QString& table) {
  SqlFilter f(QStringLiteral("SELECT ") + journalColumns() + QStringLiteral(" FROM ") + table);
  f.appendWhere(QStringLiteral("keylid>0"));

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

  if (c.sideOnly)
    f.appendWhere(c.sideIndex == 1 ? QStringLiteral("Bestankar_bdehkar<0") : QStringLiteral("Bestankar_bdehkar>=0"));
  if (s.bankBoxVisible() && c.bankOnly) f.appendWhereEquals(QStringLiteral("B_darsad_other"), c.bankName);
  if (c.dateRangeOn)
    f.appendWhereBetween(QStringLiteral("tarikh"), c.fromDate + QStringLiteral("-00:00:00"),
                         c.toDate + QStringLiteral("-23:59:59"));
  if (c.userOnly) f.appendWhereEquals(QStringLiteral("code_karbar"), c.userName);

  if (c.advancedOpen) {
    if (!c.pattern.isEmpty())
      f.appendWhereLike(c.textField == 1 ? QStringLiteral("code_karbar") : QStringLiteral("sharh"), c.pattern,
                        c.likeIndex == 1);
    if (isWholeDate(c.valueText)) {
      const QString op = boundOperator(c.operatorIndex);
      if (c.valueField == kValueFieldDate) {
        appendDayBound(f, op, c.valueText.trimmed());
      } else {
        const QString column = c.valueField == 2 ? QStringLiteral("moojodi") : QStringLiteral("Bestankar_bdehkar");
        f.appendWhere(column + op + QLatin1Char('?'), {amountValue(c.valueText)});
      }
    }
  }

  const QString column = pickFixed(kSortColumns, c.sortField);
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc");
  f.appendText(QStringLiteral(" order by ") + column + dir);
  if (column != QLatin1String("keylid")) f.appendText(QStringLiteral(", keylid asc"));
  return f;
}

}  // namespace

QString DayBookScope::settingsGroup() const {
  return isLedger() ? QStringLiteral("kol") : QStringLiteral("rooznameh");
}

QStringList dayBookSortFieldCaptions() {
  return {dbtext::sortDate(), dbtext::sortEntry(), dbtext::sortAmal(),
          dbtext::sortUser(), dbtext::sortBook(),  dbtext::sortKarkard()};
}
QStringList dayBookSortDirectionCaptions() { return {dbtext::ascending(), dbtext::descending()}; }
QStringList dayBookSideCaptions() { return {dbtext::debitWord(), dbtext::creditWord()}; }
QStringList dayBookTextFieldCaptions() { return {dbtext::matchSharh(), dbtext::matchUser()}; }
QStringList dayBookLikeCaptions() { return {dbtext::matchLike(), dbtext::matchNotLike()}; }
QStringList dayBookValueFieldCaptions() { return {dbtext::valueAmount(), dbtext::valueDate(), dbtext::valueMoojodi()}; }

int dayBookBookRecord(int book) { return book >= 0 && book < kFilterBookCount ? kBookRecords[book] : -1; }

void loadDayBookFilter(Database& prefDb, const QString& g, DayBookFilterChoices& c) {
  c.advancedOpen = prefBool(prefDb, g, kAdvanced);
  c.textField = prefInt(prefDb, g, kTextField);
  c.likeIndex = prefInt(prefDb, g, kLike);
  c.pattern = prefText(prefDb, g, kPattern, c.advancedOpen);
  c.valueField = prefInt(prefDb, g, kValueField);
  c.operatorIndex = prefInt(prefDb, g, kOperator);
  c.valueText = prefText(prefDb, g, kValue, c.advancedOpen);
  if (c.valueField == kValueFieldDate) c.valueText = resetIncompleteDate(c.valueText);

  c.sortField = prefInt(prefDb, g, kSortField);
  c.sortDirection = prefInt(prefDb, g, kSortDirection);
  c.sideOnly = prefBool(prefDb, g, kSideOnly);
  c.sideIndex = prefInt(prefDb, g, kSide);
  c.dateRangeOn = prefBool(prefDb, g, kRangeOn);
  c.fromDate = resetIncompleteDate(readPref(prefDb, g, kFrom));
  c.toDate = resetIncompleteDate(readPref(prefDb, g, kTo));
  c.userOnly = prefBool(prefDb, g, kUserOnly);
  c.userName = prefText(prefDb, g, kUser, c.userOnly);
  c.opAdd = prefBool(prefDb, g, kOpAdd);
  c.opChange = prefBool(prefDb, g, kOpChange);
  c.opDelete = prefBool(prefDb, g, kOpDelete);
  c.received = prefBool(prefDb, g, kReceived);
  c.paid = prefBool(prefDb, g, kPaid);
  c.noDirection = prefBool(prefDb, g, kNoDirection);
  for (int i = 0; i < kFilterBookCount; ++i)
    if (kBookRecords[i] >= 0) c.books[static_cast<size_t>(i)] = prefBool(prefDb, g, kBookRecords[i]);
  c.autoShow = prefBool(prefDb, g, kAutoShow);
  c.archive = prefBool(prefDb, g, kArchive);
  if (!c.bankOnly) {
    c.bankOnly = prefBool(prefDb, g, kBankOnly);
    c.bankName = prefText(prefDb, g, kBank, c.bankOnly);
  }
}

void saveDayBookFilter(Database& prefDb, const QString& g, const DayBookFilterChoices& c) {
  auto put = [&](int n, const QString& v) { writePref(prefDb, v, g, n); };
  auto flag = [&](int n, bool v) { put(n, settingBoolText(v)); };
  auto number = [&](int n, int v) { put(n, QString::number(v)); };
  number(kSortField, c.sortField);
  number(kSortDirection, c.sortDirection);
  flag(kSideOnly, c.sideOnly);
  number(kSide, c.sideIndex);
  flag(kRangeOn, c.dateRangeOn);
  put(kFrom, c.fromDate);
  put(kTo, c.toDate);
  flag(kUserOnly, c.userOnly);
  put(kUser, c.userName);
  flag(kOpAdd, c.opAdd);
  flag(kOpChange, c.opChange);
  flag(kOpDelete, c.opDelete);
  flag(kReceived, c.received);
  flag(kPaid, c.paid);
  flag(kNoDirection, c.noDirection);
  for (int i = 0; i < kFilterBookCount; ++i)
    if (kBookRecords[i] >= 0) flag(kBookRecords[i], c.books[static_cast<size_t>(i)]);
  flag(kAutoShow, c.autoShow);
  flag(kArchive, c.archive);
  flag(kAdvanced, c.advancedOpen);
  number(kTextField, c.textField);
  number(kLike, c.likeIndex);
  put(kPattern, c.pattern);
  number(kValueField, c.valueField);
  number(kOperator, c.operatorIndex);
  put(kValue, c.valueText);
  flag(kBankOnly, c.bankOnly);
  put(kBank, c.bankName);
}

void prepareDayBookFilter(DayBookFilterChoices& c, const DayBookScope& s, const QString& today) {
  if (s.isLedger()) {
    for (int i = 0; i < kFilterBookCount; ++i)
      if (kBookRecords[i] < 0) c.books[static_cast<size_t>(i)] = false;
    c.dateRangeOn = s.tab != kLedgerCashTab && s.tab != kLedgerBankTab;
  } else {
    c.dateRangeOn = true;
  }
  c.toDate = today;
  c.fromDate = shamsiMinusDays(today, s.target == DayBookTarget::Archive ? 180 : 7);
}

DayBookDateField checkDayBookDates(DayBookFilterChoices& c) {
  if (c.dateRangeOn) {
    if (!validateShamsiDate(c.fromDate, false)) return DayBookDateField::From;
    if (!validateShamsiDate(c.toDate, false)) return DayBookDateField::To;
  }
  if (c.advancedOpen && c.valueField == kValueFieldDate && isWholeDate(c.valueText) &&
      !validateShamsiDate(c.valueText, false))
    return DayBookDateField::Value;
  return DayBookDateField::None;
}

DayBookQuery buildDayBookQuery(const DayBookFilterChoices& c, const DayBookScope& s) {
  if (s.target == DayBookTarget::Archive) {
    const SqlFilter f = journalSelect(c, s, QStringLiteral("bsandoogh"));
    return {f.sql(), f.values()};
  }
  const SqlFilter live = journalSelect(c, s, QStringLiteral("sandoogh"));
  if (!c.archive) return {live.sql(), live.values()};
  // The order of the archived part's select orders the whole union.
  const SqlFilter archived = journalSelect(c, s, QStringLiteral("bsandoogh"));
  return {removeOrderBy(live.sql()) + QStringLiteral(" union all ") + archived.sql(), live.values() + archived.values()};
}

bool dayBookShowsCarryForward(const DayBookFilterChoices& c, const DayBookScope& s) {
  return s.target == DayBookTarget::List && !c.archive;
}

QList<JournalRow> dayBookCarryForward(Database& db, const DayBookFilterChoices& c, const DayBookScope& s) {
  if (!dayBookShowsCarryForward(c, s)) return {};
  if (!s.isLedger()) return journalCarryForward(db);
  if (s.bankBoxVisible() && c.bankOnly) return bankStatementCarryForward(db, c.bankName);
  return ledgerCarryForward(db, s.tab);
}
