#pragma once
// BankAccountsWindow — the bank accounts window: the business's accounts by name with
// their balances (below 0 red, at 0 yellow), and the way to every bank
// command (new, rename, delete, opening balance, deposit and withdrawal
// against the cash box or another account, charges and income, the bank's
// statement, sum, print, Excel). One at a time; an MDI child of the main
// window.

#include <QList>

#include "banking/bank_accounts.h"
#include "books/postings.h"
#include "printing/ui/list_window.h"

class QPushButton;
class QWidget;

class BankAccountsWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit BankAccountsWindow(Database& db, QWidget* parent = nullptr);
  ~BankAccountsWindow() override;

  // The open bank accounts window, or null.
  static BankAccountsWindow* instance();

  BankListModel* model() const { return model_; }
  // Reads the accounts again and selects the first row.
  void fillBankList();

  // The commands of the buttons and the list's menu.
  void newBank();
  void changeBank();
  void deleteBanks();
  void changeOpeningBalance();
  void deposit();
  void withdraw();
  void bankCharge(bool income);
  void bankStatement();
  void showSum();
  void printList();
  void exportExcel();
  void toggleAdvanced(bool show);
  // Wide enough for every column.
  QSize sizeHint() const override { return QSize(820, 560); }

  QPushButton* btnNew = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnOpeningBalance = nullptr;
  QPushButton* btnDeposit = nullptr;
  QPushButton* btnWithdraw = nullptr;
  QPushButton* btnCharge = nullptr;
  QPushButton* btnIncome = nullptr;
  QPushButton* btnStatement = nullptr;
  QPushButton* btnSum = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnAdvanced = nullptr;
  QWidget* pnlCustom = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnBack = nullptr;

 protected:
  void reload() override { fillBankList(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  PostingContext context() const;
  // Exactly one account selected; otherwise the warning with the caption of
  // the case and nothing.
  std::optional<BankAccount> oneSelected(const QString& noneCaption, const QString& severalCaption);
  void transfer(bool in);
  QList<QPushButton*> buttonOrder() const;

  Database& db_;
  BankListModel* model_;
};
