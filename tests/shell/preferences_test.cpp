// The preferences window's settings: every control against the store and key
// it is kept in, as the settings are laid down for the window, on both engines.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "invoicing/invoice_settings.h"
#include "shell/preference_texts.h"
#include "shell/preferences.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

// Selects how PreferencesTest::stored reads a row back. Pref and PrnPref are two tables of the
// same settings database, PrefMng is a table of the books, Ini and NewPref are ini files, and File
// is a whole text file in the data folder.
enum class Where { Pref, PrnPref, Ini, PrefMng, NewPref, File };

// One row gives both directions of the check: value is put into the window's map before saving,
// and stored is the text expected in the store afterwards. They differ wherever saving converts,
// as with a ticked box that becomes "-1" or a memo whose line breaks become CR LF.
struct Expect {
  const char* control;
  // The type counts as well as the content, because the value is also compared with what a later
  // load returns: a bool for a tick box, text for an edit, an int for a combo box kept by its
  // index.
  QVariant value;  // what the control is set to
  Where where;
  // Read for Where::Ini alone and left empty in the other rows; NewPref rows use the fixed section
  // "gen".
  const char* section;  // ini section
  // For Pref and PrnPref this must be a decimal number: it goes through toInt, which gives 0 for
  // anything else, so a mistyped key would quietly check record 0.
  const char* key;  // key, file name, or the record number as text
  // Compared exactly, including the CR LF that closes the last line of a text file.
  QString stored;  // the text the store must then hold
};

QVariant on() { return true; }
QVariant off() { return false; }
QVariant t(const char* s) { return QString::fromUtf8(s); }

