/*
 * Opens the main database from its connection string and turns failures into a result the caller
 * can read: a message in `error`, or `givenUp` with no message.
 */
#include "shell/main_connection.h"

#include "foundation/db/connection_failure.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"
#include "shell/maintenance.h"

MainConnectResult connectMainDatabase(const QString& connectionString, bool photoStudioMode,
                                      const NewDatabaseFill& fill) {
  MainConnectResult r;
  QString why;
  const auto info = ConnectionInfo::parse(connectionString, &why);
  if (!info) {
    r.error = dbtext::connectError() + why;
    return r;
  }
  try {
    r.db = openMainDatabase(*info, fill ? fill : newDatabaseFill(photoStudioMode), &r.created);
  } catch (const BooksHeldAtStart&) {
    // Caught ahead of std::exception so that the user's own choice to stop is not reported as a
    // connection error.
    r.givenUp = true;
  } catch (const std::exception& e) {
    r.error = dbtext::connectError() + connectionFailureText(*info, e);
  }
  return r;
}

QString dataFolderError(const QString& folder) {
  return QStringLiteral("پوشه داده ها ساخته یا نوشته نمی شود:\r\n") + ltrIsolate(folder);
}
