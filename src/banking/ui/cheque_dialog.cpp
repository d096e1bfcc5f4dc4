/*
 * Runs the form for one cheque, whether it is posted, changed or only handed back to the caller.
 * The mode decides which banks are offered and what OK does, while stored_ separates a change from
 * a new cheque. Callers construct the dialog, fill it with setStored or setPart if needed, and
 * then run it. Leaving the bank box fills in the number and account; OK checks the form and then
 * posts or simply accepts. The outcome is left in okCan_ and postedCode_ as well as in the dialog
 * result.
 */
#include "banking/ui/cheque_dialog.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "banking/cheque_texts.h"
#include "banking/ui/bank_box.h"
#include "banking/ui/bank_info_dialog.h"
#include "banking/ui/entry_fields.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

ChequeDialog::ChequeDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent)
    : ChequeFormDialog(ctx, mode, book, parent) {
  setObjectName(QStringLiteral("frmcheck"));
  if (mode == kChequePay)
    setWindowTitle(chqtext::payChequeCaption() + book.person);
  else if (mode == kChequeReceive)
    setWindowTitle(chqtext::receiveChequeCaption() + book.person);
  else
    setWindowTitle(chqtext::chequeDialogCaption());

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  tarikhch = new DateEdit(this, true);
  Bank = new BankBox(this);
  shoomarehch = new QLineEdit(this);
  limitToColumn(shoomarehch, QStringLiteral("checkk"), QStringLiteral("shoomarehch"));
  installSelectAllOnce(shoomarehch);  // the next number of the bank's cheques
  sharh = new QLineEdit(this);
  limitToColumn(sharh, QStringLiteral("checkk"), QStringLiteral("sharh"));
  shomarehhesab = new QLineEdit(this);
  limitToColumn(shomarehhesab, QStringLiteral("checkk"), QStringLiteral("shhesab"));
  mablaghch = amountEdit(this);
  Label6 = new QLabel(chqtext::statusLabel(), this);
  edtstatus = new QLineEdit(this);
  edtstatus->setReadOnly(true);
  edtstatus->setFocusPolicy(Qt::NoFocus);
  // The list order is the row order on the form. Making each field its label's buddy lets the
  // label's shortcut reach it.
  const QList<QPair<QLabel*, QWidget*>> rows = {
      {new QLabel(chqtext::entryDateLabel(), this), tarikhvoorood},
      {new QLabel(chqtext::dueDateLabel(), this), tarikhch},
      {new QLabel(chqtext::bankLabel(), this), Bank},
      {new QLabel(chqtext::chequeNumberLabel(), this), shoomarehch},
      {new QLabel(chqtext::descriptionLabel(), this), sharh},
      {new QLabel(chqtext::accountNumberLabel(), this), shomarehhesab},
      {new QLabel(chqtext::amountLabel(), this), mablaghch},
      {Label6, edtstatus}};
  for (int i = 0; i < rows.size(); ++i) {
    rows[i].first->setBuddy(rows[i].second);
    grid->addWidget(rows[i].first, i, 0);
    grid->addWidget(rows[i].second, i, 1);
  }
  grid->setColumnStretch(1, 1);
  // The status row is for stored cheques only; setStored shows it again.
  Label6->hide();
  edtstatus->hide();

  const OkCancel okCancel = addOkCancelRow(layout, this, chqtext::saveChequeButton(), chqtext::cancelButton());
  btnok = okCancel.ok;
  btncan = okCancel.cancel;
  connect(btnok, &QPushButton::clicked, this, &ChequeDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &ChequeDialog::reject);

  // The account number is typed for another's bank; an own account's is its own.
  shomarehhesab->setReadOnly(ownBanks());
  // With own banks Tab skips the account number, but a click still reaches it, for instance to
  // copy it.
  shomarehhesab->setFocusPolicy(ownBanks() ? Qt::ClickFocus : Qt::StrongFocus);
  trimWhileTyping(shoomarehch, true);
  trimWhileTyping(sharh, false);
  trimWhileTyping(shomarehhesab, false);
  // textEdited fires for typing but not for setText, so numbers filled in by bankLeft or setPart
  // do not count as edited by the user.
  for (QLineEdit* e : {shoomarehch, sharh, shomarehhesab})
    connect(e, &QLineEdit::textEdited, this, [this] {
      bolChgShoomareh_ = true;
      edited();
    });
  connect(tarikhch, &QLineEdit::textEdited, this, &ChequeDialog::edited);
  connect(mablaghch, &QLineEdit::textEdited, this, &ChequeDialog::edited);
  // Unlike textEdited, this signal also fires when the program changes the text. setNames blocks
  // it while the list is refilled.
  connect(Bank, &QComboBox::currentTextChanged, this, &ChequeDialog::edited);
  watch({tarikhch, shoomarehch, sharh, shomarehhesab, mablaghch, btnok, btncan});
  reloadBanks();
  setMinimumWidth(440);
}

