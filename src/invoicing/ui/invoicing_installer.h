#pragma once
// Puts the invoice windows on the main window: purchase, sale, sales return
// and purchase return (menu "عملیات حسابداری", submenu "فاکتور"; purchase and
// sale on the toolbar), each opening a new invoice window of its kind.

#include "invoicing/invoice_kind.h"

class ActionHost;
class TForm2;

// Binds the invoice actions and places them in the menu and toolbar.
void installInvoicing(ActionHost& host);

// A new invoice window of the kind as a child of the main window, showing the
// kind's next number (not taken).
TForm2* openInvoiceWindow(ActionHost& host, InvoiceKind kind);
