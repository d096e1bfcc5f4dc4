#pragma once
// The base of the list windows: the search box above the list, the list's
// table and its selection, the column widths kept in the list windows' width
// file, print and Excel export of the rows, the keys every list shares, and
// the refresh when another window changes a table the list shows.
//
// A list window derives from it, places searchBox() and view() in its own
// layout, gives the view its model and reads its rows in reload(). Shown as a
// child of the main window, it refreshes itself when its child window is
// activated and a change marked it meanwhile.

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "foundation/list_routines.h"
#include "printing/ui/report_print.h"

class QAbstractItemModel;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTableView;
struct PrintSettings;

// A list's table: whole rows selected, several at once, nothing edited in
// place, no row numbers, each row a line of text high.
QTableView* makeListView(QWidget* parent, QAbstractItemModel* model = nullptr);
// A date column of up to 100 pixels is widened to show the time too.
void widenDateColumn(QTableView* view, int column);
// Opens `menu` under `button` with the pointer on its first item.
void popUpUnder(QMenu* menu, QPushButton* button);

// The column of commands beside a list: buttons one under the other and,
// behind the advanced button, a panel of further commands that its back
// button closes again. Each button runs its command as a slot of the window.
class ListCommands {
 public:
  // The column in `row` (a list window's row of addListRow); its box gets
  // `boxName`.
  ListCommands(QWidget* window, QBoxLayout* row, const QString& boxName = QString());

  QPushButton* add(const QString& caption, const std::function<void()>& command);
  // A button that opens `menu` under itself (popUpUnder).
  QPushButton* addMenu(const QString& caption, QMenu* menu);
  // The advanced button shows and hides the panel; the buttons added after
  // it go into the panel.
  QPushButton* addAdvanced(const QString& caption);
  // The panel's back button, which closes it; the column ends under it.
  QPushButton* end(const QString& backCaption);

  QWidget* box() const { return box_; }
  QWidget* panel() const { return panel_; }

 private:
  QPushButton* button(const QString& caption);
  QWidget* window_;
  QWidget* box_;
  QBoxLayout* buttons_;
  QWidget* panel_ = nullptr;
  QBoxLayout* panelButtons_ = nullptr;
};

class ListWindow : public QWidget, public RefreshableList {
  Q_OBJECT
 public:
  // `tables`: what the list shows; a change to one of them refreshes it.
  ListWindow(const QStringList& tables, Remember remember, QWidget* parent = nullptr);
  ~ListWindow() override;

  // The search box: editable, Enter searches (searchEnter), Shift+Enter goes
  // to the list; other keys go to searchKey. Texts keep what was typed, quotes too.
  QComboBox* searchBox() const { return searchBox_; }
  // The list: whole rows selected, several at once, nothing edited in place.
  QTableView* view() const { return view_; }

  // The rows the list shows (after its search).
  int shownCount() const;
  // The current row when it is selected, else the first selected one; -1
  // when none is.
  int currentShownRow() const;
  // The selected rows, in list order.
  QList<int> selectedRows() const;
  // Selects the rows; the first becomes the current row at `currentColumn`.
  void selectRows(const QList<int>& rows);
  // Selects the rows that were not selected, and only those.
  void invertSelection();

  // A command over the selected rows (a delete): the wait window with its
  // progress opens at the command's first step, after its question, and
  // closes at the end. When the command ran (it gives true), the list reads
  // its rows again and selects those of the records still there, or, when
  // none is left, the row now standing at the current one's place.
  using RowsStep = std::function<bool(int done)>;
  void runRowsCommand(const std::function<bool(const RowsStep& step)>& command);

  // ---- column widths, kept in the width file of the list windows
  // (`lvsizes.sad` of the data folder) from record `tag` on, `count` columns,
  // or in a width file of the list's own (`fileName`) from its start
  static QString widthFilePath();
  void setWidthRecord(int tag, int count);
  void setWidthFile(const QString& fileName, int count);
  // The stored widths, when the file holds one above 0. A file of the list's
  // own that is missing is made from the current widths. False with the
  // reason when the file cannot be read or made.
  bool restoreColumnWidths(QString* error = nullptr);
  // False with the reason when the file cannot be written.
  bool saveColumnWidths(QString* error);

