#pragma once
// The year switch raced by writers in other processes. On SQLite a writer
// that waits for the file while the others keep taking it (SQLite hands the
// lock to none in turn) may wait past its time on a busy machine, and is then
// told to try again, as a user would be: the writers and the switch of these
// tests try again on that, and only on that.

#include <QString>

#include "fiscal/new_year.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"

// A writer's save was told to try again (and so was not refused by the year).
inline bool toldToTryAgain(const ScriptedMessages& messages) { return messages.wasShown(dbtext::tryAgain()); }

// switchFiscalYear, tried again for as long as it could not take the books
// from the writers.
inline QString switchBesideWriters(Database& db, const QString& yearName, const QString& startDateTime) {
  for (;;) {
    try {
      return switchFiscalYear(db, yearName, startDateTime);
    } catch (const DbError& e) {
      if (e.kind() != DbError::Kind::Busy) throw;
    }
  }
}
