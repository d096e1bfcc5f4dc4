#pragma once
// A fresh, empty data folder for one test; the previous folder comes back afterwards.

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "foundation/settings/data_folder.h"

// Writes `bytes` as the whole file at `path`; false when it cannot.
inline bool writeTestFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class TempDataFolder {
 public:
  TempDataFolder() : previous_(dataFolder()) { setDataFolder(dir_.path()); }
  ~TempDataFolder() {
    if (!previous_.isEmpty()) setDataFolder(previous_);
  }
  QString path(const QString& name) const { return dataPath(name); }
  void writeFile(const QString& name, const QString& content) const {
    QFile f(dataPath(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content.toUtf8());
  }
  QString readFile(const QString& name) const {
    QFile f(dataPath(name));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

 private:
  QString previous_;
  QTemporaryDir dir_;
};
