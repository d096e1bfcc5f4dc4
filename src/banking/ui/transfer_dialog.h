#pragma once
// TransferDialog — a bank transfer or card payment received into one of the
// business's bank accounts: posted on a person's account (new, or the change
// of a stored one), checked and handed to a settlement, or, in its reduced
// form, the bank picker of the cheque register.

#include "banking/cheque_entry.h"
#include "banking/settlement_types.h"
#include "banking/ui/entry_fields.h"
#include "persons/statement.h"

class AmountEdit;
class BankBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TransferDialog : public ChequeFormDialog {
  Q_OBJECT
 public:
  // `mode` (amalh): kTransferReceive, kTransferChange, kTransferPick or
  // kTransferPlain; the person is the book's.
  TransferDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent = nullptr);

  // The change of a stored transfer; `viewOnly` (an archived one) never posts.
  void setStored(const ChequeRecord& stored, bool viewOnly);
  // The register's bank picker: only the entry date, the bank (labelled
  // `bankLabel`) and its account number; neither date nor amount is checked.
  void setBankPicker(const QString& bankLabel);
  // The amount and description a caller fills in.
  void setAmount(double amount);
  void setDescription(const QString& sharh);

  // The fields as a settlement part, and the fields filled from one (those
  // the part has).
  formcheckh result() const;
  void setPart(const formcheckh& part);
  QString bankName() const;

  // OK: the checks, then by mode the posting, the change, or the close.
  void btnokClick();
  // Cancel; in plain entry it is noted for the caller.
  void reject() override;

  DateEdit* htarikh = nullptr;
  QLineEdit* Hnum = nullptr;
  BankBox* hbank = nullptr;
  QLineEdit* Hshhesab = nullptr;
  AmountEdit* Hmablagh = nullptr;
  QLineEdit* Hsharh = nullptr;

 protected:
  QWidget* firstField() const override;
  QComboBox* bankBox() const override;
  void bankLeft() override;
  QList<QWidget*> chain() const override;
  bool offersWorkingDate() const override { return mode_ == kTransferReceive; }
  QWidget* dateField() const override;

 private:
  void reloadBanks();
  TransferEntry entry() const;

  bool picker_ = false;
  QList<QLabel*> labels_;
};

// A stored received transfer in its dialog for change, only shown when
// `archived`; the party is the transfer's own. Gives whether it posted.
bool openTransferForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& transfer,
                           bool archived, QWidget* parent);

// A transfer received on an invoice or expense settlement (the picker mode),
// started from `start` (a line being changed: all its fields; a new one: its
// description). Posts nothing; nothing when cancelled.
std::optional<formcheckh> askSettlementTransfer(const PostingContext& ctx, const StatementBook& book,
                                                const QString& caption, const formcheckh& start, QWidget* parent);
