#pragma once
// MarketerDialog — the marketer of an invoice: the person (code and name,
// picked from the marketers' group), the calculation kind of the commission
// and, for a commission typed by hand, its amount. OK gives Accepted; the
// remove button gives kRemoved.

#include <QDialog>

#include "invoicing/marketer.h"

class AmountEdit;
class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class MarketerDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRemoved = 7;

  // `mode`: DocNew or DocChange, the invoice's.
  MarketerDialog(Database& db, int mode, QWidget* parent = nullptr);

  // The dialog shows the invoice's marketer (none: the remembered kind).
  void setMarketer(const MarketerChoice& marketer);
  // The marketer chosen; `wageAmount` is the typed amount for kind 1.
  MarketerChoice marketer() const;
  int getWageCalcKind() const;
  void setWageCalcKind(int calcKind);

  void BitBtn1Click();
  void cmbCalcKindChange();
  // A key typed into the code or the name: the person picker.
  void pickPerson(QLineEdit* edit);

  QLineEdit* edtMarketerCode = nullptr;
  QLineEdit* edtMarketerName = nullptr;
  QComboBox* cmbCalcKind = nullptr;
  QWidget* pnlAmount = nullptr;
  QLabel* lblWage = nullptr;
  AmountEdit* edtWageAmount = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* btnConfig = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Database& db_;
  int mode_;
  QString oldValCode_;
  QString oldValName_;
  QString previousMarketerCode_;
  int previousCalcKind_ = 0;
};
