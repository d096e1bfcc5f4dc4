/*
 * Shows the expense or income rows chosen by a filter dialog and runs the list's commands on the
 * selected ones. openExpenseList creates the window and openList starts the dialog, whose OK comes
 * back through applyFilter; that fills the model under a wait display, then updates the total, the
 * column widths and the selection. A refresh joins this path at applyFilter with the choices held
 * in the dialog's controls. A global pointer keeps track of the one open list, so a new window
 * closes its predecessor before taking its place.
 */
#include "expenses/ui/expense_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QVBoxLayout>

#include "books/archive_window.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_list.h"
#include "expenses/expense_store.h"
#include "expenses/expense_texts.h"
#include "expenses/expense_windows.h"
#include "expenses/ui/day_book_window.h"
#include "expenses/ui/expense_entry_opening.h"
#include "expenses/ui/expense_filter_dialog.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"

namespace {

// Set by the constructor and cleared by closeEvent or the destructor, both of which first check
// that it still points to their own window. It does not own the window.
ExpenseListWindow* gOpenExpenseListWindow = nullptr;

// Where the list's column widths are kept in the width file.
constexpr int kExpenseWidthTag = 190;

}  // namespace

QStringList expenseListTables() {
  return {QStringLiteral("hazineh"), QStringLiteral("bhazineh"), QStringLiteral("gooroh")};
}

void setExpenseColumnWidths(QTableView* view) {
  const QList<int> widths = expenseDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c) view->setColumnWidth(c, widths[c]);
  // Comes after the loop, which would otherwise set the date column back to its default width.
  widenDateColumn(view, kExpColDate);
}

// One of two wait displays is picked at random, both started with a total of 0. The callback
// reports the rows read to waitStep and returns its answer to the fill. endWait stands on each of
// the three ways out and before any message, so the wait display is closed by the time the user
// has to answer one.
bool fillExpenseListWaiting(Database& db, ExpenseListModel& model, const ExpenseFilterChoices& c,
                            ExpenseFilterTarget target, QWidget* over, const QString& caption) {
  // How many rows come is not known before they come: the gauge shows work
  // going on, and the cancel button stops it.
  if (QRandomGenerator::global()->bounded(2) == 0)
    beginWaitGauge(0, over);
  else
    beginWaitProgress(0, over);
  try {
    fillExpenseList(db, model, c, target, [](int read) { return waitStep(read); });
  } catch (const AppError& e) {
    endWait(over);
    fail(caption, e.text());
    return false;
  } catch (const DbError& e) {
    endWait(over);
    failWith(caption, daybooktext::programError(), e);
    return false;
  }
  endWait(over);
  return true;
}

// ---------------------------------------------------------------- the list

ExpenseListWindow* ExpenseListWindow::instance() { return gOpenExpenseListWindow; }

