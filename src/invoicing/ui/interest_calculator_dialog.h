#pragma once
// InterestCalculatorDialog — turns a cash price into an installment price
// with a flat monthly interest: the monthly interest, the monthly installment
// and the whole deferred price, worked out again at every key. The
// settlement's "ق" opens it with the invoice total, only to show figures.

#include <QDialog>

class AmountEdit;
class QLineEdit;
class QPushButton;

class InterestCalculatorDialog : public QDialog {
  Q_OBJECT
 public:
  // `saveCaption` empty hides the save button (the figures are only shown).
  InterestCalculatorDialog(double cashPrice, const QString& saveCaption, QWidget* parent = nullptr);

  // The figures again from the four inputs.
  void recalc();
  double deferredTotal() const;

  AmountEdit* edtnaghdi = nullptr;
  AmountEdit* edttedadmah = nullptr;
  AmountEdit* edtbahreh = nullptr;
  AmountEdit* edtpish = nullptr;
  QLineEdit* edtmahaneh = nullptr;
  QLineEdit* edtmablaghbahredmahaneh = nullptr;
  QLineEdit* edtmodatdar = nullptr;
  QPushButton* btnsave = nullptr;
  QPushButton* btncancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // Leaving the rate: a rate not above 0 or above 100 is asked about; No
  // takes the focus back to it.
  void rateLeft(double rate);
  QList<QWidget*> chain() const;
  bool asking_ = false;
};
