#include "foundation/db/database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <utility>

#include "foundation/db/books_files.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

// ---------------------------------------------------------------- ConnectionInfo

namespace {
// The system's line about a connection string, then the string as read, its
// password left out, as a left-to-right piece.
QString connectionStringFault(const QString& line, const QString& text) {
  QString shown = text;
  if (const qsizetype scheme = shown.indexOf(QLatin1String("://")); scheme >= 0) {
    // The last "@": a password may hold a "/" and a name typed by hand an
    // "@"; a name shown cut is better than a password shown.
    const qsizetype from = scheme + 3;
    const qsizetype at = shown.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = shown.indexOf(QLatin1Char(':'), from);
    if (at >= from && colon >= from && colon < at) shown.remove(colon, at - colon);
  }
  return line + QLatin1Char('\r') + ltrIsolate(shown);
}
}  // namespace

std::optional<ConnectionInfo> ConnectionInfo::parse(const QString& raw, QString* error) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) {
    if (error) *error = dbtext::connectionStringEmpty();
    return std::nullopt;
  }
  if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
      if (error) *error = connectionStringFault(dbtext::serverAddressWrong(), text);
      return std::nullopt;
    }
    ConnectionInfo info;
    info.engine = Engine::PostgreSQL;
    info.host = url.host();
    info.port = url.port(5432);
    info.user = url.userName(QUrl::FullyDecoded);
    info.password = url.password(QUrl::FullyDecoded);
    info.database = url.path(QUrl::FullyDecoded).mid(1);
    if (info.database.isEmpty() || info.database.contains(QLatin1Char('/'))) {
      if (error) *error = connectionStringFault(dbtext::databaseNameWrong(), text);
      return std::nullopt;
    }
    QStringList options;
    const QUrlQuery q(url);
    for (const auto& item : q.queryItems(QUrl::FullyDecoded)) {
      if (item.first == QLatin1String("connect_timeout") || item.first == QLatin1String("sslmode") ||
          item.first == QLatin1String("application_name"))
        options << item.first + QLatin1Char('=') + item.second;
    }
    info.options = options.join(QLatin1Char(';'));
    return info;
  }
  QString path = text;
  if (path.startsWith(QLatin1String("sqlite:"))) path = path.mid(7);
  if (path.startsWith(QLatin1String("//"))) path = path.mid(2);
  if (path.isEmpty()) {
    if (error) *error = connectionStringFault(dbtext::databaseFileMissing(), text);
    return std::nullopt;
  }
  return sqliteFile(path);
}

ConnectionInfo ConnectionInfo::sqliteFile(const QString& path) {
  ConnectionInfo info;
  info.engine = Engine::SQLite;
  info.path = path;
  return info;
}

QString ConnectionInfo::toString() const {
  if (engine == Engine::SQLite) return QStringLiteral("sqlite:") + path;
  QUrl url;
  url.setScheme(QStringLiteral("postgresql"));
  url.setHost(host);
  url.setPort(port);
  if (!user.isEmpty()) url.setUserName(user);
  if (!password.isEmpty()) url.setPassword(password);
  url.setPath(QLatin1Char('/') + database);
  return url.toString();
}

QString ConnectionInfo::display() const {
  if (engine == Engine::SQLite) return path;
  ConnectionInfo copy = *this;
  copy.password.clear();
  return copy.toString();
}

// ---------------------------------------------------------------- errors

DbError::DbError(const QString& text, Kind kind, const QString& sql)
    : std::runtime_error(text.toStdString()), text_(text), kind_(kind), sql_(sql) {}

AppError::AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

namespace {

DbError::Kind classify(const QSqlError& e, Engine engine) {
  const QString code = e.nativeErrorCode();
  const QString text = e.databaseText() + QLatin1Char(' ') + e.driverText();
  if (engine == Engine::PostgreSQL) {
    if (code == QLatin1String("23505")) return DbError::Kind::UniqueViolation;
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
      return DbError::Kind::Busy;
    if (code.startsWith(QLatin1String("08")) || e.type() == QSqlError::ConnectionError)
      return DbError::Kind::Connection;
    if (text.contains(QLatin1String("duplicate key value"))) return DbError::Kind::UniqueViolation;
    return DbError::Kind::Other;
  }
  if (text.contains(QLatin1String("UNIQUE constraint failed")) ||
      text.contains(QLatin1String("PRIMARY KEY constraint failed")) || code == QLatin1String("2067") ||
      code == QLatin1String("1555"))
    return DbError::Kind::UniqueViolation;
  if (text.contains(QLatin1String("database is locked")) || code == QLatin1String("5") ||
      code == QLatin1String("6"))
    return DbError::Kind::Busy;
  if (e.type() == QSqlError::ConnectionError) return DbError::Kind::Connection;
  return DbError::Kind::Other;
}

QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  const QString d = e.driverText().trimmed();
  if (t.isEmpty()) return d;
  if (!d.isEmpty() && !t.contains(d)) t = d + QStringLiteral(": ") + t;
  return t;
}

// The tables whose writes come through a door alone, in lower case. Filled
// once, while the program's static objects are made, before any connection.
QSet<QString>& guardedTables() {
  static QSet<QString> tables;
  return tables;
}

