#pragma once
// What the settlement of one invoice starts from: its window's caption, the
// lines of the stored invoice a change settles again, and the one line the
// quick roads (cash F5, on account F8, card or transfer F10) put in before
// the save runs at once.

#include <QString>
#include <functional>

#include "invoicing/settlement.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement_request.h"

class Database;

// "تسويه" + "-" + person + "-" + the invoice window's caption.
QString settlementWindowCaption(const SettlementRequest& request);
SettlementDirection requestDirection(const SettlementRequest& request);

// The settlement of the stored invoice being changed; empty for a new one.
SettlementValues storedSettlementOf(Database& db, const SettlementRequest& request, const QString& currencyWord);

// The quick road's line: with the discount box ticked the discount is asked
// first (an empty answer cancels) and becomes a t line; the rest R becomes
// an n line (F5), a k line (F8, only for a defined person: otherwise
// "فاكتور باید تسویه شود") or a card or transfer line from the details
// dialog (F10). False when cancelled.
bool quickSettlementLines(const SettlementRequest& request, Settlement& settlement, const QString& caption);

// The quick road whole: its line, the save's checks (checkBeforeSave, run
// once), then `save` of the invoice they checked. An amount received by card
// with the window's terminal item ticked goes to the card terminal between
// the two, so that a sale the checks refuse never charges a card and no
// question comes after the card was charged; only a payment the terminal
// reports goes on to the save. When the save still fails after that, the
// message names the amount, the masked card and the terminal's reference
// number, and the program's log keeps them, for the shop to refund the
// customer by. Whether the invoice was saved.
bool settleOnQuickRoad(Database& db, const InvoiceToSave& invoice, Settlement& settlement, const QString& caption,
                       const std::function<bool(const CheckedInvoice& checked)>& save);
