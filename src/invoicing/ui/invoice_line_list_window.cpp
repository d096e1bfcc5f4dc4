/*
 * Shows invoice lines in a table with their sums beneath, and runs the commands on them. Fills go
 * through applyFilter, called by the filter dialog's OK through the function set in the
 * constructor, or by refresh() with the dialog's present choices. It loads model_, then brings the
 * footer, column widths and selection in line with the new rows. The footer, the sums message and
 * the print footer all draw on that model. gOpenInvoiceLineListWindow keeps the list to one
 * window: a new one closes the old, and closing clears the pointer before the object is deleted.
 */
#include "invoicing/ui/invoice_line_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/archive_window.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/ui/invoice_line_filter_dialog.h"
#include "printing/print_settings.h"

namespace {

// Does not own the window, which deletes itself on close. The constructor sets it; closeEvent or
// the destructor clears it.
InvoiceLineListWindow* gOpenInvoiceLineListWindow = nullptr;

// Passes the step callback of the wait window on to the loader, which can call it while it works.
// The result tells whether the list was filled.
bool fillLinesUnderWait(Database& db, InvoiceLineModel& model, const InvoiceLineChoices& c, InvoiceLineTarget target,
                        QWidget* over, const QString& caption) {
  return fillUnderWait(over, caption, [&](const std::function<bool(int)>& step) {
    fillInvoiceLines(db, model, c, target, step);
  });
}

// The first line of a grouped view, else the last.
int lineToShow(const InvoiceLineModel& model) { return model.grouped() ? 0 : model.rowCount() - 1; }

}  // namespace

QStringList invoiceLineListTables() { return {QStringLiteral("faktorl"), QStringLiteral("bfaktorl")}; }

InvoiceLineListWindow* InvoiceLineListWindow::instance() { return gOpenInvoiceLineListWindow; }

