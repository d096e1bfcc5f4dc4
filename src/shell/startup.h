#pragma once
// The start-up sequence as plain steps, so that each can run and be tested
// without a window: files an update left behind, the Persian fonts, the
// update waiting to be installed, the feature switches, the connection string
// of DataBase.txt, the one-off upgrades by data version, the first fiscal
// year and the legacy settings copy. The main window runs them in order.
//
// Every path is in the data folder unless said otherwise. Each step that ends
// the program has already told the user why.

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Database;

namespace startup {

// This program's version (foundation/maintenance.h) and its whole-number form
// (version x 10000, rounded), the form every version comparison uses.
int versionNumber(double version);
int programVersionNumber();
QString programVersionText();  // "12.64"

// ---- files an update left behind
// A missing invoice header or footer text is restored from its pending copy.
void restoreHeaderFooterFiles(const QString& folder);

// The version marker: "v" + version text + ".sad". The updater leaves the
// marker of each version it installed in the program's own folder; a folder
// that holds markers but not this version's was left by an incomplete update.
QString versionMarkerName();
bool versionMarkerOk(const QString& programFolder);

// ---- the Persian fonts, registered for as long as the program runs
class PersianFonts {
 public:
  // Registers the regular and bold faces of the first Persian font installed;
  // gives the family name, empty when none could be registered.
  QString install();
  void remove();
  const QList<int>& ids() const { return ids_; }

 private:
  QList<int> ids_;
};

// ---- Persian letters on this system
// The font families to look at: those that say they write Arabic script
// first, then the others.
QStringList fontFamiliesToCheck();
// The first of `families` whose own glyphs (not a fallback's) hold the
// Persian letters; empty when none does.
QString familyWithPersianLetters(const QStringList& families);
// The check at start, while the `ValidateFarsi` setting is on: without any
// font that draws Persian letters the program's texts cannot be read, so the
// user is told which fonts to install (the commands stay readable) and the
// program ends. True: go on.
bool checkPersianSupport(const QStringList& families);

// ---- an update waiting to be installed
// The updater program that installs a downloaded update, beside this program.
QString updaterProgramPath(const QString& programFolder);
// True only when an update newer than this version was downloaded and
// unpacked (updateInfo.ini and its folder) and the updater is installed.
bool updateWaiting(const QString& dataFolder, const QString& programFolder);
// Starts the updater detached on the data folder's update; false (after the
// system's message) on failure. The install question is the install window
// (shell/ui/update_windows.h).
bool startUpdater(const QString& programFolder, const QString& dataFolder);

// ---- DataBase.txt
QString connectionFilePath(const QString& dataFolder);
// The string used when DataBase.txt is missing: daftar.db in the data folder.
QString defaultConnectionString(const QString& dataFolder);
// The first line of DataBase.txt (the default string when the file is
// missing on a single computer; on a network client a missing or empty file
// is the connection error with the file's path). A network client confirms
// it or types the server's, which is then written back as the file's only
// line. Empty: the program ends (the message, if any, has been shown).
QString readConnectionString(const QString& dataFolder, bool isClient);

// ---- one-off upgrades by data version
// The data version lives in the main database (`Pref_Mng`), shared by every
// computer of an installation; it only ever goes up. It is the record that
// foundation/maintenance.h describes (beside the layout's `SchemaVersion`):
// these three forward to it.
QString dataVersionKey();
int readDataVersion(Database& mainDb);
// Records `version` unless a higher one is recorded already.
void recordDataVersion(Database& mainDb, int version);

struct GateResult {
  int dataVersion = 0;
  bool taxLocationsOutdated = false;
  bool structureUpdateOffered = false;
};
// Runs the gates of the recorded data version: old layout files deleted, the
// photo receipt counters raised to at least 99 and 499 (never lowered), and
// the structure update offered through `structureUpdate` when the data is
// older than this program.
GateResult runVersionGates(Database& mainDb, const QString& folder, const std::function<void()>& structureUpdate);

// ---- fiscal year
// Creates the first fiscal year when none exists; errors are shown and
// start-up goes on.
void createFirstYear(Database& mainDb);

// ---- legacy settings files
QStringList legacySettingsGroups();
// Copies the legacy ".sad" settings files of `folder` into tbl_Pref.
// `announce` tells the user afterwards. With `onlyWhenPresent` a folder
// without any legacy file is left alone silently (a new installation).
// Gives true when everything was copied.
bool copyOldSettings(Database& prefDb, const QString& folder, bool announce, bool onlyWhenPresent = false);

// ---- closing
// A transaction found open on the main connection at closing is rolled back,
// never committed; the user is told. The connection is closed (which rolls
// the transaction back) and opened again for the last rows of the session.
// Gives true when there was one.
bool rollbackLeftOpenTransaction(std::unique_ptr<Database>& mainDb);

}  // namespace startup
