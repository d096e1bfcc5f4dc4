/*
 * Shows the cheque register: one table and one model shared by several tabs, with a page of
 * buttons and a context menu for each. setTab prepares the columns and makes a new filter dialog
 * whose callback, applyFilter, fills the model; refresh repeats that fill with the dialog's
 * current choices. Commands go through runAction, which locks tabs and buttons while the selected
 * rows are worked on. The constructor fills nothing, so an opener has to fill the list through
 * setTab, a query or the filter. One register is open at a time, tracked by a global pointer; in
 * picking mode the same window serves as a chooser.
 */
#include "banking/ui/cheque_register_window.h"

#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QDialog>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "banking/banking_windows.h"
#include "banking/cheque_average.h"
#include "banking/cheque_entry.h"
#include "banking/cheque_texts.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/help_window.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "printing/print_settings.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"

namespace {

// Does not own the window. It is cleared when the window closes, which can be before the deferred
// deletion destroys it.
ChequeRegisterWindow* gOpenChequeRegisterWindow = nullptr;

// The book of a row's party, as its dialogs post on it.
StatementBook bookOf(const ChequeRecord& r) {
  StatementBook book;
  book.person = r.esmcode;
  book.ledgerTable = r.ledgerTable();
  book.bookWord = r.bookWord();
  return book;
}

}  // namespace

ChequeRegisterWindow* ChequeRegisterWindow::instance() { return gOpenChequeRegisterWindow; }

ChequeRegisterWindow::ChequeRegisterWindow(ActionHost& host, QWidget* parent)
    : ListWindow(chequeRegisterTables(), Remember::Selected, parent), host_(host) {
  // close() clears the pointer through closeEvent, but the old object may be deleted only after
  // the new one has taken the pointer over; hence the comparisons with this in closeEvent and the
  // destructor.
  if (gOpenChequeRegisterWindow) gOpenChequeRegisterWindow->close();
  gOpenChequeRegisterWindow = this;
  setObjectName(QStringLiteral("frmchecks"));
  setWindowTitle(chqtext::registerCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  pg = new QTabBar(this);
  pg->setObjectName(QStringLiteral("pg"));
  for (const QString& caption : chqtext::tabCaptions()) pg->addTab(caption);
  pg->setExpanding(false);
  outer->addWidget(pg);

  auto* middle = new QHBoxLayout;
  outer->addLayout(middle, 1);
  model_ = new ChequeListModel(this);
  QTableView* table = view();
  table->setModel(model_);
  table->setToolTip(chqtext::listHint());
  table->setMouseTracking(startupSettings().listHotTrack);
  table->setShowGrid(true);
  table->horizontalHeader()->setStretchLastSection(false);
  table->installEventFilter(this);
  connect(table, &QAbstractItemView::doubleClicked, this, [this] { btnchgClick(); });
  setCurrentColumn(kChqAmount);
  searchBox()->hide();
  middle->addWidget(table, 1);

  pages = new QStackedWidget(this);
  // The pages come before the list menus, which are built from the tabActions_ that buildPage
  // fills.
  for (int tab = 0; tab < kChequeTabCount; ++tab) pages->addWidget(buildPage(tab));
  middle->addWidget(pages);
  for (int tab = 0; tab < kChequeTabCount; ++tab) listMenus_ << buildListMenu(tab);
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
    listMenus_.at(currentTab())->exec(table->viewport()->mapToGlobal(at));
  });
  // Picks up the buttons that exist by now, so it has to follow the pages.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  // Rows dragged onto a command run it.
  table->setDragEnabled(true);
  table->setDragDropMode(QAbstractItemView::DragOnly);
  // btnhesab and btnpass are left out: their click just opens a menu. Accepting drops is also the
  // mark by which eventFilter recognises a target.
  QList<QPushButton*> dropTargets = {btnpassn, btnnotpass, btnnotpass_j, btndel, btndel_p, btndel_hd,
                                     btndelhp, btnpassp, btnbatel, btnnpassp};
  for (int tab = 0; tab < kChequeTabCount; ++tab)
    dropTargets << viewButtons[tab] << sumButtons[tab] << printButtons[tab] << archiveButtons[tab];
  for (QPushButton* b : dropTargets) b->setAcceptDrops(true);

  // The progress of a command over the selected rows, with its cancel.
  progress_ = new QWidget(this);
  auto* progress = new QHBoxLayout(progress_);
  progress->setContentsMargins(0, 0, 0, 0);
  progressBar_ = new QProgressBar(progress_);
  auto* cancel = captioned(new QPushButton(progress_), WaitWindow::cancelText());
  // Sets a flag and stops nothing itself; the step hook in runAction passes it on to the run as
  // its return value.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (confirm(WaitWindow::cancelCaption(), WaitWindow::cancelQuestion(), DefaultAnswer::Yes, {.fontSize = 12}))
      cancelled_ = true;
  });
  progress->addWidget(progressBar_, 1);
  progress->addWidget(cancel);
  outer->addWidget(progress_);
  progress_->hide();

  setArchiveCommands();
  // Connected this late because adding the first tab already emits currentChanged, which would run
  // setTab on a half-built window.
  connect(pg, &QTabBar::currentChanged, this, [this](int tab) { setTab(tab, runOnTabChange_); });
  resize(1120, 560);
  loadFormPos(this, QString(), false);
}

