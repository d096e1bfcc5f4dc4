// The invoice window's remembered choices in the program's ini file, and the
// row discount mode its menus give.

#include <gtest/gtest.h>

#include "support/temp_data_folder.h"
#include "books/startup_settings.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "invoicing/invoice_settings.h"

namespace {

// Each preference is saved under one invoice kind and read back under others, so the test shows
// which kinds share a stored stock rule and which keep their own.
TEST(InvoiceWindowSettings, ChoicesSurviveAndTheStockRuleIsKeptPerDirection) {
  TempDataFolder folder;
  InvoiceWindowPrefs fresh = loadInvoiceWindowPrefs(InvoiceKind::Sale);
  EXPECT_EQ(fresh.stockPriceRule, StockPriceRule::Today);
  EXPECT_TRUE(fresh.print);
  EXPECT_FALSE(fresh.secondUnitDefault);

  // Starts from the defaults and changes all three checked fields, so a field that was not stored
  // would come back as its default and fail below.
  InvoiceWindowPrefs p = fresh;
  p.stockPriceRule = StockPriceRule::Average;
  p.print = false;
  p.secondUnitDefault = true;
  saveInvoiceWindowPrefs(InvoiceKind::Sale, p, true);
  const InvoiceWindowPrefs sale = loadInvoiceWindowPrefs(InvoiceKind::PurchaseReturn);  // goods going out too
  EXPECT_EQ(sale.stockPriceRule, StockPriceRule::Average);
  EXPECT_FALSE(sale.print);
  EXPECT_TRUE(sale.secondUnitDefault);
  // The purchase direction still gives the default, so saving under a sale wrote nothing for it.
  EXPECT_EQ(loadInvoiceWindowPrefs(InvoiceKind::Purchase).stockPriceRule, StockPriceRule::Today);
  // Pins the stored word itself: a renamed key or word would still survive a save and load, but
  // settings files already written would no longer be understood.
  EXPECT_EQ(IniFile::read(programIniPath(), "FORM2", "anbarf"), "miyan");

  // A window that may not store its rule leaves it.
  p.stockPriceRule = StockPriceRule::NoChange;
  // With false as the last argument the rule in p, now NoChange, is not written, and the Average
  // of the first save is still read.
  saveInvoiceWindowPrefs(InvoiceKind::Sale, p, false);
  EXPECT_EQ(loadInvoiceWindowPrefs(InvoiceKind::Sale).stockPriceRule, StockPriceRule::Average);
}

// The first and third flags add up, 1 + 2 = 3, while the second gives 4 alone and 5 with the
// third.
TEST(InvoiceWindowSettings, DiscountMenusGiveTheMode) {
  TempDataFolder folder;
  EXPECT_EQ(rowDiscountModeFor(true, false, false), 1);
  EXPECT_EQ(rowDiscountModeFor(false, false, true), 2);
  EXPECT_EQ(rowDiscountModeFor(true, false, true), 3);
  EXPECT_EQ(rowDiscountModeFor(false, true, false), 4);
  EXPECT_EQ(rowDiscountModeFor(false, true, true), 5);
  // The settings object outlives this test, so the old mode is put back at the end. The checks
  // between are EXPECTs, which carry on after a failure, so the restore is still reached.
  const int before = startupSettings().rowDiscountMode;
  saveRowDiscountMode(5);
  EXPECT_EQ(startupSettings().rowDiscountMode, 5);
  EXPECT_EQ(IniFile::read(programIniPath(), "form2", "V_RowDiscount"), "5");
  EXPECT_EQ(invoiceOptions(startupSettings(), false).rowDiscountMode, 5);
  saveRowDiscountMode(before);
}

// The price column chosen for a person comes back for that person only; the
// balance menu's choice is stored at once under its inverted key.
TEST(InvoiceWindowSettings, PriceColumnPerPersonAndBalanceUnderInvoices) {
  TempDataFolder folder;
  // An unknown person gives no value rather than 0, because 0 is a real column, as person 13
  // shows.
  EXPECT_EQ(rememberedPriceColumn(QStringLiteral("12")), std::nullopt);
  rememberPriceColumn(QStringLiteral("12"), 2);
  rememberPriceColumn(QStringLiteral("13"), 0);
  EXPECT_EQ(rememberedPriceColumn(QStringLiteral("12")), 2);
  EXPECT_EQ(rememberedPriceColumn(QStringLiteral("13")), 0);
  EXPECT_EQ(IniFile::read(appFolder() + "form2_shakhsh_ghymat.ini", "gen", "12"), "2");
  // Written straight to the file, past rememberPriceColumn: a stored 9 is read as no choice
  // instead of being handed on as a column.
  IniFile::write(appFolder() + "form2_shakhsh_ghymat.ini", "gen", "14", "9");
  EXPECT_EQ(rememberedPriceColumn(QStringLiteral("14")), std::nullopt);

  const bool before = startupSettings().printBalanceOnInvoice;
  savePrintBalanceOnInvoice(false);
  EXPECT_FALSE(startupSettings().printBalanceOnInvoice);
  // The key's name says the opposite of the setting, but the value is not flipped: false is stored
  // as "0" and true as "1".
  EXPECT_EQ(IniFile::read(programIniPath(), "form2", "mnuNoBalanceAlways"), "0");
  savePrintBalanceOnInvoice(true);
  EXPECT_EQ(IniFile::read(programIniPath(), "form2", "mnuNoBalanceAlways"), "1");
  startupSettings().printBalanceOnInvoice = before;
}

}  // namespace
