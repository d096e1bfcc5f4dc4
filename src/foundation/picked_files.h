#pragma once
// A file the program reads because a user picked it (in a file dialog, in a
// list of the backup or container window) or because a setting names it (the
// background picture, the contract, a receipt's picture). Each such path is
// judged before anything opens it, by `stat` alone, which opens nothing:
//
// - one of the books' files is refused (foundation/db/books_files.h): the
//   close of a descriptor of it would drop the connections' locks;
// - what is not a plain file is refused: a FIFO, whose open for reading
//   waits for a writer that may never come, a device such as `/dev/zero`,
//   which reads without end, a socket, a folder; a link is judged as what it
//   leads to;
// - a reader that holds the whole file in memory gives the most it can use,
//   and a larger file is refused before a byte is read.
//
// A name that is not there passes: the reader's own open says so, in its
// words. readPickedFile then opens the file without waiting and judges the
// descriptor once more, so that a FIFO put in the file's place after the
// judgement cannot hang the program either.

#include <QByteArray>
#include <QString>

namespace pickedtext {
// Followed by the path on a line of its own.
inline QString notPlainFile() {
  return QStringLiteral("مسیر زیر فایل معمولی نیست (پوشه، دستگاه، لوله یا سوکت است) و برنامه آن را نمی خواند:");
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

// The refusal of reading `path`, in Persian, naming it; "" when it may be
// read. `largest` is the most bytes its reader can use, 0 for no bound.
QString pickedFileRefusal(const QString& path, qint64 largest = 0);
// Raises that refusal (AppError) when there is one.
void refusePickedFile(const QString& path, qint64 largest = 0);

// The whole of `path`, judged as above (`largest` 0 for no bound) and never
// read past `largest` bytes, whatever its size says. Raises AppError naming
// the file when it is refused or cannot be read.
QByteArray readPickedFile(const QString& path, qint64 largest);
