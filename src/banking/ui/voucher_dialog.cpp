/*
 * Runs the entry form for one voucher: it fills the controls from a Voucher, recalculates the
 * final amount as the user types, and on OK reads the controls back to be checked and, outside a
 * settlement, saved. voucher() is the way from controls to data, so the displayed amount, the
 * checks, the posting and the settlement part share one reading. The functions at the end build
 * the starting Voucher for a new entry, a statement row or a settlement line, run the dialog
 * modally and turn its outcome into their result.
 */
#include "banking/ui/voucher_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "banking/banking_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/db/sql_builders.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

namespace {

// The percent edit: amounts with decimals, and no key that would make the
// percent 100 or more, -100 or less, or too finely divided.
class PercentEdit : public AmountEdit {
 public:
  using AmountEdit::AmountEdit;

 protected:
  // Builds the text the edit would hold after the key and asks voucherPercentAccepted() about it.
  // With the cursor at the end of "10", a typed 5 would give "105" and is refused; with "10"
  // selected it gives "5" and passes. Other keys, such as the point, a sign or Backspace, go
  // straight to AmountEdit.
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isDigit() && !(event->modifiers() & Qt::ControlModifier)) {
      QString after = text();
      const int at = hasSelectedText() ? selectionStart() : cursorPosition();
      if (hasSelectedText()) after.remove(at, selectedText().size());
      after.insert(at, typed);
      if (!voucherPercentAccepted(after)) {
        // Accepting the refused key ends it here; ignored, it would travel on to the dialog.
        event->accept();
        return;
      }
    }
    AmountEdit::keyPressEvent(event);
  }
};

}  // namespace

// Fills the controls before connecting their change signals, so loading a voucher runs neither
// edited() nor a calculation on half-filled fields. That is why calcFinalAmount() is called once
// by hand in between.
VoucherDialog::VoucherDialog(const PostingContext& ctx, const Voucher& voucher, Mode mode, bool viewOnly, QWidget* parent)
    : QDialog(parent), ctx_(ctx), voucher_(voucher), mode_(mode), viewOnly_(viewOnly) {
  setObjectName(QStringLiteral("frmbon"));
  setLayoutDirection(Qt::RightToLeft);
  const bool settlement = mode == Mode::Settlement;
  QString caption = banktext::voucherCaption();
  // A settlement has no person in its caption; askSettlementVoucher() replaces the title after
  // construction. The title also heads the messages of checkVoucher() and saveVoucher().
  if (!settlement) {
    caption += QLatin1Char('-') + voucher.book.person;
    if (voucher.isChange()) caption = banktext::changePrefix() + caption;
  }
  setWindowTitle(caption);

  setMinimumWidth(640);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  Tarikh = new QLineEdit(this);
  Tarikh->setMinimumWidth(170);
  Tarikh->setReadOnly(true);
  Tarikh->setFocusPolicy(Qt::ClickFocus);
  Tarikh->setLayoutDirection(Qt::LeftToRight);
  nn = new QComboBox(this);
  // The order of the items is a rule: index 1 means received here and in voucher(), and in cmbid
  // index 0 means subtract.
  nn->addItems({words::paid(), words::received()});
  Mablagh = new AmountEdit(this);
  Mablagh->setDecimalsAllowed(startupSettings().decimalsAllowed);
  cmbdarsad = new PercentEdit(this);
  cmbdarsad->setDecimalsAllowed(true);
  cmbid = new QComboBox(this);
  cmbid->addItems({banktext::voucherSubtract(), banktext::voucherAdd()});
  edtlast = new QLineEdit(this);
  edtlast->setReadOnly(true);
  edtlast->setLayoutDirection(Qt::LeftToRight);
  Sharh = new QLineEdit(this);
  limitToColumn(Sharh, QStringLiteral("ashkhas"), QStringLiteral("sharh"), 60);
  for (QLineEdit* e : {static_cast<QLineEdit*>(Mablagh), static_cast<QLineEdit*>(cmbdarsad), Sharh})
    installSelectAllOnce(e);
  auto label = [this](const QString& text, QWidget* buddy) { return buddyLabel(text, buddy, this); };
  grid->addWidget(new QLabel(banktext::dateLabel(), this), 0, 0);
  grid->addWidget(Tarikh, 0, 1);
  grid->addWidget(label(banktext::voucherDirectionLabel(), nn), 0, 2);
  grid->addWidget(nn, 0, 3);
  grid->addWidget(label(banktext::voucherAmountLabel(), Mablagh), 1, 0);
  grid->addWidget(Mablagh, 1, 1);
  grid->addWidget(label(banktext::voucherPercentLabel(), cmbdarsad), 1, 2);
  grid->addWidget(cmbdarsad, 1, 3);
  grid->addWidget(label(banktext::voucherSignLabel(), cmbid), 2, 0);
  grid->addWidget(cmbid, 2, 1);
  grid->addWidget(new QLabel(banktext::voucherFinalLabel(), this), 2, 2);
  grid->addWidget(edtlast, 2, 3);
  QLabel* sharhLabel = label(banktext::voucherDescriptionLabel(), Sharh);
  grid->addWidget(sharhLabel, 3, 0);
  grid->addWidget(Sharh, 3, 1, 1, 3);

  const bool change = voucher.isChange();
  const OkCancel buttons = addOkCancelRow(layout, this, change ? banktext::saveChangesCaption() : banktext::okCaption(),
                                          change ? banktext::backCaption() : banktext::cancelCaption());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, &VoucherDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  Tarikh->setText(change ? voucher.tarikh : ctx_.today());
  nn->setCurrentIndex(voucher.received ? 1 : 0);
  // A zero is written only for a change, where it is a stored value; a new voucher leaves the edit
  // untouched.
  if (voucher.face != 0 || change) Mablagh->setValue(voucher.face);
  if (voucher.percent != 0 || change) cmbdarsad->setText(shortestDecimal(voucher.percent));
  cmbid->setCurrentIndex(voucher.subtract ? 0 : 1);
  Sharh->setText(voucher.sharh);
  if (settlement) {
    // The document's direction; no description of its own.
    nn->setEnabled(false);
    // Hiding alone would not be enough: next() asks isEnabled() to decide whether Enter stops at
    // the description.
    Sharh->setEnabled(false);
    Sharh->hide();
    sharhLabel->hide();
  }
  calcFinalAmount();
  // A change waits for an edit; a view never posts.
  btnok->setEnabled(!change && !viewOnly);

  connect(nn, &QComboBox::currentIndexChanged, this, &VoucherDialog::edited);
  connect(cmbid, &QComboBox::currentIndexChanged, this, [this] {
    calcFinalAmount();
    edited();
  });
  for (AmountEdit* e : {Mablagh, cmbdarsad})
    connect(e, &QLineEdit::textChanged, this, [this] {
      calcFinalAmount();
      edited();
    });
  installDescriptionRules(Sharh, [this] { edited(); });
  for (QWidget* w : {static_cast<QWidget*>(Tarikh), static_cast<QWidget*>(nn), static_cast<QWidget*>(Mablagh),
                     static_cast<QWidget*>(cmbdarsad), static_cast<QWidget*>(cmbid), static_cast<QWidget*>(edtlast),
                     static_cast<QWidget*>(Sharh), static_cast<QWidget*>(btnok), static_cast<QWidget*>(btncan)})
    w->installEventFilter(this);
  setTabOrder(nn, Mablagh);
  setTabOrder(Mablagh, cmbdarsad);
  setTabOrder(cmbdarsad, cmbid);
  setTabOrder(cmbid, Sharh);
  setTabOrder(Sharh, btnok);
  setTabOrder(btnok, btncan);
}