// The order matters: the model comes before the list row and the footer that use it, and
// buildCommands before buildListMenu, which reuses its selectionMenu. The filter dialog can come
// late, as the commands reach for it only when clicked.
InvoiceLineListWindow::InvoiceLineListWindow(Database& db, Database* prefDb, ActionHost* host, QWidget* parent)
    : ListWindow(invoiceLineListTables(), Remember::Selected, parent), db_(db), prefDb_(prefDb), host_(host) {
  // close() clears the pointer at once through closeEvent, while the old object is deleted later,
  // from the event loop.
  if (gOpenInvoiceLineListWindow) gOpenInvoiceLineListWindow->close();
  gOpenInvoiceLineListWindow = this;
  setObjectName(QStringLiteral("frmlistkala"));
  setWindowTitle(listtext::lineListCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  model_ = new InvoiceLineModel(this);
  QTableView* table = view();
  table->setToolTip(listtext::listHint());
  buildCommands(addListRow(outer, model_, kLnColArticle, startupSettings().listHotTrack));
  buildFooter(outer);
  buildListMenu();
  // Must follow buildCommands, which makes the buttons, and precede sort_: findChildren is
  // recursive, so the dialog's own buttons would be caught as well and their Enter key handled
  // here.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);

  setWidthFile(invoiceLineWidthFile(), kInvoiceLineColumnCount);
  // The defaults go in first, so the columns have widths even when the saved ones cannot be read.
  defaultColumnWidths();
  QString error;
  if (!restoreColumnWidths(&error)) fail(windowTitle(), listtext::widthsReadError() + QStringLiteral("\r") + error);
  widenDateColumn(table, kLnColDate);

  // A child of this window and freed with it, so the function given to it below can hold a plain
  // this.
  sort_ = new InvoiceLineFilterDialog(db_, prefDb_, InvoiceLineTarget::List, this);
  // Each run of the dialog shows the help page after it while the help
  // shows by itself; a refresh after a change elsewhere does not.
  sort_->setApply([this](const InvoiceLineChoices& c, InvoiceLineTarget t) {
    const bool filled = applyFilter(c, t);
    if (filled && t == InvoiceLineTarget::List && getAutoShowHlp() && WindowRegistry::has(kAutoHelpTopicWindow))
      WindowRegistry::open(kAutoHelpTopicWindow, listtext::lineListHelpTopic());
    return filled;
  });
  resize(1080, 560);
  loadFormPos(this, QString(), false);
}

// A replaced list is deleted after its successor has registered itself. Clearing the pointer
// without the comparison would lose the new window.
InvoiceLineListWindow::~InvoiceLineListWindow() {
  if (gOpenInvoiceLineListWindow == this) gOpenInvoiceLineListWindow = nullptr;
}

void InvoiceLineListWindow::buildCommands(QBoxLayout* row) {
  ListCommands commands(this, row);
  btnprint = commands.add(listtext::printButton(), [this] { printList(); });
  btnsort = commands.add(listtext::sortButton(), [this] { sort_->exec(); });
  btnsum = commands.add(listtext::sumButton(), [this] { showSums(); });
  btnexcel = commands.add(listtext::excelButton(), [this] { exportRows(); });
  btnhelp = commands.add(listtext::helpButton(), [] { WindowRegistry::open(kHelpTopicWindow, listtext::lineListHelpTopic()); });
  // The help window is reached through the registry; where none is registered the button is
  // disabled.
  btnhelp->setEnabled(WindowRegistry::has(kHelpTopicWindow));
  btnadvanced = commands.addAdvanced(listtext::advancedButton());
  pnlCustom = commands.panel();
  // Made once and shared: the select button and the list's context menu show this same menu.
  selectionMenu = new QMenu(this);
  setCaption(selectionMenu->menuAction(), listtext::selectButton());
  addSelectionItems(selectionMenu, listtext::selectAll(), listtext::selectInvert(), listtext::selectNone());
  btnjoz = commands.add(listtext::detailsButton(), [this] { toggleDetails(); });
  btnsel = commands.addMenu(listtext::selectButton(), selectionMenu);
  btnrefresh = commands.add(listtext::refreshButton(), [this] { refresh(); });
  commands.end(listtext::backButton());
}

// Lays captions over read-only fields: the money sums in grid rows 0 and 1, the quantities in rows
// 2 and 3. The fields, pnlWarn and model_ must exist before the closing showFooter, which uses
// them all.
void InvoiceLineListWindow::buildFooter(QVBoxLayout* outer) {
  auto edit = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    // The window runs right to left; without this a minus sign could end up behind its number.
    e->setLayoutDirection(Qt::LeftToRight);
    e->setMaximumWidth(150);
    // Lets eventFilter send the focus on to the table when one of these fields gets it.
    e->installEventFilter(this);
    return e;
  };
  Edit1 = edit();
  Edit3 = edit();
  edtSumDiscount = edit();
  Edit2 = edit();
  Edit2->setToolTip(listtext::profitHint());
  edtin = edit();
  edtout = edit();
  edtmojodi = edit();
  auto* footer = new QGridLayout;
  const std::pair<QString, QLineEdit*> sums[] = {{listtext::buySumLabel(), Edit1},
                                                 {listtext::saleSumLabel(), Edit3},
                                                 {listtext::rowDiscountsLabel(), edtSumDiscount},
                                                 {listtext::profitLabel(), Edit2}};
  int column = 0;
  for (const auto& [caption, e] : sums) {
    auto* l = new QLabel(caption, this);
    l->setBuddy(e);
    footer->addWidget(l, 0, column);
    footer->addWidget(e, 1, column++);
  }
  const std::pair<QString, QLineEdit*> units[] = {{listtext::quantityInLabel(), edtin},
                                                  {listtext::quantityOutLabel(), edtout},
                                                  {listtext::quantityBalanceLabel(), edtmojodi}};
  column = 0;
  for (const auto& [caption, e] : units) {
    auto* l = new QLabel(caption, this);
    l->setBuddy(e);
    footer->addWidget(l, 2, column);
    footer->addWidget(e, 3, column++);
  }
  pnlWarn = new QWidget(this);
  auto* warnLines = new QVBoxLayout(pnlWarn);
  warnLines->setContentsMargins(6, 2, 6, 2);
  for (const QString& text : listtext::zeroBuyPriceWarning()) {
    auto* l = new QLabel(text, pnlWarn);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::darkRed);
    l->setPalette(p);
    warnLines->addWidget(l);
  }
  pnlWarn->hide();
  // Starts in row 2 and is two rows high, so it stands beside the quantities, past the four
  // columns of sums. The empty column 5 takes the spare width.
  footer->addWidget(pnlWarn, 2, 4, 2, 1);
  footer->setColumnStretch(5, 1);
  outer->addLayout(footer);
  showFooter();
}

