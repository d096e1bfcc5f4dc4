#pragma once
// What the cheque and transfer dialogs do besides their widgets: the banks
// they offer and what a bank fills in, the checks of OK with their
// questions, the posting of a new cheque or transfer on a person's account and
// the change of one (the old entry reversed and the new one posted in one
// transaction), and the memory of the last cheque number of a bank.

#include <QString>
#include <QStringList>
#include <optional>

#include "banking/cheque_postings.h"
#include "books/postings.h"

class Database;

// ---------------------------------------------------------------- modes

// The cheque dialog's modes (`amal`).
enum ChequeDialogMode : int {
  kChequePay = 0,  // a paid cheque posted on a person's account
  kChequeReceive = 1,  // a received one, new or changed
  kChequeChangePaid = 2,  // a paid one changed
  kChequeInvoiceReceive = 3,  // settlement modes: nothing is posted, the
  kChequeInvoicePay = 5,  // cheque is handed to the caller
  kChequeExpensePay = 6,
  kChequeExpenseReceive = 7,
  kChequePlainPay = 500,  // plain entry: the caller reads the fields
  kChequePlainReceive = 503,
};
// The business's own bank accounts are offered (a paid cheque); otherwise the
// banks kept for the person (a received cheque).
bool chequeModeOwnBanks(int mode);
bool chequeModeSettles(int mode);  // 3, 5, 6, 7
bool chequeModePlain(int mode);  // 500, 503
bool chequeModePosts(int mode);  // 0, 1, 2
// The settlement mode of a cheque received or paid on an invoice, or on an
// expense or income.
ChequeDialogMode settlementChequeMode(bool received, bool forExpense);

// The transfer dialog's modes (`amalh`).
enum TransferDialogMode : int {
  kTransferReceive = 0,  // posted on a person's account
  kTransferChange = 3,
  kTransferPick = 4,  // settlements and the register's bank picker: checked only
  kTransferPlain = 502,
};

// ---------------------------------------------------------------- banks

// An own bank account as the dialogs use it.
struct OwnBank {
  qint64 code = 0;
  QString name;
  QString account;
  QString lastNumber;  // the last cheque number written on it
};
// The own bank accounts' names, by name.
QStringList ownBankNames(Database& db);
std::optional<OwnBank> ownBankByCode(Database& db, qint64 code);
// The account of exactly this name.
std::optional<OwnBank> ownBankByName(Database& db, const QString& name);

// The banks kept for a person (`obank`), with the list every person shares
// (person "0"), distinct, by name.
QStringList otherBankNames(Database& db, const QString& person);
struct OtherBank {
  QString account;
  QString lastNumber;
};
std::optional<OtherBank> otherBank(Database& db, const QString& person, const QString& bank);

// The number a new cheque on a bank gets: the bank's last number plus 1 when
// it is all digits, else the last number as it stands.
QString nextChequeNumber(const QString& lastNumber);

// ---------------------------------------------------------------- checks of OK

// The cheque dialog's fields as typed.
struct ChequeForm {
  QString entryDateTime;  // the entry date-time shown (read-only)
  QString due;
  QString bank;
  QString number;
  QString sharh;
  QString account;
  QString amount;
};
enum class ChequeFormField { None, EntryDate, Due, Amount, Bank, Number };
// The checks of OK in order, each with its message or question: the fiscal
// year of the entry date, the due date, a zero or negative amount, the bank,
// an empty number, a number 0, and a number used before (only when the
// number was edited and is all digits; transfers never count). Gives the
// field to go back to, None to go on. `caption` is the window's.
ChequeFormField checkChequeForm(Database& db, ChequeForm& form, bool numberEdited, const QString& caption);
// The rows of the live table with this number that are not transfers.
int countChequeNumber(Database& db, const QString& number);

// The transfer dialog's checks: the fiscal year of the entry date, the bank,
// and unless it only picks a bank (`bankOnly`), the date and the amount.
enum class TransferFormField { None, EntryDate, Bank, Date, Amount };
TransferFormField checkTransferForm(Database& db, const QString& entryDateTime, const QString& bank, QString& date,
                                    const QString& amount, bool bankOnly);

// Keeps the cheque's number as the bank's last one after OK: on the own
// account's row for a paid cheque, on the person's other-bank row for a
// received one (not for a statement of the capital book, `capitalBook`).
void rememberChequeNumber(Database& db, int mode, const QString& person, const QString& bank, const QString& number,
                          const QString& account, bool capitalBook);

// ---------------------------------------------------------------- posting

// A new cheque on a person's account in one transaction; the failure's box
// is shown and nothing stays. Gives the cheque's code.
std::optional<qint64> saveNewCheque(const PostingContext& ctx, const ChequeEntry& entry);
// Changes a cheque posted on a person's account: the right to change and
// delete, the cheque still open and live, its ledger row of kind "c" there
// (it gives the project and source of the new one); then in one transaction
// the stored cheque reversed with "تغییر" and the new one posted under a new
// code with the old entry date-time. Gives the new code; nothing after a
// refusal or failure (its message shown).
std::optional<qint64> changeCheque(const PostingContext& ctx, const ChequeRecord& old, ChequeEntry entry);

// The same for a transfer received on a person's account. `constructionMode`:
// the ledger row's date is the transfer's date rather than the posting day.
std::optional<qint64> saveNewTransfer(const PostingContext& ctx, const TransferEntry& entry, bool constructionMode);
std::optional<qint64> changeTransfer(const PostingContext& ctx, const ChequeRecord& old, TransferEntry entry,
                                     bool constructionMode);
