#pragma once
// The day book's list: journal rows with the running total after each row,
// filled in one pass (the debit and credit columns and the row number are
// made when shown); the sum box over the selected rows and the colour of the
// cash-box balance.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <functional>

#include "expenses/day_book_filter.h"
#include "expenses/journal_rows.h"
#include "foundation/row_store.h"

class Database;

// The list's columns, in order.
enum DayBookColumn {
  kDbColKey = 0,
  kDbColMoojodi = 1,
  kDbColTotal = 2,  // running total after the row
  kDbColCredit = 3,
  kDbColDebit = 4,
  kDbColSharh = 5,
  kDbColDate = 6,
  kDbColBook = 7,
  kDbColKarkard = 8,
  kDbColAmal = 9,
  kDbColUser = 10,
  kDbColRow = 11,
  kDbColOther = 12,
  kDayBookColumnCount = 13,
};
// Captions; column 2 reads "موجودی" with `balanceCaption`, else "مجموع".
QStringList dayBookColumnCaptions(bool balanceCaption = false);
// The widths "default column widths" restores (hidden details).
QList<int> dayBookDefaultColumnWidths();

class DayBookModel : public QAbstractTableModel {
 public:
  explicit DayBookModel(QObject* parent = nullptr);

  void clear();
  // Appends rows; the running total goes on from the last row's.
  void appendRows(const QList<JournalRow>& rows);
  // Runs the select and appends its rows the same way. `step` runs every 256
  // rows with the count appended so far; false stops the fill, keeping what
  // was read.
  void append(Database& db, const DayBookQuery& query, const std::function<bool(int)>& step = {});

  // Column 2's caption: "موجودی" on the cash and bank tabs.
  void setBalanceCaption(bool on);
  bool balanceCaption() const { return balanceCaption_; }

  // The row as its values (its texts made for the caller).
  JournalRow row(int i) const;
  // A row's signed amount, read without making its texts.
  double amount(int i) const { return rows_[i].amount; }
  double runningTotal(int i) const { return rows_[i].total; }
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // A row as the list keeps it: its numbers with the running total after it,
  // and its texts in `texts_`.
  struct StoredRow {
    qint64 keylid = 0;
    double moojodi = 0;
    double amount = 0;
    double total = 0;
    TextStore::Ref tarikh;
    TextStore::Ref amal;
    TextStore::Ref sharh;
    TextStore::Ref nov;
    TextStore::Ref karkard;
    TextStore::Ref user;
    TextStore::Ref other;
  };
  double lastTotal() const { return rows_.empty() ? 0 : rows_.back().total; }

  RowStore<StoredRow> rows_;
  TextStore texts_;
  bool balanceCaption_ = false;
};

// Fills the day book's list for the choices: emptied, then the carry-forward
// rows unless archived rows are listed, then the filter's rows. Raises the
// query's errors to the caller, the rows read so far staying.
void fillDayBook(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                 const std::function<bool(int)>& step = {});

// The debit and credit sums of the sum box: over every row when fewer than
// two rows are selected, else over the selected ones.
struct DayBookSums {
  double debit = 0;
  double credit = 0;  // without its sign
};
DayBookSums dayBookSums(const DayBookModel& model, const QList<int>& selectedRows);
// The sum box's four lines: the debit sum and "بدهكار", the credit sum and
// "بستانكار", a rule of 75 tatweels, the absolute difference and the greater
// side's word (none when they are equal).
QString dayBookSumText(const DayBookSums& sums);
// The printed list's footer: the debit and credit sums of the rows that print,
// then the cash box's balance text `cashText` after its caption.
QString dayBookPrintFooter(const DayBookModel& model, const QList<int>& printed, const QString& cashText);

// The cash-box balance's colour: red below 0, blue above, black at 0.
QColor cashBalanceColour(double balance);
