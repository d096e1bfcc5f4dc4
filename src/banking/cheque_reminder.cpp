/*
 * Finds the open cheques that fall due within a number of days, counts them, and lists them in a
 * sortable table with sums. The settings come from an ini file; the day count stays text there and
 * is parsed when needed. chequeReminderWhere is the one place that decides which cheques qualify,
 * and both the count and the listed select are built on it. The model holds a copy of the rows
 * taken by fill, so later changes in the database show only after another fill.
 */
#include "banking/cheque_reminder.h"

#include <algorithm>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

// These are the key names in the stored file. Renaming one makes the saved value unfindable, and
// the default takes its place.
const QString kReminderAutoKey = QStringLiteral("ckkAuto");
const QString kReminderDaysKey = QStringLiteral("edtDays");
const QString kReminderPaidKey = QStringLiteral("chkOutCheck");
const QString kReminderReceivedKey = QStringLiteral("chkInCheck");

}  // namespace

QString chequeReminderSection() { return QStringLiteral("frmCheckReminder"); }

ChequeReminderSettings loadChequeReminderSettings() {
  const IniFile ini(panelStatesPath());
  const QString section = chequeReminderSection();
  ChequeReminderSettings s;
  // Each member's own initial value is handed in as the fallback, so the defaults are kept in the
  // struct alone.
  s.autoRemind = ini.readBool(section, kReminderAutoKey, s.autoRemind);
  s.days = ini.readString(section, kReminderDaysKey, s.days);
  s.paid = ini.readBool(section, kReminderPaidKey, s.paid);
  s.received = ini.readBool(section, kReminderReceivedKey, s.received);
  return s;
}

void saveChequeReminderSettings(const ChequeReminderSettings& s) {
  IniFile ini(panelStatesPath());
  const QString section = chequeReminderSection();
  ini.writeBool(section, kReminderAutoKey, s.autoRemind);
  ini.writeString(section, kReminderDaysKey, s.days);
  ini.writeBool(section, kReminderPaidKey, s.paid);
  ini.writeBool(section, kReminderReceivedKey, s.received);
  ini.save();
}

bool chequeReminderAutomatic() {
  // This fallback is written out separately and has to agree with the default of `autoRemind`.
  return IniFile(panelStatesPath()).readBool(chequeReminderSection(), kReminderAutoKey, false);
}

std::optional<int> chequeReminderDays(const QString& typed) {
  // Digits are made Latin and commas dropped before parsing: "۱۰" gives 10 and "1,000" gives 1000.
  // Text such as "6a", or a number too large for an int, gives nothing. A minus sign is accepted,
  // so "-3" gives -3.
  const QString text = latinDigits(typed).remove(QLatin1Char(',')).trimmed();
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  const int days = text.toInt(&ok);
  if (!ok) return std::nullopt;
  return days;
}

SqlFilter chequeReminderWhere(const QString& today, int days, bool paid, bool received) {
  SqlFilter f;
  // Both ends count: with 6 days the range covers today and the six days after it, and with 0
  // today alone.
  f.appendWhereBetween(QStringLiteral("tarikh"), today, shamsiPlusDays(today, days));
  f.appendWhereEquals(QStringLiteral("status"), words::chequeNotPassed());
  // The kind is limited only when exactly one box is ticked. With neither ticked no condition is
  // added, so both kinds are listed rather than none.
  if (paid && !received) f.appendWhereEquals(QStringLiteral("kind"), words::paid());
  if (received && !paid) f.appendWhereEquals(QStringLiteral("kind"), words::received());
  return f;
}

SqlFilter chequeReminderSelect(const QString& today, int days, bool paid, bool received) {
  const SqlFilter where = chequeReminderWhere(today, days, paid, received);
  SqlFilter f(QStringLiteral("select ") + chequeSelectColumns() + QStringLiteral(" from checkk"));
  // The clause and its values are appended together so that the bound values stay matched to their
  // placeholders.
  f.appendText(where.sql(), where.values());
  f.appendText(QStringLiteral(" order by tarikh, kind"));
  return f;
}

int chequeReminderCount(Database& db, const QString& today, const ChequeReminderSettings& s) {
  const std::optional<int> days = chequeReminderDays(s.days);
  // An unusable day count ends here with 0, before any query is run.
  if (!days) return 0;
  const SqlFilter where = chequeReminderWhere(today, *days, s.paid, s.received);
  return db.scalar(QStringLiteral("select count(*) from checkk") + where.sql(), where.values()).toInt();
}

