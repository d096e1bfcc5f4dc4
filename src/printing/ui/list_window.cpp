/*
 * Gives windows that show rows in a table view their common behaviour: selection, a column of
 * commands, stored column widths, output and refreshing. The inherited lvindex carries a pending
 * refresh: -1 means none, kKeepSelectedRecords means finding the selected records again, another
 * value is the row to select. Activation of the window's parent leads to activateList(), which
 * calls the derived class's reload(), resets lvindex and selects again. ListCommands depends on
 * call order: the column's own buttons, addAdvanced(), the panel's buttons, then end().
 */
#include "printing/ui/list_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "printing/print_texts.h"
#include "printing/ui/excel_export_dialog.h"

QTableView* makeListView(QWidget* parent, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  if (model) view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  return view;
}

void widenDateColumn(QTableView* view, int column) {
  const int date = view->columnWidth(column);
  // With a text 120 pixels wide, a column of 80 becomes 132. The result is at least 101, outside
  // the range tested below, so a second call changes nothing; a column of 6 pixels or less stays
  // nearly shut.
  const int whole = view->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 12;
  if (date > 6 && date <= 100) view->setColumnWidth(column, std::max(101, whole));
}

void popUpUnder(QMenu* menu, QPushButton* button) {
  const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
  QCursor::setPos(at + QPoint(10, 10));
  menu->exec(at);
}

// The object keeps only pointers: Qt's parent chain owns the widgets, and the lambdas made in its
// methods capture no ListCommands, so it may go out of scope once the column is built.
ListCommands::ListCommands(QWidget* window, QBoxLayout* row, const QString& boxName)
    : window_(window), box_(new QWidget(window)) {
  if (!boxName.isEmpty()) box_->setObjectName(boxName);
  buttons_ = new QVBoxLayout(box_);
  buttons_->setContentsMargins(0, 0, 0, 0);
  row->addWidget(box_);
}

QPushButton* ListCommands::button(const QString& caption) {
  auto* b = captioned(new QPushButton(panel_ ? panel_ : box_), caption);
  (panelButtons_ ? panelButtons_ : buttons_)->addWidget(b);
  return b;
}

QPushButton* ListCommands::add(const QString& caption, const std::function<void()>& command) {
  QPushButton* b = button(caption);
  QObject::connect(b, &QPushButton::clicked, window_, command);
  return b;
}

QPushButton* ListCommands::addMenu(const QString& caption, QMenu* menu) {
  QPushButton* b = button(caption);
  QObject::connect(b, &QPushButton::clicked, window_, [b, menu] { popUpUnder(menu, b); });
  return b;
}

QPushButton* ListCommands::addAdvanced(const QString& caption) {
  // Made before panel_ is set, so this button stands in the column itself; in the other order it
  // would sit inside the panel it opens.
  QPushButton* b = button(caption);
  QWidget* panel = panel_ = new QWidget(box_);
  panelButtons_ = new QVBoxLayout(panel_);
  panelButtons_->setContentsMargins(0, 0, 0, 0);
  QObject::connect(b, &QPushButton::clicked, window_, [panel] { panel->setVisible(!panel->isVisible()); });
  return b;
}

// Needs addAdvanced() first, since panel_ is used unchecked. The back button still lands in the
// panel because button() sees panel_ set, and the panel joins the column only here, below the
// advanced button.
QPushButton* ListCommands::end(const QString& backCaption) {
  QWidget* panel = panel_;
  QPushButton* back = add(backCaption, [panel] { panel->hide(); });
  panel_->hide();
  buttons_->addWidget(panel_);
  buttons_->addStretch();
  return back;
}

ListWindow::ListWindow(const QStringList& tables, Remember remember, QWidget* parent)
    : QWidget(parent), RefreshableList(tables, remember) {
  searchBox_ = new QComboBox(this);
  searchBox_->setEditable(true);
  searchBox_->setInsertPolicy(QComboBox::NoInsert);
  // Keys go to the combo box (its edit's focus proxy), which hands them to
  // its edit directly: the filter must sit on the combo box to see them.
  searchBox_->installEventFilter(this);

  view_ = makeListView(this);
  view_->installEventFilter(this);
}

ListWindow::~ListWindow() = default;

