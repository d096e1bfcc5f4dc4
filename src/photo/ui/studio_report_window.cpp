/*
 * Shows costs and sales in two side-by-side tables with their totals and the profit. Control runs
 * from open(), which puts the window on screen before asking for dates, through chooseRange(),
 * which turns the dialog's answer into a range or no range, to load(), which reads one report and
 * spreads it over the labels and tables. The constructor only builds empty widgets, so a cancelled
 * first dialog leaves an empty window standing. Because the window deletes itself on close, it has
 * to be created with new.
 */
#include "photo/ui/studio_report_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/ui/action_host.h"
#include "foundation/ui/date_range_dialog.h"
#include "photo/photo_report_texts.h"

namespace {

QTableWidget* makeStudioSide(QWidget* parent) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // The widths are fixed because the headers that a user could drag are hidden. The minimum width
  // is the two columns plus 6 pixels, 341 in all, and the minimum height 4 * 24 + 6 = 102.
  grid->setColumnWidth(0, 165);
  grid->setColumnWidth(1, 170);
  grid->setMinimumWidth(165 + 170 + 6);
  grid->setMinimumHeight(4 * 24 + 6);
  return grid;
}

void fillStudioSide(QTableWidget* grid, const QList<StudioReportLine>& lines) {
  // The rows have to exist before setItem() is called, since the table has no cell to hold an item
  // otherwise. On a second load the count also drops surplus rows, and setItem() deletes the item
  // it replaces.
  grid->setRowCount(static_cast<int>(lines.size()));
  for (int i = 0; i < lines.size(); ++i) {
    grid->setItem(i, 0, new QTableWidgetItem(lines.at(i).title));
    auto* amount = new QTableWidgetItem(lines.at(i).amountText());
    amount->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setItem(i, 1, amount);
  }
}

}  // namespace

StudioReportWindow::StudioReportWindow(Database& db, QWidget* parent) : QWidget(parent), db_(db) {
  using namespace photoreporttext;
  setObjectName(QStringLiteral("KFrmRep"));
  setWindowTitle(studioCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  // Its own window, kept above the main window.
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setAlignment(Qt::AlignCenter);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  layout->addWidget(Label1);
  auto* sides = new QGridLayout;
  DBGrid1 = makeStudioSide(this);
  DBGrid2 = makeStudioSide(this);
  lblz = new QLabel(this);
  lbls = new QLabel(this);
  // Purchases and costs first, at the right; sales and income beside them.
  sides->addWidget(new QLabel(costsHeading(), this), 0, 0);
  sides->addWidget(new QLabel(salesHeading(), this), 0, 1);
  sides->addWidget(DBGrid1, 1, 0);
  sides->addWidget(DBGrid2, 1, 1);
  // Pairs each grid column with its total label, so that the costs total lands under DBGrid1 and
  // the sales total under DBGrid2.
  for (auto [column, total] : {std::pair{0, lblz}, std::pair{1, lbls}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(totalLabel(), this));
    row->addWidget(total);
    row->addStretch();
    sides->addLayout(row, 2, column);
  }
  layout->addLayout(sides);
  auto* profit = new QHBoxLayout;
  Label4 = new QLabel(this);
  profit->addWidget(new QLabel(profitOnlyLabel(), this));
  profit->addWidget(Label4);
  profit->addStretch();
  layout->addLayout(profit);
  for (QLabel* l : {lblz, lbls, Label4}) l->setFont(bold);
}

StudioReportWindow* StudioReportWindow::open(ActionHost& host) {
  auto* w = new StudioReportWindow(host.database(), host.dialogParent());
  w->show();
  w->raise();
  w->activateWindow();
  w->chooseRange();
  return w;
}

void StudioReportWindow::chooseRange() {
  QString from;
  QString to;
  // Any result other than the two tested below falls through, so the figures already on display
  // stay as they are.
  const int result = getDateRange(from, to, this);
  if (result == kDateRangeChosen)
    load(StudioReportRange{from, to});
  else if (result == kDateRangeNone)
    load(std::nullopt);
}

void StudioReportWindow::load(const std::optional<StudioReportRange>& range) {
  // Rows, totals and profit all come from this one report, so the figures on screen belong to the
  // same reading of the database.
  const StudioReport report = readStudioReport(db_, range);
  Label1->setText(report.title);
  fillStudioSide(DBGrid1, report.costs);
  fillStudioSide(DBGrid2, report.sales);
  lblz->setText(studioTotalText(report.costsTotal()));
  lbls->setText(studioTotalText(report.salesTotal()));
  Label4->setText(studioTotalText(report.profit()));
}

void StudioReportWindow::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Escape as a QDialog does, so the key is handled here; other
  // keys go on to the base class.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