void ChequeDialog::reloadBanks() {
  Bank->setNames(ownBanks() ? ownBankNames(ctx_.db) : otherBankNames(ctx_.db, book_.person));
}

void ChequeDialog::setStored(const ChequeRecord& stored, bool viewOnly) {
  showStored(stored, viewOnly);
  setWindowTitle((stored.isPaid() ? chqtext::changePaidChequeCaption() : chqtext::changeReceivedChequeCaption()) +
                 stored.esmcode);
  Label6->show();
  edtstatus->show();
  QString status = stored.status;
  // For a deposited or passed cheque the status also names the account, taken from bankhesab.
  if (status == words::chequeDeposited() || status == words::chequePassed()) status += chqtext::in() + stored.bankhesab;
  edtstatus->setText(status);
  tarikhch->setDate(stored.tarikh);
  // findText gives -1 when the cheque's bank is no longer in the list; the edit text set next
  // shows the name all the same.
  Bank->setCurrentIndex(Bank->findText(stored.bank));
  Bank->setEditText(stored.bank);
  shoomarehch->setText(stored.shoomarehch);
  sharh->setText(stored.sharh);
  shomarehhesab->setText(stored.shhesab);
  mablaghch->setValue(stored.mablaghch);
  bolChgShoomareh_ = false;
  // Must stay after the fields are filled, because setting the bank text above already reaches
  // edited().
  btnok->setEnabled(false);
}

void ChequeDialog::setAmount(double amount) { mablaghch->setValue(amount); }
void ChequeDialog::setDescription(const QString& text) { sharh->setText(text); }

formcheckh ChequeDialog::result() const {
  // The values are matched by position: due date, bank, number, description, account, amount. The
  // order must stay that of formcheckh's members.
  return formcheckh{tarikhch->text(), Bank->currentText(), shoomarehch->text(), sharh->text(), shomarehhesab->text(),
                    mablaghch->text()};
}

void ChequeDialog::setPart(const formcheckh& part) {
  fillFromPart(part, tarikhch, Bank, shoomarehch, sharh, shomarehhesab, mablaghch);
  // From here numberEdited() reports only what the user types after the fill.
  bolChgShoomareh_ = false;
}

ChequeEntry ChequeDialog::entry() const {
  ChequeEntry e;
  // Paid or received follows from the mode, as the choice of bank list does, and not from the
  // stored record.
  e.paid = ownBanks();
  e.due = tarikhch->text();
  readEntryFields(e, Bank, shoomarehch, sharh, shomarehhesab, mablaghch);
  return e;
}

// Completes the form from the chosen bank. An own bank must be a known account, and its account
// number always replaces the one shown. Another's bank may be any text: an unknown one is accepted
// silently, and a known one fills the account only if that is empty. In both cases a next cheque
// number is proposed only for a new cheque without a number, so a typed or stored number is never
// overwritten.
void ChequeDialog::bankLeft() {
  const bool newCheque = !stored_;
  if (ownBanks()) {
    const std::optional<OwnBank> bank = leaveOwnBankBox(ctx_.db, Bank, false, [this](const QString& name) {
      // The names are read again only when an account was really posted. leaveOwnBankBox then
      // empties the box, so the user picks the new account from the fresh list.
      if (defineBank(ctx_, this, name)) reloadBanks();
    });
    if (!bank) return;
    shomarehhesab->setText(bank->account);
    if (newCheque && shoomarehch->text().isEmpty()) shoomarehch->setText(nextChequeNumber(bank->lastNumber));
    return;
  }
  QString text = Bank->currentText();
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  if (text != Bank->currentText()) Bank->setEditText(text);
  if (text.isEmpty()) return;
  const std::optional<OtherBank> other = otherBank(ctx_.db, book_.person, text);
  if (!other) return;
  if (newCheque && shoomarehch->text().isEmpty()) shoomarehch->setText(nextChequeNumber(other->lastNumber));
  if (shomarehhesab->text().isEmpty()) shomarehhesab->setText(other->account);
}

