/*
 * Builds the day book's window around one list model and runs its commands. The mode, fixed at
 * creation, decides which ledger tabs exist; the tab shown then decides the scope of the filter,
 * the caption of the total column, the reverse command and the cash field. Rows come in through
 * the filter dialog's OK or a refresh: both reach applyFilter, which fills the model under the
 * wait window and then brings the balance, widths and selection up to date. A file-wide pointer
 * keeps the one open window. The constructor fills nothing, so openPage or openBankStatement has
 * to follow it.
 */
#include "expenses/ui/day_book_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "books/archive_window.h"
#include "books/cash_box.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "expenses/accounting_document.h"
#include "expenses/day_book_model.h"
#include "expenses/day_book_texts.h"
#include "expenses/fund_transfer_reverse.h"
#include "expenses/ui/day_book_filter_dialog.h"
#include "expenses/ui/day_book_report_page.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"

namespace {

// Set by the constructor and cleared by closeEvent, or by the destructor when the window is
// deleted without being closed.
DayBookWindow* gOpenDayBookWindow = nullptr;

// Where the column widths of each page are kept in the width file.
constexpr int kJournalWidthTag = 164;
// Shared by every mode but the journal, so widths saved in a bank statement are also those of the
// ledger.
constexpr int kLedgerWidthTag = 177;

// True for the report page as well; code that means the ledger's list alone must also test for
// kDayBookReports.
bool isLedgerMode(int mode) { return mode != kDayBookJournal; }

}  // namespace

QStringList dayBookTables() {
  return {QStringLiteral("sandoogh"), QStringLiteral("bsandoogh"), QStringLiteral("asandooghs")};
}

DayBookWindow* DayBookWindow::instance() { return gOpenDayBookWindow; }