// A directionIndex other than kIncomeIndex is taken as expenses: 1 gives the income list, while 0
// and a stray 5 both give the expense list. Later code can therefore count on one of two values.
ExpenseListWindow::ExpenseListWindow(Database& db, Database* prefDb, int directionIndex, ActionHost* host, QWidget* parent)
    : ListWindow(expenseListTables(), Remember::Selected, parent),
      db_(db),
      prefDb_(prefDb),
      directionIndex_(directionIndex == kIncomeIndex ? kIncomeIndex : kExpenseIndex),
      host_(host) {
  // The old window's closeEvent clears the pointer at once, but WA_DeleteOnClose deletes the
  // window later, when the pointer already holds this one. That is why the destructor compares
  // before it clears.
  if (gOpenExpenseListWindow) gOpenExpenseListWindow->close();
  gOpenExpenseListWindow = this;
  setObjectName(QStringLiteral("frmlhazineh"));
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(exptext::listCaptionLead() + titleWord() + exptext::listCaptionTail());

  auto* outer = new QVBoxLayout(this);
  model_ = new ExpenseListModel(this);
  model_->setTitleWord(titleWord());
  view()->setToolTip(exptext::listHint());
  ListCommands commands(this, addListRow(outer, model_, kExpColSharh, startupSettings().listHotTrack));
  btnchange = commands.add(exptext::openButton(), [this] { openRow(); });
  btndel = commands.add(exptext::deleteButton(), [this] { deleteRows(); });
  // sort_ is still null at this point. The lambda reads it through this at the click, by which
  // time the constructor has created the dialog.
  btnsort = commands.add(daybooktext::sortButton(), [this] {
    sort_->setTarget(ExpenseFilterTarget::List);
    sort_->exec();
  });
  btnprint = commands.add(daybooktext::printButton(), [this] { printList(); });
  btnexcel = commands.add(daybooktext::excelButton(), [this] { exportRows(); });
  // The further commands behind the advanced button.
  btnadvanced = commands.addAdvanced(daybooktext::advanced());
  pnladvanced = commands.panel();
  auto* selection = new QMenu(this);
  addSelectionItems(selection, daybooktext::selectAll(), daybooktext::selectInvert(), daybooktext::selectNone());
  commands.addMenu(daybooktext::select(), selection);
  btnsum = commands.add(exptext::sumAmountsButton(), [this] { showSum(); });
  btnrefresh = commands.add(daybooktext::refresh(), [this] { refresh(); });
  commands.end(daybooktext::backButton());

  auto* bottom = new QHBoxLayout;
  edtTotal = new QLineEdit(this);
  edtTotal->setObjectName(QStringLiteral("edtTotal"));
  edtTotal->setReadOnly(true);
  edtTotal->setMaximumWidth(180);
  edtTotal->setAlignment(Qt::AlignLeft);
  bottom->addStretch(1);
  bottom->addWidget(new QLabel(daybooktext::colTotal(), this));
  bottom->addWidget(edtTotal);
  outer->addLayout(bottom);

  // The archive command: no button or menu entry shows it.
  actArchive = captioned(new QAction(this), exptext::archiveButton());
  connect(actArchive, &QAction::triggered, this, [this] { archiveRows(); });

  // findChildren also reaches the buttons nested in the advanced panel. A button created below
  // this line would miss the filter, and Enter would not move on from it.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  buildListMenu();
  connect(view(), &QTableView::doubleClicked, this, [this] { openRow(); });

  setWidthRecord(kExpenseWidthTag, kExpenseColumnCount);
  setExpenseColumnWidths(view());
  // The remembered widths go over the defaults; in the opposite order the defaults would replace
  // them.
  restoreColumnWidths();

  // As a child of this window the dialog is destroyed along with it, so the this captured by the
  // apply function stays valid for as long as the dialog can call it.
  sort_ = new ExpenseFilterDialog(db_, prefDb_, directionIndex_, this);
  sort_->setApply([this](const ExpenseFilterChoices& c, ExpenseFilterTarget target) { return applyFilter(c, target); });

  resize(760, 500);
  loadFormPos(this, QString(), false);
}

ExpenseListWindow::~ExpenseListWindow() {
  // Covers a window destroyed without a close event, for instance together with its parent;
  // instance() would otherwise return a dangling pointer.
  if (gOpenExpenseListWindow == this) gOpenExpenseListWindow = nullptr;
}

QString ExpenseListWindow::titleWord() const {
  return directionIndex_ == kIncomeIndex ? exptext::incomeWord() : exptext::expenseWord();
}

void ExpenseListWindow::buildListMenu() {
  listMenu = new QMenu(this);
  captioned(listMenu->addAction(QString(), this, [this] { openRow(); }), exptext::openButton());
  captioned(listMenu->addAction(QString(), this, [this] { deleteRows(); }), exptext::deleteButton());
  listMenu->addSeparator();
  addSelectionItems(listMenu, daybooktext::selectAll(), daybooktext::selectInvert(), daybooktext::selectNone());
  listMenu->addSeparator();
  captioned(listMenu->addAction(QString(), this, [this] { showSum(); }), exptext::sumAmountsButton());
  captioned(listMenu->addAction(QString(), btnsort, &QPushButton::click), daybooktext::sortButton());
  captioned(listMenu->addAction(QString(), this, [this] { printList(); }), daybooktext::printButton());
  listMenu->addSeparator();
  addWidthItems(listMenu, daybooktext::saveWidths(), [this] { saveWidths(); }, daybooktext::defaultWidths(),
                [this] { defaultColumnWidths(); }, daybooktext::redrawList());
  setListMenu(listMenu);
}

