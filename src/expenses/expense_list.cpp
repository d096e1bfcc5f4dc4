/*
 * Keeps the expense and income rows as numbers plus references into a shared text store, and
 * serves them to the views cell by cell. fillExpenseList() empties the model, adds the marker rows
 * and then the selected rows through the same bulk append(), so the row numbers run on across
 * both. The sums read amounts and directions straight from the stored rows without building whole
 * records. Single documents are looked up apart from the model, in the live table first and then,
 * if asked, in the archive.
 */
#include "expenses/expense_list.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "foundation/db/database.h"
#include "foundation/list_routines.h"
#include "foundation/text/values.h"

// Recognised by the description alone; the code and the type play no part.
bool ExpenseRecord::isCompacted() const { return sharh == exptext::compactionName(); }
bool ExpenseRecord::isRowDiscount() const { return kind == words::expenseRowDiscount(); }

// The query must already stand on a row. `number` stays 0, since only the model numbers rows.
ExpenseRecord readExpenseRecord(const QSqlQuery& q) {
  ExpenseRecord r;
  r.code = q.value(0).toLongLong();
  r.kind = q.value(1).toString();
  r.fakcode = q.value(2).toLongLong();
  r.naghd = q.value(3).toDouble();
  r.mablagh = q.value(4).toDouble();
  r.tarikh = q.value(5).toString();
  r.sharh = q.value(6).toString();
  r.gn = q.value(7).toDouble();
  r.pardar = q.value(8).toString();
  return r;
}

// The live table is asked first, so a code present in both tables gives the live row. `archived`
// is written only when a row is found; otherwise the caller's variable keeps its value.
std::optional<ExpenseRecord> readExpense(Database& db, qint64 code, bool orArchive, bool* archived) {
  for (const char* table : {"hazineh", "bhazineh"}) {
    // The first letter tells the tables apart: only "bhazineh" starts with 'b'.
    const bool archive = table[0] == 'b';
    if (archive && !orArchive) break;
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + expenseColumns() + QStringLiteral(" FROM ") +
                               QLatin1String(table) + QStringLiteral(" WHERE code = ?"),
                           {code});
    if (!q.next()) continue;
    if (archived) *archived = archive;
    return readExpenseRecord(q);
  }
  return std::nullopt;
}

// One width for each column in the order of ExpenseColumn; code, `fakcode`, cash and non-cash get
// 0.
QList<int> expenseDefaultColumnWidths() { return {0, 0, 80, 180, 60, 100, 75, 40, 0, 0}; }

ExpenseListModel::ExpenseListModel(QObject* parent)
    : QAbstractTableModel(parent), titleWord_(exptext::expenseWord()) {}

void ExpenseListModel::setTitleWord(const QString& word) {
  titleWord_ = word;
  emit headerDataChanged(Qt::Horizontal, kExpColKind, kExpColKind);
}

// Rows and texts must go together: the rows hold references into `texts_`, which would point at
// nothing if only the store were emptied.
void ExpenseListModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  endResetModel();
}

// The record's own `number` is ignored; the position decides. With three rows present the new one
// lands at index 3 and gets number 4.
void ExpenseListModel::append(const ExpenseRecord& record) {
  const int at = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), at, at);
  rows_.push_back({record.code, record.fakcode, record.naghd, record.mablagh, record.gn, at + 1,
                   texts_.add(record.kind), texts_.add(record.tarikh), texts_.add(record.sharh),
                   texts_.add(record.pardar)});
  endInsertRows();
}

bool ExpenseListModel::append(Database& db, const QString& sql, const QVariantList& values,
                              const ExpenseFillStep& step) {
  // Runs before the reset begins, so a statement the database rejects raises while the model is
  // still in a consistent state.
  QSqlQuery q = db.query(sql, values);
  // The rows go straight into the list, which the views take up at the
  // reset's end; the step's events see the list as it was. The columns are
  // those of expenseColumns(), as readExpenseRecord() takes them.
  beginResetModel();
  // Continues after the rows already there: behind one marker row the first selected row gets
  // number 2. `read` counts this call's rows only.
  int number = static_cast<int>(rows_.size());
  int read = 0;
  bool whole = true;
  while (q.next()) {
    StoredRow r;
    r.code = q.value(0).toLongLong();
    r.kind = texts_.add(q.value(1));
    r.fakcode = q.value(2).toLongLong();
    r.naghd = q.value(3).toDouble();
    r.mablagh = q.value(4).toDouble();
    r.tarikh = texts_.add(q.value(5));
    r.sharh = texts_.add(q.value(6));
    r.gn = q.value(7).toDouble();
    r.pardar = texts_.add(q.value(8));
    r.number = ++number;
    rows_.push_back(r);
    ++read;
    // The low eight bits are zero at 256, 512 and so on, so a fill of 255 rows never calls the
    // step. The current row is already stored when the step stops the fill.
    if (step && (read & 255) == 0 && !step(read)) {
      whole = false;
      break;
    }
  }
  // Also reached after a stop, because the views need every begun reset to be ended.
  endResetModel();
  return whole;
}

