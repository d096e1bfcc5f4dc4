/*
 * Runs the quick settlement of a photo receipt: it asks how an amount is paid and hands back a
 * changed copy of the receipt's settlement with an outcome. The two settle functions at the end
 * open the dialog only for a prepayment or remainder other than 0, then pass the choice to
 * applyPrepaymentPay or applyFullPay. Inside the dialog, the kind box and the detail box decide
 * which panels show, while choice() reads the fields directly. Confirming checks the entry, stores
 * kind, detail box and bank, and only then accepts, so choice() is taken after an accepted exec().
 */
#include "photo/ui/quick_pay_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "banking/ui/bank_combo.h"
#include "banking/ui/bank_info_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "photo/photo_texts.h"

PhotoQuickPayDialog::PhotoQuickPayDialog(Database& db, const QString& sharhText, double discount, QWidget* parent)
    : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmPhotoQuickPay"));
  setWindowTitle(phototext::quickPayCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  // The fixed-size constraint makes the window follow the layout's size hint, so it shrinks and
  // grows as layoutPayKind() hides and shows panels.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  pnlKind = new QWidget(this);
  auto* kind = new QGridLayout(pnlKind);
  kind->setContentsMargins(0, 0, 0, 0);
  cmbPayKind = new QComboBox(pnlKind);
  // The item order carries meaning: choice(), confirmPay() and showEvent() take index 1 as card or
  // transfer, and layoutPayKind() compares the index with the enum value. A new kind inserted
  // before it would shift them all.
  cmbPayKind->addItems({phototext::payKindCash(), phototext::kindCardTransfer()});
  edtDiscount = new AmountEdit(pnlKind);
  edtDiscount->setMaxDigits(15);
  edtDiscount->setDecimalsAllowed(startupSettings().decimalsAllowed);
  kind->addWidget(buddyLabel(phototext::payKindLabel(), cmbPayKind, pnlKind), 0, 0);
  kind->addWidget(cmbPayKind, 0, 1);
  kind->addWidget(buddyLabel(phototext::discountLabel(), edtDiscount, pnlKind), 1, 0);
  kind->addWidget(edtDiscount, 1, 1);
  layout->addWidget(pnlKind);
  // Wide enough for its caption in the title bar.
  pnlKind->setMinimumWidth(320);

  pnlBank = new QWidget(this);
  auto* bank = new QGridLayout(pnlBank);
  bank->setContentsMargins(0, 0, 0, 0);
  lkBank = new BankCombo(pnlBank);
  SpeedButton1 = new QToolButton(pnlBank);
  SpeedButton1->setText(QStringLiteral("+"));
  SpeedButton1->setToolTip(phototext::defineBankButton());
  chkShowDetail = captioned(new QCheckBox(pnlBank), phototext::showDetailBox());
  auto* bankRow = new QHBoxLayout;
  bankRow->addWidget(lkBank, 1);
  bankRow->addWidget(SpeedButton1);
  bank->addWidget(buddyLabel(phototext::bankNameLabel(), lkBank, pnlBank), 0, 0);
  bank->addLayout(bankRow, 0, 1);
  bank->addWidget(chkShowDetail, 1, 1);
  layout->addWidget(pnlBank);

  pnlTransferDetail = new QWidget(this);
  auto* detail = new QGridLayout(pnlTransferDetail);
  detail->setContentsMargins(0, 0, 0, 0);
  tarikhch = new DateEdit(pnlTransferDetail, true);
  shoomarehch = new QLineEdit(pnlTransferDetail);
  limitToColumn(shoomarehch, QStringLiteral("checkk"), QStringLiteral("shoomarehch"), 30);
  sharh = new QLineEdit(pnlTransferDetail);
  limitToColumn(sharh, QStringLiteral("checkk"), QStringLiteral("sharh"), 60);
  installDescriptionRules(shoomarehch);
  installDescriptionRules(sharh);
  detail->addWidget(buddyLabel(phototext::transferDateLabel(), tarikhch, pnlTransferDetail), 0, 0);
  detail->addWidget(tarikhch, 0, 1);
  detail->addWidget(buddyLabel(phototext::transferNumberLabel(), shoomarehch, pnlTransferDetail), 1, 0);
  detail->addWidget(shoomarehch, 1, 1);
  detail->addWidget(buddyLabel(phototext::descriptionLabel(), sharh, pnlTransferDetail), 2, 0);
  detail->addWidget(sharh, 2, 1);
  layout->addWidget(pnlTransferDetail);

  const OkCancel buttons = addOkCancelRow(layout, this, phototext::confirmButton(), phototext::backButton());
  btnOK = buttons.ok;
  btnCan = buttons.cancel;

  // eventFilter() sees the keys of these widgets only. A field added to the dialog has to be
  // listed here and in the chain there to take part in the Enter order.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbPayKind, edtDiscount, lkBank, chkShowDetail, tarikhch,
                                                    shoomarehch, sharh, btnOK, btnCan})
    w->installEventFilter(this);
  connect(btnOK, &QPushButton::clicked, this, guarded(this, [this] { confirmPay(); }));
  connect(btnCan, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, [this] { defineNewBank(); }));
  connect(cmbPayKind, &QComboBox::currentIndexChanged, this, [this] { layoutPayKind(); });
  connect(chkShowDetail, &QCheckBox::toggled, this, [this] { layoutPayKind(); });

  lkBank->reload(db_);
  tarikhch->setDate(todayShamsi());
  sharh->setText(sharhText);
  edtDiscount->setValue(discount);
  // The kind box already stood at index 0 when its signal was connected, so nothing has laid out
  // the panels yet; without this call the bank panels would stay visible for cash.
  layoutPayKind();
}