// The words and names of a statement, in order: blanks, comments and quoted
// texts ('', $tag$) left out; a quoted name ("x") is a name; each other
// character a token of its own.
struct SqlToken {
  QString text;
  bool word = false;  // a word or a name
};

QList<SqlToken> sqlTokens(const QString& sql) {
  QList<SqlToken> tokens;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = sql.at(i);
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    if (c == QLatin1Char('\'')) {
      // '' inside a text is a quote of the text
      qsizetype j = i + 1;
      while (j < n) {
        if (sql.at(j) == QLatin1Char('\'')) {
          if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      QString name;
      qsizetype j = i + 1;
      while (j < n) {
        if (sql.at(j) == close) {
          if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
            name += close;
            j += 2;
            continue;
          }
          break;
        }
        name += sql.at(j++);
      }
      tokens.append({name, true});
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('$')) {
      const qsizetype close = sql.indexOf(QLatin1Char('$'), i + 1);
      const QString tag = close < 0 ? QString() : sql.mid(i, close - i + 1);
      static const QRegularExpression tagForm(QStringLiteral("^\\$[A-Za-z_]*\\$$"));
      if (!tag.isEmpty() && tagForm.match(tag).hasMatch()) {
        const qsizetype end = sql.indexOf(tag, close + 1);
        i = end < 0 ? n : end + tag.size();
        continue;
      }
    }
    if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
      qsizetype j = i;
      while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') || sql.at(j) == QLatin1Char('$')))
        ++j;
      tokens.append({sql.mid(i, j - i), true});
      i = j;
      continue;
    }
    tokens.append({QString(c), false});
    ++i;
  }
  return tokens;
}

bool isWord(const QList<SqlToken>& t, qsizetype i, const char* word) {
  return i >= 0 && i < t.size() && t.at(i).word && t.at(i).text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The table named from token i on (a schema before a "." left out), in lower
// case, and the token after it.
QString tableNamedAt(const QList<SqlToken>& t, qsizetype& i) {
  if (i >= t.size() || !t.at(i).word) return QString();
  QString name = t.at(i).text;
  ++i;
  while (i + 1 < t.size() && !t.at(i).word && t.at(i).text == QLatin1String(".") && t.at(i + 1).word) {
    name = t.at(i + 1).text;
    i += 2;
  }
  return name.toLower();
}

// Every table a statement text writes: INSERT [OR ...] INTO, REPLACE INTO,
// UPDATE [OR ...] [ONLY], DELETE FROM [ONLY], MERGE INTO, TRUNCATE [TABLE]
// [ONLY] (one or more), COPY ... FROM. An UPDATE or DELETE after FOR, KEY,
// DO or ON is a lock, a conflict's action or a key's rule, not a statement.
QStringList tablesWritten(const QString& sql) {
  const QList<SqlToken> t = sqlTokens(sql);
  QStringList out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!t.at(i).word) continue;
    const QString w = t.at(i).text.toUpper();
    qsizetype j = i + 1;
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE")) {
      if (w == QLatin1String("UPDATE") &&
          (isWord(t, i - 1, "FOR") || isWord(t, i - 1, "KEY") || isWord(t, i - 1, "DO") || isWord(t, i - 1, "ON")))
        continue;
      if (isWord(t, j, "OR")) j += 2;
      if (w == QLatin1String("INSERT")) {
        if (!isWord(t, j, "INTO")) continue;
        ++j;
      }
      if (isWord(t, j, "ONLY")) ++j;
      const QString name = tableNamedAt(t, j);
      if (!name.isEmpty()) out << name;
    } else if (w == QLatin1String("REPLACE") || w == QLatin1String("MERGE")) {
      if (!isWord(t, j, "INTO")) continue;
      ++j;
      const QString name = tableNamedAt(t, j);
      if (!name.isEmpty()) out << name;
    } else if (w == QLatin1String("DELETE")) {
      if (isWord(t, i - 1, "ON") || !isWord(t, j, "FROM")) continue;
      ++j;
      if (isWord(t, j, "ONLY")) ++j;
      const QString name = tableNamedAt(t, j);
      if (!name.isEmpty()) out << name;
    } else if (w == QLatin1String("TRUNCATE")) {
      if (isWord(t, j, "TABLE")) ++j;
      for (;;) {
        if (isWord(t, j, "ONLY")) ++j;
        const QString name = tableNamedAt(t, j);
        if (name.isEmpty()) break;
        out << name;
        if (j < t.size() && t.at(j).text == QLatin1String(",")) {
          ++j;
          continue;
        }
        break;
      }
    } else if (w == QLatin1String("COPY")) {
      const QString name = tableNamedAt(t, j);
      if (name.isEmpty()) continue;
      if (j < t.size() && t.at(j).text == QLatin1String("(")) {
        while (j < t.size() && t.at(j).text != QLatin1String(")")) ++j;
        ++j;
      }
      if (isWord(t, j, "FROM")) out << name;
    }
  }
  return out;
}

