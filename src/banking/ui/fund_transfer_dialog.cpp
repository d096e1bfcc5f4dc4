/*
 * Collects one fund transfer between a fixed bank account and another side, without posting it.
 * The two factory functions differ only in the direction they pass, which selects the wording and
 * is later copied into the result. OK goes through btnokClick(), which either warns and keeps the
 * dialog open or accepts it. After that the caller reads transfer(), which takes its values
 * straight from the widgets, so the dialog must still exist at that point.
 */
#include "banking/ui/fund_transfer_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/ui/bank_combo.h"
#include "books/fiscal_year.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"

// The dialog is created on the heap: a parent deletes it with itself, and without one the caller
// has to delete it.
FundTransferDialog* FundTransferDialog::createAddition(Database& db, qint64 bankCode, const QString& bankName,
                                                   QWidget* parent) {
  return new FundTransferDialog(db, BankIn, bankCode, bankName, parent);
}

FundTransferDialog* FundTransferDialog::createReduce(Database& db, qint64 bankCode, const QString& bankName,
                                                 QWidget* parent) {
  return new FundTransferDialog(db, BankOut, bankCode, bankName, parent);
}

FundTransferDialog::FundTransferDialog(Database& db, int direction, qint64 bankCode, const QString& bankName,
                                   QWidget* parent)
    : QDialog(parent), direction_(direction), bankCode_(bankCode), selectedBank_(bankName) {
  setObjectName(QStringLiteral("frmTransferBank"));
  setWindowTitle(banktext::fundTransferCaption());
  setLayoutDirection(Qt::RightToLeft);
  // One flag keeps the three captions in step: for a deposit the other side is labelled as the
  // source, for a withdrawal as the destination.
  const bool in = direction == BankIn;
  auto* grid = new QGridLayout(this);
  lblTitle = new QLabel(in ? banktext::depositTitle() : banktext::withdrawalTitle(), this);
  QFont bold = lblTitle->font();
  bold.setBold(true);
  lblTitle->setFont(bold);
  lblTitle->setStyleSheet(QStringLiteral("color: green"));
  lblDesc = new QLabel(in ? banktext::depositDescription(bankName) : banktext::withdrawalDescription(bankName), this);
  lblOther = new QLabel(in ? banktext::fromWord() : banktext::toWord(), this);
  // Shown for information only; it takes no focus and transfer() does not read it.
  edtDate = new QLineEdit(FiscalYearGuard::today(), this);
  edtDate->setReadOnly(true);
  edtDate->setFocusPolicy(Qt::NoFocus);
  edtAmount = new AmountEdit(this);
  edtAmount->setDecimalsAllowed(startupSettings().decimalsAllowed);
  edtAmount->setLayoutDirection(Qt::LeftToRight);
  cmbOther = new BankCombo(this, true);
  cmbOther->setFont(bold);
  cmbOther->reload(db);
  // The account the transfer is for is never its own other side.
  cmbOther->removeItem(cmbOther->findData(bankCode_));
  // Reloading and removing items can leave an entry current, so the selection is cleared last and
  // the user has to pick the other side knowingly.
  cmbOther->setCurrentIndex(-1);
  edtnum = new QLineEdit(QStringLiteral("0"), this);
  limitToColumn(edtnum, QStringLiteral("BankBalanceChg"), QStringLiteral("docNum"), 30);
  edtnum->setLayoutDirection(Qt::LeftToRight);
  installSelectAllOnce(edtnum);  // "0" offered
  btnok = captioned(new QPushButton(this), banktext::okCaption());
  btncan = captioned(new QPushButton(this), banktext::cancelCaption());

  grid->addWidget(lblTitle, 0, 0, 1, 2);
  grid->addWidget(lblDesc, 1, 0, 1, 2);
  grid->addWidget(new QLabel(banktext::dateLabel(), this), 2, 0);
  grid->addWidget(edtDate, 2, 1);
  grid->addWidget(new QLabel(banktext::amountLabel(), this), 3, 0);
  grid->addWidget(edtAmount, 3, 1);
  grid->addWidget(lblOther, 4, 0);
  grid->addWidget(cmbOther, 4, 1);
  grid->addWidget(new QLabel(banktext::documentNumberLabel(), this), 5, 0);
  grid->addWidget(edtnum, 5, 1);
  cmbOther->setMinimumWidth(260);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  grid->addLayout(buttons, 6, 0, 1, 2);
  connect(btnok, &QPushButton::clicked, this, &FundTransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // The date field is left out because it cannot get the focus and so never receives Enter.
  for (QWidget* w : {static_cast<QWidget*>(edtAmount), static_cast<QWidget*>(cmbOther), static_cast<QWidget*>(edtnum)})
    w->installEventFilter(this);
  setTabOrder(edtAmount, cmbOther);
  setTabOrder(cmbOther, edtnum);
  setTabOrder(edtnum, btnok);
  setTabOrder(btnok, btncan);
  edtAmount->setFocus();
}

// Turns a plain Enter in the three watched fields into a step to the next one. A key that is not
// taken here goes on to the field as usual.
bool FundTransferDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      // The box is handled before enterToNext() because the focus reason matters here: a line edit
      // selects its text when focus arrives by Tab.
      if (watched == cmbOther) {
        // As Tab would: the number's text is selected, so typing replaces the "0".
        edtnum->setFocus(Qt::TabFocusReason);
        return true;
      }
      if (enterToNext(this, key)) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FundTransferDialog::btnokClick() {
  // Done before anything is read, so the check below and the later transfer() work on the same
  // normalized digits.
  normalizeFormDigits(this);
  const std::optional<QString> refusal = fundTransferRefusal(cmbOther->chosenId(), bankCode_, edtnum->text());
  if (refusal) {
    warn(QString(), *refusal);
    // The refusal's text decides which field gets the focus. Any reason other than a lacking
    // document number sends the user to the other side, so a new refusal about another field would
    // need its own branch.
    if (*refusal == banktext::noDocumentNumber())
      edtnum->setFocus();
    else
      cmbOther->setFocus();
    return;
  }
  accept();
}

// Reads the fields at the moment of the call, so it gives the confirmed values only after the
// dialog was accepted.
FundTransfer FundTransferDialog::transfer() const {
  FundTransfer t;
  t.direction = direction_;
  t.otherIsCashBox = cmbOther->cashBoxChosen();
  // -1 stands for no chosen id, and otherIsCashBox is set separately from the box's own answer.
  t.otherId = cmbOther->chosenId().value_or(-1);
  t.bankCode = bankCode_;
  t.amount = edtAmount->value();
  // Blanks around the number are dropped only here, so " 12 " is handed on as "12" while the field
  // keeps what was typed.
  t.docNum = edtnum->text().trimmed();
  return t;
}
