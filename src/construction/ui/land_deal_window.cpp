/*
 * Edits one land deal and passes it on to the settlement dialog, where the saving happens. The
 * constructor fills the fields from the given deal, signals keep the total and the person's
 * balance current, and the button runs settle, which checks the entries in order and stops at the
 * first refusal with the focus on that field. The deal as given stays in deal_, and typedDeal
 * builds a changed copy, so the stored number and payment can still be looked up. The settlement's
 * outcome decides whether this window closes.
 */
#include "construction/ui/land_deal_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/stored_words.h"
#include "books/ui/document_number_box.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/doc_numbers.h"
#include "construction/item_lists.h"
#include "construction/ui/deal_entry_parts.h"
#include "construction/ui/land_settlement_dialog.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"

namespace ct = constructiontext;

namespace {

double landAmountOf(const QString& text) {
  try {
    return toFloat(cleanNumber(text));
  } catch (const ConversionError&) {
    return 0;
  }
}

}  // namespace

LandDealWindow::LandDealWindow(Database& db, const LandDeal& deal, const QString& projectName, bool change,
                               QWidget* parent)
    : QDialog(parent), db_(db), deal_(deal), projectName_(projectName), change_(change) {
  setObjectName(QStringLiteral("TBfrmzamin"));
  setWindowTitle(QStringLiteral("معامله زمين"));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);

  dcmbkind = new QComboBox(this);
  dcmbkind->addItems({words::invoicePurchase(), words::invoiceSale()});
  // A kind other than sale, including an empty one in a new deal, shows as purchase.
  dcmbkind->setCurrentIndex(deal.kind == words::invoiceSale() ? 1 : 0);
  form->addRow(QStringLiteral("نوع معامله"), dcmbkind);
  dedtnum = new QLineEdit(QString::number(deal.faknum), this);
  makeDocumentNumberBox(dedtnum, docNumbersOf(DocCounter::Land), [this] { return windowTitle(); });
  installSelectAllOnce(dedtnum);  // the next document number
  form->addRow(QStringLiteral("شماره  سند"), dedtnum);

  auto* nameRow = new QHBoxLayout;
  person_ = makeDealPersonBox(this);
  dcmbname = person_.box;
  cmbmondeh = person_.balance;
  nameRow->addWidget(dcmbname, 1);
  nameRow->addWidget(cmbmondeh);
  form->addRow(QStringLiteral("نام شخص"), nameRow);

  edttarikh = new DateEdit(this);
  // A deal without a date starts at today's; a stored date is kept.
  edttarikh->setDate(deal.tarikh.isEmpty() ? currentPostingContext(db).today() : deal.tarikh);
  form->addRow(QStringLiteral("تاريخ"), edttarikh);
  dcmbvahed = new QComboBox(this);
  dcmbvahed->setEditable(true);
  dcmbvahed->setInsertPolicy(QComboBox::NoInsert);
  dcmbvahed->addItems(readItemList(unitListFile()));
  // The box is editable, so a stored unit that is missing from the list file is still shown.
  dcmbvahed->setCurrentText(deal.vahed);
  form->addRow(QStringLiteral("واحد"), dcmbvahed);
  edtsize = new AmountEdit(this);
  edtsize->setMaxDigits(8);
  // Zero is shown as an empty box, and landAmountOf is relied on to read it as a number again; the
  // price below does the same.
  edtsize->setText(deal.sizew == 0 ? QString() : shortestDecimal(deal.sizew));
  form->addRow(QStringLiteral("اندازه زمين"), edtsize);
  edtprice = new AmountEdit(this);
  edtprice->setMaxDigits(15);
  edtprice->setText(deal.price == 0 ? QString() : formatAmount(deal.price));
  form->addRow(QStringLiteral("قیمت واحد"), edtprice);
  edtsum = new QLineEdit(this);
  edtsum->setReadOnly(true);
  edtsum->setFocusPolicy(Qt::NoFocus);
  form->addRow(QStringLiteral("جمع كل"), edtsum);
  edttozihat = new QLineEdit(deal.tozihat, this);
  installDescriptionRules(edttozihat);
  form->addRow(QStringLiteral("توضيحات"), edttozihat);
  DBEdit6 = new QLineEdit(deal.tarikhv, this);
  DBEdit6->setReadOnly(true);
  DBEdit6->setFocusPolicy(Qt::NoFocus);
  DBEdit6->setLayoutDirection(Qt::LeftToRight);
  form->addRow(QStringLiteral("تاريخ ورود"), DBEdit6);

  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("تسويه"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { settle(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(dcmbname, &QComboBox::currentTextChanged, this, [this] { person_.showBalance(); });
  connect(edtsize, &QLineEdit::textChanged, this, [this] { showTotal(); });
  connect(edtprice, &QLineEdit::textChanged, this, [this] { showTotal(); });
  for (QWidget* w : std::initializer_list<QWidget*>{dcmbkind, dedtnum, dcmbname, edttarikh, dcmbvahed, edtsize,
                                                    edtprice, edttozihat, btnok, btncan})
    w->installEventFilter(this);

  // The persons must be loaded before the name is set, because the balance is looked up among
  // them.
  person_.fill(db_);
  dcmbname->setCurrentText(deal.esmcode);
  person_.showBalance();
  showTotal();
  dcmbkind->setFocus();
}

// Recomputed at each change of size or price: 200 at 1,500 gives 300,000. A box whose text does
// not convert counts as 0 and makes the total 0 as well.
void LandDealWindow::showTotal() {
  const double total = landAmountOf(edtsize->text()) * landAmountOf(edtprice->text());
  edtsum->setText(formatAmount(total));
}

void LandDealWindow::unitLeft() {
  // The true turns the digits of the unit into Latin ones before it is compared with the list.
  offerNewItemListEntry(dcmbvahed, constructiontext::unitWordForList(), true, windowTitle());
}

// Starts from the stored deal so that fields without a box here keep their values. The code is
// looked up from the typed name and is -1 when no loaded person has it.
LandDeal LandDealWindow::typedDeal() const {
  LandDeal d = deal_;
  d.kind = dcmbkind->currentText();
  d.faknum = asciiDigits(dedtnum->text()).toLongLong();
  d.esmcode = dcmbname->currentText().trimmed();
  d.code = person_.code();
  d.tarikh = asciiDigits(edttarikh->text());
  d.vahed = dcmbvahed->currentText().trimmed();
  d.sizew = landAmountOf(edtsize->text());
  // The window has one size box, so its value goes into sizew whole and the second size is fixed
  // at 1.
  d.sizel = 1;
  d.price = landAmountOf(edtprice->text());
  d.tozihat = edttozihat->text();
  return d;
}

void LandDealWindow::settle() {
  const QString caption = windowTitle();
  if (dcmbname->currentText().trimmed().isEmpty()) {
    inform(caption, QStringLiteral("نام شخص وارد نشده"));
    dcmbname->setFocus();
    return;
  }
  const LandDeal d = typedDeal();
  if (!confirmNonPositive(shortestDecimal(d.total()), QStringLiteral("قیمت نهایی مساوی یا كمتر از صفر می باشد "))) {
    edtsize->setFocus();
    return;
  }
  if (!validateShamsiDate(edttarikh, true)) {
    edttarikh->setFocus();
    return;
  }
  if (d.vahed.isEmpty()) {
    inform(caption, QStringLiteral("واحد اندازه گیری وارد نشده"));
    dcmbvahed->setFocus();
    return;
  }
  // A new deal's number, or one typed over a stored deal's, is held to the
  // numbers' rule.
  const QString typedNumber = asciiDigits(dedtnum->text()).trimmed();
  // In a change of deal 57 an untouched 57 skips the check, while 58 typed over it goes through
  // it; a new deal is checked in either case.
  if ((!change_ || typedNumber != QString::number(deal_.faknum)) &&
      !docNumberAccepted(db_, DocCounter::Land, typedNumber, caption)) {
    dedtnum->setFocus();
    return;
  }
  DealPaymentEntry payment(d.total());
  if (change_) {
    // The stored payment is read with deal_, then given the newly typed total, so earlier cash and
    // lines are kept while the amount to settle follows the new size and price.
    payment = storedLandPayment(db_, deal_);
    payment.setTotal(d.total());
  }
  LandSettlementDialog dialog(db_, d, projectName_, change_, payment, this);
  dialog.exec();
  // An outcome that is neither of the two below, such as a cancelled settlement, leaves this
  // window open with everything typed.
  outcome_ = dialog.outcome();
  if (outcome_ == -3) {
    // The unit list is written after a save alone; until then a newly accepted unit exists just in
    // the box.
    QStringList units;
    for (int i = 0; i < dcmbvahed->count(); ++i) units << dcmbvahed->itemText(i);
    writeItemList(unitListFile(), units);
    accept();
  } else if (outcome_ == -4) {
    reject();
  }
}

bool LandDealWindow::eventFilter(QObject* watched, QEvent* event) {
  // Neither focus branch returns, so the event goes on and the box can finish losing the focus.
  if (event->type() == QEvent::FocusOut && watched == dcmbvahed && userMovedFocus(watched, event))
    guard(guardCaption(this), [this] { unitLeft(); });
  if (event->type() == QEvent::FocusOut && watched == dcmbname && userMovedFocus(watched, event))
    guard(guardCaption(this), [this] { person_.offerNewPerson(db_); });
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter moves to the next field, except on the two buttons, where it must reach the button.
    // Returning true keeps the dialog from also pressing its default button.
    if (isEnter(key) && watched != btnok && watched != btncan) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