// The mapping as laid down for the window, written out here on its own.
const std::vector<Expect>& mapping() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The texts for "ticked" differ by store: most tick boxes in "pref" write "-1", record 0 writes
  // "True", and the ini files write "1". The font style boxes turn this round: ticked writes the
  // style's own number, so bold gives "0", and "-1" there means unticked. Records "pref" 12 and
  // "prnpref" 3 have no row because the password and the copies have their own tests.
  static const std::vector<Expect> m = {
      // "pref", the program tab
      {"chkashary", on(), Where::Pref, "", "0", "True"},
      {"chkfaknum", on(), Where::Pref, "", "1", "-1"},
      {"edtdaysoffaktor", t("12"), Where::Pref, "", "2", "12"},
      {"chkasnad", on(), Where::Pref, "", "3", "-1"},
      {"edtasnad", t("30"), Where::Pref, "", "4", "30"},
      {"chksellundef", on(), Where::Pref, "", "5", "-1"},
      {"edtdifferbuy", t("5"), Where::Pref, "", "6", "5"},
      {"edtdiffersell", t("7.5"), Where::Pref, "", "7", "7.5"},
      {"chkmess", on(), Where::Pref, "", "8", "-1"},
      {"edtcode_economic", t("411111111111"), Where::Pref, "", "9", "411111111111"},
      {"chkhover", on(), Where::Pref, "", "10", "-1"},
      {"chkautosave", on(), Where::Pref, "", "11", "-1"},
      {"chksanmj", on(), Where::Pref, "", "13", "-1"},
      {"cmbsanmj", t("<"), Where::Pref, "", "14", "<"},
      {"chkbankmj", on(), Where::Pref, "", "15", "-1"},
      {"cmbbankmj", t("<="), Where::Pref, "", "16", "<="},
      {"chkv1", on(), Where::Pref, "", "17", "-1"},
      // "prnpref", the print tab
      {"btnpg", t("9"), Where::PrnPref, "", "0", "9"},
      {"edtmargin", t("۱,۲۰۰"), Where::PrnPref, "", "1", "1200"},
      {"edtbmargin", t("15"), Where::PrnPref, "", "2", "15"},
      {"invoiceFontName", t("Vazirmatn"), Where::PrnPref, "", "4", "Vazirmatn"},
      {"invoiceFontSize", t("12"), Where::PrnPref, "", "5", "12"},
      {"invoiceFontBold", on(), Where::PrnPref, "", "6", "0"},
      {"invoiceFontItalic", off(), Where::PrnPref, "", "7", "-1"},
      {"invoiceFontUnderline", on(), Where::PrnPref, "", "8", "2"},
      {"invoiceFontStrikeOut", on(), Where::PrnPref, "", "9", "3"},
      {"chkbold", on(), Where::PrnPref, "", "10", "0"},
      {"chkitalic", on(), Where::PrnPref, "", "11", "1"},
      {"chkunderline", off(), Where::PrnPref, "", "12", "-1"},
      {"chkstrike", on(), Where::PrnPref, "", "13", "3"},
      {"edtdpi", t("300"), Where::PrnPref, "", "14", "300"},
      {"edtleftspc", t("20"), Where::PrnPref, "", "15", "20"},
      {"edttopspc", t("45"), Where::PrnPref, "", "16", "45"},
      {"chkprnpg", on(), Where::PrnPref, "", "17", "-1"},
      {"chkwcode", on(), Where::PrnPref, "", "18", "-1"},
      {"chkwtime", on(), Where::PrnPref, "", "19", "-1"},
      {"chkecmcode", on(), Where::PrnPref, "", "20", "-1"},
      // Pref_Mng
      {"edtMarginLeft", t("33"), Where::PrefMng, "", "MARGINLEFT", "33"},
      {"chkPrintDaraee", on(), Where::PrefMng, "", "CPrintDaraee", "-1"},
      {"chkOnlyGrid", on(), Where::PrefMng, "", "C_ONLY_LOAD_GRIDS", "-1"},
      {"cmbArticleCodeIx", 2, Where::PrefMng, "", "CPrintArticleCodeIx", "2"},
      {"EdtPreName", t("جناب"), Where::PrefMng, "", "iprename", "جناب"},
      {"edtReportTitle", t("فروشگاه نمونه"), Where::PrefMng, "", "ireportTlt", "فروشگاه نمونه"},
      {"cmbcurr", t("تومان"), Where::PrefMng, "", "iccurrr", "تومان"},
      // the program's ini file
      {"chkprw", on(), Where::Ini, "PrnPref", "prw", "1"},
      {"chktltline", off(), Where::Ini, "PrnPref", "tltline", "0"},
      {"chkcolorhrd", off(), Where::Ini, "PrnPref", "colorhdr", "0"},
      {"chkRoll", off(), Where::Ini, "PrnPref", "roll_paper", "0"},
      {"edttmargin", t("60"), Where::Ini, "PrnPref", "ccttopm", "60"},
      {"cmbPaymentStyle", 1, Where::Ini, "PrnPref", "VPaymentStyle", "1"},
      {"chkTotalItemInInvoice", on(), Where::Ini, "PrnPref", "totalItems", "1"},
      {"chkPrnPayment", off(), Where::Ini, "PrnPref", "CPrintPayement22", "0"},
      {"pgw", t("800"), Where::Ini, "PrnPref", "pgw", "800"},
      {"pgh", t("1200"), Where::Ini, "PrnPref", "pgh", "1200"},
      {"chkautoupdate", off(), Where::Ini, "ExtPref", "autoupdate", "0"},
      {"edtCFirstHL", t("10"), Where::Ini, "ExtPref", "FirstHL", "10"},
      {"cmbalign", 0, Where::Ini, "ExtPref", "fntfotal", "0"},
      {"chkSellMore", off(), Where::Ini, "ExtPref", "chkSellMore", "0"},
      {"chkUpperLimit", on(), Where::Ini, "ExtPref", "chkUpperLimit", "1"},
      {"chkNoCreditNoInvoice", on(), Where::Ini, "ExtPref", "chkNoCreditNoInvoice", "1"},
      {"chkPrintInAlpha", on(), Where::Ini, "ExtPref", "chkPrintInAlpha", "1"},
      {"chkSecMonitor", on(), Where::Ini, "ExtPref", "chkSecMonitor", "1"},
      {"Kedtwidth", t("80"), Where::Ini, "ExtPref", "kgwidth", "80"},
      {"KEdtLeft", t("5"), Where::Ini, "ExtPref", "kgleft", "5"},
      {"KedtTop", t("6"), Where::Ini, "ExtPref", "kgtop", "6"},
      {"KEdtw2", t("100"), Where::Ini, "ExtPref", "kgw2", "100"},
      {"KEdtL2", t("70"), Where::Ini, "ExtPref", "kgL2", "70"},
      {"KEdtAL2", t("3"), Where::Ini, "ExtPref", "kgAL2", "3"},
      {"KEdtAT2", t("4"), Where::Ini, "ExtPref", "kgAT2", "4"},
      // newPref.config
      {"chkVATSeparately", on(), Where::NewPref, "", "vPrintVATSeparately", "1"},
      {"chkPrnOwnerInfo", on(), Where::NewPref, "", "vPrintOwnerInfo", "1"},
      {"chkPrnFullCustInfo", on(), Where::NewPref, "", "vPrintPersonTTMSInfo", "1"},
      {"chkPrintMarketer", on(), Where::NewPref, "", "vPrintMarketer", "1"},
      {"chkDistributionDiscount", on(), Where::NewPref, "", "vDistributionDiscount", "1"},
      {"chkNewYearHint", off(), Where::NewPref, "", "vShowNewYearHint", "0"},
      {"chkAutoDLInstall", on(), Where::NewPref, "", "vAutoDLInstall", "1"},
      // text files
      {"Memo1", t("فروشگاه نمونه\nتلفن ۱۲۳"), Where::File, "", "fheader_U.sad", "فروشگاه نمونه\r\nتلفن ۱۲۳\r\n"},
      {"Memo2", t("با تشکر"), Where::File, "", "ffooter_U.sad", "با تشکر\r\n"},
      {"KMemoMid", t("میانه\nدوم"), Where::File, "", "midtxt.txt", "میانه\r\nدوم\r\n"},
  };
  return m;
}

