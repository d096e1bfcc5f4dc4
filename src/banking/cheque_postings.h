#pragma once
// The postings of cheques and transfers on a person's account and of the
// status changes of the register: each a routine that writes everything the
// change needs (the cheque row, balances, ledger and journal rows) inside the
// caller's transaction and raises its refusals and errors to it, and its
// reversal. The register, the cheque and transfer dialogs and the statement's
// deletes all post through these.
//
// `dateTime` is the moment of the posting (today + "-" + the time): the date
// of the journal rows and of the balances it stamps.

#include <QString>
#include <optional>

#include "banking/cheques.h"
#include "books/postings.h"

class BooksTransaction;
class Database;

// ---------------------------------------------------------------- cheques on a person's account

// What a cheque and a transfer entered on a person's account have alike: the
// person's book and what was typed of the bank document.
struct PersonBankEntry {
  QString person;
  QString ledgerTable = QStringLiteral("ashkhas");  // or "ashkhas2"
  QString bookWord = QStringLiteral("اشخاص");  // the book's journal word, or "سرمایه"
  QString bank;
  QString number;
  QString sharh;
  QString account;
  double amount = 0;
  qint64 pid = -1;  // project of the ledger row
  QString pk = QStringLiteral("o");
};

// A cheque received from or paid to a person, as the cheque dialog typed it.
struct ChequeEntry : PersonBankEntry {
  bool paid = false;
  QString due;
};

// Writes an open cheque: its `checkk` row (entry date-time `entryTime`), the
// person's ledger row of kind "c" with the cheque's code, the person's
// balance (a paid cheque raises it, a received one lowers it) and the cheque
// and person journal rows with `amal`. Gives the cheque's code.
qint64 postChequeEntry(const PostingContext& ctx, const ChequeEntry& entry, const QString& amal,
                       const PostingMoment& entryTime, const PostingMoment& dateTime);
// Undoes a cheque posted on a person's account: the cheque row (refused
// unless it is still open), its ledger row of kind "c" (refused when it is no
// longer there), the person's balance and two journal rows with `amal` that
// name the cheque by `line` ("چك " + kind + " " + line + "-" + person).
void reverseChequeEntry(const PostingContext& ctx, const ChequeRecord& cheque, const QString& amal,
                        const PostingMoment& dateTime, const QString& line);
// The ledger row of kind `kind` with the cheque's code in the cheque's own
// ledger table.
bool hasCompanionRow(Database& db, const ChequeRecord& cheque, const QString& kind);

// ---------------------------------------------------------------- transfers received on a person's account

// A transfer received from a person into an own bank account (`bank`), as
// the transfer dialog typed it.
struct TransferEntry : PersonBankEntry {
  QString date;  // the transfer's date
};

// Writes a received transfer: its `checkk` row (status "h"), the ledger row
// of kind "h" (`st` = `ledgerDate`), the person's balance (lowered), the
// bank's balance (raised; the account must exist) and two journal rows.
// Gives the transfer's code.
qint64 postReceivedTransfer(const PostingContext& ctx, const TransferEntry& entry, const QString& amal,
                            const PostingMoment& entryTime, const PostingMoment& dateTime, const QString& ledgerDate);
// Undoes it: the deleted-records line, the transfer row, its ledger row of
// kind "h", the person's balance, the bank's balance and two journal rows.
void reverseReceivedTransfer(const PostingContext& ctx, const ChequeRecord& transfer, const QString& amal,
                             const PostingMoment& dateTime);
// Undoes a transfer paid to a person from the cash box (ledger kind "v"): the
// deleted-records line, the rows, the person's balance and the cash box, and
// two journal rows with "حذف".
void reverseCashPaidTransfer(const PostingContext& ctx, const ChequeRecord& transfer, const PostingMoment& dateTime);

// ---------------------------------------------------------------- status changes of the register

// Each changes the cheque row only from the status it names (else the
// "changed by another user" error) and writes its money and journal rows.

// Received, open → cashed into the cash box.
void cashPassCheque(const PostingContext& ctx, const ChequeRecord& cheque, const PostingMoment& dateTime);
// Received, open → deposited in the bank account; no money moves.
void depositCheque(Database& db, const ChequeRecord& cheque, const QString& bank);
// Received, open or deposited → passed: the money reaches the bank (the
// deposit's bank, or `bank` for an open cheque).
void passReceivedCheque(const PostingContext& ctx, const ChequeRecord& cheque, const QString& bank,
                        const PostingMoment& dateTime);
// The ledger table of the person a received cheque was spent on (its "j"
// row, in that person's own book), or nothing when the row is gone.
std::optional<QString> spentChequePayeeLedger(Database& db, const ChequeRecord& cheque);
// Received, deposited, passed, cashed or spent on a person's account → open,
// each with the reversal of its money.
// The journal rows name the cheque by `line` (chequeLine when empty). A spent
// cheque takes the payee's "j" row away: a row of a closed year is refused
// (ClosedYearRefusal, asked of `tx` with the row's stored moment).
void reopenReceivedCheque(const PostingContext& ctx, BooksTransaction& tx, const ChequeRecord& cheque,
                          const PostingMoment& dateTime, const QString& line = QString());
// Paid, open → passed: the money leaves the account the cheque is drawn on.
void passPaidCheque(const PostingContext& ctx, const ChequeRecord& cheque, const PostingMoment& dateTime);
// Paid, passed or void → open.
void reopenPaidCheque(const PostingContext& ctx, const ChequeRecord& cheque, const PostingMoment& dateTime);
// Paid, open → void: its ledger row goes and the person's balance with it.
// A received cheque is refused (AppError), and so is a ledger row of a
// closed year (ClosedYearRefusal, asked of `tx` with the row's stored moment).
void voidPaidCheque(const PostingContext& ctx, BooksTransaction& tx, const ChequeRecord& cheque,
                    const PostingMoment& dateTime);
