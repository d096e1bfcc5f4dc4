#pragma once
// A disk that fills, and the targets a writer must not wait on, for the tests
// of the files the program exports.
//
// While a FileSizeLimit lives, no file of the process grows past its bytes
// (RLIMIT_FSIZE): a write beyond them fails with EFBIG where the program
// writes, whatever library writes (Qt, qpdf, libxlsxwriter), as a write on a
// full disk fails with ENOSPC; SIGXFSZ, which would end the process, is
// ignored meanwhile. Keep checks outside its life: the test's own output may
// be a file too.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    if (set_) ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool isSet() const { return set_; }

 private:
  rlimit before_{};
  sighandler_t previousSignal_ = SIG_DFL;
  bool set_ = false;
};

// The system's words for a write past the limit.
inline QString fileTooLargeReason() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

// A FIFO at `path` held open for reading and writing, so that a writer that
// opens it is never kept waiting and its pipe takes a whole small file: a
// writer that writes into it returns, and the test sees what it wrote.
class HeldFifo {
 public:
  explicit HeldFifo(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) return;
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
  }
  ~HeldFifo() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;
  bool isHeld() const { return fd_ >= 0; }
  // The bytes written into it and not read.
  int waiting() const {
    int n = -1;
    return fd_ >= 0 && ::ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;
  }

 private:
  int fd_ = -1;
};

// Every name in `folder`, hidden ones included.
inline QStringList namesInFolder(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The whole of the file at `path`.
inline QByteArray wholeFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
