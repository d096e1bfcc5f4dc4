#pragma once
// GoodsItemDialog — the goods item dialog: defines a goods or service row of one
// warehouse, or changes the row the goods list opened it on.

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "books/postings.h"
#include "goods/goods_item.h"

class AmountEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class GoodsItemDialog : public QDialog {
  Q_OBJECT
 public:
  // `shownBy`: 0 a purchase invoice, 1 another invoice, 2 the goods list.
  GoodsItemDialog(const PostingContext& ctx, int shownBy, QWidget* parent = nullptr);

  // New-item mode: the group list, the next code, and the code that tells
  // the close whether anything was saved.
  void prepareNew(bool service = false);
  // Change mode on a row read by openGoodsChange.
  void prepareChange(const GoodsChangeOpening& opening);
  // After a save in new-item mode the dialog stays open for the next item.
  void setStayOpenAfterSave(bool on) { stayOpen_ = on; }
  bool isChange() const { return change_.has_value(); }

  // The values of the controls as the logic takes them.
  GoodsItemForm formValues() const;
  void setFormValues(const GoodsItemForm& form);
  // What the last save wrote; 0 when nothing was saved.
  qint64 savedCode() const { return savedCode_; }
  int savedCount() const { return savedCount_; }

  // The file of warehouse names offered in the warehouse box.
  static QString warehouseListPath();

  QLineEdit* edtesm = nullptr;
  QLineEdit* edtcode = nullptr;
  QComboBox* edtanbarnum = nullptr;
  QComboBox* cmbgooroh = nullptr;
  AmountEdit* edtsaghf = nullptr;
  QLineEdit* edtvahed = nullptr;
  QLineEdit* edtvahed2 = nullptr;
  AmountEdit* edtjoz = nullptr;
  AmountEdit* edtkharid = nullptr;
  AmountEdit* edtfoorosh = nullptr;
  QLineEdit* edtbarcode = nullptr;
  AmountEdit* edtP2 = nullptr;
  AmountEdit* EdtP3 = nullptr;
  AmountEdit* edtP4 = nullptr;
  QLabel* lblP2 = nullptr;
  QLabel* lblP3 = nullptr;
  QLabel* lblP4 = nullptr;
  QAction* mnuMultiPrice = nullptr;  // the configuration menu's switch of the prices and the manual code
  QLineEdit* edtUserCode = nullptr;
  QComboBox* cmbVAT = nullptr;
  AmountEdit* edtVATPercent = nullptr;
  QCheckBox* chkVATIcnluded = nullptr;
  QLineEdit* edtMoadianCode = nullptr;
  AmountEdit* edtInitCount = nullptr;
  QRadioButton* radArticle1 = nullptr;
  QRadioButton* radService1 = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncancel = nullptr;
  QPushButton* btnInitStock = nullptr;
  QLabel* lblAdminOnly = nullptr;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Lays the side panel out as the settings say (the prices and the VAT).
  virtual void setupVATPanel();

 private:
  void btnokClick();
  void focusField(GoodsField field);
  void showInitialStock();
  void groupChanged();
  void kindClicked(bool service);
  void warehouseLeft();
  void removeWarehouse();
  void saveWarehouseList();
  void barcodeLeft();
  // The boxes Enter walks, in order: those shown and enabled are reached,
  // whatever is left empty.
  QList<QWidget*> enterChain() const;

  PostingContext ctx_;
  int shownBy_;
  bool stayOpen_ = false;
  std::optional<GoodsChange> change_;
  qint64 cancelTag_ = 0;
  qint64 savedCode_ = 0;
  int savedCount_ = 0;
  // While the dialog is open its saves' changes wait; done() lets them go.
  std::optional<ChangeHold> hold_{std::in_place};
  QWidget* sidePanel_ = nullptr;
  QWidget* vatWidgets_ = nullptr;
  QLabel* lblInitCount_ = nullptr;
  QLabel* lblInitUnit_ = nullptr;
  QLabel* lblBarcode_ = nullptr;
  QLabel* lblWarehouse_ = nullptr;
  QLabel* lblSaghf_ = nullptr;
};

// The dialog every place that defines or changes an article opens: the goods
// item dialog, or the edition's own form when its installer set a maker (the
// photo studio's article form).
using GoodsItemDialogMaker = std::function<GoodsItemDialog*(const PostingContext& ctx, int shownBy, QWidget* parent)>;
void setGoodsItemDialogMaker(GoodsItemDialogMaker maker);
std::unique_ptr<GoodsItemDialog> makeGoodsItemDialog(const PostingContext& ctx, int shownBy, QWidget* parent);
