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
// (a desktop's native dialog may read what it lists). Nor does either hand a
// caller one of the books' files, typed or double-clicked: the dialog names
// the file in Persian and stays open (foundation/db/books_files.h); a save
// refuses a name to which the chosen filter's extension added is one too. An
// open refuses as well, at once, what is not a plain file (a FIFO, a device
// such as /dev/zero, a socket; foundation/picked_files.h).
//
// Qt's own dialogs keep their state (the sidebar, the folders visited, the
// detail view's columns) in Qt's settings file, `QtProject.conf` of the
// user's configuration folder, which Qt reads when any of its file dialogs
// opens and rewrites through a file of its own and a rename when it closes,
// with files no judge sees: made a link to the books, it would drop the
// connections' locks at every dialog and replace the books at its close. So
// Qt keeps no settings file at all (keepQtSettingsOffTheDisk), and the
// dialogs here keep their state in a file of the program's own in the data
// folder, `filedialogs.ini`, read and written through the judge
// (foundation/db/judged_files.h) like every settings file of the program.
//
// Qt's model writes a file's size and date with the system's locale, which is
// English and Gregorian on a machine without a Persian one: the dialogs show
// the model through a proxy that writes them as the program does, from what
// the model has already read (it opens nothing and asks the system nothing
// more). Paths read left to right, and a save takes no wildcard for a name.

#include <QString>

class QAbstractFileIconProvider;
class QDateTime;
class QWidget;

// The chosen path, "" after Cancel. A file that is there is asked about
// before it is taken: the name as typed, or, for a name typed without the
// chosen filter's extension, that name with it, the file its caller writes
// ("rep" where "rep.pdf" is there). Without `askOverwrite` the caller asks
// itself about a file that is there. `suggestedName` is a file name (offered
// in the documents folder; a "/" or "\" in it, as a date's, is no folder) or
// an absolute path (its folder when that is there, else the documents
// folder).
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& suggestedName = QString(), bool askOverwrite = true);
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& folder = QString());

// A file's size as the dialogs' detail view shows it: bytes below 1024, else
// the largest unit of 1024 it fills, with one decimal below 10 ("1.5
// کیلوبایت", "12 کیلوبایت"); "," every three digits.
QString fileSizeText(qint64 bytes);
// A file's modification time as the program writes a moment: the Solar Hijri
// date and the local time, "1405/09/26-09:50:25"; "" for no time.
QString fileMomentText(const QDateTime& moment);

// Points Qt's own settings (QSettings of a scope and an organisation, such
// as the file and colour dialogs' `QtProject`) at a place where no file can
// be, for both scopes and formats, so that Qt reads and writes none. Called
// before the first window (setUpProgramLook) and by every file dialog here.
void keepQtSettingsOffTheDisk();

// The icons and kinds of the files a file list shows, told by their names
// alone: no file is opened (Qt's own provider reads a file whose name says
// nothing). For every QFileSystemModel of the program, set before it lists a
// folder; one for the whole run, never freed.
QAbstractFileIconProvider* nameOnlyIcons();
