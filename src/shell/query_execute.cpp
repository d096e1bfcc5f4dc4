/*
 * Sends a typed statement down the SQLite or the server path by the connection's engine, and gives
 * the books' declared names in lower case.
 */
#include "shell/query_execute.h"

#include "books/schema/schema.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_execute_engines.h"

namespace typedstatement {

// Lower a name before looking it up here: "Accounts" would miss "accounts".
QSet<QString> declaredBooksNames() {
  QSet<QString> names;
  for (const TableDef& t : schemaTables()) names << t.name.toLower();
  for (const ViewDef& v : schemaViews()) names << v.name.toLower();
  for (const IndexDef& i : schemaIndexes()) names << i.name.toLower();
  return names;
}

QString booksName(const QString& name) { return ltrIsolate(name.toLower()); }

}  // namespace typedstatement

void runTypedStatement(const ConnectionInfo& info, const QString& text, int timeoutMs, qint64 maxBytes,
                       const std::function<void()>& whileWaiting) {
  // Every engine but SQLite takes the server path, where maxBytes is not passed on and so bounds
  // nothing.
  if (info.engine == Engine::SQLite)
    typedstatement::runOnSqlite(info, text, timeoutMs, maxBytes, whileWaiting);
  else
    typedstatement::runOnServer(info, text, timeoutMs, whileWaiting);
}
