/*
 * Shows one book's persons in a table with their totals, and runs the commands on them from
 * buttons, a context menu, dragged rows and keys. Rows come in by one path: the filter dialog's OK
 * calls applyFilter(), which builds the query, fills the model and renews the totals; the
 * constructor fills nothing, so whoever opens the window must run the filter. Commands take their
 * persons from the table's selection at the moment they run. Windows of other parts are opened
 * through WindowRegistry, so their providers must be registered first. One window is current at a
 * time, held in a file-wide pointer.
 */
#include "persons/ui/persons_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/help_window.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/person_accounts_window.h"
#include "persons/ui/person_dialog.h"
#include "persons/ui/person_import_dialog.h"
#include "persons/ui/person_picker_dialog.h"
#include "persons/ui/persons_filter_dialog.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"

namespace {

// The open list or null. The constructor sets it; closeEvent() and the destructor clear it, each
// only if it still points to their own window.
PersonsListWindow* gOpenPersonsListWindow = nullptr;

// The totals are for reading only, and without a focus policy the Tab key passes them by.
QLineEdit* coloredTotalEdit(QWidget* parent, const QColor& colour) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setLayoutDirection(Qt::LeftToRight);
  e->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
  return e;
}

}  // namespace

// Gives null as soon as the window has closed, even though Qt deletes it a little later.
PersonsListWindow* PersonsListWindow::instance() { return gOpenPersonsListWindow; }

