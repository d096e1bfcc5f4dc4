#include "foundation/db/judged_files.h"

#include "foundation/db/books_files.h"

bool JudgedFile::open(OpenMode mode) {
  const QString refusal =
      mode.testAnyFlags(WriteOnly | Append) ? booksFileWriteRefusal(fileName()) : booksFileRefusal(fileName());
  if (!refusal.isEmpty()) {
    setErrorString(refusal);
    return false;
  }
  return QFile::open(mode);
}

bool JudgedSaveFile::open(OpenMode mode) {
  const QString refusal = booksFileWriteRefusal(fileName());
  if (!refusal.isEmpty()) {
    setErrorString(refusal);
    return false;
  }
  return QSaveFile::open(mode);
}
