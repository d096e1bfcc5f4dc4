#include <gtest/gtest.h>

#include "foundation/db/database.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

// ---------------------------------------------------------------- Pref_Mng

class PrefMngTest : public EngineTest {};

TEST_P(PrefMngTest, BooleansAreStoredAsMinusOneAndZero) {
  PrefMngStore prefs(db());
  EXPECT_FALSE(prefs.readBoolean(QStringLiteral("C_USE_VAT_3"), false));
  prefs.writeBoolean(QStringLiteral("C_USE_VAT_3"), true);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = ?"), {QStringLiteral("C_USE_VAT_3")})
                .toString(),
            QStringLiteral("-1"));
  EXPECT_TRUE(prefs.readBoolean(QStringLiteral("C_USE_VAT_3"), false));
  prefs.writeBoolean(QStringLiteral("C_USE_VAT_3"), false);
  EXPECT_FALSE(prefs.readBoolean(QStringLiteral("C_USE_VAT_3"), true));
  // Writing an existing key changes its row and adds none.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey = ?"), {QStringLiteral("C_USE_VAT_3")})
                .toInt(),
            1);
}

TEST_P(PrefMngTest, ReadsConvertStoredTextsAndRaiseOnBadOnes) {
  PrefMngStore prefs(db());
  EXPECT_EQ(prefs.readString(QStringLiteral("iprename"), QString()), QString());
  EXPECT_EQ(prefs.readString(QStringLiteral("iccurrr"), QStringLiteral("ریال")), QStringLiteral("ریال"));
  prefs.writeString(QStringLiteral("a"), QStringLiteral("1"));
  prefs.writeString(QStringLiteral("b"), QStringLiteral("TRUE"));
  prefs.writeString(QStringLiteral("c"), QStringLiteral("بله"));
  prefs.writeInt(QStringLiteral("MARGINLEFT"), -25);
  EXPECT_TRUE(prefs.readBoolean(QStringLiteral("a"), false));
  EXPECT_TRUE(prefs.readBoolean(QStringLiteral("b"), false));
  EXPECT_THROW(prefs.readBoolean(QStringLiteral("c"), false), AppError);
  EXPECT_THROW(prefs.readInt(QStringLiteral("c"), 0), AppError);
  EXPECT_EQ(prefs.readInt(QStringLiteral("MARGINLEFT"), 0), -25);
  EXPECT_EQ(prefs.readInt(QStringLiteral("missing"), 12), 12);
}

TEST_P(PrefMngTest, InstanceNeedsTheMainConnectionAndSeesOtherComputersWrites) {
  PrefMngStore::setMainConnection(nullptr);
  EXPECT_THROW(PrefMngStore::getInstance(), AppError);
  PrefMngStore::setMainConnection(&db());
  auto other = openAnother();
  PrefMngStore(*other).writeString(QStringLiteral("ireportTlt"), QStringLiteral("عنوان"));
  // Nothing is cached: the value written elsewhere is read at once.
  EXPECT_EQ(PrefMngStore::getInstance().readString(QStringLiteral("ireportTlt"), QString()), QStringLiteral("عنوان"));
  PrefMngStore::setMainConnection(nullptr);
}

INSTANTIATE_ENGINES(PrefMngTest);

// ---------------------------------------------------------------- tbl_Pref

