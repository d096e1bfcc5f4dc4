#include "expenses/day_book_model.h"

#include <QSqlQuery>
#include <cmath>

#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

QStringList dayBookColumnCaptions(bool balanceCaption) {
  return {dbtext::colKey(),    dbtext::colMoojodi(), balanceCaption ? dbtext::colBalance() : dbtext::colTotal(),
          dbtext::colCredit(), dbtext::colDebit(),   dbtext::colSharh(),
          dbtext::colDate(),   dbtext::colBook(),    dbtext::colKarkard(),
          dbtext::colAmal(),   dbtext::colUser(),    dbtext::colRow(),
          dbtext::colOther()};
}

QList<int> dayBookDefaultColumnWidths() { return {0, 0, 0, 70, 70, 240, 70, 50, 50, 0, 0, 40, 0}; }

DayBookModel::DayBookModel(QObject* parent) : QAbstractTableModel(parent) {}

void DayBookModel::clear() {
  beginResetModel();
  rows_.clear();
  totals_.clear();
  endResetModel();
}

void DayBookModel::appendRows(const QList<JournalRow>& rows) {
  if (rows.isEmpty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  double total = totals_.empty() ? 0 : totals_.back();
  for (const JournalRow& r : rows) {
    total += r.amount;
    rows_.push_back(r);
    totals_.push_back(total);
  }
  endInsertRows();
}

void DayBookModel::append(Database& db, const DayBookQuery& query, const std::function<bool(int)>& step) {
  QSqlQuery q = db.query(query.sql, query.values);
  // The rows are gathered first and shown in one insertion: views see one
  // change, however many rows come.
  std::vector<JournalRow> read;
  std::vector<double> totals;
  double total = totals_.empty() ? 0 : totals_.back();
  int n = 0;
  while (q.next()) {
    read.push_back(readJournalRow(q));
    total += read.back().amount;
    totals.push_back(total);
    ++n;
    if (step && (n & 255) == 0 && !step(n)) break;
  }
  if (read.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(read.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  totals_.insert(totals_.end(), totals.begin(), totals.end());
  endInsertRows();
}

void DayBookModel::setBalanceCaption(bool on) {
  if (balanceCaption_ == on) return;
  balanceCaption_ = on;
  emit headerDataChanged(Qt::Horizontal, kDbColTotal, kDbColTotal);
}

QString DayBookModel::cellText(int i, int column) const {
  const JournalRow& r = row(i);
  switch (column) {
    case kDbColKey: return QString::number(r.keylid);
    case kDbColMoojodi: return formatAmount(r.moojodi);
    case kDbColTotal: return formatAmount(runningTotal(i));
    case kDbColCredit: return r.amount < 0 ? formatAmount(-r.amount) : QStringLiteral("0");
    case kDbColDebit: return r.amount >= 0 ? formatAmount(r.amount) : QStringLiteral("0");
    case kDbColSharh: return r.sharh;
    case kDbColDate: return r.tarikh;
    case kDbColBook: return r.nov;
    case kDbColKarkard: return r.karkard;
    case kDbColAmal: return r.amal;
    case kDbColUser: return r.user;
    case kDbColRow: return QString::number(i + 1);
    case kDbColOther: return r.other;
    default: return QString();
  }
}

int DayBookModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DayBookModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDayBookColumnCount; }

QVariant DayBookModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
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
  const DayBookQuery query = buildDayBookQuery(c, scope);
  model.clear();
  model.appendRows(dayBookCarryForward(db, c, scope));
  model.append(db, query, step);
}

DayBookSums dayBookSums(const DayBookModel& model, const QList<int>& selectedRows) {
  DayBookSums s;
  auto add = [&](int i) {
    const double a = model.row(i).amount;
    if (a >= 0)
      s.debit += a;
    else
      s.credit -= a;
  };
  if (selectedRows.size() < 2) {
    for (int i = 0; i < model.rowCount(); ++i) add(i);
  } else {
    for (int i : selectedRows)
      if (i >= 0 && i < model.rowCount()) add(i);
  }
  return s;
}

QString dayBookSumText(const DayBookSums& s) {
  // Compared at the three decimals shown, so that sums equal on screen have no side.
  const double diff = std::round((s.debit - s.credit) * 1000) / 1000;
  const QString side = diff == 0 ? QString() : diff > 0 ? dbtext::debitWord() : dbtext::creditWord();
  const QString crlf = QStringLiteral("\r\n");
  return formatAmount(s.debit) + QLatin1Char(' ') + dbtext::debitWord() + crlf + formatAmount(s.credit) +
         QLatin1Char(' ') + dbtext::creditWord() + crlf + dbtext::tatweel().repeated(75) + crlf +
         formatAmount(std::fabs(diff)) + (side.isEmpty() ? QString() : QLatin1Char(' ') + side);
}

QColor cashBalanceColour(double balance) {
  if (balance < 0) return QColor(Qt::red);
  if (balance > 0) return QColor(Qt::blue);
  return QColor(Qt::black);
}
