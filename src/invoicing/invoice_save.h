#pragma once
// The save of a settled invoice: the checks before it, then one transaction
// that takes the number (a new invoice) or removes the stored invoice (a
// change), and writes the rows with the stock and prices of their goods, the
// day-book rows, the cash box, the discount as an expense, the person's
// balance and ledger row, the header with its tax-terminal row, the cheques,
// the spent cheques, the transfers with their banks or the cash box, the
// other persons' accounts, the vouchers, the row discounts, the marketer's
// commission and the installments.

#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"
#include "invoicing/marketer.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"

class Database;

// The invoice as the settlement saves it: what the invoice window handed
// over (rows, person, number, installments, marketer, the window's choices).
struct InvoiceToSave {
  SettlementRequest request;
  QString currencyWord = QStringLiteral("ریال");
};

struct SavedInvoice {
  qint64 fakcode = 0;
  qint64 number = 0;
  QString dateTime;  // the invoice's own date-time (a change keeps the stored one)
  double personAmount = 0;  // A: what the invoice left on its person's account, signed as entered
  double commission = 0;  // the marketer's, 0 without one
};

// The price a purchase row's stock is valued at: the row discount per base
// unit u when row discounts of purchases do not count as income (rounded,
// ties to even; below 10 it counts 0), and the new stock price.
double perUnitRowDiscount(double rowDiscount, double quantity, double ratio);
// The weighted average of the stored price over the stock `stock` (negative
// counts 0) and the row's price less u per base unit over its quantity.
// Rounded to three decimals, or to a whole number without decimals. The
// stored price when nothing is in stock and nothing comes.
double averageStockPrice(double storedPrice, double stock, double price, double u, double quantity, double ratio,
                         bool decimals);

class CheckedInvoice;

// The checks before the transaction. A change needs the change-and-delete
// right; the person must be the one picked; a remainder needs a person with a
// group, never the reserved person "0"; installments that do not match the
// remainder, and a remainder put on the account, are asked about. The
// remainder then goes onto the k line. The invoice as checked, or nothing
// after the message of the check that stopped.
std::optional<CheckedInvoice> checkBeforeSave(Database& db, const InvoiceToSave& invoice, Settlement& settlement,
                                              const QString& caption);

// An invoice whose checks have passed, with its settlement as they left it
// (the remainder on the k line). Only checkBeforeSave makes one and the save
// of a checked invoice takes nothing else, so a road that checks early (the
// card road, before the card is charged) saves without checking, asking or
// moving the remainder a second time, and no road saves unchecked.
class CheckedInvoice {
 public:
  const InvoiceToSave& invoice() const { return invoice_; }
  const SettlementValues& settlement() const { return settlement_; }

 private:
  friend std::optional<CheckedInvoice> checkBeforeSave(Database&, const InvoiceToSave&, Settlement&, const QString&);
  CheckedInvoice(const InvoiceToSave& invoice, const SettlementValues& settlement)
      : invoice_(invoice), settlement_(settlement) {}

  InvoiceToSave invoice_;
  SettlementValues settlement_;
};

// The save of a checked invoice: one transaction that refuses where it
// begins an invoice date outside the active year, stamped by the context's
// clock; after a failure the system's message with the error text (the books
// stay as they were). Announces the change after the commit. Nothing when not
// saved.
std::optional<SavedInvoice> saveCheckedInvoice(const PostingContext& ctx, const CheckedInvoice& checked,
                                               const QString& caption);

// The whole save: the checks, then the save of the checked invoice.
std::optional<SavedInvoice> saveInvoice(const PostingContext& ctx, const InvoiceToSave& invoice,
                                        Settlement& settlement, const QString& caption);
