#pragma once
// ConsumerPriceWindow — the consumer price of each goods row: a searched list
// of the goods with their prices, and the price of the current row set
// through the shared input box.

#include <QDialog>

#include "goods/consumer_prices.h"

class Database;
class GridSearchFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class ConsumerPriceWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ConsumerPriceWindow(Database& db, QWidget* parent = nullptr);
  ~ConsumerPriceWindow() override;

  // The search box's work: digits find the code, other text the name.
  void search(const QString& text);
  // Asks and stores the price of the current row.
  void setPrice();
  // Reads the list again and returns to the row that was current.
  void refresh();

  ConsumerPriceModel* model() const { return model_; }
  // The article of the current row; 0 for none.
  qint64 currentCode() const;

  QLineEdit* edtSearch = nullptr;
  QToolButton* btnClearSearch = nullptr;
  QTableView* gConsumerPrice = nullptr;
  QPushButton* btnSetPrice = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* lblRefreshNote = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void moveRow(int delta);
  void selectRow(int proxyRow);
  void loadLayout();
  void saveLayout();
  Database& db_;
  ConsumerPriceModel* model_;
  GridSearchFilter* filter_;
};
