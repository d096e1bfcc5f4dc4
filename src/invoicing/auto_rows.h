#pragma once
// Automatic rows: per invoice kind a table of articles (services and other
// goods that keep no stock) appended to every invoice of that kind before its
// settlement, each with a fixed price or a percent of the invoice. The row of
// the VAT pseudo-article in the tables belongs to the VAT switch and is never
// changed here.

#include <QString>

#include "invoicing/invoice_kind.h"

class Database;
class InvoiceRows;
struct ArticleEntry;

// Defines the entered article as an automatic row of the kind: by percent
// (the price box holds the percent) or by amount. Refuses no article, the
// second unit, the VAT pseudo-article and a group that keeps stock, with the
// system's messages. Gives whether the row was stored.
bool defineAutoRow(Database& db, InvoiceKind kind, const ArticleEntry& article, int unit, const QString& quantity,
                   const QString& price, bool byPercent);
// Removes the entered article from the kind's table.
bool removeAutoRow(Database& db, InvoiceKind kind, const ArticleEntry& article);
// Empties the kind's table except the VAT pseudo-article.
bool removeAllAutoRows(Database& db, InvoiceKind kind);

// Replaces the invoice's automatic rows by fresh ones from the kind's table:
// first every row of a listed article goes, then the rows are appended, fixed
// prices first, each percent taken of the total so far without VAT and
// rounded to a whole number (ties to even). Raises the database error.
void addAutoItems(Database& db, InvoiceKind kind, InvoiceRows& rows);

// addAutoItems for the checks before settlement: an error is shown, the
// feature is turned off for the window (`disabled`) and false stops the
// settlement. Nothing happens while `disabled` is set.
bool addAutoItemsForSettlement(Database& db, InvoiceKind kind, InvoiceRows& rows, bool& disabled);
