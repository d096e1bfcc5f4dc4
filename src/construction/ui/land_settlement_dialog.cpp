#include "construction/ui/land_settlement_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "banking/ui/paid_transfer_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "construction/construction_texts.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"

namespace ct = constructiontext;

namespace {

QLineEdit* settlementAmountBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);  // not a tab stop: a click selects it
  e->setAlignment(Qt::AlignLeft);
  e->setLayoutDirection(Qt::LeftToRight);
  return e;
}

}  // namespace

namespace {

DealSettlementSubject landSettlementSubject(Database& db, const LandDeal& deal, const QString& projectName, bool change) {
  DealSettlementSubject s;
  s.objectName = QStringLiteral("TBFrmTasviyeh");
  s.caption = ct::landSettlementCaption();
  s.direction = deal.direction();
  s.person = deal.esmcode;
  s.chequeText = landLineText(deal, projectName);
  s.transferText = s.chequeText;
  s.save = [&db, deal, projectName, change](const DealPayment& payment, const QString& caption) {
    return settleLandDeal(currentPostingContext(db), LandDealSave{deal, payment, projectName, change},
                          caption);
  };
  return s;
}

}  // namespace

LandSettlementDialog::LandSettlementDialog(Database& db, const LandDeal& deal, const QString& projectName, bool change,
                                           const DealPaymentEntry& payment, QWidget* parent)
    : LandSettlementDialog(db, landSettlementSubject(db, deal, projectName, change), payment, parent) {}

LandSettlementDialog::LandSettlementDialog(Database& db, const DealSettlementSubject& subject,
                                           const DealPaymentEntry& payment, QWidget* parent)
    : QDialog(parent), db_(db), subject_(subject), entry_(payment) {
  setObjectName(subject.objectName);
  setWindowTitle(subject.caption);
  auto* outer = new QVBoxLayout(this);

  auto* amounts = new QGridLayout;
  dedtnaghd = settlementAmountBox(this);
  dedtgn = settlementAmountBox(this);
  dedttakhfifi = settlementAmountBox(this);
  DBEdit4 = settlementAmountBox(this);
  const QList<QPair<QString, QLineEdit*>> boxes = {{QStringLiteral("نقدي"), dedtnaghd},
                                                   {QStringLiteral("غير نقدي"), dedtgn},
                                                   {QStringLiteral("تخفيف"), dedttakhfifi},
                                                   {QStringLiteral("بدهكار/بستانكار"), DBEdit4}};
  for (int i = 0; i < boxes.size(); ++i) {
    amounts->addWidget(new QLabel(boxes[i].first, this), i, 0);
    amounts->addWidget(boxes[i].second, i, 1);
    if (boxes[i].second != DBEdit4) boxes[i].second->installEventFilter(this);
  }
  outer->addLayout(amounts);

  auto* add = new QHBoxLayout;
  cmbkt = new QComboBox(this);
  cmbkt->addItems({QStringLiteral("چك"), QStringLiteral("حواله"), QStringLiteral("نقد"), QStringLiteral("تخفیف"),
                   QStringLiteral("غیر نقدی")});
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
  btnok->setAutoDefault(false);
  btndel->setAutoDefault(false);
  btnadd->setAutoDefault(false);
  btncan->setAutoDefault(false);

  connect(btnadd, &QPushButton::clicked, this, guarded(this, [this] { addLine(); }));
  connect(btndel, &QPushButton::clicked, this, guarded(this, [this] { removeSelected(); }));
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 440);
  showPayment();
  cmbkt->setFocus();
}

bool LandSettlementDialog::eventFilter(QObject* watched, QEvent* event) {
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
      guard(guardCaption(this), [this] { addLine(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<double> LandSettlementDialog::askAmount(const QString& prompt, double current) {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = prompt;
  r.defaultText = formatAmount(current);
  r.format = snum;
  r.maxDigits = 15;
  r.decimalsFlag = QStringLiteral("FALSE");
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return std::nullopt;
  try {
    return toFloat(cleanNumber(answer));
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

void LandSettlementDialog::addLine() {
  const DealDirection dir = subject_.direction;
  const QString& sharh = subject_.chequeText;
  const PostingContext ctx = currentPostingContext(db_);
  switch (cmbkt->currentIndex()) {
    case 0: {
      SettlementDialogRequest r;
      r.received = !dir.paid;
      r.caption = dir.paid ? ct::chequePaidCaption() : ct::chequeReceivedCaption();
      r.person = subject_.person;
      r.sharh = sharh;
      r.date = ctx.today();
      const auto cheque = WindowRegistry::open(kSettlementChequeDialog, r);
      if (cheque && *cheque) entry_.addCheque(**cheque);
      break;
    }
    case 1: {
      if (dir.paid) {
        formcheckh preset;
        preset.sharh = subject_.transferText;
        preset.tarikhcheck = ctx.today();
        if (const auto transfer = askCashTransferDetails(ctx, preset, this)) entry_.addTransfer(*transfer);
      } else {
        SettlementDialogRequest r;
        r.received = true;
        r.person = subject_.person;
        r.sharh = subject_.transferText;
        r.date = ctx.nowDateTime();
        const auto transfer = WindowRegistry::open(kSettlementTransferInDialog, r);
        if (transfer && *transfer) entry_.addTransfer(**transfer);
      }
      break;
    }
    case 2:
      if (const auto a = askAmount(ct::cashPrompt(), entry_.cash())) entry_.setCash(*a);
      break;
    case 3:
      if (const auto a = askAmount(ct::discountPrompt(), entry_.discount())) entry_.setDiscount(*a);
      break;
    case 4:
      if (const auto a = askAmount(ct::nonCashPrompt(), entry_.nonCash())) entry_.setNonCash(*a);
      break;
    default:
      break;
  }
  showPayment();
}

void LandSettlementDialog::removeSelected() {
  entry_.remove(selection_, DBGrid2->currentRow());
  showPayment();
}

void LandSettlementDialog::showPayment() {
  dedtnaghd->setText(formatAmount(entry_.cash()));
  dedtgn->setText(formatAmount(entry_.nonCash()));
  dedttakhfifi->setText(formatAmount(entry_.discount()));
  DBEdit4->setText(formatAmount(entry_.remainder()));
  const int current = DBGrid2->currentRow();
  DBGrid2->setRowCount(static_cast<int>(entry_.lines().size()));
  for (int i = 0; i < entry_.lines().size(); ++i) {
    const formcheckh& p = entry_.lines().at(i).part;
    const QStringList cells{p.shoomarehch, p.bank, p.tarikhcheck, formatAmountText(p.mablagh)};
    for (int c = 0; c < cells.size(); ++c) DBGrid2->setItem(i, c, new QTableWidgetItem(cells.at(c)));
  }
  if (DBGrid2->rowCount() > 0) DBGrid2->setCurrentCell(qBound(0, current, DBGrid2->rowCount() - 1), 0);
}

void LandSettlementDialog::save() {
  const DealSaveResult r = subject_.save(entry_.payment(), windowTitle());
  if (r.outcome == DealSaveOutcome::Saved) {
    outcome_ = -3;
    savedKey_ = r.key;
    accept();
  } else if (r.outcome == DealSaveOutcome::Failed) {
    outcome_ = -4;
    reject();
  }
}
