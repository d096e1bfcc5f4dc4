#pragma once
// A fresh, empty data folder for one test; the previous folder comes back afterwards.
// Also the process's working folder set for one test.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "foundation/settings/data_folder.h"

// Writes `bytes` as the whole file at `path`; false when it cannot.
inline bool writeTestFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Makes a FIFO at `path`: a reader's open of it waits until a writer comes.
inline bool makeTestFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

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

// The process's working folder moved to `folder` for one test (as a window
// that changed it would leave it); the previous one comes back afterwards.
class TempWorkingFolder {
 public:
  explicit TempWorkingFolder(const QString& folder) : set_(QDir::setCurrent(folder)) {}
  ~TempWorkingFolder() { QDir::setCurrent(previous_); }
  TempWorkingFolder(const TempWorkingFolder&) = delete;
  TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;
  // Whether the working folder is `folder` now.
  bool isSet() const { return set_; }

 private:
  // Read before the move: the members are made in this order.
  const QString previous_ = QDir::currentPath();
  const bool set_;
};