DayBookWindow::DayBookWindow(Database& db, Database* prefDb, int mode, ActionHost* host, QWidget* parent)
    : ListWindow(dayBookTables(), Remember::Selected, parent), db_(db), prefDb_(prefDb), mode_(mode), host_(host) {
  // Closing runs the old window's closeEvent, which clears the pointer before it is set to this
  // one. The old object may be destroyed later, and its destructor then finds another window in
  // the pointer and leaves it.
  if (gOpenDayBookWindow) gOpenDayBookWindow->close();
  gOpenDayBookWindow = this;
  // The report page keeps its own narrower place and size.
  setObjectName(mode_ == kDayBookReports ? QStringLiteral("frmdailyReports") : QStringLiteral("frmdaily"));
  setLayoutDirection(Qt::RightToLeft);
  // Qt frees the window after it closes, so a caller must not delete it or keep a plain pointer
  // past the closing.
  setAttribute(Qt::WA_DeleteOnClose);
  switch (mode_) {
    case kDayBookBankStatement: setWindowTitle(daybooktext::bankStatementCaption()); break;
    case kDayBookCashStatement: setWindowTitle(daybooktext::cashStatementCaption()); break;
    default: setWindowTitle(daybooktext::windowCaption()); break;
  }

  auto* outer = new QVBoxLayout(this);
  // The page shown: the journal or the ledger, as a tab of its own.
  auto* page = new QTabBar(this);
  page->setObjectName(QStringLiteral("pgdaftar"));
  page->addTab(mode_ == kDayBookReports ? daybooktext::reportPage()
                                        : isLedgerMode(mode_) ? daybooktext::ledgerPage() : daybooktext::journalPage());
  page->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(page);

  pgkol = new QTabBar(this);
  pgkol->setObjectName(QStringLiteral("pgkol"));
  // The list turns a position in the tab bar into a ledger tab number. In the bank statement
  // position 0 stands for kLedgerBankTab, so the two must not be mixed. For the journal and the
  // report page it stays empty.
  if (mode_ == kDayBookBankStatement) tabs_ = {kLedgerBankTab};
  else if (mode_ == kDayBookCashStatement) tabs_ = {kLedgerCashTab};
  else if (mode_ == kDayBookLedger)
    for (int t = 0; t < kLedgerTabCount; ++t) tabs_ << t;
  for (int t : std::as_const(tabs_)) pgkol->addTab(ledgerTabCaption(t));
  pgkol->setVisible(isLedgerMode(mode_) && mode_ != kDayBookReports);
  outer->addWidget(pgkol);

  // The list with its commands; the report page (mode 2) stands in its place.
  listPage_ = new QWidget(this);
  auto* listLayout = new QVBoxLayout(listPage_);
  listLayout->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(listPage_, 1);
  pageLayout_ = outer;
  model_ = new DayBookModel(this);
  ListCommands commands(this, addListRow(listLayout, model_, kDbColSharh, startupSettings().listHotTrack));
  // The dialog does not exist yet: the command reads sort_ when it is clicked, not here.
  btnsort = commands.add(daybooktext::sortButton(), [this] { sort_->exec(); });
  btnprint = commands.add(daybooktext::printButton(), [this] { printList(); });
  btnsum = commands.add(daybooktext::sumButton(), [this] { showSums(); });
  btnjoz = commands.add(daybooktext::detailsButton(), [this] { toggleDetails(); });
  btnRevDoc = commands.add(daybooktext::reverseButton(), [this] { reverseDocument(); });
  // The further commands behind the advanced button.
  btnadvanced = commands.addAdvanced(daybooktext::advanced());
  pnladvanced = commands.panel();
  auto* selection = new QMenu(this);
  addSelectionItems(selection, daybooktext::selectAll(), daybooktext::selectInvert(), daybooktext::selectNone());
  commands.addMenu(daybooktext::select(), selection);
  commands.add(daybooktext::excelButton(), [this] { exportRows(); });
  commands.add(daybooktext::detailsButton(), [this] { toggleDetails(); });
  commands.add(daybooktext::refresh(), [this] { refresh(); });
  commands.end(daybooktext::backButton());

  auto* bottom = new QHBoxLayout;
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setMinimumWidth(200);
  lblMj = new QLabel(daybooktext::cashBalanceLabel(), this);
  edtMj = new QLineEdit(this);
  edtMj->setObjectName(QStringLiteral("edtMj"));
  edtMj->setReadOnly(true);
  edtMj->setMaximumWidth(160);
  edtMj->installEventFilter(this);
  Label3->installEventFilter(this);
  bottom->addWidget(Label3, 1);
  bottom->addWidget(lblMj);
  bottom->addWidget(edtMj);
  listLayout->addLayout(bottom);

  // Catches the buttons that exist by now, for the Shift+Enter of eventFilter. The filter dialog
  // is made later as a child of this window, so its buttons are not among them; a command added
  // after this line would be left out too.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  buildListMenu();
  // Tied to the selection model the view has now. Giving the view another model would replace it
  // and silence this connection.
  connect(view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { currentRowChanged(); });

  setWidthRecord(isLedgerMode(mode_) ? kLedgerWidthTag : kJournalWidthTag, kDayBookColumnCount);
  // The defaults go in first and the stored widths over them. This needs the button and the menu
  // entry of the reverse command to exist already, because it ends in setRevDocVisibility.
  defaultColumnWidths();
  restoreColumnWidths();
  widenDateColumn(view(), kDbColDate);

  // scope() reads the tab bar and tabs_, so both must be filled before the dialog is made.
  sort_ = new DayBookFilterDialog(db_, prefDb_, scope(), this);
  sort_->setApply([this](const DayBookFilterChoices& c, const DayBookScope& s) { return applyFilter(c, s); });
  // Connected only now, because adding the first tab to an empty bar already emits currentChanged,
  // and tabChanged would then use a dialog that is still null.
  connect(pgkol, &QTabBar::currentChanged, this, [this](int i) { tabChanged(i); });

  resize(820, 520);
  loadFormPos(this, QString(), false);
  if (mode_ == kDayBookReports) {
    listPage_->hide();
    resize(672, height());
  }
  // Asked again after the stored widths came in, since they may have narrowed the total column to
  // nothing on a cash or bank tab.
  showTotalIfNeeded();
  showEdtMoojodiSanIfNeeded();
}

DayBookWindow::~DayBookWindow() {
  if (gOpenDayBookWindow == this) gOpenDayBookWindow = nullptr;
}