ChequeRegisterWindow::~ChequeRegisterWindow() {
  if (gOpenChequeRegisterWindow == this) gOpenChequeRegisterWindow = nullptr;
}

PostingContext ChequeRegisterWindow::context() const {
  return PostingContext{host_.database(), Session::instance().currentUser(), Session::instance().workingDate()};
}

// An index of -1, a bar without a current tab, becomes 0, so the result can index the arrays kept
// per tab.
int ChequeRegisterWindow::currentTab() const { return pg->currentIndex() < 0 ? 0 : pg->currentIndex(); }

namespace {

// A menu item with its caption; `slot` runs when it is chosen.
template <typename Slot>
QAction* menuItem(QMenu* menu, const QString& caption, QObject* context, Slot slot) {
  QAction* item = captioned(menu->addAction(QString()), caption);
  QObject::connect(item, &QAction::triggered, context, slot);
  return item;
}

// A submenu with its caption.
QMenu* captionedSubmenu(QMenu* parent, const QString& caption) {
  QMenu* sub = parent->addMenu(QString());
  setCaption(sub->menuAction(), caption);
  return sub;
}

}  // namespace

// Builds one tab's column of buttons: first the commands of its own, then the shared ones. Three
// helpers divide the work: button wraps the slot in guarded and places the button, command also
// records it in tabActions_ for the list menu, and action makes a slot that sends a request
// without a bank name to runAction.
QWidget* ChequeRegisterWindow::buildPage(int tab) {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  QList<QPair<QString, QPushButton*>>& own = tabActions_[tab];
  auto button = [this, page, column](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(page), caption);
    b->setAutoDefault(true);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    column->addWidget(b);
    return b;
  };
  // A command of the tab, also offered by its list menu.
  auto command = [&own, &button](const QString& caption, auto slot) {
    QPushButton* b = button(caption, slot);
    own << qMakePair(caption, b);
    return b;
  };
  auto action = [this](ChequeAction a) {
    return [this, a] { runAction(ChequeActionRequest{a, false, QString(), false}); };
  };
  auto popupUnder = [](QPushButton* b, QMenu* menu) {
    QObject::connect(b, &QPushButton::clicked, b, [b, menu] { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); });
  };

  switch (tab) {
    case kTabReceived: {
      btnpassn = command(chqtext::cashPassButton(), [this] { btnpassnClick(); });
      // The slot is empty because popupUnder below connects the click to a menu. The button still
      // goes through command, so that the list menu gets an entry for it.
      btnhesab = command(chqtext::depositButton(), [] {});
      mnuhesab = new QMenu(this);
      menuItem(mnuhesab, chqtext::depositPickMenu(), this,
               guarded(this, [this] { runAction(ChequeActionRequest{ChequeAction::Deposit, false, QString(), false}); }));
      // Stays empty until its parent menu is about to show, when fillBankMenus puts in the banks.
      smnuhesabdar = captionedSubmenu(mnuhesab, chqtext::depositInMenu());
      popupUnder(btnhesab, mnuhesab);
      btnpass = command(chqtext::passButton(), [] {});
      mnupass = new QMenu(this);
      menuItem(mnupass, chqtext::passMenu(), this,
               guarded(this, [this] { runAction(ChequeActionRequest{ChequeAction::Pass, false, QString(), false}); }));
      mnuPassIn = captionedSubmenu(mnupass, chqtext::depositAndPassInMenu());
      popupUnder(btnpass, mnupass);
      // The banks are read again whenever a menu opens.
      connect(mnuhesab, &QMenu::aboutToShow, this, guarded(this, [this] { fillBankMenus(); }));
      connect(mnupass, &QMenu::aboutToShow, this, guarded(this, [this] { fillBankMenus(); }));
      btnnotpass = command(chqtext::backToOpenButton(), action(ChequeAction::ReceivedBackToOpen));
      btndel = command(chqtext::deleteButton(), action(ChequeAction::DeleteCheque));
      break;
    }
    case kTabPaid:
      btnpassp = command(chqtext::passButton(), action(ChequeAction::PaidPass));
      btnbatel = command(chqtext::voidButton(), action(ChequeAction::Void));
      btnnpassp = command(chqtext::backToOpenButton(), action(ChequeAction::PaidBackToOpen));
      btndel_p = command(chqtext::deleteButton(), action(ChequeAction::DeleteCheque));
      break;
    case kTabSpent:
      btnnotpass_j = command(chqtext::backToOpenButton(), action(ChequeAction::ReceivedBackToOpen));
      break;
    case kTabTransfersReceived:
      btndel_hd = command(chqtext::deleteButton(), action(ChequeAction::DeleteReceivedTransfer));
      break;
    case kTabTransfersPaid:
      btndelhp = command(chqtext::deleteButton(), action(ChequeAction::DeletePaidTransfer));
      break;
    default: break;
  }
  column->addSpacing(8);
  viewButtons[tab] = button(chqtext::viewOrChangeButton(), [this] { btnchgClick(); });
  button(chqtext::sortButton(), [this] {
    if (sort_) sort_->exec();
  });
  QPushButton* select = button(chqtext::selectButton(), [] {});
  auto* selection = new QMenu(this);
  menuItem(selection, chqtext::selectAll(), view(), [this] { view()->selectAll(); });
  menuItem(selection, chqtext::selectInvert(), this, [this] { invertSelection(); });
  menuItem(selection, chqtext::selectNone(), view(), [this] { view()->clearSelection(); });
  popupUnder(select, selection);
  sumButtons[tab] = button(chqtext::sumButton(), [this] { btnsumClick(); });
  printButtons[tab] = button(chqtext::printButton(), [this] { btnprintClick(); });
  button(chqtext::refreshButton(), [this] { refresh(); });
  excelButtons[tab] = button(chqtext::excelButton(), [this] { btnExcelClick(); });
  archiveButtons[tab] = button(chqtext::archiveButton(), [this] { btnbayganiClick(); });
  if (isChequeTab(tab)) {
    // The advanced panel: receipt, average due date and details.
    advancedButtons[tab] = button(chqtext::advancedButton(), [this, tab] {
      // The panel and its receipt button are created below, after this lambda. The arrays are read
      // on the click, when both are filled in.
      advancedPanels[tab]->show();
      advancedPanels[tab]->raise();
      receiptButtons[tab]->setFocus();
    });
    auto* panel = new QWidget(page);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    auto tool = [this, panel, inner](const QString& caption, auto slot) {
      auto* b = captioned(new QPushButton(panel), caption);
      b->setAutoDefault(true);
      connect(b, &QPushButton::clicked, this, guarded(this, slot));
      inner->addWidget(b);
      return b;
    };
    receiptButtons[tab] = tool(chqtext::receiptButton(), [this] { btnResidClick(); });
    averageButtons[tab] = tool(chqtext::averageDueButton(), [this] { mnuChkMedianClick(); });
    averageButtons[tab]->setToolTip(chqtext::averageHint());
    detailsButtons[tab] = tool(chqtext::detailsButton(), [this] { toggleDetails(); });
    tool(chqtext::backButton(), [panel, this, tab] {
      panel->hide();
      advancedButtons[tab]->setFocus();
    });
    column->addWidget(panel);
    panel->hide();
    advancedPanels[tab] = panel;
  }
  if (tab == kTabReceived || tab == kTabPaid)
    helpButtons[tab] =
        button(chqtext::helpButton(), [] { WindowRegistry::open(kHelpTopicWindow, chqtext::helpTopic()); });
  column->addStretch();
  return page;
}

