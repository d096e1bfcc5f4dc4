#include "support/typed_markup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

WatchedFifo::WatchedFifo(const QString& path) : path_(path), made_(makeTestFifo(path)) {
  if (!made_) return;
  const QByteArray name = QFile::encodeName(path_);
  writer_ = std::thread([this, name] {
    for (;;) {
      // Waits until a reader opens the FIFO.
      const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Told before the close: the reader's read ends only with it.
      const bool last = ending_.load();
      if (!last) opened_ = true;
      ::close(fd);
      if (last) return;
    }
  });
}

WatchedFifo::~WatchedFifo() {
  endWatch();
  if (made_) QFile::remove(path_);
}

bool WatchedFifo::endWatch() {
  if (writer_.joinable()) {
    ending_ = true;
    // The writer waits in its open: a reader of the watch's own lets it
    // through (a non-blocking open of a FIFO for reading never waits), and
    // it ends.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) ::close(fd);
  }
  return opened_.load();
}

TypedMarkup::TypedMarkup(const QString& booksFile)
    : folder_(QFileInfo(booksFile).absolutePath()),
      fifo_(QFileInfo(booksFile).absolutePath() + QStringLiteral("/p")),
      text_(QStringLiteral("<b>VIP</b><img src=%1><img src=p>").arg(QFileInfo(booksFile).fileName())) {}
