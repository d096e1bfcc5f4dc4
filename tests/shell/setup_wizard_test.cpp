// The setup wizard's settings: what each kind of business sets, what each
// page stores, and what a cancelled wizard leaves.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/data_text_files.h"
#include "shell/setup_wizard.h"
#include "shell/wizard_texts.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

// Calls the wizard's page functions directly, with no window, and then looks at what they left in
// the settings files, the header and footer texts and the Pref_Mng table. Expected switches are
// mostly read from the files themselves, so a page's load function cannot hide a mistake in its
// save function. Each test gets its own temporary data folder, which exists before SetUp runs
// because it is a member of the fixture.
class WizardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadNewPrefs(false);
  }
  // A missing file or key reads as false here, so "switched off" and "never written" look the
  // same; a test that needs to see an off written must turn the switch on first.
  bool activation(const char* key) {
    return IniFile(activationDataPath()).readBool(QStringLiteral("version"), QString::fromLatin1(key), false);
  }
  // The stored value is taken as it is: despite the key's wording, true here is compared with
  // print balance being on.
  bool printBalance() {
    return IniFile(programIniPath()).readBool(QStringLiteral("form2"), QStringLiteral("mnuNoBalanceAlways"), false);
  }
  // The values are positional and must follow the field order of BusinessKind. They come from
  // three different files, so a kind that writes only some of them shows up as a difference.
  wizard::BusinessKind stored() {
    return {activation("C_Barcode"),
            printBalance(),
            IniFile(newPrefPath()).readBool(QStringLiteral("gen"), QStringLiteral("vMultipleInventory"), false),
            IniFile(newPrefPath()).readBool(QStringLiteral("gen"), QStringLiteral("vSaghf"), false),
            activation("c_MultiPrice"),
            activation("C_Ghesti")};
  }
  TempDataFolder folder_;
};

}  // namespace

TEST_P(WizardTest, EachKindOfBusinessSetsItsSwitches) {
  struct Case {
    int kind;
    wizard::BusinessKind expected;
  };
  // barcode, print balance, several warehouses, reorder point, four prices, installments
  const Case cases[] = {
      {0, {false, false, false, false, false, false}}, {1, {true, false, false, true, false, false}},
      {2, {false, true, false, false, false, false}}, {3, {false, true, true, true, true, false}},
      {4, {false, true, false, false, false, false}},
  };
  // Kind 1, for example, must keep barcode and reorder point on and write the other four off,
  // although all six were on just before.
  for (const Case& c : cases) {
    // Everything on first, so that every "off" of the kind is seen written.
    wizard::saveInventoryPage({true, true, true, true, true});
    wizard::saveInvoicePage({true, true});
    wizard::saveBusinessPage(db(), c.kind, QStringLiteral("فروشگاه"), QStringLiteral("سربرگ"));
    EXPECT_EQ(stored(), c.expected) << wiztext::jobTypes().at(c.kind).toStdString();
    // The getter must agree with the file straight after the save, without the test loading the
    // preferences again.
    EXPECT_EQ(getMultipleInventory(), c.expected.multipleInventory);
  }
  EXPECT_EQ(PrefMngStore(db()).readString(QStringLiteral("ireportTlt"), QString()), QStringLiteral("فروشگاه"));
  EXPECT_EQ(wizard::loadShopName(db()), QStringLiteral("فروشگاه"));
}

TEST_P(WizardTest, NoKindChosenStoresNothing) {
  try {
    // -1 stands for no choice in the list. The call has to throw; if it returns, FAIL() ends the
    // test.
    wizard::saveBusinessPage(db(), -1, QStringLiteral("x"), QString());
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("نوع شغل را انتخاب نمایید"));
  }
  // The refusal must come before the first write: the name "x" was passed, yet no settings file,
  // header file or shop name may be left behind.
  EXPECT_FALSE(QFile::exists(activationDataPath()));
  EXPECT_FALSE(QFile::exists(dataFileNoCase(headerFileName())));
  EXPECT_EQ(wizard::loadShopName(db()), QString());
}