QMenu* ChequeRegisterWindow::buildListMenu(int tab) {
  auto* menu = new QMenu(this);
  menuItem(menu, chqtext::viewOrChangeButton(), this, guarded(this, [this] { btnchgClick(); }));
  // The tab's actions, as its buttons run them.
  for (const auto& [caption, b] : tabActions_[tab]) {
    // For the two menu buttons the very same QMenu becomes a submenu here, so its entries and the
    // refilling of its banks are shared with the button.
    if (b == btnhesab) {
      setCaption(menu->addMenu(mnuhesab), caption);
      continue;
    }
    if (b == btnpass) {
      setCaption(menu->addMenu(mnupass), caption);
      continue;
    }
    // Clicking the button instead of calling its slot keeps its guard and its state: click() does
    // nothing on a disabled button. The b = b is there because C++17 lambdas cannot capture a
    // structured binding directly.
    menuItem(menu, caption, b, [b = b] { b->click(); });
  }
  menuItem(menu, chqtext::sortMenu(), this, [this] {
    if (sort_) sort_->exec();
  });
  QMenu* select = captionedSubmenu(menu, chqtext::selectButton());
  menuItem(select, chqtext::selectAll(), view(), [this] { view()->selectAll(); });
  menuItem(select, chqtext::selectInvert(), this, [this] { invertSelection(); });
  menuItem(select, chqtext::selectNone(), view(), [this] { view()->clearSelection(); });
  menuItem(menu, chqtext::sumButton(), this, guarded(this, [this] { btnsumClick(); }));
  menuItem(menu, chqtext::printButton(), this, guarded(this, [this] { btnprintClick(); }));
  menuItem(menu, chqtext::excelButton(), this, guarded(this, [this] { btnExcelClick(); }));
  archiveItems[tab] = menuItem(menu, chqtext::archiveButton(), this, guarded(this, [this] { btnbayganiClick(); }));
  if (isChequeTab(tab)) {
    menuItem(menu, chqtext::averageDueButton(), this, guarded(this, [this] { mnuChkMedianClick(); }));
    menuItem(menu, chqtext::detailsButton(), this, [this] { toggleDetails(); });
  }
  menu->addSeparator();
  menuItem(menu, chqtext::saveWidths(), this, [this] {
    QString error;
    if (!saveColumnWidths(&error)) fail(windowTitle(), error);
  });
  menuItem(menu, chqtext::defaultWidths(), this, [this] { defaultColumnWidths(); });
  menuItem(menu, chqtext::redrawList(), view()->viewport(), [this] { view()->viewport()->update(); });
  menuItem(menu, chqtext::refreshButton(), this, guarded(this, [this] { refresh(); }));
  return menu;
}

