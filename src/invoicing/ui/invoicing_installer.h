#pragma once
// Puts the invoice windows on the main window: purchase, sale, sales return
// and purchase return (menu "عملیات حسابداری", submenu "فاکتور"; purchase and
// sale on the toolbar), each opening a new invoice window of its kind; and
// provides the settlement the invoice windows hand their invoices to.

#include "invoicing/invoice_kind.h"

class ActionHost;
class Database;
class QWidget;
class InvoiceWindow;

// Binds the invoice actions and places them in the menu and toolbar.
void installInvoicing(ActionHost& host);

// A new invoice window of the kind as a child of the main window, showing the
// kind's next number (not taken).
InvoiceWindow* openInvoiceWindow(ActionHost& host, InvoiceKind kind);

// A stored invoice opened for viewing or a change: the invoice window over
// `owner`, modal, loaded with the invoice (view-only when anything of it is
// archived or moved on, or with `viewOnly`). Gives whether a change was
// saved; false at once, after its message, for a compaction summary or a key
// with no invoice. `deliveryNote`: view-only as a warehouse delivery note.
// `explainViewOnly` off: no warning says why it is view-only (the archive
// window's view). `invoiceLayout`: the row list takes the invoice layout
// file (the invoice list's way; a delivery note takes its own layout always).
bool openStoredInvoice(Database& db, qint64 fakcode, QWidget* owner, bool viewOnly = false, bool deliveryNote = false,
                       bool explainViewOnly = true, bool invoiceLayout = false);
