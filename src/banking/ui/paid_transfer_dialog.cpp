/*
 * Shows one payment in a form and either posts it or hands its details back to the caller. The
 * free functions at the end build a PaidTransfer from a preset or a statement row, and the
 * constructor turns it into controls, with the bank rows present for bank payments alone. On OK,
 * btnokClick() runs the checks in order and reads the controls back through transfer(). In Entry
 * mode it then saves; in Collect mode it just accepts, and the caller takes part(). The stored
 * transfer_ keeps what the form has no control for, and decides whether OK starts disabled.
 */
#include "banking/ui/paid_transfer_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/ui/bank_combo.h"
#include "banking/ui/bank_info_dialog.h"
#include "books/fiscal_year.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

namespace {

// Carries over the date, number, description and amount. The preset's bank name is not copied, so
// a caller that wants it selected must do so on the finished dialog.
PaidTransfer presetTransfer(const StatementBook& book, const formcheckh& preset, bool fromBank) {
  PaidTransfer t;
  t.book = book;
  t.fromBankAccount = fromBank;
  t.date = preset.tarikhcheck;
  t.number = preset.shoomarehch;
  t.sharh = preset.sharh;
  try {
    t.amount = toFloat(preset.mablagh);
  } catch (const ConversionError&) {
    // An amount text that cannot be converted counts as 0, which the constructor leaves out of the
    // amount field for a new payment.
    t.amount = 0;
  }
  return t;
}

}  // namespace

PaidTransferDialog::PaidTransferDialog(const PostingContext& ctx, const PaidTransfer& transfer, Mode mode,
                                       bool viewOnly, QWidget* parent)
    : QDialog(parent), ctx_(ctx), transfer_(transfer), mode_(mode), viewOnly_(viewOnly) {
  const bool fromBank = transfer.fromBank();
  const bool change = transfer.isChange();
  setObjectName(fromBank ? QStringLiteral("frmphfb") : QStringLiteral("frmph"));
  setLayoutDirection(Qt::RightToLeft);
  setMinimumWidth(480);
  if (fromBank)
    setWindowTitle(banktext::bankTransferCaption());
  else if (change)
    setWindowTitle(banktext::cashTransferChangeCaption());
  else
    setWindowTitle(banktext::cashTransferCaption() + transfer.book.person);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  tarikhvoorood = new QLineEdit(this);
  tarikhvoorood->setReadOnly(true);
  tarikhvoorood->setFocusPolicy(Qt::NoFocus);
  tarikhvoorood->setLayoutDirection(Qt::LeftToRight);
  tarikhch = new DateEdit(this, true);
  shoomarehch = new QLineEdit(this);
  limitToColumn(shoomarehch, QStringLiteral("checkk"), QStringLiteral("shoomarehch"));
  mablaghch = new AmountEdit(this);
  mablaghch->setDecimalsAllowed(startupSettings().decimalsAllowed);
  sharh = new QLineEdit(this);
  limitToColumn(sharh, QStringLiteral("checkk"), QStringLiteral("sharh"));
  for (QLineEdit* e : {shoomarehch, static_cast<QLineEdit*>(mablaghch), sharh}) installSelectAllOnce(e);
  int row = 0;
  // Captures row by reference, and the bank rows below advance the same counter. For cash the
  // amount lands in row 3 and the description in row 4; with a bank, rows 3 and 4 hold the bank
  // and its number, and the amount moves to row 5.
  auto add = [&](const QString& caption, QWidget* w) {
    grid->addWidget(buddyLabel(caption, w, this), row, 0);
    grid->addWidget(w, row++, 1);
  };
  add(banktext::entryDateLabel(), tarikhvoorood);
  add(banktext::transferDateLabel(), tarikhch);
  add(banktext::transferNumberLabel(), shoomarehch);
  if (fromBank) {
    const BankPicker picker = makeBankPicker(this);
    DBLookupComboBox1 = picker.combo;
    DBEdit1 = picker.number;
    btnDefineBank = picker.define;
    grid->addWidget(buddyLabel(banktext::bankLabel(), DBLookupComboBox1, this), row, 0);
    grid->addLayout(picker.row, row++, 1);
    add(banktext::accountNumberLabel(), DBEdit1);
    // The list has to be filled before the stored bank code is looked up in it further down.
    DBLookupComboBox1->reload(ctx_.db);
    connect(btnDefineBank, &QToolButton::clicked, this, &PaidTransferDialog::defineBank);
  }
  add(banktext::amountLabel(), mablaghch);
  add(banktext::descriptionLabel(), sharh);

  const OkCancel buttons = addOkCancelRow(layout, this, change ? banktext::saveChangesCaption() : banktext::saveTransferCaption(),
                                          change ? banktext::backCaption() : banktext::cancelCaption());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, &PaidTransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  // A change keeps its stored entry time, while a new payment takes the current one. This text is
  // what the fiscal year guard tests on OK and what transfer() returns.
  tarikhvoorood->setText(change ? transfer.entryDateTime : ctx_.nowDateTime());
  tarikhch->setDate(transfer.date);
  shoomarehch->setText(transfer.number);
  // A new payment without an amount leaves the field as it is rather than showing 0; a change
  // shows its stored amount even when that is 0.
  if (transfer.amount != 0 || change) mablaghch->setValue(transfer.amount);
  sharh->setText(transfer.sharh);
  // findData() gives -1 for a code that is not in the list, which leaves no bank selected.
  if (fromBank && transfer.bankCode) DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(*transfer.bankCode));
  // A change waits for an edit; a view never posts.
  btnok->setEnabled(!change && !viewOnly);

  // Connected after the fields are filled, so that loading a stored payment does not count as an
  // edit and enable OK.
  for (QLineEdit* e : {static_cast<QLineEdit*>(tarikhch), shoomarehch, static_cast<QLineEdit*>(mablaghch), sharh})
    connect(e, &QLineEdit::textChanged, this, &PaidTransferDialog::edited);
  if (fromBank) connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &PaidTransferDialog::edited);
  for (QLineEdit* e : {shoomarehch, sharh}) installDescriptionRules(e);
  // One list serves both the tab order and the Enter key filter. The bank list goes between number
  // and amount, and must be left out for cash, where its pointer is null.
  QList<QWidget*> chain = {tarikhch, shoomarehch};
  if (fromBank) chain << DBLookupComboBox1;
  chain << mablaghch << sharh << btnok << btncan;
  for (int i = 0; i < chain.size(); ++i) {
    chain[i]->installEventFilter(this);
    if (i > 0) setTabOrder(chain[i - 1], chain[i]);
  }
  // The zero timer fires once the event loop runs, so the focus is set after the constructor has
  // finished.
  QTimer::singleShot(0, tarikhch, [this] { tarikhch->setFocus(); });
}