PersonsListWindow::PersonsListWindow(Database& db, Database* prefDb, const PersonBook& book, QWidget* parent)
    : ListWindow(personTables(), Remember::Selected, parent), db_(db), prefDb_(prefDb), book_(book) {
  // The old list closes before the pointer is set, because its closeEvent() clears the pointer.
  if (gOpenPersonsListWindow) gOpenPersonsListWindow->close();
  gOpenPersonsListWindow = this;
  setObjectName(QStringLiteral("Frmmashkhas"));
  setWindowTitle(book_.bookWord);
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  QComboBox* search = searchBox();
  search->setToolTip(persontext::searchHint());
  // "جستجوي جزيي": the invoice window's partial search of persons.
  addSearchBoxOption(persontext::partialSearch(), QStringLiteral("partialPerson"));
  left->addWidget(search);

  // The model has to be set before the column calls and before selectionModel() is used below:
  // setModel() gives the view a new selection model, and a connection to the earlier one would be
  // lost.
  model_ = new PersonsListModel(this);
  QTableView* table = view();
  table->setModel(model_);
  table->setMouseTracking(s.listHotTrack);
  table->installEventFilter(this);
  setCurrentColumn(kPerName);
  left->addWidget(table, 1);
  // The defaults go in first; restoreColumnWidths() runs near the end, so that stored widths are
  // not overwritten by these.
  defaultColumnWidths();

  Label3 = new QLabel(this);
  Label3->setWordWrap(true);
  left->addWidget(Label3);
  auto* totals = new QHBoxLayout;
  edtbed = coloredTotalEdit(this, personsDebtorColour());
  edtbes = coloredTotalEdit(this, personsCreditorColour());
  edtmondeh = coloredTotalEdit(this, Qt::white);
  totals->addWidget(new QLabel(persontext::debtorsLabel(), this));
  totals->addWidget(edtbed);
  totals->addWidget(new QLabel(persontext::creditorsLabel(), this));
  totals->addWidget(edtbes);
  totals->addWidget(new QLabel(persontext::totalLabel(), this));
  totals->addWidget(edtmondeh, 1);
  left->addLayout(totals);

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  // Makes a button, adds it to the given layout and returns it for its member. The slots read
  // members such as frmsort_ and btnsel when clicked, so it does not matter that some are still
  // null here.
  auto button = [this](QBoxLayout* into, const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, slot);
    into->addWidget(b);
    return b;
  };
  btnhesab = button(right, persontext::statementButton(), [this] { openStatement(); });
  QFont bold = btnhesab->font();
  bold.setBold(true);
  btnhesab->setFont(bold);
  btnshakhs = button(right, persontext::newPersonButton(), [this] { newPerson(); });
  BitBtn1 = button(right, persontext::changePersonButton(), [this] { changePerson(); });
  btndel = button(right, persontext::deletePersonButton(), [this] { deletePersons(); });
  BitBtn2 = button(right, persontext::accountsButton(), [this] { showAccounts(); });
  btnprint = button(right, persontext::printButton(), [this] { printList(); });
  btnsort = button(right, persontext::sortButton(), [this] { frmsort_->exec(); });
  BitBtn3 = button(right, persontext::advancedPanelButton(), [this] { showPane(); });
  BitBtn4 = button(right, persontext::helpButton(), [this] { showHelp(); });

  pnlCustom = new QWidget(this);
  auto* pane = new QVBoxLayout(pnlCustom);
  pane->setContentsMargins(0, 10, 0, 0);
  btnsum = button(pane, persontext::sumAmountsButton(), [this] { showSums(); });
  btnsel = button(pane, persontext::selectButton(), [this] { selectionMenu(btnsel); });
  btnSms = button(pane, persontext::smsButton(), [this] { smsToPersons(); });
  btnSms->setVisible(smsShown());
  btnExcel = button(pane, persontext::excelButton(), [this] {
    QMenu popup;
    QAction* in = captioned(popup.addAction(QString()), persontext::excelIn());
    QAction* out = captioned(popup.addAction(QString()), persontext::excelOut());
    // A menu closed without a choice gives null, which matches neither action, so nothing runs.
    QAction* chosen = popup.exec(btnExcel->mapToGlobal(QPoint(0, btnExcel->height())));
    if (chosen == in) importExcel();
    else if (chosen == out) exportExcel();
  });
  btnrefresh = button(pane, persontext::refreshButton(), [this] { refresh(); });
  btnClosePane = button(pane, persontext::panelBackButton(), [this] { pnlCustom->hide(); });
  pnlCustom->hide();
  right->addWidget(pnlCustom);
  right->addStretch();

  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
    // The menu is built anew at each request, so the SMS entries follow the settings and the
    // user's right of that moment.
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { openStatement(); }), persontext::statementButton());
    captioned(popup.addAction(QString(), this, [this] { newPerson(); }), persontext::menuNewPerson());
    captioned(popup.addAction(QString(), this, [this] { changePerson(); }), persontext::menuChangePerson());
    captioned(popup.addAction(QString(), this, [this] { deletePersons(); }), persontext::menuDeletePerson());
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, [this] { showSums(); }), persontext::sumButton());
    captioned(popup.addAction(QString(), this, [this] { showAccounts(); }), persontext::menuAccounts());
    captioned(popup.addAction(QString(), this, [this] { printList(); }), persontext::printButton());
    captioned(popup.addAction(QString(), this, [this] { frmsort_->exec(); }), persontext::sortMenu());
    if (smsShown()) {
      QMenu* mnuPayamak = popup.addMenu(persontext::smsSubmenu());
      mnuPayamak->setObjectName(QStringLiteral("mnuPayamak"));
      captioned(mnuPayamak->addAction(QString(), this, [this] { smsToPersons(); }), persontext::smsToPersonsItem());
      captioned(mnuPayamak->addAction(QString(), this, [this] { smsToList(); }), persontext::smsToListItem());
    }
    popup.addSeparator();
    captioned(popup.addAction(QString(), table, &QTableView::selectAll), persontext::selectAll());
    captioned(popup.addAction(QString(), this, [this] { invertSelection(); }), persontext::selectInvert());
    captioned(popup.addAction(QString(), table, &QTableView::clearSelection), persontext::selectNone());
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, [this] { saveColumnWidths(); }), persontext::saveWidthsMenu());
    captioned(popup.addAction(QString(), this, [this] { defaultColumnWidths(); }),
              persontext::defaultWidthsMenu());
    captioned(popup.addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }),
              persontext::repaintMenu());
    // A scroll area reports the point in its viewport's coordinates, so the viewport has to map
    // it; the table itself would be off by its headers.
    popup.exec(table->viewport()->mapToGlobal(at));
  });
  connect(table, &QTableView::doubleClicked, this, [this] { openStatement(); });
  // Rows dragged onto the statement, change, delete, account numbers, sum or
  // print button run its command.
  table->setDragEnabled(true);
  table->setDragDropMode(QAbstractItemView::DragOnly);
  for (QPushButton* b : dropTargets()) {
    // Accepting drops is also the mark by which eventFilter() knows these buttons.
    b->setAcceptDrops(true);
    b->installEventFilter(this);
  }
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { currentChanged(); });

  // The dialog is this window's child and is deleted with it. Its callback's result tells the
  // dialog whether the choices may be stored.
  frmsort_ = new PersonsFilterDialog(db_, prefDb_, this);
  frmsort_->setApply([this](const PersonsFilterChoices& c) { return applyFilter(c); });

  // The record's tag and columns must be named before the widths can be restored from it.
  setWidthRecord(kPersonsListWidthTag, kPersonsColumns);
  restoreColumnWidths();
  // The credit ceiling rides along with each row, unseen.
  table->setColumnHidden(kPerSaghf, true);
  // Wide enough to show the columns up to the row number without scrolling,
  // as far as the screen allows.
  int wanted = 150;  // the buttons, the margins and the list's frame
  for (int c = kPerSaghf + 1; c <= kPerNumber; ++c) wanted += table->columnWidth(c);
  // With a screen 1920 wide the room is 1840: a wanted width of 1200 is kept and 2500 is cut to
  // 1840. On a screen 1024 wide the room is only 944 and the window still gets 1000. The inner
  // std::max keeps the upper bound from falling below the lower one, which std::clamp requires.
  const int room = screen() ? screen()->availableGeometry().width() - 80 : wanted;
  resize(std::clamp(std::min(wanted, room), 1000, std::max(1000, room)), 560);
}

