#pragma once
// GoodsImportDialog — the import of goods from a workbook: the user tells in
// which column each field of an article stands and picks the workbook; the
// rows that pass the checks are imported together and the rows refused are
// listed with their reasons.

#include <QDialog>
#include <functional>

#include "books/postings.h"
#include "goods/goods_import.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class GoodsImportDialog : public QDialog {
  Q_OBJECT
 public:
  GoodsImportDialog(const PostingContext& ctx, QWidget* parent = nullptr);

  // Where the workbook comes from: the file dialog, or what a test gives.
  void setFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }
  GoodsImportColumns columns() const;
  // Whether an import ran in this dialog.
  bool imported() const { return bolInterActive_; }

  void btnOKClick();
  void btnAdvClick();

  QComboBox* cmbArticleName = nullptr;
  QComboBox* cmbVahed1 = nullptr;
  QComboBox* cmbBuyPrice = nullptr;
  QComboBox* cmbSellPrice = nullptr;
  QComboBox* cmbInitCount = nullptr;
  QLabel* lblInitCount = nullptr;
  QLabel* lblInitNote = nullptr;
  QComboBox* cmbVahed2 = nullptr;
  QComboBox* cmbNesbateVahed = nullptr;
  QLabel* lblNesbateVahed = nullptr;
  QComboBox* cmbSellPrice2 = nullptr;
  QComboBox* cmbSellPrice3 = nullptr;
  QComboBox* cmbSellPrice4 = nullptr;
  QComboBox* cmbUserCode = nullptr;
  QComboBox* cmbBarcode = nullptr;
  QComboBox* cmbSaghf = nullptr;
  QComboBox* cmbGooroh = nullptr;
  QComboBox* cmbInven = nullptr;
  QWidget* pnlAdvance = nullptr;
  QLabel* lbl = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCan = nullptr;
  QPushButton* btnAdv = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void setInputsEnabled(bool on);
  void updateVisibility();
  void recentre();

  PostingContext ctx_;
  std::function<QString()> chooseFile_;
  bool bolInterActive_ = false;
};
