#pragma once
// What the settlement of one invoice starts from: its window's caption, the
// lines of the stored invoice a change settles again, and the one line the
// quick roads (cash F5, on account F8, card or transfer F10) put in before
// the save runs at once.

#include <QString>

#include "invoicing/settlement.h"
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
// dialog (F10); an amount received by card goes to the card terminal first
// when the window says so, and only a payment it reports goes on. False when
// cancelled.
bool quickSettlementLines(const SettlementRequest& request, Settlement& settlement, const QString& caption);