// Controls that are not stored one to one; their own tests follow.
const QStringList kSpecial = {QStringLiteral("edtpasssave"), QStringLiteral("edtfix"),
                              QStringLiteral("backgroundPicture")};

// Gives each test its own data folder and settings database next to the books of the engine under
// test, so records written by one test are not found by the next.
class PreferencesTest : public EngineTest {
 protected:
  // The base class goes first because ctx and stored need its db(). The flags of newPref.config
  // are read through free functions such as getPrintMarketer, so they are shared by the tests of
  // the process and are loaded anew here.
  void SetUp() override {
    EngineTest::SetUp();
    prefDb_ = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
    loadNewPrefs(false);
  }
  // Made afresh for each call, with runtimeDefaults left empty; a test that needs those defaults
  // keeps its own copy and fills it in. It dereferences prefDb_, so it can be called only after
  // SetUp.
  prefs::Context ctx() { return prefs::Context{db(), *prefDb_, {}}; }
  // Reads the store directly and not through prefs::load. If saving and loading shared the same
  // wrong key, a round trip would still succeed, and only this reading would show it.
  QString stored(const Expect& e) {
    const QString key = QString::fromUtf8(e.key);
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when Where gains a value.
    switch (e.where) {
      case Where::Pref: return readPref(*prefDb_, QStringLiteral("pref"), key.toInt());
      case Where::PrnPref: return readPref(*prefDb_, QStringLiteral("prnpref"), key.toInt());
      case Where::Ini: return IniFile::read(programIniPath(), QString::fromLatin1(e.section), key);
      case Where::PrefMng:
        return db().scalar(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = ?"), {key}).toString();
      case Where::NewPref: return IniFile::read(newPrefPath(), QStringLiteral("gen"), key);
      case Where::File: return folder_.readFile(key);
    }
    // Each enumerator returns above, so this is reached only by a value outside the enum; it gives
    // a null string.
    return {};
  }
  // Declared before prefDb_ on purpose or not, the order matters: members are destroyed in
  // reverse, so the settings database is closed while the folder that holds its file still exists.
  TempDataFolder folder_;
  std::unique_ptr<Database> prefDb_;
};

}  // namespace

