#include "foundation/db/judged_files.h"

#include "foundation/picked_files.h"

bool JudgedFile::open(OpenMode mode) {
  if (isOpen()) return QFile::open(mode);
  // A read before left QFile without the name.
  QFile::setFileName(name_);
  if (mode.testAnyFlags(WriteOnly | Append)) {
    const QString refusal = fileRefusal(name_, FileUse::Write);
    if (!refusal.isEmpty()) {
      setErrorString(refusal);
      return false;
    }
    return QFile::open(mode);
  }
  JudgedRead read;
  if (!read.tryOpen(name_)) {
    setErrorString(read.why());
    return false;
  }
  return read.handTo(*this, mode);
}

bool JudgedSaveFile::open(OpenMode mode) {
  const QString refusal = fileRefusal(fileName(), FileUse::Write);
  if (!refusal.isEmpty()) {
    setErrorString(refusal);
    return false;
  }
  return QSaveFile::open(mode);
}