bool VoucherDialog::decimalsAllowed() const {
  return startupSettings().decimalsAllowed;
}

// Starts from voucher_ because the book and the row being changed have no control; everything the
// user can set is then overwritten. The percent keeps the sign as typed, and the add or subtract
// choice is held apart from it.
Voucher VoucherDialog::voucher() const {
  Voucher v = voucher_;
  v.received = nn->currentIndex() == 1;
  v.face = Mablagh->value();
  v.percent = cmbdarsad->value();
  v.subtract = cmbid->currentIndex() == 0;
  v.sharh = Sharh->text();
  v.tarikh = Tarikh->text();
  return v;
}

bons VoucherDialog::part() const { return voucherPart(voucher(), decimalsAllowed()); }

// Uses the same Voucher::finalAmount() as the posting, so both follow one rounding rule. While an
// edit holds only "-" or "+" there is no number yet, and the previous result stays until a digit
// follows.
void VoucherDialog::calcFinalAmount() {
  auto onlySign = [](const QString& t) { return t == QLatin1String("-") || t == QLatin1String("+"); };
  if (onlySign(Mablagh->text()) || onlySign(cmbdarsad->text())) return;
  edtlast->setText(formatAmount(voucher().finalAmount(decimalsAllowed())));
}

// Only a change needs this, as a new voucher has OK enabled from the start. Once enabled it stays
// so, even if the old value is typed back.
void VoucherDialog::edited() {
  if (voucher_.isChange() && !viewOnly_) btnok->setEnabled(true);
}

void VoucherDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* first = voucher_.isChange() ? static_cast<QWidget*>(nn) : static_cast<QWidget*>(Mablagh);
  // Where the direction is locked it cannot take the focus, so the amount gets it.
  if (!first->isEnabled()) first = Mablagh;
  // The zero timer sets the focus after the current show handling has returned. With the widget as
  // context, the call is dropped if the widget is destroyed first.
  QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

