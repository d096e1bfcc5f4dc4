/*
 * Takes the details of a bank transfer and, depending on the mode, posts it, changes a stored one
 * or just hands the fields back. The constructor builds the controls, and setStored(), setPart()
 * or the single setters fill them before the dialog runs. On OK, btnokClick() checks the form and
 * then branches on mode_: the plain and pick modes accept at once, the others save through
 * entry(). Outcome values such as okCan_ and postedCode_ are left in the object for the caller.
 * chain() and firstField() adapt to the shortened form that setBankPicker() makes.
 */
#include "banking/ui/transfer_dialog.h"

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
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/entry_aids.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

TransferDialog::TransferDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent)
    : ChequeFormDialog(ctx, mode, book, parent) {
  setObjectName(QStringLiteral("frmhavaleh"));
  setWindowTitle(mode == kTransferReceive ? chqtext::receiveTransferCaption() + book.person
                                          : chqtext::transferDialogCaption());

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  htarikh = new DateEdit(this, true);
  Hnum = new QLineEdit(this);
  limitToColumn(Hnum, QStringLiteral("checkk"), QStringLiteral("shoomarehch"));
  installSelectAllOnce(Hnum);
  hbank = new BankBox(this);
  Hshhesab = new QLineEdit(this);
  Hshhesab->setReadOnly(true);
  // Tab passes over the account number, but a click can still focus it, for instance to copy the
  // text. bankLeft() fills it.
  Hshhesab->setFocusPolicy(Qt::ClickFocus);
  Hmablagh = amountEdit(this);
  Hsharh = new QLineEdit(this);
  limitToColumn(Hsharh, QStringLiteral("checkk"), QStringLiteral("sharh"));
  // Each label is tied to its field as buddy and kept in labels_, which is how setBankPicker()
  // later finds the label of a field.
  const QList<QPair<QString, QWidget*>> rows = {
      {chqtext::entryDateLabel(), tarikhvoorood}, {chqtext::transferDateLabel(), htarikh},
      {chqtext::transferNumberLabel(), Hnum},     {chqtext::bankLabel(), hbank},
      {chqtext::accountNumberLabel(), Hshhesab},  {chqtext::amountLabel(), Hmablagh},
      {chqtext::descriptionLabel(), Hsharh}};
  for (int i = 0; i < rows.size(); ++i) {
    auto* label = new QLabel(rows[i].first, this);
    label->setBuddy(rows[i].second);
    labels_ << label;
    grid->addWidget(label, i, 0);
    grid->addWidget(rows[i].second, i, 1);
  }
  grid->setColumnStretch(1, 1);

  const OkCancel okCancel = addOkCancelRow(layout, this, chqtext::saveButton(), chqtext::cancelButton());
  btnok = okCancel.ok;
  btncan = okCancel.cancel;
  connect(btnok, &QPushButton::clicked, this, &TransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &TransferDialog::reject);

  trimWhileTyping(Hnum, true);
  trimWhileTyping(Hsharh, false);
  // textEdited fires on typing but not on setText(), so filling these fields from code is not
  // taken for an edit. The bank box below has no such distinction: currentTextChanged also fires
  // when code changes it.
  for (QLineEdit* e : QList<QLineEdit*>{htarikh, Hnum, Hmablagh, Hsharh})
    connect(e, &QLineEdit::textEdited, this, &TransferDialog::edited);
  connect(hbank, &QComboBox::currentTextChanged, this, &TransferDialog::edited);
  watch(chain());
  reloadBanks();
  setMinimumWidth(420);
}

void TransferDialog::reloadBanks() { hbank->setNames(ownBankNames(ctx_.db)); }

void TransferDialog::setStored(const ChequeRecord& stored, bool viewOnly) {
  showStored(stored, viewOnly);
  setWindowTitle(chqtext::changeReceivedTransferCaption());
  htarikh->setDate(stored.tarikh);
  Hnum->setText(stored.shoomarehch);
  // findText() gives -1 for a bank that is no longer in the list. setEditText() then still shows
  // the stored name, so opening the transfer does not lose it.
  hbank->setCurrentIndex(hbank->findText(stored.bank));
  hbank->setEditText(stored.bank);
  Hshhesab->setText(stored.shhesab);
  Hmablagh->setValue(stored.mablaghch);
  Hsharh->setText(stored.sharh);
  // Comes last because filling the bank box above triggers edited(); a stored transfer has to
  // start with OK disabled.
  btnok->setEnabled(false);
}

// Reduces the form to the bank and its account number, beside the entry date. The hidden fields
// remain as objects and are still read by result() and entry(), while picker_ tells the form check
// and firstField() about the shorter form.
void TransferDialog::setBankPicker(const QString& bankLabel) {
  picker_ = true;
  for (QWidget* w : {static_cast<QWidget*>(htarikh), static_cast<QWidget*>(Hnum), static_cast<QWidget*>(Hmablagh),
                     static_cast<QWidget*>(Hsharh)}) {
    w->hide();
    for (QLabel* l : labels_)
      if (l->buddy() == w) l->hide();
  }
  for (QLabel* l : labels_)
    if (l->buddy() == hbank) l->setText(bankLabel);
  setMinimumWidth(506);
  adjustSize();
}

