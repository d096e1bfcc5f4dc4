#include "foundation/picked_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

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

// The refusal of reading `path`, which is the file `st` tells of.
QString readRefusal(const QString& path, const struct stat& st, qint64 largest) {
  if (const QString books = booksFileWithIdentity(st.st_dev, st.st_ino); !books.isEmpty())
    return booksFileRefusalNaming(path, books);
  if (!S_ISREG(st.st_mode)) return notPlainRefusal(path);
  if (largest > 0 && st.st_size > largest) return tooLargeRefusal(path, largest);
  return QString();
}

QMutex gHookLock;
std::function<void(const QString&)> gHook;

void runHook(const QString& path) {
  std::function<void(const QString&)> hook;
  {
    const QMutexLocker locked(&gHookLock);
    hook = gHook;
  }
  if (hook) hook(path);
}

// A descriptor closed with the object.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Keeps a descriptor of one of the books' files open for the rest of the
// run: its close would drop every lock the connections hold on the file. Only
// a system without /proc opens such a file at all (below), and only when
// another program put it under a name being read.
void keepForTheRun(int fd) {
  static QMutex lock;
  static QList<int>* kept = new QList<int>;  // never freed: held to the end
  const QMutexLocker locked(&lock);
  kept->append(fd);
}

}  // namespace

QString pickedSizeText(qint64 bytes) {
  constexpr qint64 kKilo = 1024;
  constexpr qint64 kMega = kKilo * kKilo;
  if (bytes >= kMega && bytes % kMega == 0) return pickedtext::megabytes(bytes / kMega);
  return pickedtext::kilobytes((bytes + kKilo - 1) / kKilo);
}

QString fileRefusal(const QString& path, FileUse use, qint64 largest) {
  if (path.isEmpty()) return QString();
  if (use == FileUse::Write)
    if (QString books = booksFileWriteRefusal(path); !books.isEmpty()) return books;
  // stat() opens nothing and follows the links: no descriptor of the file is
  // made, so no lock can go and no FIFO waits.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
  if (use == FileUse::Write)
    return S_ISREG(st.st_mode) ? QString() : pickedPathLine(pickedtext::notPlainFileToWrite(), path);
  return readRefusal(path, st, largest);
}

void refuseFile(const QString& path, FileUse use, qint64 largest) {
  const QString refusal = fileRefusal(path, use, largest);
  if (!refusal.isEmpty()) throw AppError(refusal);
}

JudgedRead::JudgedRead(const QString& path, qint64 largest) {
  if (!tryOpen(path, largest)) throw AppError(failureText());
}

JudgedRead::~JudgedRead() { close(); }

JudgedRead::JudgedRead(JudgedRead&& other) noexcept { *this = std::move(other); }

JudgedRead& JudgedRead::operator=(JudgedRead&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    largest_ = other.largest_;
    size_ = other.size_;
    fd_ = std::exchange(other.fd_, -1);
    refused_ = other.refused_;
    why_ = std::move(other.why_);
  }
  return *this;
}

void JudgedRead::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int JudgedRead::take() { return std::exchange(fd_, -1); }

bool JudgedRead::handTo(QFile& file, QIODevice::OpenMode mode) {
  if (fd_ < 0) return false;
  if (file.open(fd_, mode, QFileDevice::AutoCloseHandle)) {
    fd_ = -1;
    return true;
  }
  close();
  return false;
}

QString JudgedRead::failureText() const { return refused_ ? why_ : fileErrorText(path_, why_); }

bool JudgedRead::tryOpen(const QString& path, qint64 largest) {
  close();
  path_ = path;
  largest_ = largest;
  size_ = 0;
  refused_ = false;
  why_.clear();
  const auto systemFailure = [this](int error) {
    why_ = systemErrorReason(error);
    return false;
  };
  const auto refusal = [this](const QString& text) {
    refused_ = true;
    why_ = text;
    return false;
  };
  if (path.isEmpty()) return systemFailure(ENOENT);
  const QByteArray name = QFile::encodeName(path);
  struct stat judged {};
  int fd = -1;
  {
    // The name looked up once; nothing of the file is opened.
    const Descriptor at{::open(name.constData(), O_PATH | O_CLOEXEC)};
    if (at.fd < 0) return systemFailure(errno);
    if (::fstat(at.fd, &judged) != 0) return systemFailure(errno);
    if (const QString refused = readRefusal(path, judged, largest); !refused.isEmpty()) return refusal(refused);
    runHook(path);
    // The file judged, through its descriptor: the name is not looked up
    // again.
    fd = ::open(("/proc/self/fd/" + QByteArray::number(at.fd)).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return systemFailure(errno);
  }
  if (fd < 0) {
    // No /proc: the name is opened (without waiting, for a FIFO put there
    // since) and what was opened is judged. One of the books' files opened so
    // is kept open, so that its close drops no lock.
    fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemFailure(errno);
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    // What was opened cannot be told: it is not closed.
    const int error = errno;
    keepForTheRun(fd);
    return systemFailure(error);
  }
  if (opened.st_dev != judged.st_dev || opened.st_ino != judged.st_ino) {
    const QString refused = readRefusal(path, opened, largest);
    if (!booksFileWithIdentity(opened.st_dev, opened.st_ino).isEmpty())
      keepForTheRun(fd);
    else
      ::close(fd);
    return refused.isEmpty() ? systemFailure(ESTALE) : refusal(refused);
  }
  fd_ = fd;
  size_ = opened.st_size;
  return true;
}

QString JudgedRead::copyInto(QFile& to) {
  if (fd_ < 0) return failureText();
  QFile from;
  if (!handTo(from)) return fileErrorText(path_, from.errorString());
  while (!from.atEnd()) {
    const QByteArray block = from.read(1 << 20);
    if (block.isEmpty() && from.error() != QFileDevice::NoError) return fileErrorText(path_, from.errorString());
    if (to.write(block) != block.size()) return fileErrorText(to.fileName(), to.errorString());
  }
  if (!to.flush()) return fileErrorText(to.fileName(), to.errorString());
  return QString();
}

QByteArray JudgedRead::readAll() {
  if (fd_ < 0) throw AppError(fileErrorText(path_, systemErrorReason(EBADF)));
  // One byte past the bound tells a file that grew since.
  const qint64 room = largest_ > 0 ? largest_ + 1 : std::numeric_limits<qint64>::max();
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(std::min<qint64>(size_, room)));
  char block[1 << 16];
  while (bytes.size() < room) {
    const ssize_t got = ::read(fd_, block, static_cast<size_t>(std::min<qint64>(sizeof block, room - bytes.size())));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw AppError(fileErrorText(path_, systemErrorReason(errno)));
    }
    if (got == 0) break;
    bytes.append(block, got);
  }
  if (largest_ > 0 && bytes.size() > largest_) throw AppError(tooLargeRefusal(path_, largest_));
  return bytes;
}

QByteArray readPickedFile(const QString& path, qint64 largest) { return JudgedRead(path, largest).readAll(); }

QImage readJudgedPicture(const QString& path, qint64 largest, QString* refusal) {
  if (refusal) refusal->clear();
  JudgedRead judged;
  if (!judged.tryOpen(path, largest)) {
    if (refusal && judged.refused()) *refusal = judged.why();
    return QImage();
  }
  QFile file;
  if (!judged.handTo(file)) return QImage();
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  return reader.read();
}

void setJudgedReadHook(std::function<void(const QString& path)> hook) {
  const QMutexLocker locked(&gHookLock);
  gHook = std::move(hook);
}
