#pragma once
// ChequeDialog — one cheque: posted on a person's account (new, or the change of
// an open one), handed to an invoice or expense settlement, or typed for a
// caller that reads its fields.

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

class ChequeDialog : public ChequeFormDialog {
  Q_OBJECT
 public:
  // `mode` (amal) is one of ChequeDialogMode; the person is the book's.
  ChequeDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent = nullptr);

  // The change of a stored cheque: its fields, its status shown, OK waiting
  // for an edit; `viewOnly` (an archived one) never posts.
  void setStored(const ChequeRecord& stored, bool viewOnly);
  void setAmount(double amount);
  void setDescription(const QString& sharh);

  // The fields as a settlement part, and the fields filled from one (those
  // the part has).
  formcheckh result() const;
  void setPart(const formcheckh& part);
  // The number, description or account was typed since the dialog showed.
  bool numberEdited() const { return bolChgShoomareh_; }

  // OK: the checks with their questions, then by mode the posting, the change
  // or the hand-over, and the bank's number memory.
  void btnokClick();
  // Cancel; in plain entry it is noted for the caller.
  void reject() override;

  DateEdit* tarikhch = nullptr;
  BankBox* Bank = nullptr;
  QLineEdit* shoomarehch = nullptr;
  QLineEdit* sharh = nullptr;
  QLineEdit* shomarehhesab = nullptr;
  AmountEdit* mablaghch = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* edtstatus = nullptr;

 protected:
  QWidget* firstField() const override;
  QComboBox* bankBox() const override;
  void bankLeft() override;
  QList<QWidget*> chain() const override;
  QWidget* answeringField() const override;
  bool offersWorkingDate() const override { return chequeModePosts(mode_); }
  QWidget* dateField() const override;

 private:
  bool ownBanks() const { return chequeModeOwnBanks(mode_); }
  void reloadBanks();
  void rememberNumber();
  ChequeEntry entry() const;

  bool bolChgShoomareh_ = false;
};

// A stored cheque in its dialog for change (paid or received as it is), only
// shown when `archived`; the party is the cheque's own. Gives whether it
// posted.
bool openChequeForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& cheque,
                         bool archived, QWidget* parent);

// A cheque of an invoice or expense settlement in one of the settlement modes,
// on the book's person, started from `start` (a line being changed: all its
// fields; a new one: its description). Posts nothing; nothing when cancelled.
std::optional<formcheckh> askSettlementCheque(const PostingContext& ctx, int mode, const StatementBook& book,
                                              const QString& caption, const formcheckh& start, QWidget* parent);
