/*
 * Builds two dialogs of tick boxes and turns their state into filter values. The sort choice,
 * dates and buttons come from shared helpers that fill the ProjectSortAndDates base, while each
 * class adds its own boxes around them. The widgets themselves are the state: choices() reads them
 * anew at every call, so a caller sees the current ticks even if they were never confirmed. The
 * ledger dialog confirms any combination, whereas the deal dialog first checks its choices.
 */
#include "construction/ui/hub_filter_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "construction/construction_texts.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"

namespace ct = constructiontext;

namespace {

QCheckBox* tickedBox(QWidget* parent, const QString& caption) {
  auto* b = captioned(new QCheckBox(parent), caption);
  b->setChecked(true);
  return b;
}

}  // namespace

LedgerFilterDialog::LedgerFilterDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("bfrmsort"));
  setWindowTitle(QStringLiteral("مرتب سازي"));
  auto* outer = new QVBoxLayout(this);
  // Entry date is second among these captions and first in the deal dialog, so each passes the
  // constant of its own filter type.
  addProjectSortAndDates(this, *this, outer,
                         {QStringLiteral("نام"), QStringLiteral("تاریخ ورود"), QStringLiteral("تاریخ سند"),
                          QStringLiteral("مانده")},
                         LedgerListFilter::EntryDate);
  auto* choices = new QGridLayout;
  chksharik = new QCheckBox(QStringLiteral("فقط رديف هاي مربوط به"), this);
  chksharik->setChecked(true);
  cmbsharik = new QComboBox(this);
  cmbsharik->addItems({QStringLiteral("شراكت"), QStringLiteral("غیر شراكت")});
  // With the box above ticked, a fresh dialog starts limited to the rows outside the partnership.
  cmbsharik->setCurrentIndex(1);
  chkbedbes = new QCheckBox(QStringLiteral("فقط رديف هاي"), this);
  cmbbedbes = new QComboBox(this);
  cmbbedbes->addItems({QStringLiteral("بدهكار"), QStringLiteral("بستانكار")});
  // Set by hand because toggled fires on a change and this tick box starts off. The partnership
  // pair needs no such line: its box starts ticked and a new combo box is enabled.
  cmbbedbes->setEnabled(false);
  connect(chksharik, &QCheckBox::toggled, cmbsharik, &QWidget::setEnabled);
  connect(chkbedbes, &QCheckBox::toggled, cmbbedbes, &QWidget::setEnabled);
  choices->addWidget(chksharik, 0, 0);
  choices->addWidget(cmbsharik, 0, 1);
  choices->addWidget(chkbedbes, 1, 0);
  choices->addWidget(cmbbedbes, 1, 1);
  outer->addLayout(choices);
  auto* kinds = new QGroupBox(this);
  auto* kindGrid = new QGridLayout(kinds);
  // The position of a caption here is its index in kindBoxes and in the filter's kinds, so moving
  // one changes which rows its box stands for.
  const QStringList captions{QStringLiteral("معامله زمين"), QStringLiteral("هزينه ها"), QStringLiteral("معامله مصالح"),
                             QStringLiteral("خريد و فروش واحدها"), QStringLiteral("&چك"), QStringLiteral("متفرقه"),
                             QStringLiteral("چك &خرجي"), QStringLiteral("&حواله"), QStringLiteral("ن&قد"),
                             QStringLiteral("&غير نقد"), QStringLiteral("ب&ن"), QStringLiteral("ش&رح"),
                             QStringLiteral("ب&ه حساب")};
  const QString hint = QStringLiteral("در صورت انتخاب هر يك از گزينه ها رديف هاي مرتبط با آن نمايش داده مي شوند");
  for (int i = 0; i < 13; ++i) {
    kindBoxes[i] = tickedBox(kinds, captions.at(i));
    // The hint goes on boxes 4 and 6 to 12; the first four and number 5 get none.
    if (i == 4 || i >= 6) kindBoxes[i]->setToolTip(hint);
    // Four boxes to a row: box 6 lands in row 1, column 2, and box 12 alone in row 3.
    kindGrid->addWidget(kindBoxes[i], i / 4, i % 4);
  }
  outer->addWidget(kinds);
  addProjectFilterButtons(this, *this, outer);
  // The constructor does not set btnok itself, so this connection must follow the helper call that
  // receives the dialog's shared parts.
  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
}

