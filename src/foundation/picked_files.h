#pragma once
// The one judge of a path the program reads or writes because a user picked
// it (in a file dialog, in a list of the backup or container window), because
// a setting names it (the background picture, the contract, a receipt's
// picture), or because it is one of the files the program keeps (its settings
// and list files, read and written through foundation/db/judged_files.h). It
// has a use for reading and a use for writing, and asks of a path what the
// system says of it (`stat`, `fstat`), never its name:
//
// - reading: one of the books' files is refused (foundation/db/books_files.h:
//   the close of a descriptor of it would drop the connections' locks), and
//   so is what is not a plain file (a FIFO, whose open for reading waits for
//   a writer that may never come, a device such as `/dev/zero`, which reads
//   without end, a socket, a folder; a link is judged as what it leads to),
//   and a file larger than its reader can use. A name that is not there
//   passes: the reader's own open says so, in its words.
// - writing: a path whose write would open, replace or make one of the
//   books' files is refused (booksFileWrittenAt: the last target of its
//   links, a new name beside the books that SQLite would take for theirs),
//   and so is a path that is there and is not a plain file (a FIFO, whose
//   open for writing waits for a reader, a device, a socket, a folder).
//
// A file to read is opened once, without waiting, and judged by what was
// opened (JudgedRead): the name is looked up once into a descriptor that
// opens nothing of the file itself (`O_PATH`: no FIFO waits for a writer, no
// device's open runs, and its close drops no lock), that descriptor is
// judged by its device, inode and kind, and the file is then read through
// it, never through the name again. Another program that puts something else
// under the name after the judgement (the live books, a FIFO) is never read.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <functional>

namespace pickedtext {
// Followed by the path on a line of its own.
inline QString notPlainFile() {
  return QStringLiteral("مسیر زیر فایل معمولی نیست (پوشه، دستگاه، لوله یا سوکت است) و برنامه آن را نمی خواند:");
}
// The same of a path to write; followed by the path on a line of its own.
inline QString notPlainFileToWrite() {
  return QStringLiteral("مسیر زیر فایل معمولی نیست (پوشه، دستگاه، لوله یا سوکت است) و برنامه در آن نمی نویسد:");
}
// `bound` as pickedSizeText gives it; followed by the path on a line of its
// own.
inline QString tooLarge(const QString& bound) {
  return QStringLiteral("حجم فایل زیر بیش از %1 است و برنامه فایلی به این بزرگی را نمی خواند:").arg(bound);
}
inline QString megabytes(qint64 n) { return QStringLiteral("%1 مگابایت").arg(n); }
inline QString kilobytes(qint64 n) { return QStringLiteral("%1 کیلوبایت").arg(n); }
}  // namespace pickedtext

// A bound as the refusal names it: in megabytes when it is a whole number of
// them, else in kilobytes, rounded up ("1 مگابایت", "64 کیلوبایت").
QString pickedSizeText(qint64 bytes);

enum class FileUse { Read, Write };

// The refusal of `use` of `path`, in Persian, naming it; "" when it may be
// read or written. `largest` is the most bytes a reader can use, 0 for no
// bound (a write has none).
QString fileRefusal(const QString& path, FileUse use, qint64 largest = 0);
// Raises that refusal (AppError) when there is one.
void refuseFile(const QString& path, FileUse use, qint64 largest = 0);

// A file opened to be read, judged by what was opened (above). The
// descriptor is read-only and closed with the object unless taken.
class JudgedRead {
 public:
  JudgedRead() = default;
  // Opens `path`; raises AppError with failureText() when it cannot.
  explicit JudgedRead(const QString& path, qint64 largest = 0);
  ~JudgedRead();
  JudgedRead(JudgedRead&& other) noexcept;
  JudgedRead& operator=(JudgedRead&& other) noexcept;
  JudgedRead(const JudgedRead&) = delete;
  JudgedRead& operator=(const JudgedRead&) = delete;

  // Opens `path` (`largest` 0 for no bound); false when it was refused or
  // could not be opened, as why() tells.
  bool tryOpen(const QString& path, qint64 largest = 0);
  bool isOpen() const { return fd_ >= 0; }
  const QString& path() const { return path_; }
  // The file's size when it was judged.
  qint64 size() const { return size_; }
  int descriptor() const { return fd_; }
  // The descriptor, which the caller now closes.
  int take();
  // Hands the descriptor to `file` (closed), opened with `mode` (a read),
  // which closes it; false when QFile does not take it (the descriptor is
  // closed then).
  bool handTo(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

  // After a failed open: whether the judge refused the file (why() is then
  // the refusal, naming the path), else the system could not open it (why()
  // is its reason, which does not name the path).
  bool refused() const { return refused_; }
  const QString& why() const { return why_; }
  // What a user reads of the failure: the refusal, or the system's reason
  // with the path (fileErrorText).
  QString failureText() const;

  // Writes the rest of the file into `to` (open for writing) and flushes it;
  // "" when it is whole, else what failed, naming the file that failed (the
  // failure to open, when the file is not open). The descriptor goes with it.
  QString copyInto(QFile& to);

  // The rest of the file, never read past the bound it was opened with
  // (one byte past it tells a file that grew since). Raises AppError naming
  // the file when it cannot be read or is larger than the bound.
  QByteArray readAll();

 private:
  void close();
  QString path_;
  qint64 largest_ = 0;
  qint64 size_ = 0;
  int fd_ = -1;
  bool refused_ = false;
  QString why_;
};

// The whole of `path`, opened and judged as above (`largest` 0 for no bound)
// and never read past `largest` bytes, whatever its size says. Raises
// AppError naming the file when it is refused or cannot be read.
QByteArray readPickedFile(const QString& path, qint64 largest);

// The picture in `path`, opened and judged as above and read through its
// descriptor (`largest` 0 for no bound), turned as its own orientation says;
// a null image when the file is refused (`refusal`, when given, then gets the
// judge's text), cannot be opened or read, or holds no picture.
QImage readJudgedPicture(const QString& path, qint64 largest = 0, QString* refusal = nullptr);

// For tests: `hook` is called with the path of every file JudgedRead opens,
// once it is judged and before a byte of it is read (the moment another
// program could put another file under its name); nullptr drops it.
void setJudgedReadHook(std::function<void(const QString& path)> hook);
