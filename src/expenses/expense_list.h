#pragma once
// The expense and income list: its rows as typed values read once from the
// filter's select, the archive marker rows first, the cells as the window
// shows them, and the sums of the list's commands.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <functional>
#include <optional>

#include "expenses/expense_filter.h"
#include "foundation/row_store.h"

class Database;
class QSqlQuery;

// One `hazineh` (or `bhazineh`) row.
struct ExpenseRecord {
  qint64 code = 0;  // negative for documents of the entry window, 0 the archive marker
  QString kind;  // the type
  qint64 fakcode = 0;  // an invoice's or a construction project's row when not 0
  double naghd = 0;
  double mablagh = 0;
  QString tarikh;  // date-time
  QString sharh;
  double gn = 0;
  QString pardar;  // "پرداختی", "دریافتی"; "بایگانی" on the marker row
  int number = 0;  // row number in the list, from 1

  bool isMarker() const { return code == 0; }
  bool isPhotoReceipt() const { return code > 0; }
  bool isCompacted() const;
  bool isRowDiscount() const;
};
// The row at the query's position, read from expenseColumns() in order.
ExpenseRecord readExpenseRecord(const QSqlQuery& query);
// The live row with this code, or the archived one with `orArchive`.
std::optional<ExpenseRecord> readExpense(Database& db, qint64 code, bool orArchive = false, bool* archived = nullptr);

// The cells of a list row, in this order; the caption is the code.
enum ExpenseColumn : int {
  kExpColCode = 0,
  kExpColFakcode,
  kExpColAmount,
  kExpColSharh,
  kExpColDirection,
  kExpColKind,
  kExpColDate,
  kExpColRow,
  kExpColCash,
  kExpColNonCash,
  kExpenseColumnCount,
};
// The widths "اندازه پيش فرض ستون ها" restores.
QList<int> expenseDefaultColumnWidths();

// A fill's step: runs every 256 rows with the count read so far; false stops
// the fill, keeping the rows read.
using ExpenseFillStep = std::function<bool(int)>;

class ExpenseListModel : public QAbstractTableModel {
 public:
  explicit ExpenseListModel(QObject* parent = nullptr);

  // The header of the type column: "هزینه" or "درآمد".
  void setTitleWord(const QString& word);
  void clear();
  // Appends the rows of a select, numbering them after the rows there are.
  // Gives false when the step stopped it.
  bool append(Database& db, const QString& sql, const QVariantList& values, const ExpenseFillStep& step = {});
  void append(const ExpenseRecord& record);

  // The rows as their values (their texts made for the caller).
  RowRange<ExpenseListModel, ExpenseRecord> rows() const { return RowRange<ExpenseListModel, ExpenseRecord>(this); }
  ExpenseRecord row(int i) const;
  // A row's amount and direction, read without making its texts.
  double amount(int i) const { return rows_[i].mablagh; }
  QStringView direction(int i) const { return texts_.view(rows_[i].pardar); }

  QString cellText(int row, int column) const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 code = 0;
    qint64 fakcode = 0;
    double naghd = 0;
    double mablagh = 0;
    double gn = 0;
    int number = 0;
    TextStore::Ref kind;
    TextStore::Ref tarikh;
    TextStore::Ref sharh;
    TextStore::Ref pardar;
  };

  RowStore<StoredRow> rows_;
  TextStore texts_;
  QString titleWord_;
};

// The list as the filter's confirm fills it: afresh, the archive marker rows
// first (whatever the choices), then the rows the choices select; the archive
// target lists `bhazineh` alone, without markers. Raises DbError and AppError
// (a bound that is no number) to the caller. Gives false when the step
// stopped the fill, keeping the rows read.
bool fillExpenseList(Database& db, ExpenseListModel& model, const ExpenseFilterChoices& c, ExpenseFilterTarget target,
                     const ExpenseFillStep& step = {});

// The sum of the amounts over every row.
double expenseTotal(const ExpenseListModel& model);
// "مجموع مبالغ": over every row with at most one row chosen, else over the
// chosen rows; only the rows of the window's direction count.
double expenseDirectionSum(const ExpenseListModel& model, const QList<int>& chosen, int directionIndex);
// The sum of the amounts of the given rows (the printed list's footer).
double expenseRowsSum(const ExpenseListModel& model, const QList<int>& rows);
