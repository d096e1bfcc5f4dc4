/*
 * Builds and fills the restaurant's report window, for transfers or waste, and its profit dialog.
 * In both, a click handler asks for a date range and passes it to a load method, which runs the
 * queries and sets the grids or lists and their totals; cancelling the range leaves the contents
 * as they are. The report window takes its shape from the kitchen book given at construction: only
 * the transfers have the splitter, the daily sales grid and the second database. Grid widths and
 * the daily grid's height are read at showing and written at hiding.
 */
#include "reports/ui/restaurant_windows.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_common.h"
#include "printing/print_settings.h"
#include "printing/ui/list_window.h"
#include "printing/ui/report_print.h"
#include "reports/restaurant_texts.h"

namespace {

// Buttons in a QDialog are auto-default unless told otherwise, so without this Enter could press
// one of them.
QPushButton* restaurantButton(QWidget* parent, const QString& caption) {
  auto* b = captioned(new QPushButton(parent), caption);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* restaurantTotalBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setMaximumWidth(180);
  return e;
}

// The daily grid's height when none is kept.
constexpr int kDailyGridHeight = 217;

// The model behind a proxy that sorts it at a click on a column title.
QSortFilterProxyModel* sortedByTitles(QAbstractItemModel* model, QObject* parent) {
  // Sorting happens in the proxy alone: the source model keeps the order of the query, and a row
  // number in the view need not be the row number in the model. With kSortRole 9 comes before 10,
  // where their texts would sort the other way.
  auto* sorted = new QSortFilterProxyModel(parent);
  sorted->setSourceModel(model);
  sorted->setSortRole(kSortRole);
  return sorted;
}

// The session's working date wins over the calendar, so the reports are preset to the day being
// worked on.
QString restaurantToday() {
  const QString working = Session::instance().workingDate();
  return working.isEmpty() ? todayShamsi() : working;
}

// The date-range dialog preset to today: false when cancelled.
bool askRestaurantRange(RestaurantRange& range, QWidget* parent) {
  QString from;
  QString to;
  const int result = getDateRangeFrom(from, to, restaurantToday(), restaurantToday(), parent);
  if (result == kDateRangeCancelled) return false;
  // An answer that is neither a cancel nor a chosen range becomes a default RestaurantRange, which
  // stands for every row. It therefore returns true, and only a cancel stops the caller.
  range = result == kDateRangeChosen ? RestaurantRange{from, to} : RestaurantRange{};
  return true;
}

// The caption heads the question about printing all rows, while the title goes to the print.
// Counted as in the models' enums, column 1 is the name, so the code in column 0 is left out;
// sumColumn must come from the enum of the grid being printed.
void printRestaurantGrid(QTableView* grid, const QString& title, int sumColumn, const QString& caption) {
  GridPrintOptions o;
  o.printAllRows = ask(caption, resttext::printAllQuestion());
  o.firstColumn = 1;
  o.sumCaption = resttext::totalLead();
  o.sumColumn = sumColumn;
  printGrid(grid, title, QString(), o, currentPrintSettings());
}

}  // namespace

