#pragma once
// GoodsTransferDialog — moves a quantity of the selected goods row to the row of the
// same article in another warehouse.

#include <QDialog>

#include "books/postings.h"
#include "goods/goods_list.h"

class AmountEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class GoodsTransferDialog : public QDialog {
  Q_OBJECT
 public:
  GoodsTransferDialog(const PostingContext& ctx, const GoodsRow& source, const QStringList& destinations,
               QWidget* parent = nullptr);

  // The save button's work; the dialog closes after a move.
  void btnSaveClick();

  QLineEdit* edtkala = nullptr;
  QLineEdit* edtoldanbar = nullptr;
  AmountEdit* edttedad = nullptr;
  QComboBox* cmbnewanbar = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  PostingContext ctx_;
  GoodsRow source_;
};