// Refills both bank submenus from the database. clear() deletes the old entries, which the menu
// owns. names and captions run in parallel: the caption at index i is displayed, while the name at
// index i travels in the request, captured by value because both lists are gone when the entry is
// chosen.
void ChequeRegisterWindow::fillBankMenus() {
  const QStringList names = ownBankNames(host_.database());
  const QStringList captions = bankMenuCaptions(names);
  const std::pair<QMenu*, ChequeAction> menus[] = {{smnuhesabdar, ChequeAction::Deposit},
                                                    {mnuPassIn, ChequeAction::Pass}};
  for (const auto& [menu, act] : menus) {
    menu->clear();
    // Without a bank the item is there, and says so when chosen.
    if (names.isEmpty()) {
      menuItem(menu, QString(), this,
               guarded(this, [this, a = act] { runAction(ChequeActionRequest{a, true, QString(), false}); }));
      continue;
    }
    for (int i = 0; i < names.size(); ++i)
      menuItem(menu, captions[i], this, guarded(this, [this, a = act, name = names[i]] {
                 runAction(ChequeActionRequest{a, true, name, false});
               }));
  }
}

// Sets the tab's standard widths and then widens the amount and number columns to their contents.
// The detail columns get a width again here, so the hidden flag is reset to match.
void ChequeRegisterWindow::defaultColumnWidths() {
  const int tab = currentTab();
  const QList<int> widths = chequeTabDefaultWidths(tab);
  for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
  widenToAmounts(view(), {kChqAmount, kChqNumber});
  // The details show again.
  detailsHidden_[tab] = false;
}

bool ChequeRegisterWindow::detailsHidden() const { return detailsHidden_[currentTab()]; }

// Hides or restores the detail columns by their widths alone; the columns stay in the table at
// width 0. The space gained goes to kChqBank and kChqSharh.
void ChequeRegisterWindow::toggleDetails() {
  const int tab = currentTab();
  if (!isChequeTab(tab)) return;
  QTableView* v = view();
  auto atLeast = [v](int column, int width) { v->setColumnWidth(column, std::max(v->columnWidth(column), width)); };
  auto atMost = [v](int column, int width) { v->setColumnWidth(column, std::min(v->columnWidth(column), width)); };
  const bool hide = !detailsHidden_[tab];
  // The columns each tab hides, and the least widths they show again with.
  struct Detail {
    int column;
    int shownWidth;
  };
  // Indexed by the tab number, so the rows follow the order of the cheque tabs; the isChequeTab
  // test above keeps other tabs out.
  static const QList<Detail> details[3] = {
      {{kChqStatus, 60}, {kChqBankhesab, 81}, {kChqPerson, 61}, {kChqAccount, 71}},
      {{kChqStatus, 63}, {kChqPerson, 61}, {kChqAccount, 71}},
      {{kChqBankhesab, 81}, {kChqPerson, 61}, {kChqAccount, 71}},
  };
  for (const Detail& d : details[tab]) {
    if (hide)
      v->setColumnWidth(d.column, 0);
    else
      atLeast(d.column, d.shownWidth);
  }
  if (hide) {
    // An example for this column: from 90 it grows to max(90, 176) = 176 on hiding and returns to
    // min(176, 106) = 106 on showing. A width of 200 stays 200 and then also becomes 106, so the
    // width before hiding is not remembered.
    atLeast(kChqBank, 176);
    atLeast(kChqSharh, tab == kTabReceived ? 176 : 126);
  } else {
    atMost(kChqBank, 106);
    atMost(kChqSharh, 91);
  }
  detailsHidden_[tab] = hide;
}

double ChequeRegisterWindow::amountSum(const QList<int>& rows) const {
  double sum = 0;
  for (int r : rows) sum += model_->record(r).mablaghch;
  return sum;
}

void ChequeRegisterWindow::btnsumClick() {
  QList<int> rows = selectedRows();
  // One selected row is treated like none, and the whole list is summed: with 30 rows listed and 1
  // selected the sum covers 30, with 2 selected it covers 2.
  if (rows.size() <= 1) {
    rows.clear();
    for (int r = 0; r < model_->rowCount(); ++r) rows << r;
  }
  inform(chqtext::sumCaption(), formatAmount(amountSum(rows)) + startupSettings().currencyWord, {.fontSize = 12});
}

namespace {
// The register's printouts: the amount, account and number columns are numbers.
GridPrintOptions chequePrintOptions() {
  GridPrintOptions o;
  o.numericColumns = {kChqAmount, kChqAccount, kChqNumber};
  o.printAllRows = false;
  return o;
}
}  // namespace