// For the waste, splitter, daily_, DBGrid1, edtsumsell and btnprint stay null, so code that uses
// them must test the book or the pointer first. BitBtn1 exists in both shapes but prints the waste
// in one and the daily sales in the other.
RestaurantReportWindow::RestaurantReportWindow(Database& db, KitchenBook book, QWidget* parent)
    : QDialog(parent), db_(db), book_(book) {
  const bool transfers = book == KitchenBook::Transfers;
  setObjectName(transfers ? QStringLiteral("RFrmRepKoly") : QStringLiteral("RFrmRepZaye"));
  setWindowTitle(transfers ? resttext::transfersReportCaption() : resttext::wasteReportCaption());
  setLayoutDirection(Qt::RightToLeft);
  setModal(false);
  summary_ = new KitchenSummaryModel(this);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  btnok = restaurantButton(this, resttext::reportFromButton());
  edtt1 = new QLineEdit(this);
  edtt2 = new QLineEdit(this);
  for (QLineEdit* e : {edtt1, edtt2}) {
    e->setReadOnly(true);
    // The dialog runs right to left; the date boxes are set back to left to right so that the
    // parts of a date keep their order.
    e->setLayoutDirection(Qt::LeftToRight);
    e->setMaximumWidth(110);
    e->setText(resttext::noDate());
  }
  chkmonth = captioned(new QCheckBox(this), resttext::byMonth());
  top->addWidget(btnok);
  top->addWidget(edtt1);
  top->addWidget(new QLabel(resttext::toWord(), this));
  top->addWidget(edtt2);
  top->addSpacing(20);
  top->addWidget(chkmonth);
  top->addStretch();
  layout->addLayout(top);

  // The transfers over the daily sales, a splitter between them.
  QWidget* upper = this;
  // The widgets below go into whatever upper and upperLayout point to: the dialog itself for the
  // waste, the splitter's top pane for the transfers. One piece of code thus builds both shapes.
  QVBoxLayout* upperLayout = layout;
  if (transfers) {
    splitter = new QSplitter(Qt::Vertical, this);
    // Neither pane can be dragged shut, so both grids stay in view.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    upper = new QWidget(splitter);
    upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(new QLabel(resttext::transfersList(), upper));
  }
  dgkitchen = makeListView(upper, sortedByTitles(summary_, upper));
  upperLayout->addWidget(dgkitchen, 1);
  auto* sumRow = new QHBoxLayout;
  edtsumtrans = restaurantTotalBox(upper);
  sumRow->addWidget(new QLabel(transfers ? resttext::transfersTotal() : resttext::wasteTotal(), upper));
  sumRow->addWidget(edtsumtrans);
  sumRow->addStretch();
  if (transfers) {
    btnprint = restaurantButton(upper, resttext::printTransfers());
    sumRow->addWidget(btnprint);
    connect(btnprint, &QPushButton::clicked, this, guarded(this, [this] { printSummary(); }));
  } else {
    BitBtn1 = restaurantButton(this, resttext::printWaste());
    sumRow->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { printSummary(); }));
  }
  upperLayout->addLayout(sumRow);

  if (transfers) {
    // The lower pane is made after the upper one, and a splitter orders its panes as they are
    // added: index 0 is the transfers and index 1 the daily sales, as showEvent expects.
    daily_ = new DailySalesModel(this);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(new QLabel(resttext::dailyList(), lower));
    DBGrid1 = makeListView(lower, sortedByTitles(daily_, lower));
    lowerLayout->addWidget(DBGrid1, 1);
    auto* sellRow = new QHBoxLayout;
    edtsumsell = restaurantTotalBox(lower);
    sellRow->addWidget(new QLabel(resttext::salesTotal(), lower));
    sellRow->addWidget(edtsumsell);
    sellRow->addStretch();
    BitBtn1 = restaurantButton(lower, resttext::printDaily());
    sellRow->addWidget(BitBtn1);
    lowerLayout->addLayout(sellRow);
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { printDaily(); }));
  }
  // DBGrid1 is null for the waste, hence the test. The cast below holds because both grids are
  // built on a proxy from sortedByTitles; a grid given another kind of model must not join this
  // loop.
  for (QTableView* grid : {dgkitchen, DBGrid1})
    if (grid) {
      grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
      sortOnHeaderClicks(grid, static_cast<QSortFilterProxyModel*>(grid->model()));
    }
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btnokClick(); }));
  // Ticking the box asks for the range and reloads by month. Unticking loads nothing, so the rows
  // stay by month until the next report.
  connect(chkmonth, &QCheckBox::toggled, this, guarded(this, [this] {
            if (chkmonth->isChecked()) btnokClick();
          }));
  resize(900, transfers ? 660 : 480);
}

void RestaurantReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool transfers = book_ == KitchenBook::Transfers;
  // Transfers and waste keep their widths under different names, so one window does not overwrite
  // the other's.
  loadGridWidths(dgkitchen, transfers ? resttext::transfersGridLayout() : resttext::wasteGridLayout());
  if (!transfers) return;
  loadGridWidths(DBGrid1, resttext::dailyGridLayout());
  // The daily grid's height; the transfers take the rest.
  const int kept = IniFile::read(programIniPath(), resttext::heightSection(), resttext::dailyGridHeightKey(),
                                 QString::number(kDailyGridHeight))
                       .toInt();
  // toInt gives 0 for a text that is not a number, so an unreadable, zero or negative height falls
  // back to 217.
  const int height = kept > 0 ? kept : kDailyGridHeight;
  // The splitter sizes whole panes, but the kept height is the grid's alone, so the room its label
  // and totals row take is added back. With a pane of 300 and a grid of 230, below is 70; a total
  // of 600 and a kept height of 217 then give the panes 313 and 287. qMax keeps the upper size at
  // 1 or more when the kept height exceeds the room.
  const int below = DBGrid1->parentWidget()->height() - DBGrid1->height();
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  splitter->setSizes({qMax(1, total - height - below), height + below});
}

void RestaurantReportWindow::hideEvent(QHideEvent* event) {
  const bool transfers = book_ == KitchenBook::Transfers;
  saveGridWidths(dgkitchen, transfers ? resttext::transfersGridLayout() : resttext::wasteGridLayout());
  if (transfers) {
    // Writes the grid's own height, not its pane's, because showEvent adds the rest of the pane
    // itself.
    saveGridWidths(DBGrid1, resttext::dailyGridLayout());
    IniFile::write(programIniPath(), resttext::heightSection(), resttext::dailyGridHeightKey(),
                   QString::number(DBGrid1->height()));
  }
  QDialog::hideEvent(event);
}

void RestaurantReportWindow::btnokClick() {
  RestaurantRange range;
  if (!askRestaurantRange(range, this)) return;
  loadReport(range);
}

