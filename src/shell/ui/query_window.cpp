/*
 * Lets the user write a SQL query, keep it with a description in a file of the saved queries
 * folder, and run it into a coloured, searchable grid. A run takes the text of memq through
 * expandQueryParameters and runReadOnlyQuery into model_; the grid shows that model through
 * filter_, so a search hides rows without losing them. One QueryWindow at a time is the current
 * one: making another closes it. The maintenance menu of the text works on the database directly
 * rather than through the grid. A small floating window at the end opens a menu handed to it.
 */
#include "shell/ui/query_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/window_helpers.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/report_print.h"
#include "shell/app_services.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"

namespace {

// The one current window, shared by the constructor, the destructor, current() and closeCurrent().
// A QPointer turns null by itself when the window is deleted, so current() never hands out a
// dangling pointer.
QPointer<QueryWindow>& currentWindow() {
  static QPointer<QueryWindow> window;
  return window;
}

// The grid's columns are coloured in turn.
const QColor kColumnColours[] = {QColor(231, 216, 207), QColor(255, 206, 255), QColor(255, 255, 128)};

// An invalid or null value shows as an empty cell. Doubles go through shortestDecimal instead of
// QVariant's own conversion; other types take QVariant's text.
QString itemText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double) return shortestDecimal(v.toDouble());
  return v.toString();
}

}  // namespace

QueryWindow::QueryWindow(Database& db, bool runAtOnce, QWidget* parent)
    : QDialog(parent), db_(db), model_(new QStandardItemModel(this)), filter_(new GridSearchFilter(this)) {
  // The earlier window must go before this one is registered: in the other order closeCurrent
  // would find and close the window being built.
  closeCurrent();
  currentWindow() = this;
  setObjectName(QStringLiteral("frmwq"));
  setWindowTitle(querytext::caption());
  setLayoutDirection(Qt::RightToLeft);
  // Closing only hides the window, so its controls can still be read afterwards. closeCurrent
  // therefore deletes it explicitly, and becomeResultWindow turns deletion on close back on.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* layout = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  toolBar = new QToolBar(this);
  layout->addWidget(toolBar);

  // Each action is added to the window itself as well as to the menus and toolbar, so its shortcut
  // works wherever the focus is in the window. It is also kept in actions_, which
  // becomeResultWindow needs to switch them off together.
  auto makeAction = [this](const QString& caption, const char* shortcut, std::function<void()> run) {
    auto* a = new QAction(caption, this);
    a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a);
    actions_ << a;
    return a;
  };
  QAction* aNew = makeAction(querytext::actNew(), "Ctrl+N", [this] { actnew(); });
  QAction* aSaveAs = makeAction(querytext::actSaveAs(), "Ctrl+Alt+S", [this] { actsaveas(); });
  QAction* aOpen = makeAction(querytext::actOpen(), "Ctrl+O", [this] { actopen(); });
  QAction* aClose = makeAction(querytext::actClose(), "Ctrl+B", [this] { reject(); });
  QAction* aAdd = makeAction(querytext::actAdd(), "Ctrl+S", [this] { actadd(); });
  QAction* aDel = makeAction(querytext::actDelete(), "Ctrl+D", [this] { actdel(); });
  QAction* aTest = makeAction(querytext::actTest(), "Ctrl+T", [this] { runQuery(); });
  QAction* aPrint = makeAction(querytext::actPrintText(), "Ctrl+R", [this] { actprintmem(); });
  QMenu* file = menuBar->addMenu(querytext::fileMenu());
  file->addActions({aNew, aOpen, aSaveAs});
  file->addSeparator();
  file->addActions({aAdd, aDel});
  file->addSeparator();
  file->addAction(aClose);
  QMenu* operations = menuBar->addMenu(querytext::operationsMenu());
  operations->addActions({aTest, aPrint});
  toolBar->addActions({aNew, aOpen, aSaveAs, aAdd, aDel, aTest, aPrint, aClose});
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

  auto* names = new QHBoxLayout;
  edtfilename = new QLineEdit(this);
  edtfilename->setReadOnly(true);
  edtfilename->setLayoutDirection(Qt::LeftToRight);
  edtdescribe = new QLineEdit(this);
  edtdescribe->setObjectName(QStringLiteral("edtdescribe"));
  names->addWidget(new QLabel(querytext::descriptionLabel(), this));
  names->addWidget(edtdescribe, 2);
  names->addWidget(new QLabel(querytext::fileNameLabel(), this));
  names->addWidget(edtfilename, 1);
  layout->addLayout(names);
  // eventFilter gives these two edits a hint with their whole text, as a long path or description
  // may not fit.
  for (QLineEdit* e : {edtfilename, edtdescribe}) e->installEventFilter(this);

  lblSelect = new QLabel(querytext::selectLabel(), this);
  lblSelect->setLayoutDirection(Qt::LeftToRight);
  lblSelect->setAlignment(Qt::AlignLeft);
  layout->addWidget(lblSelect);
  memq = new QTextEdit(this);
  memq->setObjectName(QStringLiteral("memq"));
  // Pasted text loses its formatting, since runs and saves use the plain text only.
  memq->setAcceptRichText(false);
  memq->setLayoutDirection(Qt::LeftToRight);
  // Replaces the edit's standard context menu with the signal that opens showMaintenanceMenu.
  memq->setContextMenuPolicy(Qt::CustomContextMenu);
  memq->setMinimumHeight(120);
  connect(memq, &QWidget::customContextMenuRequested, this, &QueryWindow::showMaintenanceMenu);
  layout->addWidget(memq, 1);

  auto* search = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  search->addWidget(new QLabel(querytext::searchLabel(), this));
  search->addWidget(edtSearch, 1);
  layout->addLayout(search);

  filter_->setSourceModel(model_);
  filter_->setSortRole(Qt::EditRole);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  // The view sits on the filter, not on model_, so its row numbers are those of the filtered and
  // sorted rows and must be mapped before they are used on model_.
  grid->setModel(filter_);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  layout->addWidget(grid, 2);
  // Under a result that stopped at the row limit.
  lblMore = new QLabel(this);
  lblMore->setObjectName(QStringLiteral("lblMore"));
  lblMore->hide();
  layout->addWidget(lblMore);

  auto* buttons = new QHBoxLayout;
  btnPrint = captioned(new QPushButton(this), querytext::printButton());
  btnExcel = captioned(new QPushButton(this), querytext::excelButton());
  btnClose = captioned(new QPushButton(this), querytext::closeButton());
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnExcel);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  resize(900, 640);

  connect(edtSearch, &QLineEdit::textChanged, this, &QueryWindow::searchResult);
  connect(btnPrint, &QPushButton::clicked, this, &QueryWindow::printResult);
  connect(btnExcel, &QPushButton::clicked, this, &QueryWindow::exportResult);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  sortOnHeaderClicks(grid, filter_);

  // Stays last in the constructor: runQuery uses the grid, the search box and lblMore, and handles
  // window events while it works, so everything must be built and connected by now.
  if (runAtOnce) {
    edtdescribe->setText(querytext::sampleDescription());
    memq->setPlainText(querytext::sampleLines().join(QLatin1Char('\n')));
    runQuery();
  }
}

