#include "books/reader_role.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <functional>
#include <utility>

#include "books/schema/schema_transaction.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

// The key of this file's transactions (the reader role; books/schema/schema_transaction.h):
// its definition is seen here alone.
class ReaderRoleKey {
 public:
  static SchemaKey make() { return SchemaKey(); }
};

namespace {

// Held while a reader is made ready, so that two computers do not change the
// same rights at once ("daftar" and 2; 1 is the sessions' hold).
constexpr qint64 kReaderLock = 0x6461667461720002LL;

// A role of a database: `prefix` and a digest of the database's name, so that
// any name (capitals, Persian letters, 63 bytes) gives a plain name of its own.
QString roleNameFor(const char* prefix, const QString& database) {
  const QByteArray digest = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QString::fromLatin1(prefix) + QString::fromLatin1(digest.left(24));
}

// The functions whose reach goes beyond reading this database, the reader may
// run; with whether everyone may run them (no rights recorded means that).
// Found by going through what everyone may run on the server: they read or
// write the server's files and folders (large objects too), change settings
// (set_config: the role as well), link to other servers, signal other
// sessions (pg_cancel_backend, pg_terminate_backend, pg_notify), write to the
// write-ahead log or make files (pg_logical_emit_message; txid_current and
// pg_current_xact_id give the transaction an id; pg_export_snapshot writes a
// file a call; the summaries of BRIN and GIN indexes; replication slots and
// origins; imported collations; the counters of objects and statistics; a
// switch of the log, a restore point, a backup). Several of them refuse the
// reader by their own checks (of an owner, a superuser, replication), and the
// server lets nobody but the superuser run some unless granted: taken all the
// same, should a check or a grant change. Not taken: nextval and setval,
// which every user's saves run through the keys' defaults and which refuse a
// read-only transaction and a role that has no right on the sequence; and
// the advisory locks, which the program's sessions take and which write
// nothing (a query waits for none of them: its lock_timeout).
const QString kWideNames = QStringLiteral(
    "(p.proname IN ('set_config', 'loread', 'lowrite', 'pg_stat_file', 'pg_reload_conf', 'pg_rotate_logfile', "
    "'pg_rotate_logfile_old', 'pg_logfile_rotate', 'pg_logical_emit_message', 'txid_current', 'pg_current_xact_id', "
    "'pg_notify', 'pg_export_snapshot', 'pg_cancel_backend', 'pg_terminate_backend', 'pg_log_backend_memory_contexts', "
    "'brin_summarize_new_values', 'brin_summarize_range', 'brin_desummarize_range', 'gin_clean_pending_list', "
    "'pg_import_system_collations', 'pg_nextoid', 'pg_stop_making_pinned_objects', 'pg_switch_wal', "
    "'pg_switch_xlog', 'pg_create_restore_point', 'pg_log_standby_snapshot', 'pg_promote', 'pg_backup_start', "
    "'pg_backup_stop', 'pg_start_backup', 'pg_stop_backup', 'pg_drop_replication_slot', "
    "'pg_replication_slot_advance', 'pg_sync_replication_slots') "
    "OR p.proname LIKE 'lo\\_%' OR p.proname LIKE 'dblink%' OR p.proname LIKE 'pg\\_read\\_%' "
    "OR p.proname LIKE 'pg\\_ls\\_%' OR p.proname LIKE 'pg\\_file\\_%' "
    "OR p.proname LIKE 'pg\\_create\\_%replication\\_slot' OR p.proname LIKE 'pg\\_copy\\_%replication\\_slot' "
    "OR p.proname LIKE 'pg\\_logical\\_slot\\_%' OR p.proname LIKE 'pg\\_replication\\_origin\\_%' "
    "OR p.proname LIKE 'pg\\_stat\\_reset%' OR p.proname LIKE 'pg\\_wal\\_replay\\_%')");

// The functions of `names` (an SQL condition on p) the role named by the
// statement's one value may run, with whether everyone may.
QString wideFunctionsQuery(const QString& names) {
  return QStringLiteral(
             "SELECT p.oid::regprocedure::text, p.proacl IS NULL OR EXISTS (SELECT 1 FROM aclexplode(p.proacl) a "
             "WHERE a.grantee = 0 AND a.privilege_type = 'EXECUTE') FROM pg_proc p WHERE %1 "
             "AND has_function_privilege(?::name, p.oid, 'EXECUTE') ORDER BY 1")
      .arg(names);
}

const QString kWideFunctions = wideFunctionsQuery(kWideNames);

// The setting that bounds the temporary files of a query; see the runner.
constexpr char kTempFileLimit[] = "temp_file_limit";

struct WideFunction {
  QString signature;
  bool everyone = false;
};

// What is read alike of the reader and of the typed statement's role.
struct RoleFacts {
  bool exists = false;
  bool powers = false;  // a power of its own
  QStringList groups;  // roles it is a member of, quoted
  bool sessionMember = false;  // the connected user may take it on
  bool unreadable = false;  // a table or view of the books' schema it may not read
  QList<WideFunction> wide;  // server functions it may run that it must not
  bool sessionSuper = false;
  QString owner;  // the database's owner, quoted
  bool ownerSuper = false;  // the database's owner is a superuser
  bool ownerMember = true;  // or the owner is a superuser
  // The databases it keeps settings of its own for (ALTER ROLE ... SET),
  // quoted; an empty name for every database.
  QStringList settingsIn;
  bool password = false;  // it has a password (seen by a superuser's session)
  // No setting or password of its own is left.
  bool bare() const { return settingsIn.isEmpty() && !password; }
};

// The roles `name` is a member of, whether it reads every table and view of
// the books' schema, which of the functions `wideQuery` lists it may run, and
// the database's owner.
void readSharedFacts(Database& db, const QString& name, const QString& wideQuery, RoleFacts& s) {
  {
    QSqlQuery groups = db.query(QStringLiteral("SELECT quote_ident(g.rolname) FROM pg_auth_members m "
                                               "JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member "
                                               "WHERE r.rolname = ?"),
                                {name});
    while (groups.next()) s.groups << groups.value(0).toString();
  }
  s.unreadable = db.scalar(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                                          "AND NOT has_table_privilege(?::name, c.oid, 'SELECT')"),
                           {name})
                     .toInt() > 0;
  {
    QSqlQuery wide = db.query(wideQuery, {name});
    while (wide.next()) s.wide.append({wide.value(0).toString(), wide.value(1).toBool()});
  }
  {
    QSqlQuery settings =
        db.query(QStringLiteral("SELECT coalesce(quote_ident(d.datname), '') FROM pg_db_role_setting s JOIN pg_roles r "
                                "ON r.oid = s.setrole LEFT JOIN pg_database d ON d.oid = s.setdatabase "
                                "WHERE r.rolname = ? AND (s.setdatabase = 0 OR d.oid IS NOT NULL)"),
                 {name});
    while (settings.next()) s.settingsIn << settings.value(0).toString();
  }
  // Only a superuser may read the roles' passwords.
  if (s.sessionSuper)
    s.password =
        db.scalar(QStringLiteral("SELECT count(*) FROM pg_authid WHERE rolname = ? AND rolpassword IS NOT NULL"), {name})
            .toInt() > 0;
  {
    QSqlQuery owner = db.query(QStringLiteral("SELECT quote_ident(o.rolname), pg_has_role(o.oid, r.oid, 'MEMBER'), "
                                              "o.rolsuper FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba, "
                                              "pg_roles r WHERE d.datname = current_database() AND r.rolname = ?"),
                               {name});
    if (owner.next()) {
      s.owner = owner.value(0).toString();
      s.ownerMember = owner.value(1).toBool();
      s.ownerSuper = owner.value(2).toBool();
    }
  }
}

