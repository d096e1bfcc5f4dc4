#pragma once
// ExpenseListWindow — the list of expenses or of incomes, as its filter dialog
// chose them: the archive marker row first, the sum of the amounts below;
// its commands open a document for viewing or change, delete documents with
// the reversal of their postings, sum the window's direction, print, export
// to Excel and, hidden, archive rows. One at a time; a child of the main
// window.

#include <QWidget>

#include "expenses/expense_filter.h"
#include "expenses/expense_list.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class ExpenseListModel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class ExpenseFilterDialog;

// The tables the list shows: a change to one of them refreshes it.
QStringList expenseListTables();
// The list's columns at their default widths, the date column widened.
void setExpenseColumnWidths(QTableView* view);

class ExpenseListWindow : public ListWindow {
  Q_OBJECT
 public:
  // `directionIndex`: 0 expenses, 1 incomes. `host`: the marker row opens
  // the archive window (null: it opens nothing).
  ExpenseListWindow(Database& db, Database* prefDb, int directionIndex, ActionHost* host = nullptr,
               QWidget* parent = nullptr);
  ~ExpenseListWindow() override;

  // The open list, or null.
  static ExpenseListWindow* instance();

  int directionIndex() const { return directionIndex_; }
  // "هزینه" or "درآمد".
  QString titleWord() const;
  ExpenseListModel* model() const { return model_; }
  ExpenseFilterDialog* filterDialog() const { return sort_; }

  // Opening: the filter runs, shown first when the stored choices ask for it.
  void openList();
  // Fills the list (or the archive window) with the choices; false after the
  // message when the select failed.
  bool applyFilter(const ExpenseFilterChoices& c, ExpenseFilterTarget target);
  // Runs the filter again with the dialog's choices.
  void refresh();

  // The commands of the buttons and the list's menu.
  void openRow();
  void deleteRows();
  void showSum();
  void printList();
  void archiveRows();
  void defaultColumnWidths();
  void saveWidths();

  QPushButton* btnchange = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnexcel = nullptr;
  QPushButton* btnadvanced = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnrefresh = nullptr;
  QWidget* pnladvanced = nullptr;
  QLineEdit* edtTotal = nullptr;
  QMenu* listMenu = nullptr;
  QAction* actArchive = nullptr;  // hidden: in no menu and on no button

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildListMenu();
  void openArchiveWindow();
  QList<ExpenseRecord> chosenRecords() const;
  // The amount columns shown widened to show their widest amount whole.
  void widenAmountColumns();

  Database& db_;
  Database* prefDb_;
  int directionIndex_;
  ActionHost* host_;
  ExpenseListModel* model_;
  ExpenseFilterDialog* sort_ = nullptr;
};


// Opens the list of one direction as a child of the main window, freeing an
// open one first.
ExpenseListWindow* openExpenseList(ActionHost& host, int directionIndex);
// Fills an expense list under the wait window, which the user may cancel,
// keeping the rows read; false after the message when the select failed.
bool fillExpenseListWaiting(Database& db, ExpenseListModel& model, const ExpenseFilterChoices& c,
                            ExpenseFilterTarget target, QWidget* over, const QString& caption);
