#pragma once
// The program's own files (settings and list files of the data folder, the
// PDFs and other files it writes) opened only once they are judged by the
// judge of foundation/picked_files.h: none may be one of the books' files
// (foundation/db/books_files.h), by another name or through a link. A
// settings file that is a link to the books ("formspos.ini" -> "daftar.db")
// would otherwise be opened and closed at every read, which drops the
// connections' locks, and written over the books at its next save (a save
// through a temporary file renames it over the link's target).
//
// Every QFile and QSaveFile of such a file is one of these: use them in
// place of Qt's own, and a read or write that the judge refuses fails as a
// file that cannot be opened does, with the Persian refusal naming it as its
// errorString(), before anything of the file is opened or made.

#include <QFile>
#include <QSaveFile>

// A file read or written in place.
class JudgedFile : public QFile {
 public:
  explicit JudgedFile(const QString& name) : QFile(name), name_(name) {}
  using QFile::open;
  // A read is the judge's use for reading: the file is opened once, without
  // waiting, and judged by what was opened (JudgedRead), so one of the books'
  // files, a FIFO or a device is never read; it is then read through that
  // descriptor. A write (or a read and write) is the use for writing: it
  // also refuses a name that would become one of the books' files.
  bool open(OpenMode mode) override;
  // The name given, also while the file is read through its descriptor
  // (QFile's own then has none).
  QString fileName() const { return name_; }

 private:
  QString name_;
};

// A file rewritten through a temporary file beside it and a rename.
class JudgedSaveFile : public QSaveFile {
 public:
  using QSaveFile::QSaveFile;
  // The judge's use for writing: refuses a target that is, or whose links
  // lead to, one of the books' files or a name that would become one.
  bool open(OpenMode mode) override;
};