void InvoiceLineListWindow::buildListMenu() {
  listMenu = new QMenu(this);
  captioned(listMenu->addAction(QString(), this, [this] { viewArchive(); }), listtext::viewArchive());
  listMenu->addMenu(selectionMenu);
  captioned(listMenu->addAction(QString(), this, [this] { showSums(); }), listtext::sumButton());
  captioned(listMenu->addAction(QString(), this, [this] { sort_->exec(); }), listtext::sortMenu());
  captioned(listMenu->addAction(QString(), this, [this] { toggleDetails(); }), listtext::detailsButton());
  captioned(listMenu->addAction(QString(), this, [this] { printList(); }), listtext::printButton());
  listMenu->addSeparator();
  addWidthItems(listMenu, listtext::saveWidths(), [this] { saveWidths(); }, listtext::defaultWidths(),
                [this] { defaultColumnWidths(); }, listtext::redrawList());
  setListMenu(listMenu);
}

// The steps after the fill run whether or not it succeeded, so the footer and selection follow
// what the model then holds. The result goes back to the dialog, which stores the choices only on
// true.
bool InvoiceLineListWindow::applyFilter(const InvoiceLineChoices& c, InvoiceLineTarget target) {
  // The archive window fills itself through a dialog of its own.
  if (target == InvoiceLineTarget::Archive) return false;
  // Takes the previous load's warning away during the fill; showFooter brings it back if the new
  // rows call for it.
  pnlWarn->hide();
  const bool filled = fillLinesUnderWait(db_, *model_, c, target, window(), windowTitle());
  showFooter();
  // Row descriptions in use: their column shows.
  if (getInvoiceRowDesc() && view()->columnWidth(kLnColDescription) < 10)
    view()->setColumnWidth(kLnColDescription, 75);
  widenToAmounts(view(), {kLnColNumber});
  const int line = lineToShow(*model_);
  // An ungrouped list without rows gives -1, and nothing is selected. With 20 ungrouped lines row
  // 19 is selected and scrolled to; a grouped view starts at row 0.
  if (line >= 0) {
    selectRows({line});
    view()->scrollTo(model_->index(line, kLnColArticle));
  }
  return filled;
}

// Takes the choices straight from the boxes and goes past btnokClick, so there is no lookup, no
// storing and no help page.
void InvoiceLineListWindow::refresh() { applyFilter(sort_->choices(), InvoiceLineTarget::List); }

// Runs once on the new, empty model and again after each fill, so the fields do not keep the sums
// of earlier rows.
void InvoiceLineListWindow::showFooter() {
  const InvoiceLineTotals& t = model_->totals();
  Edit1->setText(formatAmount(t.buy));
  Edit3->setText(formatAmount(t.sale));
  edtSumDiscount->setText(formatAmount(t.discount));
  Edit2->setText(formatAmount(t.profit()));
  edtin->setText(shortestDecimal(t.in));
  edtout->setText(shortestDecimal(t.out));
  edtmojodi->setText(shortestDecimal(t.balance()));
  pnlWarn->setVisible(model_->zeroBuyPriceSeen());
}

// Works from the selected rows, unlike the footer, which shows the model's own totals.
void InvoiceLineListWindow::showSums() {
  inform(listtext::profitSumCaption(), profitSumText(*model_, selectedRows(), currentPrintSettings().currencyText()));
}

