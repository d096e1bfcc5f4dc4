#pragma once
// Guards of invoices that the tax-terminal program takes from the shared
// database: which saves and deletes are still allowed by an invoice's stored
// tax state, and the queue row (`TaxTable`) of an invoice to be sent.

#include <QString>

#include "books/posting_moment.h"

class Database;

// Tax states as this program reads them: 1 not sent; 2, 5, 9 in processing;
// 3, 4, 6 sent (a changed invoice goes on as 4); 7 a return invoice was
// registered for it; 8 cancelled at the tax system.
enum : int { TaxNotSent = 1, TaxSentChanged = 4, TaxCancelled = 8 };

// Document modes of the invoice window.
enum : int { DocNew = -1, DocChange = -2 };

// The state the saved invoice gets, or a refusal (AppError with the system's
// text). `deleting` is true for a real delete, false for a save and for the
// removal of the old copy that precedes the save of a changed invoice.
int checkInvoiceTaxState(int documentMode, int taxState, bool deleting);

// True when the invoice was not sent yet (state 1). Otherwise, with `warn` the
// warning box is shown and with `raise` AppError is raised, both saying only
// quantities may still change; gives false.
bool checkInvoiceSentToTax(int taxState, bool warn, bool raise);

// The stored tax state of an invoice header (a missing value reads as 1);
// raises the "changed or deleted" error when the header is gone.
int readInvoiceTaxState(Database& db, const QString& table, qint64 fakcode);

// Makes sure the invoice has a pending TaxTable row (upload status 0 or 2);
// gives true when a row was added.
bool ensureTaxTableRow(Database& db, qint64 invoiceIden, const PostingMoment& invoiceDateTime);