PersonsListWindow::~PersonsListWindow() {
  // A closed window is deleted later, when a newer list may already have put itself in the
  // pointer; without the test its entry would be wiped.
  if (gOpenPersonsListWindow == this) gOpenPersonsListWindow = nullptr;
}

// Made afresh for each command, so that a change of user or working date counts from the next
// command on.
PostingContext PersonsListWindow::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

// Fills the list from the choices and gives false, after a message, when the query cannot be built
// or run. In that case the search box, the selection and the totals are not touched.
bool PersonsListWindow::applyFilter(const PersonsFilterChoices& choices) {
  QWidget* over = window();
  try {
    const PersonsQuery query = buildPersonsQuery(book_, choices);
    // The gauge's full length is the count of the book's whole table, taken without the filter.
    const int total = db_.scalar(QStringLiteral("SELECT count(*) FROM ") + book_.masterTable()).toInt();
    beginWaitGauge(total, over);
    model_->fill(db_, query, [](int done) { return waitStep(done); });
    endWait(over);
  } catch (const AppError& e) {
    // The wait ends before the message is shown, here and in the next handler, and over the same
    // widget it began on.
    endWait(over);
    fail(windowTitle(), e.text());
    return false;
  } catch (const DbError& e) {
    endWait(over);
    failWith(windowTitle(), QString(), e);
    return false;
  }
  searchBox()->clear();
  // currentChanged() does nothing without a current row, so the details of the former list must be
  // cleared here when the new one is empty.
  if (model_->rowCount() > 0) selectRows({0});
  else Label3->clear();
  updateTotals();
  return true;
}