QueryWindow::~QueryWindow() {
  // model_ and filter_ were made before the grid and are children of the same window, so Qt
  // deletes them first. Detaching the view here keeps it from reacting to models on their way out.
  grid->setModel(nullptr);
  // A newer window may already have taken the place; then the entry is left alone.
  if (currentWindow() == this) currentWindow() = nullptr;
}

QueryWindow* QueryWindow::current() { return currentWindow(); }

// The entry is cleared before close(), so code run by the closing no longer sees this window as
// current. deleteLater puts the deletion off to the event loop, because a call may still be
// running inside the window. Does nothing when no window is open.
void QueryWindow::closeCurrent() {
  if (QueryWindow* open = currentWindow()) {
    currentWindow() = nullptr;
    open->close();
    open->deleteLater();
  }
}

void QueryWindow::becomeResultWindow() {
  menuBar->hide();
  toolBar->hide();
  // Hiding the menu bar and toolbar is not enough: the actions belong to the window too, and their
  // shortcuts would still work.
  for (QAction* a : std::as_const(actions_)) a->setEnabled(false);
  memq->hide();
  lblSelect->hide();
  edtdescribe->setReadOnly(true);
  edtdescribe->setFrame(false);
  // From here on the window deletes itself when closed, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
}

// The file is read completely before a control is touched, so a read that throws AppError changes
// nothing here and returns false after the message.
bool QueryWindow::loadFile(const QString& file) {
  try {
    const SavedQuery q = readSavedQuery(file);
    edtdescribe->setText(q.description);
    memq->setPlainText(q.text);
    edtfilename->setText(QDir::toNativeSeparators(file));
    return true;
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());
    return false;
  }
}

// Clearing the model drops its headers and columns as well as its rows. The text in the search box
// stays, and runQuery applies it again to the new result.
void QueryWindow::clearResult() {
  model_->clear();
  lblMore->hide();
  filter_->clearGridFilter();
}