void ChequeRegisterWindow::btnprintClick() {
  if (selectedRows().isEmpty()) {
    warn(chqtext::printCaption(), chqtext::noRowSelected(), {.fontSize = 12});
    return;
  }
  if (showDlg(2, QString(), chqtext::printAllRowsQuestion(), MB_YESNO) == MR_YES) view()->selectAll();
  // The selection is read again because the answer above may have changed it; the footer's sum
  // then matches the selected rows.
  const QString footer = chqtext::printFooter() + formatAmount(amountSum(selectedRows()));
  printListRows(pg->tabText(currentTab()), footer, chequePrintOptions(), currentPrintSettings());
}

void ChequeRegisterWindow::btnResidClick() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(chqtext::printCaption(), chqtext::noRowSelected(), {.fontSize = 12});
    return;
  }
  printListRows(chqtext::receiptTitle() + pg->tabText(currentTab()),
                chqtext::receiptFooter() + formatAmount(amountSum(rows)), chequePrintOptions(),
                currentPrintSettings());
}

void ChequeRegisterWindow::btnExcelClick() { exportRows(); }

// Finds the average due date of two or more selected rows. averageDueDate gets the amounts as cell
// text, while the sum in the message uses the numeric field. An AppError is reported here; other
// exceptions pass on to the guarded slot.
void ChequeRegisterWindow::mnuChkMedianClick() {
  const QList<int> rows = selectedRows();
  if (rows.size() < 2) {
    warn(QString(), chqtext::twoRowsAtLeast(), {.fontSize = 12});
    return;
  }
  arrformchh cheques;
  for (int r : rows) {
    formcheckh c;
    c.tarikhcheck = model_->record(r).tarikh;
    c.mablagh = model_->cellText(r, kChqAmount);
    cheques << c;
  }
  QString average;
  try {
    average = averageDueDate(cheques);
  } catch (const AppError& e) {
    fail(QString(), e.text());
    return;
  }
  inform(QString(), chqtext::averageLead() + average + chqtext::averageSumLead() + formatAmount(amountSum(rows)),
         {.fontSize = 12});
}

// Turns the register into a chooser. It belongs between the constructor and setTab, because the
// fill is told whether picking is on. btnpassn becomes the button that picks, and already holds
// the cheques that btnpassnClick is to skip. With kNoPick it just resets the stored state and
// leaves the controls alone.
void ChequeRegisterWindow::setPickMode(ChequePickMode mode, const arrformchh& already) {
  pickMode_ = mode;
  already_ = already;
  picked_.clear();
  if (mode == kNoPick) return;
  setCaption(btnpassn, chqtext::pickButton());
  btnpassn->setToolTip(chqtext::pickShownHint());
  QFont bold = btnpassn->font();
  bold.setBold(true);
  btnpassn->setFont(bold);
  // Disabling btndel also switches off the Delete key, as eventFilter checks the button's state
  // first.
  for (QPushButton* b : {btnpass, btnhesab, btnnotpass, btndel, viewButtons[kTabReceived], printButtons[kTabReceived]})
    b->setEnabled(false);
  setArchiveCommands();
  // Tab changes are refused, and the list has no menu.
  pg->setEnabled(false);
  view()->setContextMenuPolicy(Qt::NoContextMenu);
}

void ChequeRegisterWindow::btnpassnClick() {
  if (pickMode_ == kNoPick) {
    runAction(ChequeActionRequest{ChequeAction::CashPass, false, QString(), false});
    return;
  }
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(chqtext::pickCaption(), chqtext::noChequeSelected());
    return;
  }
  // Both lists are searched: already_ holds what the caller had, and picked_ grows in the loop
  // below. If the caller already has code 41, a selected row with code 41 is skipped.
  auto pickedBefore = [this](const QString& code) {
    for (const arrformchh* list : {&already_, &picked_})
      for (const formcheckh& c : *list)
        if (c.shoomarehhesab == code) return true;
    return false;
  };
  for (int r : rows) {
    const ChequeRecord& record = model_->record(r);
    if (record.isPlaceholder()) continue;
    // The record's code, as text, is stored in shoomarehhesab and is the key pickedBefore
    // compares; putting another value there would let the same cheque in twice.
    const QString code = QString::number(record.code);
    if (pickedBefore(code)) continue;
    formcheckh c;
    c.mablagh = model_->cellText(r, kChqAmount);
    c.sharh = model_->cellText(r, kChqSharh);
    c.shoomarehhesab = code;
    c.bank = model_->cellText(r, kChqBank);
    c.shoomarehch = model_->cellText(r, kChqNumber);
    c.tarikhcheck = model_->cellText(r, kChqDue);
    picked_ << c;
  }
  // Closing ends the modal run in pickChequesToSpend, which then reads picked_. When every
  // selected row was skipped the window closes all the same.
  close();
}

