#pragma once
// ChequeRegisterWindow — the register of cheques and transfers: six tabs over one list
// (received, paid and spent cheques, transfers received and paid, and all of
// them), each filled through its filter dialog, the due-date colours, the
// view or change of a row in its dialog, and the status actions and deletes
// of each tab. One at a time; a child of the main window.

#include <QList>
#include <QPair>

#include "banking/cheque_actions.h"
#include "banking/cheque_filter.h"
#include "banking/cheques.h"
#include "books/postings.h"
#include "printing/ui/list_window.h"

class ActionHost;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class ChequeFilterDialog;

class ChequeRegisterWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ChequeRegisterWindow(ActionHost& host, QWidget* parent = nullptr);
  ~ChequeRegisterWindow() override;

  // The open register, or null.
  static ChequeRegisterWindow* instance();

  int currentTab() const;
  // Shows the tab: its list layout and filter dialog, then the filter runs,
  // shown first when the tab's stored choices ask for it.
  void setTab(int tab);
  ChequeListModel* model() const { return model_; }
  ChequeFilterDialog* filterDialog() const { return sort_; }

  // The commands.
  void btnchgClick();  // view or change the selected row
  void refresh();  // the filter again, without showing it
  void runAction(ChequeActionRequest request);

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

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildPage(int tab);
  QMenu* buildListMenu(int tab);
  void fillBankMenus();
  void defaultColumnWidths();
  ChequeFillResult applyFilter(ChequeFilterChoices& c, bool visible);
  QList<ChequeActionRow> selectedActionRows() const;
  std::optional<QString> chooseBank(const ChequeRecord& cheque);
  QPushButton* deleteButtonOf(int tab) const;
  PostingContext context() const;
  void setRunning(bool running);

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
};

// Opens the register on `tab` as a child of the main window, freeing an open
// one first.
ChequeRegisterWindow* openChequeRegister(ActionHost& host, int tab);
