#pragma once
// The business's bank accounts (`bank`): reading them for the list and the
// pickers, creating an account with its opening balance, renaming it
// everywhere its name is kept, deleting it when nothing refers to it, changing
// its opening balance, and bank charges and income.
//
// The commands ask what they need (input boxes, questions) before their
// transaction, check the user's rights themselves, write in one transaction,
// announce the tables they changed after the commit and show a failure with
// the system's error box; they give whether something was written.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

#include "banking/fund_transfers.h"
#include "books/postings.h"

class Database;

// One account as stored.
struct BankAccount {
  qint64 code = 0;
  QString name;  // `Esmbank`: bank, kind of account and branch in one text
  QString accountNumber;  // `shhesab`
  double balance = 0;  // `moojodi`
  double openingBalance = 0;  // `initBalance`
};

// Every account, by name.
std::vector<BankAccount> readBankAccounts(Database& db);
std::optional<BankAccount> readBankAccount(Database& db, qint64 code);
// The account of exactly this name.
std::optional<BankAccount> findBankByName(Database& db, const QString& name);

// The tables the bank list shows: a change to one of them refreshes it.
QStringList bankTables();

// ---- the list

// The columns of the list, right to left.
enum BankColumn : int { kBankNumber = 0, kBankCode, kBankName, kBankAccountNumber, kBankBalance, kBankColumnCount };

// The colour of a row: light red below 0, light yellow at 0, none above.
QColor bankRowColour(double balance);

class BankListModel : public QAbstractTableModel {
 public:
  explicit BankListModel(QObject* parent = nullptr);
  void fill(Database& db);
  const BankAccount& account(int row) const { return rows_[static_cast<size_t>(row)]; }
  // The balances of the rows summed: all rows, or the given ones.
  double balanceSum(const QList<int>& rows) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Rows can be dragged onto the window's buttons.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<BankAccount> rows_;
};

// ---- creating an account

struct NewBankAccount {
  QString name;
  QString accountNumber;
  double openingBalance = 0;
};

// Where a new account comes from: the bank window, which says that nothing
// was written, or the bank dialog of the pickers.
enum class BankSource { Window, Dialog };

// Posts a new account in one transaction: its row, the journal row of its
// definition and its opening balance against the capital account. Refused
// first: the name "-", a name another account has, a non-zero opening balance
// outside the first fiscal year.
bool createBankAccount(const PostingContext& ctx, const NewBankAccount& account, BankSource source);
// The bank window's command: asks the name, the account number and, in the
// first fiscal year, the opening balance; then createBankAccount.
bool newBankCommand(const PostingContext& ctx);

// ---- renaming

// Renames the account and changes its number. The name is rewritten, for
// this account only, in the journal's other party, the paid cheques and the
// transfers of the account, the cheques deposited into or passed through it,
// the bank charges and the descriptions of its paid cheques on the persons'
// ledgers, live and archived, in one transaction. Needs the change/delete
// right; refuses the name "-" and a name another account has.
bool renameBankAccount(const PostingContext& ctx, const BankAccount& shown, const QString& newName,
                       const QString& newAccountNumber);
// The window's command: asks the new name and number, then renames.
bool renameBankCommand(const PostingContext& ctx, const BankAccount& shown);

// ---- deleting

struct BankDeleteResult {
  bool asked = false;  // false: refused before the question, or No
  int deleted = 0;
  int kept = 0;
};
// Deletes the accounts after one question, each in a transaction of its own.
// Refused with their message: a balance not 0, cheques or transfers of the
// account (live or archived). Needs the change/delete right. Of several
// accounts, ends with the counts when one was kept.
BankDeleteResult deleteBankAccounts(const PostingContext& ctx, const QList<BankAccount>& accounts);

// ---- opening balance

// The administrator in the first fiscal year; otherwise the system's message
// and false.
bool mayChangeBankOpeningBalance(Database& db);
// Asks the new opening balance and posts it.
bool changeBankOpeningBalanceCommand(const PostingContext& ctx, const BankAccount& shown);

// ---- bank charges and income

struct BankCharge {
  qint64 bankCode = 0;
  QString bankName;
  bool income = false;  // "درآمد" into the account; else "هزینه" out of it
  double amount = 0;
  QString description;
};
// Moves the balance, writes the expense row of kind "بانكی" and two journal
// rows, in one transaction.
void postBankCharge(const PostingContext& ctx, const BankCharge& charge, const QString& amal);
// The window's command: asks the amount and the description, then posts.
bool bankChargeCommand(const PostingContext& ctx, const BankAccount& account, bool income);

// ---- fund transfers

// The checks of the fund transfer dialog: an other side chosen, not the
// account itself, a document number. The refusal's text, or nothing.
std::optional<QString> fundTransferRefusal(std::optional<qint64> otherId, qint64 bankCode, const QString& docNum);
// Asks about a zero or negative amount (a negative one is posted as "حذف"),
// then posts the transfer in its own transaction and announces it.
bool runFundTransfer(const PostingContext& ctx, FundTransfer transfer, const QString& caption);

// ---- shared pieces of the bank commands

// The right to change and delete; without it the system's message with the
// bank window's caption, and false.
bool mayChangeBanks();
// The error box of a write that failed and was rolled back.
void showBankSaveError(const std::exception& error);
