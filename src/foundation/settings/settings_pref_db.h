#pragma once
// The settings database of this computer: a small SQLite file in the data
// folder holding `tbl_Pref`, numbered values in named groups ("pref",
// "prnpref" and the last choices of each list's filter dialog). Booleans are
// stored as "-1" and "0". Every read runs a query.

#include <QString>
#include <QStringList>
#include <memory>

class Database;

// Creates `tbl_Pref` on an open settings connection when it is missing; gives
// true when it was created (an empty store).
bool createPrefTableIfMissing(Database& prefDb);

// Opens the settings database, creating the file and its table when missing.
// `created` tells whether the table was new (an empty store).
std::unique_ptr<Database> openSettingsDatabase(const QString& path, bool* created = nullptr);

// `val` of the group's number, or "0" when there is no such row (a missing row
// and a stored "0" read alike).
QString readPref(Database& prefDb, const QString& group, int number);
// The same read as a Boolean ("-1" true) or as a position (0 for a text that
// is no number): the stored choices of the filter dialogs.
bool readPrefBool(Database& prefDb, const QString& group, int number);
int readPrefInt(Database& prefDb, const QString& group, int number);
// Whether the group's number has a row (a missing row reads "0").
bool hasPref(Database& prefDb, const QString& group, int number);
// Stores the value, adding the row when there is none; one row per pair.
void writePref(Database& prefDb, const QString& value, const QString& group, int number);
// Stores the values as the group's records 0, 1, 2, ... in one transaction of
// the settings file: all of them or none. With `OtherCases::Removed` the
// group's rows stored under another case of its name go in the same
// transaction.
enum class OtherCases { Kept, Removed };
void writePrefGroup(Database& prefDb, const QString& group, const QStringList& values,
                    OtherCases otherCases = OtherCases::Kept);

// The records of one group as a filter dialog keeps its controls: Booleans as
// "-1"/"0", indexes as integer text. A missing or unreadable record reads
// false, 0 or the text "0".
class PrefGroup {
 public:
  PrefGroup(Database& prefDb, const QString& group) : db_(prefDb), group_(group) {}
  bool flag(int number) const;
  int index(int number) const;
  QString text(int number) const { return readPref(db_, group_, number); }
  // The text, or empty when the record is missing while `used` is false (a
  // missing record reads "0").
  QString textIf(int number, bool used) const;
  void setFlag(int number, bool value);
  void setIndex(int number, int value);
  void setText(int number, const QString& value) { writePref(db_, value, group_, number); }
  // Nothing stored for the group yet.
  bool isEmpty() const;

 private:
  Database& db_;
  QString group_;
};