// The kept choices are loaded at the first show only, so showing the same dialog again leaves what
// the user has picked since. The discount is not among them: it comes from the constructor.
void PhotoQuickPayDialog::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    // The last choices, read when the dialog shows.
    const QuickPaySettings kept = readQuickPaySettings(db_);
    cmbPayKind->setCurrentIndex(kept.kind == 1 ? 1 : 0);
    chkShowDetail->setChecked(kept.showDetail);
    // A code of -1 means no bank was kept. A kept bank that is no longer in the list makes
    // findData() return -1, which leaves no bank selected.
    if (kept.bank != -1) lkBank->setCurrentIndex(lkBank->findData(kept.bank));
    layoutPayKind();
    cmbPayKind->setFocus();
  }
  QDialog::showEvent(event);
}

void PhotoQuickPayDialog::layoutPayKind() {
  // The bank under the kind for a card or transfer; the details under the
  // bank while the box is ticked. The window fits the panels it shows.
  const bool bank = cmbPayKind->currentIndex() == static_cast<int>(QuickPayKind::CardTransfer);
  pnlBank->setVisible(bank);
  pnlTransferDetail->setVisible(bank && chkShowDetail->isChecked());
}

// Cash leaves the bank, date, number and description of the result at their defaults, even if they
// were filled in before the kind was switched back.
QuickPayChoice PhotoQuickPayDialog::choice() const {
  QuickPayChoice c;
  c.kind = cmbPayKind->currentIndex() == 1 ? QuickPayKind::CardTransfer : QuickPayKind::Cash;
  c.discount = edtDiscount->value();
  if (c.kind == QuickPayKind::CardTransfer) {
    if (const std::optional<BankAccount> account = lkBank->account()) {
      c.bankCode = account->code;
      c.bankName = account->name;
      c.accountNumber = account->accountNumber;
    }
    // These are taken even while the detail panel is hidden; untouched, they give today's date, an
    // empty number and the description passed to the constructor.
    c.date = tarikhch->text();
    c.number = shoomarehch->text();
    c.sharh = sharh->text();
  }
  return c;
}

