#pragma once
// The folders and small files of this installation. Everything the program
// writes lives in the data folder (foundation/data_folder.h); the file through
// which companion programs find that folder is a per-user config file.

#include <QString>

// The data folder with a trailing "/"; file names of the program are relative
// to it.
QString appFolder();
// The file of the data folder whose name matches `name` in any letter case
// (as on Windows, one file whatever the case it is spelled in); the name in
// the data folder when there is no such file yet.
QString appFilePath(const QString& name);
// The name without its extension (from the last "." of the file name on).
QString stripExtension(const QString& fileName);

// The user's documents folder, where the files the user saves (PDF, Excel)
// are offered first; made when missing, the home folder when it cannot be.
QString documentsFolder();

// The per-user config file that tells companion programs where the data folder
// is: section `gen`, key `app_folder`.
QString sharedConfigPath();
// Writes `app_folder`; a failure is shown to the user and start-up goes on.
bool writeSharedAppFolder();