// Takes `right` on `object` (a function by its signature, the books' schema)
// from everyone in this database, a superuser's change; the database's owner
// keeps what everyone had (a superuser owner needs no grant).
void takeFromEveryone(Database& db, const RoleFacts& s, const QString& right, const QString& object) {
  if (!s.ownerSuper && !s.owner.isEmpty())
    db.execRaw(QStringLiteral("GRANT %1 ON %2 TO %3").arg(right, object, s.owner));
  db.execRaw(QStringLiteral("REVOKE %1 ON %2 FROM PUBLIC").arg(right, object));
}

// Takes the functions of `s.wide` from the role `name`, and from everyone
// where everyone may run them. A superuser's session only.
void takeWideFunctions(Database& db, const RoleFacts& s, const QString& name) {
  for (const WideFunction& f : s.wide) {
    const QString function = QStringLiteral("FUNCTION ") + f.signature;
    if (f.everyone) takeFromEveryone(db, s, QStringLiteral("EXECUTE"), function);
    db.execRaw(QStringLiteral("REVOKE EXECUTE ON %1 FROM %2").arg(function, name));
  }
}

struct ReaderState : RoleFacts {
  bool schemaUsage = false;
  bool temporary = false;  // it may make the session's temporary objects
  bool parameterRights = false;  // the server has rights on settings (version 15 and later)
  bool setsTempFileLimit = false;  // it may set the limit of its own temporary files
  // The functions (operators and aggregates are functions too) of the typed
  // statements' schema it may run, by their signatures.
  QStringList statementFunctions;
  // The signature of pg_terminate_backend where the database's owner may not
  // run it: the tool ends a session of its own that runs past its time with
  // it (shell/query_connection.h), which a readiness took from everyone.
  QString ownerEndsNoSessions;