QList<int> ListWindow::selectedRows() const {
  QList<int> rows;
  if (!view_->selectionModel()) return rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows << i.row();
  // The selection model lists rows in no promised order; callers take first() as the topmost
  // selected row.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ListWindow::selectRows(const QList<int>& rows) {
  QAbstractItemModel* model = view_->model();
  if (!model) return;
  QItemSelection selection;
  for (int r : rows) selection.select(model->index(r, 0), model->index(r, model->columnCount() - 1));
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current index without touching the selection just made; an empty list
  // clears the selection and leaves the current index where it was.
  if (!rows.isEmpty())
    view_->selectionModel()->setCurrentIndex(model->index(rows.first(), currentColumn_), QItemSelectionModel::NoUpdate);
  // The current cell scrolls its row into view; the list still starts at its
  // first columns, at the right edge (a search scrolls to its column itself).
  view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
}

void ListWindow::invertSelection() {
  const QList<int> chosen = selectedRows();
  QList<int> others;
  const int count = view_->model() ? view_->model()->rowCount() : 0;
  for (int i = 0; i < count; ++i)
    if (!chosen.contains(i)) others << i;
  selectRows(others);
}

void ListWindow::runRowsCommand(const std::function<bool(const RowsStep& step)>& command) {
  const QList<int> rows = selectedRows();
  QWidget* over = window();
  bool waiting = false;
  // The wait window opens only when the command reports its first step, so a command that ends
  // before that shows none, and endWait() is called only after a matching beginWaitProgress().
  const bool ran = command([&](int done) {
    if (!waiting) {
      beginWaitProgress(static_cast<int>(rows.size()), over);
      waiting = true;
    }
    return waitStep(done);
  });
  if (waiting) endWait(over);
  if (!ran) return;
  reloadKeepingSelection();
}

QString ListWindow::widthFilePath() { return appFolder() + QStringLiteral("lvsizes.sad"); }

// The list's widths take the records from `tag` on: tag 40 with 6 columns covers 40 to 45, so
// lists sharing the file need ranges that do not overlap. A tag below 0, as before either setter
// is called, makes restoreColumnWidths() do nothing.
void ListWindow::setWidthRecord(int tag, int count) {
  widthTag_ = tag;
  widthCount_ = count;
}

void ListWindow::setWidthFile(const QString& fileName, int count) {
  widthFile_ = fileName;
  widthTag_ = 0;
  widthCount_ = count;
}

bool ListWindow::restoreColumnWidths(QString* error) {
  if (widthTag_ < 0) return true;
  if (!widthFile_.isEmpty() && !QFile::exists(appFolder() + widthFile_)) return saveColumnWidths(error);
  QList<int> widths;
  // A failed read is reported as false only for the list's own file, which was just seen to exist.
  if (!readWidthFile(widthFile_.isEmpty() ? widthFilePath() : appFolder() + widthFile_, widthTag_, widthCount_, &widths,
                     error))
    return widthFile_.isEmpty();  // the shared file may simply not be there yet
  // Widths that are all 0 count as not stored, since applying them would shut every column. Once
  // one is above 0, the whole set is applied, zeros included.
  bool any = false;
  for (int w : widths) any = any || w > 0;
  if (any)
    for (int c = 0; c < widths.size(); ++c) view_->setColumnWidth(c, widths[c]);
  return true;
}

bool ListWindow::saveColumnWidths(QString* error) {
  QList<int> widths;
  for (int c = 0; c < widthCount_; ++c) widths << view_->columnWidth(c);
  if (!widthFile_.isEmpty()) return writeWidthFile(appFolder() + widthFile_, 0, widths, true, error);
  return writeWidthFile(widthFilePath(), widthTag_, widths, false, error);
}

void ListWindow::printRows(const QString& title, const PrintFooter& footer, GridPrintOptions options,
                           const PrintSettings& settings) {
  // The answer replaces whatever the caller put into printAllRows; options is a copy, so the
  // caller's stays as it was. An answer other than Yes prints the selected rows.
  options.printAllRows = showDlg(2, ptext::kPrintCaption(), ptext::kAskAllRows(), MB_YESNO) == MR_YES;
  QList<int> printed;
  if (options.printAllRows)
    for (int r = 0; r < listRowCount(); ++r) printed << r;
  else
    printed = selectedRows();
  printGrid(view_, title, footer ? footer(printed) : QString(), options, settings);
}

