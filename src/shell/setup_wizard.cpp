/*
 * Loads and saves the answers of the wizard's pages, which live in several stores: feature
 * switches in the activation data file, balance printing in the program's ini file, shop name and
 * VAT in the main database, header and footer in text files. The first page writes a preset for
 * the chosen kind of business, and later pages read the same settings back and refine them. The
 * stores are written one after another, so what was written before an error stays.
 */
#include "shell/setup_wizard.h"

#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/data_text_files.h"
#include "shell/wizard_texts.h"

namespace wizard {

namespace {

const QString kVersion = QStringLiteral("version");
const QString kBarcode = QStringLiteral("C_Barcode");
const QString kMultiPrice = QStringLiteral("c_MultiPrice");
const QString kInstallments = QStringLiteral("C_Ghesti");
const QString kForm2 = QStringLiteral("form2");
const QString kPrintBalance = QStringLiteral("mnuNoBalanceAlways");

void writeSwitches(std::initializer_list<std::pair<QString, bool>> values) {
  // Sets just the given keys and saves once for them all; saveInventoryPage relies on this to
  // leave the installments switch alone.
  IniFile ini(activationDataPath());
  for (const auto& [key, on] : values) ini.writeBool(kVersion, key, on);
  ini.save();
}

bool readSwitch(const QString& key) { return IniFile(activationDataPath()).readBool(kVersion, key, false); }

void writePrintBalance(bool on) {
  IniFile ini(programIniPath());
  ini.writeBool(kForm2, kPrintBalance, on);
  ini.save();
}

}  // namespace

// The values stand in the order of BusinessKind's fields, so a new field needs its place in each
// row. Index 3 gives everything but barcode and installments; an index outside 0 to 4 gives all
// false.
BusinessKind businessKind(int index) {
  //                       barcode printBalance multipleInventory reorderPoint multiPrice installments
  static const BusinessKind kinds[kBusinessKindCount] = {
      {false, false, false, false, false, false},  // "مشاغل کوچک"
      {true, false, false, true, false, false},  // "سوپري"
      {false, true, false, false, false, false},  // "خرده فروشي"
      {false, true, true, true, true, false},  // "عمده فروشي"
      {false, true, false, false, false, false},  // "ساير مشاغل"
  };
  return index >= 0 && index < kBusinessKindCount ? kinds[index] : BusinessKind{};
}

void saveBusinessPage(Database& main, int kind, const QString& shopName, const QString& currentHeader) {
  // Checked before the first write, because businessKind answers a bad index with all false, which
  // would switch everything off.
  if (kind < 0 || kind >= kBusinessKindCount) throw AppError(wiztext::noJobType());
  const BusinessKind k = businessKind(kind);
  writeSwitches({{kBarcode, k.barcode}, {kMultiPrice, k.multiPrice}, {kInstallments, k.installments}});
  setMultipleInventory(k.multipleInventory);
  setSaghf(k.reorderPoint);
  writePrintBalance(k.printBalance);
  PrefMngStore(main).writeString(QStringLiteral("ireportTlt"),
                                 cutToColumn(QStringLiteral("Pref_Mng"), QStringLiteral("aValue"), shopName));
  // A header the user already has is kept; the shop name then changes only the report title.
  if (currentHeader.isEmpty()) writeDataTextFile(headerFileName(), shopName);
}

QString loadShopName(Database& main) { return PrefMngStore(main).readString(QStringLiteral("ireportTlt"), QString()); }

InventoryPage loadInventoryPage() {
  InventoryPage p;
  p.barcode = readSwitch(kBarcode);
  p.multipleInventory = getMultipleInventory();
  p.multiPrice = readSwitch(kMultiPrice);
  p.reorderPoint = getSaghf();
  // Not stored on its own: both boxes load from one switch, and since saving joins them with "or",
  // both must be cleared to turn it off.
  p.userCode = p.multiPrice;
  return p;
}

void saveInventoryPage(const InventoryPage& page) {
  writeSwitches({{kBarcode, page.barcode}, {kMultiPrice, page.multiPrice || page.userCode}});
  setMultipleInventory(page.multipleInventory);
  setSaghf(page.reorderPoint);
}

bool loadVatPage(Database& main) { return PrefMngStore(main).readBoolean(QStringLiteral("C_USE_VAT_3"), false); }

void saveVatPage(Database& main, bool vat) { PrefMngStore(main).writeBoolean(QStringLiteral("C_USE_VAT_3"), vat); }

InvoicePage loadInvoicePage() {
  // The balance is printed unless the setting says otherwise.
  return {IniFile(programIniPath()).readBool(kForm2, kPrintBalance, true), readSwitch(kInstallments)};
}

void saveInvoicePage(const InvoicePage& page) {
  writePrintBalance(page.printBalance);
  writeSwitches({{kInstallments, page.installments}});
}

HeaderFooter loadHeaderFooterPage(const QString& reportTitle) {
  HeaderFooter t{readDataTextFile(headerFileName()), readDataTextFile(footerFileName())};
  // The proposal is not written here; it reaches the file when saveHeaderFooterPage runs.
  if (t.header.isEmpty()) t.header = reportTitle;
  return t;
}

void saveHeaderFooterPage(const HeaderFooter& texts) {
  writeDataTextFile(headerFileName(), texts.header);
  writeDataTextFile(footerFileName(), texts.footer);
}

void finish() { setShowWizard(false); }

}  // namespace wizard