void ExpenseListWindow::openList() {
  sort_->setTarget(ExpenseFilterTarget::List);
  sort_->openOrApply();
}

// The dialog's btnokClick uses the result to decide whether the choices may be stored. After a
// failed fill the method returns before it touches the total, the column widths or the selection.
bool ExpenseListWindow::applyFilter(const ExpenseFilterChoices& c, ExpenseFilterTarget target) {
  // The archive window fills itself through a dialog of its own.
  if (target == ExpenseFilterTarget::Archive) return false;
  if (!fillExpenseListWaiting(db_, *model_, c, target, window(), windowTitle())) return false;
  // Summed from the rows in the model and not by a second query, so the total belongs to the rows
  // on display.
  edtTotal->setText(formatAmount(expenseTotal(*model_)));
  widenAmountColumns();
  // Row 0 exists only in a list that is not empty, hence the test.
  if (model_->rowCount() > 0) selectRows({0});
  return true;
}

// Goes straight to applyFilter and not through the dialog's btnokClick, so no dates are checked
// and nothing is stored. The base class gets here through reload(), after which the first row is
// selected again by applyFilter.
void ExpenseListWindow::refresh() {
  sort_->setTarget(ExpenseFilterTarget::List);
  applyFilter(sort_->choices(), ExpenseFilterTarget::List);
}

// Returns copies of the records, so a command can go on using them even if the model is refilled
// meanwhile.
QList<ExpenseRecord> ExpenseListWindow::chosenRecords() const {
  QList<ExpenseRecord> rows;
  for (int r : selectedRows()) rows << model_->row(r);
  return rows;
}

void ExpenseListWindow::openRow() {
  const QList<int> rows = selectedRows();
  const QString caption = exptext::viewOrChangeCaption();
  if (rows.isEmpty()) {
    warn(caption, exptext::noRowSelected());
    return;
  }
  if (rows.size() > 1) {
    warn(caption, exptext::oneRowOnly());
    return;
  }
  const ExpenseRecord& r = model_->row(rows.first());
  // A refused row ends here with its message, before either kind of opening below is tried.
  if (const auto refusal = expenseOpenRefusal(r)) {
    showRefusal(*refusal);
    return;
  }
  // The marker row stands for the archive and not for a document, so it must branch off before its
  // code is used to open one.
  if (r.isMarker()) {
    openArchiveWindow();
    return;
  }
  lvindex = -1;
  openStoredExpense(db_, r.code, ExpenseOpener::List, this);
}

void ExpenseListWindow::openArchiveWindow() {
  if (!host_) return;
  WindowRegistry::open(kArchiveWindow, ArchiveKind::Expenses, static_cast<QWidget*>(this));
}

// The wait display starts with the first progress call and not before deleteExpenseRows, so
// nothing covers the screen if that function returns without reporting progress. With three rows
// selected the display gets a total of 3. The waiting flag keeps it from being started twice and
// makes endWait match a real start.
void ExpenseListWindow::deleteRows() {
  const QList<ExpenseRecord> rows = chosenRecords();
  const Session& s = Session::instance();
  PostingContext ctx{db_, s.currentUser(), s.workingDate()};
  QWidget* over = window();
  bool waiting = false;
  const ExpenseDeleteResult r = deleteExpenseRows(ctx, rows, [&](int done) {
    if (!waiting) {
      beginWaitProgress(static_cast<int>(rows.size()), over);
      waiting = true;
    }
    return waitStep(done);
  });
  if (waiting) endWait(over);
  // When the result says nothing was asked, the list keeps its rows and selection without a new
  // query; otherwise it is read again.
  if (!r.asked) return;
  reloadKeepingSelection();
}

