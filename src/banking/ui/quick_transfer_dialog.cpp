/*
 * Asks for the details of a card or bank transfer and returns them as a settlement part, posting
 * nothing itself. A caller constructs the dialog, calls prepare(), runs it and reads details()
 * after acceptance. Three virtual hooks let the expense variant drop the remembered bank and the
 * controls that go with it. For invoices the dialog can be skipped altogether, and the part is
 * then built from remembered settings.
 */
#include "banking/ui/quick_transfer_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "banking/banking_texts.h"
#include "banking/quick_transfer.h"
#include "banking/ui/bank_combo.h"
#include "banking/ui/bank_info_dialog.h"
#include "books/fiscal_year.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"

QuickTransferDialog::QuickTransferDialog(const PostingContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmQuickTRansfer"));
  setWindowTitle(banktext::quickTransferCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  tarikhch = new DateEdit(this, true);
  shoomarehch = new QLineEdit(this);
  limitToColumn(shoomarehch, QStringLiteral("checkk"), QStringLiteral("shoomarehch"));
  installSelectAllOnce(shoomarehch);  // "0" offered
  const BankPicker picker = makeBankPicker(this);
  DBLookupComboBox1 = picker.combo;
  DBEdit1 = picker.number;
  btnDefineBank = picker.define;
  sharh = new QLineEdit(this);
  limitToColumn(sharh, QStringLiteral("checkk"), QStringLiteral("sharh"));
  CheckBox1 = new QCheckBox(banktext::defaultBankCheck(), this);
  Label1 = new QLabel(banktext::defaultBankNote(), this);
  btnok = captioned(new QPushButton(this), banktext::okCaption());
  btncan = captioned(new QPushButton(this), banktext::cancelCaption());

  auto label = [this](const QString& caption, QWidget* buddy) { return buddyLabel(caption, buddy, this); };
  grid->addWidget(label(banktext::transferDateLabel(), tarikhch), 0, 0);
  grid->addWidget(tarikhch, 0, 1);
  grid->addWidget(label(banktext::numberLabel(), shoomarehch), 1, 0);
  grid->addWidget(shoomarehch, 1, 1);
  grid->addWidget(label(banktext::bankLabel(), DBLookupComboBox1), 2, 0);
  grid->addLayout(picker.row, 2, 1);
  grid->addWidget(new QLabel(banktext::accountNumberLabel(), this), 3, 0);
  grid->addWidget(DBEdit1, 3, 1);
  grid->addWidget(label(banktext::descriptionLabel(), sharh), 4, 0);
  grid->addWidget(sharh, 4, 1);
  grid->addWidget(CheckBox1, 5, 0, 1, 2);
  grid->addWidget(Label1, 6, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  grid->addLayout(buttons, 7, 0, 1, 2);

  connect(btnok, &QPushButton::clicked, this, &QuickTransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnDefineBank, &QToolButton::clicked, this, &QuickTransferDialog::defineBank);
  // The hint appears when the box is ticked, not when it is cleared.
  connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
    if (on) inform(QString(), banktext::defaultBankHint());
  });
  // The two buttons are not watched, so Enter on them keeps its usual effect of pressing them.
  for (QWidget* w : {static_cast<QWidget*>(tarikhch), static_cast<QWidget*>(shoomarehch),
                     static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(sharh)})
    w->installEventFilter(this);
  // Filled here so that prepare() can pick the remembered account by name.
  DBLookupComboBox1->reload(ctx_.db);
}

// Kept apart from the constructor because it calls virtual hooks: during base construction the
// expense overrides would not be reached, and the base versions would run instead.
void QuickTransferDialog::prepare(const QString& description) {
  adjustLayout();
  loadDefaultBank();
  tarikhch->setDate(FiscalYearGuard::today());
  shoomarehch->setText(QStringLiteral("0"));
  sharh->setText(description);
  tarikhch->setFocus();
}

void QuickTransferDialog::loadDefaultBank() {
  const QString remembered = getLastBankQuickTransfer();
  // With nothing remembered, the selection stays as reload() left it.
  if (!remembered.isEmpty()) DBLookupComboBox1->chooseByName(remembered);
}

// Passes on the name of the account together with the state of the check box; the expense dialog
// overrides this with an empty body, so its choice does not alter the invoice setting.
void QuickTransferDialog::saveDefaultBank() {
  const std::optional<BankAccount> bank = DBLookupComboBox1->account();
  rememberQuickTransfer(bank ? bank->name : QString(), CheckBox1->isChecked());
}

void QuickTransferExpenseDialog::adjustLayout() {
  CheckBox1->hide();
  Label1->hide();
}

// Enter moves on just when no modifier is set; whatever enterToNext() does not use goes the normal
// way.
bool QuickTransferDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
      enterToNext(this, static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

// Checks the date first, then the account, and stays open at the first failure. There is no amount
// to check, as the form has no field for one.
void QuickTransferDialog::btnokClick() {
  normalizeFormDigits(this);
  if (!validateShamsiDate(tarikhch, true)) {
    tarikhch->setFocus();
    return;
  }
  if (!DBLookupComboBox1->account()) {
    inform(QString(), banktext::chooseBank());
    return;
  }
  // Remembering the account is a convenience: an AppError here is shown, but the dialog is still
  // accepted and the transfer details are not lost.
  try {
    saveDefaultBank();
  } catch (const AppError& e) {
    fail(QString(), e.text());
  }
  accept();
}

// After OK an account is certain to have been chosen; the empty BankAccount covers a call made
// without one.
formcheckh QuickTransferDialog::details() const {
  const std::optional<BankAccount> bank = DBLookupComboBox1->account();
  return quickTransferPart(tarikhch->text(), shoomarehch->text().trimmed(), bank.value_or(BankAccount{}),
                           sharh->text().trimmed());
}

void QuickTransferDialog::defineBank() {
  if (::defineBank(ctx_, this)) DBLookupComboBox1->reload(ctx_.db);
}

std::optional<formcheckh> askInvoiceCardTransfer(const PostingContext& ctx, const QString& invoiceCaption,
                                                 const QString& invoiceNumber, QWidget* parent) {
  const QString description = invoiceQuickTransferSharh(invoiceCaption, invoiceNumber);
  // The early return skips the dialog and its checks, and passes on an empty result from
  // rememberedQuickTransfer() unchanged.
  if (!quickTransferAsked()) return rememberedQuickTransfer(ctx.db, FiscalYearGuard::today(), description);
  QuickTransferDialog dialog(ctx, parent);
  dialog.prepare(description);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.details();
}

// Does not consult quickTransferAsked(), so a choice to hide the invoice dialog has no effect on
// expenses.
std::optional<formcheckh> askExpenseCardTransfer(const PostingContext& ctx, const QString& expenseDescription,
                                                 QWidget* parent) {
  QuickTransferExpenseDialog dialog(ctx, parent);
  dialog.prepare(expenseQuickTransferSharh(expenseDescription));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.details();
}
