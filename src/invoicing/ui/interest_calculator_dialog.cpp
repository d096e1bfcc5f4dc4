/*
 * Works out installment figures from a cash price, a number of months, a monthly rate and a down
 * payment. Every text change in one of the four inputs runs recalc(), which passes their values to
 * interestFigures and shows the results in three read-only fields. The rate and the months are
 * loaded when the dialog is built and saved again in done(), so they carry over to the next use.
 * The event filter adds movement by Enter and the question about an unusual rate.
 */
#include "invoicing/ui/interest_calculator_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/installments.h"

InterestCalculatorDialog::InterestCalculatorDialog(double cashPrice, const QString& saveCaption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("HFrmBahreh"));
  setWindowTitle(insttext::calculatorCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Wide enough for its long caption beside the window manager's buttons.
  setMinimumWidth(560);
  const bool decimals = startupSettings().decimalsAllowed;

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edtnaghdi = new AmountEdit(this);
  edttedadmah = new AmountEdit(this);
  edtbahreh = new AmountEdit(this);
  edtpish = new AmountEdit(this);
  // Only the two money fields follow the setting for decimals; the months and the rate are left as
  // AmountEdit has them.
  for (AmountEdit* e : {edtnaghdi, edtpish}) e->setDecimalsAllowed(decimals);
  edtmahaneh = new QLineEdit(this);
  edtmablaghbahredmahaneh = new QLineEdit(this);
  edtmodatdar = new QLineEdit(this);
  for (QLineEdit* e : {edtmahaneh, edtmablaghbahredmahaneh, edtmodatdar}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtnaghdi), static_cast<QLineEdit*>(edttedadmah),
                       static_cast<QLineEdit*>(edtbahreh), static_cast<QLineEdit*>(edtpish), edtmahaneh,
                       edtmablaghbahredmahaneh, edtmodatdar}) {
    e->setAlignment(Qt::AlignLeft);
    e->setMinimumWidth(160);
  }
  int row = 0;
  auto addRow = [&](const QString& label, QWidget* field, const QString& unit = QString()) {
    grid->addWidget(buddyLabel(label, field, this), row, 0);
    grid->addWidget(field, row, 1);
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, this), row, 2);
    ++row;
  };
  addRow(insttext::cashPriceLabel(), edtnaghdi);
  addRow(insttext::monthsCountLabel(), edttedadmah);
  addRow(insttext::monthlyRateLabel(), edtbahreh, QStringLiteral("%"));
  addRow(insttext::downPaymentLabel(), edtpish);
  addRow(insttext::monthlyAmountLabel(), edtmahaneh);
  addRow(insttext::monthlyInterestLabel(), edtmablaghbahredmahaneh);
  addRow(insttext::deferredTotalLabel(), edtmodatdar);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  const OkCancel buttons = addOkCancelRow(layout, this, insttext::calculatorSaveButton(),
                                          insttext::calculatorCancelButton());
  btnsave = buttons.ok;
  btncancel = buttons.cancel;
  // The button is hidden but still exists, so its pointer stays valid. chain() and eventFilter()
  // test its visibility before they use it.
  if (saveCaption.isEmpty()) btnsave->hide();
  else setCaption(btnsave, saveCaption);
  connect(btnsave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

  // The inputs are filled before textChanged is connected, so the figures are not worked out on
  // half-filled fields. The one recalc() at the end covers them all.
  const CalculatorMemory memory = readCalculatorMemory();
  edtnaghdi->setValue(cashPrice);
  edtpish->setText(QStringLiteral("0"));
  edtbahreh->setText(shortestDecimal(memory.rate));
  edttedadmah->setText(shortestDecimal(memory.months));
  for (AmountEdit* e : {edtnaghdi, edttedadmah, edtbahreh, edtpish}) {
    e->installEventFilter(this);
    connect(e, &QLineEdit::textChanged, this, [this] { recalc(); });
  }
  for (QPushButton* b : {btnsave, btncancel}) b->installEventFilter(this);
  recalc();
}

void InterestCalculatorDialog::recalc() {
  const InterestFigures f =
      interestFigures(edtnaghdi->value(), edttedadmah->value(), edtbahreh->value(), edtpish->value(),
                      startupSettings().decimalsAllowed);
  edtmablaghbahredmahaneh->setText(formatAmount(f.monthlyInterest));
  edtmahaneh->setText(formatAmount(f.monthlyInstallment));
  edtmodatdar->setText(formatAmount(f.deferredTotal));
}

// Read back from the displayed text, so the caller gets the figure as the user saw it, with
// whatever rounding the formatting applied.
double InterestCalculatorDialog::deferredTotal() const { return toFloat(edtmodatdar->text()); }

// The order in which Enter moves. After edtpish at index 3 comes btnsave when it is shown,
// otherwise btncancel. The buttons close the list and there is no wrapping round.
QList<QWidget*> InterestCalculatorDialog::chain() const {
  QList<QWidget*> c{edtnaghdi, edttedadmah, edtbahreh, edtpish};
  if (btnsave->isVisible()) c << btnsave;
  c << btncancel;
  return c;
}

// The question box takes the focus itself, so asking_ keeps a second question from opening over
// the first. Visibility is tested again because the call is queued and the dialog may have been
// closed in between.
void InterestCalculatorDialog::rateLeft(double rate) {
  if (asking_ || !isVisible() || interestRateInRange(rate)) return;
  asking_ = true;
  const bool goOn = confirm(windowTitle(), insttext::rateOutOfRange(), DefaultAnswer::No, {.fontSize = 10});
  asking_ = false;
  if (!goOn) edtbahreh->setFocus();
}

bool InterestCalculatorDialog::eventFilter(QObject* watched, QEvent* event) {
  // Queued so that the question does not open in the middle of the focus change. The rate is
  // captured at the moment of leaving, and a queued call is dropped if the dialog is destroyed
  // first.
  if (event->type() == QEvent::FocusOut && watched == edtbahreh && userMovedFocus(event) && isVisible())
    QMetaObject::invokeMethod(this, [this, rate = edtbahreh->value()] { rateLeft(rate); }, Qt::QueuedConnection);
  if (handleEnterKey(watched, event, btnsave->isVisible() ? btnsave : nullptr, btncancel,
                     [this](QWidget* from, bool back) -> QWidget* {
                       const QList<QWidget*> c = chain();
                       const int at = static_cast<int>(c.indexOf(from));
                       if (at < 0) return nullptr;
                       const int to = back ? at - 1 : at + 1;
                       // Past either end of the chain there is no target, so null is returned.
                       return to >= 0 && to < c.size() ? c[to] : nullptr;
                     }))
    return true;
  return QDialog::eventFilter(watched, event);
}

void InterestCalculatorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edtnaghdi->setFocus();
}

// Both accept() and reject() end here, so the rate and the months are remembered after a cancel
// too. A failed write is swallowed so that the dialog still closes.
void InterestCalculatorDialog::done(int result) {
  try {
    writeCalculatorMemory({edtbahreh->value(), edttedadmah->value()});
  } catch (const std::exception&) {
    // The figures were only remembered for the next time.
  }
  QDialog::done(result);
}