void DayBookWindow::buildListMenu() {
  listMenu = new QMenu(this);
  addSelectionItems(listMenu, daybooktext::selectAll(), daybooktext::selectInvert(), daybooktext::selectNone());
  listMenu->addSeparator();
  captioned(listMenu->addAction(QString(), this, [this] { showSums(); }), daybooktext::sumButton());
  captioned(listMenu->addAction(QString(), this, [this] { toggleDetails(); }), daybooktext::detailsButton());
  captioned(listMenu->addAction(QString(), this, [this] { printList(); }), daybooktext::printButton());
  captioned(listMenu->addAction(QString(), this, [this] { exportRows(); }), daybooktext::excelButton());
  captioned(listMenu->addAction(QString(), this, [this] { sort_->exec(); }), daybooktext::sortButton());
  captioned(listMenu->addAction(QString(), this, [this] { refresh(); }), daybooktext::refresh());
  listMenu->addSeparator();
  captioned(listMenu->addAction(QString(), this, [this] { printDocument(); }), daybooktext::printDocument());
  QMenu* settings = listMenu->addMenu(daybooktext::documentSettings());
  captioned(settings->addAction(QString(), this, [this] { editAccountingDocumentHeader(db_); }), daybooktext::docHeaderMenu());
  captioned(settings->addAction(QString(), this, [this] { editAccountingDocumentFooter(db_); }), daybooktext::docFooterMenu());
  captioned(settings->addAction(QString(), this, [this] {
    // The number and the paper length are kept in the program's ini file. An AppError has to end
    // here as a message, because Qt does not carry exceptions out of a slot.
    try {
      editAccountingDocumentNumber(programIniPath());
    } catch (const AppError& e) {
      fail(daybooktext::docNumberMenu(), e.text());
    }
  }), daybooktext::docNumberMenu());
  captioned(settings->addAction(QString(), this, [this] {
    try {
      editAccountingDocumentPaperLength(programIniPath());
    } catch (const AppError& e) {
      fail(daybooktext::docPaperMenu(), e.text());
    }
  }), daybooktext::docPaperMenu());
  mnuRevDoc = captioned(listMenu->addAction(QString(), this, [this] { reverseDocument(); }), daybooktext::reverseMenu());
  listMenu->addSeparator();
  captioned(listMenu->addAction(QString(), this, [this] { viewArchive(); }), daybooktext::viewArchive());
  listMenu->addSeparator();
  addWidthItems(listMenu, daybooktext::saveWidths(), [this] { saveWidths(); }, daybooktext::defaultWidths(),
                [this] { defaultColumnWidths(); }, daybooktext::redrawList());
  setListMenu(listMenu);
}

DayBookScope DayBookWindow::scope() const {
  DayBookScope s;
  s.page = isLedgerMode(mode_) ? DayBookPage::Ledger : DayBookPage::Journal;
  s.tab = currentTab();
  return s;
}

// Gives 0 when the bar has no tab, as in the journal. Since 0 is also the number of the first
// ledger tab, callers that ask for the cash or bank tab test isLedgerMode too.
int DayBookWindow::currentTab() const {
  const int i = pgkol ? pgkol->currentIndex() : -1;
  return i >= 0 && i < tabs_.size() ? tabs_.at(i) : 0;
}

// A number the bar does not show is ignored. A real change emits currentChanged, so tabChanged
// filters the list again before this returns; setting the tab already shown does nothing.
void DayBookWindow::setCurrentTab(int tab) {
  const int i = static_cast<int>(tabs_.indexOf(tab));
  if (i >= 0) pgkol->setCurrentIndex(i);
}

void DayBookWindow::openPage() {
  if (mode_ == kDayBookReports) {
    // The reports' page, when they are there; it runs its report at once.
    if (!reportPage_) {
      const auto page = WindowRegistry::open(kDayBookReportPage, this, defaultReport_);
      // Without a provider the page stays null and the next openPage asks again.
      reportPage_ = page.value_or(nullptr);
      if (reportPage_) pageLayout_->addWidget(reportPage_, 1);
    }
    if (reportPage_) reportPage_->rerunReport();
    return;
  }
  if (mode_ == kDayBookCashStatement)
    sort_->exec();
  else
    sort_->openOrApply();
}