// Matters for a change alone: a new payment has OK enabled from the start, and a view must keep it
// disabled.
void PaidTransferDialog::edited() {
  if (transfer_.isChange() && !viewOnly_) btnok->setEnabled(true);
}

// Starts from a copy of the transfer passed in, so values without a control, such as the book,
// survive into the saved payment.
PaidTransfer PaidTransferDialog::transfer() const {
  PaidTransfer t = transfer_;
  t.entryDateTime = tarikhvoorood->text();
  t.date = tarikhch->text();
  t.number = shoomarehch->text().trimmed();
  t.amount = mablaghch->value();
  t.sharh = sharh->text().trimmed();
  // Without a bank list the code from transfer_ stays as it was.
  if (DBLookupComboBox1) t.bankCode = DBLookupComboBox1->chosenId();
  return t;
}

// Name and account number are passed as empty strings when the payment is from cash or no account
// is chosen.
formcheckh PaidTransferDialog::part() const {
  const std::optional<BankAccount> bank = DBLookupComboBox1 ? DBLookupComboBox1->account() : std::nullopt;
  return paidTransferPart(transfer(), bank ? bank->name : QString(), bank ? bank->accountNumber : QString());
}

void PaidTransferDialog::defineBank() {
  // The leading :: is needed, because the member of the same name hides the free function. The
  // list is read again just when that function reports true.
  if (::defineBank(ctx_, this)) DBLookupComboBox1->reload(ctx_.db);
}

