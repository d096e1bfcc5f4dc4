#pragma once
// Transfers the business pays a person, from the cash box (ledger kind "v")
// or from one of its bank accounts (kind "l"): a transfer row of `checkk`
// (status "h"), the person's ledger row and balance, the cash box or the
// account's balance, and two journal rows. A change removes the old payment
// with all its postings and posts it again under a new key, in one
// transaction. In a settlement the dialogs only hand their details over.

#include <QString>
#include <QStringList>
#include <optional>

#include "banking/settlement_types.h"
#include "books/postings.h"
#include "persons/statement.h"

struct PaidTransfer {
  StatementBook book;
  // The moment of the payment's first entry (`tarikhvoorod`): now for a new
  // payment, kept by a change.
  QString entryDateTime;
  QString date;  // the transfer's date
  QString number;
  double amount = 0;
  QString sharh;
  // Paid from a bank account (kind "l"), else from the cash box (kind "v").
  bool fromBankAccount = false;
  // The account's code; its name and number are read as stored.
  std::optional<qint64> bankCode;
  // The `checkk` code of the payment a change replaces; none for a new one.
  std::optional<qint64> changing;

  bool isChange() const { return changing.has_value(); }
  bool fromBank() const { return fromBankAccount; }
};

// The tables a paid transfer, its change or its removal writes.
QStringList paidTransferTables();

// A transfer as its dialog opens it for change or view: read from `checkk`,
// else from the archive `bcheckk` (then `archived` is set).
struct PaidTransferToOpen {
  PaidTransfer transfer;
  QString bankName;  // paid from a bank: the account's name as the row holds it
  bool archived = false;
};
std::optional<PaidTransferToOpen> readPaidTransfer(Database& db, const StatementBook& book, qint64 code);

// Posts the payment inside the caller's transaction with `amal` at
// `dateTime`, its transfer and ledger rows at `entry` (the payment's entry
// moment: `dateTime` for a new one, kept by a change); gives its `checkk` code
// (the key of its ledger row).
qint64 postCashTransfer(const PostingContext& ctx, const PaidTransfer& transfer, const QString& amal,
                        const PostingMoment& dateTime, const PostingMoment& entry);
// The same from a bank account: every row at the entry moment.
qint64 postBankTransfer(const PostingContext& ctx, const PaidTransfer& transfer, const QString& amal,
                        const PostingMoment& entry);
// Takes back a payment from the cash box as its row stores it, inside the
// caller's transaction (the first half of a change, amal "تغییر").
void reverseCashTransfer(const PostingContext& ctx, const StatementBook& book, qint64 code,
                         const PostingMoment& dateTime);

// The refusal of a change whose ledger row (of `kind`) or transfer row was
// archived, or nothing. The ledger row's project and partnership kind become
// the transfer's.
std::optional<QString> paidTransferChangeRefusal(Database& db, PaidTransfer& transfer, const QString& kind);

// The dialogs' OK after their own checks: the right to change, the archive
// refusals, then one transaction (a change first removes the old payment)
// and the announcement. False after the message.
bool savePaidTransfer(const PostingContext& ctx, PaidTransfer transfer, const QString& caption);

// The settlement part of the details (nothing is posted).
formcheckh paidTransferPart(const PaidTransfer& transfer, const QString& bankName, const QString& accountNumber);
