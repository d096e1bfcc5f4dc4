#include "books/reader_role.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include "books/schema/schema_transaction.h"
#include "foundation/db/database.h"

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
const QString kWideFunctions = QStringLiteral(
    "SELECT p.oid::regprocedure::text, p.proacl IS NULL OR EXISTS (SELECT 1 FROM aclexplode(p.proacl) a "
    "WHERE a.grantee = 0 AND a.privilege_type = 'EXECUTE') FROM pg_proc p WHERE "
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
    "OR p.proname LIKE 'pg\\_stat\\_reset%' OR p.proname LIKE 'pg\\_wal\\_replay\\_%') "
    "AND has_function_privilege(?::name, p.oid, 'EXECUTE') ORDER BY 1");

// The setting that bounds the temporary files of a query; see the runner.
constexpr char kTempFileLimit[] = "temp_file_limit";

struct WideFunction {
  QString signature;
  bool everyone = false;
};

struct ReaderState {
  bool exists = false;
  bool powers = false;  // a power of its own
  QStringList groups;  // roles it is a member of, quoted
  bool sessionMember = false;  // the connected user may take it on
  bool schemaUsage = false;
  bool unreadable = false;  // a table or view of the schema it may not read
  QList<WideFunction> wide;
  bool sessionSuper = false;
  QString owner;  // the database's owner, quoted
  bool ownerMember = true;  // or the owner is a superuser
  bool parameterRights = false;  // the server has rights on settings (version 15 and later)
  bool setsTempFileLimit = false;  // it may set the limit of its own temporary files

  // Safe to run a query under, by the connected user: the limit of its
  // temporary files can be set, by it or by the session's superuser.
  bool ready() const {
    return exists && !powers && groups.isEmpty() && sessionMember && wide.isEmpty() &&
           (setsTempFileLimit || sessionSuper);
  }
  // Nothing left to do: it also reads every table and view, the owner of the
  // database may take it on too, and sets its limit where it can have that
  // right.
  bool complete() const {
    return ready() && schemaUsage && !unreadable && ownerMember && (setsTempFileLimit || !parameterRights);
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
                       "has_schema_privilege(r.oid, current_schema(), 'USAGE') FROM pg_roles r WHERE r.rolname = ?"),
        {name});
    if (!role.next()) return s;
    s.exists = true;
    s.powers = role.value(0).toBool();
    s.sessionMember = role.value(1).toBool();
    s.schemaUsage = role.value(2).toBool();
  }
  if (s.parameterRights) {
    const QString right = QStringLiteral("SELECT has_parameter_privilege(?::name, ?, 'SET')");
    s.setsTempFileLimit = db.scalar(right, {name, QString::fromLatin1(kTempFileLimit)}).toBool();
  }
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
    QSqlQuery wide = db.query(kWideFunctions, {name});
    while (wide.next()) s.wide.append({wide.value(0).toString(), wide.value(1).toBool()});
  }
  {
    QSqlQuery owner = db.query(QStringLiteral("SELECT quote_ident(o.rolname), pg_has_role(o.oid, r.oid, 'MEMBER') "
                                              "FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba, pg_roles r "
                                              "WHERE d.datname = current_database() AND r.rolname = ?"),
                               {name});
    if (owner.next()) {
      s.owner = owner.value(0).toString();
      s.ownerMember = owner.value(1).toBool();
    }
  }
  return s;
}

// Gives or takes the reader's right on temp_file_limit: one row of the
// server's catalogue holds that setting's rights for every database's reader,
// and a change that meets another database's change of it at the same moment
// fails ("tuple concurrently updated", or a duplicate key for the first
// grant): it is tried again, on a savepoint of its own.
void changeTempFileLimitRight(Database& db, const QString& statement) {
  for (int attempt = 1;; ++attempt) {
    try {
      SchemaTransaction change(db, ReaderRoleKey::make());
      db.execRaw(statement);
      change.commit();
      return;
    } catch (const DbError& e) {
      const bool met = e.kind() == DbError::Kind::UniqueViolation || e.text().contains(QLatin1String("concurrently"));
      if (!met || attempt == 5) throw;
      QThread::msleep(20 * attempt);
    }
  }
}

void makeReady(Database& db, const QString& name) {
  SchemaTransaction tx(db, ReaderRoleKey::make());
  db.execRaw(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
  db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kReaderLock});
  // Read again under the lock: another computer may have done it meanwhile.
  ReaderState s = readState(db, name);
  if (!s.exists) {
    db.execRaw(QStringLiteral("CREATE ROLE %1 NOLOGIN NOINHERIT").arg(name));
    s = readState(db, name);
  } else if (s.powers) {
    db.execRaw(QStringLiteral("ALTER ROLE %1 NOSUPERUSER NOCREATEDB NOCREATEROLE NOLOGIN NOREPLICATION NOBYPASSRLS "
                              "NOINHERIT")
                   .arg(name));
  }
  for (const QString& group : s.groups) db.execRaw(QStringLiteral("REVOKE %1 FROM %2").arg(group, name));
  // Reading the tables and views: only their owner may give it. Another user
  // leaves it for him (the reader then reads what it was given).
  if (!s.schemaUsage || s.unreadable) {
    const QString schema = db.scalar(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    try {
      SchemaTransaction tables(db, ReaderRoleKey::make());
      db.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, name));
      db.execRaw(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, name));
      db.execRaw(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, name));
      tables.commit();
    } catch (const DbError&) {
    }
  }
  // Only a superuser may take a function of the server from everyone; the
  // owner of the database keeps what everyone had.
  if (s.sessionSuper) {
    const bool ownerIsSuper =
        db.scalar(QStringLiteral("SELECT o.rolsuper FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba "
                                 "WHERE d.datname = current_database()"))
            .toBool();
    for (const WideFunction& f : s.wide) {
      if (f.everyone) {
        if (!ownerIsSuper && !s.owner.isEmpty())
          db.execRaw(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f.signature, s.owner));
        db.execRaw(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(f.signature));
      }
      db.execRaw(QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM %2").arg(f.signature, name));
    }
  }
  // The limit of its temporary files (a right of the whole server, given to
  // it alone): set by the tool after it takes the reader on, whoever the
  // session's user is.
  if (s.sessionSuper && s.parameterRights && !s.setsTempFileLimit)
    changeTempFileLimitRight(
        db, QStringLiteral("GRANT SET ON PARAMETER %1 TO %2").arg(QLatin1String(kTempFileLimit), name));
  if (!s.sessionSuper && !s.sessionMember) {
    const QString session = db.scalar(QStringLiteral("SELECT quote_ident(session_user)")).toString();
    db.execRaw(QStringLiteral("GRANT %1 TO %2").arg(name, session));
  }
  // The owner of the database may use the tool too; a user who may not give
  // that leaves it for another time.
  if (!s.ownerMember && !s.owner.isEmpty()) {
    try {
      SchemaTransaction owner(db, ReaderRoleKey::make());
      db.execRaw(QStringLiteral("GRANT %1 TO %2").arg(name, s.owner));
      owner.commit();
    } catch (const DbError&) {
    }
  }
  tx.commit();
}

}  // namespace

QString readerRoleName(const QString& database) {
  const QByteArray digest = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("daftar_reader_") + QString::fromLatin1(digest.left(24));
}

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
      changeTempFileLimitRight(
          maintenance, QStringLiteral("REVOKE SET ON PARAMETER %1 FROM %2").arg(QLatin1String(kTempFileLimit), name));
  } catch (const DbError&) {
  }
  try {
    maintenance.execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
  } catch (const DbError&) {
  }
}
