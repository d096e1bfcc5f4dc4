/*
 * Counts the open connections on each database file and tells whether a path reaches one of those
 * files or its SQLite companions. Reads are judged by device and inode through booksFileAt().
 * Writes follow links first, and a target that does not exist yet is judged by its folder's
 * identity and its name. The refusal functions turn a match into the text for the user.
 */
#include "foundation/db/books_files.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <optional>

#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

namespace {

// A file as the system knows it, whatever it is called.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// stat() opens nothing: no descriptor of the file is made, so no lock can go.
std::optional<FileIdentity> identityOf(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

// Guards gHeld. It is not recursive, so booksFileAt() and booksFileWithIdentity() must not be
// called while it is held; booksFileWrittenAt() locks it only after its own call to booksFileAt()
// has returned.
QMutex gHeldLock;
// The absolute paths of the database files, with the number of connections
// open on each. Each is judged as the file that is there when a path is
// judged.
QHash<QString, int> gHeld;

const char* const kCompanions[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

void holdBooksFile(const QString& path) {
  // The absolute path is the key, so a relative and a full spelling of one path share a count.
  const QString file = QFileInfo(path).absoluteFilePath();
  const QMutexLocker locked(&gHeldLock);
  ++gHeld[file];
}

void releaseBooksFile(const QString& path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  const QMutexLocker locked(&gHeldLock);
  const auto it = gHeld.find(file);
  // With two connections open, the first release leaves 1 and the file is still judged; the second
  // removes it. A path without an entry is ignored.
  if (it != gHeld.end() && --it.value() <= 0) gHeld.erase(it);
}

QString booksFileAt(const QString& path) {
  const std::optional<FileIdentity> chosen = identityOf(path);
  if (!chosen) return QString();
  return booksFileWithIdentity(chosen->device, chosen->inode);
}

QString booksFileWithIdentity(dev_t device, ino_t inode) {
  const FileIdentity chosen{device, inode};
  const QMutexLocker locked(&gHeldLock);
  for (auto it = gHeld.cbegin(); it != gHeld.cend(); ++it) {
    for (const char* companion : kCompanions) {
      const QString file = it.key() + QLatin1String(companion);
      // A companion that is not on disk has no identity and so never equals `chosen`.
      if (identityOf(file) == chosen) return file;
    }
  }
  return QString();
}

QString booksFileRefusalNaming(const QString& path, const QString& books) {
  const QString chosen = QFileInfo(path).absoluteFilePath();
  QString text = dbtext::booksFileRefused() + QStringLiteral("\r\n") + ltrIsolate(chosen);
  if (chosen != books) text += QStringLiteral("\r\n") + dbtext::sameFileAs(ltrIsolate(books));
  return text;
}

QString booksFileRefusal(const QString& path) {
  const QString books = booksFileAt(path);
  return books.isEmpty() ? QString() : booksFileRefusalNaming(path, books);
}

QString lastLinkTarget(const QString& path) {
  QFileInfo target(path);
  // Fewer than 127 links are followed to their end; a chain that uses up the count, as a loop
  // does, gives the absolute form of `path` itself.
  int depth = 128;
  while (--depth > 0 && target.isSymLink()) target.setFile(target.symLinkTarget());
  return depth > 0 ? target.absoluteFilePath() : QFileInfo(path).absoluteFilePath();
}

QString booksFileWrittenAt(const QString& path) {
  if (path.isEmpty()) return QString();
  const QString target = lastLinkTarget(path);
  if (const QString books = booksFileAt(target); !books.isEmpty()) return books;
  const QFileInfo written(target);
  // An existing target was already judged by identity above; only a missing one goes on to the
  // folder and name.
  if (written.exists()) return QString();
  const std::optional<FileIdentity> folder = identityOf(written.absolutePath());
  if (!folder) return QString();
  const QMutexLocker locked(&gHeldLock);
  for (auto it = gHeld.cbegin(); it != gHeld.cend(); ++it) {
    const QFileInfo held(it.key());
    // With /data/a.db held and /link leading to /data, a write to a missing /link/a.db-wal passes
    // this test and is answered as /data/a.db-wal.
    if (identityOf(held.absolutePath()) != folder) continue;
    for (const char* companion : kCompanions)
      if (written.fileName() == held.fileName() + QLatin1String(companion)) return it.key() + QLatin1String(companion);
  }
  return QString();
}

QString booksFileWriteRefusal(const QString& path) {
  const QString books = booksFileWrittenAt(path);
  return books.isEmpty() ? QString() : booksFileRefusalNaming(path, books);
}
