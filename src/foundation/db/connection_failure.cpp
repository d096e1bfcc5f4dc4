#include "foundation/db/connection_failure.h"

#include <QRegularExpression>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

namespace {

// Why a server could not be reached, told in the program's words from the
// driver's own (the client library's, in English); empty when its words say
// nothing the program knows.
QString serverNotReachedReason(const ConnectionInfo& info, const QString& words) {
  const auto has = [&](const char* part) { return words.contains(QLatin1String(part), Qt::CaseInsensitive); };
  if (has("could not translate host name") || has("Name or service not known") ||
      has("No address associated with hostname") || has("Temporary failure in name resolution") ||
      has("nodename nor servname"))
    return dbtext::noSuchHost(ltrIsolate(info.host));
  if (has("Connection refused")) return dbtext::serverRefused(ltrIsolate(info.host), info.port);
  if (has("timeout expired") || has("timed out") || has("No route to host") || has("Network is unreachable") ||
      has("Host is unreachable"))
    return dbtext::serverNoAnswer(ltrIsolate(info.host), info.port);
  if (has("password authentication failed") || has("no password supplied") || has("authentication failed"))
    return dbtext::serverLoginRefused(ltrIsolate(info.user));
  if (has("no pg_hba.conf entry") || has("not permitted to log in") || has("permission denied for database"))
    return dbtext::serverEntryRefused(ltrIsolate(info.user));
  if (has("too many clients") || has("connection slots") || has("starting up") || has("shutting down") ||
      has("recovery mode"))
    return dbtext::serverNotAcceptingNow();
  return QString();
}

}  // namespace

QString connectionFailureText(const ConnectionInfo& info, const std::exception& error) {
  const auto* db = dynamic_cast<const DbError*>(&error);
  // Refused at the door (no server there, a wrong password, no right to
  // connect), or opened and then failed (its tables could not be made).
  const bool notReached = info.engine != Engine::SQLite && db && db->kind() == DbError::Kind::Connection;
  QString line;
  if (info.engine == Engine::SQLite)
    line = dbtext::databaseFileNotOpened();
  else
    line = notReached ? dbtext::serverNotReached() : dbtext::serverDatabaseNotOpened();
  QString text = line + QLatin1Char('\r') + ltrIsolate(info.display());
  const QString why = userErrorText(error).trimmed();
  if (why.isEmpty()) return text;
  // The program's own words (a refusal it makes, "try again") stand as they are.
  if (why.isRightToLeft()) return text + QLatin1Char('\r') + why;
  if (notReached) {
    const QString reason = serverNotReachedReason(info, why);
    if (!reason.isEmpty()) text += QLatin1Char('\r') + reason;
  }
  // The engine's or the driver's own words, set apart after the program's:
  // their first line (a hint of the client library's may follow it), a
  // detail for whoever looks after the server.
  static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
  return text + QLatin1Char('\r') + dbtext::originalErrorText() + ltrIsolate(why.section(lineBreak, 0, 0).trimmed());
}
