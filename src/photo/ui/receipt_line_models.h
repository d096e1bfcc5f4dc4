#pragma once
// The tables of a photo receipt window: its lines (code, name, type, size,
// count, unit, parts, price, VAT, VAT percent, line total, group) and its
// gifts and consumables (name, count, unit, value, line value, description),
// both held in memory until the receipt is saved.

#include <QAbstractTableModel>
#include <QList>

#include "photo/photo_receipt.h"

class PhotoLinesModel : public QAbstractTableModel {
 public:
  enum Column { Code, Name, Type, Size, Count, Unit, Joz, Price, Vat, VatPercent, Total, Group, ColumnCount };
  using QAbstractTableModel::QAbstractTableModel;

  const QList<PhotoReceiptLine>& lines() const { return lines_; }
  void setLines(const QList<PhotoReceiptLine>& lines);
  void append(const PhotoReceiptLine& line);
  void removeAt(int row);
  double total() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  QList<PhotoReceiptLine> lines_;
};

class PhotoGiftsModel : public QAbstractTableModel {
 public:
  enum Column { Name, Count, Unit, Value, LineValue, Description, ColumnCount };
  using QAbstractTableModel::QAbstractTableModel;

  const QList<PhotoGiftLine>& gifts() const { return gifts_; }
  void setGifts(const QList<PhotoGiftLine>& gifts);
  void append(const PhotoGiftLine& gift);
  void removeAt(int row);
  double total() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QList<PhotoGiftLine> gifts_;
};
