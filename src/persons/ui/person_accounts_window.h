#pragma once
// PersonAccountsWindow — the bank account numbers of one person, chosen by name or by
// code; stays on top of the other windows and is not modal. PersonAccountDialog —
// the small dialog in which one account is typed.

#include <QDialog>
#include <QWidget>
#include <optional>

#include "persons/person_accounts.h"

class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class PersonAccountDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PersonAccountDialog(Database& db, QWidget* parent = nullptr);

  void setAccount(const PersonAccount& account);
  // The typed values on the given account.
  PersonAccount account(PersonAccount base) const;

  QComboBox* DBComboBox1 = nullptr;  // bank name and kind of account
  QLineEdit* DBEdit2 = nullptr;  // account number
  QLineEdit* DBEdit3 = nullptr;  // holder
  QLineEdit* DBEdit4 = nullptr;  // notes
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addTypedBank();
};

class PersonAccountsWindow : public QWidget {
  Q_OBJECT
 public:
  PersonAccountsWindow(Database& db, QWidget* parent = nullptr);
  ~PersonAccountsWindow() override;

  // The window of the run, made the first time it is asked for.
  static PersonAccountsWindow& shared(Database& db, QWidget* parent);
  static PersonAccountsWindow* instance();

  // Shows the window (reading persons and accounts again).
  void showWindow();
  // The persons list's way in: the code edit emptied and set to the code.
  void choosePersonCode(qint64 code);
  // The chosen person's code; none when the picker is empty.
  std::optional<qint64> chosenCode() const;
  const QList<PersonAccount>& accounts() const { return accounts_; }

  void BitBtn1Click();  // new
  void BitBtn2Click();  // change
  void BitBtn3Click();  // delete
  void BitBtn4Click();  // refresh

  QComboBox* DBLookupComboBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QTableView* DBGrid1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void readPersons();
  void readAccounts();
  void pickerChanged();
  void codeEdited(const QString& text);
  // The current grid row's account, none without one.
  std::optional<PersonAccount> currentAccount() const;
  // Opens the account dialog on `account`; gives the typed values after OK.
  std::optional<PersonAccount> editAccount(const PersonAccount& account);

  Database& db_;
  QStandardItemModel* model_;
  QList<PersonAccount> accounts_;
  qint64 shownCode_ = 1;
  AccountSort sort_ = AccountSort::None;
  bool centred_ = false;
};
