#pragma once
// StatementWindow — a person's statement: the person's ledger rows in one book
// with their running balance, the totals and the balances without the cheques
// still open; the entries made on the account from here, the view or change of
// a row's document, and the delete of rows with all their postings. Two views:
// the whole account and the full view with every document's lines. Sums,
// print, receipts, Excel, the weighted due date of rows and the account review
// of open documents. One at a time; a child of the main window.

#include <QList>

#include "books/postings.h"
#include "persons/account_entry.h"
#include "persons/full_statement.h"
#include "persons/statement.h"
#include "persons/statement_tools.h"
#include "printing/ui/list_window.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class StatementFilterDialog;

// The tables a statement shows: a change to one of them refreshes it.
QStringList statementTables(const StatementBook& book);

class StatementWindow : public ListWindow {
  Q_OBJECT
 public:
  // `prefDb` keeps the filter's choices (may be null).
  StatementWindow(Database& db, Database* prefDb, const StatementBook& book, QWidget* parent = nullptr);
  ~StatementWindow() override;

  // The open statement, or null.
  static StatementWindow* instance();

  const StatementBook& book() const { return book_; }
  StatementFilterDialog* filterDialog() const { return sort_; }
  StatementModel* model() const { return model_; }
  FullStatementModel* fullModel() const { return fullModel_; }

  // The views: 0 the whole account, 3 the full view with the documents' lines.
  enum View : int { WholeAccount = 0, FullView = 3 };
  int currentView() const { return view_; }

  // The filter's confirm on this statement: fills the list and the totals.
  StatementFillResult::Status applyFilter(const StatementFilterChoices& choices);
  // The refresh button: the list filled again, the selected row kept.
  void refresh();
  // A project's statement, a window of its own that keeps the others
  // waiting, is the list in use for as long as it shows.
  bool isActiveList() const override;

  // The buttons that run their command on rows dragged from the list onto
  // them: change, delete, sum, print and archive.
  QList<QPushButton*> dropTargets() const { return {btnchange, btndel, btnsum, btnprint, btnbayegani}; }

  // The commands of the buttons, menus and keys.
  void newEntry(EntryKind kind, bool received);
  void ListView1DblClick();
  void btndelClick();
  // The chosen rows archived (the fiscal years' command).
  void btnbayeganiClick();
  // A description line beside the selected row.
  void btnsharhClick();
  // Received cheques picked in the register handed over to the person.
  void handOverCheques();
  void toggleExtraBalances();
  void setAdvancedPanelShown(bool shown);
  void defaultColumnWidths();
  // The views' commands: the whole account, the full view.
  void N4Click();
  void N31Click();
  void btnrizClick();
  // Sums, print, receipt, Excel and the weighted due date of the selected rows.
  void btnsumClick();
  void btnprintClick();
  void btnPrnResidClick();
  void btnExcelClick();
  void BitBtn10Click();
  // The account review: its menu, its three sums and its four lists.
  void btnbarhesabClick();
  void reviewSum(int which);  // 0 received, 1 paid and passed on, 2 both
  void reviewList(int which);  // OpenDocumentsList

  // The totals under the list.
  QLineEdit* edtbed = nullptr;
  QLineEdit* edtbes = nullptr;
  QLineEdit* edtmondeh = nullptr;
  QLineEdit* edtm1 = nullptr;
  QLineEdit* edtm2 = nullptr;
  QLineEdit* edtm3 = nullptr;
  QLabel* Label3 = nullptr;  // the selected row's description
  QToolButton* SpeedButton1 = nullptr;

  QPushButton* btnpdn = nullptr;
  QPushButton* btnnonaghd = nullptr;
  QPushButton* Btnbon = nullptr;
  QPushButton* btncheck = nullptr;
  QPushButton* btnhesab = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnall = nullptr;
  QPushButton* btnrefresh = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnbayegani = nullptr;
  QPushButton* btnriz = nullptr;
  QPushButton* btnbarhesab = nullptr;
  QPushButton* btnGhestBook = nullptr;
  QPushButton* BitBtn2 = nullptr;  // the advanced panel
  QPushButton* BitBtn4 = nullptr;  // help
  // On the advanced panel.
  QWidget* Panel1 = nullptr;
  QPushButton* btnmotofaregheh = nullptr;
  QPushButton* btnsharh = nullptr;
  QPushButton* btntakhfif = nullptr;
  QPushButton* btnPrnResid = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* BitBtn10 = nullptr;  // the weighted due date
  QPushButton* BitBtn1 = nullptr;
  // The views' menu and the account review's menu.
  QMenu* mnunovhesab = nullptr;
  QAction* N4 = nullptr;
  QAction* N31 = nullptr;
  QMenu* mnubarhesab = nullptr;
  QList<QAction*> reviewItems;  // sums received, paid, both; lists received, paid, spent, all

 protected:
  void reload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The size it was given (the stored one, else its first size), which its
  // child window takes when it opens.
  QSize sizeHint() const override { return size(); }

 private:
  PostingContext context() const;
  QList<StatementRow> selectedStatementRows() const;
  void showTotals(const StatementFillResult& result);
  // The amount columns of the view shown (balance, credit, debit, and the
  // full view's price) widened to show their widest amount whole.
  void widenAmountColumns();
  void selectionChanged();
  // Fills the full view under the wait window; its totals.
  void fillFullView();
  // The commands each view leaves on.
  void setViewCommands();
  // The archive command: there is one, archived rows are not listed, and
  // the whole account is shown.
  void setArchiveCommand();
  void connectSelection();
  // The sums of the view's rows: all of them with fewer than two selected.
  DebitCredit debitCreditSums() const;
  QPushButton* menuButton(const QString& caption, QMenu* menu);

  Database& db_;
  Database* prefDb_;
  StatementBook book_;
  StatementModel* model_;
  FullStatementModel* fullModel_;
  StatementFilterDialog* sort_;
  int view_ = WholeAccount;
  class AccountReviewMenu* review_ = nullptr;
  bool shownOnce_ = false;
  bool archiveAllowed_ = true;
};

// The statement's place in the width file of the list windows.
constexpr int kStatementWidthTag = 160;