  // Safe to run a query under, by the connected user: the limit of its
  // temporary files can be set, by it or by the session's superuser, and it
  // runs nothing the typed statements made.
  bool ready() const {
    return exists && !powers && groups.isEmpty() && sessionMember && wide.isEmpty() && temporary &&
           (setsTempFileLimit || sessionSuper) && statementFunctions.isEmpty();
  }
  // Nothing left to do: it also reads every table and view, the owner of the
  // database may take it on too, and sets its limit where it can have that
  // right.
  bool complete() const {
    return ready() && schemaUsage && !unreadable && ownerMember && (setsTempFileLimit || !parameterRights) && bare() &&
           ownerEndsNoSessions.isEmpty();
  }
};

ReaderState readState(Database& db, const QString& name) {
  ReaderState s;
  s.sessionSuper = db.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = session_user")).toBool();
  s.parameterRights =
      db.scalar(QStringLiteral("SELECT current_setting('server_version_num')::integer")).toInt() >= 150000;
  {
    QSqlQuery role = db.query(
        QStringLiteral("SELECT r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolcanlogin OR r.rolreplication OR "
                       "r.rolbypassrls, pg_has_role(session_user, r.oid, 'MEMBER'), "
                       "has_schema_privilege(r.oid, current_schema(), 'USAGE'), "
                       "has_database_privilege(r.oid, current_database(), 'TEMPORARY') FROM pg_roles r "
                       "WHERE r.rolname = ?"),
        {name});
    if (!role.next()) return s;
    s.exists = true;
    s.powers = role.value(0).toBool();
    s.sessionMember = role.value(1).toBool();
    s.schemaUsage = role.value(2).toBool();
    s.temporary = role.value(3).toBool();
  }
  if (s.parameterRights) {
    const QString right = QStringLiteral("SELECT has_parameter_privilege(?::name, ?, 'SET')");
    s.setsTempFileLimit = db.scalar(right, {name, QString::fromLatin1(kTempFileLimit)}).toBool();
  }
  {
    QSqlQuery functions = db.query(QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n "
                                                  "ON n.oid = p.pronamespace WHERE n.nspname = ? AND "
                                                  "has_function_privilege(?::name, p.oid, 'EXECUTE') ORDER BY 1"),
                                   {statementRoleName(db.info().database), name});
    while (functions.next()) s.statementFunctions << functions.value(0).toString();
  }
  s.ownerEndsNoSessions =
      db.scalar(QStringLiteral("SELECT min(p.oid::regprocedure::text) FROM pg_proc p, pg_database d WHERE "
                               "p.proname = 'pg_terminate_backend' AND p.pronamespace = 'pg_catalog'::regnamespace "
                               "AND d.datname = current_database() AND NOT has_function_privilege(d.datdba, p.oid, "
                               "'EXECUTE')"))
          .toString();
  readSharedFacts(db, name, kWideFunctions, s);
  return s;
}

