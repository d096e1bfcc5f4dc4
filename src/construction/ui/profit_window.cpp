/*
 * Shows one project's cost and income sums, handed in ready-made by the opener, above a table of
 * the partners and their parts of the profit. The constructor builds the widgets and ends with
 * reloadShares, which works out the parts from the profit figure and decides whether they can be
 * posted. Posting and printing use the same stored sums, so the figures stay those of the moment
 * the window was opened. The print also takes the share list as it was last loaded.
 */
#include "construction/ui/profit_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "construction/profit_sheet.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/invoice_print.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"

// The sums are copied into profit_ because the button handlers need them long after the
// constructor has returned. The database is only referenced, so it has to outlive the window.
ProfitWindow::ProfitWindow(Database& db, qint64 projectId, const QString& projectName, const ProjectProfit& profit,
                           QWidget* parent)
    : QDialog(parent), db_(db), projectId_(projectId), profit_(profit) {
  setObjectName(QStringLiteral("Bfrmsood"));
  setWindowTitle(QStringLiteral("سود"));
  auto* outer = new QVBoxLayout(this);
  lbltlt = new QLabel(QStringLiteral("سود حاصل از پروژه ") + projectName, this);
  QFont big = lbltlt->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 2);
  lbltlt->setFont(big);
  lbltlt->setAlignment(Qt::AlignCenter);
  outer->addWidget(lbltlt);

  auto* sums = new QGridLayout;
  // The direction is set on each amount label, which stops it from inheriting the direction of the
  // window around it.
  auto amountLabel = [this](double v) {
    auto* l = new QLabel(formatAmount(v), this);
    l->setLayoutDirection(Qt::LeftToRight);
    return l;
  };
  lblskzamin = amountLabel(profit.landBought);
  lblshazineh = amountLabel(profit.expenses);
  lblskmasaleh = amountLabel(profit.materialsBought);
  lblskvahed = amountLabel(profit.unitsBought);
  lblam = amountLabel(profit.materialsIn);
  lblsumz = amountLabel(profit.costs());
  lblsfzamin = amountLabel(profit.landSold);
  lblsfmasaleh = amountLabel(profit.materialsSold);
  lblsfvahed = amountLabel(profit.unitsSold);
  lblkm = amountLabel(profit.materialsOut);
  lblsums = amountLabel(profit.income());
  lblsood = amountLabel(profit.profit());
  // The position in the list is the grid row: costs fill rows 0 to 5 in columns 0 and 1, income
  // rows 0 to 4 in columns 2 and 3. The two totals therefore stand on different rows, 5 and 4.
  const QList<QPair<QString, QLabel*>> costs{{QStringLiteral("خريد زمين"), lblskzamin},
                                             {QStringLiteral("هزينه"), lblshazineh},
                                             {QStringLiteral("خريد و مرجوعي از مصالح"), lblskmasaleh},
                                             {QStringLiteral("خريد واحد"), lblskvahed},
                                             {QStringLiteral("افزايش مصالح"), lblam},
                                             {QStringLiteral("جمع"), lblsumz}};
  const QList<QPair<QString, QLabel*>> income{{QStringLiteral("فروش زمين"), lblsfzamin},
                                              {QStringLiteral("فروش و مرجوعي به مصالح"), lblsfmasaleh},
                                              {QStringLiteral("فروش واحد"), lblsfvahed},
                                              {QStringLiteral("كاهش مصالح"), lblkm},
                                              {QStringLiteral("جمع"), lblsums}};
  for (int i = 0; i < costs.size(); ++i) {
    sums->addWidget(new QLabel(costs[i].first, this), i, 0);
    sums->addWidget(costs[i].second, i, 1);
  }
  for (int i = 0; i < income.size(); ++i) {
    sums->addWidget(new QLabel(income[i].first, this), i, 2);
    sums->addWidget(income[i].second, i, 3);
  }
  // Row 6 is the first one free below the six cost entries, so a further cost entry means moving
  // the profit line down as well.
  sums->addWidget(new QLabel(QStringLiteral("سود كل:"), this), 6, 0);
  lblsood->setFont(big);
  sums->addWidget(lblsood, 6, 1);
  outer->addLayout(sums);

  DBGrid1 = new QTableWidget(0, 3, this);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("نام"), QStringLiteral("درصد"), QStringLiteral("سود")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setColumnWidth(0, 220);
  outer->addWidget(DBGrid1, 1);
  Memo1 = new QLabel(QStringLiteral("مجموع در صد شراكت كمتر \nاز 100% مي باشد"), this);
  Memo1->setStyleSheet(QStringLiteral("color: red;"));
  outer->addWidget(Memo1);

  auto* buttons = new QHBoxLayout;
  btnezafeh = captioned(new QPushButton(this), QStringLiteral("اضافه كردن سود\nدر حساب شركا"));
  btnprn = captioned(new QPushButton(this), QStringLiteral("چاپ"));
  btncan = captioned(new QPushButton(this), QStringLiteral("بازگشت"));
  // Push buttons in a QDialog are auto-default, and Enter could then press the posting button.
  // With this off, Enter posts nothing unless a button is made the default.
  for (QPushButton* b : {btnezafeh, btnprn, btncan}) b->setAutoDefault(false);
  buttons->addWidget(btnezafeh);
  buttons->addWidget(btnprn);
  buttons->addStretch(1);
  buttons->addWidget(btncan);
  outer->addLayout(buttons);
  connect(btnezafeh, &QPushButton::clicked, this, guarded(this, [this] { postShares(); }));
  connect(btnprn, &QPushButton::clicked, this, guarded(this, [this] { printSheet(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 560);
  // Has to come after the widgets are built, since it fills DBGrid1 and switches btnezafeh and
  // Memo1.
  reloadShares();
}

// Computes the shares afresh and rewrites the whole table. It can be called again at will: the row
// count is set first because setItem needs an existing cell, and the table owns its items and
// deletes those it replaces.
void ProfitWindow::reloadShares() {
  shares_ = profitShares(db_, projectId_, profit_.profit());
  DBGrid1->setRowCount(static_cast<int>(shares_.size()));
  for (int r = 0; r < shares_.size(); ++r) {
    const ProfitShare& s = shares_.at(r);
    const QStringList cells{s.esm, shortestDecimal(s.darsad), formatAmount(s.sood)};
    for (int c = 0; c < cells.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
  }
  // One answer drives both widgets in opposite ways: either the posting button is enabled or the
  // red notice explains why it is not.
  const bool postable = profitSharesPostable(shares_);
  btnezafeh->setEnabled(postable);
  Memo1->setVisible(!postable);
}

// Hands over the project and the profit, not the rows on screen. The posting context is fetched at
// the click, so it is the one current then and not the one from opening.
void ProfitWindow::postShares() {
  postProfitShares(currentPostingContext(db_), projectId_, profit_.profit(), windowTitle());
}

// Prints from the members that filled the window, without a new calculation, so the sheet carries
// the same sums and shares as the screen. The header text is read from the data folder at each
// print.
void ProfitWindow::printSheet() {
  const QString header = loadHeaderFooterTexts(dataFolder()).header;
  runReport(profitSheetReport(header, lbltlt->text(), profit_, shares_), currentPrintSettings(), 1, this);
}
