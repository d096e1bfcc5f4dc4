/*
 * Turns a backup that throws a std::exception into a question to the user, so the caller gets a
 * result to branch on.
 */
#include "fiscal/mandatory_backup.h"

#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"

MandatoryBackup takeMandatoryBackup(Database& db, const QString& path, const QString& caption,
                                    const QString& failureLead, const std::function<void(bool on)>& busy) {
  try {
    makeDatabaseBackup(db)->saveTo(path);
    return MandatoryBackup::Saved;
  } catch (const std::exception& e) {
    // `busy` is empty by default, and calling an empty std::function would throw out of this
    // handler before the question.
    if (busy) busy(false);
    if (!confirm(caption, failureLead + userErrorText(e) + fiscaltext::continueWithoutBackup(), DefaultAnswer::No))
      return MandatoryBackup::Stopped;
    if (busy) busy(true);
    return MandatoryBackup::WithoutBackup;
  }
}
