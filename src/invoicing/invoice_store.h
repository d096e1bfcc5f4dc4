#pragma once
// What the invoice window writes by itself besides the settlement's save: the
// temporary invoice (header and rows, no posting), the number counter when
// the number is typed, and the numbers the invoice menu offers.

#include <QString>

#include "books/invoice_writers.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/marketer.h"

class Database;

// Records a document made by the mobile-order converter (kind "k" for an invoice).
void insertConvertorDoc(Database& db, qint64 docId, const QString& kind);

// The number of a number box's text; 0 for what is no number.
qint64 invoiceNumberValue(const QString& text);

// The `faktorl` row an invoice row becomes (its moment is the writer's).
InvoiceRow storedRow(const InvoiceLine& line, qint64 fakcode, qint64 faknum, const QString& kind,
                     const QString& person);

struct TemporaryInvoice {
  InvoiceKind kind = InvoiceKind::Sale;  // the window's, for its messages
  QString number;
  QString person;  // the person box as typed
  QString description;
  bool fromConvertor = false;  // the invoice came from the mobile-order converter
  MarketerChoice marketer;  // its row is kept with the invoice, nothing posted
};

// Stores the invoice as kind "موقت" under a new key (its own tax identity,
// tax state 1, bill type -1) with its rows and its marketer's row, in one
// transaction, and tells the user. No stock, journal, ledger or cash row is
// written. A failure writes nothing and shows the system's message. Gives the
// new key, 0 after a failure.
qint64 temporarySave(Database& db, const TemporaryInvoice& invoice, const InvoiceRows& rows);

// Leaving the number box after typing: an empty number is refused (after the
// message, false); a number other than the one on entry becomes the kind's
// counter when it is a whole number of digits from 1 on and the numbers
// after it still fit their columns (the numbers' rule,
// books/document_numbers.h), else it is refused saying what may be typed or
// naming the highest number the kind can take, and nothing is written; the
// same number changes nothing.
bool storeTypedInvoiceNumber(Database& db, InvoiceKind kind, const QString& onEntry, const QString& typed);

// Raises DocumentNumberRefusal unless a new invoice of the kind may take the
// typed number while the kind's counter holds what it holds (the numbers'
// rule), inside the caller's transaction when there is one. Gives the number
// the invoice takes.
qint64 requireTypedInvoiceNumber(Database& db, InvoiceKind kind, const QString& typed);
// The same before a save: the refusal told under the kind's word, false.
bool typedInvoiceNumberFits(Database& db, InvoiceKind kind, const QString& typed);

// Whether the kind's counter still gives a number; one at its column's end
// is told under the kind's word (naming what to do), false.
bool invoiceCounterGoesOn(Database& db, InvoiceKind kind);

// The largest number of the kind's invoices plus 1.
QString largestNumberPlusOne(Database& db, InvoiceKind kind);
// The number of the kind's last stored invoice (largest key) plus 1.
QString lastNumberPlusOne(Database& db, InvoiceKind kind);
