#pragma once
// The compaction of earlier years: every document up to the end of a chosen
// date leaves the main database, which keeps it only in a whole-database
// backup taken first, and one summary row per year and group stands in its
// place, so that person balances and the totals of the books keep their
// values. The archive tables are emptied.
//
// The whole work holds the database alone (fiscal/exclusive_access.h) and
// writes in one transaction: an error inside it leaves every row as it was.
// Rows go with set-based statements, one stage after another. The database
// is shrunk (VACUUM) after the commit; a failed shrink is told and the
// compaction stays.

#include <QString>
#include <functional>

class Database;
class ExclusiveAccess;

// The three dates of the window: the compaction date, and the due dates up
// to which cheques and installments go ("1400/12/29").
struct CompactionDates {
  QString date;
  QString chequeDueLimit;
  QString installmentDueLimit;
};

// The stages reported while the work runs: the stage's number (1 to
// kCompactionStages) and text, and the rows it removed or wrote.
constexpr int kCompactionStages = 25;
struct CompactionProgress {
  std::function<void(int stage, const QString& text)> stage;
  std::function<void(int rows)> rows;
  // The window is busy (disabled, hourglass) while true; every message comes
  // after it became false.
  std::function<void(bool on)> busy;
};

// The latest date that may be compacted: `today` less 911 days.
QString compactionLimitDate(const QString& today);
// The backup's proposed name: "baygani_" and the date's eight digits.
QString compactionBackupName(const QString& date);

// The first refusal of the dates, in the window's order: a date that is no
// date, a compaction date that is not before the active fiscal year, then
// one later than the limit. The index is the refused date's (0, 1, 2; -1 for
// none); the text is the system's message. Nothing when all may be used.
struct CompactionRefusal {
  int field = -1;
  QString text;
};
CompactionRefusal checkCompactionDates(Database& db, const CompactionDates& dates, const QString& today);

// The data work alone, inside the caller's hold `alone`: one transaction that
// removes the rows and writes the summaries at the moments it gives them;
// raises on any error after rolling back. `user` signs the day-book rows.
void compactBooks(const ExclusiveAccess& alone, const CompactionDates& dates, const QString& user,
                  const CompactionProgress& progress = {});

// Shrinks the database file (VACUUM, outside any transaction). Raises on failure.
void shrinkDatabase(Database& db);

// The whole command as the window runs it, after the window's dialog chose
// `backupPath` (extension already added): only the administrator; the dates
// checked; an existing file asked about; the database taken alone; the
// backup written (a failure asks whether to go on without one, No by
// default); the compaction; the shrink; the closing message after the
// commit. Every refusal and error is shown; gives whether the books were
// compacted.
bool runCompaction(Database& db, const CompactionDates& dates, const QString& backupPath,
                   const CompactionProgress& progress = {});
