#pragma once
// The archive window's restore ("برگشت بايگاني"): the chosen rows go back
// from an archive twin table into their live table under their own keys, and
// the archive marker the list left in the live data is lowered by what came
// back, or removed once nothing of its kind is left archived.
//
// Each row is copied whole on the server (INSERT INTO live SELECT ... FROM
// twin WHERE key = ?), never rebuilt from the list's texts, so amounts keep
// their precision, a cheque its entry time and an invoice its tax columns;
// then exactly that row is deleted from the twin. The marker's amounts are
// read from the stored rows too. Nothing else is posted: no balance, cash
// box, bank or stock moves.

#include <QList>
#include <QString>
#include <functional>

#include "books/archive_window.h"

class Database;

// A person's ledger row: its document key and kind letter.
struct ArchivedLedgerKey {
  qint64 fchcode = 0;
  QString kind;
};

struct ArchiveRestoreRequest {
  ArchiveKind kind = ArchiveKind::Invoices;
  // The rows' keys by kind: cheque `code`, expense `code`, invoice `fakcode`,
  // journal `keylid`, invoice line `mrowid`.
  QList<qint64> keys;
  // PersonAccount: the rows, the ledger table ("ashkhas" or "ashkhas2") and
  // the person.
  QList<ArchivedLedgerKey> ledgerRows;
  QString ledgerTable = QStringLiteral("ashkhas");
  QString person;

  int size() const { return kind == ArchiveKind::PersonAccount ? ledgerRows.size() : keys.size(); }
};

// The tables a restore of the kind writes (for the change notifier).
QStringList archiveRestoreTables(const ArchiveRestoreRequest& request);

// The restore inside the caller's transaction: each row in turn, `step`
// after each with the count done (false stops the walk there: the rows done
// stay and the marker is set for them only), then the marker. Raises DbError
// when a row is no longer archived ("رکورد مورد نظر حذف شده است"), when its
// key is already live (the duplicate text), or when the marker to lower or
// remove is missing; the caller's transaction then undoes everything. Gives
// the number of rows restored.
int restoreArchivedRows(Database& db, const ArchiveRestoreRequest& request, const std::function<bool(int)>& step = {});

// The command: the database held alone (`confirmExclusiveAccess`, refused on
// a network client `isClient`), a refusal without rows, the question, then
// one transaction. `step` runs after each row (the caller's wait window; it
// opens at the first step). After the commit the change is announced and,
// for cheques, the success is told; a failure rolls everything back and shows
// the system's error box. Gives whether rows were restored.
bool runArchiveRestore(Database& db, const ArchiveRestoreRequest& request, bool isClient,
                       const std::function<bool(int)>& step = {});
