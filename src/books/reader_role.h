#pragma once
// The reader of a PostgreSQL main database: a role that cannot log in, is a
// member of no other role and may only read the program's tables and views.
// The user's own queries run under it (inside a function of its own, read
// only; shell/query_runner.h), so that nothing they call reaches further
// than reading: neither the server's files and programs nor the other
// computers' sessions.
//
// Roles belong to the whole server while the program's database is one of its
// databases, so the reader is named after the database. It is made with the
// database and made ready again before each query (tables added by a
// structure update, a reader left behind by an older database of the same
// name). Where the connected user may not make it ready, the query tool does
// not run on that server.

#include <QString>

class Database;

// The reader's name for a database name: "daftar_reader_" and a digest of
// the name, so that any name (capitals, Persian letters, 63 bytes) gives a
// plain name of its own.
QString readerRoleName(const QString& database);

struct ReaderRole {
  QString name;
  bool ready = false;
  // It may set the limit of its own temporary files (temp_file_limit); else
  // the session's user, a superuser, sets it before taking the reader on.
  bool setsTempFileLimit = false;
  // The server's reason, when the connected user could not make it ready.
  QString reason;
  // The session's user is the server's superuser: a reader he could not make
  // ready, no other user can.
  bool bySuperuser = false;
};

// Makes the reader of the connected database ready, as far as the connected
// user may:
// - the role exists, cannot log in, holds no power of its own (superuser,
//   creating roles or databases, replication, passing row security) and is a
//   member of no role;
// - it may use the schema and read every table and view of it, and do nothing
//   else to them;
// - it cannot run the functions that reach beyond reading the database:
//   setting another role or session user (set_config), the server's files and
//   folders, large objects, reloading the server's settings, links to other
//   servers (dblink), signals to other sessions, writing to the write-ahead
//   log or the server's files (a logical message, a transaction's id, an
//   exported snapshot, index summaries, replication slots). Those everyone may
//   run are taken from everyone in this database (a superuser's right) and
//   given back to the database's owner;
// - it may set the limit of its own temporary files (temp_file_limit, a
//   superuser's setting): a right the superuser gives it on a server of
//   version 15 or later; on an older server only a superuser's session runs
//   the tool, setting the limit itself;
// - it may make the objects of the session's temporary schema: the query is
//   read through a function of its own there (shell/query_runner.h);
// - it may run none of the functions of the typed statements' schema (an
//   operator's or aggregate's included): any could change a setting of the
//   read (work_mem is every role's to set, temp_file_limit the reader's) and
//   lift its bounds. Their role takes them from everyone and from the
//   reader (a member of it, or a superuser, may);
// - the database's owner may end his own sessions (pg_terminate_backend,
//   taken from everyone above): the tool ends a session that runs past its
//   time so. A superuser's session gives it to an owner the database got
//   since;
// - the connected user may take it on (SET ROLE): the owner of the database
//   and the connected user are made members of it;
// - it keeps no setting of its own (for every database or one) and no
//   password: it never logs in, so they would never hold, and they are the
//   program's concern alone (a superuser's session sees a password).
// Nothing is changed when it is ready already. Not ready: `reason` tells why.
// Outside a transaction; PostgreSQL only.
ReaderRole prepareReaderRole(Database& db);

// Drops the reader of a database that is gone (tests and tools only); an
// error is ignored.
void dropReaderRole(Database& maintenance, const QString& database);

// Whether `role` may make functions in plpgsql, the language of the
// functions the tool reads and runs through (a server's administrator may
// take it from everyone). False where the server has no plpgsql.
bool mayUsePlpgsql(Database& db, const QString& role);

// Gives or takes a right on a setting of the whole server (`statement`, a
// GRANT or REVOKE ... ON PARAMETER; a superuser's session, version 15 or
// later), one session of the server at a time: one row of the server's
// catalogue holds the rights on a setting for every database, and two
// changes of it at one moment met ("tuple concurrently updated", or a
// duplicate key for the first grant). Its own transaction, or a savepoint
// of the one that runs.
void changeServerParameterRight(Database& db, const QString& statement);
// Takes, for the rest of the transaction that runs, the hold under which
// changeServerParameterRight changes such a right (tests that hold a change
// open take it as the program does).
void holdServerParameterRights(Database& db);

// ---- the typed statement's role
//
// The administrator's typed statement (the query window's "Execute") runs on
// a PostgreSQL main database under a role of its own, made as the reader is
// and named after the database ("daftar_statement_" and the same digest). It
// makes and writes tables of its own, in a schema of its name, and reads the
// books; the server keeps it from everything else:
// - it cannot log in, holds no power of its own and is a member of no role;
// - it reads every table and view of the books' schema and holds no other
//   right on any of them or on their sequences (neither its own, nor a
//   column's, nor everyone's), owns nothing there and may make nothing there
//   nor in any other schema of the session's search path (a function or
//   operator there could stand in for the server's own in the program's
//   statements), nor a schema (one named after a user stands first in his
//   search path): where everyone may make them (a server older than 15), a
//   superuser takes that from everyone and gives it to the database's owner;
// - its own schema (of its name) is there, owned by the database's owner,
//   and it may use it and make objects in it; the reader may use it. No
//   search path of the program's sessions names it: not this session's, nor
//   the database's or a role's default (such a setting leaves it not ready);
// - it may make temporary objects, which its statement's wrapper is;
// - it cannot run the functions the reader cannot, nor those that wait for
//   an advisory lock (taken from everyone in this database and given back to
//   its owner, as the reader's are: the program's sessions take their hold
//   with the forms that wait for nothing);
// - the connected user and the database's owner may take it on (SET ROLE);
// - it keeps no setting of its own and no password, as the reader.
// Its schema is made with it and kept, whatever it holds.
struct StatementRole {
  QString name;  // of the role and of its schema
  bool ready = false;
  QString reason;  // the server's reason, when it refused a change
  bool bySuperuser = false;  // the session's user is the server's superuser
  // Not ready and no refusal: what the role still holds that it must not,
  // with the table, object or function named.
  enum class Fault { None, BooksRight, Owns, CreatesInBooks, RunsFunction, NoTemporary, InSearchPath, NoSchema };
  Fault fault = Fault::None;
  QString faultObject;
};

QString statementRoleName(const QString& database);
// Whether the role's schema stands in the search path of the connected
// session, or of the database's or a role's sessions by default: such
// sessions would find what the role makes there before the server's own.
// (The defaults of the reader and of the role themselves, which never log
// in, hold for no session; their readiness clears them.)
bool statementSchemaInSearchPath(Database& db);
// Makes the role of the connected database ready as far as the connected
// user may (a superuser's session makes it ready whole). Outside a
// transaction; PostgreSQL only.
StatementRole prepareStatementRole(Database& db);
// Drops the role of a database that is gone; an error is ignored.
void dropStatementRole(Database& maintenance, const QString& database);