// The role `name` made where it is missing, else stripped of every power of
// its own and of the roles it is a member of (`groups`, quoted): a role that
// cannot log in and holds only what the program gives it. Gives whether it
// was made.
bool makeBareRole(Database& db, const QString& name, bool exists, bool powers, const QStringList& groups) {
  if (!exists) {
    db.execRaw(QStringLiteral("CREATE ROLE %1 NOLOGIN NOINHERIT").arg(name));
    return true;
  }
  if (powers)
    db.execRaw(QStringLiteral("ALTER ROLE %1 NOSUPERUSER NOCREATEDB NOCREATEROLE NOLOGIN NOREPLICATION NOBYPASSRLS "
                              "NOINHERIT")
                   .arg(name));
  for (const QString& group : groups) db.execRaw(QStringLiteral("REVOKE %1 FROM %2").arg(group, name));
  return false;
}

// Takes the lock under which one computer at a time makes the roles ready,
// for the rest of the transaction, waiting at most ten seconds for another
// computer that holds it. The server's waiting forms of an advisory lock are
// kept from everyone but the database's owner (the typed statement's role
// below), so the program waits with the form that does not.
void takeRolesLock(Database& db) {
  QElapsedTimer waited;
  waited.start();
  while (!db.scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(?)"), {kReaderLock}).toBool()) {
    if (waited.elapsed() > 10'000) throw DbError(dbtext::tryAgain(), DbError::Kind::Busy);
    QThread::msleep(50);
  }
}

// Runs a change that the connected user may not have the right to make, on
// a savepoint of its own: a refusal leaves the rest of the work.
void tryChange(Database& db, const std::function<void()>& change) {
  try {
    SchemaTransaction step(db, ReaderRoleKey::make());
    change();
    step.commit();
  } catch (const DbError&) {
  }
}

// The connected user made a member of the role `name`, so that he may take it
// on (SET ROLE); the owner of the database too, for the tool is his as well:
// a user who may not give that leaves it for another time.
void letUsersTakeOn(Database& db, const RoleFacts& s, const QString& name) {
  if (!s.sessionSuper && !s.sessionMember) {
    const QString session = db.scalar(QStringLiteral("SELECT quote_ident(session_user)")).toString();
    db.execRaw(QStringLiteral("GRANT %1 TO %2").arg(name, session));
  }
  if (!s.ownerMember && !s.owner.isEmpty())
    tryChange(db, [&] { db.execRaw(QStringLiteral("GRANT %1 TO %2").arg(name, s.owner)); });
}

// Clears the settings and the password the role `name` keeps of its own
// (`s`): a superuser's session for the role, else the role itself, which may
// clear its own (the connected user may take it on by now).
void clearOwnSettings(Database& db, const RoleFacts& s, const QString& name) {
  if (s.bare()) return;
  tryChange(db, [&] {
    if (!s.sessionSuper) db.execRaw(QStringLiteral("SET LOCAL ROLE %1").arg(name));
    const QString role = s.sessionSuper ? name : QStringLiteral("CURRENT_USER");
    for (const QString& database : s.settingsIn)
      db.execRaw(database.isEmpty() ? QStringLiteral("ALTER ROLE %1 RESET ALL").arg(role)
                                    : QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET ALL").arg(role, database));
    if (s.password) db.execRaw(QStringLiteral("ALTER ROLE %1 PASSWORD NULL").arg(role));
    if (!s.sessionSuper) db.execRaw(QStringLiteral("RESET ROLE"));
  });
}

void makeReady(Database& db, const QString& name) {
  SchemaTransaction tx(db, ReaderRoleKey::make());
  db.execRaw(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
  takeRolesLock(db);
  // Read again under the lock: another computer may have done it meanwhile.
  ReaderState s = readState(db, name);
  if (makeBareRole(db, name, s.exists, s.powers, s.groups)) s = readState(db, name);
  // Reading the tables and views: only their owner may give it. Another user
  // leaves it for him (the reader then reads what it was given).
  if (!s.schemaUsage || s.unreadable) {
    const QString schema = db.scalar(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    tryChange(db, [&] {
      db.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, name));
      db.execRaw(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, name));
      db.execRaw(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, name));
    });
  }
  // Only a superuser may take a function of the server from everyone; the
  // owner of the database keeps what everyone had.
  if (s.sessionSuper) takeWideFunctions(db, s, name);
  // The owner ends his own sessions of the tool that run past their time
  // (a database given another owner since its readiness took the function
  // from everyone).
  if (s.sessionSuper && !s.ownerEndsNoSessions.isEmpty() && !s.owner.isEmpty())
    db.execRaw(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2").arg(s.ownerEndsNoSessions, s.owner));
  // Nothing the typed statements made runs in a read: a function of theirs
  // (an operator's, an aggregate's, one in a view or a policy) could change
  // the read's settings, work_mem among them, which every role may set, and
  // so lift the read's bounds. Their role (or a superuser) takes them from
  // everyone and from the reader, as Execute does with each it makes.
  if (!s.statementFunctions.isEmpty()) {
    const QString statementRole = statementRoleName(db.info().database);
    tryChange(db, [&] {
      if (!s.sessionSuper) db.execRaw(QStringLiteral("SET LOCAL ROLE %1").arg(statementRole));
      db.execRaw(QStringLiteral("REVOKE ALL ON ROUTINE %1 FROM PUBLIC, %2 CASCADE")
                     .arg(s.statementFunctions.join(QStringLiteral(", ")), name));
      if (!s.sessionSuper) db.execRaw(QStringLiteral("RESET ROLE"));
    });
  }
  // The limit of its temporary files (a right of the whole server, given to
  // it alone): set by the tool after it takes the reader on, whoever the
  // session's user is.
  if (s.sessionSuper && s.parameterRights && !s.setsTempFileLimit)
    changeServerParameterRight(
        db, QStringLiteral("GRANT SET ON PARAMETER %1 TO %2").arg(QLatin1String(kTempFileLimit), name));
  // The query is read through a function of its own in the session's
  // temporary schema. Everyone may make temporary objects unless the
  // database's owner took that away.
  if (!s.temporary) {
    const QString database = db.scalar(QStringLiteral("SELECT quote_ident(current_database())")).toString();
    tryChange(db, [&] { db.execRaw(QStringLiteral("GRANT TEMPORARY ON DATABASE %1 TO %2").arg(database, name)); });
  }
  letUsersTakeOn(db, s, name);
  clearOwnSettings(db, s, name);
  tx.commit();
}

}  // namespace