// Works in three steps: each field of the window must have a row or be listed in kSpecial, then
// all rows are saved at once and checked in their stores, and last a new load must give the values
// back. Saving everything together also shows two controls that write over each other's key.
TEST_P(PreferencesTest, EachControlWritesItsStoreAndKeyAndReadsBack) {
  // Every control of the window is in the table above.
  for (const prefs::Field& f : prefs::fields()) {
    // The check runs from the window to the table, so a newly added control fails here until it
    // gets a row in mapping() or a place in kSpecial with a test of its own.
    const QString control = QLatin1String(f.control);
    const bool listed = std::any_of(mapping().begin(), mapping().end(),
                                    [&](const Expect& e) { return control == QLatin1String(e.control); });
    EXPECT_TRUE(listed || kSpecial.contains(control)) << f.control;
  }
  // Starting from a full load gives saveAll a value for the controls without a row too, such as
  // the radio buttons; the rows then replace only their own entries.
  prefs::Loaded loaded = prefs::load(ctx());
  for (const Expect& e : mapping()) loaded.values.insert(QString::fromLatin1(e.control), e.value);
  // Nothing hands this object to saveAll, so it has to exist before the call for the message to be
  // recorded in it.
  ScriptedMessages m;
  prefs::saveAll(ctx(), loaded.values, loaded.fonts);
  EXPECT_TRUE(m.wasShown(preftext::saved()));
  // Both sides are turned into UTF-8 so that a failure prints readable Persian text, and e.control
  // names the row.
  for (const Expect& e : mapping()) EXPECT_EQ(stored(e).toStdString(), e.stored.toStdString()) << e.control;

  // Reopened, the window shows what was saved.
  const prefs::Loaded again = prefs::load(ctx());
  for (const Expect& e : mapping()) {
    QVariant expected = e.value;
    // The margin is typed with Persian digits and a separator, "۱,۲۰۰", but is stored as the plain
    // number 1200. It therefore comes back in its stored form, while every other row returns
    // exactly what was entered.
    if (QLatin1String(e.control) == QLatin1String("edtmargin")) expected = QStringLiteral("1200");
    EXPECT_EQ(again.values.value(QString::fromLatin1(e.control)), expected) << e.control;
  }
  // The flags kept in memory follow the file.
  EXPECT_TRUE(getPrintMarketer());
  // One flag was saved on and the other off, so flags stuck at a single value could not satisfy
  // both checks.
  EXPECT_FALSE(getShowNewYearHint());
}