// The first word of each statement of a text, upper-cased (blanks, comments
// and quoted texts skipped). A trigger's body (CREATE ... TRIGGER ... BEGIN
// ... END) is one statement.
QStringList statementHeads(const QString& sql) {
  QStringList heads;
  bool atStart = true;  // no token of the statement read yet
  bool trigger = false;
  for (const SqlToken& t : sqlTokens(sql)) {
    if (!t.word && t.text == QLatin1String(";")) {
      if (heads.size() == 1 && heads.first() == QLatin1String("CREATE") && trigger)
        return heads;  // the rest is the trigger's body
      atStart = true;
      continue;
    }
    if (atStart && t.word && t.text.at(0).isLetter()) heads << t.text.toUpper();
    if (t.word && t.text.compare(QLatin1String("TRIGGER"), Qt::CaseInsensitive) == 0) trigger = true;
    atStart = false;
  }
  return heads;
}

// A statement that would begin, end or mark a transaction outside the guards
// is a fault of the program: the guards are the only way.
void refuseTransactionControl(const QString& sql) {
  static const QStringList control = {QStringLiteral("BEGIN"),    QStringLiteral("START"),
                                      QStringLiteral("COMMIT"),   QStringLiteral("END"),
                                      QStringLiteral("ROLLBACK"), QStringLiteral("ABORT"),
                                      QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
  for (const QString& head : statementHeads(sql))
    if (control.contains(head))
      throw AppError(QStringLiteral("a transaction is opened and closed by its guard alone, not by a statement: ") +
                     sql.left(80));
}

QAtomicInt g_connectionSeq;

constexpr int kStatementCacheSize = 256;

// The advisory lock every PostgreSQL session of the program holds in shared
// mode ("daftar" and 1); a session that must be alone takes it exclusively.
constexpr qint64 kSessionLock = 0x6461667461720001LL;

PGconn* pgHandle(QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The driver names the type by the struct behind the typedef.
  if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
    return *static_cast<PGconn* const*>(handle.data());
  return nullptr;
}

sqlite3* sqliteHandle(QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
    return *static_cast<sqlite3* const*>(handle.data());
  return nullptr;
}

// The text Qt's PostgreSQL driver prepares for one with "?" placeholders:
// each "?" outside a quoted text or name becomes $1, $2, ... in order, as the
// driver numbers them.
QString serverPlaceholders(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  QChar closing;
  int count = 0;
  for (const QChar c : sql) {
    if (!closing.isNull()) {
      if (c == closing) closing = QChar();
      out += c;
    } else if (c == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++count);
    } else {
      if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) closing = c;
      out += c;
    }
  }
  return out;
}

// The refusal of a text that holds a second statement, with the text.
AppError secondStatementRefusal(const QString& sql) {
  return AppError(dbtext::secondStatement() + QStringLiteral("\r\n") + ltrIsolate(sql.left(200)));
}

// A null QString would reach the database as NULL, and "esm = NULL" matches
// nothing: texts always bind as texts. A NULL is bound with an empty QVariant.
// A text holding NUL is refused on both engines alike (the PostgreSQL driver
// would cut the statement at it).
void bindAll(QSqlQuery& q, const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values.at(i);
    if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0))) throw AppError(dbtext::nulInText());
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
      q.bindValue(i, QString(QLatin1String("")));
    else if (v.typeId() == QMetaType::Bool)
      q.bindValue(i, v.toBool() ? 1 : 0);  // flag columns are small integers
    else
      q.bindValue(i, v);
  }
}

}  // namespace

// ---------------------------------------------------------------- Database

Database::Database(const ConnectionInfo& info, const QString& name)
    : info_(info), dialect_(info.engine), name_(name) {}

Database::~Database() {
  if (depth_ > 0 && db_.isOpen()) {
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
  }
  for (QSqlQuery* q : std::as_const(cache_)) delete q;
  cache_.clear();
  if (db_.isValid()) db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  if (holdsBooksFile_) releaseBooksFile(info_.path);
}

