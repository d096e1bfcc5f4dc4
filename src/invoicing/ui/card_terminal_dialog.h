#pragma once
// CardTerminalDialog — "اتصال به پوز": sends an amount to the card terminal
// when it is first activated, shows the amount in the program's unit and the
// state of the payment, and closes itself with the outcome. While a payment
// runs it cannot be closed; "لغو پرداخت" asks the terminal to stop.
//
// Callers make it, may set the address and the unit (the preferences' test),
// run exec() and read formResult(): 1 paid, anything else not paid.

#include <QDialog>
#include <memory>

#include "invoicing/card_terminal.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CardTerminalDialog : public QDialog {
  Q_OBJECT
 public:
  // The dialog of `kind` (1 or 2) for the amount as the program holds it
  // (in the unit of the settings) and the sale id, with the address and unit
  // of the settings. Another kind is refused with "لطفا نوع پوز بانکی را در
  // تنظیمات تعیین نمایید" (AppError).
  static std::unique_ptr<CardTerminalDialog> create(int kind, const QString& amount, const QString& saleId,
                                                    QWidget* parent);
  // The dialog of the settings' kind, whose stored address and unit must pass
  // their checks.
  static std::unique_ptr<CardTerminalDialog> createFromSettings(const QString& amount, const QString& saleId,
                                                                QWidget* parent);

  // Checked, then used for this payment.
  void setAddress(const QString& address);
  void setAmountUnit(int unit);

  int formResult() const { return result_; }
  // How the payment ended (not paid until it has).
  const CardPaymentResult& paymentResult() const { return ended_; }
  bool closePossible() const { return closePossible_; }

  QLabel* lblStatus = nullptr;
  QLineEdit* edtAmount = nullptr;
  QLabel* lblUnit = nullptr;
  QPushButton* btnCan = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  CardTerminalDialog(int kind, double amount, const QString& saleId, QWidget* parent);
  void sendAmount();
  void cancelPayment();
  void paymentEnded(const CardPaymentResult& result);

  int kind_;
  double amount_;
  QString saleId_;
  QString address_;
  int unit_;
  int result_ = 2;
  CardPaymentResult ended_;
  bool closePossible_ = false;
  bool requestSent_ = false;
  std::unique_ptr<CardTerminal> terminal_;
};

// The payment of the quick card settlement: the dialog of the settings shown
// modally; paid only when the terminal reported the payment. A dialog that
// cannot be made raises its message.
CardPaymentResult payOnCardTerminal(const QString& amount, const QString& saleId, QWidget* parent);
