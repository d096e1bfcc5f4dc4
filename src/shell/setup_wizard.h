#pragma once
// The setup wizard's settings: a few questions (kind of business, shop name,
// warehouse options, VAT, invoice options, header and footer) and the feature
// switches and settings they set. Each page stores its settings when it is
// saved; going back shows what was stored.

#include <QString>

class Database;

namespace wizard {

// The values a kind of business sets on the first page.
struct BusinessKind {
  bool barcode = false;
  bool printBalance = false;
  bool multipleInventory = false;
  bool reorderPoint = false;
  bool multiPrice = false;
  bool installments = false;
  bool operator==(const BusinessKind&) const = default;
};
constexpr int kBusinessKindCount = 5;
// The photo-studio edition asks no kind: it is always the last, "ساير مشاغل".
constexpr int kOtherBusinesses = 4;
BusinessKind businessKind(int index);

// Page 1: the kind's switches, the report title, and the invoice header when
// none is written yet (`currentHeader` is the header text loaded at start).
// A kind below 0 (none chosen) raises AppError with the system's message and
// stores nothing.
void saveBusinessPage(Database& main, int kind, const QString& shopName, const QString& currentHeader);
// The shop name the first page shows: the report title.
QString loadShopName(Database& main);

// Page 2.
struct InventoryPage {
  bool barcode = false;
  bool multipleInventory = false;
  bool multiPrice = false;
  bool reorderPoint = false;
  bool userCode = false;  // follows the four-prices switch
  bool operator==(const InventoryPage&) const = default;
};
InventoryPage loadInventoryPage();
// Four prices is on when either of its two boxes is ticked.
void saveInventoryPage(const InventoryPage& page);

// Page 3: per-row VAT.
bool loadVatPage(Database& main);
void saveVatPage(Database& main, bool vat);

// Page 4.
struct InvoicePage {
  bool printBalance = false;
  bool installments = false;
};
InvoicePage loadInvoicePage();
void saveInvoicePage(const InvoicePage& page);

// Page 5: the header proposes the shop name while its file is empty.
struct HeaderFooter {
  QString header;
  QString footer;
};
HeaderFooter loadHeaderFooterPage(const QString& reportTitle);
// Written as typed, with no line break added at the end.
void saveHeaderFooterPage(const HeaderFooter& texts);

// Closing in any way: the wizard does not open by itself again.
void finish();

}  // namespace wizard
