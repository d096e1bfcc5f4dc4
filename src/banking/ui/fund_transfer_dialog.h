#pragma once
// FundTransferDialog — the other side, amount and document number of a fund
// transfer into or out of one bank account: the cash box or another account.
// The bank accounts window posts what it collected.

#include <QDialog>
#include <optional>

#include "banking/fund_transfers.h"

class AmountEdit;
class BankCombo;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;

class FundTransferDialog : public QDialog {
  Q_OBJECT
 public:
  // A deposit into the account (createAddition) or a withdrawal from it (createReduce).
  static FundTransferDialog* createAddition(Database& db, qint64 bankCode, const QString& bankName,
                                          QWidget* parent = nullptr);
  static FundTransferDialog* createReduce(Database& db, qint64 bankCode, const QString& bankName,
                                        QWidget* parent = nullptr);

  // OK: an other side chosen, not the account itself, a document number.
  void btnokClick();
  // The transfer as typed, once the dialog was confirmed (its operation word
  // and date-time are the poster's).
  FundTransfer transfer() const;

  QLabel* lblTitle = nullptr;
  QLabel* lblDesc = nullptr;
  QLabel* lblOther = nullptr;
  QLineEdit* edtDate = nullptr;
  AmountEdit* edtAmount = nullptr;
  BankCombo* cmbOther = nullptr;
  QLineEdit* edtnum = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FundTransferDialog(Database& db, int direction, qint64 bankCode, const QString& bankName, QWidget* parent);
  int direction_;
  qint64 bankCode_;
  QString selectedBank_;
};
