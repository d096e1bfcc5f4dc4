#pragma once
// DayBookWindow — the day book: the journal (mode 0), the ledger with its nine
// book tabs (mode 1), one bank account's statement (mode 3) and the cash
// statement (mode 4), over one list with the running total. Its commands act
// on the selected rows: sum, details, print, Excel, the printed accounting
// document and the reverse of a fund transfer. One at a time; a child of the
// main window.

#include <QList>
#include <QPointer>

#include "expenses/day_book_filter.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class DayBookModel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTableView;
class QWidget;
class QVBoxLayout;
class DayBookFilterDialog;
class DayBookReportPage;

// The report the page opens on, by its number in the general edition's list:
// the sale invoices.
constexpr int kDefaultDayBookReport = 4;

enum DayBookMode : int {
  kDayBookJournal = 0,
  kDayBookLedger = 1,
  kDayBookReports = 2,  // the report page, which the reports provide
  kDayBookBankStatement = 3,
  kDayBookCashStatement = 4,
};

// The tables the day book shows: a change to one of them refreshes it.
QStringList dayBookTables();

class DayBookWindow : public ListWindow {
  Q_OBJECT
 public:
  // `host` opens the archive window beside it (null: the archive command
  // does nothing).
  DayBookWindow(Database& db, Database* prefDb, int mode, ActionHost* host = nullptr, QWidget* parent = nullptr);
  ~DayBookWindow() override;

  // The open day book, or null.
  static DayBookWindow* instance();

  int mode() const { return mode_; }
  DayBookScope scope() const;
  DayBookModel* model() const { return model_; }
  DayBookFilterDialog* filterDialog() const { return sort_; }

  // Opening: the filter runs, shown first when the stored choices ask for it
  // (the cash statement always shows it); the report page runs its report.
  void openPage();
  // The report the report page opens on; set before openPage.
  void setDefaultReport(int report) { defaultReport_ = report; }
  // The report page (mode 2), null before openPage or without the reports.
  DayBookReportPage* reportPage() const { return reportPage_; }
  // The bank statement: the one-bank box ticked with `bankName`, from 45 days
  // back, run without showing the dialog.
  void openBankStatement(const QString& bankName);

  // Fills the list with the choices; false (after the message) when the
  // select failed.
  bool applyFilter(const DayBookFilterChoices& c, const DayBookScope& scope);
  // Re-runs the dialog's current choices.
  void refresh();
  // The ledger tab shown (from 0), and its change.
  int currentTab() const;
  void setCurrentTab(int tab);

  // The commands of the buttons and the list's menu.
  void showSums();
  void toggleDetails();
  void defaultColumnWidths();
  void saveWidths();
  void printList();
  void printDocument();
  void reverseDocument();
  void viewArchive();

  QTabBar* pgkol = nullptr;
  QLabel* lblMj = nullptr;
  QLineEdit* edtMj = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnjoz = nullptr;
  QPushButton* btnRevDoc = nullptr;
  QPushButton* btnadvanced = nullptr;
  QWidget* pnladvanced = nullptr;
  QMenu* listMenu = nullptr;
  QAction* mnuRevDoc = nullptr;
  bool detailsShown() const { return detailsShown_; }

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildCommands();
  void buildListMenu();
  void tabChanged(int index);
  void afterFill();
  // The amount columns shown widened to show their widest amount whole.
  void widenAmountColumns();
  void showCashBalance();
  // Column 2's caption and width, the reverse command and the cash balance
  // field, as the tab shown asks.
  void showTotalIfNeeded();
  void setRevDocVisibility();
  void showEdtMoojodiSanIfNeeded();
  void currentRowChanged();

  Database& db_;
  Database* prefDb_;
  int mode_;
  ActionHost* host_;
  DayBookModel* model_;
  DayBookFilterDialog* sort_ = nullptr;
  // The ledger tabs the tab bar shows, by their number.
  QList<int> tabs_;
  bool detailsShown_ = false;
  int defaultReport_ = kDefaultDayBookReport;
  QWidget* listPage_ = nullptr;
  QVBoxLayout* pageLayout_ = nullptr;
  DayBookReportPage* reportPage_ = nullptr;
  // The archive window opened from here: it goes with the tab it was opened from.
  QPointer<QWidget> archive_;
};

// Shows a window as a child of the main window at its own size.
void openSized(ActionHost& host, QWidget* window, const QPoint& at);
// Fills a day-book list under the wait window (its gauge a bar or an upright
// bar, by chance), which the user may cancel, keeping the rows read; false
// after the message when the select failed.
bool fillDayBookList(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                     QWidget* over, const QString& caption);
// The day book's columns at their default widths, the date column widened.
void setDayBookColumnWidths(QTableView* view);
// Opens the day book in a mode as a child of the main window, freeing an open
// one first; the report page opens on `defaultReport`.
DayBookWindow* openDayBook(ActionHost& host, int mode, int defaultReport = kDefaultDayBookReport);
// Opens the statement of one bank account.
DayBookWindow* openBankStatement(ActionHost& host, const QString& bankName);
