/*
 * Collects how a deal's total is settled and hands the result to the save function given by the
 * caller. The amounts and lines live in entry_, a copy of the caller's payment, so cancelling
 * leaves the caller's own unchanged. Every addition or removal changes entry_ first and then calls
 * showPayment, which redraws the boxes and the table from it; the widgets are never read back as
 * data. The box or table that last had the focus is remembered in selection_ and decides what the
 * delete button removes.
 */
#include "construction/ui/deal_settlement_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "banking/ui/paid_transfer_dialog.h"
#include "books/session.h"
#include "construction/construction_texts.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"

namespace ct = constructiontext;

namespace {

// Read-only because amounts are changed through the input prompt and entry_, not by typing here.
QLineEdit* dealSettlementAmountBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);  // not a tab stop: a click selects it
  e->setAlignment(Qt::AlignLeft);
  e->setLayoutDirection(Qt::LeftToRight);
  return e;
}

// A text that does not convert counts as 0, so the conversion error does not reach the caller.
double dealSettlementAmountOf(const QString& text) {
  try {
    return toFloat(cleanNumber(text));
  } catch (const ConversionError&) {
    return 0;
  }
}

// The dialog's name and caption per member.
std::pair<QString, QString> dealSettlementTitle(DealMember member) {
  switch (member) {
    case DealMember::Land: return {QStringLiteral("TBFrmTasviyeh"), ct::landSettlementCaption()};
    case DealMember::Unit: return {QStringLiteral("BfrmTasVahed"), ct::unitSettlementCaption()};
    case DealMember::Materials: return {QStringLiteral("TBfrmtas3"), ct::materialsSettlementCaption()};
    case DealMember::Expense: return {QStringLiteral("TBfrmtas2"), ct::expenseSettlementCaption()};
  }
  return {};
}

}  // namespace

DealSettlementDialog::DealSettlementDialog(Database& db, const DealHeader& deal, const QString& projectName,
                                           const DealPaymentEntry& payment, Save saveDeal, QWidget* parent)
    : QDialog(parent), db_(db), deal_(deal), projectName_(projectName), entry_(payment), save_(std::move(saveDeal)) {
  // The member of the deal settles the object name and caption here, and its traits settle which
  // kinds of line the combo box offers further down.
  const auto [name, caption] = dealSettlementTitle(deal.member);
  setObjectName(name);
  setWindowTitle(caption);
  const DealMemberTraits& member = deal.traits();
  auto* outer = new QVBoxLayout(this);

  auto* amounts = new QGridLayout;
  dedtnaghd = dealSettlementAmountBox(this);
  dedtgn = dealSettlementAmountBox(this);
  dedttakhfifi = dealSettlementAmountBox(this);
  DBEdit4 = dealSettlementAmountBox(this);
  const QList<QPair<QString, QLineEdit*>> boxes = {{QStringLiteral("نقدي"), dedtnaghd},
                                                   {QStringLiteral("غير نقدي"), dedtgn},
                                                   {QStringLiteral("تخفيف"), dedttakhfifi},
                                                   {QStringLiteral("بدهكار/بستانكار"), DBEdit4}};
  for (int i = 0; i < boxes.size(); ++i) {
    amounts->addWidget(new QLabel(boxes[i].first, this), i, 0);
    amounts->addWidget(boxes[i].second, i, 1);
    // The remainder box gets no event filter: it is computed from the others and cannot be
    // deleted, so clicking it leaves selection_ as it was.
    if (boxes[i].second != DBEdit4) boxes[i].second->installEventFilter(this);
  }
  outer->addLayout(amounts);

  auto* add = new QHBoxLayout;
  cmbkt = new QComboBox(this);
  // A paid transfer of land and units goes through the cash box; the others
  // name a bank. Only members with to-account lines offer them, last.
  cmbkt->addItems({QStringLiteral("چك"),
                   member.paidTransfersThroughCash ? QStringLiteral("حواله") : ct::bankTransferKind(),
                   QStringLiteral("نقد"), QStringLiteral("تخفیف"), QStringLiteral("غیر نقدی")});
  // Appended last so that the indexes before it equal the values of Kind whether or not it is
  // offered: cash is 2 in both cases, and this entry becomes 5. A new kind must be put in the same
  // place in both the enum and this list.
  if (!member.toAccountLetter.isNull()) cmbkt->addItem(ct::toAccountKind());
  cmbkt->installEventFilter(this);
  btnadd = captioned(new QPushButton(this), QStringLiteral("اضافه كردن"));
  add->addWidget(cmbkt, 1);
  add->addWidget(btnadd);
  add->addWidget(new QLabel(rtlParagraph(QStringLiteral("(Enter براي وارد كردن مبلغ)")), this));
  outer->addLayout(add);

  DBGrid2 = new QTableWidget(0, 4, this);
  DBGrid2->setHorizontalHeaderLabels(
      {QStringLiteral("شماره سند"), QStringLiteral("بانك"), QStringLiteral("تاريخ"), QStringLiteral("مبلغ")});
  DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->horizontalHeader()->setStretchLastSection(true);
  DBGrid2->verticalHeader()->hide();
  DBGrid2->installEventFilter(this);
  DBGrid2->setMinimumHeight(160);
  DBGrid2->setColumnWidth(1, 180);
  outer->addWidget(DBGrid2, 1);

  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), QStringLiteral("ثبت سند"));
  btndel = captioned(new QPushButton(this), QStringLiteral("حذف"));
  btncan = captioned(new QPushButton(this), QStringLiteral("انصراف"));
  buttons->addWidget(btnok);
  buttons->addWidget(btndel);
  buttons->addStretch(1);
  buttons->addWidget(btncan);
  outer->addLayout(buttons);
  // Push buttons in a dialog are auto-default, so Enter would press one of them. It is turned off
  // because Enter in the kind box is used to add a line.
  for (QPushButton* b : {btnok, btndel, btnadd, btncan}) b->setAutoDefault(false);

  connect(btnadd, &QPushButton::clicked, this, guarded(this, [this] { addLine(cmbkt->currentIndex()); }));
  connect(btndel, &QPushButton::clicked, this, guarded(this, [this] { removeSelected(); }));
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 440);
  // Shows the stored amounts of a change, or the starting ones of a new deal, before the first
  // action.
  showPayment();
  cmbkt->setFocus();
}

