#pragma once
// The goods list: the choices of its filter and sort dialog (kept in the
// settings group "anbar"), the select they make (placeholders and bound
// values only), the rows it reads, and the table model the window shows with
// stock values, totals and colours.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <functional>

#include "foundation/row_store.h"

class Database;

// The choices of the filter and sort dialog. List choices are indexes into
// the dialog's fixed lists.
struct GoodsFilterChoices {
  int sortField = 0;  // انبار, تعداد, سقف, كد, گروه, نام كالا
  int sortDirection = 0;  // صعودی, نزولی
  bool groupOn = false;
  QString group;
  bool autoShow = false;
  bool advancedOpen = false;
  int textField = 0;  // گروه, نام كالا, واحد, واحد دوم
  int likeIndex = 0;  // like, not like
  QString pattern;  // "%" and "_" are the user's wildcards
  int operatorIndex = 0;  // <, <=, <>, =, >, >=
  QString compareValue;
  bool warehouseOn = false;
  QString warehouse;
  int numberField = 0;  // تعداد, جز, سقف, شماره انبار, قیمت خرید, قیمت فروش, كد
  bool reorder = false;  // stock at or below the reorder point
  bool available = false;  // stock above 0
  bool zero = false;  // stock 0 or below
  bool operator==(const GoodsFilterChoices&) const = default;
};

// The fixed lists of the dialog and the columns they stand for.
QStringList goodsSortFieldCaptions();
QStringList goodsSortDirectionCaptions();
QStringList goodsTextFieldCaptions();
QStringList goodsLikeCaptions();
QStringList goodsOperators();
QStringList goodsNumberFieldCaptions();

// The stored choices of `tbl_Pref` group "anbar" (a missing record reads "0").
GoodsFilterChoices loadGoodsFilter(Database& prefDb);
void saveGoodsFilter(Database& prefDb, const GoodsFilterChoices& choices);

// A select with its bound values.
struct GoodsQuery {
  QString sql;
  QVariantList values;
};
// The goods select of the choices. A comparison value that is no number
// raises AppError with the system's text about unreadable digits.
GoodsQuery buildGoodsQuery(Database& db, const GoodsFilterChoices& choices);

// More than one warehouse holds goods (the list shows the warehouse then).
bool hasSeveralWarehouses(Database& db);

// One row of the list as read from `anbar`.
struct GoodsRow {
  qint64 cod = 0;
  QString kala;
  double tedad = 0;
  double ghymat = 0;
  double ghymatf = 0;
  double joz = 1;
  double saghf = 0;
  double p2 = 0;
  double p3 = 0;
  double p4 = 0;
  QString vahed1;
  QString vahed2;
  QString gooroh;
  QString anbarnum;
  QString barcode;
};

// The list's columns, in order.
enum GoodsColumn {
  kColEmpty = 0,
  kColSaleValue = 1,  // ghymatf x tedad
  kColBuyValue = 2,  // ghymat x tedad
  kColSale = 3,
  kColBuy = 4,
  kColGroup = 5,
  kColSaghf = 6,
  kColJoz = 7,
  kColUnit2 = 8,
  kColUnit = 9,
  kColWarehouse = 10,
  kColCode = 11,
  kColCount = 12,
  kColName = 13,
  kColNumber = 14,
  kColBarcode = 15,
  kColP2 = 16,
  kColP3 = 17,
  kColP4 = 18,
  kGoodsColumnCount = 19,
};
QStringList goodsColumnCaptions();
// The widths "اندازه پيش فرض ستون ها" restores.
QList<int> goodsDefaultColumnWidths();

class GoodsListModel : public QAbstractTableModel {
 public:
  explicit GoodsListModel(QObject* parent = nullptr);

  // Runs the select and replaces the rows. With one warehouse a negative
  // stock value shows as 0 and adds nothing to the totals. `step` runs every
  // 256 rows with the count read; false stops the fill, keeping what was read.
  void fill(Database& db, const GoodsQuery& query, bool severalWarehouses, const std::function<bool(int)>& step = {});
  void clear();

  // The rows as their values (their texts made for the caller).
  RowRange<GoodsListModel, GoodsRow> rows() const { return RowRange<GoodsListModel, GoodsRow>(this); }
  GoodsRow row(int i) const;
  // A row's code, name and warehouse, read without making its texts.
  qint64 code(int i) const { return rows_[i].cod; }
  QStringView name(int i) const { return texts_.view(rows_[i].kala); }
  QStringView warehouse(int i) const { return texts_.view(rows_[i].anbarnum); }
  bool severalWarehouses() const { return several_; }
  double saleTotal() const { return saleTotal_; }
  double buyTotal() const { return buyTotal_; }
  // Sale and buy value of a row as shown (0 for a negative stock with one warehouse).
  double saleValue(int i) const;
  double buyValue(int i) const;
  // The cell text of any column.
  QString cellText(int row, int column) const;
  // The row's colour: 0 none, 1 service, 2 low stock, 3 negative stock.
  int colourKind(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 cod = 0;
    double tedad = 0;
    double ghymat = 0;
    double ghymatf = 0;
    double joz = 1;
    double saghf = 0;
    double p2 = 0;
    double p3 = 0;
    double p4 = 0;
    bool nonStock = false;  // of a group that keeps no stock
    TextStore::Ref kala;
    TextStore::Ref vahed1;
    TextStore::Ref vahed2;
    TextStore::Ref gooroh;
    TextStore::Ref anbarnum;
    TextStore::Ref barcode;
  };

  RowStore<StoredRow> rows_;
  TextStore texts_;
  bool several_ = false;
  double saleTotal_ = 0;
  double buyTotal_ = 0;
};

// The list's search box on Enter: the first row whose name equals the text
// (one warehouse), whose code equals it, or whose name and warehouse equal
// the text split at "-انبار" (several warehouses, warehouse in any letter
// case); -1 when none.
int findGoodsRow(const GoodsListModel& model, const QString& text);
// What the search box's history keeps for a row.
QString goodsSearchEntry(const GoodsRow& row, bool severalWarehouses);
