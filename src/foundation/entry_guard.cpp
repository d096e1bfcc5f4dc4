#include "foundation/entry_guard.h"

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"

QString escapedErrorText(const std::exception& error) {
  if (const auto* d = dynamic_cast<const DbError*>(&error)) {
    if (d->kind() == DbError::Kind::Connection) return dbtext::connectionLost() + d->text();
    if (d->kind() == DbError::Kind::Busy) return dbtext::tryAgain();
    // A row another computer changed or deleted: a refusal, told alone.
    if (d->kind() == DbError::Kind::RowChanged) return d->text();
    return dbtext::processError() + adoErrorText(*d);
  }
  if (const auto* a = dynamic_cast<const AppError*>(&error)) return a->text();
  return dbtext::processError() + exceptionText(error);
}

void showEscapedError(const QString& caption, const std::exception& error) {
  fail(caption, escapedErrorText(error));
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
