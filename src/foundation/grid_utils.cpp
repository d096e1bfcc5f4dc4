/*
 * Works on grid data through the item model interface, so the sums do not depend on a particular
 * model class. Each sum reads the edit role and passes the cell through cellAmount, which turns
 * unreadable content into 0 instead of stopping the total. The column layout goes to and from a
 * JSON array whose order is the display order.
 */
#include "foundation/grid_utils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>

#include "foundation/db/judged_files.h"
#include "foundation/text/values.h"

double cellAmount(const QVariant& value) {
  // Values that are not text go by Qt's own conversion; an invalid or inconvertible one, such as
  // an empty cell, counts 0.
  if (value.typeId() != QMetaType::QString) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0;
  }
  try {
    return toFloat(value.toString().trimmed());
  } catch (const ConversionError&) {
    return 0;
  }
}

double sumModelColumn(const QAbstractItemModel& model, int column) {
  double sum = 0;
  for (int r = 0; r < model.rowCount(); ++r) sum += cellAmount(model.data(model.index(r, column), Qt::EditRole));
  return sum;
}

double sumModelRows(const QAbstractItemModel& model, const QList<int>& rows, int column) {
  double sum = 0;
  for (int r : rows) sum += cellAmount(model.data(model.index(r, column), Qt::EditRole));
  return sum;
}

SplitSums sumGridRowsSplit(const QAbstractItemModel& model, int column, int keyColumn, const QString& keyValue,
                           bool allRows, const QList<int>& selectedRows) {
  QList<int> rows = selectedRows;
  // With allRows the given selection is replaced, not added to, so no row is counted twice.
  if (allRows) {
    rows.clear();
    for (int r = 0; r < model.rowCount(); ++r) rows << r;
  }
  SplitSums sums;
  for (int r : rows) {
    const double v = cellAmount(model.data(model.index(r, column), Qt::EditRole));
    // The key is compared as exact text, case and spaces included; a numeric key is compared by
    // its string form.
    if (model.data(model.index(r, keyColumn), Qt::EditRole).toString() == keyValue)
      sums.matching += v;
    else
      sums.others += v;
  }
  return sums;
}

QList<GridColumn> loadGridColumns(const QString& path) {
  JudgedFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
  QList<GridColumn> columns;
  // Text that is no JSON array gives an empty array here, and so an empty list.
  for (const QJsonValue& v : doc.array()) {
    const QJsonObject o = v.toObject();
    // A missing width reads as 64 and a missing visible as true, the same defaults as
    // GridColumn's. The keys must match those saveGridColumns writes.
    columns << GridColumn{o.value(QStringLiteral("field")).toString(), o.value(QStringLiteral("title")).toString(),
                          o.value(QStringLiteral("width")).toInt(64), o.value(QStringLiteral("visible")).toBool(true)};
  }
  return columns;
}

bool saveGridColumns(const QString& path, const QList<GridColumn>& columns) {
  QJsonArray array;
  for (const GridColumn& c : columns)
    array.append(QJsonObject{{QStringLiteral("field"), c.field},
                             {QStringLiteral("title"), c.title},
                             {QStringLiteral("width"), c.width},
                             {QStringLiteral("visible"), c.visible}});
  JudgedSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QJsonDocument(array).toJson());
  return f.commit();
}

void clearDataSet(QStandardItemModel& model) { model.removeRows(0, model.rowCount()); }

void copyDataSet(QStandardItemModel& target, const QAbstractItemModel& source) {
  // The target is emptied before the source is read, so the two must not be the same model.
  clearDataSet(target);
  // Columns are only added: a target wider than the source keeps its extra ones, left without
  // items in the new rows.
  if (target.columnCount() < source.columnCount()) target.setColumnCount(source.columnCount());
  for (int r = 0; r < source.rowCount(); ++r) {
    QList<QStandardItem*> items;
    for (int c = 0; c < source.columnCount(); ++c) {
      auto* item = new QStandardItem;
      // Only the edit role is copied, which a standard item also shows as its display text;
      // colours, alignment and other roles stay behind.
      item->setData(source.data(source.index(r, c), Qt::EditRole), Qt::EditRole);
      items << item;
    }
    // The model takes ownership of the items here.
    target.appendRow(items);
  }
}

// At the edges: 6 stays 6, 7 and 100 both become 101, 150 stays 150.
int widenedColumnWidth(int width) { return (width > 6 && width <= 100) ? 101 : width; }

int stackVisibleMemos(QList<StackedBox>& boxes, int top) {
  int y = top;
  for (StackedBox& b : boxes) {
    // A hidden box takes no room and keeps its old top. From top 10 with heights 20, a hidden one
    // and 30, the tops are 10 and 30 and the result is 60 + 39 = 99.
    if (!b.visible) continue;
    b.top = y;
    y += b.height;
  }
  return y + 39;
}
