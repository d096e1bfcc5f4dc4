/*
 * Moves invoice settings between the program's ini file, the startup settings in memory and the
 * plain structs that the invoice code works with. Window preferences are loaded and saved for an
 * invoice kind, but only the stock price rule depends on that kind; the rest are shared. The price
 * column remembered for a person lives in an ini file of its own, keyed by the person's code. The
 * three single-setting savers update the startup settings in memory as well as the file, so
 * options built later from those settings agree with what was stored.
 */
#include "invoicing/invoice_settings.h"

#include "books/startup_settings.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"

namespace {

const QString kForm2 = QStringLiteral("form2");

// Kinds whose goods go out and the remaining kinds keep separate rules, so changing the rule in
// one group leaves the other's as it was.
QString ruleKey(InvoiceKind kind) { return goodsGoOut(kind) ? QStringLiteral("anbarf") : QStringLiteral("anbar"); }

// These words are the stored form that ruleOf reads back, so a new rule needs its word in both
// functions; otherwise it is stored as "rooz" and comes back as Today.
QString ruleWord(StockPriceRule rule) {
  switch (rule) {
    case StockPriceRule::Average:
      return QStringLiteral("miyan");
    case StockPriceRule::NoChange:
      return QStringLiteral("nochg");
    default:
      return QStringLiteral("rooz");
  }
}

// A word that is not recognised, an empty one included, counts as Today.
StockPriceRule ruleOf(const QString& word) {
  if (word == QLatin1String("miyan")) return StockPriceRule::Average;
  if (word == QLatin1String("nochg")) return StockPriceRule::NoChange;
  return StockPriceRule::Today;
}

}  // namespace

// printBothUnits comes from the caller because it is a window preference, not part of the startup
// settings.
InvoiceOptions invoiceOptions(const StartupSettings& s, bool printBothUnits) {
  InvoiceOptions o;
  o.decimalsAllowed = s.decimalsAllowed;
  o.firstUnitPricing = s.firstUnitPricesOnly;
  o.rowDiscountMode = s.rowDiscountMode;
  o.buyPriceTolerance = s.buyPriceTolerance;
  o.sellPriceTolerance = s.sellPriceTolerance;
  o.askSellBeyondStock = s.askSellBeyondStock;
  o.rememberBuyRowDiscount = s.updateBuyRowDiscount;
  o.rowDescriptions = getInvoiceRowDesc();
  o.printBothUnits = printBothUnits;
  o.allowUnnamedInvoice = s.allowUnnamedInvoice;
  o.duplicateNumberCheck = s.checkDuplicateInvoiceNo;
  o.duplicateNumberDays = s.duplicateCheckDays;
  o.checkCreditLimit = s.checkCreditLimit;
  // Read from the ini file on each call, unlike the options copied from s.
  o.noInvoiceBeyondCredit = IniFile(programIniPath()).readBool(QStringLiteral("ExtPref"), QStringLiteral("chkNoCreditNoInvoice"), false);
  return o;
}

InvoiceWindowPrefs loadInvoiceWindowPrefs(InvoiceKind kind) {
  const IniFile ini(programIniPath());
  InvoiceWindowPrefs p;
  p.stockPriceRule = ruleOf(ini.readString(kForm2, ruleKey(kind), QStringLiteral("rooz")));
  p.partialArticleSearch = ini.readBool(kForm2, QStringLiteral("jozi"), true);
  p.secondUnitDefault = ini.readBool(kForm2, QStringLiteral("v2"), false);
  p.printBothUnits = ini.readBool(kForm2, QStringLiteral("twov"), false);
  p.pricePerInvoice = ini.readBool(kForm2, QStringLiteral("selghymat"), true);
  p.pricePerPerson = ini.readBool(kForm2, QStringLiteral("selghymatshakhs"), false);
  p.print = ini.readBool(kForm2, QStringLiteral("chkprn"), true);
  p.printAddress = ini.readBool(kForm2, QStringLiteral("addr"), false);
  p.setSalePrices = ini.readBool(kForm2, QStringLiteral("setprc"), false);
  p.automaticEntry = ini.readBool(kForm2, QStringLiteral("chkbrcode"), false);
  p.partialPersonSearch = ini.readBool(kForm2, QStringLiteral("partialPerson"), true);
  p.personFixed = ini.readBool(kForm2, QStringLiteral("personFixed"), false);
  p.storeBarcode = ini.readString(kForm2, QStringLiteral("storeBarcode"), QStringLiteral("1"));
  p.rightPanel = ini.readBool(kForm2, QStringLiteral("pnlRight"), true);
  return p;
}

