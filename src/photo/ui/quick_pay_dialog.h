#pragma once
// PhotoQuickPayDialog — the quick settlement of a photo receipt (F5 and F7 of
// the receipt windows): cash, or a card payment or transfer into one bank
// account with its details when wanted, and the discount. Its choices are
// kept for the next opening (`Pref_Mng`). It writes no document; the receipt
// window turns the choice into cash or one transfer line and saves.

#include <QDialog>
#include <optional>

#include "photo/receipt_settlement.h"

class BankCombo;
class AmountEdit;
class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class PhotoQuickPayDialog : public QDialog {
  Q_OBJECT
 public:
  // `sharh`: the description a transfer takes ("قبض شماره " + the number);
  // `discount`: the receipt's discount.
  PhotoQuickPayDialog(Database& db, const QString& sharh, double discount, QWidget* parent = nullptr);

  // What was chosen, once confirmed.
  QuickPayChoice choice() const;
  // "تاييد": a card or transfer needs a bank and a valid date; the choices
  // are kept.
  void confirmPay();
  // "تعريف بانک جديد": the bank dialog, then the list read again.
  void defineNewBank();

  QWidget* pnlKind = nullptr;
  QComboBox* cmbPayKind = nullptr;
  AmountEdit* edtDiscount = nullptr;
  QWidget* pnlBank = nullptr;
  BankCombo* lkBank = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QCheckBox* chkShowDetail = nullptr;
  QWidget* pnlTransferDetail = nullptr;
  DateEdit* tarikhch = nullptr;
  QLineEdit* shoomarehch = nullptr;
  QLineEdit* sharh = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCan = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutPayKind();
  Database& db_;
  bool shown_ = false;
};

// The quick pay dialog; nothing when cancelled.
std::optional<QuickPayChoice> askPhotoQuickPay(Database& db, const QString& sharh, double discount,
                                               QWidget* parent = nullptr);

// What the receipt window hands the quick settlement.
struct PhotoQuickPayRequest {
  QString receiptNumber;
  bool paying = false;  // the receipt pays ("پرداختی"), else receives
  double prepayment = 0;
  double total = 0;
  // The remainder the receipt window shows (F7 opens no dialog at 0).
  double remainder = 0;
  PhotoSettlement current;
};

// How a quick settlement ended.
enum class QuickPayOutcome {
  Cancelled,  // nothing changes
  FocusPrepayment,  // the prepayment of 0 or less was not confirmed: nothing changes, the prepayment takes the focus
  NotCovered,  // the prepayment is not covered (told): the settlement changed, the receipt is not saved
  Save,  // the settlement is ready: the receipt is saved
};
struct QuickPayResult {
  QuickPayOutcome outcome = QuickPayOutcome::Cancelled;
  PhotoSettlement settlement;  // the receipt's settlement afterwards
};

// F5 after the receipt's checks: the question about a prepayment of 0 or
// less, the dialog (none for a prepayment of 0), then the uncovered
// prepayment paid the chosen way.
QuickPayResult settlePhotoPrepayment(Database& db, const PhotoQuickPayRequest& request, QWidget* parent = nullptr);
// F7 after the receipt's checks: with a remainder other than 0 the dialog,
// its discount, then the rest of the total paid the chosen way. The receipt
// window then shows a remainder of 0 and saves.
QuickPayResult settlePhotoInFull(Database& db, const PhotoQuickPayRequest& request, QWidget* parent = nullptr);