// Returns true only when the grid holds the new result. The old result is cleared first, so after
// a false return the grid is empty, whether the parameters gave no query, the query failed or the
// window was deleted during the run.
bool QueryWindow::runQuery() {
  clearResult();
  const QueryParameterSource source{windowTitle(), todayShamsi(), startupSettings().decimalsAllowed};
  const std::optional<QString> sql = expandQueryParameters(memq->toPlainText(), source);
  if (!sql) return false;
  QueryResult r;
  const int seconds = queryTimeoutSeconds();
  // While the query runs the windows paint and answer the window system; what
  // the user types or clicks waits until it ends.
  const QPointer<QueryWindow> alive(this);
  try {
    // Takes the connection's description, db_.info(), not db_ itself. The time limit is passed
    // multiplied by 1000, so 30 seconds would go in as 30000. The callback captures nothing, so it
    // stays valid even if this window is deleted while it handles events.
    r = runReadOnlyQuery(db_.info(), *sql, seconds * 1000, queryRowLimit(), queryByteLimit(),
                         [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  } catch (const std::exception& e) {
    // The window may be gone by now; windowTitle() on it would touch freed memory, so the failure
    // is left untold.
    if (!alive) return false;
    tellQueryFailure(windowTitle(), e);
    return false;
  }
  if (!alive) return false;  // closed by the window system meanwhile
  model_->setColumnCount(r.columns.size());
  model_->setHorizontalHeaderLabels(r.columns);
  for (const QVariantList& row : std::as_const(r.rows)) {
    QList<QStandardItem*> items;
    for (int c = 0; c < row.size(); ++c) {
      auto* item = new QStandardItem(itemText(row.at(c)));
      item->setData(row.at(c), Qt::EditRole);
      item->setData(itemText(row.at(c)), Qt::DisplayRole);
      // The colour follows the column: columns 0, 1 and 2 take the three colours and column 3
      // starts again with the first.
      item->setBackground(kColumnColours[c % 3]);
      items << item;
    }
    model_->appendRow(items);
  }
  grid->resizeColumnsToContents();
  for (int c = 0; c < r.columns.size(); ++c) {
    // Widths follow the contents up to 90 pixels: 60 stays 60, 200 becomes 90. A column whose name
    // contains the word for date then gets exactly 75, whatever its contents. The word is tested
    // in two spellings, with the Persian and with the Arabic letter yeh.
    if (grid->columnWidth(c) > 90) grid->setColumnWidth(c, 90);
    if (r.columns.at(c).contains(QStringLiteral("تاریخ")) || r.columns.at(c).contains(QStringLiteral("تاريخ")))
      grid->setColumnWidth(c, 75);
  }
  if (r.truncated) {
    lblMore->setText(querytext::rowsNotShown(formatAmount(static_cast<double>(r.rows.size()))));
    lblMore->show();
  }
  // The search box may still hold text from the previous result; without this the new rows would
  // show unfiltered under it.
  searchResult(edtSearch->text());
  return true;
}

void QueryWindow::searchResult(const QString& text) {
  if (text.isEmpty()) {
    filter_->clearGridFilter();
    return;
  }
  const QString latin = latinDigits(text);
  if (latin != text) {
    // The box is rewritten with the converted digits. Without the blocker setText would emit
    // textChanged and call this method again from within itself.
    const QSignalBlocker block(edtSearch);
    edtSearch->setText(latin);
  }
  filter_->filterGridAllColumns(latin);
}

void QueryWindow::actnew() {
  memq->clear();
  memq->setFocus();
  edtfilename->clear();
  edtdescribe->clear();
  clearResult();
}

// A askSaveFile that is set answers in place of the file dialog; an empty answer means cancelled.
// The folder is made first so that the dialog can open in it. A place outside the saved queries
// folder is refused before anything is written, and the file name shown changes only once the
// write has succeeded.
void QueryWindow::actsaveas() {
  QDir().mkpath(savedQueriesFolder());
  const QString chosen = askSaveFile ? askSaveFile()
                                     : chooseSaveFile(this, querytext::actSaveAs(), querytext::fileFilter(),
                                                      savedQueriesFolder() + QLatin1Char('/'));
  if (chosen.isEmpty()) return;
  if (!isInSavedQueriesFolder(chosen)) {
    warn(windowTitle(), querytext::cannotSaveHere());
    return;
  }
  const QString file = withQueryExtension(chosen);
  try {
    writeSavedQuery(file, {edtdescribe->text(), memq->toPlainText()});
    edtfilename->setText(QDir::toNativeSeparators(file));
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());
  }
}

void QueryWindow::actopen() {
  QDir().mkpath(savedQueriesFolder());
  const QString file = askOpenFile ? askOpenFile()
                                   : chooseOpenFile(this, querytext::actOpen(), querytext::fileFilter(), savedQueriesFolder());
  if (file.isEmpty()) return;
  memq->clear();
  // Only a file that was read is run; after a failed read loadFile has already told the user.
  if (loadFile(file)) runQuery();
}

void QueryWindow::actadd() {
  // The edit shows the path with the system's separators, so it is turned back to "/" first. After
  // actnew the edit is empty, and queryFileForAdd gets an empty name. The path it returns is the
  // one written and then shown, so a later save or delete works on that same file.
  const QString file = queryFileForAdd(QDir::fromNativeSeparators(edtfilename->text()));
  try {
    writeSavedQuery(file, {edtdescribe->text(), memq->toPlainText()});
    edtfilename->setText(QDir::toNativeSeparators(file));
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());
  }
}