// Goes in two steps when the bar is on another tab: setCurrentIndex emits currentChanged, whose
// handler calls setTab again with the index now matching, and that inner call does the work.
// runOnTabChange_ carries run across the signal and is then set back to true, so tabs clicked by
// the user run their filter.
void ChequeRegisterWindow::setTab(int tab, bool run) {
  if (pg->currentIndex() != tab) {
    // The tab bar's signal comes back here.
    runOnTabChange_ = run;
    pg->setCurrentIndex(tab);
    runOnTabChange_ = true;
    return;
  }
  pages->setCurrentIndex(tab);
  model_->clear();
  model_->setAllTab(tab == kTabAll);
  setWidthRecord(chequeTabWidthRecord(tab), kChequeColumnCount);
  // The default widths go in first, so they stand wherever the next call restores nothing.
  defaultColumnWidths();
  restoreColumnWidths();
  // The dialog is built for a single tab, so a change of tab discards it, along with choices that
  // were not saved.
  delete sort_;
  sort_ = new ChequeFilterDialog(host_.database(), host_.settingsDatabase(), tab, this);
  sort_->setApply([this](ChequeFilterChoices& c, bool visible) { return applyFilter(c, visible); });
  if (run) sort_->openOrApply();
}

// Fills the table from a ready query, past the filter dialog. endWait has to run on both ways out,
// as the wait display was begun on the same window.
void ChequeRegisterWindow::listRows(const SqlFilter& select) {
  QWidget* over = window();
  beginWaitGauge(0, over);
  model_->clear();
  model_->setDueDates(context().today(), shamsiPlusDays(context().today(), 5));
  try {
    model_->append(host_.database(), select.sql(), select.values(), [](int read) { return waitStep(read); });
  } catch (const std::exception& e) {
    endWait(over);
    failWith(windowTitle(), chqtext::processError(), e);
    return;
  }
  endWait(over);
  archiveListed_ = false;
  setArchiveCommands();
  widenToAmounts(view(), {kChqAmount, kChqNumber});
  if (const int last = model_->rowCount() - 1; last >= 0) selectRows({last});
}

// Fills the list for the filter dialog and for refresh. c is passed on by reference, so the run's
// changes reach btnokClick. When the check refuses the choices, the result names the field to go
// to and the list stays as it was.
ChequeFillResult ChequeRegisterWindow::applyFilter(ChequeFilterChoices& c, bool visible) {
  ChequeFillResult result;
  // Checked before the wait window, whose owner is disabled while it shows.
  result.field = checkChequeFilter(currentTab(), c, visible);
  if (result.field != ChequeFilterField::None) {
    result.status = ChequeFillResult::Refused;
    return result;
  }
  // One of two wait displays is taken at random, with even chances; endWait closes either.
  QWidget* over = window();
  // How many rows come is not known before they come: the gauge shows work
  // going on, and its cancel stops the fill.
  if (QRandomGenerator::global()->bounded(2) == 0)
    beginWaitGauge(0, over);
  else
    beginWaitProgress(0, over);
  try {
    result = fillChequeRegister(host_.database(), host_.settingsDatabase(), currentTab(), c, visible,
                                context().today(), *model_, pickMode_ == kNoPick,
                                [](int read) { return waitStep(read); });
  } catch (const std::exception& e) {
    endWait(over);
    failWith(windowTitle(), chqtext::processError(), e);
    // The field is still None here, so the dialog stays open without moving the focus.
    result.status = ChequeFillResult::Refused;
    return result;
  }
  endWait(over);
  if (result.status != ChequeFillResult::Refused) {
    archiveListed_ = c.archive;
    setArchiveCommands();
    widenToAmounts(view(), {kChqAmount, kChqNumber});
    const int last = model_->rowCount() - 1;
    if (last >= 0) {
      selectRows({last});
      view()->scrollTo(model_->index(last, kChqAmount));
    }
  }
  return result;
}

// Repeats the dialog's current choices without showing it. c is a copy: save is cleared so that a
// refresh does not ask to store the choices again, and the dialog's own tick stays as it is.
void ChequeRegisterWindow::refresh() {
  if (!sort_) return;
  ChequeFilterChoices c = sort_->choices();
  c.save = false;
  applyFilter(c, false);
}

QList<ChequeActionRow> ChequeRegisterWindow::selectedActionRows() const {
  QList<ChequeActionRow> rows;
  for (int r : selectedRows()) rows << ChequeActionRow{model_->record(r), model_->number(r)};
  return rows;
}

// Serves as a hook for an action that needs a bank for a cheque. The caption identifies the cheque
// by its bank, number, date and person, so the user can tell which one is being asked about.
// Cancelling gives nullopt, which is distinct from an empty name.
std::optional<QString> ChequeRegisterWindow::chooseBank(const ChequeRecord& cheque) {
  TransferDialog picker(context(), kTransferPick, bookOf(cheque), this);
  picker.setWindowTitle(chqtext::bankPickerCaption() + cheque.bank + QLatin1Char('-') + cheque.shoomarehch +
                        QLatin1Char('-') + cheque.tarikh + QLatin1Char('-') + cheque.esmcode);
  picker.setBankPicker(chqtext::bankPickerLabel());
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.bankName();
}

