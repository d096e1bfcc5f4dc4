#pragma once
// The VAT type of each goods row (`anbar.VATType`: 0 exempt, 1 included in the
// price, 2 added on invoices): the list with its filters, and the change of
// one row or of every listed row. The VAT pseudo-article is never listed nor
// changed. The changes need the right of the VAT reports' actions; the
// services check it themselves.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "goods/goods_item.h"

class Database;
class GridSearchFilter;

// The type's text in the list ("VATTypeStr").
QString vatTypeText(int type);
// The type box's item text of a type (0 to 2).
QString vatTypeBoxText(int type);
// The explanation the memo shows for the type box's index (-1: none chosen).
QString vatTypeExplanation(int index);

// The filters of the list. `typeIndex` is the type filter's item: 0 lists
// every row, i lists `VATType` = i - 1; an empty group or warehouse lists all.
struct VatGoodsFilter {
  int typeIndex = 0;
  QString group;
  QString warehouse;
};

// An `anbar` row with its key, its columns those the goods writers store.
struct VatGoodsRow : GoodsItem {
  qint64 cod = 0;
};

std::vector<VatGoodsRow> loadVatGoods(Database& db, const VatGoodsFilter& filter);
// The goods groups and the warehouses the filters offer after their first item.
QStringList vatGoodsGroups(Database& db);
QStringList vatGoodsWarehouses(Database& db);

// Sets one row's type. Raises AppError with the system's refusal without the
// right, and the "changed by others" error when the row is gone.
void setGoodsVatType(Database& db, qint64 cod, int type);
// Sets the type of every row given, in one transaction: all of them or none.
// Gives the number changed.
int setGoodsVatTypes(Database& db, const QList<qint64>& cods, int type);
// The bulk button: nothing without rows; without a type (-1) the system's
// message; else the warning and the two questions, and only after two Yes the
// change of the given rows. Gives true when they changed.
bool changeListedVatTypes(Database& db, const QList<qint64>& cods, int type);

enum VatGoodsColumn {
  kVgRow = 0,
  kVgCod,
  kVgKala,
  kVgTypeText,
  kVgTedad,
  kVgGhymat,
  kVgVahed1,
  kVgVahed2,
  kVgJoz,
  kVgKharab,
  kVgSaghf,
  kVgGooroh,
  kVgGhymatf,
  kVgAnbarnum,
  kVgBarcode,
  kVgP2,
  kVgP3,
  kVgP4,
  kVgUserCode,
  kVgType,
  kVatGoodsColumnCount
};
// The stored field name of each column.
extern const char* const kVatGoodsFields[kVatGoodsColumnCount];

class VatGoodsModel : public QAbstractTableModel {
 public:
  explicit VatGoodsModel(QObject* parent = nullptr);
  void load(Database& db, const VatGoodsFilter& filter);
  const VatGoodsRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  int rowOfCode(qint64 cod) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<VatGoodsRow> rows_;
};

// The search box: a text of digits (Persian ones count) shows the row of that
// code, any other text the rows whose name holds every word; empty shows all.
// Gives the text as the box should show it (Latin digits).
QString applyVatGoodsSearch(GridSearchFilter& filter, const QString& text);
void setVatGoodsColumnKinds(GridSearchFilter& filter);
