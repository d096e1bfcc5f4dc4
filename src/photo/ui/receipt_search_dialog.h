#pragma once
// ReceiptSearchDialog — the search of the photo receipts list ("مرتب سازي"):
// the order, three ranges of dates (entry, action, delivery) each switched on
// by its box, one family of receipts, and the four kinds. OK checks the
// dates of the ranges that are on and that a kind is ticked.

#include <QDialog>
#include <optional>

#include "photo/receipt_list.h"

class DateEdit;
class DateSpinner;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class ReceiptSearchDialog : public QDialog {
  Q_OBJECT
 public:
  ReceiptSearchDialog(const ReceiptSearchChoices& choices, QWidget* parent = nullptr);

  // What the controls hold.
  ReceiptSearchChoices choices() const;
  // "تاييد": digits made Latin, the dates of every range that is on checked
  // (a refused date takes the focus), a kind needed; then the dialog closes
  // with OK.
  void confirm();

  QComboBox* cmbSort = nullptr;
  QCheckBox* chkEnter = nullptr;
  DateEdit* edtEnter1 = nullptr;
  DateEdit* edtEnter2 = nullptr;
  DateSpinner* udEnter1 = nullptr;
  DateSpinner* udEnter2 = nullptr;
  QLabel* lblEnter = nullptr;
  QCheckBox* chkAction = nullptr;
  DateEdit* edtAction1 = nullptr;
  DateEdit* edtAction2 = nullptr;
  DateSpinner* upAction1 = nullptr;
  DateSpinner* upAction2 = nullptr;
  QLabel* lblAction = nullptr;
  QCheckBox* chkDeliver = nullptr;
  DateEdit* edtDeliver1 = nullptr;
  DateEdit* edtDeliver2 = nullptr;
  DateSpinner* upDeliver1 = nullptr;
  DateSpinner* upDeliver2 = nullptr;
  QLabel* lblDeliver = nullptr;
  QCheckBox* chkReceiptKind = nullptr;
  QComboBox* cmbReceiptKind = nullptr;
  QCheckBox* chkBuy = nullptr;
  QCheckBox* chkSell = nullptr;
  QCheckBox* chkRetBuy = nullptr;
  QCheckBox* chkRetSell = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCan = nullptr;

 protected:
  // Enter moves on to the next control, Shift+Enter back; on a button Enter
  // presses it.
  void keyPressEvent(QKeyEvent* event) override;
};

// The dialog on `preset`; the choices after OK, nothing when cancelled.
std::optional<ReceiptSearchChoices> askReceiptSearch(const ReceiptSearchChoices& preset, QWidget* parent = nullptr);
