/*
 * Turns a caught exception into what the user reads; the refusal test comes before the others, so
 * a refusal never carries the catcher's lead.
 */
#include "foundation/failures.h"

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

QString failureText(const QString& lead, const std::exception& error) {
  if (const QString refusal = refusalText(error); !refusal.isEmpty()) return refusal;
  if (isCancelledForOthers(error)) return dbtext::tryAgain();
  return lead + userErrorText(error);
}

bool warnRefusal(const QString& caption, const std::exception& error, const MsgOptions& options) {
  const QString refusal = refusalText(error);
  if (refusal.isEmpty()) return false;
  warn(caption, refusal, options);
  return true;
}

void failWith(const QString& caption, const QString& lead, const std::exception& error, const MsgOptions& options) {
  // A refusal is already shown and done with here, so failureText below gives the try-again text
  // or the lead with the error.
  if (warnRefusal(caption, error, options)) return;
  fail(caption, failureText(lead, error), options);
}