void ListWindow::printRows(const QString& title, const QString& footer, GridPrintOptions options,
                           const PrintSettings& settings) {
  // The lambda selects the PrintFooter overload above; handing on the QString would make this
  // method call itself.
  printRows(title, [footer](const QList<int>&) { return footer; }, options, settings);
}

void ListWindow::printListRows(const QString& title, const QString& footer, const GridPrintOptions& options,
                               const PrintSettings& settings) {
  printGrid(view_, title, footer, options, settings);
}

void ListWindow::exportRows() { ExcelExportDialog::createForm(view_); }

int ListWindow::listRowCount() const { return view_->model() ? view_->model()->rowCount() : 0; }

int ListWindow::listSelectedRow() const {
  const QList<int> rows = selectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

bool ListWindow::isActiveList() const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
  return isActiveWindow();
}

void ListWindow::activateList() {
  if (lvindex == -1) return;
  const int keep = lvindex;
  // The records selected, found again by their keys wherever the new order
  // puts them: a row number would now name another record, and a delete
  // would take that one. When they are gone, the row that took the current
  // one's place, so that a shop deleting row after row keeps its place.
  ListRecords records;
  // Taken before reload(), because the row numbers and keys of the selection belong to the model's
  // present rows.
  if (keep == kKeepSelectedRecords && view_->model())
    records = listRecordsOf(*view_->model(), selectedRows(), currentShownRow());
  // A refresh runs from whatever announced the change: its failure is shown
  // here, and the list keeps what it showed.
  if (!guard(guardCaption(this), [this] { reload(); })) {
    // The request is dropped on failure too, or each later activation would try again and could
    // show the same error.
    lvindex = -1;
    return;
  }
  view_->clearSelection();
  lvindex = -1;
  QAbstractItemModel* model = view_->model();
  if (!model) return;
  const QList<int> rows =
      keep == kKeepSelectedRecords ? rowsOfListRecords(*model, records) : QList<int>{clampListIndex(keep, listRowCount())};
  if (rows.isEmpty() || rows.first() < 0) return;
  selectRows(rows);
  // selectRows() has just set the horizontal scroll bar to its start, so scrolling to the current
  // column comes after it.
  view_->scrollTo(model->index(rows.first(), currentColumn_));
}

void ListWindow::reloadKeepingSelection() {
  // Marks a refresh as pending and carries it out at once, without asking isActiveList(), so a
  // list behind others reloads too.
  lvindex = kKeepSelectedRecords;
  activateList();
}

QHBoxLayout* ListWindow::addListRow(QBoxLayout* outer, QAbstractItemModel* model, int currentColumn, bool hotTrack) {
  auto* row = new QHBoxLayout;
  outer->addLayout(row, 1);
  view_->setModel(model);
  view_->setMouseTracking(hotTrack);
  view_->installEventFilter(this);
  view_->horizontalHeader()->setStretchLastSection(false);
  setCurrentColumn(currentColumn);
  searchBox_->hide();
  row->addWidget(view_, 1);
  return row;
}

void ListWindow::addSelectionItems(QMenu* menu, const QString& all, const QString& others, const QString& none) {
  captioned(menu->addAction(QString(), view_, &QTableView::selectAll), all);
  captioned(menu->addAction(QString(), this, [this] { invertSelection(); }), others);
  captioned(menu->addAction(QString(), view_, &QTableView::clearSelection), none);
}

void ListWindow::addWidthItems(QMenu* menu, const QString& save, const std::function<void()>& saveWidths,
                               const QString& defaults, const std::function<void()>& defaultWidths,
                               const QString& redraw) {
  captioned(menu->addAction(QString(), this, saveWidths), save);
  captioned(menu->addAction(QString(), this, defaultWidths), defaults);
  QTableView* table = view_;
  captioned(menu->addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }), redraw);
}

void ListWindow::setListMenu(QMenu* menu) {
  QTableView* table = view_;
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a table the signal gives the point in viewport coordinates; mapping from the table itself
  // would shift the menu by the header. The menu is kept as a plain pointer and must live as long
  // as the table.
  connect(table, &QWidget::customContextMenuRequested, this,
          [menu, table](const QPoint& at) { menu->exec(table->viewport()->mapToGlobal(at)); });
}

bool ListWindow::searchKey(QKeyEvent*) { return false; }

int ListWindow::shownCount() const { return view_->model() ? view_->model()->rowCount() : 0; }