std::unique_ptr<Database> Database::open(const ConnectionInfo& info) {
  const QString name = QStringLiteral("daftar-%1").arg(g_connectionSeq.fetchAndAddRelaxed(1));
  std::unique_ptr<Database> d(new Database(info, name));
  if (info.engine == Engine::SQLite) {
    d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d->db_.setDatabaseName(info.path);
    // Another wait for a busy file may be given (tests of a refused open).
    d->db_.setConnectOptions(info.options.contains(QLatin1String("QSQLITE_BUSY_TIMEOUT"))
                                 ? info.options
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
  } else {
    d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    d->db_.setHostName(info.host);
    d->db_.setPort(info.port);
    d->db_.setUserName(info.user);
    d->db_.setPassword(info.password);
    d->db_.setDatabaseName(info.database);
    QString options = info.options;
    if (!options.contains(QLatin1String("application_name")))
      options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("application_name=") +
                 Database::applicationName();
    if (!options.contains(QLatin1String("connect_timeout")))
      options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=5");
    d->db_.setConnectOptions(options);
  }
  d->connect();
  if (info.engine == Engine::SQLite) {
    holdBooksFile(info.path);
    d->holdsBooksFile_ = true;
  }
  return d;
}

void Database::connect() {
  if (!db_.isValid())
    throw DbError(dbtext::driverMissing(ltrIsolate(engineName(info_.engine))), DbError::Kind::Connection);
  // Amounts come back as doubles on both engines.
  db_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  if (!db_.open()) {
    // The engine's own words alone: the driver's lead only says that it could
    // not connect (and in the program's language, among the engine's English).
    const QSqlError error = db_.lastError();
    const QString own = error.databaseText().trimmed();
    throw DbError(own.isEmpty() ? errorText(error) : own, DbError::Kind::Connection);
  }
  if (info_.engine == Engine::SQLite) {
    installAuthorizer();
    execRaw(QStringLiteral("PRAGMA foreign_keys=ON"));
    QSqlQuery q(db_);
    // A live file shared by several processes: readers never block the writer.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
      throw DbError(errorText(q.lastError()), DbError::Kind::Connection);
    execRaw(QStringLiteral("PRAGMA synchronous=FULL"));
  } else {
    execRaw(QStringLiteral("SET client_min_messages TO ERROR"));
    // The shared hold of every session; refused while another session holds
    // the database alone.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT pg_try_advisory_lock_shared(%1)").arg(kSessionLock)) || !q.next())
      throw DbError(errorText(q.lastError()), DbError::Kind::Connection);
    if (!q.value(0).toBool()) {
      q.finish();
      db_.close();
      throw DbError(dbtext::heldAloneElsewhere(), DbError::Kind::Connection);
    }
  }
}

bool Database::connectionLost() {
  if (!db_.isOpen()) return true;
  if (!isPostgres()) return false;
  PGconn* conn = pgHandle(db_);
  if (!conn) return false;
  // Reads what the server sent meanwhile without waiting: a server that ended
  // the session has said so (the first read) and closed it (the second).
  if (PQtransactionStatus(conn) == PQTRANS_IDLE)
    for (int i = 0; i < 2 && PQstatus(conn) != CONNECTION_BAD; ++i) PQconsumeInput(conn);
  return PQstatus(conn) == CONNECTION_BAD;
}

void Database::ensureConnected() {
  if (depth_ > 0 || !connectionLost()) return;
  clearStatementCache();
  db_.close();
  alone_ = false;  // a new session holds nothing alone
  connect();
}

bool Database::holdAlone() {
  if (depth_ > 0) throw DbError(QStringLiteral("holding the database alone inside a transaction"));
  if (alone_) return true;
  ensureConnected();
  if (isPostgres()) {
    alone_ = scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kSessionLock)).toBool();
    return alone_;
  }
  // SQLite: the exclusive locking mode keeps the file's lock once taken;
  // taking it fails while any other connection has the file open. A read in
  // the normal mode comes first: a connection whose first access to the WAL
  // were in the exclusive mode would keep its index in its own memory and
  // never let the lock go.
  execRaw(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  execRaw(QStringLiteral("PRAGMA busy_timeout = 200"));
  execRaw(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
  QSqlQuery q(db_);
  alone_ = q.exec(QStringLiteral("BEGIN EXCLUSIVE")) && q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) &&
           q.exec(QStringLiteral("COMMIT"));
  q.finish();
  if (!alone_) {
    q.exec(QStringLiteral("ROLLBACK"));
    q.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));  // lets go of what it took
    q.finish();
  }
  execRaw(QStringLiteral("PRAGMA busy_timeout = 15000"));
  return alone_;
}

void Database::releaseAlone() {
  if (!alone_) return;
  alone_ = false;
  if (connectionLost()) return;  // the server let go of the session and its locks
  QSqlQuery q(db_);
  if (isPostgres()) {
    q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kSessionLock));
  } else {
    // The lock goes at the next access after the mode is normal again.
    q.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  }
  q.finish();
}

void Database::reconnect(const std::function<void()>& whileClosed) {
  if (depth_ > 0) throw DbError(QStringLiteral("reconnect inside a transaction"));
  clearStatementCache();
  db_.close();
  alone_ = false;
  struct Reopen {
    Database* self;
    ~Reopen() {
      try {
        self->connect();
      } catch (...) {
      }
    }
  } reopen{this};
  whileClosed();
}

QString Database::applicationName() {
  // At most 63 bytes reach the server: the process id is kept whole.
  const QString pid = QString::number(QCoreApplication::applicationPid());
  QString host;
  for (const QChar c : QSysInfo::machineHostName())
    if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.'))) host += c;
  return QStringLiteral("daftar-") + host.left(63 - 8 - pid.size()) + QLatin1Char('-') + pid;
}

void Database::fail(const QSqlError& e, const QString& sql) {
  refuseDeniedWrite(sql);
  const DbError::Kind kind = connectionLost() ? DbError::Kind::Connection : classify(e, engine());
  // A repeated key while the key counters are in doubt is most likely one a
  // lagging counter gave: the next try, once they are settled, gets its own.
  if (kind == DbError::Kind::UniqueViolation && keyCountersInDoubt_)
    throw DbError(dbtext::tryAgain(), DbError::Kind::Busy, sql);
  throw DbError(errorText(e), kind, sql);
}

QSqlQuery& Database::prepared(const QString& sql) {
  ensureConnected();
  QHash<QString, QSqlQuery*>& cache = doorDepth_ > 0 && isSQLite() ? doorCache_ : cache_;
  auto it = cache.find(sql);
  if (it != cache.end()) return **it;
  // Statements built from a varying number of values would fill the cache
  // without end; it starts over once it is large.
  if (cache.size() >= kStatementCacheSize) clearStatementCache();
  refuseTransactionControl(sql);
  auto* q = new QSqlQuery(db_);
  if (!q->prepare(sql)) {
    const QSqlError error = q->lastError();
    delete q;
    fail(error, sql);
  }
  cache.insert(sql, q);
  return *q;
}

