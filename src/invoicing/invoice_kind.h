#pragma once
// The four kinds of invoice and what each one fixes: the stored word, the
// window's caption and person label, the number counter, the automatic-row
// table and the window's colour. Every array by kind keeps the order
// purchase, sale, sales return, purchase return.

#include <QString>

#include "books/keys.h"

enum class InvoiceKind : int { Purchase = 0, Sale = 1, SalesReturn = 2, PurchaseReturn = 3 };

struct InvoiceKindInfo {
  QString word;  // stored in faktor01.kind and faktorl.kind; also the window's caption
  QString personLabel;
  InvoiceCounter counter;  // column of WFakNums
  QString autoRowTable;
  // The window's colour as red, green, blue; negative for the button face.
  int colourRgb;
};

const InvoiceKindInfo& kindInfo(InvoiceKind kind);
// 0 to 3; anything else is treated as a sale.
InvoiceKind invoiceKindFromIndex(int index);

// Sales and returns to a supplier take goods out of the business.
inline bool goodsGoOut(InvoiceKind kind) { return kind == InvoiceKind::Sale || kind == InvoiceKind::PurchaseReturn; }
// Purchases and returns from customers are paid to the person; sales and
// returns to a supplier are received from them.
inline bool moneyIsPaid(InvoiceKind kind) { return !goodsGoOut(kind); }
