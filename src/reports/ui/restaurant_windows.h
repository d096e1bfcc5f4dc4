#pragma once
// The restaurant's report windows: the kitchen transfers by article and day
// (or month) beside the restaurant's daily sales, the waste likewise, and the
// restaurant's profit (modal).

#include <QDialog>

#include "reports/restaurant_reports.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class KitchenSummaryModel;
class DailySalesModel;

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
