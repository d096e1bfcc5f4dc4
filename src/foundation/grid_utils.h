#pragma once
// Logic shared by the grids and lists of many windows: sums over rows, the
// stored column set of a grid, copying in-memory datasets, column widening
// and stacking of memo boxes.

#include <QAbstractItemModel>
#include <QList>
#include <QString>

class QStandardItemModel;

// An amount cell as a number: its text with thousands separators and
// Persian digits read as an amount; what is no number counts 0.
double cellAmount(const QVariant& value);

// The sum of a column over all rows of a model.
double sumModelColumn(const QAbstractItemModel& model, int column);
// The sum of a column over the given rows.
double sumModelRows(const QAbstractItemModel& model, const QList<int>& rows, int column);

struct SplitSums {
  double matching = 0;  // rows whose key column equals the key value
  double others = 0;
};
// Sums `column` into the rows whose `keyColumn` text equals `keyValue` and the
// rest, over all rows (`allRows`) or only `selectedRows`.
SplitSums sumGridRowsSplit(const QAbstractItemModel& model, int column, int keyColumn, const QString& keyValue,
                           bool allRows, const QList<int>& selectedRows);

// One column of a grid's stored layout.
struct GridColumn {
  QString field;
  QString title;
  int width = 64;
  bool visible = true;
  bool operator==(const GridColumn&) const = default;
};
// The stored column set of a grid, in display order; an empty list when the
// file is missing or unreadable.
QList<GridColumn> loadGridColumns(const QString& path);
// Writes the column set (through a temporary file); false when it failed.
bool saveGridColumns(const QString& path, const QList<GridColumn>& columns);

// Removes every row.
void clearDataSet(QStandardItemModel& model);
// Clears the target and appends every row of the source, cell by position.
void copyDataSet(QStandardItemModel& target, const QAbstractItemModel& source);

// A list column wider than 6 and at most 100 becomes 101 wide; hidden (0 to 6)
// and wide columns keep their width.
int widenedColumnWidth(int width);

// One memo box in the vertical stack: its visibility and height; `top` is set.
struct StackedBox {
  bool visible = true;
  int height = 0;
  int top = 0;
};
// Lays the visible boxes one under the other from `top`; gives the position
// below the last one plus 39.
int stackVisibleMemos(QList<StackedBox>& boxes, int top);