// Each refusal returns before accept(), so the dialog stays open with the focus on the field at
// fault and the stored settings untouched.
void PhotoQuickPayDialog::confirmPay() {
  normalizeFormDigits(this);
  QuickPaySettings kept;
  kept.kind = cmbPayKind->currentIndex() == 1 ? 1 : 0;
  if (kept.kind == 1) {
    if (!lkBank->account()) {
      lkBank->setFocus();
      fail(windowTitle(), phototext::chooseBank());
      return;
    }
    // The date is checked whether or not the details are shown, because choice() hands it over in
    // both cases.
    if (!validateShamsiDate(tarikhch, false)) {
      tarikhch->setFocus();
      return;
    }
    kept.showDetail = chkShowDetail->isChecked();
    kept.bank = lkBank->account()->code;
  }
  writeQuickPaySettings(db_, kept);
  accept();
}

void PhotoQuickPayDialog::defineNewBank() {
  if (defineBank(currentPostingContext(db_), this)) lkBank->reload(db_);
}

bool PhotoQuickPayDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == cmbPayKind && isEnter(static_cast<QKeyEvent*>(event))) {
    edtDiscount->setFocus();
    return true;
  }
  // The order Enter walks through. The cancel button is not in it, so the lambda answers nullptr
  // when asked from there.
  const QList<QWidget*> chain = {cmbPayKind, edtDiscount, lkBank, chkShowDetail, tarikhch, shoomarehch, sharh, btnOK};
  if (handleEnterKey(watched, event, btnOK, btnCan, [chain](QWidget* from, bool back) -> QWidget* {
        int i = static_cast<int>(chain.indexOf(from));
        if (i < 0) return nullptr;
        // Steps over fields whose panel is hidden. With cash, going on from the discount (1)
        // passes 2 to 6 and lands on the confirm button (7); with a card and no details, the
        // detail box (3) goes to 7 as well. Running off either end gives nullptr.
        do {
          i += back ? -1 : 1;
        } while (i >= 0 && i < chain.size() && !chain.at(i)->isVisibleTo(chain.at(i)->window()));
        return i >= 0 && i < chain.size() ? chain.at(i) : nullptr;
      }))
    return true;
  return QDialog::eventFilter(watched, event);
}

std::optional<QuickPayChoice> askPhotoQuickPay(Database& db, const QString& sharh, double discount, QWidget* parent) {
  PhotoQuickPayDialog dialog(db, sharh, discount, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

// The result starts as Cancelled with the current settlement, so leaving the dialog returns it
// unchanged. Only applyPrepaymentPay works on the copy.
QuickPayResult settlePhotoPrepayment(Database& db, const PhotoQuickPayRequest& request, QWidget* parent) {
  QuickPayResult result;
  result.settlement = request.current;
  if (request.prepayment <= 0 && !ask(phototext::quickPayCaption(), phototext::prepaymentNotPositive())) {
    result.outcome = QuickPayOutcome::FocusPrepayment;
    return result;
  }
  std::optional<QuickPayChoice> choice;
  // A confirmed prepayment of 0 skips the dialog and goes on with an empty choice, while a
  // confirmed negative one, say -5, still opens it.
  if (request.prepayment != 0) {
    choice = askPhotoQuickPay(db, phototext::receiptNumberLead() + request.receiptNumber, request.current.takhfif,
                              parent);
    if (!choice) return result;
  }
  // The settlement is returned on both branches, and it may have changed even when the answer is
  // false, so the caller has to look at the outcome before saving.
  if (applyPrepaymentPay(result.settlement, request.prepayment, choice, request.paying)) {
    result.outcome = QuickPayOutcome::Save;
  } else {
    inform(phototext::quickPayCaption(), phototext::prepaymentNotCovered());
    result.outcome = QuickPayOutcome::NotCovered;
  }
  return result;
}

// The remainder only decides whether to ask; the payment itself is worked out from the total. With
// a remainder of 0 the outcome is Save at once and the settlement stays as it came.
QuickPayResult settlePhotoInFull(Database& db, const PhotoQuickPayRequest& request, QWidget* parent) {
  QuickPayResult result;
  result.settlement = request.current;
  if (request.remainder != 0) {
    const std::optional<QuickPayChoice> choice =
        askPhotoQuickPay(db, phototext::receiptNumberLead() + request.receiptNumber, request.current.takhfif, parent);
    if (!choice) return result;
    applyFullPay(result.settlement, request.total, *choice, request.paying);
  }
  result.outcome = QuickPayOutcome::Save;
  return result;
}
