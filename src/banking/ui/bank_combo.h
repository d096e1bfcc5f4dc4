#pragma once
// The pickers of a bank account: a drop-down list of the accounts by name
// (optionally led by the cash box), beside which the chosen account's number
// shows, and the bank dialog's button that defines a missing account.

#include <QComboBox>
#include <optional>

#include "banking/bank_accounts.h"

class Database;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

class BankCombo : public QComboBox {
  Q_OBJECT
 public:
  // `withCashBox`: the first item is the cash box (id -1).
  explicit BankCombo(QWidget* parent = nullptr, bool withCashBox = false);

  // Reads the accounts again; the chosen one stays chosen when it is still there.
  void reload(Database& db);
  // The chosen account; nothing for no choice or the cash box.
  std::optional<BankAccount> account() const;
  // The id of the chosen item: -1 the cash box, else the account's code;
  // nothing when no item is chosen.
  std::optional<qint64> chosenId() const;
  bool cashBoxChosen() const;
  // Chooses the account of exactly this name; false when there is none.
  bool chooseByName(const QString& name);
  // Shows the chosen account's number in `edit` (read-only) from now on.
  void showAccountNumberIn(QLineEdit* edit);

 private:
  void refreshNumber();
  bool withCashBox_;
  std::vector<BankAccount> accounts_;
  QLineEdit* numberEdit_ = nullptr;
};

// The account row of the dialogs that pick an account: the list, the chosen
// account's number (read-only) and the button that defines a new account.
struct BankPicker {
  BankCombo* combo = nullptr;
  QLineEdit* number = nullptr;
  QToolButton* define = nullptr;
  QHBoxLayout* row = nullptr;  // the list and the button, for the dialog's layout
};
BankPicker makeBankPicker(QWidget* parent);