void ExpenseListWindow::showSum() {
  const double sum = expenseDirectionSum(*model_, selectedRows(), directionIndex_);
  inform(windowTitle(), exptext::sumLead() + formatAmount(sum) + QLatin1Char(' ') + startupSettings().currencyWord);
}

void ExpenseListWindow::printList() {
  // Yes selects all rows in the view, and No leaves the user's selection as the part to print.
  if (showDlg(2, ptext::kPrintCaption(), ptext::kAskAllRows(), MB_YESNO) == MR_YES) view()->selectAll();
  // Checked after the question, because a Yes may just have made the selection. An empty list
  // still has none and ends here.
  if (selectedRows().isEmpty()) {
    warn(ptext::kPrintCaption(), exptext::noRowSelected());
    return;
  }
  GridPrintOptions options;
  options.dateColumn = kExpColDate;
  options.numericColumns = {kExpColAmount};
  options.sumCaption = exptext::printFooterLead();
  options.sumColumn = kExpColAmount;
  // Stays false even after a Yes: selectAll has already marked the rows, so both answers print by
  // selection.
  options.printAllRows = false;
  printGrid(view(), windowTitle(), QString(), options, currentPrintSettings());
}

void ExpenseListWindow::archiveRows() {
  const QList<ExpenseRecord> rows = chosenRecords();
  // The first test asks whether the command gave an answer at all, the second whether that answer
  // was true. The list is activated only if both hold.
  if (const auto archived = WindowRegistry::open(kExpenseArchiveCommand, rows); archived && *archived) {
    lvindex = 0;
    activateList();
  }
}

void ExpenseListWindow::defaultColumnWidths() {
  setExpenseColumnWidths(view());
  // Needed again after the reset, since the default widths may be too narrow for the amounts now
  // listed.
  widenAmountColumns();
}

void ExpenseListWindow::widenAmountColumns() { widenToAmounts(view(), {kExpColAmount, kExpColCash, kExpColNonCash}); }

void ExpenseListWindow::saveWidths() {
  QString error;
  if (!saveColumnWidths(&error)) fail(daybooktext::saveWidths(), daybooktext::programError() + error);
}

// In the list, Enter opens the row, while Shift+Enter is left to the base class; Delete works only
// while btndel is enabled, so key and button agree. On a button, Enter moves the focus and does
// not press it. Returning true stops the key there, so the widget does not act on it as well.
bool ExpenseListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == view()) {
      if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
        openRow();
        return true;
      }
      if (key->key() == Qt::Key_Delete && btndel->isEnabled()) {
        deleteRows();
        return true;
      }
    } else if (qobject_cast<QPushButton*>(watched) && enter) {
      // Enter and Shift+Enter walk the commands.
      if (key->modifiers() & Qt::ShiftModifier)
        focusPreviousChild();
      else
        focusNextChild();
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void ExpenseListWindow::closeEvent(QCloseEvent* event) {
  // Cleared here and not left to the destructor, because the deletion after a close is deferred
  // and instance() would go on returning a closed window until then.
  if (gOpenExpenseListWindow == this) gOpenExpenseListWindow = nullptr;
  ListWindow::closeEvent(event);
}

ExpenseListWindow* openExpenseList(ActionHost& host, int directionIndex) {
  // Closing here means the old list is gone from instance() before the new window is built; the
  // constructor repeats the check for callers that create the window directly.
  if (ExpenseListWindow* open = ExpenseListWindow::instance()) open->close();
  auto* window = new ExpenseListWindow(host.database(), host.settingsDatabase(), directionIndex, &host);
  openSized(host, window, QPoint(40, 20));
  // Runs after openSized because applyFilter places the wait display over window(), and what that
  // returns depends on where the widget has been put.
  window->openList();
  return window;
}
