#pragma once
// ArchiveWindow — the rows a list window moved into an archive twin table, in
// that list's own columns, filled by the list's own filter dialog in its
// archive mode (its sort button shows the dialog again, a refresh runs it
// unseen). Its commands: the view of one row in its document's window, read
// only; the sum of the rows (all of them with fewer than two selected); the
// print; the selection; the restore of the chosen rows into the live tables;
// and for a person's account the three detailed layouts of the account. One
// at a time; a child of the main window.

#include <QPointer>

#include "books/archive_window.h"
#include "fiscal/archive_restore.h"
#include "persons/statement.h"
#include "printing/ui/list_window.h"

class ActionHost;
class ChequeListModel;
class DayBookModel;
class DetailStatementModel;
class ExpenseListModel;
class InvoiceLineModel;
class InvoiceListModel;
class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StatementModel;

class ArchiveWindow : public ListWindow {
  Q_OBJECT
 public:
  // The window of `kind` for the list window `opener` (the statement, the
  // register, the expense list, the invoice list, the day book or the
  // invoice-line list). An open archive window is closed first.
  ArchiveWindow(ActionHost& host, ArchiveKind kind, QWidget* opener, QWidget* parent = nullptr);
  ~ArchiveWindow() override;

  // The open one, or null.
  static ArchiveWindow* instance();

  ArchiveKind kind() const { return kind_; }
  // The register's tab it serves (cheques), the statement's book (a person's
  // account).
  int chequeTab() const { return chequeTab_; }
  const StatementBook& book() const { return book_; }
  // The layout of a person's account: 0 the whole account, 1 to 3 the
  // detailed ones.
  int accountMode() const { return accountMode_; }
  QDialog* filterDialog() const { return filter_; }

  // The commands of the buttons, menus and keys.
  void btnsortClick();  // the filter dialog, shown
  void btnchangeClick();  // the view of one row
  void btnbayganiClick();  // the restore of the chosen rows
  void btnsumClick();
  void btnprintClick();
  void showAccountMode(int mode);

  // The layout of a person's account and the commands it leaves on.
  QPushButton* btnsort = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btnbaygani = nullptr;
  QPushButton* btnriz = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnall = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btncan = nullptr;
  QLineEdit* edtbed = nullptr;
  QLineEdit* edtbes = nullptr;
  QLineEdit* edtmondeh = nullptr;
  QMenu* mnunovhesab = nullptr;
  QMenu* mnulv = nullptr;
  QMenu* mnuselect = nullptr;
  QMenu* N15 = nullptr;  // the list menu's layouts
  QAction* N10 = nullptr;  // view
  QAction* N12 = nullptr;  // restore
  QAction* N24 = nullptr;  // sum
  QAction* N25 = nullptr;  // sort
  QList<QAction*> modeItems;  // whole account, modes 1 to 3 of mnunovhesab, then of N15

 protected:
  // The filter run again, unseen, or the detailed layout built again.
  void reload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildFilter(QWidget* opener);
  // The view of the selected row in its document's window.
  void viewRow();
  // Its child window made the active one again.
  void bringForward();
  void setUpColumns(const QTableView* like);
  void buildListMenu();
  void runFilterUnseen();
  // Fills of each kind; false when nothing was filled.
  bool fillPersonRows(const StatementFilterChoices& c);
  void showTotals(double debit, double credit, double balance);
  void selectLast();
  void selectFirst();
  ArchiveRestoreRequest restoreRequest(const QList<int>& rows) const;
  QString sumText(const QList<int>& rows, QString* caption, int* fontSize) const;
  bool restoreAllowed() const;

  ActionHost& host_;
  Database& db_;
  ArchiveKind kind_;
  int chequeTab_ = 0;
  StatementBook book_;
  int accountMode_ = 0;
  bool linesGrouped_ = false;
  QDialog* filter_ = nullptr;
  QAbstractItemModel* model_ = nullptr;
  StatementModel* personModel_ = nullptr;
  DetailStatementModel* detailModel_ = nullptr;
  ChequeListModel* chequeModel_ = nullptr;
  ExpenseListModel* expenseModel_ = nullptr;
  InvoiceListModel* invoiceModel_ = nullptr;
  DayBookModel* journalModel_ = nullptr;
  InvoiceLineModel* lineModel_ = nullptr;
  QList<int> wholeAccountWidths_;
};

// Opens the archive window of `kind` for `opener` as a child of the main
// window, then shows the opener's filter dialog in its archive mode. Gives
// the window (null when it closed meanwhile).
QWidget* openArchiveWindow(ActionHost& host, ArchiveKind kind, QWidget* opener);