void Database::clearStatementCache() {
  for (QSqlQuery* q : std::as_const(cache_)) delete q;
  cache_.clear();
  for (QSqlQuery* q : std::as_const(doorCache_)) delete q;
  doorCache_.clear();
}

// SQLite asks the authorizer of every table a statement it prepares would
// write (a trigger's body it codes included, and again when it prepares the
// statement anew after a change of the tables): a write of the books is
// refused while a road of the connection prepares it outside a door. What
// the program prepares on the handle itself (a restore's own work on its
// file) is no road's, and is left to its own door.
int Database::authorize(void* self, int action, const char* table, const char*, const char* schema, const char*) {
  auto* db = static_cast<Database*>(self);
  // Dropping a table asks to delete its rows after it asks to drop it, and
  // the rows of other tables its keys' actions change: they are the drop's,
  // which is no write of rows (as the statement's words tell it).
  if (action == SQLITE_DROP_TABLE) {
    db->dropped_ = table ? QByteArray(table) : QByteArray();
    return SQLITE_OK;
  }
  if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE) return SQLITE_OK;
  if (db->guarding_ == 0 || db->doorDepth_ > 0 || !table) return SQLITE_OK;
  // The books are the main file's tables: a table of an attached file (the
  // copy that VACUUM writes, a restore's file) or a temporary one is not.
  if (!schema || qstrcmp(schema, "main") != 0) return SQLITE_OK;
  if (!db->dropped_.isEmpty()) return SQLITE_OK;
  const QString name = QString::fromUtf8(table).toLower();
  if (!guardedTables().contains(name)) return SQLITE_OK;
  db->deniedWrite_ = name;
  return SQLITE_DENY;
}

void Database::installAuthorizer() {
  if (sqlite3* conn = sqliteHandle(db_)) sqlite3_set_authorizer(conn, &Database::authorize, this);
}

void Database::refuseDeniedWrite(const QString& sql) {
  if (deniedWrite_.isEmpty()) return;
  const QString table = std::exchange(deniedWrite_, QString());
  throw AppError(QStringLiteral("a write of the books' table %1 outside the books' writer: %2").arg(table, sql.left(120)));
}

QSqlQuery& Database::runPrepared(const QString& sql, const QVariantList& values) {
  QSqlQuery& q = prepared(sql);
  logStatement(sql);
  bindAll(q, values);
  if (!q.exec()) {
    const QSqlError error = q.lastError();
    q.finish();
    fail(error, sql);
  }
  return q;
}

void Database::refuseSecondStatement(const QString& sql, bool bound) {
  // Both engines part statements at a semicolon alone: a text without one
  // holds one statement, and the engine is not asked.
  if (!sql.contains(QLatin1Char(';')) || oneStatement_.contains(sql)) return;
  ensureConnected();
  const bool one = isPostgres() ? refuseSecondStatementOnServer(sql, bound) : refuseSecondStatementInFile(sql);
  if (!one) return;
  if (oneStatement_.size() >= kStatementCacheSize) oneStatement_.clear();
  oneStatement_.insert(sql);
}

// Qt's driver runs every text through the simple protocol (its prepare is a
// PREPARE ... AS sent with PQexec), which runs every statement of a text. The
// server itself parses the text as a prepared statement of the extended
// protocol (PQprepare, the unnamed statement, which the driver never uses)
// and refuses a text of several commands ("cannot insert multiple commands
// into a prepared statement", a syntax error without a place in the text),
// running none of it; so it refuses, at the semicolon, a statement that ends
// where the program's text goes on (a condition of the writer's that holds
// one, inside the writer's own select). A statement refused for anything
// else is told as the driver tells its own refusal: the driver meets the
// same, for it parses the same text.
bool Database::refuseSecondStatementOnServer(const QString& sql, bool bound) {
  PGconn* conn = pgHandle(db_);
  if (!conn) return false;
  // The client library reads away what the driver's last statement left
  // unread first, as the driver's next statement would.
  const QString sent = bound ? serverPlaceholders(sql) : sql;
  PGresult* result = PQprepare(conn, "", sent.toUtf8().constData(), 0, nullptr);
  if (PQresultStatus(result) == PGRES_COMMAND_OK) {
    PQclear(result);
    return true;
  }
  const auto field = [result](int code) {
    return result ? QString::fromUtf8(PQresultErrorField(result, code)) : QString();
  };
  const QString state = field(PG_DIAG_SQLSTATE);
  const QString place = field(PG_DIAG_STATEMENT_POSITION);  // from 1, in characters
  const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
  PQclear(result);
  if (state == QLatin1String("42601")) {
    const QList<uint> characters = sent.toUcs4();
    const qsizetype at = place.toLongLong() - 1;
    if (place.isEmpty() || (at >= 0 && at < characters.size() && characters.at(at) == ';'))
      throw secondStatementRefusal(sql);
    // The server parses every statement of a text before it refuses their
    // number, so a second statement that is itself no statement (the rest of
    // the writer's select after a condition that held one) is told as a
    // syntax error there: a text that is one whole statement up to a
    // semicolon before that place holds a second one.
    qsizetype asked = 0;
    for (qsizetype i = 0; i < at && i < characters.size() && asked < 16; ++i) {
      if (characters.at(i) != ';') continue;
      ++asked;
      const QByteArray prefix = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), i).toUtf8();
      PGresult* first = PQprepare(conn, "", prefix.constData(), 0, nullptr);
      const bool whole = PQresultStatus(first) == PGRES_COMMAND_OK ||
                         QByteArray(PQresultErrorField(first, PG_DIAG_SQLSTATE)) != QByteArrayLiteral("42601");
      PQclear(first);
      if (whole) throw secondStatementRefusal(sql);
    }
  }
  fail(QSqlError(QStringLiteral("Unable to prepare statement"), message, QSqlError::StatementError, state), sql);
}