QString readerRoleName(const QString& database) { return roleNameFor("daftar_reader_", database); }

ReaderRole prepareReaderRole(Database& db) {
  ReaderRole r;
  r.name = readerRoleName(db.info().database);
  const ReaderState s = readState(db, r.name);
  if (s.complete()) {
    r.ready = true;
    r.setsTempFileLimit = s.setsTempFileLimit;
    return r;
  }
  try {
    makeReady(db, r.name);
  } catch (const DbError& e) {
    r.reason = e.text();
  }
  const ReaderState made = readState(db, r.name);
  r.bySuperuser = made.sessionSuper;
  r.ready = made.ready();
  r.setsTempFileLimit = made.setsTempFileLimit;
  if (r.ready) r.reason.clear();
  return r;
}

void dropReaderRole(Database& maintenance, const QString& database) {
  const QString name = readerRoleName(database);
  // Its right on a setting belongs to the whole server and would keep it.
  try {
    if (maintenance.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ? AND "
                                          "current_setting('server_version_num')::integer >= 150000"),
                           {name})
            .toInt() > 0)
      changeServerParameterRight(
          maintenance, QStringLiteral("REVOKE SET ON PARAMETER %1 FROM %2").arg(QLatin1String(kTempFileLimit), name));
  } catch (const DbError&) {
  }
  try {
    maintenance.execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
  } catch (const DbError&) {
  }
}

bool mayUsePlpgsql(Database& db, const QString& role) {
  return db.scalar(QStringLiteral("SELECT COALESCE((SELECT has_language_privilege(?::name, l.oid, 'USAGE') FROM "
                                  "pg_language l WHERE l.lanname = 'plpgsql'), false)"),
                   {role})
      .toBool();
}

void holdServerParameterRights(Database& db) {
  // The catalogue's table of those rights, held by one such session at a
  // time (its lock is the whole server's). Taking it brings the others'
  // changes to this session's sight, so that its own change meets none.
  db.execRaw(QStringLiteral("LOCK TABLE pg_catalog.pg_parameter_acl IN SHARE ROW EXCLUSIVE MODE"));
}

void changeServerParameterRight(Database& db, const QString& statement) {
  // A session that changes such a right without the hold (the server's
  // administrator by hand) may still meet this one's: tried again.
  for (int attempt = 1;; ++attempt) {
    try {
      SchemaTransaction change(db, ReaderRoleKey::make());
      holdServerParameterRights(db);
      db.execRaw(statement);
      change.commit();
      return;
    } catch (const DbError& e) {
      const bool met = e.kind() == DbError::Kind::UniqueViolation || e.text().contains(QLatin1String("concurrently"));
      if (!met || attempt == 10) throw;
      QThread::msleep(20 * attempt);
    }
  }
}