// Runs one command over the selected rows, which are gathered before anything changes.
// archiveListed is filled in here, so callers need not set it.
void ChequeRegisterWindow::runAction(ChequeActionRequest request) {
  request.archiveListed = archiveListed_;
  const QList<ChequeActionRow> rows = selectedActionRows();
  // The run's progress and its cancel stay inside the register: its questions,
  // pickers and messages need the main window enabled.
  progressBar_->setRange(0, static_cast<int>(rows.size()));
  progressBar_->setValue(0);
  cancelled_ = false;
  ChequeActionHooks hooks;
  hooks.chooseBank = [this](const ChequeRecord& c) { return chooseBank(c); };
  hooks.step = [this](int done) {
    progressBar_->setValue(done);
    // Without this the click on the cancel button would wait in the queue until the run ends.
    // Other events come through as well, which is why setRunning disables the tabs and buttons.
    QCoreApplication::processEvents();
    return !cancelled_;
  };
  // The end may be reported before runChequeAction returns; the setRunning(false) below then sets
  // the same state again.
  hooks.finished = [this] { setRunning(false); };
  setRunning(true);
  runChequeAction(context(), request, rows, hooks);
  setRunning(false);
}

// After a run the tabs and the list menu are enabled again only if no picking is going on, so this
// does not undo setPickMode.
void ChequeRegisterWindow::setRunning(bool running) {
  progress_->setVisible(running);
  pg->setEnabled(!running && pickMode_ == kNoPick);
  pages->setEnabled(!running);
  view()->setContextMenuPolicy(running || pickMode_ != kNoPick ? Qt::NoContextMenu : Qt::CustomContextMenu);
}

// Recomputed from scratch, so it has to be called whenever archiveListed_ or pickMode_ changes. It
// uses the archive button of each tab and therefore needs the pages built.
void ChequeRegisterWindow::setArchiveCommands() {
  // Off while archived rows are listed, and in the selection mode.
  const bool on = WindowRegistry::has(kChequeArchiveCommand) && !archiveListed_ && pickMode_ == kNoPick;
  for (int tab = 0; tab < kChequeTabCount; ++tab) {
    archiveButtons[tab]->setEnabled(on);
    if (archiveItems[tab]) archiveItems[tab]->setEnabled(on);
  }
}

void ChequeRegisterWindow::btnbayganiClick() {
  if (!archiveButtons[currentTab()]->isEnabled()) return;
  WindowRegistry::open(kChequeArchiveCommand, selectedActionRows(), windowTitle());
}

// Null for tabs without a delete command; the Delete key then does nothing there.
QPushButton* ChequeRegisterWindow::deleteButtonOf(int tab) const {
  switch (tab) {
    case kTabReceived: return btndel;
    case kTabPaid: return btndel_p;
    case kTabTransfersReceived: return btndel_hd;
    case kTabTransfersPaid: return btndelhp;
    default: return nullptr;
  }
}

// Opens the one selected row in the dialog that suits it. The dialogs get the record as read again
// from the database, not the listed one, which may be out of date.
void ChequeRegisterWindow::btnchgClick() {
  // A double click or Enter in the table comes here too, past the disabled view button.
  if (pickMode_ != kNoPick) return;
  const QString caption = chqtext::viewOrChangeCaption();
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(caption, chqtext::nothingToView());
    return;
  }
  if (rows.size() > 1) {
    warn(caption, chqtext::moreThanOneRow(), {.retry = true});
    return;
  }
  const ChequeRecord shown = model_->record(rows.first());
  if (shown.kfakcode != 0) {
    warn(caption, chqtext::photoRow(), {.retry = true});
    return;
  }
  if (shown.isPlaceholder()) {
    // The archive row opens the archive window; without one the user is told.
    if (!WindowRegistry::open(kChequeArchiveWindow)) inform(caption, chqtext::archiveWindowMissing());
    return;
  }
  bool archived = false;
  const std::optional<ChequeRecord> stored = readLiveOrArchivedCheque(host_.database(), shown.code, &archived);
  if (!stored) {
    // Removed by another user since the list was read.
    fail(caption, deletedFirstText());
    return;
  }
  const PostingContext ctx = context();
  const StatementBook book = bookOf(*stored);
  if (!stored->isTransfer()) {
    openChequeForChange(ctx, book, *stored, archived, this);
    return;
  }
  if (!stored->isPaid()) {
    openTransferForChange(ctx, book, *stored, archived, this);
    return;
  }
  // A paid transfer opens in its payment dialog: from a bank account, or
  // (no bank) from the cash box.
  StatementRow ledger;
  ledger.fchcode = stored->code;
  ledger.esmcode = stored->esmcode;
  ledger.pk = book.pk;
  // An empty bank and a lone "-" both count as no bank, so either leads to the cash dialog.
  if (!stored->bank.isEmpty() && stored->bank != QLatin1String("-"))
    openBankTransferRow(ctx, book, ledger, this);
  else
    openCashTransferRow(ctx, book, ledger, this);
}

