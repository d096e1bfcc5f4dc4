/*
 * Holds the day book's rows for the list views, each with a running total fixed as it is read, and
 * works out the debit and credit sums shown and printed from them. Filling goes in order: the
 * query is built, the list cleared, the carry-forward rows put in, then the journal rows appended
 * so that their totals go on from there. Rows keep their texts as handles into `texts_`, turned
 * back into strings when a cell is drawn. Throughout, an amount of zero or more is debit and a
 * negative one credit.
 */
#include "expenses/day_book_model.h"

#include <QSqlQuery>
#include <cmath>

#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/list_routines.h"
#include "foundation/text/values.h"

// The order must match the kDbCol column numbers, since headerData() picks a caption by position.
QStringList dayBookColumnCaptions(bool balanceCaption) {
  return {daybooktext::colKey(),    daybooktext::colMoojodi(), balanceCaption ? daybooktext::colBalance() : daybooktext::colTotal(),
          daybooktext::colCredit(), daybooktext::colDebit(),   daybooktext::colSharh(),
          daybooktext::colDate(),   daybooktext::colBook(),    daybooktext::colKarkard(),
          daybooktext::colAmal(),   daybooktext::colUser(),    daybooktext::colRow(),
          daybooktext::colOther()};
}

// One width per column, in the caption order; the columns given 0, such as the key and the running
// total, take no room by default.
QList<int> dayBookDefaultColumnWidths() { return {0, 0, 0, 70, 70, 240, 70, 50, 50, 0, 0, 40, 0}; }

DayBookModel::DayBookModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows and texts go together, because a row's handles mean nothing once the texts are gone.
void DayBookModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  endResetModel();
}

void DayBookModel::appendRows(const QList<JournalRow>& rows) {
  // An empty list would give beginInsertRows() a last row before the first, which Qt does not
  // allow.
  if (rows.isEmpty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  // Goes on from the rows already listed: after a total of 800, amounts of 200 and -50 give 1000
  // and 950.
  double total = lastTotal();
  for (const JournalRow& r : rows) {
    total += r.amount;
    rows_.push_back({r.keylid, r.moojodi, r.amount, total, texts_.add(r.tarikh), texts_.add(r.amal),
                     texts_.add(r.sharh), texts_.add(r.nov), texts_.add(r.karkard), texts_.add(r.user),
                     texts_.add(r.other)});
  }
  endInsertRows();
}

// Adds to the rows present rather than replacing them. The column numbers below follow
// journalColumns(), so a change of its order must be made here too.
void DayBookModel::append(Database& db, const DayBookQuery& query, const std::function<bool(int)>& step) {
  QSqlQuery q = db.query(query.sql, query.values);
  // The rows go straight into the list, which the views take up at the
  // reset's end; the step's events see the list as it was. The columns are
  // those of journalColumns(), as readJournalRow() takes them.
  beginResetModel();
  double total = lastTotal();
  int n = 0;
  while (q.next()) {
    StoredRow r;
    r.keylid = q.value(0).toLongLong();
    r.moojodi = q.value(1).toDouble();
    r.tarikh = texts_.add(q.value(2));
    r.amal = texts_.add(q.value(3));
    r.sharh = texts_.add(q.value(4));
    r.amount = q.value(5).toDouble();
    r.nov = texts_.add(q.value(6));
    r.karkard = texts_.add(q.value(7));
    r.user = texts_.add(q.value(8));
    r.other = texts_.add(q.value(9));
    total += r.amount;
    r.total = total;
    rows_.push_back(r);
    ++n;
    // `step` is called after every 256 rows, with the number read so far. When it gives false the
    // reading stops and the rows read until then stay in the list.
    if (step && (n & 255) == 0 && !step(n)) break;
  }
  endResetModel();
}

// Gives a full copy with the texts restored; `i` must be a valid row, as it is not checked.
JournalRow DayBookModel::row(int i) const {
  const StoredRow& s = rows_[i];
  JournalRow r;
  r.keylid = s.keylid;
  r.moojodi = s.moojodi;
  r.tarikh = texts_.text(s.tarikh);
  r.amal = texts_.text(s.amal);
  r.sharh = texts_.text(s.sharh);
  r.amount = s.amount;
  r.nov = texts_.text(s.nov);
  r.karkard = texts_.text(s.karkard);
  r.user = texts_.text(s.user);
  r.other = texts_.text(s.other);
  return r;
}

// Only the heading of the total column changes; the figures under it stay the same.
void DayBookModel::setBalanceCaption(bool on) {
  if (balanceCaption_ == on) return;
  balanceCaption_ = on;
  emit headerDataChanged(Qt::Horizontal, kDbColTotal, kDbColTotal);
}

QString DayBookModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kDbColKey: return QString::number(r.keylid);
    case kDbColMoojodi: return formatAmount(r.moojodi);
    case kDbColTotal: return formatAmount(r.total);
    // The sign picks the column and is not shown: -250 gives credit 250 and debit 0. A zero amount
    // falls to the debit side.
    case kDbColCredit: return r.amount < 0 ? formatAmount(-r.amount) : QStringLiteral("0");
    case kDbColDebit: return r.amount >= 0 ? formatAmount(r.amount) : QStringLiteral("0");
    case kDbColSharh: return texts_.text(r.sharh);
    case kDbColDate: return texts_.text(r.tarikh);
    case kDbColBook: return texts_.text(r.nov);
    case kDbColKarkard: return texts_.text(r.karkard);
    case kDbColAmal: return texts_.text(r.amal);
    case kDbColUser: return texts_.text(r.user);
    case kDbColRow: return QString::number(i + 1);
    case kDbColOther: return texts_.text(r.other);
    default: return QString();
  }
}

int DayBookModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent gets 0, as Qt's models require.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DayBookModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDayBookColumnCount; }

QVariant DayBookModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == kListRowKeyRole) return rows_[index.row()].keylid;
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  // Takes the amount columns as one unbroken run from `moojodi` to debit; a column moved into or
  // out of that run changes its alignment.
  if (role == Qt::TextAlignmentRole && index.column() >= kDbColMoojodi && index.column() <= kDbColDebit)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant DayBookModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return dayBookColumnCaptions(balanceCaption_).value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void fillDayBook(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                 const std::function<bool(int)>& step) {
  // Built before the list is cleared, because a value condition that is no number raises an error
  // here, and the old list then stays as it was.
  const DayBookQuery query = buildDayBookQuery(c, scope);
  model.clear();
  // These must go in before the journal rows, whose running totals start from the last total
  // listed.
  model.appendRows(dayBookCarryForward(db, c, scope));
  model.append(db, query, step);
}

namespace {

DayBookSums dayBookSumsOf(const DayBookModel& model, const QList<int>& rows) {
  DayBookSums s;
  for (int i : rows) {
    // Row numbers that are not in the model are passed over, so a selection older than the list
    // does no harm.
    if (i < 0 || i >= model.rowCount()) continue;
    const double a = model.amount(i);
    if (a >= 0)
      s.debit += a;
    else
      s.credit -= a;
  }
  return s;
}

}  // namespace

DayBookSums dayBookSums(const DayBookModel& model, const QList<int>& selectedRows) {
  // A single selected row is taken as merely the current one, so the sums cover the whole list
  // until two or more are selected.
  if (selectedRows.size() >= 2) return dayBookSumsOf(model, selectedRows);
  QList<int> all;
  for (int i = 0; i < model.rowCount(); ++i) all << i;
  return dayBookSumsOf(model, all);
}

// Sums exactly the rows given, with no turn to the whole list as in dayBookSums(): one printed row
// gives that row's sums, and none gives zeros.
QString dayBookPrintFooter(const DayBookModel& model, const QList<int>& printed, const QString& cashText) {
  const DayBookSums s = dayBookSumsOf(model, printed);
  return daybooktext::debitTotal() + formatAmount(s.debit) + QStringLiteral("    ") + daybooktext::creditTotal() +
         formatAmount(s.credit) + QLatin1Char('\n') + daybooktext::cashFooter() + cashText;
}

QString dayBookSumText(const DayBookSums& s) {
  // Compared at the three decimals shown, so that sums equal on screen have no side.
  const double diff = std::round((s.debit - s.credit) * 1000) / 1000;
  // With debit 1200 and credit 1500 the difference is -300, so the last line shows 300 with the
  // credit word.
  const QString side = diff == 0 ? QString() : diff > 0 ? daybooktext::debitWord() : daybooktext::creditWord();
  const QString crlf = QStringLiteral("\r\n");
  return formatAmount(s.debit) + QLatin1Char(' ') + daybooktext::debitWord() + crlf + formatAmount(s.credit) +
         QLatin1Char(' ') + daybooktext::creditWord() + crlf + daybooktext::tatweel().repeated(75) + crlf +
         formatAmount(std::fabs(diff)) + (side.isEmpty() ? QString() : QLatin1Char(' ') + side);
}

// The balance is not rounded here, so even a tiny remainder takes a colour; only exactly 0 is
// black.
QColor cashBalanceColour(double balance) {
  if (balance < 0) return QColor(Qt::red);
  if (balance > 0) return QColor(Qt::blue);
  return QColor(Qt::black);
}