// ---------------------------------------------------------------- the typed statement's role

namespace {

// The functions that wait for an advisory lock. The program's sessions take
// their hold with the forms that do not wait (pg_try_advisory_lock_shared,
// pg_try_advisory_lock) and let go with pg_advisory_unlock; a typed
// statement that waited for the sessions' key alone, its lock_timeout set
// aside by the text itself, would make every other computer's start fail
// behind it for as long as it ran.
const QString kWaitingLockNames = QStringLiteral(
    "p.proname IN ('pg_advisory_lock', 'pg_advisory_lock_shared', 'pg_advisory_xact_lock', "
    "'pg_advisory_xact_lock_shared')");

struct StatementRoleState : RoleFacts {
  // Any right on a table, view or sequence of the books' schema beyond
  // reading a table or view (its own, a column's, or everyone's).
  QString bookRight;
  // An object of the books' schema it owns, or its own schema.
  QString owned;
  // The schemas of the session's search path it may make objects in (the
  // books' schema among them), quoted; it may make schemas in the database.
  QStringList schemaCreate;
  bool databaseCreate = false;
  bool temporary = false;  // it may make the session's temporary objects
  // Its own schema: there, and it may use it and make objects in it; the
  // reader, where there is one, may use it.
  bool ownSchema = false;
  bool ownSchemaRights = false;
  bool readerUsage = true;
  // Its schema stands in the search path of this session, or of the
  // database's or a role's sessions by default.
  bool inSearchPath = false;

