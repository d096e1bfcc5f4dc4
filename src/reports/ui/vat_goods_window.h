#pragma once
// VatGoodsWindow — the VAT type of each goods row: the goods listed by type,
// group and warehouse and searched by code or name; the type of the current
// row or of every listed row changed.

#include <QDialog>

#include "reports/vat_goods_types.h"

class Database;
class GridSearchFilter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class VatGoodsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit VatGoodsWindow(Database& db, QWidget* parent = nullptr);
  ~VatGoodsWindow() override;

  // Reads the list again under the filters, keeping the current row.
  void refresh();
  void search(const QString& text);
  // "ثبت تغييرات": the current row's type.
  void saveCurrent();
  // "تغيير دادن وضعيت تمامي کالا ها": every listed row's type.
  void changeAll();

  VatGoodsModel* model() const { return model_; }
  // The rows the list shows, in their order.
  QList<qint64> listedCodes() const;
  qint64 currentCode() const;

  QLineEdit* edtSearch = nullptr;
  QComboBox* cmbRep = nullptr;
  QComboBox* cmbgooroh = nullptr;
  QComboBox* cmbanbar = nullptr;
  QTableView* DBGrid1 = nullptr;
  QComboBox* cmbVAT = nullptr;
  QLabel* memDesc = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnAll = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void selectRow(int proxyRow);
  void moveRow(int delta);
  void showExplanation();
  VatGoodsFilter filter() const;
  Database& db_;
  VatGoodsModel* model_;
  GridSearchFilter* filter_;
};
