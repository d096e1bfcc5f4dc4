#pragma once
// Deleting a photo receipt with the reversal of every posting its save made:
// the header, its lines and gifts with the stock they moved, the journal rows,
// the cash box, the non-cash part, the discount expense, the cheques and
// transfers with the bank or cash box they moved, the remainder and the
// ledger and balance of a person with an account.

#include <QString>
#include <QStringList>

#include "books/postings.h"

class BooksTransaction;
class Database;

// The tables the delete writes.
QStringList photoReceiptTables();

// Why the receipt may not go (the system's text), found without writing;
// empty when it may. A receipt already gone, a cheque no longer open (its
// number in the text), a discount, cheque, transfer or ledger row archived,
// an article of its lines or gifts that is gone. The right to change and
// delete, the tax-terminal state (`deleting`: its delete form, else the
// change form of a save that deletes the stored copy first) and the
// fiscal-year guard on the receipt's date raise AppError.
QString photoReceiptRefusal(Database& db, qint64 fid, bool deleting = true);

// Deletes the receipt inside the caller's transaction `tx` at `dateTime` (the
// date and time of every journal row, which `tx` checked as a removal's);
// its cheques and transfers, a later settlement's as well, go back through
// reverseSettlementParts (banking/settlement_postings.h). A refusal raises AppError with its
// text before anything is written, and so does any other failure, for the
// caller to roll back. Stock, the cash box, banks and balances move by
// relative updates that must each find exactly one row.
void removePhotoReceipt(const PostingContext& ctx, BooksTransaction& tx, qint64 fid, const PostingMoment& dateTime,
                        bool deleting = true);

// The receipt list's and the save's entry: with `ownTransaction` the delete
// runs in a transaction of its own, and on a failure rolls it back and shows
// "خطایی در روند برنامه پیش آمد" with the reason; without it, it runs in the
// caller's transaction and leaves the message to the caller, who shows it
// once its transaction has rolled back. The failure is raised again in both
// cases. With `refreshLists` the open lists learn of the change after the
// commit.
void deletePhotoReceipt(const PostingContext& ctx, qint64 fid, bool ownTransaction, bool refreshLists);

// The person statement's delete of a receipt's ledger row (kind "w"), in the
// statement row's transaction.
void registerPhotoStatementDeletes();
