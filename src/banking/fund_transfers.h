#pragma once
// Money moved through bank accounts: the links between bank documents and the
// day book, fund transfers between a bank account and the cash box or another
// account, and the removal of a transfer paid to a person.
//
// Only postFundTransfer opens a transaction of its own; the other writers run
// inside their caller's and raise their errors to it.

#include <QString>

#include "books/postings.h"

class Database;

// Direction of a bank document: money came into the document's bank account,
// or went out of it.
enum BankDirection : int { BankIn = 1, BankOut = 2 };

// One BankBalanceChg row linking day-book row `sandooghId` to a bank
// document; the document number is cut to 250 characters.
void insertBankBalanceChange(Database& db, qint64 sandooghId, qint64 originId, qint64 otherId, int direction,
                             const QString& docNum);

struct FundTransfer {
  int direction = BankIn;  // BankIn: into the bank account from the other side
  bool otherIsCashBox = true;
  qint64 otherId = -1;  // the other bank account's code, -1 the cash box
  qint64 bankCode = 0;
  double amount = 0;
  QString dateTime;
  QString docNum;
  QString amal;  // operation word of the day-book rows
};
// The day-book rows a fund transfer wrote.
struct FundTransferRows {
  qint64 bankRow = 0;  // the bank account's row
  qint64 otherRow = 0;  // the other side's row
};
// Moves the amount between the bank account and the other side, both found by
// their code, with two day-book rows and their BankBalanceChg links, in a
// transaction of its own (a savepoint inside the caller's) that checks the
// transfer's moment `dateTime`, which the rows carry. The day-book rows name
// the accounts as stored.
FundTransferRows postFundTransfer(const PostingContext& ctx, const FundTransfer& transfer);

// Removes a bank transfer paid to a person (checkk code `code`): gives the
// money back to the bank, reverses the person's balance and ledger row, and
// writes two day-book rows. Refuses a transfer whose ledger row or cheque row
// was archived. `personBook` is the day-book book of the person side
// ("اشخاص" or "سرمایه"); `amal` "حذف" or "تغییر"; the rows carry `now`, the
// moment the caller's transaction checked.
void deleteTransfer(const PostingContext& ctx, const PostingMoment& now, qint64 code, const QString& ledgerTable,
                    const QString& personBook, const QString& amal);
