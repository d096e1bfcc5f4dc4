/*
 * Keeps the flags of newPref.config in two ways. Those with a field in Cached are read together by
 * loadNewPrefs() into the shared object g, answered from there, and changed by setters that write
 * the file before touching g. The flags at the end have no field and go through readNewPrefBool()
 * and writeNewPrefBool() at each call. loadNewPrefs() has to run before the cached getters give
 * stored values; until then they give the defaults of Cached.
 */
#include "foundation/settings/settings_new_pref.h"

#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"

namespace {

const QString kGen = QStringLiteral("gen");

// The cached flags, with their defaults until loadNewPrefs() runs.
struct Cached {
  // Stays true until loading even in the photo-studio edition; loadNewPrefs() then picks the
  // default by edition.
  bool multipleInventory = true;
  // This default and those below are repeated in loadNewPrefs(), so a changed default has to be
  // changed in both places.
  bool saghf = true;
  bool showQuickTransfer = true;
  QString lastBankQuickTransfer;
  bool quickDiscount = false;
  bool distributionDiscount = false;
  bool ttmsRepEnabled = false;
  bool printVATSeparately = false;
  bool printOwnerInfo = false;
  bool printPersonTTMSInfo = false;
  bool showNewYearHint = true;
  bool autoDLInstall = false;  // only a check by itself; the download and install still ask
  bool invoiceRowDesc = false;
  bool buyRowDiscountAsIncome = true;
  quint8 barcodeFormat = 0;
  bool readBarcodeByKilo = false;
  int lastMarketerCalcIndex = 3;
  bool printMarketer = true;
};
Cached g;

// `cached` refers to a field of g and must be the one loadNewPrefs() fills from the same key;
// nothing checks the pairing. The write comes first because an AppError from it then skips the
// assignment, and g keeps its old value.
void setBool(const QString& key, bool value, bool& cached) {
  writeNewPrefBool(key, value);
  cached = value;
}

}  // namespace

QString newPrefPath() { return dataPath(QStringLiteral("newPref.config")); }