// The two combo boxes are read even while disabled, so partnershipRows and creditRows hold a value
// that counts only together with partnershipOn and sideOn. Index 0 means partnership rows in the
// first, index 1 creditor rows in the second.
LedgerListFilter LedgerFilterDialog::choices() const {
  LedgerListFilter f;
  readProjectSortAndDates(*this, f);
  for (int i = 0; i < 13; ++i) f.kinds[i] = kindBoxes[i]->isChecked();
  f.partnershipOn = chksharik->isChecked();
  f.partnershipRows = cmbsharik->currentIndex() == 0;
  f.sideOn = chkbedbes->isChecked();
  f.creditRows = cmbbedbes->currentIndex() == 1;
  return f;
}

// Nothing is checked here, so even thirteen unticked kinds are confirmed.
void LedgerFilterDialog::btnokClick() { accept(); }

DealFilterDialog::DealFilterDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BFrmSort2"));
  setWindowTitle(QStringLiteral("مرتب سازي"));
  auto* outer = new QVBoxLayout(this);
  addProjectSortAndDates(this, *this, outer,
                         {QStringLiteral("تاریخ ورود"), QStringLiteral("تاریخ سند"), QStringLiteral("مبلغ كل"),
                          QStringLiteral("شماره سند"), QStringLiteral("نوع معامله"), QStringLiteral("نوع سند")},
                         DealListFilter::EntryDate);
  auto* deals = new QHBoxLayout;
  deals->addWidget(new QLabel(QStringLiteral("نوع معامله("), this));
  chki = tickedBox(this, QStringLiteral("معامله زمين"));
  chkq = tickedBox(this, QStringLiteral("هزينه"));
  chkp = tickedBox(this, QStringLiteral("معامله مصالح"));
  chkr = tickedBox(this, QStringLiteral("معامله واحد"));
  chkw = tickedBox(this, QStringLiteral("انتقال مصالح"));
  for (QCheckBox* b : {chki, chkq, chkp, chkr, chkw}) deals->addWidget(b);
  deals->addWidget(new QLabel(QStringLiteral(")باشد"), this));
  outer->addLayout(deals);
  auto* docs = new QGridLayout;
  docs->addWidget(new QLabel(QStringLiteral("نوع سند("), this), 0, 0);
  chkkharid = tickedBox(this, QStringLiteral("خريد"));
  chkfoorosh = tickedBox(this, QStringLiteral("فروش"));
  chkas = tickedBox(this, QStringLiteral("مرجوعي از"));
  chkbe = tickedBox(this, QStringLiteral("مرجوعي به"));
  chkafzaesh = tickedBox(this, QStringLiteral("افزايش"));
  chkkahesh = tickedBox(this, QStringLiteral("كاهش"));
  chkdar = tickedBox(this, QStringLiteral("دريافتي"));
  chkpar = tickedBox(this, QStringLiteral("پرداختي"));
  int i = 0;
  for (QCheckBox* b : {chkkharid, chkfoorosh, chkas, chkbe, chkafzaesh, chkkahesh, chkdar, chkpar}) {
    // Two rows of four, moved one column right because column 0 holds the opening label: the sixth
    // box, with i = 5, goes to row 1, column 2. The closing label then takes column 5 of the
    // second row.
    docs->addWidget(b, i / 4, 1 + i % 4);
    ++i;
  }
  docs->addWidget(new QLabel(QStringLiteral(")باشد"), this), 1, 5);
  outer->addLayout(docs);
  addProjectFilterButtons(this, *this, outer);
  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
}

// Each tick box maps to one flag, so a box added to the dialog also needs its line here, or its
// tick has no effect.
DealListFilter DealFilterDialog::choices() const {
  DealListFilter f;
  readProjectSortAndDates(*this, f);
  f.land = chki->isChecked();
  f.expense = chkq->isChecked();
  f.materials = chkp->isChecked();
  f.unit = chkr->isChecked();
  f.transfer = chkw->isChecked();
  f.purchase = chkkharid->isChecked();
  f.sale = chkfoorosh->isChecked();
  f.returnFrom = chkas->isChecked();
  f.returnTo = chkbe->isChecked();
  f.increase = chkafzaesh->isChecked();
  f.decrease = chkkahesh->isChecked();
  f.received = chkdar->isChecked();
  f.paid = chkpar->isChecked();
  return f;
}

void DealFilterDialog::btnokClick() {
  // The check works on the ticks as they stand now, and a refusal returns before accept, leaving
  // them for the user to correct.
  if (const auto refusal = dealFilterRefusal(choices())) {
    showDlg(1, windowTitle(), *refusal);
    return;
  }
  accept();
}