void PaidTransferDialog::btnokClick() {
  // The method is public and can be called without a click, so the state of the button is tested
  // here too.
  if (viewOnly_ || !btnok->isEnabled()) return;
  // Digits are normalized before the checks, so that the checks and transfer() read the same text.
  normalizeFormDigits(this);
  const QString caption = windowTitle();
  // The guard gets the entry date, not the transfer date. Its refusal arrives as an AppError,
  // shown as a warning, and the dialog stays open.
  try {
    FiscalYearGuard::canInsert_Edit(ctx_.db, tarikhvoorood->text());
  } catch (const AppError& refusal) {
    warn(caption, refusal.text());
    return;
  }
  if (!validateShamsiDate(tarikhch, true)) {
    tarikhch->setFocus();
    return;
  }
  if (!confirmAmount(shortestDecimal(mablaghch->value()), caption)) {
    mablaghch->setFocus();
    return;
  }
  if (DBLookupComboBox1 && !DBLookupComboBox1->account()) {
    inform(QString(), banktext::chooseBank());
    return;
  }
  // In Collect mode the short circuit skips savePaidTransfer(). In Entry mode a save that returns
  // false leaves the dialog open with the input intact.
  if (mode_ == Mode::Collect || savePaidTransfer(ctx_, transfer(), caption)) accept();
}

// Gives the widget that Enter moves to. The plain focus chain also contains disabled widgets, so
// the steps around OK are chosen by hand: with OK disabled, description leads to Cancel, and going
// back from Cancel leads to description. Going back from the transfer date wraps round to Cancel.
QWidget* PaidTransferDialog::next(QWidget* from, bool back) const {
  QWidget* okOrCancel = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
  if (!back) return from == sharh ? okOrCancel : from->nextInFocusChain();
  if (from == tarikhch) return btncan;
  if (from == btncan) return btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(sharh);
  if (from == btnok) return sharh;
  return from->previousInFocusChain();
}

// A key used by handleEnterKey() stops here and does not reach the watched control.
bool PaidTransferDialog::eventFilter(QObject* watched, QEvent* event) {
  if (handleEnterKey(watched, event, btnok, btncan, [this](QWidget* from, bool back) { return next(from, back); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

// QDialog's own handler would press the default button on Enter, so the key is swallowed before it
// gets there. Other keys, Escape among them, keep the standard behaviour.
void PaidTransferDialog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (isEnterKey(event)) return;
  QDialog::keyPressEvent(event);
}

bool openNewCashTransfer(const PostingContext& ctx, const StatementBook& book, QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer(book, {}, false), PaidTransferDialog::Mode::Entry, false, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool openNewBankTransfer(const PostingContext& ctx, const StatementBook& book, const formcheckh& preset,
                         QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer(book, preset, true), PaidTransferDialog::Mode::Entry, false, parent);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

bool openTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row, bool fromBank,
                     QWidget* parent) {
  std::optional<PaidTransferToOpen> open = readPaidTransfer(ctx.db, book, row.fchcode);
  // The row on screen may be older than the database; when no payment is found under its code, the
  // user is told and nothing opens.
  if (!open) {
    fail(banktext::viewOrChangeCaption(), deletedFirstText());
    return false;
  }
  // These must be set before the dialog is built, because the constructor takes its own copy of
  // the transfer. Project and pk come from the statement row and replace whatever was read.
  open->transfer.fromBankAccount = fromBank;
  open->transfer.book.projectId = row.pid;
  open->transfer.book.pk = row.pk;
  PaidTransferDialog dialog(ctx, open->transfer, PaidTransferDialog::Mode::Entry, open->archived, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool openCashTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent) {
  return openTransferRow(ctx, book, row, false, parent);
}

bool openBankTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent) {
  // The table name is compared without regard to case; any other ledger ends with a message and
  // false.
  if (book.ledgerTable.compare(words::ledgerPersons(), Qt::CaseInsensitive) != 0) {
    inform(QString(), banktext::onlyInPersonsBook());
    return false;
  }
  return openTransferRow(ctx, book, row, true, parent);
}

std::optional<formcheckh> askCashTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent) {
  // The book can stay empty, since Collect mode posts nothing.
  PaidTransferDialog dialog(ctx, presetTransfer({}, preset, false), PaidTransferDialog::Mode::Collect, false, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.part();
}

std::optional<formcheckh> askBankTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer({}, preset, true), PaidTransferDialog::Mode::Collect, false, parent);
  // Selected here by name because the preset holds no bank code for the constructor to look up.
  if (!preset.bank.isEmpty()) dialog.DBLookupComboBox1->chooseByName(preset.bank);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.part();
}