// A refused save must leave the whole tab untouched, not just the background. The test changes one
// unrelated control together with the invalid choice and looks for traces of either.
TEST_P(PreferencesTest, ABackgroundChoiceWithoutAPictureWritesNothingOfTheProgramTab) {
  // The path is stored as one line ending in CR LF; the load drops the line ending and selects the
  // picture option because the file names a picture.
  folder_.writeFile(QStringLiteral("backg.sad"), QStringLiteral("/pictures/old.jpg\r\n"));
  prefs::Loaded loaded = prefs::load(ctx());
  EXPECT_TRUE(loaded.values.value(QStringLiteral("radPicture")).toBool());
  EXPECT_EQ(loaded.values.value(QStringLiteral("backgroundPicture")).toString(), QStringLiteral("/pictures/old.jpg"));
  // This box is the witness: had the tab been written before the refusal, record 1 of "pref" would
  // hold "-1" below instead of "0".
  loaded.values.insert(QStringLiteral("chkfaknum"), true);
  loaded.values.insert(QStringLiteral("backgroundPicture"), QString());
  ScriptedMessages m;
  EXPECT_FALSE(prefs::saveProgramTab(ctx(), loaded.values, loaded.fonts));
  EXPECT_EQ(m.last(), QStringLiteral("هیچ عكسی برای زمینه تعیین نشده"));
  EXPECT_EQ(readPref(*prefDb_, QStringLiteral("pref"), 1), QStringLiteral("0"));
  EXPECT_EQ(folder_.readFile(QStringLiteral("backg.sad")), QStringLiteral("/pictures/old.jpg\r\n"));
  // No picture at all empties the file; a picked one is its line.
  loaded.values.insert(QStringLiteral("radPicture"), false);
  // The radio buttons are independent entries in the map. Nothing here clears one when another is
  // set, so a test has to change both.
  loaded.values.insert(QStringLiteral("radNoBackground"), true);
  EXPECT_TRUE(prefs::saveProgramTab(ctx(), loaded.values, loaded.fonts));
  EXPECT_EQ(folder_.readFile(QStringLiteral("backg.sad")), QString());
  // The tick that the refused save left out is still in the map and is written now that the
  // background choice is valid.
  EXPECT_EQ(readPref(*prefDb_, QStringLiteral("pref"), 1), QStringLiteral("-1"));
}

// Record 3 of "prnpref" carries two meanings: "-1" stands for variable copies, and a count stands
// for a fixed number. The test saves each kind and checks the text that results.
TEST_P(PreferencesTest, VariableCopiesStoreMinusOneAndReopenWithTheCountDisabled) {
  prefs::Loaded loaded = prefs::load(ctx());
  EXPECT_TRUE(loaded.values.value(QStringLiteral("radfix")).toBool());
  loaded.values.insert(QStringLiteral("radvar"), true);
  loaded.values.insert(QStringLiteral("radfix"), false);
  // A count left in the edit must not win over the variable option: "3" is entered, yet the record
  // becomes "-1".
  loaded.values.insert(QStringLiteral("edtfix"), QStringLiteral("3"));
  ScriptedMessages m;
  prefs::savePrintTabs(ctx(), loaded.values);
  EXPECT_EQ(readPref(*prefDb_, QStringLiteral("prnpref"), 3), QStringLiteral("-1"));
  const prefs::Loaded again = prefs::load(ctx());
  EXPECT_TRUE(again.values.value(QStringLiteral("radvar")).toBool());
  EXPECT_FALSE(again.values.value(QStringLiteral("radfix")).toBool());
  EXPECT_EQ(again.values.value(QStringLiteral("edtfix")).toString(), QStringLiteral("-1"));
  // A fixed count is stored as a whole number.
  loaded.values.insert(QStringLiteral("radvar"), false);
  loaded.values.insert(QStringLiteral("radfix"), true);
  // The sign is dropped, so "-2" is stored as "2". A negative count kept as typed could be
  // mistaken for the "-1" that marks variable copies.
  loaded.values.insert(QStringLiteral("edtfix"), QStringLiteral("-2"));
  prefs::savePrintTabs(ctx(), loaded.values);
  EXPECT_EQ(readPref(*prefDb_, QStringLiteral("prnpref"), 3), QStringLiteral("2"));
}

