/*
 * Checks that start-up settings stored in ini files, plain files and database records end up in
 * StartupSettings, once per database engine. One table pairs each listed setting with its places
 * of storage, a getter and two expected values. The main test loads from an empty folder and
 * compares, lets fill() store the table's values, then loads and compares again. The fixture's
 * load() passes one StartupSettings object through the loaders in a fixed order. The other tests
 * plant a special state first and load afterwards. The VAT tests also depend on a cache that lives
 * outside the fixture, so they clear it themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <map>

#include "books/startup_settings.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Turns a font into one string so that a single comparison covers all six parts and a failure
// prints them together. The three last digits are bold, underline and italic in that order: a bold
// Vazir of size 11 and color 255 gives "Vazir/11/255/100".
QString fontText(const FontSetting& f) {
  return QStringLiteral("%1/%2/%3/%4%5%6")
      .arg(f.name)
      .arg(f.size)
      .arg(f.color)
      .arg(int(f.bold))
      .arg(int(f.underline))
      .arg(int(f.italic));
}

// Where a setting is stored, and the text the filled folder stores.
struct Store {
  // The kind decides which of the other fields count: Pref and PrnPref use number, PrefMng uses
  // key, Ini uses file, section and key, and File uses file alone. fill() has a case for each
  // kind, so a new kind needs one there too.
  enum Kind { Pref, PrnPref, PrefMng, Ini, File } kind;
  QString file;  // ini or plain file name
  QString section;
  QString key;  // Pref_Mng or ini key
  int number = 0;  // tbl_Pref record
  QString value;
};

// The helpers fill Store by position, so the order of its fields must stay as it is or these
// initializers have to change with it. The text goes through fromUtf8 because several stored
// values are Persian.
Store pref(int n, const char* v) { return {Store::Pref, {}, {}, {}, n, QString::fromUtf8(v)}; }
Store prn(int n, const char* v) { return {Store::PrnPref, {}, {}, {}, n, QString::fromUtf8(v)}; }
Store mng(const char* key, const char* v) { return {Store::PrefMng, {}, {}, QString::fromUtf8(key), 0, QString::fromUtf8(v)}; }
// The path is asked for on each call, and settingsTable() builds its rows anew every time, so a
// row carries the path that holds at that moment and not one kept from an earlier test.
Store exeIni(const char* section, const char* key, const char* v) {
  return {Store::Ini, programIniPath(), QString::fromUtf8(section), QString::fromUtf8(key), 0, QString::fromUtf8(v)};
}

// One row of the table. The name serves only as the trace text of a failed check; what is compared
// is the result of get against empty or filled.
struct Setting {
  const char* name;
  // May hold several entries, as a font needs one for each of its parts, or none at all. A row
  // without stores takes its value from something else: balanceAlarmTimer is expected to turn true
  // in the filled folder through what other rows store.
  std::vector<Store> stores;  // what the filled folder holds for it
  std::function<QVariant(const StartupSettings&)> get;
  QVariant empty;  // value from an empty data folder
  // Not always the stored text itself. The two lines of midtxt.txt come back joined by a single \r
  // with the last line break gone, and logoTop is expected to be 40 in both loads although record
  // 16 holds 10.
  QVariant filled;  // value from the filled one
};

// The expression must call its argument s, the parameter of the lambda. The value keeps the type
// of the expression inside the QVariant, which is why the table casts barcodeFormat to int and
// turns fonts into text before comparing them with plain values.
#define GET(expr) [](const StartupSettings& s) -> QVariant { return QVariant::fromValue(expr); }

// Every setting read at start-up: store, key, default and the stored value.
std::vector<Setting> settingsTable() {
  // To add a setting, give it a filled value that differs from the empty one where possible;
  // otherwise the second load proves nothing about the store. Where the default is true, the rows
  // store "0" for this reason, as for autoRefreshLists. Several records can feed one value:
  // records 6 to 9 of "prnpref" together make printFontStyle, which is PrintBold with nothing
  // stored and italic with strike-out from the filled folder.
  return {
      // activationData.ini
      {"isClient", {{Store::Ini, activationDataPath(), "version", "c_client", 0, "1"}}, GET(s.isClient), false, true},
      {"useInstallments", {{Store::Ini, activationDataPath(), "version", "C_Ghesti", 0, "1"}}, GET(s.useInstallments), false, true},
      {"useBarcode", {{Store::Ini, activationDataPath(), "version", "C_Barcode", 0, "1"}}, GET(s.useBarcode), false, true},
      {"useMultiPrice", {{Store::Ini, activationDataPath(), "version", "c_MultiPrice", 0, "1"}}, GET(s.useMultiPrice), false, true},
      {"useSMS", {{Store::Ini, activationDataPath(), "version", "C_SMS", 0, "1"}}, GET(s.useSMS), false, true},
      {"restaurantMode", {{Store::Ini, activationDataPath(), "installation", "restaurant", 0, "1"}}, GET(s.restaurantMode), false, true},
      {"priceCheckStation", {{Store::Ini, activationDataPath(), "installation", "priceCheck", 0, "1"}}, GET(s.priceCheckStation), false, true},
      // "pref"
      {"decimalsAllowed", {pref(0, "-1")}, GET(s.decimalsAllowed), false, true},
      {"checkDuplicateInvoiceNo", {pref(1, "True")}, GET(s.checkDuplicateInvoiceNo), false, true},
      {"duplicateCheckDays", {pref(2, "30")}, GET(s.duplicateCheckDays), 0, 30},
      {"showPersonTotals", {pref(3, "-1")}, GET(s.showPersonTotals), false, true},
      {"personTotalsDays", {pref(4, "7")}, GET(s.personTotalsDays), 0, 7},
      {"allowUnnamedInvoice", {pref(5, "-1")}, GET(s.allowUnnamedInvoice), false, true},
      {"buyPriceTolerance", {pref(6, "500")}, GET(s.buyPriceTolerance), 0, 500},
      {"sellPriceTolerance", {pref(7, "600")}, GET(s.sellPriceTolerance), 0, 600},
      {"dueReminderTimer", {pref(8, "-1")}, GET(s.dueReminderTimer), false, true},
      {"economicCode", {pref(9, "411111111111")}, GET(s.economicCode), QStringLiteral("0"), QStringLiteral("411111111111")},
      {"listHotTrack", {pref(10, "-1")}, GET(s.listHotTrack), false, true},
      {"cashWarningOn", {pref(13, "-1")}, GET(s.cashWarningOn), false, true},
      {"cashWarningOperator", {pref(14, "<=")}, GET(s.cashWarningOperator), QStringLiteral("0"), QStringLiteral("<=")},
      {"bankWarningOn", {pref(15, "0")}, GET(s.bankWarningOn), false, false},
      {"bankWarningOperator", {pref(16, "<")}, GET(s.bankWarningOperator), QStringLiteral("0"), QStringLiteral("<")},
      {"firstUnitPricesOnly", {pref(17, "-1")}, GET(s.firstUnitPricesOnly), false, true},
      {"balanceAlarmTimer", {}, GET(s.balanceAlarmTimer), false, true},
      // Pref_Mng
      {"livreCompte", {{Store::File, QStringLiteral("livreCompte.txt"), {}, {}, 0, {}}}, GET(s.livreCompte), false, true},
      {"useVat3", {mng("C_USE_VAT_3", "-1")}, GET(s.useVat3), false, true},
      {"oldStyleVat", {}, GET(s.oldStyleVat), false, false},
      {"namePrefix", {mng("iprename", "جناب")}, GET(s.namePrefix), QStringLiteral("آقای/شرکت"), QStringLiteral("جناب")},
      {"reportTitle", {mng("ireportTlt", "فروشگاه")}, GET(s.reportTitle), QString(), QStringLiteral("فروشگاه")},
      {"currencyWord", {mng("iccurrr", "تومان")}, GET(s.currencyWord), QStringLiteral("ریال"), QStringLiteral("تومان")},
      {"printLeftMargin", {mng("MARGINLEFT", "33")}, GET(s.printLeftMargin), 0, 33},
      // the program's ini file
      {"listFont", {exeIni("lvsFont", "name", "Vazir"), exeIni("lvsFont", "size", "11"), exeIni("lvsFont", "color", "255"), exeIni("lvsFont", "bold", "1")},
       GET(fontText(s.listFont)), QStringLiteral("tahoma/8/0/000"), QStringLiteral("Vazir/11/255/100")},
      {"formsFont", {exeIni("frmsFont", "name", "Nazli"), exeIni("frmsFont", "size", "9")}, GET(fontText(s.formsFont)),
       QStringLiteral("tahoma/8/0/000"), QStringLiteral("Nazli/9/0/000")},
      {"autoRefreshLists", {exeIni("ExtPref", "autoupdate", "0")}, GET(s.autoRefreshLists), true, false},
      {"firstHeaderLineScale", {exeIni("ExtPref", "FirstHL", "12")}, GET(s.firstHeaderLineScale), 8, 12},
      {"headerFont", {exeIni("ExtPref", "HdrFnt", "Arial"), exeIni("ExtPref", "Hdrsize", "14"), exeIni("ExtPref", "Hdrbold", "0"), exeIni("ExtPref", "Hdrunderline", "1"), exeIni("ExtPref", "Hdritalic", "1")},
       GET(fontText(s.headerFont)), QStringLiteral("tahoma/10/0/100"), QStringLiteral("Arial/14/0/011")},
      {"footerFont", {exeIni("ExtPref", "FotFnt", "Arial"), exeIni("ExtPref", "Fotsize", "7"), exeIni("ExtPref", "Fotbold", "1"), exeIni("ExtPref", "Fotunderline", "0"), exeIni("ExtPref", "Fotitalic", "1")},
       GET(fontText(s.footerFont)), QStringLiteral("tahoma/8/0/000"), QStringLiteral("Arial/7/0/101")},
      {"askSellBeyondStock", {exeIni("ExtPref", "chkSellMore", "0")}, GET(s.askSellBeyondStock), true, false},
      {"checkCreditLimit", {exeIni("ExtPref", "chkUpperLimit", "1")}, GET(s.checkCreditLimit), false, true},
      {"printAmountInWords", {exeIni("ExtPref", "chkPrintInAlpha", "1")}, GET(s.printAmountInWords), false, true},
      {"customerDisplay", {exeIni("ExtPref", "chkSecMonitor", "1")}, GET(s.customerDisplay), false, true},
      {"paymentPrintStyle", {exeIni("PrnPref", "VPaymentStyle", "1")}, GET(s.paymentPrintStyle), 0, 1},
      {"printTotalQuantity", {exeIni("PrnPref", "totalItems", "1")}, GET(s.printTotalQuantity), false, true},
      {"printSettlement", {exeIni("PrnPref", "CPrintPayement22", "0")}, GET(s.printSettlement), true, false},
      {"middleText", {{Store::File, QStringLiteral("midtxt.txt"), {}, {}, 0, QStringLiteral("خط اول\r\nخط دوم\r\n")}},
       GET(s.middleText), QString(), QStringLiteral("خط اول\rخط دوم")},
      {"middleFont", {exeIni("ExtPref", "KMidFnt", "Arial"), exeIni("ExtPref", "KMidsize", "12"), exeIni("ExtPref", "Kmidbold", "0"), exeIni("ExtPref", "Kmidunderline", "1"), exeIni("ExtPref", "KMiditalic", "0")},
       GET(fontText(s.middleFont)), QStringLiteral("tahoma/10/0/100"), QStringLiteral("Arial/12/0/010")},
      {"photoPaperWidth", {exeIni("ExtPref", "kgw2", "148")}, GET(s.photoPaperWidth), 210, 148},
      {"photoPaperLength", {exeIni("ExtPref", "kgL2", "105")}, GET(s.photoPaperLength), 150, 105},
      {"photoLogoLeft", {exeIni("ExtPref", "kgAL2", "5")}, GET(s.photoLogoLeft), 0, 5},
      {"photoLogoTop", {exeIni("ExtPref", "kgAT2", "6")}, GET(s.photoLogoTop), 0, 6},
      {"customPaperWidth", {exeIni("PrnPref", "pgw", "1480")}, GET(s.customPaperWidth), 2100, 1480},
      {"customPaperLength", {exeIni("PrnPref", "pgh", "2100")}, GET(s.customPaperLength), 2970, 2100},
      {"printPreview", {exeIni("PrnPref", "prw", "1")}, GET(s.printPreview), false, true},
      {"drawHeaderFrame", {exeIni("PrnPref", "tltline", "0")}, GET(s.drawHeaderFrame), true, false},
      {"colourColumnTitles", {exeIni("PrnPref", "colorhdr", "0")}, GET(s.colourColumnTitles), true, false},
      {"rollPaper", {exeIni("PrnPref", "roll_paper", "0")}, GET(s.rollPaper), true, false},
      {"footerAlignment", {exeIni("ExtPref", "fntfotal", "0")}, GET(s.footerAlignment), 2, 0},
      {"printTopMargin", {exeIni("PrnPref", "ccttopm", "70")}, GET(s.printTopMargin), 50, 70},
      {"showConsumerPrice", {exeIni("other", "ConsumerPriceShow", "1")}, GET(s.showConsumerPrice), false, true},
      {"printInstallments", {exeIni("other", "prnGhest", "0")}, GET(s.printInstallments), true, false},
      {"autoInstallmentCheck", {exeIni("other", "timer_ghest", "1")}, GET(s.autoInstallmentCheck), false, true},
      {"installmentTimer", {}, GET(s.installmentTimer), false, true},
      {"installmentInterest", {exeIni("secghestnew", "bahrehTasFrm", "3.25")}, GET(s.installmentInterest), 2.5, 3.25},
      {"installmentMonths", {exeIni("secghestnew", "tedadmahTasFrm", "12")}, GET(s.installmentMonths), 0.0, 12.0},
      {"installmentInterval", {exeIni("secghestnew", "intervalTasFrm", "2")}, GET(s.installmentInterval), 1.0, 2.0},
      {"rowDiscountMode", {exeIni("form2", "V_RowDiscount", "4")}, GET(s.rowDiscountMode), 2, 4},
      {"updateBuyRowDiscount", {exeIni("form2", "V_RowDiscoundBuy", "1")}, GET(s.updateBuyRowDiscount), false, true},
      {"printBalanceOnInvoice", {exeIni("form2", "mnuNoBalanceAlways", "0")}, GET(s.printBalanceOnInvoice), true, false},
      {"chequeReminderTimer", {{Store::Ini, panelStatesPath(), "frmCheckReminder", "ckkAuto", 0, "1"}}, GET(s.chequeReminderTimer), false, true},
      {"barcodeFormat", {{Store::Ini, newPrefPath(), "gen", "vBarcodeFormat", 0, "1"}}, GET(int(s.barcodeFormat)), 0, 1},
      // "prnpref"
      {"printRightMargin", {prn(1, "20")}, GET(s.printRightMargin), 0, 20},
      {"printBottomMargin", {prn(2, "30")}, GET(s.printBottomMargin), 0, 30},
      {"printCopies", {prn(3, "-1")}, GET(s.printCopies), 0, -1},
      {"printFontName", {prn(4, "B Nazanin")}, GET(s.printFontName), QString(), QStringLiteral("B Nazanin")},
      {"printFontSize", {prn(5, "12")}, GET(s.printFontSize), 0, 12},
      {"printFontStyle", {prn(6, "-1"), prn(7, "1"), prn(8, "-1"), prn(9, "3")}, GET(s.printFontStyle),
       int(PrintBold), int(PrintItalic | PrintStrikeOut)},
      {"logoLeft", {prn(15, "25")}, GET(s.logoLeft), 0, 25},
      {"logoTop", {prn(16, "10")}, GET(s.logoTop), 40, 40},
      {"askPaperEachPrint", {prn(17, "-1")}, GET(s.askPaperEachPrint), false, true},
      {"printPersonCode", {prn(18, "-1")}, GET(s.printPersonCode), false, true},
      {"printTime", {prn(19, "-1")}, GET(s.printTime), false, true},
      {"printEconomicCode", {prn(20, "-1")}, GET(s.printEconomicCode), false, true},
      {"printLogo", {{Store::File, QStringLiteral("logo1.bmp"), {}, {}, 0, {}}}, GET(s.printLogo), false, true},
      {"backgroundPicture", {{Store::File, QStringLiteral("backg.sad"), {}, {}, 0, QStringLiteral("3\r\n")}},
       GET(QFileInfo(s.backgroundPicture).fileName()), QString(), QStringLiteral("0.jpg")},
  };
}

}  // namespace

// GoogleTest creates a new fixture object for each test and engine, so the folder and the hooks of
// one test don't reach the next.
class StartupSettingsTest : public EngineTest {
 protected:
  // Each loader adds its part to the same object, so a check can look at any setting after one
  // call. The settings database is opened anew here and therefore shows what fill() or a test has
  // written before. Hooks have to be set in hooks_ before the call, since set_const receives them
  // from there.
  StartupSettings load() {
    StartupSettings s;
    loadNewPrefs(false);
    loadFeatureToggles(s);
    auto prefDb = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
    set_const(s, db(), *prefDb, hooks_);
    set_prnconst(s, db(), *prefDb);
    return s;
  }
  // Stores every value of the table; ini keys are written in lower case, as
  // a hand-edited file may have them.
  void fill() {
    // Must return void because ASSERT_TRUE is used inside. A failed assertion leaves only this
    // function, not the test that called it.
    auto prefDb = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
    // One IniFile per path gathers the keys of all rows that share the file; it is made when the
    // first such row comes up and written once after the loop. Without the save at the end no ini
    // value would reach the disk.
    std::map<QString, std::unique_ptr<IniFile>> inis;
    for (const Setting& row : settingsTable()) {
      for (const Store& st : row.stores) {
        switch (st.kind) {
          case Store::Pref: writePref(*prefDb, st.value, QStringLiteral("pref"), st.number); break;
          case Store::PrnPref: writePref(*prefDb, st.value, QStringLiteral("prnpref"), st.number); break;
          case Store::PrefMng: PrefMngStore(db()).writeString(st.key, st.value); break;
          case Store::Ini: {
            auto& ini = inis[st.file];
            if (!ini) ini = std::make_unique<IniFile>(st.file);
            // The table spells names as "C_Ghesti" or "ExtPref", but the file gets "c_ghesti" and
            // "extpref". The filled values are thus found only if reading ignores the case of
            // sections and keys.
            ini->writeString(st.section.toLower(), st.key.toLower(), st.value);
            break;
          }
          case Store::File:
            // The table has no content for the logo, so a real 4 by 4 bitmap is drawn here instead
            // of writing the row's text.
            if (st.file == QLatin1String("logo1.bmp")) {
              QImage image(4, 4, QImage::Format_RGB32);
              image.fill(Qt::red);
              ASSERT_TRUE(image.save(folder_.path(st.file), "BMP"));
            } else {
              folder_.writeFile(st.file, st.value);
            }
            break;
        }
      }
    }
    // Has to come after the loop, when every row has put its keys into the shared objects.
    for (auto& [file, ini] : inis) ini->save();
    // The background rotation finds no picture 4 and starts again at 0.
    QDir().mkpath(folder_.path(QStringLiteral("backgrounds")));
    // Only pictures 0 and 3 are made. The table stores 3 in backg.sad, so the next number would be
    // 4; as that one is absent, the load is expected to choose 0.jpg and to leave 0 in backg.sad.
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(folder_.path(QStringLiteral("backgrounds/0.jpg")), "JPG"));
    ASSERT_TRUE(pic.save(folder_.path(QStringLiteral("backgrounds/3.jpg")), "JPG"));
  }

  TempDataFolder folder_;
  StartupHooks hooks_;
};

// The empty load must come first, because fill() writes into the same folder and database. The
// second load also runs over whatever the first one wrote back, so stored values have to win over
// that as well.
TEST_P(StartupSettingsTest, EverySettingHasItsDefaultAndItsStoredValue) {
  ScriptedMessages messages;
  const StartupSettings empty = load();
  for (const Setting& row : settingsTable()) {
    SCOPED_TRACE(row.name);
    // EXPECT_EQ goes on after a mismatch, so one run reports all rows that differ, each with its
    // name from SCOPED_TRACE.
    EXPECT_EQ(row.get(empty), row.empty);
  }
  // The reseller marker is written back as well as read.
  EXPECT_EQ(PrefMngStore(db()).readString(QStringLiteral("LIVRE_COMPTE"), QString()), QStringLiteral("0"));

  fill();
  const StartupSettings filled = load();
  for (const Setting& row : settingsTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.get(filled), row.filled);
  }
  // No row of the table stores this key; it can only have changed from "0" to "-1" because the
  // load itself wrote it after finding livreCompte.txt.
  EXPECT_EQ(PrefMngStore(db()).readString(QStringLiteral("LIVRE_COMPTE"), QString()), QStringLiteral("-1"));
  EXPECT_EQ(folder_.readFile(QStringLiteral("backg.sad")).trimmed(), QStringLiteral("0"));
  // Neither load may show a message; if one does, the texts are printed with the failure.
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(QLatin1Char('\n')).toStdString();
}

// Only the edition is stored. printBalanceOnInvoice is true in an empty folder according to the
// table, so the false here comes from edition 2 and not from a key of its own.
TEST_P(StartupSettingsTest, EditionDecidesThePhotoDefaults) {
  folder_.writeFile(QStringLiteral("activationData.ini"), QStringLiteral("[installation]\nedition=2\n"));
  const StartupSettings s = load();
  EXPECT_TRUE(s.photoStudioMode);
  EXPECT_FALSE(s.printBalanceOnInvoice);
}

TEST_P(StartupSettingsTest, BadStoredValueStopsTheLoadKeepingWhatWasRead) {
  {
    // The inner block ends the use of this handle before the database is opened again for the
    // load.
    auto prefDb = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
    writePref(*prefDb, QStringLiteral("-1"), QStringLiteral("pref"), 1);
    writePref(*prefDb, QString(), QStringLiteral("pref"), 2);  // an empty value is no integer
  }
  // Gives the ini value a number other than the default: had the load gone on to the ini file,
  // firstHeaderLineScale would be 3 and not 8.
  folder_.writeFile(QStringLiteral("daftar.ini"), QStringLiteral("[ExtPref]\nFirstHL=3\n"));
  StartupSettings s;
  auto prefDb = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
  ScriptedMessages messages;
  EXPECT_THROW(set_const(s, db(), *prefDb), AppError);
  // Record 1 is read before record 2 fails, and set_const fills the caller's object directly, so
  // its value survives the exception.
  EXPECT_TRUE(s.checkDuplicateInvoiceNo);
  EXPECT_EQ(s.firstHeaderLineScale, 8);  // not reached
}

// A value that is no Boolean or integer is told in Persian, naming the
// record it was read from (the start shows it under "خطا" and goes on).
TEST_P(StartupSettingsTest, AnUnreadableStoredValueIsToldInPersianNamingItsSetting) {
  // Record 1 is read as yes/no and record 2 as an integer, so the same bad text "abc" must give
  // two different messages.
  struct Case {
    const char* group;
    int number;
    QString expected;
  };
  const Case cases[] = {
      {"pref", 1, QStringLiteral("تنظیم شماره 1 از «تنظیمات برنامه» خوانده نشد:\r\nمقدار «abc» یک مقدار بله/خیر درست نیست")},
      {"pref", 2, QStringLiteral("تنظیم شماره 2 از «تنظیمات برنامه» خوانده نشد:\r\nمقدار «abc» یک عدد صحیح درست نیست")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    auto prefDb = openSettingsDatabase(folder_.path(QStringLiteral("pref.db")));
    // Puts a readable "0" in records 0 to 17 so that the planted one is the only value that can
    // fail. It also repairs the previous round: the folder is shared by both cases, and without
    // this the "abc" left in record 1 would stop the second case before record 2. The bad value
    // must therefore be written after the loop.
    for (int n = 0; n <= 17; ++n) writePref(*prefDb, QStringLiteral("0"), QStringLiteral("pref"), n);
    writePref(*prefDb, QStringLiteral("abc"), QString::fromLatin1(c.group), c.number);
    StartupSettings s;
    ScriptedMessages messages;
    try {
      set_const(s, db(), *prefDb);
      // Reached only when set_const returns normally; without it a load that accepts "abc" would
      // pass unnoticed.
      ADD_FAILURE() << "the load went on";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), c.expected);
    }
  }
}

TEST_P(StartupSettingsTest, OldStyleVatIsSwitchedOffByEveryLoad) {
  ScriptedMessages messages;
  // The VAT article is found by this exact name, and its new key is what the four automatic-row
  // tables refer to in Kalakey. Both parts are needed for the old-style VAT to count as switched
  // on.
  const qint64 cod = db().insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '1')"),
                                             {QStringLiteral("مالیات ارزش افزوده")}, QStringLiteral("cod"));
  for (const char* t : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
    db().exec(planted, QStringLiteral("INSERT INTO %1 (Kalakey) VALUES (?)").arg(QLatin1String(t)), {cod});
  // VAT information is cached beyond one call, so it's dropped once the rows are planted;
  // otherwise the load could still work with what was read before.
  forgetVATInfoCache();
  // Gives each year from 1390 to 1500 a rate, so the test finds one for the current year whenever
  // it is run.
  for (int year = 1390; year <= 1500; ++year)
    VatRateTable(db(), -1, QString::number(year), 9, 3, 0, 1).insertRow();
  int disabled = 0;
  // Counts the calls, so the test can tell a single notice from one for each of the four tables.
  hooks_.vatSwitchedOff = [&] { ++disabled; };
  const StartupSettings s = load();
  // The load both reports the setting as off and removes the rows that made it on, which is why a
  // second load has nothing left to do.
  EXPECT_FALSE(s.oldStyleVat);
  EXPECT_EQ(disabled, 1);
  EXPECT_TRUE(messages.wasShown(QStringLiteral("ارزش افزوده غیر فعال شد\r\n")));
  // The pseudo-article stays; its automatic rows are gone.
  for (const char* t : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE cod = ?"), {cod}).toInt(), 1);

  // The next load finds nothing on: nothing is switched off, nothing said.
  ScriptedMessages again;
  // Runs with the same hook still in place, so the counter staying at 1 shows that it wasn't
  // called again.
  load();
  EXPECT_EQ(disabled, 1);
  EXPECT_FALSE(again.wasShown(QStringLiteral("غیر فعال شد")));
  forgetVATInfoCache();
}

// A load without the main window's hooks switches the VAT off all the same:
// "switched off" is said when the automatic rows were there and are gone.
TEST_P(StartupSettingsTest, VatSwitchedOffIsSaidOnlyWhenSomethingWasSwitchedOff) {
  // Plants the article alone, without automatic rows. That is not enough to count as switched on,
  // so the first load must stay silent.
  const qint64 cod = db().insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '1')"),
                                             {QStringLiteral("مالیات ارزش افزوده")}, QStringLiteral("cod"));
  {
    ScriptedMessages nothingOn;
    load();
    EXPECT_FALSE(nothingOn.wasShown(QStringLiteral("غیر فعال شد")));
  }
  for (const char* t : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
    db().exec(planted, QStringLiteral("INSERT INTO %1 (Kalakey) VALUES (?)").arg(QLatin1String(t)), {cod});
  // The load above ran without the automatic rows and may have left its finding in the cache; it
  // has to be forgotten before the next load can see the new rows.
  forgetVATInfoCache();
  for (int year = 1390; year <= 1500; ++year)
    VatRateTable(db(), -1, QString::number(year), 9, 3, 0, 1).insertRow();
  ScriptedMessages on;
  // The vatSwitchedOff hook is left unset in this test, yet the rows must go and the message must
  // appear.
  load();
  EXPECT_TRUE(on.wasShown(QStringLiteral("ارزش افزوده غیر فعال شد\r\n")));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM NAutoRowSell")).toInt(), 0);
  // Leaves no VAT information from this test's database to the tests that follow in the same
  // process.
  forgetVATInfoCache();
}

// Parameterized tests run only when instantiated, so the fixture needs this line for its tests to
// run on the engines.
INSTANTIATE_ENGINES(StartupSettingsTest);