// Needs at least one selected row. The settings are read once, so the currency in the footer and
// the print itself follow the same ones.
void InvoiceLineListWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(listtext::printCaption(), listtext::noRowSelected());
    return;
  }
  const PrintSettings settings = currentPrintSettings();
  const QString money = settings.currencyText();
  GridPrintOptions options;
  options.dateColumn = kLnColDate;
  options.numericColumns = {kLnColProfit, kLnColDiscount, kLnColSale, kLnColBuy, kLnColRatio, kLnColQuantity,
                            kLnColArticleCode, kLnColNumber, kLnColRow};
  // The totals of the lines that print.
  printRows(
      windowTitle(),
      [this, money](const QList<int>& printed) {
        // Summed anew from the rows handed in: printing 3 of 10 lines gives a footer for those 3,
        // not the sums under the list.
        return invoiceLinePrintFooter(invoiceLineTotals(*model_, printed), money);
      },
      options, settings);
}

// Hides the columns by giving them width 0, so their earlier width is not remembered: a profit
// column of 120 goes to 0 and comes back at 80. One that is already wider than 80 when the details
// are shown keeps its width.
void InvoiceLineListWindow::toggleDetails() {
  detailsShown_ = !detailsShown_;
  for (int c : {int(kLnColProfit), int(kLnColSale), int(kLnColBuy)})
    view()->setColumnWidth(c, detailsShown_ ? std::max(80, view()->columnWidth(c)) : 0);
}

void InvoiceLineListWindow::defaultColumnWidths() {
  const QList<int> widths = invoiceLineDefaultWidths();
  for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
  widenToAmounts(view(), {kLnColNumber});
  // The defaults cover the detail columns too, so the flag goes back with them; left at false, the
  // next toggle would show the columns instead of hiding them.
  detailsShown_ = true;
}

// Success is silent; a failure shows the reason that saveColumnWidths filled in.
void InvoiceLineListWindow::saveWidths() {
  QString error;
  if (!saveColumnWidths(&error)) fail(windowTitle(), listtext::widthsWriteError() + QStringLiteral("\r") + error);
}

// The host is only a condition here. The registry opens the window, given the kind of list to show
// and this window.
void InvoiceLineListWindow::viewArchive() {
  if (!host_) return;
  WindowRegistry::open(kArchiveWindow, ArchiveKind::InvoiceLines, static_cast<QWidget*>(this));
}

// Handles Enter on the command buttons and focus arriving in the table or a footer field. Only the
// Enter case is consumed; focus events go on to the base class.
bool InvoiceLineListWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter presses a command; Shift+Enter goes back to the one before it.
  if (auto* button = qobject_cast<QPushButton*>(watched); button && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier) focusPreviousChild();
      else button->click();
      return true;
    }
  }
  // Arriving in a table with no selection selects a line, so commands that need one, such as
  // printing, have a row to work on.
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
    selectRows({lineToShow(*model_)});
  // The search box's line edit is left out, since it would lose the focus before anything could be
  // typed.
  if (qobject_cast<QLineEdit*>(watched) && event->type() == QEvent::FocusIn && watched != searchBox()->lineEdit())
    view()->setFocus();
  return ListWindow::eventFilter(watched, event);
}

// Cleared at close because the deletion comes later; until then instance() would hand out a closed
// window.
void InvoiceLineListWindow::closeEvent(QCloseEvent* event) {
  if (gOpenInvoiceLineListWindow == this) gOpenInvoiceLineListWindow = nullptr;
  ListWindow::closeEvent(event);
}

// The caller does not own the returned list, which deletes itself on close. The window is placed
// before openOrApply runs, as a fill puts its wait window over it.
InvoiceLineListWindow* openInvoiceLineList(ActionHost& host) {
  if (InvoiceLineListWindow* open = InvoiceLineListWindow::instance()) open->close();
  auto* list = new InvoiceLineListWindow(host.database(), host.settingsDatabase(), &host);
  host.openChild(list, QPoint(20, 10));
  list->filterDialog()->openOrApply();
  return list;
}