void DayBookWindow::openBankStatement(const QString& bankName) {
  setCurrentTab(kLedgerBankTab);
  // Read after the tab is set, because a change of tab can alter the dialog's dates. Only the bank
  // and the start date are replaced; the other choices stand.
  DayBookFilterChoices c = sort_->choices();
  c.bankOnly = true;
  c.bankName = bankName;
  // Days are counted in the Shamsi calendar: from the 20th of the second month, 45 days back is
  // the 6th of the first, which has 31 days.
  c.fromDate = shamsiMinusDays(todayShamsi(), 45);
  sort_->setChoices(c);
  sort_->btnokClick();
}

// A false answer comes back before afterFill, so the balance shown and the selection are not
// brought up to date after a failed select.
bool DayBookWindow::applyFilter(const DayBookFilterChoices& c, const DayBookScope& s) {
  if (!fillDayBookList(db_, *model_, c, s, window(), windowTitle())) return false;
  afterFill();
  return true;
}

void DayBookWindow::refresh() {
  if (mode_ == kDayBookReports) {
    if (reportPage_) reportPage_->rerunReport();
    return;
  }
  // Goes straight to applyFilter and not through the dialog's OK, so a refresh neither checks the
  // dates nor stores the choices.
  DayBookFilterChoices c = sort_->choices();
  applyFilter(c, scope());
}

// Runs after the rows are in, because the widths are fitted to the amounts. With 12 rows, row 11
// is selected and scrolled to; an empty list gives -1 and nothing is selected.
void DayBookWindow::afterFill() {
  showCashBalance();
  widenAmountColumns();
  const int last = model_->rowCount() - 1;
  if (last >= 0) {
    selectRows({last});
    view()->scrollTo(model_->index(last, kDbColSharh));
  }
}

void DayBookWindow::showCashBalance() {
  double balance = 0;
  try {
    balance = readCashBalance(db_);
  } catch (const DbError&) {
    // The field keeps its former text and no message is shown, as this runs after every fill.
    return;
  }
  // Filled even on tabs where the field is hidden, because printList takes the text from it.
  edtMj->setText(formatAmount(balance));
  QPalette p = edtMj->palette();
  p.setColor(QPalette::Text, cashBalanceColour(balance));
  edtMj->setPalette(p);
}

void DayBookWindow::tabChanged(int) {
  // An open archive window of the journal goes with the tab it was opened from.
  if (archive_) archive_->close();
  // The old rows go before the dialog may show, so leaving it without OK gives an empty list and
  // not the rows of the former tab. The dialog must learn the new tab before it is asked or run,
  // since its scope goes with the fill.
  model_->clear();
  sort_->setTab(currentTab());
  if (sort_->autoShow())
    sort_->exec();
  else
    sort_->btnokClick();
  showTotalIfNeeded();
  showEdtMoojodiSanIfNeeded();
}

void DayBookWindow::showTotalIfNeeded() {
  setRevDocVisibility();
  const bool balance = isLedgerMode(mode_) && (currentTab() == kLedgerCashTab || currentTab() == kLedgerBankTab);
  model_->setBalanceCaption(balance);
  // A width under 5 counts as hidden. A column at 0 opens to 100 and then as far as its amounts
  // need; one the user set to 70 is left alone.
  if (balance && view()->columnWidth(kDbColTotal) < 5) {
    view()->setColumnWidth(kDbColTotal, 100);
    widenToAmounts(view(), {kDbColTotal});
  }
}

void DayBookWindow::widenAmountColumns() {
  widenToAmounts(view(), {kDbColMoojodi, kDbColTotal, kDbColCredit, kDbColDebit});
}

void DayBookWindow::setRevDocVisibility() {
  // The button and the menu entry change together, so the reverse is offered on the bank tab only.
  const bool bank = isLedgerMode(mode_) && currentTab() == kLedgerBankTab;
  btnRevDoc->setVisible(bank);
  mnuRevDoc->setVisible(bank);
}

void DayBookWindow::showEdtMoojodiSanIfNeeded() {
  const bool cash = isLedgerMode(mode_) && currentTab() == kLedgerCashTab;
  edtMj->setVisible(cash);
  lblMj->setVisible(cash);
}

