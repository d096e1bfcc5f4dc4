#pragma once
// The whole-database backup a fiscal-year operation (the new year, the
// compaction) takes before it changes the books. A failed backup is not
// passed over in silence: the user is asked whether to go on without one,
// No by default.

#include <QString>
#include <functional>

class Database;

enum class MandatoryBackup {
  Saved,          // the file is written
  WithoutBackup,  // it failed and the user chose to go on without one
  Stopped,        // it failed and the user chose to stop
};

// Writes the backup of `db` into `path` (the callers asked about a file
// there). On failure asks, under `caption`, `failureLead` followed by the
// error and the question whether to go on. `busy(false)` is called before
// the question and `busy(true)` after a Yes, so the caller's hourglass is off
// while the user answers.
MandatoryBackup takeMandatoryBackup(Database& db, const QString& path, const QString& caption,
                                    const QString& failureLead, const std::function<void(bool on)>& busy = {});