// ---------------------------------------------------------------- model

ChequeReminderModel::ChequeReminderModel(QObject* parent) : QAbstractTableModel(parent) {}

void ChequeReminderModel::fill(Database& db, const SqlFilter& select) {
  QList<ChequeRecord> rows;
  // The rows are read into a local list first, so an error while reading leaves the rows already
  // shown as they were.
  QSqlQuery q = db.query(select.sql(), select.values());
  while (q.next()) rows << readChequeRecord(q);
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void ChequeReminderModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

namespace {

// The stored text a column other than the amount shows.
const QString& reminderText(const ChequeRecord& r, int column) {
  switch (column) {
    case kRemDue: return r.tarikh;
    case kRemNumber: return r.shoomarehch;
    case kRemKind: return r.kind;
    case kRemBank: return r.bank;
    case kRemPerson: return r.esmcode;
    case kRemSharh: return r.sharh;
    case kRemAccount: return r.shhesab;
    case kRemStatus: return r.status;
    // The entry date is the default case. The amount has no text field and would land here too, so
    // callers must handle kRemAmount before calling.
    default: return r.tarikhvoorod;
  }
}

}  // namespace

QString ChequeReminderModel::cellText(int row, int column) const {
  if (column < 0 || column >= kChequeReminderColumns) return QString();
  // Only the column is checked above; the row must be valid already, as data() makes sure.
  const ChequeRecord& r = rows_[row];
  return column == kRemAmount ? formatAmount(r.mablaghch) : reminderText(r, column);
}

int ChequeReminderModel::rowCount(const QModelIndex& parent) const {
  // Qt asks for the children of a cell through `parent`; a flat table has none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ChequeReminderModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kChequeReminderColumns;
}

QVariant ChequeReminderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && index.column() == kRemAmount)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant ChequeReminderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The captions follow the order of ChequeReminderColumn, and a new or moved column must be
  // changed in both. A section beyond the list gives an empty caption.
  static const QStringList captions = {
      QStringLiteral("سررسيد"),  QStringLiteral("شماره چک"), QStringLiteral("نوع"),
      QStringLiteral("نام بانک"), QStringLiteral("نام شخص"),  QStringLiteral("شرح"),
      QStringLiteral("مبلغ"),     QStringLiteral("شماره حساب"), QStringLiteral("وضعيت"),
      QStringLiteral("تاريخ ورود")};
  return captions.value(section);
}

void ChequeReminderModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kChequeReminderColumns) return;
  beginResetModel();
  // The sort is stable: cheques equal in this column keep their previous order, so sorting by due
  // date and then by bank leaves each bank's cheques by due date.
  std::stable_sort(rows_.begin(), rows_.end(), [column, order](const ChequeRecord& a, const ChequeRecord& b) {
    bool less = false;
    if (column == kRemAmount) {
      // Amounts are compared as numbers, since as text "1000" would come before "900". Descending
      // swaps the operands instead of negating the result, because equal rows must compare as not
      // less both ways.
      less = order == Qt::AscendingOrder ? a.mablaghch < b.mablaghch : b.mablaghch < a.mablaghch;
    } else {
      const QString& x = reminderText(a, column);
      const QString& y = reminderText(b, column);
      less = order == Qt::AscendingOrder ? x < y : y < x;
    }
    return less;
  });
  endResetModel();
}

ChequeReminderSums chequeReminderSums(const ChequeReminderModel& model, const QList<int>& selected) {
  QList<int> rows = selected;
  // One selected row counts as no selection: with 20 cheques listed and one marked, all 20 are
  // summed. The indexes refer to the model's present order, so they must be taken after any sort.
  if (rows.size() < 2) {
    rows.clear();
    for (int r = 0; r < model.rowCount(); ++r) rows << r;
  }
  ChequeReminderSums sums;
  for (int r : rows) {
    const ChequeRecord& c = model.record(r);
    if (c.kind == words::received())
      sums.received += c.mablaghch;
    else
      sums.paid += c.mablaghch;
  }
  return sums;
}

QString chequeReminderSumText(const ChequeReminderSums& sums) {
  return QStringLiteral("چک های دریافتی: ") + formatAmount(sums.received) + QStringLiteral("\r\n") +
         QStringLiteral("چک های پرداختی: ") + formatAmount(sums.paid);
}