// Goes through the dialog's OK without showing it, so a refresh uses what its controls hold now
// and comes back to applyFilter().
void PersonsListWindow::refresh() { frmsort_->btnokClick(); }

void PersonsListWindow::updateTotals() {
  const PersonsTotals t = model_->totals();
  edtbed->setText(formatAmount(t.debtors));
  // The creditors' total is shown with its sign turned: one held as -500 reads 500.
  edtbes->setText(formatAmount(-t.creditors));
  edtmondeh->setText(t.netText());
  edtmondeh->setStyleSheet(QStringLiteral("background: %1;").arg(t.netColour().name()));
}

// The current row is -1 when nothing is current, for instance after the model is emptied; the
// label then keeps its text.
void PersonsListWindow::currentChanged() {
  const int row = view()->currentIndex().row();
  if (row < 0 || row >= model_->rowCount()) return;
  Label3->setText(model_->detailsText(row));
}

// Gives the row when exactly one is selected. Otherwise it warns with the text for none or for
// several and gives -1, which callers must test before they ask the model for a row.
int PersonsListWindow::singleSelectedRow(const QString& caption, const QString& none, const QString& several,
                                    bool retry) {
  const QList<int> rows = selectedRows();
  MsgOptions options{12};
  options.retry = retry;
  if (rows.isEmpty()) {
    warn(caption, none, options);
    return -1;
  }
  if (rows.size() > 1) {
    warn(caption, several, options);
    return -1;
  }
  return rows.first();
}

// The statement gets the person's `esm` together with this list's ledger table and book word, so
// it opens in the same book as the list.
void PersonsListWindow::openStatement() {
  const int row = singleSelectedRow(persontext::statementCaption(), persontext::noRowSelected(),
                                    persontext::moreThanOneRow(), true);
  if (row < 0) return;
  StatementBook book;
  book.person = model_->row(row).esm;
  book.ledgerTable = book_.ledgerTable;
  book.bookWord = book_.bookWord;
  WindowRegistry::open(kPersonStatementWindow, book);
}

void PersonsListWindow::newPerson() {
  PersonDialog dialog(context(), book_, this);
  dialog.prepareNew(persontext::newPersonCaption(), nextPersonCodeShown(db_, true), QString(), true);
  dialog.exec();
}

void PersonsListWindow::changePerson() {
  const int row = singleSelectedRow(windowTitle(), persontext::noPersonSelected(), persontext::moreThanOnePerson(), true);
  if (row < 0) return;
  PersonDialog dialog(context(), book_, this);
  // Preparing may throw; the error is then reported and the dialog is not shown at all.
  try {
    dialog.prepareChange(model_->row(row));
  } catch (const std::exception& e) {
    failWith(persontext::errorCaption(), persontext::processErrorCr(), e);
    return;
  }
  dialog.exec();
}

void PersonsListWindow::deletePersons() {
  // Codes and names are copied out of the model before the command starts, so the deletion works
  // on persons and not on row numbers.
  QList<PersonRef> refs;
  for (int r : selectedRows()) refs << PersonRef{model_->row(r).code, model_->row(r).esm};
  // The leading `::` is needed: inside the class the plain name finds this method, which takes no
  // arguments. The result's `asked` is what runRowsCommand() gets back.
  runRowsCommand([&](const RowsStep& step) { return ::deletePersons(context(), book_, refs, windowTitle(), step).asked; });
}

void PersonsListWindow::showSums() {
  if (model_->rowCount() == 0) {
    warn(persontext::totalLabel(), persontext::noNameInList(), {16});
    return;
  }
  const QList<int> rows = selectedRows();
  PersonsTotals totals = model_->totals();
  // Two or more selected rows are summed by themselves. With one row or none the whole list's
  // totals stand: in a list of 40, selecting 3 sums those 3, and selecting 1 sums all 40.
  if (rows.size() > 1) {
    QList<double> balances;
    for (int r : rows) balances << model_->row(r).mondeh;
    totals = personsTotals(balances);
  }
  inform(persontext::totalLabel(), personsSumText(totals, startupSettings().currencyWord));
}