// Records what the user last focused. Losing the focus clears the highlight but not selection_,
// because a click on the delete button may take the focus away first: after clicking the non-cash
// box and then delete, selection_ is still NonCash when removeSelected reads it.
bool DealSettlementDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == dedtnaghd) selection_ = PaymentSelection::Cash;
    if (watched == dedtgn) selection_ = PaymentSelection::NonCash;
    if (watched == dedttakhfifi) selection_ = PaymentSelection::Discount;
    if (watched == DBGrid2) selection_ = PaymentSelection::Line;
    if (auto* box = qobject_cast<QLineEdit*>(watched)) box->setStyleSheet(QStringLiteral("background: #9ec5fe;"));
  } else if (event->type() == QEvent::FocusOut) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) box->setStyleSheet(QString());
  } else if (watched == cmbkt && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      guard(guardCaption(this), [this] { addLine(cmbkt->currentIndex()); });
      // The key is consumed so that neither the combo box nor the dialog handles the same Enter
      // again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Asks for an amount with the current one as the default. An empty answer and one that is no
// number both give no value, and the callers then leave the stored amount alone; a typed 0 is a
// value and replaces it.
std::optional<double> DealSettlementDialog::askAmount(const QString& prompt, double current) {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = prompt;
  r.defaultText = formatAmount(current);
  r.format = snum;
  r.maxDigits = 15;
  r.decimalsAllowed = false;
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return std::nullopt;
  try {
    return toFloat(cleanNumber(answer));
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// Runs the entry for one kind of line and puts its result into entry_. Cheques, transfers and
// to-account amounts are added as further lines, while cash, discount and non-cash are single
// amounts that a new entry replaces: cash of 500 followed by an answer of 300 leaves 300, not 800.
void DealSettlementDialog::addLine(int kind) {
  const DealDirection dir = deal_.direction();
  const PostingContext ctx = currentPostingContext(db_);
  switch (kind) {
    case Cheque: {
      SettlementDialogRequest r;
      r.received = !dir.paid;
      r.forExpense = deal_.member == DealMember::Expense;
      r.caption = dir.paid ? ct::chequePaidCaption() : ct::chequeReceivedCaption();
      r.person = deal_.party;
      r.sharh = dealLineText(deal_, projectName_, DealLineKind::Cheque);
      r.date = ctx.today();
      const auto cheque = WindowRegistry::open(kSettlementChequeDialog, r);
      // The result has two levels that may be empty, and both are tested before the inner value is
      // read, so an entry without a result adds nothing. The other registry dialogs below are
      // handled in the same way.
      if (cheque && *cheque) entry_.addCheque(**cheque);
      break;
    }
    case Transfer: {
      SettlementDialogRequest r;
      r.received = !dir.paid;
      r.forExpense = deal_.member == DealMember::Expense;
      r.person = deal_.party;
      // Three routes: paid with the member's cash box trait, paid without it, and received. The
      // first asks for the details directly and takes its description and date from a preset,
      // while the other two go through the window registry with a request.
      if (dir.paid && deal_.traits().paidTransfersThroughCash) {
        // Paid through the cash box.
        formcheckh preset;
        preset.sharh = dealLineText(deal_, projectName_, DealLineKind::PaidTransfer);
        preset.tarikhcheck = ctx.today();
        if (const auto transfer = askCashTransferDetails(ctx, preset, this)) entry_.addTransfer(*transfer);
      } else if (dir.paid) {
        // Paid from a bank: the bank's balance is lowered by the save.
        r.caption = ct::bankTransferCaption();
        r.sharh = dealLineText(deal_, projectName_, DealLineKind::PaidTransfer);
        r.date = ctx.today();
        const auto transfer = WindowRegistry::open(kSettlementTransferOutDialog, r);
        if (transfer && *transfer) entry_.addTransfer(**transfer);
      } else {
        r.sharh = dealLineText(deal_, projectName_, DealLineKind::ReceivedTransfer);
        // A received transfer is dated with date and time; both paid routes use the day alone.
        r.date = ctx.nowDateTime();
        const auto transfer = WindowRegistry::open(kSettlementTransferInDialog, r);
        if (transfer && *transfer) entry_.addTransfer(**transfer);
      }
      break;
    }
    case Cash:
      if (const auto a = askAmount(ct::cashPrompt(), entry_.cash())) entry_.setCash(*a);
      break;
    case Discount:
      if (const auto a = askAmount(ct::discountPrompt(), entry_.discount())) entry_.setDiscount(*a);
      break;
    case NonCash:
      if (const auto a = askAmount(ct::nonCashPrompt(), entry_.nonCash())) entry_.setNonCash(*a);
      break;
    case ToAccount: {
      // This method is public and takes any number, so the kind is refused here too for members
      // whose combo box does not offer it.
      if (deal_.traits().toAccountLetter.isNull()) break;
      OtherPersonRequest r;
      // The other person stands on the creditor side when the deal is paid and on the debtor side
      // when it is received.
      r.side = dir.paid ? settletext::creditor() : settletext::debtor();
      r.caption = ct::toAccountCaption(dir.word());
      r.forExpense = deal_.member == DealMember::Expense;
      const auto other = WindowRegistry::open(kSettlementPersonDialog, r);
      if (other && *other)
        entry_.addToAccount((*other)->esm, dealSettlementAmountOf((*other)->mablagh),
                            dealLineText(deal_, projectName_, DealLineKind::ToAccount));
      break;
    }
    default:
      break;
  }
  // Reached after every kind, including a cancelled entry or an unknown number, where it redraws
  // unchanged values.
  showPayment();
}

void DealSettlementDialog::removeSelected() {
  // The row matters for a selected line; it is -1 when the table has no current row.
  entry_.remove(selection_, DBGrid2->currentRow());
  showPayment();
}

// Redraws everything from entry_, the remainder included, so the table rows and entry_'s lines
// keep the same order and a row number can be used as a line index.
void DealSettlementDialog::showPayment() {
  dedtnaghd->setText(formatAmount(entry_.cash()));
  dedtgn->setText(formatAmount(entry_.nonCash()));
  dedttakhfifi->setText(formatAmount(entry_.discount()));
  DBEdit4->setText(formatAmount(entry_.remainder()));
  // Read before the row count changes, since shrinking the table can move the current row.
  const int current = DBGrid2->currentRow();
  DBGrid2->setRowCount(static_cast<int>(entry_.lines().size()));
  for (int i = 0; i < entry_.lines().size(); ++i) {
    const formcheckh& p = entry_.lines().at(i).part;
    const QStringList cells{p.shoomarehch, p.bank, p.tarikhcheck, formatAmountText(p.mablagh)};
    // The table owns its items and deletes the one replaced, so repeated redraws do not pile up
    // old cells.
    for (int c = 0; c < cells.size(); ++c) DBGrid2->setItem(i, c, new QTableWidgetItem(cells.at(c)));
  }
  // Keeps the current row within the new count. Deleting row 2 of rows 0 to 2 leaves two rows, and
  // the bound gives row 1; with no earlier current row, -1 becomes 0.
  if (DBGrid2->rowCount() > 0) DBGrid2->setCurrentCell(qBound(0, current, DBGrid2->rowCount() - 1), 0);
}

void DealSettlementDialog::save() {
  // An outcome other than saved or failed closes nothing: the dialog stays open with entry_ intact
  // and outcome_ still 0, so the user can correct the payment and try again.
  const DealSaveResult r = save_(entry_.payment(), windowTitle());
  if (r.outcome == DealSaveOutcome::Saved) {
    outcome_ = -3;
    savedKey_ = r.key;
    accept();
  } else if (r.outcome == DealSaveOutcome::Failed) {
    outcome_ = -4;
    reject();
  }
}
