#pragma once
// Tfrmhavaleh — a bank transfer or card payment received into one of the
// business's bank accounts: posted on a person's account (new, or the change
// of a stored one), checked and handed to a settlement, or, in its reduced
// form, the bank picker of the cheque register.

#include <QDialog>

#include "banking/cheque_entry.h"
#include "banking/settlement_types.h"
#include "persons/statement.h"

class AmountEdit;
class BankBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmhavaleh : public QDialog {
  Q_OBJECT
 public:
  // `mode` (amalh): kTransferReceive, kTransferChange, kTransferPick or
  // kTransferPlain; the person is the book's.
  Tfrmhavaleh(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent = nullptr);

  // The change of a stored transfer; `viewOnly` (an archived one) never posts.
  void setStored(const ChequeRecord& stored, bool viewOnly);
  // The register's bank picker: only the entry date, the bank (labelled
  // `bankLabel`) and its account number; neither date nor amount is checked.
  void setBankPicker(const QString& bankLabel);
  // The amount and description a caller fills in.
  void setAmount(double amount);
  void setDescription(const QString& sharh);

  // The fields as a settlement part.
  formcheckh result() const;
  QString bankName() const;
  // -3 after OK in plain entry, -4 after Cancel.
  int okCan() const { return okCan_; }
  // The code the posting or change gave, 0 before.
  qint64 postedCode() const { return postedCode_; }

  // OK: the checks, then by mode the posting, the change, or the close.
  void btnokClick();
  // Cancel; in plain entry it is noted for the caller.
  void reject() override;

  QLineEdit* tarikhvoorood = nullptr;
  DateEdit* htarikh = nullptr;
  QLineEdit* Hnum = nullptr;
  BankBox* hbank = nullptr;
  QLineEdit* Hshhesab = nullptr;
  AmountEdit* Hmablagh = nullptr;
  QLineEdit* Hsharh = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void edited();
  void bankLeft();
  void reloadBanks();
  TransferEntry entry() const;
  QList<QWidget*> chain() const;

  PostingContext ctx_;
  int mode_;
  StatementBook book_;
  std::optional<ChequeRecord> stored_;
  bool viewOnly_ = false;
  bool picker_ = false;
  bool askWorkingDate_ = true;
  int okCan_ = 0;
  qint64 postedCode_ = 0;
  QList<QLabel*> labels_;
};

// A stored received transfer in its dialog for change, only shown when
// `archived`; the party is the transfer's own. Gives whether it posted.
bool openTransferForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& transfer,
                           bool archived, QWidget* parent);
