#pragma once
// The save both photo receipts share: the service receipt (any kind, lines of
// services and goods) and the personnel receipt (a sale with the one line of
// the personnel service). One transaction takes the number (a new receipt) or
// removes the stored receipt with all its postings (a change), then writes
// the header, the lines with their stock or the service price list, the gifts
// and consumables with their stock, the journal rows, the cash box, the
// discount as an expense, the cheques and transfers with their bank or the
// cash box, the remainder and, for a service receipt of a person with an
// account, the person's ledger row and balance.

#include <QString>
#include <optional>

#include "books/postings.h"
#include "invoicing/settlement_request.h"
#include "photo/photo_receipt.h"

class BooksTransaction;
class Database;

enum class PhotoFamily { Service, Personnel };

// A receipt as its window hands it to the save.
struct PhotoReceiptToSave {
  // The header as typed: `fnum` the number edit, `khf` the kind word (a
  // personnel receipt is always a sale), the dates, name, amounts and texts.
  // Its tax fields, `saatv` and `fid` are the save's own.
  PhotoReceipt receipt;
  // The stored receipt a change replaces; none for a new receipt.
  std::optional<qint64> changeOf;
  // A new receipt: the next number its window showed. A number edit that
  // differs was typed over it.
  QString shownNumber;
  // A service receipt whose person has an account: its remainder goes to
  // the person's ledger and balance.
  bool personHasAccount = false;
  // The price of goods a new sale or purchase sets (the goods' sale price for
  // a sale, their purchase price for a purchase).
  StockPriceRule priceRule = StockPriceRule::Today;
};

struct SavedPhotoReceipt {
  qint64 fid = 0;
  QString number;
  QString time;  // saatv: the first save's time, kept by a change
  QString dateTime;  // the receipt date and that time
  double remainder = 0;
};

// The receipt's counter column (`anums`) of a family.
QString photoCounterOf(PhotoFamily family);

// The price per first unit a line or gift sets for its goods on a new sale
// or purchase, kept to three decimals; the average weighs it with the stock
// before the receipt, a stock below zero counting as none (the stored price
// when nothing is left).
double photoGoodsUnitPrice(double price, double joz);
double photoAveragePrice(double storedPrice, double stock, double unitPrice, double quantity);

// Asks once for every line and gift (of goods kept in stock) that would take
// its goods' stock below zero, before anything is written; false when the
// user stops, after the system's message that the operation was stopped. A
// change counts the stock the stored receipt gives back first.
bool askNegativeStock(Database& db, PhotoFamily family, const PhotoReceiptToSave& r, const QString& caption);

// Writes the receipt inside the caller's transaction `tx`; `nowTime` is the
// time of a new receipt. Every row carries the receipt's date and the time of
// its first save, which `tx` checks (a gift's row its own date at that time),
// and a change's reversal the moment of the save. Raises AppError (a refusal
// of the stored receipt, its tax state, goods that are gone, a closed year)
// and DbError for the caller to roll back.
SavedPhotoReceipt writePhotoReceipt(const PostingContext& ctx, BooksTransaction& tx, PhotoFamily family,
                                    const PhotoReceiptToSave& r, const QString& nowTime);

// The whole save: a change needs the change-and-delete right and a stored
// receipt that may go; the stock questions; then one transaction. A failure
// shows "خطایی در روند برنامه پیش آمد" with the reason under `caption` once
// the transaction has rolled back, and nothing is left of the receipt, its
// number or its postings. The open lists learn of the change after the
// commit. Nothing when not saved.
std::optional<SavedPhotoReceipt> savePhotoReceipt(const PostingContext& ctx, PhotoFamily family,
                                                  const PhotoReceiptToSave& r, const QString& caption);

// A stored receipt of a closed year handed over in a later year: its
// delivery date and time set to `handed`'s, nothing else of it written. A
// change of anything else of such a receipt is refused by the save.
std::optional<SavedPhotoReceipt> handOverPhotoReceipt(Database& db, const PhotoReceiptHeader& stored,
                                                      const PhotoReceiptHeader& handed, const QString& caption);
// The remainder a receipt window shows: with `prepaymentAsCash` and a
// prepayment not yet covered by cash, non-cash and payment lines, total -
// prepayment - discount; else total - cash - non-cash - payment lines -
// discount.
double photoShownRemainder(double total, double prepayment, double cash, double nonCash, double lines,
                           double discount, bool prepaymentAsCash);

// The balance lines printed under the receipt of a person with an account:
// what the person owed before the receipt and in all, each with the currency
// word.
QString photoBalanceLines(double before, double total, const QString& currency);
// A person's balance (`mashkhas.mondeh`); 0 for a name of no person.
double photoPersonBalance(Database& db, const QString& name);

// The tables a receipt's save writes.
QStringList photoReceiptSaveTables();
