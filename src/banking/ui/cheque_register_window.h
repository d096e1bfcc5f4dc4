#pragma once
// ChequeRegisterWindow — the register of cheques and transfers: six tabs over one list
// (received, paid and spent cheques, transfers received and paid, and all of
// them), each filled through its filter dialog, the due-date colours, the
// view or change of a row in its dialog, the status actions and deletes of
// each tab, and the list tools (sum, print, receipt, Excel, average due date,
// column widths and details). One at a time; a child of the main window, or a
// modal picker of received cheques to spend (its selection mode).

#include <QList>
#include <QPair>

#include "banking/cheque_actions.h"
#include "banking/cheque_filter.h"
#include "banking/cheques.h"
#include "banking/settlement_types.h"
#include "books/postings.h"
#include "printing/ui/list_window.h"

class ActionHost;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class ChequeFilterDialog;

// The selection modes: who the picked cheques are for.
enum ChequePickMode : int {
  kNoPick = 0,
  kPickForSettlement = 5,  // an invoice's settlement
  kPickForExpense = 10,  // an expense's or income's settlement
  kPickForStatement = 15,  // handed over to a statement's person
};

class ChequeRegisterWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ChequeRegisterWindow(ActionHost& host, QWidget* parent = nullptr);
  ~ChequeRegisterWindow() override;

  // The selection mode, set before the window shows: the cash-pass button
  // picks the selected cheques and closes the window; the received tab's
  // status actions, delete, print, view or change, the tab changes and the
  // list's menu are off. `already`: cheques picked before, not picked again.
  void setPickMode(ChequePickMode mode, const arrformchh& already = {});
  ChequePickMode pickMode() const { return pickMode_; }
  // The cheques this opening picked, in list order.
  const arrformchh& picked() const { return picked_; }

  // The open register, or null.
  static ChequeRegisterWindow* instance();

  int currentTab() const;
  // Shows the tab: its list layout and filter dialog, then (with `run`) the
  // filter runs, shown first when the tab's stored choices ask for it.
  void setTab(int tab, bool run = true);
  // Lists the rows of a select of the register's columns in place of the
  // filter's, under the wait window.
  void listRows(const SqlFilter& select);
  ChequeListModel* model() const { return model_; }
  ChequeFilterDialog* filterDialog() const { return sort_; }

  // The commands.
  void btnchgClick();  // view or change the selected row
  void btnpassnClick();  // cash pass; picking in the selection mode
  void btnsumClick();
  void btnprintClick();
  void btnResidClick();  // receipt print
  void btnExcelClick();
  void mnuChkMedianClick();  // average due date of the selected rows
  void defaultColumnWidths();
  // The details of tabs 0, 1 and 2: some columns hidden or shown again.
  void toggleDetails();
  bool detailsHidden() const;
  void refresh();  // the filter again, without showing it
  void runAction(ChequeActionRequest request);
  // The selected rows of the tab archived (the fiscal years' command).
  void btnbayganiClick();

  QTabBar* pg = nullptr;
  QStackedWidget* pages = nullptr;
  // Received cheques
  QPushButton* btnpassn = nullptr;
  QPushButton* btnhesab = nullptr;
  QPushButton* btnpass = nullptr;
  QPushButton* btnnotpass = nullptr;
  QPushButton* btndel = nullptr;
  QMenu* mnuhesab = nullptr;
  QMenu* smnuhesabdar = nullptr;
  QMenu* mnupass = nullptr;
  QMenu* mnuPassIn = nullptr;
  // Paid cheques
  QPushButton* btnpassp = nullptr;
  QPushButton* btnbatel = nullptr;
  QPushButton* btnnpassp = nullptr;
  QPushButton* btndel_p = nullptr;
  // Spent cheques
  QPushButton* btnnotpass_j = nullptr;
  // Transfers
  QPushButton* btndel_hd = nullptr;
  QPushButton* btndelhp = nullptr;
  // Every tab's list tools, by tab.
  QPushButton* sumButtons[kChequeTabCount] = {};
  QPushButton* printButtons[kChequeTabCount] = {};
  QPushButton* excelButtons[kChequeTabCount] = {};
  QPushButton* viewButtons[kChequeTabCount] = {};
  // The archive command of each tab, and its item in the tab's list menu.
  QPushButton* archiveButtons[kChequeTabCount] = {};
  QAction* archiveItems[kChequeTabCount] = {};
  // Tabs 0 and 1: the help of the cheques' work.
  QPushButton* helpButtons[kChequeTabCount] = {};
  // Tabs 0, 1 and 2: the advanced panel and its tools.
  QPushButton* advancedButtons[kChequeTabCount] = {};
  QWidget* advancedPanels[kChequeTabCount] = {};
  QPushButton* receiptButtons[kChequeTabCount] = {};
  QPushButton* averageButtons[kChequeTabCount] = {};
  QPushButton* detailsButtons[kChequeTabCount] = {};

 signals:
  void closed();

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildPage(int tab);
  QMenu* buildListMenu(int tab);
  void fillBankMenus();
  // The amounts of the rows: all of them with at most one selected.
  double amountSum(const QList<int>& rows) const;
  ChequeFillResult applyFilter(ChequeFilterChoices& c, bool visible);
  QList<ChequeActionRow> selectedActionRows() const;
  std::optional<QString> chooseBank(const ChequeRecord& cheque);
  QPushButton* deleteButtonOf(int tab) const;
  PostingContext context() const;
  void setRunning(bool running);
  void setArchiveCommands();
  ActionHost& host_;
  ChequeListModel* model_;
  ChequeFilterDialog* sort_ = nullptr;
  QList<QMenu*> listMenus_;
  // Each tab's own commands with their captions, as its list menu offers them.
  QList<QPair<QString, QPushButton*>> tabActions_[kChequeTabCount];
  bool archiveListed_ = false;
  QWidget* progress_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  bool cancelled_ = false;
  ChequePickMode pickMode_ = kNoPick;
  arrformchh picked_;
  arrformchh already_;
  bool detailsHidden_[kChequeTabCount] = {};
  bool runOnTabChange_ = true;
};

// Opens the register on `tab` as a child of the main window, freeing an open
// one first.
ChequeRegisterWindow* openChequeRegister(ActionHost& host, int tab);

// Opens the register as a child of the main window on a person's documents
// still open and due from `from` on: the received, paid or spent tab through
// its filter dialog set for them, or the "all" tab by its own select.
ChequeRegisterWindow* openOpenDocuments(ActionHost& host, const QString& person, const QString& from, int list);

// The register as the picker of received cheques to spend: an open register
// is closed, the picker shows modally over `parent` on the received tab in
// the selection mode and gives the cheques picked, each with its code in
// `shoomarehhesab` (none when closed without a pick). A cheque in `already`
// is not picked again.
arrformchh pickChequesToSpend(ActionHost& host, ChequePickMode mode, const arrformchh& already, QWidget* parent);
