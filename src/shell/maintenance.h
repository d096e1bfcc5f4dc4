#pragma once
// Maintenance commands of the main window: the structure update, delete-all,
// the rebuild of default rows and the brace rebuild of tax reference numbers.
// Each is reserved to the administrator "مدیر سیستم" and asks its questions
// before any transaction starts.

#include <QString>

#include "books/main_database.h"
#include "books/schema/default_rows.h"
#include "shell/yeh_kaf.h"

class Database;

bool isAdministrator(const QString& user);

// The delete-all password: a setting of `Pref_Mng`, kept only as a salted
// hash. Until one is set, the built-in default holds.
QString deleteAllPasswordKey();
QString defaultDeleteAllPassword();
void setDeleteAllPassword(Database& db, const QString& password);
// Compares in constant time; an empty text never matches.
bool checkDeleteAllPassword(Database& db, const QString& typed);

// The default-row rebuild with this program's photo-studio and tax-location
// routines plugged in.
DefaultRowsOptions standardDefaultRowsOptions(bool photoStudioMode, bool showDoneMessage);
// What a database the program has just made gets, in the transaction that
// makes it: the rebuild of default rows, with the default tax location and
// every person's default tax identity, and in the photo-studio edition its
// default articles; the layout's keys and version (completeNewLayout), this
// program's data version and the first fiscal year, named after today's
// solar year.
NewDatabaseFill newDatabaseFill(bool photoStudioMode);

struct MaintenanceContext {
  MaintenanceContext(Database& db, QString currentUser = {}, QString dataFolder = {}, bool childWindowsOpen = false)
      : db(db),
        currentUser(std::move(currentUser)),
        dataFolder(std::move(dataFolder)),
        childWindowsOpen(childWindowsOpen) {}

  Database& db;
  QString currentUser;
  QString dataFolder;  // the item-list files of the Yeh/Kaf conversion and its log
  bool childWindowsOpen = false;
  bool photoStudioMode = false;
  // The Yeh/Kaf conversion as the window that shows it runs it
  // (shell/ui/yeh_kaf_window.h); without one it runs without a window.
  std::function<YehKafResult(const YehKafOptions&)> runYehKaf;
};

// Empties every table, restarts every key and puts the default rows back.
// The delete-all password and the two version records survive. Raises on a database error, with the
// emptying rolled back.
void deleteAllData(Database& db, const DefaultRowsOptions& rows);

// "حذف کامل اطلاعات": refusals, three confirmations and the password, then
// deleteAllData. Gives true when the data was deleted; the caller then stops
// and restarts its timers, reopens its lists and creates the first fiscal year.
bool runDeleteAllCommand(const MaintenanceContext& ctx);

// The structure update itself, as the start-up prompt runs it: the upgrade,
// the Yeh/Kaf conversion, the default rows, then the data version. A failed
// upgrade, conversion or rebuild is reported and stops there: the data version
// stays as it was, so the prompt comes again and runs the conversion again.
bool runStructureUpdate(const MaintenanceContext& ctx);
// "بازسازی حرف ی": after the question, the conversion again, whatever it did
// before, then "عملیات پایان یافت". Gives whether it ran and succeeded.
bool runYehKafCommand(const MaintenanceContext& ctx);
// "سازگار کردن ساختار پايگاه داده" from the menu: the administrator only.
bool runStructureCommand(const MaintenanceContext& ctx);
// "بازسازي اطلاعات".
bool runRebuildRowsCommand(const MaintenanceContext& ctx);
// The import of the official list of provinces, cities and tax head offices
// from the file `path` (persons/tax_locations.h): the administrator only; the
// counts of rows taken and refused are shown. Gives whether it ran.
bool runTaxLocationImportCommand(const MaintenanceContext& ctx, const QString& path);
// "بازسازی آکولاد".
bool runRebuildBracesCommand(const MaintenanceContext& ctx);

// ---- the data version
// Two version records live in `Pref_Mng` of the main database, each with its
// own meaning:
// - `SchemaVersion` (schema_upgrade.h, 1264): the layout of the tables. The
//   upgrade writes it as the last statement of its own transaction, so it is
//   never ahead of the tables, even when a later step of the update fails.
// - `DATA_VERSION` (this program's version x 10000, 126400): the program
//   version whose whole structure update (layout, letters, default rows)
//   finished on this database. It is the one record the start-up reads: its
//   one-off gates and the update prompt go by it. It only ever goes up.
// Both are kept with the data, not in a file of one computer, because the
// update changes the database every computer of an installation shares: a
// second computer does not run it again, and an older database brought back
// from a backup is offered the update again.
QString programVersion();  // "12.64"
int programVersionNumber();  // 126400
QString dataVersionKey();
// 0 when none is recorded (or `Pref_Mng` is missing).
int readDataVersion(Database& db);
// Records `version` unless a higher one is recorded already.
void recordDataVersion(Database& db, int version);
// True when the recorded data version is older than this program.
bool structureUpdateDue(Database& db);