void QueryWindow::actdel() {
  const QString file = QDir::fromNativeSeparators(edtfilename->text());
  // Keeps the deletion to the saved queries folder; a path elsewhere gets only a warning.
  if (!isInSavedQueriesFolder(file)) {
    warn(windowTitle(), querytext::notInList());
    return;
  }
  if (QFile::remove(file)) {
    inform(windowTitle(), querytext::deleted());
    // The controls are emptied only after the file is really gone, so a failed deletion leaves the
    // query on screen.
    actnew();
  } else {
    fail(windowTitle(), querytext::deleteFailed());
  }
}

void QueryWindow::actprintmem() { printRichText(memq, edtdescribe->text(), printSettings()); }

void QueryWindow::printResult() {
  GridPrintOptions o;
  o.printAllRows = ask(windowTitle(), querytext::printAllQuestion());
  printGrid(grid, edtdescribe->text(), QString(), o, printSettings());
}

void QueryWindow::exportResult() { ExcelExportDialog::createForm(grid); }

// Works on db_ itself with the text exactly as typed: unlike runQuery it does not expand
// parameters here, and it leaves the grid as it is.
bool QueryWindow::executeStatement() {
  // While the statement runs the windows paint and answer the window system;
  // what the user types or clicks waits until it ends.
  return executeMaintenanceStatement(db_, memq->toPlainText(), windowTitle(), [] {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
}

// The second and third items only put a ready statement into memq, replacing its text; nothing
// runs until the execute item is chosen. The last item acts at once. The position arrives in
// memq's coordinates and is mapped to the screen for exec, which returns when the menu closes.
void QueryWindow::showMaintenanceMenu(const QPoint& at) {
  QMenu menu(this);
  captioned(menu.addAction(QString(), this, [this] { executeStatement(); }), querytext::executeItem());
  captioned(menu.addAction(QString(), this, [this] { memq->setPlainText(deletedRecordsStatement()); }), querytext::deletedRecordsItem());
  captioned(menu.addAction(QString(), this, [this] { memq->setPlainText(personDatesStatement()); }), querytext::personDatesItem());
  captioned(menu.addAction(QString(), this, [this] { dropVatColumns(db_, windowTitle()); }), querytext::dropVatItem());
  menu.exec(memq->mapToGlobal(at));
}

void QueryWindow::keyPressEvent(QKeyEvent* event) {
  // Ctrl+/ jumps to the result grid. The key arrives here only if the focused control has not used
  // it; other keys keep the dialog's handling, such as Esc to close.
  if (event->key() == Qt::Key_Slash && (event->modifiers() & Qt::ControlModifier)) {
    grid->setFocus();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The hint is taken afresh each time the mouse enters, so it matches the current text. The event
// is passed on, so the edits behave as usual.
bool QueryWindow::eventFilter(QObject* watched, QEvent* event) {
  // The full name and description show as the edit's hint.
  if (event->type() == QEvent::Enter)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->setToolTip(edit->text());
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- chooser

SavedQueryList::SavedQueryList(QMenu* menu) : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmLstNewProg"));
  setWindowTitle(querytext::listCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Closing deletes the window, so it must be created with new; it has no parent that would delete
  // it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  button_ = captioned(new QPushButton(this), querytext::chooseButton());
  button_->setMinimumSize(280, 60);
  QFont f = button_->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  button_->setFont(f);
  layout->addWidget(button_);
  // The menu is kept as a plain pointer and not owned here, so it must live as long as the button
  // can be clicked. A null menu makes the click do nothing.
  connect(button_, &QPushButton::clicked, this, [this, menu] {
    if (menu) menu->popup(button_->mapToGlobal(QPoint(0, 0)));
  });
}

void SavedQueryList::changeEvent(QEvent* event) {
  // The window stays above the others, so while inactive it turns partly transparent, 150/255 or
  // about 59 percent, to let what lies beneath show through.
  if (event->type() == QEvent::ActivationChange) setWindowOpacity(isActiveWindow() ? 1.0 : 150.0 / 255.0);
  QWidget::changeEvent(event);
}

void SavedQueryList::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget tool window, unlike a QDialog, does not close on Esc by itself.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