void writeNewPrefBool(const QString& key, bool value) {
  IniFile::write(newPrefPath(), kGen, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeNewPrefInt(const QString& key, int value) { IniFile::write(newPrefPath(), kGen, key, QString::number(value)); }

void writeNewPrefString(const QString& key, const QString& value) { IniFile::write(newPrefPath(), kGen, key, value); }

// Opens the file anew for this one value, so a change made by a setter or by another program is
// seen at the next call.
bool readNewPrefBool(const QString& key, bool def) { return IniFile(newPrefPath()).readBool(kGen, key, def); }

int readNewPrefInt(const QString& key, int def) { return IniFile(newPrefPath()).readInt(kGen, key, def); }

QString readNewPrefString(const QString& key, const QString& def) {
  return IniFile(newPrefPath()).readString(kGen, key, def);
}

// Fills a local copy and hands it over in one assignment at the end, so an exception on the way
// leaves g as it was. Calling it again replaces the cached values with those of the file.
void loadNewPrefs(bool photoStudioMode) {
  const IniFile f(newPrefPath());
  Cached c;
  // The edition decides only when the key is missing: loadNewPrefs(true) then gives false, while a
  // stored "1" still gives true.
  c.multipleInventory = f.readBool(kGen, QStringLiteral("vMultipleInventory"), !photoStudioMode);
  c.saghf = f.readBool(kGen, QStringLiteral("vSaghf"), true);
  c.showQuickTransfer = f.readBool(kGen, QStringLiteral("vShowQuickTransfer"), true);
  c.lastBankQuickTransfer = f.readString(kGen, QStringLiteral("vLastBankQuickTransfer"), QString());
  c.quickDiscount = f.readBool(kGen, QStringLiteral("vQuickDiscount"), false);
  c.distributionDiscount = f.readBool(kGen, QStringLiteral("vDistributionDiscount"), false);
  c.ttmsRepEnabled = f.readBool(kGen, QStringLiteral("vTTMSRepEnabled"), false);
  c.printVATSeparately = f.readBool(kGen, QStringLiteral("vPrintVATSeparately"), false);
  c.printOwnerInfo = f.readBool(kGen, QStringLiteral("vPrintOwnerInfo"), false);
  c.printPersonTTMSInfo = f.readBool(kGen, QStringLiteral("vPrintPersonTTMSInfo"), false);
  c.showNewYearHint = f.readBool(kGen, QStringLiteral("vShowNewYearHint"), true);
  c.autoDLInstall = f.readBool(kGen, QStringLiteral("vAutoDLInstall"), false);
  c.invoiceRowDesc = f.readBool(kGen, QStringLiteral("vInvoiceRowDesc"), false);
  c.buyRowDiscountAsIncome = f.readBool(kGen, QStringLiteral("vBuyRowDiscountAsIncome"), true);
  // The cast keeps the low eight bits, so a hand-edited 257 would be read as 1.
  c.barcodeFormat = quint8(f.readInt(kGen, QStringLiteral("vBarcodeFormat"), 0));
  c.readBarcodeByKilo = f.readBool(kGen, QStringLiteral("vReadBarcodeByKilo"), false);
  c.lastMarketerCalcIndex = f.readInt(kGen, QStringLiteral("vLastMarketerCalcIndex"), 3);
  c.printMarketer = f.readBool(kGen, QStringLiteral("vPrintMarketer"), true);
  g = c;
}

bool getMultipleInventory() { return g.multipleInventory; }
// The key must be spelled as in loadNewPrefs(), or the change lasts only in memory and is not
// found at the next load.
void setMultipleInventory(bool v) { setBool(QStringLiteral("vMultipleInventory"), v, g.multipleInventory); }
bool getSaghf() { return g.saghf; }
void setSaghf(bool v) { setBool(QStringLiteral("vSaghf"), v, g.saghf); }
bool getShowQuickTransfer() { return g.showQuickTransfer; }
void setShowQuickTransfer(bool v) { setBool(QStringLiteral("vShowQuickTransfer"), v, g.showQuickTransfer); }
QString getLastBankQuickTransfer() { return g.lastBankQuickTransfer; }
// setBool() takes only Booleans, so the same order, file first and memory second, is written out
// here.
void setLastBankQuickTransfer(const QString& v) {
  writeNewPrefString(QStringLiteral("vLastBankQuickTransfer"), v);
  g.lastBankQuickTransfer = v;
}
bool getQuickDiscount() { return g.quickDiscount; }
void setQuickDiscount(bool v) { setBool(QStringLiteral("vQuickDiscount"), v, g.quickDiscount); }
bool getDistributionDiscount() { return g.distributionDiscount; }
void setDistributionDiscount(bool v) { setBool(QStringLiteral("vDistributionDiscount"), v, g.distributionDiscount); }
bool getTTMSRepEnabled() { return g.ttmsRepEnabled; }
bool isTTMSRepDisabled() { return !g.ttmsRepEnabled; }
void setTTMSRepEnabled(bool v) { setBool(QStringLiteral("vTTMSRepEnabled"), v, g.ttmsRepEnabled); }
bool getPrintVATSeparately() { return g.printVATSeparately; }
void setPrintVATSeparately(bool v) { setBool(QStringLiteral("vPrintVATSeparately"), v, g.printVATSeparately); }
bool getPrintOwnerInfo() { return g.printOwnerInfo; }
void setPrintOwnerInfo(bool v) { setBool(QStringLiteral("vPrintOwnerInfo"), v, g.printOwnerInfo); }
bool getPrintPersonTTMSInfo() { return g.printPersonTTMSInfo; }
void setPrintPersonTTMSInfo(bool v) { setBool(QStringLiteral("vPrintPersonTTMSInfo"), v, g.printPersonTTMSInfo); }
bool getShowNewYearHint() { return g.showNewYearHint; }
void setShowNewYearHint(bool v) { setBool(QStringLiteral("vShowNewYearHint"), v, g.showNewYearHint); }
bool getAutoDLInstall() { return g.autoDLInstall; }
void setAutoDLInstall(bool v) { setBool(QStringLiteral("vAutoDLInstall"), v, g.autoDLInstall); }
bool getInvoiceRowDesc() { return g.invoiceRowDesc; }
void setInvoiceRowDesc(bool v) { setBool(QStringLiteral("vInvoiceRowDesc"), v, g.invoiceRowDesc); }
bool getBuyRowDiscountAsIncome() { return g.buyRowDiscountAsIncome; }
void setBuyRowDiscountAsIncome(bool v) {
  setBool(QStringLiteral("vBuyRowDiscountAsIncome"), v, g.buyRowDiscountAsIncome);
}
quint8 getBarcodeFormat() { return g.barcodeFormat; }
void setBarcodeFormat(quint8 v) {
  // The value widens to int on the way, so 1 is written as the digit "1" and not as a character
  // code.
  writeNewPrefInt(QStringLiteral("vBarcodeFormat"), v);
  g.barcodeFormat = v;
}
bool getReadBarcodeByKilo() { return g.readBarcodeByKilo; }
void setReadBarcodeByKilo(bool v) { setBool(QStringLiteral("vReadBarcodeByKilo"), v, g.readBarcodeByKilo); }
int getLastMarketerCalcIndex() { return g.lastMarketerCalcIndex; }
void setLastMarketerCalcIndex(int v) {
  writeNewPrefInt(QStringLiteral("vLastMarketerCalcIndex"), v);
  g.lastMarketerCalcIndex = v;
}
bool getPrintMarketer() { return g.printMarketer; }
void setPrintMarketer(bool v) { setBool(QStringLiteral("vPrintMarketer"), v, g.printMarketer); }

// From here on a setter changes only the file and the getter reads it back. The default stands in
// the getter alone, and the key text is repeated in both, so the two spellings must stay equal.
bool getForm2VariableFooter() { return readNewPrefBool(QStringLiteral("form2_variable_footer"), false); }
void setForm2VariableFooter(bool v) { writeNewPrefBool(QStringLiteral("form2_variable_footer"), v); }
bool getChangeInvoiceDatePrn() { return readNewPrefBool(QStringLiteral("ChangeInvoiceDatePrn"), false); }
// A missing key means true here, so a new installation with nothing stored answers yes until
// setShowWizard(false).
bool getShowWizard() { return readNewPrefBool(QStringLiteral("showWizard"), true); }
void setShowWizard(bool v) { writeNewPrefBool(QStringLiteral("showWizard"), v); }
bool getValidateFarsi() { return readNewPrefBool(QStringLiteral("ValidateFarsi"), true); }
void setValidateFarsi(bool v) { writeNewPrefBool(QStringLiteral("ValidateFarsi"), v); }
bool getShowEnsureFA() { return readNewPrefBool(QStringLiteral("ShowEnsureFA"), false); }
void setShowEnsureFA(bool v) { writeNewPrefBool(QStringLiteral("ShowEnsureFA"), v); }
bool getAutoShowHlp() { return readNewPrefBool(QStringLiteral("AutoShowHlp"), true); }
void setAutoShowHlp(bool v) { writeNewPrefBool(QStringLiteral("AutoShowHlp"), v); }
