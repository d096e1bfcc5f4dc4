#pragma once
// The two engines' halves of the administrator's typed statement
// (shell/query_execute.h) and the little they share.

#include <QSet>
#include <QString>
#include <functional>

struct ConnectionInfo;

namespace typedstatement {

// The names of the books' tables, views and indexes, in lower case, as the
// schema declares them.
QSet<QString> declaredBooksNames();

// A refusal as the user reads it: the books' names in lower case, as the
// server gives them, each name a left-to-right isolate.
QString booksName(const QString& name);

// The statement on the books' SQLite file, behind SQLite's authorizer, in
// the query tool's reader.
void runOnSqlite(const ConnectionInfo& info, const QString& text, int timeoutMs, qint64 maxBytes,
                 const std::function<void()>& whileWaiting);

// The statement on a server, under the database's role of typed statements.
void runOnServer(const ConnectionInfo& info, const QString& text, int timeoutMs,
                 const std::function<void()>& whileWaiting);

}  // namespace typedstatement
