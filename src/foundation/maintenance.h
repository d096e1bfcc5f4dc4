#pragma once
// Maintenance commands of the main window: the structure update, delete-all,
// the rebuild of default rows and the brace rebuild of tax reference numbers.
// Each is reserved to the administrator "مدیر سیستم" and asks its questions
// before any transaction starts.

#include <QString>

#include "foundation/default_rows.h"
#include "foundation/yeh_kaf.h"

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
DefaultRowsOptions standardDefaultRowsOptions(bool photoStudioMode, bool taxLocationsOutdated,
                                              bool showDoneMessage);

struct MaintenanceContext {
  Database& db;
  QString currentUser;
  QString dataFolder;  // the item-list files of the Yeh/Kaf conversion and its log
  bool childWindowsOpen = false;
  bool photoStudioMode = false;
  bool taxLocationsOutdated = false;
  // Progress of the Yeh/Kaf conversion, shown by the window that runs it.
  std::function<void(const QString&, int, int)> yehProgress;
};

// Empties every table, restarts every key and puts the default rows back.
// The delete-all password survives. Raises on a database error, with the
// emptying rolled back.
void deleteAllData(Database& db, const DefaultRowsOptions& rows);

// "حذف کامل اطلاعات": refusals, three confirmations and the password, then
// deleteAllData. Gives true when the data was deleted; the caller then stops
// and restarts its timers, reopens its lists and creates the first fiscal year.
bool runDeleteAllCommand(const MaintenanceContext& ctx);

// The structure update itself, as the start-up prompt runs it: the upgrade,
// the Yeh/Kaf conversion, the default rows, then the program version in the
// ini file. A failed upgrade is reported and stops here: no rebuild, and the
// version stays as it was, so the prompt comes again.
bool runStructureUpdate(const MaintenanceContext& ctx);
// "سازگار کردن ساختار پايگاه داده" from the menu: the administrator only.
bool runStructureCommand(const MaintenanceContext& ctx);
// "بازسازي اطلاعات".
bool runRebuildRowsCommand(const MaintenanceContext& ctx);
// "بازسازی آکولاد".
bool runRebuildBracesCommand(const MaintenanceContext& ctx);

// Program version written into the ini file after a structure update; the
// start-up prompt shows while the file holds an older one.
QString programVersion();
// True when the ini file's recorded version is older than this program's.
bool structureUpdateDue();