// The index is not checked here; callers keep it between 0 and rowCount() - 1.
ExpenseRecord ExpenseListModel::row(int i) const {
  const StoredRow& s = rows_[i];
  ExpenseRecord r;
  r.code = s.code;
  r.kind = texts_.text(s.kind);
  r.fakcode = s.fakcode;
  r.naghd = s.naghd;
  r.mablagh = s.mablagh;
  r.tarikh = texts_.text(s.tarikh);
  r.sharh = texts_.text(s.sharh);
  r.gn = s.gn;
  r.pardar = texts_.text(s.pardar);
  r.number = s.number;
  return r;
}

QString ExpenseListModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kExpColCode: return QString::number(r.code);
    case kExpColFakcode: return QString::number(r.fakcode);
    case kExpColAmount: return formatAmount(r.mablagh);
    case kExpColSharh: return texts_.text(r.sharh);
    case kExpColDirection: return texts_.text(r.pardar);
    case kExpColKind: return texts_.text(r.kind);
    case kExpColDate: return texts_.text(r.tarikh);
    case kExpColRow: return QString::number(r.number);
    case kExpColCash: return formatAmount(r.naghd);
    case kExpColNonCash: return formatAmount(r.gn);
    default: return QString();
  }
}

int ExpenseListModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so Qt expects 0 for any valid parent.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ExpenseListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kExpenseColumnCount;
}

QVariant ExpenseListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // Answers with the document's code whichever column is asked; a marker row answers 0.
  if (role == kListRowKeyRole) return rows_[index.row()].code;
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && index.column() == kExpColAmount)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant ExpenseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kExpColCode: return QString();
    case kExpColFakcode: return exptext::colFakcode();
    case kExpColAmount: return exptext::colAmount();
    case kExpColSharh: return exptext::colSharh();
    case kExpColDirection: return exptext::colDirection();
    case kExpColKind: return titleWord_;
    case kExpColDate: return exptext::colDate();
    case kExpColRow: return exptext::colRow();
    case kExpColCash: return exptext::colCash();
    case kExpColNonCash: return exptext::colNonCash();
    default: return QVariant();
  }
}

bool fillExpenseList(Database& db, ExpenseListModel& model, const ExpenseFilterChoices& c, ExpenseFilterTarget target,
                     const ExpenseFillStep& step) {
  // Built before the list is emptied: a bound that is no number raises here, and the rows shown so
  // far stay.
  const ExpenseQuery query = buildExpenseQuery(c, target);
  model.clear();
  // The filter's select excludes code 0, so the marker rows are not listed twice. This append has
  // no step and therefore cannot be stopped, which is why its result is not looked at.
  if (target == ExpenseFilterTarget::List)
    model.append(db, QStringLiteral("SELECT ") + expenseColumns() + QStringLiteral(" FROM hazineh WHERE code = 0"), {});
  return model.append(db, query.sql, query.values, step);
}

// Both directions add up with the same sign: an expense of 300 and an income of 200 give 500.
double expenseTotal(const ExpenseListModel& model) {
  double sum = 0;
  for (int i = 0; i < model.rowCount(); ++i) sum += model.amount(i);
  return sum;
}

// With an expense of 300, an income of 200 and an expense of 100, direction 0 gives 400 when none
// or one is chosen, and 300 when the first two are chosen.
double expenseDirectionSum(const ExpenseListModel& model, const QList<int>& chosen, int directionIndex) {
  const QString direction = directionWordOfIndex(directionIndex);
  double sum = 0;
  // Positions outside the list are skipped, so a selection older than the current rows does no
  // harm; a position given twice counts twice.
  auto add = [&](int i) {
    if (i >= 0 && i < model.rowCount() && model.direction(i) == direction) sum += model.amount(i);
  };
  if (chosen.size() < 2) {
    for (int i = 0; i < model.rowCount(); ++i) add(i);
  } else {
    for (int i : chosen) add(i);
  }
  return sum;
}

// Unlike expenseDirectionSum() it ignores the direction, and an empty list of rows gives 0.
double expenseRowsSum(const ExpenseListModel& model, const QList<int>& rows) {
  double sum = 0;
  for (int i : rows)
    if (i >= 0 && i < model.rowCount()) sum += model.amount(i);
  return sum;
}