// The tick box and the edit together decide the outcome: ticked with text sets a password, ticked
// with an empty edit keeps the present one, and unticked removes it. The three saves below go
// through these cases in that order.
TEST_P(PreferencesTest, TheBackupPasswordIsSetAsAHashAndNeverShownBack) {
  prefs::Loaded loaded = prefs::load(ctx());
  EXPECT_FALSE(loaded.values.value(QStringLiteral("CheckBox2")).toBool());
  loaded.values.insert(QStringLiteral("CheckBox2"), true);
  loaded.values.insert(QStringLiteral("edtpasssave"), QStringLiteral("Sec-Ret"));
  ScriptedMessages m;
  ASSERT_TRUE(prefs::saveProgramTab(ctx(), loaded.values, loaded.fonts));
  EXPECT_TRUE(isSecretHash(readPref(*prefDb_, QStringLiteral("pref"), 12)));
  EXPECT_TRUE(checkBackupPassword(*prefDb_, QStringLiteral("Sec-Ret")));
  // The same letters in another case must be refused, so the password may not be folded to one
  // case before hashing or checking.
  EXPECT_FALSE(checkBackupPassword(*prefDb_, QStringLiteral("sec-ret")));

  // Reopened: ticked, the edit empty; saving with the edit untouched keeps it.
  prefs::Loaded again = prefs::load(ctx());
  EXPECT_TRUE(again.values.value(QStringLiteral("CheckBox2")).toBool());
  EXPECT_EQ(again.values.value(QStringLiteral("edtpasssave")).toString(), QString());
  // The edit is empty after a load, so an empty text with the box ticked has to mean "unchanged";
  // otherwise each save of this tab would wipe or replace the password.
  ASSERT_TRUE(prefs::saveProgramTab(ctx(), again.values, again.fonts));
  EXPECT_TRUE(checkBackupPassword(*prefDb_, QStringLiteral("Sec-Ret")));
  // Unticked: no password any more.
  again.values.insert(QStringLiteral("CheckBox2"), false);
  // The edit is as empty as in the save before; only the box differs, so it alone causes the
  // removal.
  ASSERT_TRUE(prefs::saveProgramTab(ctx(), again.values, again.fonts));
  EXPECT_FALSE(hasBackupPassword(*prefDb_));
}

// A changed font is not enough to be written; its name must also be in the confirmed list. The
// list and footer fonts are changed and confirmed, while the forms font is changed but left
// unconfirmed.
TEST_P(PreferencesTest, FontsAreWrittenOnlyWhenTheirDialogWasConfirmed) {
  prefs::Loaded loaded = prefs::load(ctx());
  loaded.fonts.fonts[QStringLiteral("listFont")].name = QStringLiteral("Vazirmatn");
  loaded.fonts.fonts[QStringLiteral("formsFont")].name = QStringLiteral("Sahel");
  loaded.fonts.fonts[QStringLiteral("footerFont")].size = 14;
  loaded.fonts.confirmed << QStringLiteral("listFont") << QStringLiteral("footerFont");
  ScriptedMessages m;
  prefs::saveAll(ctx(), loaded.values, loaded.fonts);
  const IniFile ini(programIniPath());
  EXPECT_EQ(ini.readString(QStringLiteral("lvsFont"), QStringLiteral("name")), QStringLiteral("Vazirmatn"));
  // The key's absence is tested rather than its value, which also catches a save that writes the
  // old font back unasked.
  EXPECT_FALSE(ini.hasKey(QStringLiteral("frmsFont"), QStringLiteral("name")));
  EXPECT_EQ(ini.readInt(QStringLiteral("ExtPref"), QStringLiteral("FotSize"), 0), 14);
  EXPECT_FALSE(ini.hasKey(QStringLiteral("ExtPref"), QStringLiteral("HdrFnt")));
  // The confirmed font must also come back through a load, not only stand in the ini file.
  EXPECT_EQ(prefs::load(ctx()).fonts.fonts.value(QStringLiteral("listFont")).name, QStringLiteral("Vazirmatn"));
}

