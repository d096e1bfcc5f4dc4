#pragma once
// The import of persons from an Excel sheet into the first book: the user
// tells in which column each attribute stands; row 1 is a header, data rows
// start at row 2 and end with the last row holding any text (blank rows
// after it are no rows). Every row is checked first and is either taken or
// refused with its number and reason (a row without a name too); the rows
// that pass go in together, in one transaction, each
// with its day-book row, its opening balance against the capital account, its
// group when new, and the default tax identity.

#include <QList>
#include <QString>

#include "books/postings.h"

class Database;
struct ImportedTable;

// The sheet column of each attribute: 1 for A to 26 for Z, 0 for none.
struct ImportColumns {
  int name = 0;  // required
  int balance = 0;
  int phone = 0;
  int address = 0;
  int group = 0;
  int ceiling = 0;
  int notes = 0;
  int guarantor = 0;
  int guarantorNotes = 0;
};

// The cleaning of every text cell: square brackets become round ones, Persian
// digits Latin, blanks trimmed, the text cut to `length`, the Arabic yeh made
// Persian. Quotes stay as typed. Only the start that the length can keep is
// cleaned (importedCellHead).
QString normalizeYeh(const QString& text, int length);

struct ImportedPerson {
  int sheetRow = 0;
  PersonRow person;
  double amount = 0;  // opening balance, not negative
  bool creditor = false;  // the business owes the person
};
struct ImportRefusal {
  int sheetRow = 0;
  QString reason;
};
struct ImportPlan {
  QList<ImportedPerson> persons;
  QList<ImportRefusal> refused;
};

// Reads and checks the rows: an empty or reserved name ("0", "سرمایه",
// "استودیو", a trailing "_"), a name in either book or earlier in the sheet,
// or a balance or ceiling that is no number refuses its row with the reason.
ImportPlan planPersonsImport(Database& db, const ImportedTable& sheet, const ImportColumns& columns);

// Writes the accepted persons in one transaction at `dateTime`; raises on a
// database error, and then nothing is written. Gives the number imported.
int importPersons(const PostingContext& ctx, const ImportPlan& plan);

// What the import tells at its end: the count imported and the refused rows.
QString importSummary(int imported, const QList<ImportRefusal>& refused);