void saveInvoiceWindowPrefs(InvoiceKind kind, const InvoiceWindowPrefs& p, bool storeStockPriceRule) {
  IniFile ini(programIniPath());
  // With storeStockPriceRule false the rule already in the file stays, whatever p holds.
  if (storeStockPriceRule) ini.writeString(kForm2, ruleKey(kind), ruleWord(p.stockPriceRule));
  ini.writeBool(kForm2, QStringLiteral("pnlRight"), p.rightPanel);
  ini.writeBool(kForm2, QStringLiteral("jozi"), p.partialArticleSearch);
  ini.writeBool(kForm2, QStringLiteral("v2"), p.secondUnitDefault);
  ini.writeBool(kForm2, QStringLiteral("twov"), p.printBothUnits);
  ini.writeBool(kForm2, QStringLiteral("selghymat"), p.pricePerInvoice);
  ini.writeBool(kForm2, QStringLiteral("selghymatshakhs"), p.pricePerPerson);
  ini.writeBool(kForm2, QStringLiteral("chkprn"), p.print);
  ini.writeBool(kForm2, QStringLiteral("addr"), p.printAddress);
  ini.writeBool(kForm2, QStringLiteral("setprc"), p.setSalePrices);
  ini.writeBool(kForm2, QStringLiteral("chkbrcode"), p.automaticEntry);
  ini.save();
}

namespace {
QString personPriceFile() { return appFolder() + QStringLiteral("form2_shakhsh_ghymat.ini"); }
}  // namespace

// Gives a column only when the stored text parses as a number from 0 to 3. A stored "2" gives 2,
// while "7", "-1" or a missing entry gives nothing, leaving the choice to the caller.
std::optional<int> rememberedPriceColumn(const QString& personCode) {
  if (personCode.isEmpty()) return std::nullopt;
  int column = -1;
  if (!IniFile::parseInt(IniFile::read(personPriceFile(), QStringLiteral("gen"), personCode), &column)) return std::nullopt;
  if (column < 0 || column > 3) return std::nullopt;
  return column;
}

void rememberPriceColumn(const QString& personCode, int column) {
  // A negative column writes nothing, so the person's earlier entry survives.
  if (personCode.isEmpty() || column < 0) return;
  IniFile::write(personPriceFile(), QStringLiteral("gen"), personCode, QString::number(column));
}

void savePrintBalanceOnInvoice(bool print) {
  startupSettings().printBalanceOnInvoice = print;
  IniFile::write(programIniPath(), kForm2, QStringLiteral("mnuNoBalanceAlways"), print ? QStringLiteral("1") : QStringLiteral("0"));
}

void saveRowDiscountMode(int mode) {
  startupSettings().rowDiscountMode = mode;
  IniFile::write(programIniPath(), kForm2, QStringLiteral("V_RowDiscount"), QString::number(mode));
}

void saveRememberBuyRowDiscount(bool on) {
  startupSettings().updateBuyRowDiscount = on;
  // The key's spelling is part of the stored format; a corrected spelling would no longer match
  // entries already in the file.
  IniFile::write(programIniPath(), kForm2, QStringLiteral("V_RowDiscoundBuy"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Folds the three switches into one mode from 1 to 5. Percent wins when both percent and amount
// are set, and automatic counts only beside one of them: percent with automatic gives 3, amount
// alone 4, automatic alone 2.
int rowDiscountModeFor(bool percent, bool amount, bool automatic) {
  if (percent) return automatic ? 3 : 1;
  if (amount) return automatic ? 5 : 4;
  return 2;
}