// Reads the month box at the moment of loading and leaves the range to the caller, so a report can
// be loaded without the date dialog.
void RestaurantReportWindow::loadReport(const RestaurantRange& range) {
  range_ = range;
  const bool month = chkmonth->isChecked();
  edtt1->setText(range.ranged() ? range.from : resttext::noDate());
  edtt2->setText(range.ranged() ? range.to : resttext::noDate());
  summary_->setRows(kitchenSummary(db_, book_, range, month));
  // The total takes no month flag: grouping by day or by month changes the rows, not the sum over
  // the range.
  edtsumtrans->setText(formatAmount(kitchenTotal(db_, book_, range)));
  if (book_ != KitchenBook::Transfers) return;
  // The daily sales come from the restaurant's own database, not from db_. The waste report has
  // returned by now and never asks for it.
  Database& restaurant = restaurantDatabase();
  daily_->setRows(dailySales(restaurant, range, month));
  edtsumsell->setText(formatAmount(dailySalesTotal(restaurant, range)));
}

void RestaurantReportWindow::printSummary() {
  printRestaurantGrid(dgkitchen,
                      book_ == KitchenBook::Transfers ? resttext::transfersPrintTitle() : resttext::wastePrintTitle(),
                      KitchenSummaryModel::Sk, windowTitle());
}

void RestaurantReportWindow::printDaily() {
  // The waste window has no daily grid, so the call does nothing there.
  if (DBGrid1) printRestaurantGrid(DBGrid1, resttext::dailyPrintTitle(), DailySalesModel::SumMablagh, windowTitle());
}

// ---------------------------------------------------------------- profit

RestaurantProfitDialog::RestaurantProfitDialog(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("RFrmSood"));
  setWindowTitle(resttext::profitCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  Label5 = new QLabel(this);
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
  layout->addWidget(Label5);
  auto* lists = new QHBoxLayout;
  // Column 0 is the amount and column 1 the label under the list's own heading. loadProfit must
  // give its texts in this order.
  auto makeList = [this](const QString& heading) {
    auto* list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({resttext::amountHeader(), heading});
    list->setMinimumWidth(300);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
  };
  ListView2 = makeList(resttext::incomesHeader());
  ListView3 = makeList(resttext::costsHeader());
  lists->addWidget(ListView2);
  lists->addWidget(ListView3);
  layout->addLayout(lists, 1);
  auto* totals = new QHBoxLayout;
  Label6 = new QLabel(this);
  Label7 = new QLabel(this);
  // Equal stretch gives each total half of the width: Label6 goes with the incomes in ListView2
  // and Label7 with the costs in ListView3, both added in the same order as the lists.
  for (QLabel* l : {Label6, Label7}) {
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totals->addWidget(l, 1);
  }
  layout->addLayout(totals);
  auto* profit = new QHBoxLayout;
  profit->addStretch();
  profit->addWidget(new QLabel(resttext::profitLead(), this));
  Label1 = new QLabel(this);
  Label1->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: blue;"));
  profit->addWidget(Label1);
  profit->addStretch();
  layout->addLayout(profit);
  layout->addWidget(new QLabel(resttext::profitHint(), this));
  layout->addWidget(new QLabel(resttext::shopProfitHint(), this));
  auto* buttons = new QHBoxLayout;
  BtnSearch = restaurantButton(this, resttext::searchButton());
  BitBtn1 = restaurantButton(this, resttext::backButton());
  buttons->addWidget(BtnSearch);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connect(BtnSearch, &QPushButton::clicked, this, guarded(this, [this] { BtnSearchClick(); }));
  // Closes the dialog with a rejected result, which the restaurant's profit action does not look
  // at.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  resize(700, 420);
}

void RestaurantProfitDialog::BtnSearchClick() {
  RestaurantRange range;
  if (!askRestaurantRange(range, this)) return;
  loadProfit(range);
}

void RestaurantProfitDialog::loadProfit(const RestaurantRange& range) {
  // Everything from the last range is cleared before the first query, so a load that fails midway
  // cannot leave old totals beside new lines.
  ListView2->clear();
  ListView3->clear();
  Label6->clear();
  Label7->clear();
  Label1->clear();
  // Set ahead of the loop, so the heading names the new range even when a line fails.
  Label5->setText(profitTitle(range));
  double incomes = 0;
  double costs = 0;
  for (ProfitLine line : kProfitLines) {
    double amount = 0;
    try {
      amount = profitLineAmount(db_, line, range);
    } catch (const std::exception& e) {
      // Returning here skips the totals and the profit, which stay blank: a sum of only some lines
      // would look like a result.
      failWith(windowTitle(), QString(), e);
      return;
    }
    // isIncomeLine picks both the list and, below, the running sum, so each total matches the
    // lines shown above it.
    auto* item = new QTreeWidgetItem(isIncomeLine(line) ? ListView2 : ListView3,
                                     {formatAmount(amount), profitLineLabel(line)});
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    (isIncomeLine(line) ? incomes : costs) += amount;
  }
  Label6->setText(formatAmount(incomes));
  Label7->setText(formatAmount(costs));
  // Cost lines are added up as they come and subtracted only here: incomes of 900 and costs of 650
  // give 250, while costs of 1000 give -100. The label's colour stays the same for a loss.
  Label1->setText(formatAmount(incomes - costs));
}