void PersonsListWindow::showAccounts() {
  const QList<int> rows = selectedRows();
  // Neither none nor several will do, since the accounts window is set to one person's code. That
  // window is shared, so it is shown first and then moved to this person.
  if (rows.size() != 1) {
    MsgOptions options;
    options.retry = true;
    inform(QString(), persontext::onlyOneRow(), options);
    return;
  }
  PersonAccountsWindow& accounts = PersonAccountsWindow::shared(db_, window());
  accounts.showWindow();
  accounts.choosePersonCode(model_->row(rows.first()).code);
}

void PersonsListWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(persontext::printCaption(), persontext::noRowSelected(), {12});
    return;
  }
  GridPrintOptions options;
  options.dateColumn = kPerDate;
  options.numericColumns = {kPerBalance};
  options.firstColumn = kPerAddress;
  // The footer totals the rows that print, as the window's totals do its rows.
  printRows(
      windowTitle(),
      [this](const QList<int>& printed) {
        // printRows() hands in the rows it prints, and the balances are collected from those
        // instead of taken from the model's totals, which cover the whole list.
        QList<double> balances;
        for (int r : printed) balances << model_->balance(r);
        return personsPrintFooter(personsTotals(balances));
      },
      options, currentPrintSettings());
}

void PersonsListWindow::importExcel() {
  PersonImportDialog dialog(context(), this);
  dialog.exec();
}

void PersonsListWindow::exportExcel() { exportRows(); }

void PersonsListWindow::showHelp() { WindowRegistry::open(kHelpTopicWindow, persontext::personsHelpTopic()); }

void PersonsListWindow::showPane() {
  pnlCustom->show();
  btnsum->setFocus();
}

// Both the program's setting and the user's right are needed. The button and the context menu ask
// here, so they agree.
bool PersonsListWindow::smsShown() {
  return startupSettings().useSMS && Session::instance().userMaySendSms();
}

void PersonsListWindow::smsToPersons() {
  SmsPersonsHandOver handOver;
  handOver.captions = personsPlaceholderNames();
  // The receiver calls this when it wants the texts, so it gets the selection of that moment and
  // not of the opening. Asking for all really selects every row in the table, and they stay
  // selected afterwards. The function holds this window, so it must not be called once the window
  // is gone.
  handOver.rows = [this](bool all) {
    if (all) view()->selectAll();
    return personsRowTexts(*model_, selectedRows());
  };
  WindowRegistry::open(kSmsToPersonsWindow, handOver);
}

void PersonsListWindow::smsToList() { WindowRegistry::open(kSmsMemberListWindow); }

void PersonsListWindow::selectionMenu(QWidget* at) {
  QMenu popup;
  QTableView* table = view();
  captioned(popup.addAction(QString(), table, &QTableView::selectAll), persontext::selectAll());
  captioned(popup.addAction(QString(), this, [this] { invertSelection(); }), persontext::selectInvert());
  captioned(popup.addAction(QString(), table, &QTableView::clearSelection), persontext::selectNone());
  const QPoint where = at->mapToGlobal(QPoint(0, at->height()));
  // The pointer is moved before exec(), which returns only when the menu has closed. It lands 10
  // pixels right of and below the point where the menu opens.
  QCursor::setPos(where + QPoint(10, 10));
  popup.exec(where);
}

void PersonsListWindow::saveColumnWidths() {
  QString error;
  // The class name is needed to reach the base's method, which this one hides. Success is silent;
  // only a failure gives a message.
  if (!ListWindow::saveColumnWidths(&error)) fail(windowTitle(), persontext::processErrorCr() + error);
}

