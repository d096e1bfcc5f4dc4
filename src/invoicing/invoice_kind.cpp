/*
 * Holds the fixed facts of each invoice kind in one table and turns a plain index into a kind that
 * can safely look them up.
 */
#include "invoicing/invoice_kind.h"

#include "books/stored_words.h"
#include "invoicing/invoice_texts.h"

namespace {
// Colours of the window by kind, given as the platform's BGR numbers: 6029311
// (a light yellow), 16769704 (light blue), 9165463 (light green).
constexpr int bgrToRgb(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }
}  // namespace

const InvoiceKindInfo& kindInfo(InvoiceKind kind) {
  // Built once on the first call, so the returned reference stays valid. The enum value is the
  // array index, so entries must keep the enum's order. bgrToRgb swaps the outer bytes: 6029311 is
  // 0x5BFFFF and becomes 0xFFFF5B.
  static const InvoiceKindInfo infos[4] = {
      {words::invoicePurchase(), itext::sellerLabel(), InvoiceCounter::Kharid, QStringLiteral("NAutoRowBuy"),
       bgrToRgb(6029311)},
      {words::invoiceSale(), itext::buyerLabel(), InvoiceCounter::Foorosh, QStringLiteral("NAutoRowSell"), -1},
      {words::invoiceSalesReturn(), itext::buyerLabel(), InvoiceCounter::Marjooeas, QStringLiteral("NAutoRowRevBuy"),
       bgrToRgb(16769704)},
      {words::invoicePurchaseReturn(), itext::sellerLabel(), InvoiceCounter::Marjooebe,
       QStringLiteral("NAutoRowRevSell"), bgrToRgb(9165463)},
  };
  return infos[static_cast<int>(kind)];
}

// The range test keeps kindInfo inside its four entries: 3 gives PurchaseReturn, while 4 or -1
// gives Sale.
InvoiceKind invoiceKindFromIndex(int index) {
  return index >= 0 && index <= 3 ? static_cast<InvoiceKind>(index) : InvoiceKind::Sale;
}