  // ---- output
  // Asks whether every row prints (else the selected ones) and prints the
  // list through the report layer. A footer that sums rows is made from the
  // rows that print (every row or the selected ones, in list order), once the
  // question is answered; a fixed footer is for what is no sum of the rows.
  using PrintFooter = std::function<QString(const QList<int>& printed)>;
  void printRows(const QString& title, const PrintFooter& footer, GridPrintOptions options,
                 const PrintSettings& settings);
  void printRows(const QString& title, const QString& footer, GridPrintOptions options,
                 const PrintSettings& settings);
  // Prints without asking: every row with `options.printAllRows`, else the
  // selected ones.
  void printListRows(const QString& title, const QString& footer, const GridPrintOptions& options,
                     const PrintSettings& settings);
  // The Excel export dialog on the list.
  void exportRows();

  // The search box's Enter.
  virtual void searchEnter() {}
  // A check item in the search box's popup, kept under `iniKey` of section
  // "form2" of the program's ini file (on when missing).
  void addSearchBoxOption(const QString& caption, const QString& iniKey);

  // ---- RefreshableList
  int listRowCount() const override;
  int listSelectedRow() const override;
  bool isActiveList() const override;
  // With a refresh pending: reload(), then the records that were selected
  // are selected again by the keys the model gives (kListRowKeyRole) and
  // the current one is scrolled into view; when none of them is left, the
  // row now at the current one's place (rowsOfListRecords); with a row in
  // `lvindex`, that row (clamped).
  void activateList() override;
  // Reads the rows again now and selects the same records again.
  void reloadKeepingSelection();

 protected:
  // Reads the rows again as the list's filter chose them.
  virtual void reload() = 0;

  // ---- the set-up list windows share
  // The row of `outer` that holds the list, stretching, with `model`: its
  // keys come to the window's eventFilter, the row under the pointer is
  // marked when `hotTrack` (the start-up settings' choice), the last column
  // does not stretch, selectRows() makes `currentColumn` current, and the
  // search box stays hidden. The commands go into the row at the list's side.
  QHBoxLayout* addListRow(QBoxLayout* outer, QAbstractItemModel* model, int currentColumn, bool hotTrack);
  // The items that select every row, the others and none, in the captions
  // of the list's subsystem.
  void addSelectionItems(QMenu* menu, const QString& all, const QString& others, const QString& none);
  // The items every list's popup menu ends with: store the column widths,
  // back to the default widths, draw the list again.
  void addWidthItems(QMenu* menu, const QString& save, const std::function<void()>& saveWidths,
                     const QString& defaults, const std::function<void()>& defaultWidths, const QString& redraw);
  // The list's popup menu, opened where the list is right-clicked.
  void setListMenu(QMenu* menu);
  // A key typed into the search box other than Enter; true when handled.
  virtual bool searchKey(QKeyEvent* key);
  // Selects the shown row alone and brings its `column` into view.
  void selectShownRow(int row, int column);
  // Up and Down move the selection one row, PageUp and PageDown `page`
  // rows, showing `column`; true for those keys.
  bool stepSelection(QKeyEvent* key, int page, int column);
  // The column of the current index selectRows() sets.
  void setCurrentColumn(int column) { currentColumn_ = column; }

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape closes the list; Ctrl+? goes to the list.
  void keyPressEvent(QKeyEvent* event) override;
  // Its child window goes with it (the child window keeps its own place,
  // keepChildWindowState of foundation/ui/window_helpers.h).
  void closeEvent(QCloseEvent* event) override;

 private:
  QComboBox* searchBox_;
  QTableView* view_;
  QWidget* watchedParent_ = nullptr;
  QMetaObject::Connection parentActivation_;
  int currentColumn_ = 0;
  int widthTag_ = -1;
  int widthCount_ = 0;
  QString widthFile_;  // empty: the shared width file
};