  bool ready() const {
    return exists && !powers && groups.isEmpty() && sessionMember && bookRight.isEmpty() && owned.isEmpty() &&
           schemaCreate.isEmpty() && !databaseCreate && temporary && wide.isEmpty() && ownSchema &&
           ownSchemaRights && !inSearchPath;
  }
  bool complete() const { return ready() && !unreadable && ownerMember && readerUsage && bare(); }
};

StatementRoleState readStatementRoleState(Database& db, const QString& name) {
  StatementRoleState s;
  s.sessionSuper = db.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = session_user")).toBool();
  {
    QSqlQuery role = db.query(
        QStringLiteral("SELECT r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolcanlogin OR r.rolreplication OR "
                       "r.rolbypassrls, pg_has_role(session_user, r.oid, 'MEMBER'), "
                       "has_database_privilege(r.oid, current_database(), 'CREATE'), "
                       "has_database_privilege(r.oid, current_database(), 'TEMPORARY') FROM pg_roles r "
                       "WHERE r.rolname = ?"),
        {name});
    if (!role.next()) return s;
    s.exists = true;
    s.powers = role.value(0).toBool();
    s.sessionMember = role.value(1).toBool();
    s.databaseCreate = role.value(2).toBool();
    s.temporary = role.value(3).toBool();
  }
  // A function or operator it made in a schema of the session's search path
  // could stand in for the server's own in the program's statements, which
  // run with the rights of the program's user; a schema it made could be
  // named after a user ("$user" of a search path).
  {
    QSqlQuery create = db.query(QStringLiteral("SELECT quote_ident(s) FROM unnest(current_schemas(false)) s "
                                               "WHERE s <> ? AND has_schema_privilege(?::name, s, 'CREATE') ORDER BY 1"),
                                {name, name});
    while (create.next()) s.schemaCreate << create.value(0).toString();
  }
  // Its own schema, and whether the program's or a user's sessions would
  // find what it makes there: by this session's search path, or by a
  // default of the database or a role (a name in a setting's text).
  {
    const QString reader = readerRoleName(db.info().database);
    QSqlQuery own = db.query(
        QStringLiteral("SELECT n.oid IS NOT NULL, coalesce(has_schema_privilege(?::name, n.oid, 'USAGE, CREATE'), false), "
                       "n.oid IS NULL OR NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?) OR "
                       "has_schema_privilege(?::name, n.oid, 'USAGE') "
                       "FROM (SELECT 1) x LEFT JOIN pg_namespace n ON n.nspname = ?"),
        {name, reader, reader, name});
    if (own.next()) {
      s.ownSchema = own.value(0).toBool();
      s.ownSchemaRights = own.value(1).toBool();
      s.readerUsage = own.value(2).toBool();
    }
  }
  s.inSearchPath = statementSchemaInSearchPath(db);
  s.bookRight =
      db.scalar(QStringLiteral(
                    "SELECT min(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "WHERE n.nspname = current_schema() AND ((c.relkind IN ('r', 'v', 'm', 'p', 'f') AND "
                    "(has_table_privilege(?::name, c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') OR "
                    "has_any_column_privilege(?::name, c.oid, 'INSERT, UPDATE, REFERENCES'))) OR (c.relkind = 'S' AND "
                    "has_sequence_privilege(?::name, c.oid, 'USAGE, UPDATE')))"),
                {name, name, name})
          .toString();
  s.owned = db.scalar(QStringLiteral("SELECT min(x.name) FROM (SELECT c.relname::text AS name FROM pg_class c "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_roles r ON r.oid = c.relowner "
                                     "WHERE n.nspname = current_schema() AND r.rolname = ? UNION ALL "
                                     "SELECT p.proname::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                     "JOIN pg_roles r ON r.oid = p.proowner WHERE n.nspname = current_schema() AND "
                                     "r.rolname = ? UNION ALL SELECT n.nspname::text FROM pg_namespace n JOIN pg_roles r "
                                     "ON r.oid = n.nspowner WHERE n.nspname IN (current_schema(), ?) AND r.rolname = ?) x"),
                      {name, name, name, name})
                .toString();
  readSharedFacts(db, name, wideFunctionsQuery(QStringLiteral("(%1 OR %2)").arg(kWideNames, kWaitingLockNames)),
                  s);
  return s;
}

void makeStatementRoleReady(Database& db, const QString& name) {
  SchemaTransaction tx(db, ReaderRoleKey::make());
  db.execRaw(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
  takeRolesLock(db);
  StatementRoleState s = readStatementRoleState(db, name);
  if (makeBareRole(db, name, s.exists, s.powers, s.groups)) s = readStatementRoleState(db, name);
  const QString schema = db.scalar(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
  const QString database = db.scalar(QStringLiteral("SELECT quote_ident(current_database())")).toString();
  // The books: read, never written, and nothing of them its own. Only their
  // owner (or a superuser) may change what was given on them.
  if (!s.bookRight.isEmpty() || s.unreadable) {
    tryChange(db, [&] {
      db.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, name));
      db.execRaw(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, name));
      db.execRaw(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(schema, name));
      db.execRaw(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, name));
    });
  }
  // Nothing made in the books' schema nor in any other of the search path:
  // a function or operator there could stand in for the server's own in the
  // program's statements, which run with the rights of the program's user.
  // Everyone may make objects in a schema public on a server older than 15
  // (the owner of the database keeps the right). No schema of its own
  // making: one named after a user stands first in his search path.
  for (const QString& other : std::as_const(s.schemaCreate)) {
    tryChange(db, [&] { db.execRaw(QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM %2").arg(other, name)); });
    if (s.sessionSuper &&
        db.scalar(QStringLiteral("SELECT has_schema_privilege(?::name, ?, 'CREATE')"), {name, other}).toBool())
      takeFromEveryone(db, s, QStringLiteral("CREATE"), QStringLiteral("SCHEMA ") + other);
  }
  if (s.databaseCreate) {
    tryChange(db, [&] { db.execRaw(QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM %2").arg(database, name)); });
    if (s.sessionSuper &&
        db.scalar(QStringLiteral("SELECT has_database_privilege(?::name, current_database(), 'CREATE')"), {name})
            .toBool())
      takeFromEveryone(db, s, QStringLiteral("CREATE"), QStringLiteral("DATABASE ") + database);
  }
  // Its statement runs inside a function of the session's temporary schema.
  if (!s.temporary)
    tryChange(db, [&] { db.execRaw(QStringLiteral("GRANT TEMPORARY ON DATABASE %1 TO %2").arg(database, name)); });
  // Its own schema, made once and kept, whatever it holds: owned by the
  // database's owner, so that the role can neither drop nor rename it, and
  // made by one computer at a time under the lock above (a schema made by
  // each statement met another's making of the same name). The reader of
  // the user's queries may use it, to read what the role lets it read.
  const QString own = db.scalar(QStringLiteral("SELECT quote_ident(?)"), {name}).toString();
  if (!s.ownSchema && !s.owner.isEmpty())
    tryChange(db, [&] { db.execRaw(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(own, s.owner)); });
  if (!s.ownSchema || !s.ownSchemaRights)
    tryChange(db, [&] { db.execRaw(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(own, name)); });
  if (!s.readerUsage)
    tryChange(db, [&] {
      db.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(own, readerRoleName(db.info().database)));
    });
  if (s.sessionSuper) takeWideFunctions(db, s, name);
  letUsersTakeOn(db, s, name);
  clearOwnSettings(db, s, name);
  tx.commit();
}

// What keeps the role from being ready, for the message.
void findStatementRoleFault(const StatementRoleState& s, StatementRole& r) {
  using Fault = StatementRole::Fault;
  if (!s.bookRight.isEmpty()) {
    r.fault = Fault::BooksRight;
    r.faultObject = s.bookRight;
  } else if (!s.owned.isEmpty()) {
    r.fault = Fault::Owns;
    r.faultObject = s.owned;
  } else if (s.inSearchPath) {
    r.fault = Fault::InSearchPath;
  } else if (!s.schemaCreate.isEmpty() || s.databaseCreate) {
    r.fault = Fault::CreatesInBooks;
  } else if (!s.wide.isEmpty()) {
    r.fault = Fault::RunsFunction;
    r.faultObject = s.wide.first().signature;
  } else if (s.exists && !s.temporary) {
    r.fault = Fault::NoTemporary;
  } else if (s.exists && (!s.ownSchema || !s.ownSchemaRights)) {
    r.fault = Fault::NoSchema;
  }
}

}  // namespace

QString statementRoleName(const QString& database) { return roleNameFor("daftar_statement_", database); }

bool statementSchemaInSearchPath(Database& db) {
  const QString name = statementRoleName(db.info().database);
  const QString reader = readerRoleName(db.info().database);
  // Every name of the catalogue's in full: the session's own search path may
  // be the one in question.
  return db.scalar(
               QStringLiteral(
                   "SELECT pg_catalog.strpos(pg_catalog.current_setting('search_path'), ?) OPERATOR(pg_catalog.>) 0 "
                   "OR EXISTS (SELECT 1 FROM pg_catalog.pg_db_role_setting d, pg_catalog.unnest(d.setconfig) c "
                   "WHERE d.setdatabase OPERATOR(pg_catalog.=) ANY (ARRAY[0::pg_catalog.oid, (SELECT oid FROM "
                   "pg_catalog.pg_database WHERE datname OPERATOR(pg_catalog.=) pg_catalog.current_database())]) "
                   "AND d.setrole OPERATOR(pg_catalog.<>) ALL (ARRAY(SELECT oid FROM pg_catalog.pg_roles WHERE "
                   "rolname OPERATOR(pg_catalog.=) ANY (ARRAY[?, ?]::pg_catalog.name[]))) AND c "
                   "OPERATOR(pg_catalog.~~) 'search\\_path=%' AND pg_catalog.strpos(c, ?) OPERATOR(pg_catalog.>) 0)"),
               {name, name, reader, name})
      .toBool();
}

StatementRole prepareStatementRole(Database& db) {
  StatementRole r;
  r.name = statementRoleName(db.info().database);
  const StatementRoleState s = readStatementRoleState(db, r.name);
  if (s.complete()) {
    r.ready = true;
    return r;
  }
  // Such a session takes the role's schema for the books' (current_schema):
  // nothing is changed by it.
  if (s.inSearchPath) {
    r.fault = StatementRole::Fault::InSearchPath;
    return r;
  }
  try {
    makeStatementRoleReady(db, r.name);
  } catch (const DbError& e) {
    r.reason = e.text();
  }
  const StatementRoleState made = readStatementRoleState(db, r.name);
  r.bySuperuser = made.sessionSuper;
  r.ready = made.ready();
  if (r.ready)
    r.reason.clear();
  else if (r.reason.isEmpty())
    findStatementRoleFault(made, r);
  return r;
}

void dropStatementRole(Database& maintenance, const QString& database) {
  try {
    maintenance.execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(statementRoleName(database)));
  } catch (const DbError&) {
  }
}
