/*
 * Asks for a new bank account's name, number and, when the first fiscal year is active, opening
 * balance, and posts it. The constructor settles whether the balance is shown, and OK later relies
 * on that to decide whether it counts. The dialog is accepted only after createBankAccount
 * succeeded, so an accepted result means that the account exists; defineBank builds its message
 * and return value on this.
 */
#include "banking/ui/bank_info_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "books/fiscal_year.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"

BankInfoDialog::BankInfoDialog(const PostingContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmBankInfo"));
  setWindowTitle(banktext::bankInfoCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  edtBankName = new QLineEdit(this);
  limitToColumn(edtBankName, QStringLiteral("bank"), QStringLiteral("Esmbank"));
  edtAccNO = new QLineEdit(this);
  limitToColumn(edtAccNO, QStringLiteral("bank"), QStringLiteral("shhesab"));
  edtAccNO->setLayoutDirection(Qt::LeftToRight);
  edtInitBalance = new AmountEdit(this);
  edtInitBalance->setDecimalsAllowed(true);
  edtInitBalance->setLayoutDirection(Qt::LeftToRight);
  edtInitBalance->setText(QStringLiteral("0"));
  lblInitBalance = new QLabel(banktext::openingBalanceLabel(), this);
  grid->addWidget(new QLabel(banktext::bankNameLabel(), this), 0, 0);
  grid->addWidget(edtBankName, 0, 1);
  grid->addWidget(new QLabel(banktext::accountNumberLabel(), this), 1, 0);
  grid->addWidget(edtAccNO, 1, 1);
  grid->addWidget(lblInitBalance, 2, 0);
  grid->addWidget(edtInitBalance, 2, 1);
  edtBankName->setMinimumWidth(260);
  btnok = captioned(new QPushButton(this), banktext::saveBankButton());
  btncan = captioned(new QPushButton(this), banktext::cancelCaption());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  grid->addLayout(buttons, 3, 0, 1, 2);
  connect(btnok, &QPushButton::clicked, this, &BankInfoDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  // The opening balance is asked only in the first fiscal year.
  bool firstYear = false;
  // If the year can't be determined, the balance stays hidden and the account can still be
  // defined, with an opening balance of 0.
  try {
    firstYear = FiscalYearGuard::isFirstYearActive(ctx_.db);
  } catch (const std::exception&) {
    firstYear = false;
  }
  lblInitBalance->setVisible(firstYear);
  edtInitBalance->setVisible(firstYear);
  // The cast gives the three pointers one common type, which the braced list needs. The filter
  // serves both Enter and the trimming of blanks.
  for (QLineEdit* e : {edtBankName, edtAccNO, static_cast<QLineEdit*>(edtInitBalance)}) e->installEventFilter(this);
  edtBankName->setFocus();
}

bool BankInfoDialog::eventFilter(QObject* watched, QEvent* event) {
  // A key that enterToNext has handled stops here; passed on, Enter could also press the dialog's
  // default button.
  if (event->type() == QEvent::KeyPress && enterToNext(this, static_cast<QKeyEvent*>(event))) return true;
  // Blanks at both ends go when the name or the number is left.
  if (event->type() == QEvent::FocusOut && (watched == edtBankName || watched == edtAccNO)) {
    auto* edit = static_cast<QLineEdit*>(watched);
    // setText moves the cursor and clears the undo history, so it is called only when there are
    // blanks to remove.
    if (edit->text() != edit->text().trimmed()) edit->setText(edit->text().trimmed());
  }
  return QDialog::eventFilter(watched, event);
}

// Checks the name first and stops at the first empty field, so one message shows at a time. A text
// of blanks counts as empty.
bool BankInfoDialog::validateBankInfo() {
  if (edtBankName->text().trimmed().isEmpty()) {
    warn(QString(), banktext::noBankName());
    edtBankName->setFocus();
    return false;
  }
  if (edtAccNO->text().trimmed().isEmpty()) {
    warn(QString(), banktext::noAccountNumber());
    edtAccNO->setFocus();
    return false;
  }
  return true;
}

void BankInfoDialog::btnokClick() {
  // Comes before the fields are read, so that the checks and the posting see the same normalized
  // digits.
  normalizeFormDigits(this);
  if (!validateBankInfo()) return;
  NewBankAccount account;
  account.name = edtBankName->text().trimmed();
  account.accountNumber = edtAccNO->text().trimmed();
  // isHidden() tells whether the field itself was hidden by the constructor; isVisible() would
  // also be false whenever the dialog is not on screen.
  account.openingBalance = edtInitBalance->isHidden() ? 0 : edtInitBalance->value();
  // On failure the dialog stays open with the typed values, ready for another try.
  if (!createBankAccount(ctx_, account, BankSource::Dialog)) {
    edtBankName->setFocus();
    return;
  }
  accept();
}

bool defineBank(const PostingContext& ctx, QWidget* parent, const QString& name) {
  BankInfoDialog dialog(ctx, parent);
  dialog.edtBankName->setText(name);
  if (dialog.exec() != QDialog::Accepted) return false;
  inform(QString(), banktext::bankDefined());
  return true;
}
