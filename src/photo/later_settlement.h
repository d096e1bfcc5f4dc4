#pragma once
// Changes the receipts list makes to a stored receipt: the later settlement
// of its whole remainder (in cash or by card or transfer, with an extra
// discount when given) and its pictures. Each needs the right to change and
// delete, runs in one transaction and writes only while the receipt still
// holds the values the list read; the user is told why when nothing was
// written.

#include <QString>

#include "books/postings.h"
#include "photo/photo_receipt.h"
#include "photo/receipt_settlement.h"

class BooksTransaction;

// The description the settlement dialog opens with: "قبض شماره ", the
// receipt's number, a blank and the person's name.
QString laterSettlementSharh(const PhotoReceiptHeader& receipt);

enum class LaterSettlement {
  Settled,
  NothingLeft,  // the remainder is 0: told, nothing written
  DiscountRefused,  // a discount below zero or above the remainder: told, nothing written
  Refused,  // no right, or the receipt changed meanwhile: told, nothing written
  Failed,  // an error: told after the rollback, nothing written
};

// Settles the remainder R of `asRead` (the receipt as the list read it): the
// paid part P = R less the discount in cash or by the chosen card or
// transfer, the discount added to the receipt's. A discount below zero or
// above R would pay money out of a receipt that owes it: refused. One transaction writes the
// receipt's cash or card column and its discount, the cash box or the bank
// (a paid transfer records the bank it leaves, so that the receipt's delete
// gives it back there) with their day-book rows, a transfer row of the
// register when by card, the discount as an expense of the receipt (added to
// its discount row when it has one) and in the day book, the person side of
// the whole remainder in the day book, and settles the ledger row and the
// balance of a person with an account. Every row written carries the moment
// of the settlement, which the active year must hold; the receipt may be of a
// year closed since (paid at pickup after the year's turn): its settled
// columns change, but its ledger and discount rows of that year stay as they
// closed, and a ledger row of the settlement and a discount row of its own
// stand beside them. Messages go under `caption`; the change is announced
// after the commit.
LaterSettlement settleRemainderLater(const PostingContext& ctx, const PhotoReceiptHeader& asRead,
                                     const QuickPayChoice& choice, const QString& caption);

// The settlement's writes inside the caller's transaction, the remainder
// taken from `asRead`: raises ChangedByOthers (with the system's text) when
// the receipt is gone or no longer what was read, AppError for a discount
// below zero or above the remainder, and AppError or DbError on another
// failure, for the caller to roll back.
void writeRemainderSettlement(const PostingContext& ctx, BooksTransaction& tx, const PhotoReceiptHeader& asRead,
                              const QuickPayChoice& choice);

// The pictures of a stored receipt: its picture path and folder, written in
// one transaction while the receipt holds the values the list read. False
// (told) when nothing was written.
bool storeReceiptPictures(const PostingContext& ctx, const PhotoReceiptHeader& asRead, const QString& pic,
                          const QString& makan, const QString& caption);
