#pragma once
// The rules of the backup window that need no window: the password asked
// before it opens, the name it proposes, the names it refuses, the folder it
// starts in and remembers, and the files it lists.

#include <QString>
#include <QStringList>

#include "books/action_rules.h"

class Database;

// The backup password asked before the window opens is a rule of the main
// window's actions: askBackupPassword (books/action_rules.h).

// Today's date as eight digits, "_" and the hour and minute as four:
// "14030105_0930" on 1403/01/05 at 09:30 (date "1403/01/05", time "09:30:..").
QString proposedBackupName(const QString& date, const QString& time);

// A backup's name the window refuses: "db" and the main database file's own
// name in any letter case, and a name that is no single file name (a "/" in
// it, or only dots).
bool backupNameRefused(const QString& name, const QString& databaseFileName);
// A new folder's name: one path component, neither "." nor "..".
bool isOneFolderName(const QString& name);

// The folder the window opens in: the last one used ("explorerNew2"/"path" of
// the program's ini file), else the one before it ("path_previous"), else the
// user's home folder. With a trailing "/".
QString backupStartFolder(const QString& iniPath);
// Remembers `folder` (with its trailing "/") as "path", the earlier "path"
// as "path_previous", when it differs from the stored one.
void rememberBackupFolder(const QString& iniPath, const QString& folder);

// What the window lists of `folder`: its folders, then its files whose
// extension is `extension` exactly (letter case counts), each sorted by
// name; names only.
struct BackupFolderEntries {
  QStringList folders;
  QStringList files;
};
BackupFolderEntries listBackupFolder(const QString& folder, const QString& extension);