// Covers three sources of a default: fixed values of the window, values taken from the start-up
// settings, and one control that falls back on another control's record.
TEST_P(PreferencesTest, DefaultsOfAnEmptyInstallation) {
  prefs::Context c = ctx();
  StartupSettings s;
  s.reportTitle = QStringLiteral("عنوان");
  s.printSettlement = false;
  // The start-up fields must be set before this call, since the title and the settlement box
  // expected below come from them.
  c.runtimeDefaults = prefs::runtimeDefaultsFrom(s);
  // This is the record of edtmargin. Nothing is written for edtMarginLeft, so its expected "25"
  // can only come from here.
  writePref(*prefDb_, QStringLiteral("25"), QStringLiteral("prnpref"), 1);
  const prefs::Values v = prefs::load(c).values;
  EXPECT_EQ(v.value(QStringLiteral("chkashary")).toBool(), false);
  EXPECT_EQ(v.value(QStringLiteral("edtdaysoffaktor")).toString(), QStringLiteral("0"));
  EXPECT_EQ(v.value(QStringLiteral("chkautoupdate")).toBool(), true);
  EXPECT_EQ(v.value(QStringLiteral("edtCFirstHL")).toString(), QStringLiteral("8"));
  EXPECT_EQ(v.value(QStringLiteral("cmbalign")).toInt(), 2);
  EXPECT_EQ(v.value(QStringLiteral("edttmargin")).toString(), QStringLiteral("50"));
  EXPECT_EQ(v.value(QStringLiteral("KEdtL2")).toString(), QStringLiteral("150"));
  EXPECT_EQ(v.value(QStringLiteral("EdtPreName")).toString(), QStringLiteral("آقای/شرکت"));
  EXPECT_EQ(v.value(QStringLiteral("cmbcurr")).toString(), QStringLiteral("ریال"));
  EXPECT_EQ(v.value(QStringLiteral("edtReportTitle")).toString(), QStringLiteral("عنوان"));
  EXPECT_EQ(v.value(QStringLiteral("chkPrnPayment")).toBool(), false);
  // The left margin defaults to the right one.
  EXPECT_EQ(v.value(QStringLiteral("edtMarginLeft")).toString(), QStringLiteral("25"));
}

// "استفاده از اعشار" ("pref" 0) is written "True" or "False". Every reader of
// the record reads any stored text alike: the start-up load (which every
// amount field, rounding and invoice follows), the preferences window, and the
// invoice options built from the loaded settings. A text that is no Boolean
// means no decimals, even after a load that had them on, and stops the load.
TEST_P(PreferencesTest, EveryReaderReadsTheDecimalsRecordAlike) {
  // The field readable tells a proper "no" from a text that cannot be understood: both give no
  // decimals, but only the second makes set_const throw.
  struct Case {
    const char* stored;
    bool decimals;
    bool readable;
  };
  // Case and surrounding spaces do not matter, so "TRUE" and " true " both count as yes, and "-1"
  // and "0" are accepted as numbers. The match is on the whole text: "FALSE!" is unreadable
  // although it begins with a valid word.
  const Case cases[] = {{"True", true, true},   {"False", false, true}, {"-1", true, true},
                        {"0", false, true},     {"TRUE", true, true},   {"false", false, true},
                        {" true ", true, true}, {"yes", false, false},  {"", false, false},
                        {"FALSE!", false, false}};
  for (const Case& c : cases) {
    // Adds the stored text to any failure in this round of the loop, which would otherwise not
    // show which case broke.
    SCOPED_TRACE(c.stored);
    writePref(*prefDb_, QString::fromUtf8(c.stored), QStringLiteral("pref"), 0);
    StartupSettings s;
    // Starting from true makes the false cases meaningful. For "yes" the load throws, and the flag
    // must still have been turned off by then rather than keep its earlier value.
    s.decimalsAllowed = true;  // as an earlier load left them
    ScriptedMessages m;
    if (c.readable)
      set_const(s, db(), *prefDb_);
    else
      EXPECT_THROW(set_const(s, db(), *prefDb_), AppError);
    // The window takes the same unreadable text without throwing and shows the box unticked, so
    // the settings can still be opened and corrected.
    const bool window = prefs::load(ctx()).values.value(QStringLiteral("chkashary")).toBool();
    EXPECT_EQ(s.decimalsAllowed, c.decimals);
    EXPECT_EQ(window, c.decimals);
    // Built from s even after a load that threw, which shows that the invoices would not go on
    // using the earlier setting.
    EXPECT_EQ(invoiceOptions(s, false).decimals(), c.decimals);
  }
}

