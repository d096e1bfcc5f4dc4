#pragma once
// Tfrmcheck — one cheque: posted on a person's account (new, or the change of
// an open one), handed to an invoice or expense settlement, or typed for a
// caller that reads its fields.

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

class Tfrmcheck : public QDialog {
  Q_OBJECT
 public:
  // `mode` (amal) is one of ChequeDialogMode; the person is the book's.
  Tfrmcheck(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent = nullptr);

  // The change of a stored cheque: its fields, its status shown, OK waiting
  // for an edit; `viewOnly` (an archived one) never posts.
  void setStored(const ChequeRecord& stored, bool viewOnly);
  void setAmount(double amount);
  void setDescription(const QString& sharh);

  // The fields as a settlement part.
  formcheckh result() const;
  // -3 after OK in plain entry, -4 after Cancel there.
  int okCan() const { return okCan_; }
  // The code a posting or change gave, 0 before.
  qint64 postedCode() const { return postedCode_; }
  // The number, description or account was typed since the dialog showed.
  bool numberEdited() const { return bolChgShoomareh_; }

  // OK: the checks with their questions, then by mode the posting, the change
  // or the hand-over, and the bank's number memory.
  void btnokClick();
  // Cancel; in plain entry it is noted for the caller.
  void reject() override;

  QLineEdit* tarikhvoorood = nullptr;
  DateEdit* tarikhch = nullptr;
  BankBox* Bank = nullptr;
  QLineEdit* shoomarehch = nullptr;
  QLineEdit* sharh = nullptr;
  QLineEdit* shomarehhesab = nullptr;
  AmountEdit* mablaghch = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* edtstatus = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool ownBanks() const { return chequeModeOwnBanks(mode_); }
  void edited();
  void bankLeft();
  void reloadBanks();
  void rememberNumber();
  ChequeEntry entry() const;
  QList<QWidget*> chain() const;

  PostingContext ctx_;
  int mode_;
  StatementBook book_;
  std::optional<ChequeRecord> stored_;
  bool viewOnly_ = false;
  bool bolChgShoomareh_ = false;
  bool askWorkingDate_ = true;
  int okCan_ = 0;
  qint64 postedCode_ = 0;
};

// A stored cheque in its dialog for change (paid or received as it is), only
// shown when `archived`; the party is the cheque's own. Gives whether it
// posted.
bool openChequeForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& cheque,
                         bool archived, QWidget* parent);
