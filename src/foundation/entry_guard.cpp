/*
 * Runs a window's work and turns an exception that leaves it into a message and a false result.
 * guard() passes the error to showEscapedError(), which asks escapedErrorText() for wording when
 * warnRefusal() has not dealt with it.
 */
#include "foundation/entry_guard.h"

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

QString escapedErrorText(const std::exception& error) {
  // Tested first, so that a lost connection gets its own introduction before the error's text.
  if (const auto* d = dynamic_cast<const DbError*>(&error); d && d->kind() == DbError::Kind::Connection)
    return dbtext::connectionLost() + d->text();
  // A refusal of the program's own logic reads as it stands.
  if (const auto* a = dynamic_cast<const AppError*>(&error)) return a->text();
  return failureText(dbtext::processError(), error);
}

void showEscapedError(const QString& caption, const std::exception& error) {
  if (!warnRefusal(caption, error)) fail(caption, escapedErrorText(error));
}

bool guard(const QString& caption, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    showEscapedError(caption, e);
  }
  return false;
}