// The print font's style records hold the style's number ("0" bold ... "3"
// strike-out) or "-1"; the copies record a count or "-1" (asked at every
// print). The window reads them as numbers, as the start-up load does.
TEST_P(PreferencesTest, TheWindowReadsTheNumberRecordsAsTheLoadDoes) {
  // Comparing texts would miss these records: "00" is 0 and so bold, " 1" is 1 and so italic, and
  // "-01" is -1 and so variable copies. Record 8 is the one that cannot be read as a number.
  writePref(*prefDb_, QStringLiteral("00"), QStringLiteral("prnpref"), 6);
  writePref(*prefDb_, QStringLiteral(" 1"), QStringLiteral("prnpref"), 7);
  writePref(*prefDb_, QStringLiteral("x"), QStringLiteral("prnpref"), 8);
  writePref(*prefDb_, QStringLiteral("-01"), QStringLiteral("prnpref"), 3);
  StartupSettings s;
  ScriptedMessages m;
  EXPECT_THROW(set_prnconst(s, db(), *prefDb_), AppError);  // record 8 is no number
  // The load stopped at record 8, but the copies must already hold the value of record 3.
  EXPECT_EQ(s.printCopies, -1);
  const prefs::Values v = prefs::load(ctx()).values;
  EXPECT_TRUE(v.value(QStringLiteral("invoiceFontBold")).toBool());
  EXPECT_TRUE(v.value(QStringLiteral("invoiceFontItalic")).toBool());
  // Where the start-up load throws on "x", the window just leaves the box unticked.
  EXPECT_FALSE(v.value(QStringLiteral("invoiceFontUnderline")).toBool());
  EXPECT_TRUE(v.value(QStringLiteral("radvar")).toBool());
  EXPECT_FALSE(v.value(QStringLiteral("radfix")).toBool());
  // With record 8 readable again the second load can finish. "-1" adds no style, so only bold from
  // record 6 and italic from record 7 are combined.
  writePref(*prefDb_, QStringLiteral("-1"), QStringLiteral("prnpref"), 8);
  set_prnconst(s, db(), *prefDb_);
  EXPECT_EQ(s.printFontStyle, PrintBold | PrintItalic);
}

// The TEST_P bodies above are only patterns; this line makes them run, once for each engine.
INSTANTIATE_ENGINES(PreferencesTest);

// A plain TEST, since the function needs neither a database nor a folder. Its suite name must
// differ from PreferencesTest because GoogleTest does not let one suite mix fixture classes.
TEST(Preferences, MarginsBecomeTheirAbsoluteWholeValue) {
  EXPECT_EQ(prefs::absoluteWholeNumber(QStringLiteral("-12")), QStringLiteral("12"));
  // The fraction is cut off, not rounded: -3.7 gives 3, where rounding would give 4.
  EXPECT_EQ(prefs::absoluteWholeNumber(QStringLiteral("-3.7")), QStringLiteral("3"));
  EXPECT_EQ(prefs::absoluteWholeNumber(QStringLiteral("۴۵")), QStringLiteral("45"));
  EXPECT_EQ(prefs::absoluteWholeNumber(QString()), QStringLiteral("0"));
  // Text that is no number gives "0" rather than an error, so a caller cannot tell it from a real
  // zero.
  EXPECT_EQ(prefs::absoluteWholeNumber(QStringLiteral("x")), QStringLiteral("0"));
}
