#pragma once
// The restaurant's report windows: the kitchen transfers by article and day
// (or month) beside the restaurant's daily sales, the waste likewise, and the
// restaurant's profit (modal).

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>

#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "reports/restaurant_reports.h"
#include "reports/restaurant_texts.h"

class QCheckBox;
class QSortFilterProxyModel;
class QSplitter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

// The values the report grids sort by at a click on a column title: numbers
// as numbers, not as their texts.
inline constexpr int kSortRole = Qt::UserRole;

// The transfers or waste by article and date.
class KitchenSummaryModel : public QAbstractTableModel {
 public:
  enum Column { Kid = 0, Kala, Tkh, St1, St2, Sk, Count };
  using QAbstractTableModel::QAbstractTableModel;
  void setRows(QList<KitchenSummaryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const QList<KitchenSummaryRow>& rows() const { return rows_; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Count; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    const KitchenSummaryRow& r = rows_.at(index.row());
    if (role == Qt::DisplayRole) {
      switch (index.column()) {
        case Kid: return QString::number(r.kid);
        case Kala: return r.kala;
        case Tkh: return r.tkh;
        case St1: return goods::numberText(r.st1);
        case St2: return goods::numberText(r.st2);
        case Sk: return formatAmount(r.sk);
        default: return QVariant();
      }
    }
    if (role == kSortRole) {
      switch (index.column()) {
        case Kid: return r.kid;
        case Kala: return r.kala;
        case Tkh: return r.tkh;
        case St1: return r.st1;
        case St2: return r.st2;
        case Sk: return r.sk;
        default: return QVariant();
      }
    }
    if (role == Qt::ForegroundRole && r.st1 <= 0) return QColor(Qt::red);
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
      case Kid: return resttext::colCode();
      case Kala: return resttext::colName();
      case Tkh: return resttext::colDate();
      case St1: return resttext::colUnits();
      case St2: return resttext::colCartons();
      case Sk: return resttext::colTotal();
      default: return QVariant();
    }
  }

 private:
  QList<KitchenSummaryRow> rows_;
};

// The restaurant's sales by date and order item.
class DailySalesModel : public QAbstractTableModel {
 public:
  enum Column { Kid = 0, Esm, Tkh, SumTedad, SumMablagh, Count };
  using QAbstractTableModel::QAbstractTableModel;
  void setRows(QList<DailySaleRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const QList<DailySaleRow>& rows() const { return rows_; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Count; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    const DailySaleRow& r = rows_.at(index.row());
    if (role == Qt::DisplayRole) {
      switch (index.column()) {
        case Kid: return QString::number(r.kid);
        case Esm: return r.esm;
        case Tkh: return r.tkh;
        case SumTedad: return goods::numberText(r.sumtedad);
        case SumMablagh: return formatAmount(r.summablagh);
        default: return QVariant();
      }
    }
    if (role == kSortRole) {
      switch (index.column()) {
        case Kid: return r.kid;
        case Esm: return r.esm;
        case Tkh: return r.tkh;
        case SumTedad: return r.sumtedad;
        case SumMablagh: return r.summablagh;
        default: return QVariant();
      }
    }
    if (role == Qt::ForegroundRole && r.sumtedad <= 0) return QColor(Qt::red);
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
      case Kid: return resttext::colCode();
      case Esm: return resttext::colOrder();
      case Tkh: return resttext::colDate();
      case SumTedad: return resttext::colQuantity();
      case SumMablagh: return resttext::colAmount();
      default: return QVariant();
    }
  }

 private:
  QList<DailySaleRow> rows_;
};


class RestaurantReportWindow : public QDialog {
  Q_OBJECT
 public:
  // Transfers (with the daily sales) or waste.
  RestaurantReportWindow(Database& db, KitchenBook book, QWidget* parent = nullptr);

  // The date choice, then the report.
  void btnokClick();
  // The report of the range (`from` empty: every row).
  void loadReport(const RestaurantRange& range);
  void printSummary();
  void printDaily();

  KitchenSummaryModel* summary() const { return summary_; }
  DailySalesModel* daily() const { return daily_; }

  QPushButton* btnok = nullptr;
  QLineEdit* edtt1 = nullptr;
  QLineEdit* edtt2 = nullptr;
  QCheckBox* chkmonth = nullptr;
  QTableView* dgkitchen = nullptr;
  QLineEdit* edtsumtrans = nullptr;
  QPushButton* btnprint = nullptr;
  QTableView* DBGrid1 = nullptr;
  QLineEdit* edtsumsell = nullptr;
  QPushButton* BitBtn1 = nullptr;
  // Between the transfers and the daily sales; the daily grid's height is kept.
  QSplitter* splitter = nullptr;

 protected:
  // The grids' column widths (and the daily grid's height) come back as they
  // were left, and are kept when the window closes.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Database& db_;
  KitchenBook book_;
  RestaurantRange range_;
  KitchenSummaryModel* summary_;
  DailySalesModel* daily_ = nullptr;
};

class RestaurantProfitDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RestaurantProfitDialog(Database& db, QWidget* parent = nullptr);

  void BtnSearchClick();
  // Fills the lists line by line; a line that cannot be read stops there with
  // its error, the lines before it stay.
  void loadProfit(const RestaurantRange& range);

  QLabel* Label5 = nullptr;
  QTreeWidget* ListView2 = nullptr;
  QTreeWidget* ListView3 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* BtnSearch = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  Database& db_;
};