// SQLite prepares the first statement of a text and points past it: what
// follows but blanks is a second statement, which Qt's driver refuses in its
// own English words; the rule is the engine's, told here in Persian, and so
// is a statement the engine finds ended by a semicolon where the program's
// text goes on (its syntax error points there). A text whose first statement
// cannot be prepared for anything else is left to the driver, which prepares
// the same and runs none of it.
bool Database::refuseSecondStatementInFile(const QString& sql) {
  sqlite3* conn = sqliteHandle(db_);
  if (!conn) return false;
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(conn, text.constData(), static_cast<int>(text.size()), &statement, &tail);
  const int at = rc == SQLITE_OK ? -1 : sqlite3_error_offset(conn);
  sqlite3_finalize(statement);
  if (rc != SQLITE_OK) {
    if (rc == SQLITE_ERROR && at >= 0 && at < text.size() && text.at(at) == ';') throw secondStatementRefusal(sql);
    return false;
  }
  if (tail && !QString::fromUtf8(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
    throw secondStatementRefusal(sql);
  return true;
}

void Database::guardWrites(const QStringList& tables) {
  for (const QString& t : tables) guardedTables().insert(t.toLower());
}

QString Database::guardedTableWritten(const QString& sql) {
  const QSet<QString>& guarded = guardedTables();
  if (guarded.isEmpty()) return QString();
  for (const QString& t : tablesWritten(sql))
    if (guarded.contains(t)) return t;
  return QString();
}

void Database::refuseWriteOutsideDoor(const QString& sql) {
  if (doorDepth_ > 0) return;
  auto it = written_.constFind(sql);
  if (it == written_.constEnd()) {
    if (written_.size() >= 4 * kStatementCacheSize) written_.clear();
    it = written_.insert(sql, guardedTableWritten(sql));
  }
  if (!it->isEmpty())
    throw AppError(QStringLiteral("a write of the books' table %1 outside the books' writer: %2").arg(*it, sql.left(120)));
}

int Database::exec(const WriteDoorKey&, const QString& sql, const QVariantList& values) {
  DoorOpen open(*this);
  return exec(sql, values);
}

void Database::execOne(const WriteDoorKey&, const QString& sql, const QVariantList& values) {
  DoorOpen open(*this);
  execOne(sql, values);
}

bool Database::tryExec(const WriteDoorKey&, const QString& sql, const QVariantList& values, QString* error) {
  DoorOpen open(*this);
  return tryExec(sql, values, error);
}

QSqlQuery Database::query(const WriteDoorKey&, const QString& sql, const QVariantList& values) {
  DoorOpen open(*this);
  return query(sql, values);
}

QVariantList Database::firstRow(const WriteDoorKey&, const QString& sql, const QVariantList& values) {
  DoorOpen open(*this);
  return firstRow(sql, values);
}

void Database::execRaw(const WriteDoorKey&, const QString& sql) {
  DoorOpen open(*this);
  execRaw(sql);
}

qint64 Database::insertReturningKey(const WriteDoorKey&, const QString& sql, const QVariantList& values,
                                    const QString& keyColumn) {
  DoorOpen open(*this);
  return insertReturningKey(sql, values, keyColumn);
}

int Database::exec(const QString& sql, const QVariantList& values) {
  const Guarded guarded(*this);
  refuseSecondStatement(sql, true);
  refuseWriteOutsideDoor(sql);
  QSqlQuery& q = runPrepared(sql, values);
  const int n = q.numRowsAffected();
  q.finish();
  return n;
}

void Database::execOne(const QString& sql, const QVariantList& values) {
  const int n = exec(sql, values);
  if (n != 1) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, sql);
}

bool Database::tryExec(const QString& sql, const QVariantList& values, QString* error) {
  const Guarded guarded(*this);
  refuseTransactionControl(sql);
  ensureConnected();
  QString sp;
  if (depth_ > 0) {
    sp = QStringLiteral("sp_try_%1").arg(++savepointSeq_);
    execControl(QStringLiteral("SAVEPOINT ") + sp);
  }
  const auto backToSavepoint = [&] {
    if (sp.isEmpty()) return;
    execControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
    execControl(QStringLiteral("RELEASE SAVEPOINT ") + sp);
  };
  // A second statement, and a write of the books outside a door, are refused
  // as on every road; a statement the engine refuses to parse fails as the
  // statement itself would, quietly. The engine reads the text under the
  // savepoint: a server that refuses it aborts what the savepoint holds.
  try {
    refuseSecondStatement(sql, true);
    refuseWriteOutsideDoor(sql);
  } catch (const DbError& e) {
    if (error) *error = e.text();
    backToSavepoint();
    return false;
  } catch (...) {
    backToSavepoint();
    throw;
  }
  // The statement lives until after the rollback to the savepoint: PostgreSQL
  // cannot free a prepared statement inside an aborted transaction.
  logStatement(sql);
  QSqlQuery q(db_);
  bool ok = q.prepare(sql);
  if (ok) {
    bindAll(q, values);
    ok = q.exec();
  }
  if (!ok) {
    if (error) *error = errorText(q.lastError());
    backToSavepoint();
    refuseDeniedWrite(sql);  // a refusal of the write guard is no quiet failure
    return false;
  }
  q.finish();
  if (!sp.isEmpty()) execControl(QStringLiteral("RELEASE SAVEPOINT ") + sp);
  return true;
}

QSqlQuery Database::query(const QString& sql, const QVariantList& values) {
  const Guarded guarded(*this);
  refuseTransactionControl(sql);
  refuseSecondStatement(sql, true);
  refuseWriteOutsideDoor(sql);
  ensureConnected();
  logStatement(sql);
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) fail(q.lastError(), sql);
  bindAll(q, values);
  if (!q.exec()) fail(q.lastError(), sql);
  return q;
}