bool ChequeRegisterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
      btnchgClick();
      return true;
    }
    // The key is consumed even where no delete button exists or it is disabled. Going through
    // click() gives the key the same effect as the button.
    if (key->key() == Qt::Key_Delete) {
      if (QPushButton* del = deleteButtonOf(currentTab()); del && del->isEnabled()) del->click();
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
    selectRows({0});
  if (auto* button = qobject_cast<QPushButton*>(watched); button && button->acceptDrops()) {
    // QDragEnterEvent and QDragMoveEvent derive from QDropEvent, so one cast fits the three types.
    // The source check limits this to rows dragged from this window's own table.
    const QEvent::Type t = event->type();
    if ((t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) &&
        static_cast<QDropEvent*>(event)->source() == view()) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!button->isEnabled()) {
        drop->ignore();
        return true;
      }
      // The enter event has to be accepted, or Qt delivers no drop to the button.
      drop->acceptProposedAction();
      // The click waits until the drop event has been handled, as the command may open dialogs.
      // The dropped data is not read: the command works on the selection.
      if (t == QEvent::Drop) QTimer::singleShot(0, button, [button] { button->click(); });
      return true;
    }
  }
  // Shift+Enter on a command goes back to the one before it.
  if (qobject_cast<QPushButton*>(watched) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
      focusPreviousChild();
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

// closed is emitted last, when the pointer is already cleared, because runAsModalWindow is given
// this signal to end on.
void ChequeRegisterWindow::closeEvent(QCloseEvent* event) {
  if (gOpenChequeRegisterWindow == this) gOpenChequeRegisterWindow = nullptr;
  ListWindow::closeEvent(event);
  emit closed();
}

ChequeRegisterWindow* openChequeRegister(ActionHost& host, int tab) {
  if (ChequeRegisterWindow* open = ChequeRegisterWindow::instance()) open->close();
  auto* window = new ChequeRegisterWindow(host);
  const QSize wanted = window->size();
  QMdiSubWindow* sub = host.openChild(window, QPoint(40, 30));
  // Sizes the frame so that the register inside gets its wanted size. With a wanted 1120x560, a
  // frame of 816x640 and the register at 800x600 in it, the difference is 16x40 and the frame
  // becomes 1136x600.
  if (sub) sizeChildWindow(sub, wanted + (sub->size() - window->size()));
  window->setTab(tab);
  return window;
}

ChequeRegisterWindow* openOpenDocuments(ActionHost& host, const QString& person, const QString& from, int list) {
  static const int tabs[] = {kTabReceived, kTabPaid, kTabSpent, kTabAll};
  // An index outside the table falls back to the first entry: 3 gives kTabAll, while 4 or -1 gives
  // kTabReceived.
  const int tab = tabs[list >= 0 && list < 4 ? list : 0];
  if (ChequeRegisterWindow* open = ChequeRegisterWindow::instance()) open->close();
  auto* window = new ChequeRegisterWindow(host);
  const QSize wanted = window->size();
  QMdiSubWindow* sub = host.openChild(window, QPoint(40, 30));
  if (sub) sizeChildWindow(sub, wanted + (sub->size() - window->size()));
  // run is false, so the tab's stored choices neither fill the list nor open their dialog before
  // the preset ones are applied.
  window->setTab(tab, false);
  if (tab == kTabAll) {
    window->listRows(buildOpenDocumentsQuery(person, from));
  } else {
    // The dialog is not shown, so btnokClick runs the preset without closing anything or moving
    // the focus. The choices stay in its controls, and refresh repeats them.
    window->filterDialog()->setChoices(openDocumentsFilter(tab, person, from));
    window->filterDialog()->btnokClick();
  }
  return window;
}

arrformchh pickChequesToSpend(ActionHost& host, ChequePickMode mode, const arrformchh& already, QWidget* parent) {
  // As a dialog does, the window below gets the keyboard back where it had
  // it, once the picker's own deactivation has passed.
  const QPointer<QWidget> before = QApplication::focusWidget();
  auto giveBack = [before] {
    if (before)
      QTimer::singleShot(0, before, [before] {
        before->window()->activateWindow();
        before->setFocus();
      });
  };
  if (ChequeRegisterWindow* open = ChequeRegisterWindow::instance()) open->close();
  auto* window = new ChequeRegisterWindow(host, parent);
  // A window of its own over the caller, kept until the picked cheques are read.
  window->setWindowFlag(Qt::Window);
  // The window must outlive its closing, because picked() is read afterwards; the delete below
  // takes over from the attribute.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setPickMode(mode, already);
  // Filled before it shows: the received tab through its filter (its dialog
  // first when the stored choices ask for it).
  arrformchh picked;
  // When guard gives false, the window is not run at all and the empty list is returned, just as
  // when the user closes it without picking.
  if (guard(guardCaption(window), [window] { window->setTab(kTabReceived); })) {
    runAsModalWindow(window, &ChequeRegisterWindow::closed);
    picked = window->picked();
  }
  delete window;
  giveBack();
  return picked;
}
