#include "foundation/picked_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"

namespace {

QString pickedPathLine(const QString& lead, const QString& path) {
  return lead + QStringLiteral("\r\n") + ltrIsolate(path);
}

QString notPlainRefusal(const QString& path) { return pickedPathLine(pickedtext::notPlainFile(), path); }

QString tooLargeRefusal(const QString& path, qint64 largest) {
  return pickedPathLine(pickedtext::tooLarge(pickedSizeText(largest)), path);
}

[[noreturn]] void pickedReadFailed(const QString& path, int error) {
  throw AppError(fileErrorText(path, QString::fromLocal8Bit(std::strerror(error))));
}

// The descriptor, closed with the object.
struct PickedDescriptor {
  int fd;
  ~PickedDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

QString pickedSizeText(qint64 bytes) {
  constexpr qint64 kKilo = 1024;
  constexpr qint64 kMega = kKilo * kKilo;
  if (bytes >= kMega && bytes % kMega == 0) return pickedtext::megabytes(bytes / kMega);
  return pickedtext::kilobytes((bytes + kKilo - 1) / kKilo);
}

QString pickedFileRefusal(const QString& path, qint64 largest) {
  if (path.isEmpty()) return QString();
  const QString books = booksFileRefusal(path);
  if (!books.isEmpty()) return books;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
  if (!S_ISREG(st.st_mode)) return notPlainRefusal(path);
  if (largest > 0 && st.st_size > largest) return tooLargeRefusal(path, largest);
  return QString();
}

void refusePickedFile(const QString& path, qint64 largest) {
  const QString refusal = pickedFileRefusal(path, largest);
  if (!refusal.isEmpty()) throw AppError(refusal);
}

QByteArray readPickedFile(const QString& path, qint64 largest) {
  refusePickedFile(path, largest);
  // Without waiting: a FIFO put here since the judgement opens at once, and
  // is refused by its descriptor below.
  const PickedDescriptor file{
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) pickedReadFailed(path, errno);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) pickedReadFailed(path, errno);
  if (!S_ISREG(st.st_mode)) throw AppError(notPlainRefusal(path));
  if (largest > 0 && st.st_size > largest) throw AppError(tooLargeRefusal(path, largest));
  // One byte past the bound tells a file that grew since.
  const qint64 room = largest > 0 ? largest + 1 : std::numeric_limits<qint64>::max();
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, room)));
  char block[1 << 16];
  while (bytes.size() < room) {
    const ssize_t got = ::read(file.fd, block, static_cast<size_t>(std::min<qint64>(sizeof block, room - bytes.size())));
    if (got < 0) {
      if (errno == EINTR) continue;
      pickedReadFailed(path, errno);
    }
    if (got == 0) break;
    bytes.append(block, got);
  }
  if (largest > 0 && bytes.size() > largest) throw AppError(tooLargeRefusal(path, largest));
  return bytes;
}
