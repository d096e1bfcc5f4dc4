/*
 * Loads and saves the choices of the photo windows in two ini files: the window switches and the
 * automatic display go to the photo file in the data folder, the price rule to the program's own
 * ini file. Each load opens its file anew, and a default given at the read stands in for an absent
 * key.
 */
#include "photo/receipt_prefs.h"

#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"

namespace {

const QString kPhotoForm2 = QStringLiteral("form2");

// Index 1 has a key of its own. The indexes 0, 2 and 3 share the other one, so saving a rule for
// one of them changes it for all three.
QString photoRuleKey(int kindIndex) { return kindIndex == 1 ? QStringLiteral("anbar") : QStringLiteral("anbarf"); }

}  // namespace

QString photoPrefsPath() { return dataPath(QStringLiteral("Aks.ini")); }

PhotoWindowPrefs loadPhotoWindowPrefs(const QString& section) {
  const IniFile ini(photoPrefsPath());
  PhotoWindowPrefs p;
  // The defaults of these three reads repeat those of PhotoWindowPrefs; change both together.
  p.saveNames = ini.readBool(section, QStringLiteral("esm"), false);
  p.print = ini.readBool(section, QStringLiteral("prn"), true);
  p.prepaymentAsCash = ini.readBool(section, QStringLiteral("naghd"), true);
  return p;
}

void savePhotoWindowPrefs(const QString& section, const PhotoWindowPrefs& prefs) {
  IniFile ini(photoPrefsPath());
  ini.writeBool(section, QStringLiteral("esm"), prefs.saveNames);
  ini.writeBool(section, QStringLiteral("prn"), prefs.print);
  ini.writeBool(section, QStringLiteral("naghd"), prefs.prepaymentAsCash);
  ini.save();
}

bool photoAutoShowPicture() {
  return IniFile(photoPrefsPath()).readBool(QStringLiteral("general"), QStringLiteral("zohorautoshow"), true);
}

void savePhotoAutoShowPicture(bool on) {
  IniFile ini(photoPrefsPath());
  ini.writeBool(QStringLiteral("general"), QStringLiteral("zohorautoshow"), on);
  ini.save();
}

StockPriceRule photoPriceRule(int kindIndex) {
  // A word other than the two compared below, in spelling or in case, ends as Today instead of
  // failing.
  const QString word = IniFile(programIniPath()).readString(kPhotoForm2, photoRuleKey(kindIndex), QStringLiteral("rooz"));
  if (word == QLatin1String("miyan")) return StockPriceRule::Average;
  if (word == QLatin1String("nochg")) return StockPriceRule::NoChange;
  return StockPriceRule::Today;
}

void savePhotoPriceRule(int kindIndex, StockPriceRule rule) {
  // These words must stay the ones photoPriceRule compares with, or a saved rule would read back
  // as Today.
  const QString word = rule == StockPriceRule::Average    ? QStringLiteral("miyan")
                       : rule == StockPriceRule::NoChange ? QStringLiteral("nochg")
                                                          : QStringLiteral("rooz");
  IniFile::write(programIniPath(), kPhotoForm2, photoRuleKey(kindIndex), word);
}