// Gives the control Enter moves to from `from`, or back from it, and null where the route has no
// step. Disabled controls are passed over: in a settlement the sign leads straight to OK, and with
// OK disabled the route ends on Cancel.
QWidget* VoucherDialog::next(QWidget* from, bool back) const {
  const bool direction = nn->isEnabled();
  const bool description = Sharh->isEnabled();
  QWidget* ok = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
  QWidget* afterSign = description ? static_cast<QWidget*>(Sharh) : ok;
  if (!back) {
    if (from == Tarikh) return direction ? static_cast<QWidget*>(nn) : static_cast<QWidget*>(Mablagh);
    if (from == nn) return Mablagh;
    if (from == Mablagh) return cmbdarsad;
    if (from == cmbdarsad) return cmbid;
    if (from == cmbid || from == edtlast) return afterSign;
    if (from == Sharh) return ok;
    return nullptr;
  }
  // Going back from the first control wraps round to Cancel.
  if (from == nn) return btncan;
  if (from == Mablagh) return direction ? static_cast<QWidget*>(nn) : static_cast<QWidget*>(btncan);
  if (from == cmbdarsad) return Mablagh;
  if (from == cmbid) return cmbdarsad;
  if (from == Sharh) return cmbid;
  if (from == btnok) return description ? static_cast<QWidget*>(Sharh) : static_cast<QWidget*>(cmbid);
  if (from == btncan)
    return btnok->isEnabled() ? static_cast<QWidget*>(btnok) : description ? static_cast<QWidget*>(Sharh)
                                                                             : static_cast<QWidget*>(cmbid);
  return nullptr;
}

// Enter on the watched controls is offered to handleEnterKey() with next() as its route; an event
// it handles goes no further.
bool VoucherDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == Tarikh) showDateChangeHint();
  if (handleEnterKey(watched, event, btnok, btncan, [this](QWidget* from, bool back) { return next(from, back); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

// QDialog would click its default button on Enter. Other keys, Escape included, still reach it.
void VoucherDialog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (isEnterKey(event)) return;
  QDialog::keyPressEvent(event);
}

void VoucherDialog::btnokClick() {
  // The method is public, so a direct call has to meet the same conditions as a click on the
  // button.
  if (viewOnly_ || !btnok->isEnabled()) return;
  // Must come before voucher() reads the fields.
  normalizeFormDigits(this);
  const Voucher v = voucher();
  switch (checkVoucher(ctx_, v, windowTitle())) {
    case VoucherCheck::Refused: return;
    case VoucherCheck::AmountDeclined: Mablagh->setFocus(); return;
    case VoucherCheck::PercentDeclined: cmbdarsad->setFocus(); return;
    case VoucherCheck::Passed: break;
  }
  // A settlement accepts without saving. A failed save leaves the dialog open with its entries, so
  // the user can correct them or try again.
  if (mode_ == Mode::Settlement || saveVoucher(ctx_, v, windowTitle())) accept();
}

// `tarikh` stays empty here, since the dialog shows today's date for a voucher that is not a
// change. The choice starts at subtract, the default of Voucher.
bool openNewVoucher(const PostingContext& ctx, const StatementBook& book, bool received, QWidget* parent) {
  Voucher v;
  v.book = book;
  v.received = received;
  VoucherDialog dialog(ctx, v, VoucherDialog::Mode::Entry, false, parent);
  return dialog.exec() == QDialog::Accepted;
}

// An archived row opens with OK disabled, so viewing it gives false, just like a cancelled change.
bool openVoucherRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row, QWidget* parent) {
  const std::optional<VoucherToOpen> open = openStatementVoucher(ctx.db, book, row);
  if (!open) {
    fail(banktext::viewOrChangeCaption(), deletedFirstText());
    return false;
  }
  VoucherDialog dialog(ctx, open->voucher, VoucherDialog::Mode::Entry, open->viewOnly, parent);
  return dialog.exec() == QDialog::Accepted;
}

// Leaves the book empty: neither the settlement form nor checkVoucher() uses it, and nothing is
// posted.
std::optional<bons> askSettlementVoucher(const PostingContext& ctx, bool received, const QString& caption,
                                         const std::optional<bons>& start, QWidget* parent) {
  Voucher v;
  v.received = received;
  if (start) {
    const double percent = toFloat(start->darsad);
    v.face = toFloat(start->mablagh);
    // Undoes signedPercent(): a line of "1000", "-10", "900" opens as 10 with subtract chosen.
    // With percent 0 the subtract choice needs a final amount below the face, so 1000 and 1000
    // open as add.
    v.percent = qAbs(percent);
    // The sign of the percent, else the two amounts, give the choice.
    v.subtract = percent < 0 || (percent == 0 && toFloat(start->chmablagh) < v.face);
  }
  VoucherDialog dialog(ctx, v, VoucherDialog::Mode::Settlement, false, parent);
  dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.part();
}
