#include "foundation/exported_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <cerrno>

#include "foundation/db/books_files.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"

namespace {

// A name beside `file` that no one uses: hidden, after the file's own name.
QString workNameBeside(const QFileInfo& file) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString suffix;
  for (int i = 0; i < 6; ++i)
    suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
  return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QLatin1Char('.') + suffix;
}

}  // namespace

// Unbuffered: each write goes to the file at once. A short write (the disk
// filled part of the way) is carried on, so that the system tells why the
// rest does not go.
qint64 ExportedFile::WorkFile::writeData(const char* data, qint64 len) {
  if (failed_) return -1;
  qint64 done = 0;
  while (done < len) {
    const qint64 written = QFile::writeData(data + done, len - done);
    if (written <= 0 || error() != NoError) {
      failed_ = true;
      failure_ = error() != NoError ? errorString() : QString();
      return -1;
    }
    done += written;
  }
  return done;
}

ExportedFile::ExportedFile(const QString& target) : target_(target) {}

ExportedFile::~ExportedFile() { discard(); }

// The file behind the QFile member is made here, with O_EXCL, so that no
// file already there (a link, a FIFO put there meanwhile) is ever opened.
bool ExportedFile::open() {
  if (const QString refusal = fileRefusal(target_, FileUse::Write); !refusal.isEmpty()) {
    failed_ = true;
    error_ = refusal;
    return false;
  }
  if (target_.isEmpty()) {
    setFailure(QString());
    return false;
  }
  finalPath_ = lastLinkTarget(target_);
  struct stat st {};
  const bool earlier = ::stat(QFile::encodeName(finalPath_).constData(), &st) == 0;
  const QFileInfo place(finalPath_);
  int fd = -1;
  int error = 0;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    workPath_ = workNameBeside(place);
    // A new file gets the permissions any new file gets; one that replaces
    // an earlier file is made readable by its owner alone and then gets the
    // earlier file's read and write permissions.
    fd = ::open(QFile::encodeName(workPath_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                earlier ? 0600 : 0666);
    error = errno;
    if (fd < 0 && error != EEXIST) break;
  }
  if (fd < 0) {
    workPath_.clear();
    setFailure(systemErrorReason(error));
    return false;
  }
  if (earlier && ::fchmod(fd, st.st_mode & 0777) != 0) {
    error = errno;
    ::close(fd);
    setFailure(systemErrorReason(error));
    discard();
    return false;
  }
  if (!work_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    setFailure(work_.errorString());
    discard();
    return false;
  }
  return true;
}

void ExportedFile::fail(const QString& reason) {
  if (!failed_) setFailure(reason);
}

bool ExportedFile::commit() {
  if (!failed_ && workPath_.isEmpty()) setFailure(QString());
  if (!failed_ && work_.isOpen()) {
    if (work_.failed()) setFailure(work_.failure());
    work_.close();
  }
  if (!failed_) {
    // What the writer wrote by the name as well as through the device: on
    // the disk before it takes the target's place.
    const int fd = ::open(QFile::encodeName(workPath_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || ::fsync(fd) != 0) setFailure(systemErrorReason(errno));
    else if (!S_ISREG(st.st_mode)) setFailure(QString());
    if (fd >= 0) ::close(fd);
  }
  if (!failed_ && ::rename(QFile::encodeName(workPath_).constData(), QFile::encodeName(finalPath_).constData()) != 0)
    setFailure(systemErrorReason(errno));
  if (failed_) {
    discard();
    return false;
  }
  workPath_.clear();
  // The rename itself on the disk; a folder that cannot be synced has the
  // file all the same.
  const QByteArray folderName = QFile::encodeName(QFileInfo(finalPath_).absolutePath());
  const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void ExportedFile::setFailure(const QString& reason) {
  failed_ = true;
  error_ = fileErrorText(target_, reason);
}

void ExportedFile::discard() {
  if (work_.isOpen()) work_.close();
  if (!workPath_.isEmpty()) ::unlink(QFile::encodeName(workPath_).constData());
  workPath_.clear();
}

bool writeExportedFile(const QString& path, const QByteArray& bytes, QString* error) {
  ExportedFile file(path);
  if (file.open()) {
    // A write that fails is kept by the work file and told by commit().
    file.device()->write(bytes);
    if (file.commit()) return true;
  }
  if (error) *error = file.errorText();
  return false;
}

bool writeExportedPicture(const QImage& picture, const char* format, const QString& path, QString* error,
                          const QString& unencodable) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(picture)) {
    if (error) *error = fileErrorText(path, unencodable.isEmpty() ? writer.errorString() : unencodable);
    return false;
  }
  return writeExportedFile(path, encoded, error);
}
