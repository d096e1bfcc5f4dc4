#pragma once
// The invoice window's settings: the options of the invoice logic gathered
// from the settings the program loaded at start-up, and the window's own
// remembered choices in section [form2] of the program's ini file.

#include <QString>
#include <optional>

#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_options.h"
#include "invoicing/settlement_request.h"

struct StartupSettings;

// The options of the invoice logic; `printBothUnits` comes from the window.
InvoiceOptions invoiceOptions(const StartupSettings& settings, bool printBothUnits);

// The window's choices kept in [form2]; the defaults are the first run's.
struct InvoiceWindowPrefs {
  StockPriceRule stockPriceRule = StockPriceRule::Today;  // anbar / anbarf
  bool partialArticleSearch = true;  // jozi
  bool secondUnitDefault = false;  // v2
  bool printBothUnits = false;  // twov
  bool pricePerInvoice = true;  // selghymat: choose the price column per invoice
  bool pricePerPerson = false;  // selghymatshakhs
  bool print = true;  // chkprn
  bool printAddress = false;  // addr
  bool setSalePrices = false;  // setprc
  bool automaticEntry = false;  // chkbrcode
  bool partialPersonSearch = true;  // partialPerson
  bool personFixed = false;  // personFixed
  QString storeBarcode = QStringLiteral("1");
  bool rightPanel = true;  // pnlRight
};

// The stock-price rule is kept apart for goods going out (anbarf) and coming in (anbar).
InvoiceWindowPrefs loadInvoiceWindowPrefs(InvoiceKind kind);
// What the window stores when it closes; the rule only for a new purchase or sale.
void saveInvoiceWindowPrefs(InvoiceKind kind, const InvoiceWindowPrefs& prefs, bool storeStockPriceRule);
// The menus store their choice at once, for every window.
void saveRowDiscountMode(int mode);
void saveRememberBuyRowDiscount(bool on);

// The price column chosen for a person, kept in `form2_shakhsh_ghymat.ini`
// of the data folder (section `gen`, the person's code as key); nothing
// while none was chosen for that person (or the value is no column 0-3).
std::optional<int> rememberedPriceColumn(const QString& personCode);
void rememberPriceColumn(const QString& personCode, int column);

// Whether the person's balance prints under invoices ([form2]
// `mnuNoBalanceAlways`: true prints it); stored at once for every window.
void savePrintBalanceOnInvoice(bool print);

// The row discount mode the two menus and their automatic item give.
int rowDiscountModeFor(bool percent, bool amount, bool automatic);