void TransferDialog::setAmount(double amount) { Hmablagh->setValue(amount); }
void TransferDialog::setDescription(const QString& sharh) { Hsharh->setText(sharh); }

// The values are matched by position: date, bank, number, description, account, amount. All of
// them are text, so two swapped entries would still compile.
formcheckh TransferDialog::result() const {
  return formcheckh{htarikh->text(), hbank->currentText(), Hnum->text(), Hsharh->text(), Hshhesab->text(),
                    Hmablagh->text()};
}

void TransferDialog::setPart(const formcheckh& part) {
  fillFromPart(part, htarikh, hbank, Hnum, Hsharh, Hshhesab, Hmablagh);
}

QString TransferDialog::bankName() const { return hbank->currentText(); }

TransferEntry TransferDialog::entry() const {
  TransferEntry e;
  e.date = htarikh->text();
  readEntryFields(e, hbank, Hnum, Hsharh, Hshhesab, Hmablagh);
  return e;
}

void TransferDialog::bankLeft() {
  // The callback offers the bank dialog for the name it is given and reloads the names when a bank
  // was defined.
  const std::optional<OwnBank> bank = leaveOwnBankBox(ctx_.db, hbank, true, [this](const QString& name) {
    if (defineBank(ctx_, this, name)) reloadBanks();
  });
  // Without a matching bank the account number already shown is left alone.
  if (bank) Hshhesab->setText(bank->account);
}

void TransferDialog::btnokClick() {
  if (viewOnly_ || !btnok->isEnabled()) return;
  normalizeFormDigits(this);
  QString date = htarikh->text();
  // The first field that fails ends the attempt, with the focus moved to it; a failed entry date
  // returns without moving the focus.
  switch (checkTransferForm(ctx_.db, tarikhvoorood->text(), hbank->currentText(), date, Hmablagh->text(), picker_)) {
    case TransferFormField::EntryDate: return;
    case TransferFormField::Bank: hbank->setFocus(); return;
    case TransferFormField::Date: htarikh->setFocus(); return;
    case TransferFormField::Amount: Hmablagh->setFocus(); return;
    case TransferFormField::None: break;
  }
  // Written back so that entry() and result(), which read the field, use the same date text that
  // came out of the check.
  htarikh->setText(date);
  // Plain mode posts nothing and marks its acceptance with -3, as against the -4 that reject()
  // sets.
  if (mode_ == kTransferPlain) {
    okCan_ = -3;
    accept();
    return;
  }
  // Pick mode leaves the posting to the caller, which reads the fields through result().
  if (mode_ == kTransferPick) {
    accept();
    return;
  }
  const bool construction = startupSettings().edition == Edition::Construction;
  // The presence of a stored record, not the mode, decides between changing and saving anew.
  const std::optional<qint64> code = stored_ ? changeTransfer(ctx_, *stored_, entry(), construction)
                                             : saveNewTransfer(ctx_, entry(), construction);
  // An empty result means nothing was posted: the dialog stays open, and postedCode_ is set just
  // after a success.
  if (!code) return;
  postedCode_ = *code;
  accept();
}

// Overridden so that Escape records -4 as well as the Cancel button; both end up here.
void TransferDialog::reject() {
  okCan_ = -4;
  QDialog::reject();
}

// isHidden() is true for widgets hidden explicitly, so the fields count even while the dialog
// itself is not yet on screen. With isVisible() the list built in the constructor would be empty.
QList<QWidget*> TransferDialog::chain() const {
  QList<QWidget*> all = {htarikh, Hnum, hbank, Hmablagh, Hsharh, btnok, btncan};
  QList<QWidget*> shown;
  for (QWidget* w : all)
    if (!w->isHidden()) shown << w;
  return shown;
}

QWidget* TransferDialog::firstField() const {
  return picker_ ? static_cast<QWidget*>(hbank) : static_cast<QWidget*>(htarikh);
}
QWidget* TransferDialog::dateField() const { return htarikh; }
QComboBox* TransferDialog::bankBox() const { return hbank; }

bool openTransferForChange(const PostingContext& ctx, const StatementBook& book, const ChequeRecord& transfer,
                           bool archived, QWidget* parent) {
  StatementBook party = book;
  // Works on a copy of the book, since the party must be the one stored with the transfer rather
  // than the one the book names.
  party.person = transfer.esmcode;
  TransferDialog dialog(ctx, kTransferChange, party, parent);
  dialog.setStored(transfer, archived);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<formcheckh> askSettlementTransfer(const PostingContext& ctx, const StatementBook& book,
                                                const QString& caption, const formcheckh& start, QWidget* parent) {
  TransferDialog dialog(ctx, kTransferPick, book, parent);
  // Replaces the title that the constructor chose from the mode.
  dialog.setWindowTitle(caption);
  dialog.setPart(start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.result();
}