void ChequeDialog::rememberNumber() {
  // Nothing of a change is remembered.
  if (stored_) return;
  try {
    // The last argument tells whether the book is the capital ledger, compared without regard to
    // case.
    rememberChequeNumber(ctx_.db, mode_, book_.person, Bank->currentText(), shoomarehch->text(), shomarehhesab->text(),
                         book_.ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) == 0);
  } catch (const std::exception& e) {
    failWith(chqtext::errorCaption(), chqtext::processError(), e);
  }
}

// Checks the form, then branches by mode. The order of the branches matters: plain entry and
// settlement leave first, then the other modes that don't post, so only posting modes reach the
// database write at the end.
void ChequeDialog::btnokClick() {
  // The method is public and can be called without a click, so a disabled button alone would not
  // stop it.
  if (viewOnly_ || !btnok->isEnabled()) return;
  normalizeFormDigits(this);
  ChequeForm form{tarikhvoorood->text(), tarikhch->text(), Bank->currentText(), shoomarehch->text(),
                  sharh->text(),         shomarehhesab->text(), mablaghch->text()};
  const ChequeFormField field = checkChequeForm(ctx_.db, form, bolChgShoomareh_, windowTitle());
  // The check can alter the due date and the bank in `form`. They are written back before any
  // return, because entry() and result() read the fields and not `form`.
  tarikhch->setText(form.due);
  Bank->setEditText(form.bank);
  switch (field) {
    case ChequeFormField::EntryDate: return;
    case ChequeFormField::Due: tarikhch->setFocus(); return;
    case ChequeFormField::Amount: mablaghch->setFocus(); return;
    case ChequeFormField::Bank: Bank->setFocus(); return;
    case ChequeFormField::Number: shoomarehch->setFocus(); return;
    case ChequeFormField::None: break;
  }
  if (chequeModePlain(mode_)) {
    rememberNumber();
    // Tells the caller of plain entry that OK was chosen; reject() sets -4 for a cancelled plain
    // payment.
    okCan_ = -3;
    accept();
    return;
  }
  if (chequeModeSettles(mode_)) {
    rememberNumber();
    accept();
    return;
  }
  if (!chequeModePosts(mode_)) {
    accept();
    return;
  }
  // Without a code nothing was posted: the dialog stays open and the number is not remembered. The
  // number is stored only after a successful posting, so an abandoned attempt does not advance the
  // bank's numbering.
  const std::optional<qint64> code = stored_ ? changeCheque(ctx_, *stored_, entry()) : saveNewCheque(ctx_, entry());
  if (!code) return;
  postedCode_ = *code;
  rememberNumber();
  accept();
}

// Escape ends here too, not only the cancel button, so both leave the same mark.
void ChequeDialog::reject() {
  if (mode_ == kChequePlainPay) okCan_ = -4;
  QDialog::reject();
}

// A read-only account number is left out, so moving through the fields goes from the description
// straight to the amount.
QList<QWidget*> ChequeDialog::chain() const {
  QList<QWidget*> all = {tarikhvoorood, tarikhch, Bank, shoomarehch, sharh};
  if (!shomarehhesab->isReadOnly()) all << shomarehhesab;
  all << mablaghch << btnok << btncan;
  return all;
}

QWidget* ChequeDialog::answeringField() const { return mablaghch; }
QWidget* ChequeDialog::firstField() const { return tarikhch; }
QWidget* ChequeDialog::dateField() const { return tarikhch; }
QComboBox* ChequeDialog::bankBox() const { return Bank; }

bool openChequeForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& cheque,
                         bool archived, QWidget* parent) {
  // The book is copied so that the cheque's own party can replace its person without touching the
  // caller's book.
  StatementBook party = book;
  party.person = cheque.esmcode;
  // A received cheque uses the same mode as a new one; the record given to setStored is what makes
  // OK change it instead of adding another.
  ChequeDialog dialog(ctx, cheque.isPaid() ? kChequeChangePaid : kChequeReceive, party, parent);
  dialog.setStored(cheque, archived);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<formcheckh> askSettlementCheque(const PostingContext& ctx, int mode, const StatementBook& book,
                                              const QString& caption, const formcheckh& start, QWidget* parent) {
  ChequeDialog dialog(ctx, mode, book, parent);
  dialog.setWindowTitle(caption);
  dialog.setPart(start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // exec() only hides the dialog, so its fields can still be read here.
  return dialog.result();
}