TEST(PrefDb, CreatedWhenMissingAndSurvivesARestart) {
  TempDataFolder folder;
  const QString path = folder.path(QStringLiteral("pref.db"));
  {
    bool created = false;
    auto db = openSettingsDatabase(path, &created);
    EXPECT_TRUE(created);
    // A missing pair reads "0", not an empty text.
    EXPECT_EQ(readPref(*db, QStringLiteral("pref"), 9), QStringLiteral("0"));
    writePref(*db, QStringLiteral("-1"), QStringLiteral("pref"), 13);
    writePref(*db, QStringLiteral("0"), QStringLiteral("pref"), 13);
    writePref(*db, QStringLiteral("<="), QStringLiteral("pref"), 14);
    writePref(*db, QStringLiteral("x"), QStringLiteral("prnpref"), 14);
  }
  bool created = true;
  auto db = openSettingsDatabase(path, &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(readPref(*db, QStringLiteral("pref"), 13), QStringLiteral("0"));
  EXPECT_EQ(readPref(*db, QStringLiteral("pref"), 14), QStringLiteral("<="));
  EXPECT_EQ(readPref(*db, QStringLiteral("prnpref"), 14), QStringLiteral("x"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref")).toInt(), 3);
}

TEST(PrefDb, BackupPasswordIsAHashKeptAsTyped) {
  TempDataFolder folder;
  auto db = openSettingsDatabase(folder.path(QStringLiteral("pref.db")));
  EXPECT_FALSE(hasBackupPassword(*db));  // a new store, where the record reads "0"
  setBackupPassword(*db, QStringLiteral("Secret رمز"));
  const QString stored = readPref(*db, QStringLiteral("pref"), 12);
  EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));
  EXPECT_TRUE(hasBackupPassword(*db));
  EXPECT_TRUE(checkBackupPassword(*db, QStringLiteral("Secret رمز")));
  EXPECT_FALSE(checkBackupPassword(*db, QStringLiteral("secret رمز")));  // case counts
  EXPECT_FALSE(checkBackupPassword(*db, QString()));
  // A second hash of the same password has its own salt.
  setBackupPassword(*db, QStringLiteral("Secret رمز"));
  EXPECT_NE(readPref(*db, QStringLiteral("pref"), 12), stored);
  setBackupPassword(*db, QString());
  EXPECT_FALSE(hasBackupPassword(*db));
  EXPECT_FALSE(checkBackupPassword(*db, QString()));
}

// ---------------------------------------------------------------- newPref.config

TEST(NewPref, EmptyFolderGivesTheDefaultsOfEachEdition) {
  TempDataFolder folder;
  loadNewPrefs(false);
  EXPECT_TRUE(getMultipleInventory());
  loadNewPrefs(true);
  EXPECT_FALSE(getMultipleInventory());
  EXPECT_EQ(getLastMarketerCalcIndex(), 3);
  EXPECT_EQ(getBarcodeFormat(), 0);
  EXPECT_EQ(getLastBankQuickTransfer(), QString());
  for (bool v : {getSaghf(), getShowQuickTransfer(), getShowNewYearHint(),
                 getBuyRowDiscountAsIncome(), getPrintMarketer(), getShowWizard(), getValidateFarsi(), getAutoShowHlp(),
                 isTTMSRepDisabled()})
    EXPECT_TRUE(v);
  for (bool v : {getQuickDiscount(), getDistributionDiscount(), getTTMSRepEnabled(), getPrintVATSeparately(),
                 getPrintOwnerInfo(), getPrintPersonTTMSInfo(), getInvoiceRowDesc(), getReadBarcodeByKilo(),
                 getForm2VariableFooter(), getChangeInvoiceDatePrn(), getShowEnsureFA(), getAutoDLInstall()})
    EXPECT_FALSE(v);
}

TEST(NewPref, SettersWriteTheFileAtOnceAndSurviveARestart) {
  TempDataFolder folder;
  loadNewPrefs(false);
  setQuickDiscount(true);
  EXPECT_TRUE(getQuickDiscount());
  EXPECT_EQ(folder.readFile(QStringLiteral("newPref.config")), QStringLiteral("[gen]\nvQuickDiscount=1\n"));
  setBarcodeFormat(1);
  setLastBankQuickTransfer(QStringLiteral("ملت"));
  setShowWizard(false);
  loadNewPrefs(false);  // a restart
  EXPECT_TRUE(getQuickDiscount());
  EXPECT_EQ(getBarcodeFormat(), 1);
  EXPECT_EQ(getLastBankQuickTransfer(), QStringLiteral("ملت"));
  EXPECT_FALSE(getShowWizard());
}

TEST(NewPref, HandEditsCountForUncachedKeysAtOnceAndWordsReadAsDefault) {
  TempDataFolder folder;
  folder.writeFile(QStringLiteral("newPref.config"),
                   QStringLiteral("[GEN]\nVSAGHF=yes\nvShowNewYearHint=0\nautoshowhlp=0\n"));
  loadNewPrefs(false);
  EXPECT_TRUE(getSaghf());  // a word is the key's default
  EXPECT_FALSE(getShowNewYearHint());
  EXPECT_FALSE(getAutoShowHlp());
  folder.writeFile(QStringLiteral("newPref.config"), QStringLiteral("[gen]\nvShowNewYearHint=1\nAutoShowHlp=1\n"));
  EXPECT_FALSE(getShowNewYearHint());  // cached until the next start
  EXPECT_TRUE(getAutoShowHlp());
}

TEST(NewPref, FailedWriteChangesNeitherMemoryNorFile) {
  TempDataFolder folder;
  loadNewPrefs(false);
  // A folder in the file's place makes the write fail.
  QDir().mkpath(folder.path(QStringLiteral("newPref.config")));
  EXPECT_THROW(setPrintMarketer(false), AppError);
  EXPECT_TRUE(getPrintMarketer());
}
