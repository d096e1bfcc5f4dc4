#pragma once
// The file dialogs of the program: a file to save starts in the user's
// documents folder with the suggested name; a file to open starts where the
// caller says, else there too; never in the working folder, which Qt's
// dialog falls back on. Qt's own dialog speaks Persian once its translation
// is loaded at start; the kinds it leaves in English are the program's.
//
// Every file dialog of the program opens here, and none reads a file it
// lists. The books' SQLite file may lie in the folder shown: a close of any
// descriptor of it that the process opened outside its connection drops the
// locks the connection holds (POSIX locks belong to the process), and another
// program's connection that closes next takes itself for the last one and
// deletes the WAL the program still writes into. Qt's own dialog asks each
// file's kind of the MIME database, which reads a file whose name says
// nothing (`daftar.db-wal`, `daftar.db-shm`); the dialogs here tell a kind
// and an icon by the name alone, and are Qt's own dialog on every desktop
// (a desktop's native dialog may read what it lists).

#include <QString>

class QAbstractFileIconProvider;
class QWidget;

// The chosen path, "" after Cancel. Without `askOverwrite` the caller asks
// itself about a file that is there. `suggestedName` is a file name (offered
// in the documents folder; a "/" or "\" in it, as a date's, is no folder) or
// an absolute path (its folder when that is there, else the documents
// folder).
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& suggestedName = QString(), bool askOverwrite = true);
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& folder = QString());

// `name` as one file's name: the path separators it holds ("1405/09/26")
// become "-".
QString plainFileName(const QString& name);

// The icons and kinds of the files a file list shows, told by their names
// alone: no file is opened (Qt's own provider reads a file whose name says
// nothing). For every QFileSystemModel of the program, set before it lists a
// folder; one for the whole run, never freed.
QAbstractFileIconProvider* nameOnlyIcons();