TEST_P(WizardTest, TheShopNameBecomesTheHeaderOnlyWhileThereIsNone) {
  wizard::saveBusinessPage(db(), 2, QStringLiteral("فروشگاه نمونه"), QString());
  EXPECT_EQ(readDataTextFile(headerFileName()), QStringLiteral("فروشگاه نمونه"));
  // The second save brings a new name together with the existing header plus a trailing carriage
  // return; the header must still read as the first name, without that return.
  wizard::saveBusinessPage(db(), 2, QStringLiteral("نام دیگر"), QStringLiteral("فروشگاه نمونه\r"));
  EXPECT_EQ(readDataTextFile(headerFileName()), QStringLiteral("فروشگاه نمونه"));
}

TEST_P(WizardTest, PagesShowWhatWasStored) {
  wizard::saveInventoryPage({true, false, false, true, true});
  const wizard::InventoryPage p = wizard::loadInventoryPage();
  EXPECT_TRUE(p.barcode);
  EXPECT_FALSE(p.multipleInventory);
  // The manual code alone turns four prices on, and both boxes show it.
  EXPECT_TRUE(p.multiPrice);
  EXPECT_TRUE(p.userCode);
  EXPECT_TRUE(p.reorderPoint);

  wizard::saveVatPage(db(), true);
  EXPECT_TRUE(wizard::loadVatPage(db()));
  // The database keeps a switched-on VAT as the text -1, not 1.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = 'C_USE_VAT_3'")).toString(),
            QStringLiteral("-1"));
  wizard::saveInvoicePage({false, true});
  EXPECT_FALSE(wizard::loadInvoicePage().printBalance);
  EXPECT_TRUE(wizard::loadInvoicePage().installments);
}

TEST_P(WizardTest, AnEmptyHeaderFileProposesTheShopNameAndTheTextsAreWrittenAsTyped) {
  // The file exists but is empty, which has to count the same as having no header.
  folder_.writeFile(QStringLiteral("FHEADER_U.SAD"), QString());
  EXPECT_EQ(wizard::loadHeaderFooterPage(QStringLiteral("فروشگاه")).header, QStringLiteral("فروشگاه"));
  wizard::saveHeaderFooterPage({QStringLiteral("خط اول\nخط دوم"), QStringLiteral("پایان")});
  // The file of the other letter case is the same file.
  EXPECT_EQ(folder_.readFile(QStringLiteral("FHEADER_U.SAD")), QStringLiteral("خط اول\nخط دوم"));
  EXPECT_FALSE(QFile::exists(folder_.path(QStringLiteral("fheader_U.sad"))));
  EXPECT_EQ(folder_.readFile(QStringLiteral("ffooter_U.sad")), QStringLiteral("پایان"));
  // Now that the file has text, the proposed shop name is ignored.
  EXPECT_EQ(wizard::loadHeaderFooterPage(QStringLiteral("فروشگاه")).header, QStringLiteral("خط اول\nخط دوم"));
}

TEST_P(WizardTest, ACancelledWizardChangesOnlyItsOwnFlag) {
  // Writes the flag first, so that newPref.config exists and the text taken next is the one with
  // the flag on.
  setShowWizard(true);
  const QString before = folder_.readFile(QStringLiteral("newPref.config"));
  const QStringList files = QDir(dataFolder()).entryList(QDir::Files);
  const int prefRows = db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng")).toInt();
  wizard::finish();
  EXPECT_FALSE(getShowWizard());
  EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), files);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng")).toInt(), prefRows);
  QString after = folder_.readFile(QStringLiteral("newPref.config"));
  EXPECT_NE(after, before);
  // Turning each "=0" back into "=1" must give the old text exactly, so nothing but flags going
  // from 1 to 0 can have changed. The replacement alters the string in place, which is why the
  // inequality is checked before it.
  EXPECT_EQ(after.replace(QStringLiteral("=0"), QStringLiteral("=1")), before);
}

// The TEST_P bodies run only through this instantiation, which supplies the database engines as
// their parameter.
INSTANTIATE_ENGINES(WizardTest);