QVariantList Database::firstRow(const QString& sql, const QVariantList& values) {
  const Guarded guarded(*this);
  refuseSecondStatement(sql, true);
  refuseWriteOutsideDoor(sql);
  QSqlQuery& q = runPrepared(sql, values);
  QVariantList row;
  if (q.next()) {
    const int columns = q.record().count();
    for (int c = 0; c < columns; ++c) row << q.value(c);
  }
  q.finish();
  return row;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
  const QVariantList row = firstRow(sql, values);
  return row.isEmpty() ? QVariant() : row.first();
}

void Database::execRaw(const QString& sql) {
  const Guarded guarded(*this);
  refuseTransactionControl(sql);
  refuseSecondStatement(sql, false);
  refuseWriteOutsideDoor(sql);
  execControl(sql);
}

void Database::execControl(const QString& sql) {
  ensureConnected();
  logStatement(sql);
  QSqlQuery q(db_);
  if (!q.exec(sql)) fail(q.lastError(), sql);
}

qint64 Database::insertReturningKey(const QString& sql, const QVariantList& values, const QString& keyColumn) {
  const Guarded guarded(*this);
  // The caller's text as it stands: on the server a second statement of it
  // would take the key column's RETURNING, or fail to parse with it.
  refuseSecondStatement(sql, true);
  refuseWriteOutsideDoor(sql);
  if (isPostgres()) {
    const QString text = sql + QStringLiteral(" RETURNING ") + keyColumn;
    QSqlQuery& q = prepared(text);
    logStatement(text);
    bindAll(q, values);
    if (!q.exec() || !q.next()) {
      const QSqlError error = q.lastError();
      q.finish();
      fail(error, text);
    }
    const qint64 key = q.value(0).toLongLong();
    q.finish();
    return key;
  }
  QSqlQuery& q = prepared(sql);
  logStatement(sql);
  bindAll(q, values);
  if (!q.exec()) {
    const QSqlError error = q.lastError();
    q.finish();
    fail(error, sql);
  }
  const qint64 key = q.lastInsertId().toLongLong();
  q.finish();
  return key;
}

bool Database::connectionInTransaction() {
  if (!db_.isOpen()) return false;
  if (isPostgres()) {
    if (PGconn* conn = pgHandle(db_)) {
      const PGTransactionStatusType status = PQtransactionStatus(conn);
      return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }
    return true;  // unknown: rolling back an idle connection is harmless
  }
  if (sqlite3* conn = sqliteHandle(db_)) return sqlite3_get_autocommit(conn) == 0;
  return true;
}

void Database::begin() {
  execControl(dialect_.beginTransaction());
  depth_ = 1;
}

void Database::commit() {
  try {
    execControl(QStringLiteral("COMMIT"));
  } catch (...) {
    logStatement(QStringLiteral("ROLLBACK"));
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
    depth_ = 0;
    throw;
  }
  depth_ = 0;
}

void Database::rollback() {
  logStatement(QStringLiteral("ROLLBACK"));
  QSqlQuery q(db_);
  q.exec(QStringLiteral("ROLLBACK"));
  depth_ = 0;
}

bool Database::tableExists(const QString& table) {
  if (isSQLite())
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND lower(name)=lower(?)"),
                  {table})
               .toInt() > 0;
  return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema=current_schema() "
                               "AND table_name=lower(?)"),
                {table})
             .toInt() > 0;
}

bool Database::columnExists(const QString& table, const QString& column) {
  if (isSQLite()) {
    QSqlQuery q = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (q.next())
      if (q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  return scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema=current_schema() "
                               "AND table_name=lower(?) AND column_name=lower(?)"),
                {table, column})
             .toInt() > 0;
}

QStringList Database::namesOf(bool views) {
  QStringList out;
  QSqlQuery q =
      isSQLite()
          ? query(QStringLiteral("SELECT name FROM sqlite_master WHERE type=? AND name NOT LIKE 'sqlite_%' ORDER BY name"),
                  {views ? QStringLiteral("view") : QStringLiteral("table")})
          : query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() "
                                 "AND table_type=? ORDER BY table_name"),
                  {views ? QStringLiteral("VIEW") : QStringLiteral("BASE TABLE")});
  while (q.next()) out << q.value(0).toString();
  return out;
}

