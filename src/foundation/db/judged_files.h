#pragma once
// The program's own files (settings and list files of the data folder, the
// PDFs and other files it writes) opened only once they are judged: none may
// be one of the books' files (foundation/db/books_files.h), by another name
// or through a link. A settings file that is a link to the books
// ("formspos.ini" -> "daftar.db") would otherwise be opened and closed at
// every read, which drops the connections' locks, and written over the books
// at its next save (a save through a temporary file renames it over the
// link's target).
//
// Every QFile and QSaveFile of such a file is one of these: use them in
// place of Qt's own, and a write that would reach the books fails as a file
// that cannot be written does, with the Persian refusal naming it as its
// errorString(), before anything is opened or made.

#include <QFile>
#include <QSaveFile>

// A file read or written in place.
class JudgedFile : public QFile {
 public:
  using QFile::QFile;
  using QFile::open;
  // A read refuses one of the books' files; a write also a name that would
  // become one (booksFileWrittenAt).
  bool open(OpenMode mode) override;
};

// A file rewritten through a temporary file beside it and a rename.
class JudgedSaveFile : public QSaveFile {
 public:
  using QSaveFile::QSaveFile;
  // Refuses a target that is, or whose links lead to, one of the books'
  // files or a name that would become one.
  bool open(OpenMode mode) override;
};
