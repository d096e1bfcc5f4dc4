#pragma once
// The query tool: the user writes the select list and the rest of a select
// statement, with parameter functions that ask for values when it runs, and
// saves it as a numbered `.dlq` file of the folder `new_programs`; every saved
// query becomes an item of the main window's menu of new programs.

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class Database;

// ---- parameter functions

struct QueryParameterSource {
  QString caption;  // of the input boxes and messages
  QString today;  // the date ssumtoday and ssubtoday count from
  bool decimalsAllowed = false;  // of sgetnum and sgetmoney
};

// The statement to run: "Select", a carriage return and the text with every
// parameter function replaced by its value. Functions are found whatever
// their letter case; the rest of the text stays as typed. A function with an
// empty argument, a value that cannot be had, or an input box left with
// Cancel shows its message and gives nothing: the query does not run.
//   sgettarikh(prompt)  a date typed in the input box
//   sgettext(prompt)    a text typed in the input box (quotes doubled, as in an SQL literal)
//   sgetnum(prompt)     a number typed in the input box
//   sgetmoney(prompt)   an amount typed with thousands separators, cleaned
//   ssumtoday(n)        today plus n days
//   ssubtoday(n)        today minus n days
std::optional<QString> expandQueryParameters(const QString& text, const QueryParameterSource& source);

// ---- saved queries

struct SavedQuery {
  QString description;  // the first line, the menu item's caption
  QString text;  // the query text, the other lines
  bool operator==(const SavedQuery&) const = default;
};

// The folder `new_programs` of the data folder.
QString savedQueriesFolder();
// Whether `path` lies directly in that folder (letter case ignored).
bool isInSavedQueriesFolder(const QString& path);
// The file of number n in that folder.
QString savedQueryPath(int number);

// The most a `.dlq` file may hold: the text of a query, however long, is far
// less. A larger file (or a device that reads without end) is refused before
// it is read.
inline constexpr qint64 kSavedQueryBytes = qint64(1) << 20;
// Reads a `.dlq` file (UTF-8; lines ended by CR LF or LF). Raises AppError,
// in Persian naming the file, when it cannot be read or is refused: one of
// the books' files, no plain file (a FIFO, a device), or larger than
// kSavedQueryBytes (foundation/picked_files.h).
SavedQuery readSavedQuery(const QString& path);
// Writes it through a temporary file: the description, then the query's
// lines, each ended by CR LF. Raises AppError when it cannot be written.
void writeSavedQuery(const QString& path, const SavedQuery& query);

// The first number n from 0 upwards that has no file.
int firstFreeQueryNumber();
// The file "add to the list" writes: the current file when it is already one
// of the folder's, else the first free number.
QString queryFileForAdd(const QString& currentFile);
// A name chosen in the save dialog with ".dlq" added unless it ends so.
QString withQueryExtension(const QString& path);

struct SavedQueryItem {
  int number = 0;
  QString caption;  // with its "&" marker
  QString path;
};
// The menu of saved queries: every file of the folder named by a whole
// number with the extension ".dlq", by number. The caption is the first line
// (the file's name when it is empty) with "&" before its first character that
// is not a blank or "-" and, for a Latin character, not marked in an earlier
// item; an "&" of the text itself stays a character.
QList<SavedQueryItem> savedQueryMenu();

// ---- a query that did not run

// Tells under `caption` why a query did not run (an error of
// runReadOnlyQuery, shell/query_runner.h), always in the tool's Persian
// words: its own failure (a typing slip, a table or column that is not
// there) as the query's, the database's words apart; a refusal, a bound
// met, the time past and the tool's other messages as they are; a file or
// a server another computer held, try again; only a fault of the program's
// own as an error of the program, with its text in a second dialog.
void tellQueryFailure(const QString& caption, const std::exception& error);

// ---- settings of the tool (the program's ini file, section QueryTool)

// How long a query may run, in seconds (30 unless set).
int queryTimeoutSeconds();
void setQueryTimeoutSeconds(int seconds);
// How many rows of a result are read and shown at most (100,000 unless set).
int queryRowLimit();
void setQueryRowLimit(int rows);
// How much cell data of a result is read and shown at most, in bytes; the
// setting `sizeLimitMB` counts megabytes (64 unless set).
qint64 queryByteLimit();
void setQueryByteLimitMB(int megabytes);
// The access code of the maintenance menu ("3796" unless set); kept as a hash.
bool checkMaintenanceCode(const QString& typed);
void setMaintenanceCode(const QString& code);

// ---- maintenance menu of the editor (administrator only)

// Runs `text` as a statement, after the confirmation and the access code.
// Gives true when it ran. The two statements the menu offers (below) are run
// by the books' writer; any other runs on a connection of its own behind the
// database's own guard (shell/query_execute.h), which refuses, with a message
// naming what it refused and changing nothing, whatever would touch the
// books, the database's files and locks or the server's powers; while it
// runs `whileWaiting` (when given) is called every few hundredths of a
// second, for the caller's windows to paint.
bool executeMaintenanceStatement(Database& db, const QString& text, const QString& caption,
                                 const std::function<void()>& whileWaiting = {});
// Drops the VAT columns of the goods and invoice rows after the confirmation
// and the access code, all in one transaction (dropVatColumnsOfLayout,
// books/schema/schema_upgrade.h): an object of the user's own in the way is
// named, any other failure told, and none is dropped. Gives the number
// dropped (0 when refused or failed), -1 when not confirmed.
int dropVatColumns(Database& db, const QString& caption);
// The texts the maintenance items 1 and 2 put into the editor.
QString deletedRecordsStatement();
QString personDatesStatement();
