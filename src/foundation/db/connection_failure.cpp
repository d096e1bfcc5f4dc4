#include "foundation/db/connection_failure.h"

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

QString connectionFailureText(const ConnectionInfo& info, const std::exception& error) {
  QString line;
  if (info.engine == Engine::SQLite) {
    line = dbtext::databaseFileNotOpened();
  } else {
    // Refused at the door (no server there, a wrong password, no right to
    // connect), or opened and then failed (its tables could not be made).
    const auto* db = dynamic_cast<const DbError*>(&error);
    line = db && db->kind() == DbError::Kind::Connection ? dbtext::serverNotReached()
                                                          : dbtext::serverDatabaseNotOpened();
  }
  QString text = line + QLatin1Char('\r') + ltrIsolate(info.display());
  const QString why = userErrorText(error).trimmed();
  if (!why.isEmpty()) text += QLatin1Char('\r') + (why.isRightToLeft() ? why : ltrIsolate(why));
  return text;
}