void DayBookWindow::currentRowChanged() {
  const int row = view()->currentIndex().row();
  // After the model is cleared the current row is -1, and the test keeps the model from being
  // asked for it.
  Label3->setText(row >= 0 && row < model_->rowCount() ? model_->row(row).sharh : QString());
}

void DayBookWindow::showSums() {
  inform(daybooktext::sumCaption(), dayBookSumText(dayBookSums(*model_, selectedRows())));
}

void DayBookWindow::toggleDetails() {
  QTableView* t = view();
  detailsShown_ = !detailsShown_;
  const int columns[] = {kDbColMoojodi, kDbColTotal, kDbColAmal, kDbColUser};
  const int least[] = {82, 70, 60, 50};
  // The two arrays go in pairs. On showing, a column at 0 opens to its least width, such as 82 for
  // the first, while one already wider keeps its width; on hiding, all four go to 0.
  for (int i = 0; i < 4; ++i)
    t->setColumnWidth(columns[i], detailsShown_ ? std::max(t->columnWidth(columns[i]), least[i]) : 0);
  // The description column gives up room for the details: 300 becomes 150 on showing and 240 on
  // hiding, so two toggles do not bring back a width of 300.
  t->setColumnWidth(kDbColSharh, detailsShown_ ? std::min(t->columnWidth(kDbColSharh), 150)
                                               : std::max(t->columnWidth(kDbColSharh), 240));
  widenAmountColumns();
}

void DayBookWindow::defaultColumnWidths() {
  setDayBookColumnWidths(view());
  detailsShown_ = false;
  // The defaults may leave the total column hidden, so the tab's own needs are applied over them.
  if (model_) {
    showTotalIfNeeded();
    widenAmountColumns();
  }
}

void DayBookWindow::saveWidths() {
  QString error;
  if (!saveColumnWidths(&error)) fail(daybooktext::saveWidths(), daybooktext::programError() + error);
}

void DayBookWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(daybooktext::printCaption(), daybooktext::noRowSelected());
    return;
  }
  QString title = isLedgerMode(mode_) ? daybooktext::ledgerPage() : daybooktext::journalPage();
  if (isLedgerMode(mode_)) title += QStringLiteral(" - ") + ledgerTabCaption(currentTab());
  GridPrintOptions options;
  options.dateColumn = kDbColDate;
  options.numericColumns = {kDbColTotal, kDbColCredit, kDbColDebit};
  // The balance is read anew for the print. Its text is then copied into the footer function,
  // which works out the rest from the rows it is handed as printed.
  showCashBalance();
  const QString cash = edtMj->text();
  printRows(
      title, [this, cash](const QList<int>& printed) { return dayBookPrintFooter(*model_, printed, cash); }, options,
      currentPrintSettings());
}

void DayBookWindow::printDocument() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    inform(daybooktext::printDocument(), daybooktext::docNoRowSelected());
    return;
  }
  if (!printerInstalled()) {
    fail(ptext::kPrintCaption(), ptext::kNoPrinter());
    return;
  }
  PrintSettings settings = currentPrintSettings();
  // A paper chosen for this print holds over the document's own length.
  const bool paperChosen = askPaperSize(settings);
  try {
    const AccountingDocument d = prepareAccountingDocument(db_, programIniPath(), *model_, rows, todayShamsi(),
                                                           settings.currencyText(), settings.printFont());
    // A length of 0 stands in for the document's own when the user chose a paper, whose custom
    // sizes are then copied over below.
    PrintSettings page = accountingDocumentPrintSettings(settings, paperChosen ? 0 : d.paperLengthMm);
    if (paperChosen) {
      page.customPaperWidth = settings.customPaperWidth;
      page.customPaperLength = settings.customPaperLength;
    }
    runReport(d.spec, page, 1, this);
  } catch (const AppError& e) {
    fail(daybooktext::printDocument(), e.text());
  } catch (const DbError& e) {
    failWith(daybooktext::printDocument(), QString(), e);
  }
}

