#pragma once
// What an invoice that passed its checks hands to the settlement: its kind,
// number, date, person, rows and total, the road that asked, and the window's
// choices the save follows. The settlement window and its save take it from
// here; the invoice window only waits for the outcome.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "invoicing/installments.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/marketer.h"

// The button that asked: the advanced settlement (F12) shows the settlement
// window; the quick ones settle at once in cash (F5), on account (F8) or by
// card or transfer (F10), asking the discount first when the window says so.
enum class SettlementRoad { Advanced, Cash, Credit, Card };

// How the save treats the stock's buy price: today's price, the average, or
// no change.
enum class StockPriceRule { Today, Average, NoChange };

// The window's choices the save follows, handed over as they stand.
struct SaveChoices {
  QString fakCode;  // the stored invoice's key, for a change
  int priceColumn = 0;  // sale price column 0-3
  StockPriceRule stockPriceRule = StockPriceRule::Today;
  bool printAfterSave = true;
  bool printBuyerAddress = false;  // a sale prints the buyer's address and phone
  bool askDiscount = false;  // the quick roads ask a discount first
  bool cardTerminal = false;  // the card road sends an amount received to the card terminal first
  int taxStatus = 1;
  QString invIden;
  int billType = 0;
  bool fromConvertor = false;
  bool decimalsAllowed = true;  // "pref" 0: the averaged stock price keeps three decimals
  // The invoice's own footer lines, printed under it (with its two line breaks).
  QString extraFooter;
  // The widths of the window's printed row list (its saved invoice layout):
  // the print after the save lays its columns out with them.
  QList<int> printedWidths;
};

struct SettlementRequest {
  SettlementRoad road = SettlementRoad::Advanced;
  InvoiceKind kind = InvoiceKind::Sale;
  bool newInvoice = true;  // false: a stored invoice being changed
  QString number;
  bool manualNumber = false;  // the number was typed: the save keeps it
  QString date;
  QString person;  // "0", the reserved person, when no defined person goes on
  QString personCode;  // the person's code; "0" or "-1" for no defined person
  bool personDefined = false;
  QString description;
  double total = 0;
  std::vector<InvoiceLine> rows;
  // Row discounts are typed as amounts (else as percents): the interest
  // spread over the rows keeps an amount discount and grows a percent one.
  bool rowDiscountByAmount = false;
  QString firstInstallmentDate;
  QList<InstallmentRow> installments;
  MarketerChoice marketer;
  SaveChoices choices;
};

enum class SettlementOutcome { Saved, NotSaved };