void PersonsListWindow::defaultColumnWidths() {
  // The widths were made for a smaller font: they grow with this one's.
  const double scale = std::max(1.0, view()->fontMetrics().averageCharWidth() / 5.5);
  const QList<int> widths = personsDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c)
    view()->setColumnWidth(c, c == kPerSaghf ? widths[c] : static_cast<int>(widths[c] * scale));
  // Comes after the loop to replace the date column's scaled width with one measured to fit a full
  // date and time, plus 16 pixels.
  view()->setColumnWidth(kPerDate, view()->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 16);
}

// Searches the rows now in the list and not the database, so a person the filter left out is
// reported as not in the list.
void PersonsListWindow::searchEnter() {
  const QString text = searchBox()->currentText();
  const int row = findPersonRow(*model_, text);
  if (row < 0) {
    inform(persontext::searchCaption(), persontext::notInList(), {12});
    return;
  }
  view()->clearSelection();
  // The row is selected before the table gets the focus, because eventFilter() selects the first
  // row when focus arrives and nothing is selected.
  selectRows({row});
  view()->scrollTo(model_->index(row, kPerName));
  view()->setFocus();
  searchBox()->setCurrentText(model_->row(row).esm);
}

// Opens the person picker with the first typed text already entered, then looks the chosen person
// up in the list. Creating a person is switched off here. A cancelled picker, or one with nothing
// chosen, leaves the search box as it was.
void PersonsListWindow::openPicker(const QString& first) {
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPickingMode();
  picker.ask4CreatePerson = false;
  picker.anonymousPerson = false;
  picker.cmbesmChange(first);
  picker.exec();
  const std::optional<PickedPerson> chosen = picker.chosen();
  if (picker.cancelled() || !chosen) return;
  // The name is added once, so picking the same person again does not repeat it in the box.
  if (searchBox()->findText(chosen->esm) < 0) searchBox()->addItem(chosen->esm);
  searchBox()->setCurrentText(chosen->esm);
  searchEnter();
}

// A key that types text opens the picker with that text and is taken, so it does not also reach
// the search box. Control keys and keys without text are left to the box.
bool PersonsListWindow::searchKey(QKeyEvent* key) {
  if (isControlKey(key->key()) || key->text().isEmpty()) return false;
  openPicker(key->text());
  return true;
}

// Serves the table and the drop buttons alike and tells them apart by the watched object. What it
// does not take goes on to ListWindow.
bool PersonsListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (auto* button = qobject_cast<QPushButton*>(watched); button && button->acceptDrops()) {
    const QEvent::Type t = event->type();
    // Only rows of this list, none from elsewhere. The command runs once the
    // drag has ended: its questions and windows are not shown inside it.
    if ((t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) &&
        isListRowsDrop(static_cast<QDropEvent*>(event)->mimeData(), model_)) {
      // Drag enter and move must be accepted too, or Qt would not deliver the drop. Both event
      // types derive from QDropEvent, so the one cast serves all three.
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      // The button is the timer's context, so the click is dropped if the button is deleted first.
      if (t == QEvent::Drop) QTimer::singleShot(0, button, [button] { button->click(); });
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter pressed together with a modifier is not taken here and goes on to ListWindow.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      openStatement();
      return true;
    }
  }
  // Gives the keyboard user a row to start from. The event is not taken, so the table still
  // handles the focus itself.
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
    selectRows({0});
  return ListWindow::eventFilter(watched, event);
}

void PersonsListWindow::showEvent(QShowEvent* event) {
  // The user's right or the setting may differ from when the window was made, so the button is set
  // again at each showing.
  btnSms->setVisible(smsShown());
  ListWindow::showEvent(event);
}

void PersonsListWindow::closeEvent(QCloseEvent* event) {
  // Cleared already at closing, because the deletion comes later and instance() must not give out
  // a closed window meanwhile.
  if (gOpenPersonsListWindow == this) gOpenPersonsListWindow = nullptr;
  ListWindow::closeEvent(event);
}