void DayBookWindow::reverseDocument() {
  QList<qint64> keys;
  // The reverse works by the keylid of each row, not by its place in the list. An empty selection
  // goes on as an empty list of keys.
  for (int r : selectedRows()) keys << model_->row(r).keylid;
  PostingContext ctx{db_, Session::instance().currentUser(), Session::instance().workingDate()};
  reverseFundTransfer(ctx, keys);
}

void DayBookWindow::viewArchive() {
  if (!host_) return;
  // An empty result leaves archive_ as it was; an opened window is kept there so that tabChanged
  // can close it.
  if (const auto opened = WindowRegistry::open(kArchiveWindow, ArchiveKind::DayBook, static_cast<QWidget*>(this)))
    archive_ = *opened;
}

bool DayBookWindow::eventFilter(QObject* watched, QEvent* event) {
  // Shift+Enter on a command goes back to the one before it.
  if (qobject_cast<QPushButton*>(watched) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
      focusPreviousChild();
      // The key is swallowed here, so the button does not also act on it.
      return true;
    }
  }
  // Coming into the list with nothing selected picks the last row, so the commands have a row to
  // work on.
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
    selectRows({model_->rowCount() - 1});
  // The balance is only for reading, so focus passes on to the list at once.
  if (watched == edtMj && event->type() == QEvent::FocusIn) view()->setFocus();
  if ((watched == edtMj || watched == Label3) && event->type() == QEvent::Enter) {
    // The tip is set as the mouse enters, so it always carries the present text, also when the
    // field is too narrow for it.
    auto* w = static_cast<QWidget*>(watched);
    w->setToolTip(watched == edtMj ? edtMj->text() : Label3->text());
  }
  return ListWindow::eventFilter(watched, event);
}

void DayBookWindow::closeEvent(QCloseEvent* event) {
  // Cleared at the closing itself, since the object may live on until Qt frees it and instance()
  // must not give out a closing window.
  if (gOpenDayBookWindow == this) gOpenDayBookWindow = nullptr;
  ListWindow::closeEvent(event);
}

// Touches only the model it is given; a caller brings its own balance, widths and selection up to
// date, as applyFilter does.
bool fillDayBookList(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                     QWidget* over, const QString& caption) {
  // How many rows come is not known before they come: the gauge shows work
  // going on, and the cancel button stops it.
  return fillUnderWait(over, caption, [&](const std::function<bool(int)>& step) {
    fillDayBook(db, model, c, scope, step);
  });
}

void setDayBookColumnWidths(QTableView* view) {
  const QList<int> widths = dayBookDefaultColumnWidths();
  // The place in the list is the column number, so the default widths must keep the order of the
  // columns.
  for (int c = 0; c < widths.size(); ++c) view->setColumnWidth(c, widths[c]);
  widenDateColumn(view, kDbColDate);
}

void openSized(ActionHost& host, QWidget* window, const QPoint& at) {
  // The child window keeps the size the window took (its stored width).
  const QSize wanted = window->size();
  QMdiSubWindow* sub = host.openChild(window, at);
  // The difference is the frame. If 820 by 520 is wanted and the frame takes 10 by 30, the child
  // window becomes 830 by 550.
  if (sub) sizeChildWindow(sub, wanted + (sub->size() - window->size()));
}

namespace {

// Makes and shows the window without filling it; each caller goes on with openPage or
// openBankStatement.
DayBookWindow* newDayBook(ActionHost& host, int mode, int defaultReport = kDefaultDayBookReport) {
  if (DayBookWindow* open = DayBookWindow::instance()) open->close();
  auto* window = new DayBookWindow(host.database(), host.settingsDatabase(), mode, &host);
  window->setDefaultReport(defaultReport);
  openSized(host, window, QPoint(30, 30));
  return window;
}

}  // namespace

DayBookWindow* openDayBook(ActionHost& host, int mode, int defaultReport) {
  DayBookWindow* window = newDayBook(host, mode, defaultReport);
  // For the cash statement this returns only after the filter dialog has closed.
  window->openPage();
  return window;
}

DayBookWindow* openBankStatement(ActionHost& host, const QString& bankName) {
  DayBookWindow* window = newDayBook(host, kDayBookBankStatement);
  // Takes the place of openPage, so stored choices that ask for the dialog do not bring it up
  // here.
  window->openBankStatement(bankName);
  return window;
}
