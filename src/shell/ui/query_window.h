#pragma once
// QueryWindow — the query tool: the editor of a user's own list (its description
// and the select statement without its first word), tested into a grid that
// can be searched, sorted, printed and exported; and the same window, without
// its editor, as the result window of a saved query. SavedQueryList is the
// small always-on-top chooser of the saved queries.

#include <QDialog>
#include <QWidget>
#include <functional>

class Database;
class GridSearchFilter;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTextEdit;
class QToolBar;

class QueryWindow : public QDialog {
  Q_OBJECT
 public:
  // `runAtOnce`: the editor opens with its sample query and runs it. The
  // window opened last is the one query window; opening another frees it.
  QueryWindow(Database& db, bool runAtOnce, QWidget* parent = nullptr);
  ~QueryWindow() override;
  static QueryWindow* current();
  // Frees the query window that is open, if any.
  static void closeCurrent();

  // The result window of a saved query: no editor, no menus, no shortcuts.
  void becomeResultWindow();
  // Reads the saved query of `file` into the window; false when unreadable.
  bool loadFile(const QString& file);
  // Expands the parameters and runs the query into the grid; false when it
  // was cancelled or failed (the grid is then empty).
  bool runQuery();
  // The maintenance menu's "Execute": runs the editor's text as a statement
  // (executeMaintenanceStatement, shell/query_tool.h), the windows painting
  // and the timers running meanwhile as while a query runs; true when it
  // ran.
  bool executeStatement();

  void actnew();
  void actsaveas();
  void actopen();
  void actadd();
  void actdel();
  void actprintmem();
  void printResult();
  void exportResult();
  void searchResult(const QString& text);

  // Replace the file dialogs (tests).
  std::function<QString()> askSaveFile;
  std::function<QString()> askOpenFile;

  QMenuBar* menuBar = nullptr;
  QToolBar* toolBar = nullptr;
  QLineEdit* edtfilename = nullptr;
  QLineEdit* edtdescribe = nullptr;
  QLabel* lblSelect = nullptr;
  QTextEdit* memq = nullptr;
  QTableView* grid = nullptr;
  QLabel* lblMore = nullptr;  // the rest of the rows was not shown
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* btnClose = nullptr;
  QStandardItemModel* result() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clearResult();
  void showMaintenanceMenu(const QPoint& at);
  QList<QAction*> actions_;
  Database& db_;
  QStandardItemModel* model_;
  GridSearchFilter* filter_;
};

class SavedQueryList : public QWidget {
  Q_OBJECT
 public:
  // `menu` is the main window's menu of saved queries.
  explicit SavedQueryList(QMenu* menu);
  QPushButton* button() const { return button_; }

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* button_;
};
