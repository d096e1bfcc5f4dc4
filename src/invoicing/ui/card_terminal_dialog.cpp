/*
 * Carries one card payment through a modal dialog. The first activation of the window calls
 * sendAmount(), which makes the terminal and starts the payment; the terminal's finished signal
 * leads to paymentEnded(), which stores the outcome, shows its notice and ends the dialog. Until
 * closePossible_ is set, close events and reject() are turned away. Address and unit are read when
 * the amount goes out, so they must be set before exec().
 */
#include "invoicing/ui/card_terminal_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "invoicing/card_terminal_texts.h"

std::unique_ptr<CardTerminalDialog> CardTerminalDialog::create(int kind, const QString& amount, const QString& saleId,
                                                               QWidget* parent) {
  // Refused before a dialog exists, so kind_ holds one of these two values in every instance; the
  // constructor is private and called only here.
  if (kind != static_cast<int>(TerminalKind::CodeReply) && kind != static_cast<int>(TerminalKind::FieldReply))
    throw AppError(cardtext::chooseKindInSettings());
  return std::unique_ptr<CardTerminalDialog>(new CardTerminalDialog(kind, toFloat(amount), saleId, parent));
}

std::unique_ptr<CardTerminalDialog> CardTerminalDialog::createFromSettings(const QString& amount,
                                                                           const QString& saleId, QWidget* parent) {
  auto dialog = create(terminalKind(), amount, saleId, parent);
  // The constructor has loaded the same settings unchecked; passing them through the setters
  // applies the checks before the dialog is shown.
  dialog->setAddress(loadTerminalAddress());
  dialog->setAmountUnit(loadAmountUnit());
  return dialog;
}

CardTerminalDialog::CardTerminalDialog(int kind, double amount, const QString& saleId, QWidget* parent)
    : QDialog(parent), kind_(kind), amount_(amount), saleId_(saleId), address_(loadTerminalAddress()),
      unit_(loadAmountUnit()) {
  setObjectName(QStringLiteral("FrmPCPosReq"));
  setWindowTitle(cardtext::dialogCaption());
  setLayoutDirection(Qt::RightToLeft);
  // No close button: the dialog ends with the payment.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  lblStatus = new QLabel(cardtext::statusConnecting(), this);
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->setWordWrap(true);
  QFont bold = lblStatus->font();
  bold.setBold(true);
  lblStatus->setFont(bold);
  layout->addWidget(lblStatus);
  auto* row = new QHBoxLayout;
  edtAmount = new QLineEdit(this);
  edtAmount->setReadOnly(true);
  edtAmount->setFocusPolicy(Qt::NoFocus);
  edtAmount->setAlignment(Qt::AlignLeft);
  QFont large = edtAmount->font();
  large.setBold(true);
  large.setPointSize(large.pointSize() + 4);
  edtAmount->setFont(large);
  lblUnit = new QLabel(this);
  row->addWidget(new QLabel(cardtext::amountLabel(), this));
  row->addWidget(edtAmount, 1);
  row->addWidget(lblUnit);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  btnCan = captioned(new QPushButton(this), cardtext::cancelButton());
  // QDialog would otherwise treat this sole button as its default, and a stray Enter would cancel
  // the payment.
  btnCan->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnCan);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnCan, &QPushButton::clicked, this, &CardTerminalDialog::cancelPayment);
  setMinimumWidth(420);
  btnCan->setFocus();
}

void CardTerminalDialog::setAddress(const QString& address) {
  // The check comes first, so a refused address leaves the previous one in place.
  validateTerminalAddress(address);
  address_ = address;
}

void CardTerminalDialog::setAmountUnit(int unit) {
  validateAmountUnit(unit);
  unit_ = unit;
}

bool CardTerminalDialog::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  // The amount goes out once, when the dialog is first active.
  if (e->type() == QEvent::WindowActivate && !requestSent_) {
    // Set before the call, because sendAmount() may show an error message, and closing that
    // message can activate the dialog again.
    requestSent_ = true;
    sendAmount();
  }
  return handled;
}

void CardTerminalDialog::sendAmount() {
  edtAmount->setText(formatAmount(amount_));
  lblUnit->setText(amountUnitWord(unit_));
  try {
    validateAmountUnit(unit_);
    terminal_ = makeCardTerminal(kind_, address_);
  } catch (const std::exception& e) {
    // Without a terminal no finished signal can come, so the failure is handed to paymentEnded()
    // directly and ends the dialog the same way.
    paymentEnded(CardPaymentResult{false, {CardPaymentNotice::Kind::Error, cardtext::errorLead() + userErrorText(e)}});
    return;
  }
  // Connected before pay(), so that a result reported at once is not lost.
  connect(terminal_.get(), &CardTerminal::finished, this, &CardTerminalDialog::paymentEnded);
  // The field above shows the amount as the program holds it; the terminal gets the value
  // terminalAmount() derives from it and the unit.
  terminal_->pay(terminalAmount(amount_, unit_), saleId_);
  lblStatus->setText(cardtext::statusSwipe());
}

void CardTerminalDialog::cancelPayment() {
  if (!terminal_ || !terminal_->running()) {
    // Nothing went out, or the payment has ended already.
    closePossible_ = true;
    // With no terminal made, the dialog ends here as rejected; with one that has stopped running,
    // only the closing lock is lifted.
    if (!terminal_) done(QDialog::Rejected);
    return;
  }
  // The dialog stays open after this request; closing it is left to paymentEnded().
  terminal_->abort();
}

void CardTerminalDialog::paymentEnded(const CardPaymentResult& result) {
  // Lock and outcome are set before the notice and done(), since the caller reads them as soon as
  // exec() returns.
  closePossible_ = true;
  result_ = result.paid ? 1 : 2;
  ended_ = result;
  switch (result.notice.kind) {
    case CardPaymentNotice::Kind::None:
      break;
    case CardPaymentNotice::Kind::Information:
      inform(windowTitle(), result.notice.text);
      break;
    case CardPaymentNotice::Kind::Error:
      fail(windowTitle(), result.notice.text);
      break;
    case CardPaymentNotice::Kind::ReplyError:
      showDlg(0, cardtext::errorCaption(), result.notice.text);
      break;
  }
  done(result.paid ? QDialog::Accepted : QDialog::Rejected);
}

void CardTerminalDialog::closeEvent(QCloseEvent* e) {
  if (!closePossible_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape reaches a QDialog through reject(), not through a close event, so the lock has to be
// checked here as well.
void CardTerminalDialog::reject() {
  if (closePossible_) QDialog::reject();
}

CardPaymentResult payOnCardTerminal(const QString& amount, const QString& saleId, QWidget* parent) {
  auto dialog = CardTerminalDialog::createFromSettings(amount, saleId, parent);
  dialog->exec();
  CardPaymentResult result = dialog->paymentResult();
  // formResult() starts at 2 and becomes 1 only in paymentEnded(), so a dialog cancelled before
  // anything was sent counts as not paid.
  result.paid = dialog->formResult() == 1;
  return result;
}