QStringList Database::tables() { return namesOf(false); }

QStringList Database::views() { return namesOf(true); }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, TransactionKindKey) : db_(db) {
  if (db_.depth_ > 0) {
    savepoint_ = QStringLiteral("sp_tx_%1").arg(++db_.savepointSeq_);
    db_.execControl(QStringLiteral("SAVEPOINT ") + savepoint_);
    ++db_.depth_;
  } else {
    // A transaction left open on the connection is never committed: whatever
    // it held is rolled back before a new one starts.
    if (db_.connectionInTransaction()) db_.rollback();
    db_.begin();
  }
  active_ = true;
}

Transaction::~Transaction() {
  if (active_) {
    try {
      rollback();
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  if (!active_) return;
  active_ = false;
  if (!savepoint_.isEmpty()) {
    --db_.depth_;
    db_.execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
  } else {
    db_.commit();
  }
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  if (!savepoint_.isEmpty()) {
    --db_.depth_;
    db_.execControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
    db_.execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
  } else {
    db_.rollback();
  }
}

bool Transaction::lockWithin(const QString& lockStatement, int ms) {
  if (!active_ || !db_.isPostgres() || !lockStatement.startsWith(QLatin1String("LOCK TABLE ")))
    throw AppError(QStringLiteral("a table lock within a time on a transaction that cannot take one"));
  const QString savepoint = QStringLiteral("sp_lock_%1").arg(++db_.savepointSeq_);
  db_.execControl(QStringLiteral("SAVEPOINT ") + savepoint);
  try {
    db_.execRaw(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax(ms, 1)));
    db_.execRaw(lockStatement);
    // The wait the server's settings give, again, for the rest of the
    // transaction (a setting of the savepoint outlives its release).
    db_.execRaw(QStringLiteral("SET LOCAL lock_timeout TO DEFAULT"));
    db_.execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    return true;
  } catch (const DbError& e) {
    // Back to the savepoint, which also takes its setting back.
    db_.execControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
    db_.execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    if (e.kind() == DbError::Kind::Busy) return false;
    throw;
  }
}

// ---------------------------------------------------------------- ExclusiveAccess

std::unique_ptr<ExclusiveAccess> ExclusiveAccess::take(Database& db) {
  if (db.heldAlone()) return std::unique_ptr<ExclusiveAccess>(new ExclusiveAccess(db, false));
  if (!db.holdAlone()) return nullptr;
  return std::unique_ptr<ExclusiveAccess>(new ExclusiveAccess(db, true));
}

ExclusiveAccess::~ExclusiveAccess() {
  if (owns_) db_.releaseAlone();
}

// ---------------------------------------------------------------- error texts

QString adoErrorText(const QString& text) {
  if (text.contains(QLatin1String("Row cannot be located for updating. Some values may have been changed since it was last read")))
    return dbtext::changedByOthers() + text;
  // The server's own words about locks are no help to a shop: "try again".
  if (text.contains(QLatin1String("Could not update; currently locked")) ||
      text.contains(QLatin1String("database is locked")) || text.contains(QLatin1String("could not obtain lock")) ||
      text.contains(QLatin1String("could not serialize access")) || text.contains(QLatin1String("deadlock detected")))
    return dbtext::tryAgain();
  if (text.contains(QLatin1String("numeric field overflow")) || text.contains(QLatin1String("out of range for type")) ||
      text.contains(QLatin1String("integer out of range")))
    return dbtext::numberBeyondColumn();
  if (text.contains(QLatin1String("The changes you requested to the table were not successful because they would create duplicate values ")) ||
      text.contains(QLatin1String("UNIQUE constraint failed")) || text.contains(QLatin1String("duplicate key value")))
    return dbtext::duplicateData() + text;
  return text;
}

QString adoErrorText(const DbError& error) {
  switch (error.kind()) {
    case DbError::Kind::RowChanged:
      // Raised only by the program's own writers, with the system's text of
      // what changed: a refusal, told alone.
      return error.text();
    case DbError::Kind::Busy:
      return dbtext::tryAgain();
    case DbError::Kind::UniqueViolation:
      return dbtext::duplicateData() + error.text();
    default:
      return adoErrorText(error.text());
  }
}

QString refusalText(const std::exception& error) {
  if (const auto* r = dynamic_cast<const DataRuleRefusal*>(&error)) return r->text();
  if (const auto* d = dynamic_cast<const DbError*>(&error); d && d->kind() == DbError::Kind::RowChanged)
    return d->text();
  return QString();
}

bool isCancelledForOthers(const std::exception& error) {
  const auto* d = dynamic_cast<const DbError*>(&error);
  return d && d->kind() == DbError::Kind::Busy;
}

QString exceptionText(const std::exception& error) {
  if (const auto* d = dynamic_cast<const DbError*>(&error)) return d->text();
  if (const auto* a = dynamic_cast<const AppError*>(&error)) return a->text();
  return QString::fromUtf8(error.what());
}

QString userErrorText(const std::exception& error) {
  if (const auto* d = dynamic_cast<const DbError*>(&error)) return adoErrorText(*d);
  return exceptionText(error);
}
