#pragma once
// The data folder: databases, settings and state files of this installation.
// Chosen by the command-line option --data, else the environment variable
// DAFTAR_DATA, else the user's data directory.

#include <QString>
#include <QStringList>

QString resolveDataFolder(const QStringList& arguments);
// Sets and creates the data folder for the rest of the program.
bool setDataFolder(const QString& path, QString* error = nullptr);
QString dataFolder();
// A path inside the data folder.
QString dataPath(const QString& name);