// After Ctrl+click the current row may be one just deselected: with row 4 current and rows 1 and 2
// selected, the result is 1. With nothing selected a valid current row is still returned, so -1
// needs both to be missing.
int ListWindow::currentShownRow() const {
  const QModelIndex i = view_->currentIndex();
  const QList<int> selected = selectedRows();
  if (i.isValid() && (selected.isEmpty() || selected.contains(i.row()))) return i.row();
  return selected.isEmpty() ? -1 : selected.first();
}

void ListWindow::selectShownRow(int row, int column) {
  if (row < 0 || row >= shownCount()) return;
  selectRows({row});
  view_->scrollTo(view_->model()->index(row, column));
}

bool ListWindow::stepSelection(QKeyEvent* key, int page, int column) {
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_PageDown: step = page; break;
    case Qt::Key_PageUp: step = -page; break;
    default: return false;
  }
  const int current = currentShownRow();
  if (current < 0) return true;
  // Stops at the ends: from row 45 of 50, PageDown with a page of 10 asks for 55 and gets 49.
  selectShownRow(std::clamp(current + step, 0, shownCount() - 1), column);
  return true;
}

void ListWindow::addSearchBoxOption(const QString& caption, const QString& iniKey) {
  searchBox_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(searchBox_, &QWidget::customContextMenuRequested, this, [this, caption, iniKey](const QPoint& at) {
    const QString section = QStringLiteral("form2");
    QMenu popup;
    QAction* option = captioned(popup.addAction(QString()), caption);
    option->setCheckable(true);
    // Read as the invoice window reads the same key: an ini Boolean, on by default.
    option->setChecked(IniFile(programIniPath()).readBool(section, iniKey, true));
    // exec() gives null when the popup is dismissed. A chosen checkable item has already switched
    // its mark by then, so isChecked() below is the new value.
    if (popup.exec(searchBox_->mapToGlobal(at)) != option) return;
    try {
      IniFile ini(programIniPath());
      ini.writeBool(section, iniKey, option->isChecked());
      ini.save();
    } catch (const AppError& e) {
      fail(windowTitle(), e.text());
    }
  });
}

bool ListWindow::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // Activating the child window runs a pending refresh: when the main
    // window comes back with it in front, or when it is brought forward
    // among the others (after the focus change that does it).
    if (watchedParent_) {
      // The former child window must stop reporting, or its activation would still refresh this
      // list.
      watchedParent_->removeEventFilter(this);
      disconnect(parentActivation_);
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    watchedParent_ = sub;
    if (sub) {
      sub->installEventFilter(this);
      parentActivation_ = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                  [this](Qt::WindowStates before, Qt::WindowStates now) {
                                    // Only the change from inactive to active counts: maximising
                                    // an active window has the flag both before and after and is
                                    // ignored.
                                    if ((before & Qt::WindowActive) || !(now & Qt::WindowActive)) return;
                                    // Queued, so it runs after the activation has finished;
                                    // lvindex and isActiveList() are tested then, as both may have
                                    // changed, and Qt drops the call if the window is gone.
                                    QMetaObject::invokeMethod(this, [this] {
                                      if (lvindex != -1 && isActiveList()) activateList();
                                    }, Qt::QueuedConnection);
                                  });
    }
  }
  return QWidget::event(event);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Resize) {
    // A list that grows (its window maximised) shows its first columns at
    // the right edge, not a blank half where the scroll position was.
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
  }
  if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Searching goes through guard() because an exception must not leave a Qt event handler.
      if (key->modifiers() & Qt::ShiftModifier) view_->setFocus();
      else guard(guardCaption(this), [this] { searchEnter(); });
      return true;
    }
    if (searchKey(key)) return true;
  }
  // The main window's activation reaches every child window: only the one in
  // front refreshes, or a list behind would come forward over it.
  if (watched == parentWidget() && event->type() == QEvent::WindowActivate && lvindex != -1 && isActiveList())
    activateList();
  return QWidget::eventFilter(watched, event);
}

void ListWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Question && (event->modifiers() & Qt::ControlModifier)) {
    view_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ListWindow::closeEvent(QCloseEvent* event) {
  // This window is a child of the MDI child window, so deleting that at once would destroy it
  // inside its own event handler; deleteLater() waits for the event loop.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
  QWidget::closeEvent(event);
}
