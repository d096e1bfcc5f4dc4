#pragma once
// BulkPriceDialog — changes one price column of the goods chosen in the goods
// list: by a percent of itself or a fixed amount (upper row), or a sale price
// from the buy price (lower row).

#include <QDialog>
#include <functional>

class AmountEdit;
class Database;
class QComboBox;
class QLabel;
class QPushButton;

class BulkPriceDialog : public QDialog {
  Q_OBJECT
 public:
  // `codes` gives the codes of the rows chosen at the moment of confirming.
  BulkPriceDialog(Database& db, std::function<QList<qint64>()> codes, bool allRows, QWidget* parent = nullptr);

  // The confirm buttons of the two rows; give the rows changed, -1 for none.
  int confirmUpper();
  int confirmLower();

  QComboBox* cmbType = nullptr;
  AmountEdit* edtBuy = nullptr;
  QComboBox* cmbBuy = nullptr;
  QPushButton* btnUpper = nullptr;
  QComboBox* cmbType2 = nullptr;
  AmountEdit* edtBuy2 = nullptr;
  QComboBox* cmbBuy2 = nullptr;
  QPushButton* btnLower = nullptr;
  QLabel* lblAll = nullptr;
  QLabel* lblSelected = nullptr;

 private:
  int confirm(bool lower);
  Database& db_;
  std::function<QList<qint64>()> codes_;
  bool multiPrice_;
};
