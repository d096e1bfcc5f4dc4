#pragma once
// The reports hub ("گزارشات و نمودار"): the program's report entry points as
// large buttons. Each button closes the hub and runs the main window's action
// that opens its window; the cheques button opens the cheque and transfer
// lists' menu beside it. The hub keeps no data.

#include <QDialog>

class ActionHost;
class QLabel;
class QMenu;
class QPushButton;

class ReportsHub : public QDialog {
  Q_OBJECT
 public:
  explicit ReportsHub(ActionHost& host, QWidget* parent = nullptr);

  // The buttons follow the main window's actions and the user's right to see
  // profits; run at every showing.
  void applyStates();

  QPushButton* btnInvoice = nullptr;
  QPushButton* btnExpense = nullptr;
  QPushButton* btnIncome = nullptr;
  QPushButton* btnRep_profit = nullptr;
  QPushButton* btnChecks = nullptr;
  QMenu* chequesMenu = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void closeAndRun(const QString& action);

  ActionHost& host_;
};

// The main window's actions the hub runs.
namespace hubactions {
inline const char* invoices() { return "actfaktors"; }
inline const char* expenses() { return "actexpenselist"; }
inline const char* incomes() { return "actIncomeList"; }
inline const char* monthly() { return "actMonthlyReports"; }
}  // namespace hubactions
