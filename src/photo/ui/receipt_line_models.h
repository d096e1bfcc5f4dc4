#pragma once
// The tables of a photo receipt window: its lines (code, name, type, size,
// count, unit, parts, price, VAT, VAT percent, line total, group) and its
// gifts and consumables (name, count, unit, value, line value, description),
// both held in memory until the receipt is saved.

#include <QAbstractTableModel>
#include <QList>

#include "photo/photo_receipt.h"

// The rows of one of the tables; a row knows its own total.
template <class Row>
class PhotoRowsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  const QList<Row>& rows() const { return rows_; }
  void setRows(const QList<Row>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
  void append(const Row& row) {
    beginInsertRows({}, rows_.size(), rows_.size());
    rows_.append(row);
    endInsertRows();
  }
  void removeAt(int row) {
    if (row < 0 || row >= rows_.size()) return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
  }
  double total() const {
    double sum = 0;
    for (const Row& r : rows_) sum += r.total();
    return sum;
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }

 protected:
  QList<Row> rows_;
};

class PhotoLinesModel : public PhotoRowsModel<PhotoReceiptLine> {
 public:
  enum Column { Code, Name, Type, Size, Count, Unit, Joz, Price, Vat, VatPercent, Total, Group, ColumnCount };
  using PhotoRowsModel::PhotoRowsModel;

  const QList<PhotoReceiptLine>& lines() const { return rows_; }
  void setLines(const QList<PhotoReceiptLine>& lines) { setRows(lines); }

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;
};

class PhotoGiftsModel : public PhotoRowsModel<PhotoGiftLine> {
 public:
  enum Column { Name, Count, Unit, Value, LineValue, Description, ColumnCount };
  using PhotoRowsModel::PhotoRowsModel;

  const QList<PhotoGiftLine>& gifts() const { return rows_; }
  void setGifts(const QList<PhotoGiftLine>& gifts) { setRows(gifts); }

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};
