#pragma once
// The data folder: databases, settings and state files of this installation.
// Chosen by the command-line option --data, else the environment variable
// DAFTAR_DATA, else the user's data directory.

#include <QString>
#include <QStringList>

QString resolveDataFolder(const QStringList& arguments);
// Sets and creates the data folder for the rest of the program. The folder is
// made readable by this user only (0700), and the process creates every file
// for this user only (umask 077), so the databases, their journals and the
// connection file are 0600.
bool setDataFolder(const QString& path, QString* error = nullptr);
// The folder set, or the default one before any is set: always absolute.
QString dataFolder();
// A path inside the data folder.
QString dataPath(const QString& name);
