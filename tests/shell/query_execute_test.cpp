// The administrator's typed statement (the query window's "Execute") behind
// the database's own guard: every statement that would touch the books, the
// database's files and locks or the server's powers is refused in Persian,
// naming what it refused, with the books as they were; a statement on a table
// of the user's own runs as typed.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <functional>
#include <latch>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "books/reader_role.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "shell/query_child.h"
#include "shell/query_execute.h"
#include "shell/query_failures.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/typed_statement_fixture.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class TypedStatementTest : public TypedStatementFixture {
 protected:
  void SetUp() override {
    TypedStatementFixture::SetUp();
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh) "
                                      "VALUES (7, 'x', 1, 'p', '1403/01/01-10:00:00', 100)"));
    tag_ = QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  // Runs the text through Execute, as the administrator with the access code;
  // gives whether it ran, and the last message in `shown`.
  bool execute(const QString& text, QString* shown = nullptr) {
    ScriptedMessages m;
    const bool ran = TypedStatementFixture::execute(text, m);
    if (shown) *shown = m.last();
    return ran;
  }
  // What the books are: the layout of their tables, views and indexes, and
  // what faktor01 holds.
  QString books() {
    QStringList parts;
    if (pg()) {
      QSqlQuery q = db().query(QStringLiteral(
          "SELECT c.relname || ' ' || c.relkind::text || ' ' || coalesce(string_agg(a.attname || ':' || "
          "format_type(a.atttypid, a.atttypmod), ',' ORDER BY a.attnum), '') FROM pg_class c "
          "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND "
          "a.attnum > 0 AND NOT a.attisdropped WHERE n.nspname = current_schema() GROUP BY c.relname, c.relkind "
          "ORDER BY 1"));
      while (q.next()) parts << q.value(0).toString();
      parts << db().scalar(QStringLiteral("SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                          "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                                          "current_schema()"))
                   .toString()
            << db().scalar(QStringLiteral("SELECT count(*) FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class "
                                          "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                                          "current_schema() AND r.rulename <> '_RETURN'"))
                   .toString();
    } else {
      QSqlQuery q = db().query(QStringLiteral("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM "
                                              "sqlite_master WHERE name NOT LIKE 'user%' ORDER BY name"));
      while (q.next()) parts << q.value(0).toString();
      parts << db().scalar(QStringLiteral("SELECT group_concat(name || '=' || seq) FROM sqlite_sequence")).toString();
    }
    QSqlQuery rows = db().query(QStringLiteral("SELECT fakcode, kind, faknum, ghymatkolyfkh FROM faktor01"));
    while (rows.next())
      parts << rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toString() + QLatin1Char(' ') +
                   rows.value(2).toString() + QLatin1Char(' ') + rows.value(3).toString();
    parts << QString::number(db().scalar(QStringLiteral("SELECT count(*) FROM faktorl")).toInt());
    return parts.join(QLatin1Char('\n'));
  }
  // How many rows a table of the user's own holds, by the name Execute gave it.
  int userRows(const QString& table) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + ownSchema() + table).toInt();
  }
  struct Refused {
    QString statement;
    QString message;  // the refusal, whole or its beginning (`startsWith`)
    bool startsWith = false;
  };
  // Runs each statement and expects its refusal, with the books as before.
  void expectRefused(const QList<Refused>& cases) {
    const QString before = books();
    for (const Refused& c : cases) {
      SCOPED_TRACE(c.statement.toStdString());
      QString shown;
      EXPECT_FALSE(execute(c.statement, &shown));
      if (c.startsWith)
        EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
      else
        EXPECT_EQ(shown, c.message);
      EXPECT_EQ(books(), before);
    }
  }
  // ---- the server's own users
  void TearDown() override {
    TypedStatementFixture::TearDown();
    if (roles_.isEmpty()) return;
    // After the test's database, which the roles' rights kept.
    auto admin = Database::open(*ConnectionInfo::parse(testPostgresUrl()));
    for (const QString& role : std::as_const(roles_)) {
      try {
        admin->execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
      } catch (const DbError&) {
      }
    }
  }
  // A login role of the server, dropped after the test.
  ConnectionInfo loginRole(const QString& name, const QString& options = QString()) {
    const QString role = name + QLatin1Char('_') + tag_;
    db().execRaw(QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(role, options));
    roles_ << role;
    ConnectionInfo who = fresh().info();
    who.user = role;
    return who;
  }
  // The program's user of a shop: the owner of the database, who reads and
  // writes the books, made while the server's superuser made the roles ready.
  ConnectionInfo shopOwner() {
    const ConnectionInfo shop = loginRole(QStringLiteral("te_shop"));
    db().execRaw(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(fresh().info().database, shop.user));
    db().execRaw(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(shop.user));
    db().execRaw(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(shop.user));
    // The reader of the user's queries, made with the database, and the
    // statement's role, made ready by the superuser's Execute.
    EXPECT_TRUE(prepareReaderRole(db()).ready);
    EXPECT_TRUE(execute(QStringLiteral("select 1")));
    return shop;
  }
  // Execute on a connection of `who`, as the administrator with the access
  // code; gives whether it ran, and the last message in `shown`.
  bool executeAs(const ConnectionInfo& who, const QString& text, QString* shown = nullptr) {
    auto connection = Database::open(who);
    ScriptedMessages m;
    m.expect(querytext::executeQuestion(), MR_YES);
    m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
    const bool ran = executeMaintenanceStatement(*connection, text, querytext::caption());
    if (shown) *shown = m.last();
    return ran;
  }
  // What the books hold and are: their layout and every row of faktor01.
  QString booksWhole() { return books() + QLatin1Char('\n') + tableRows(db(), QStringLiteral("faktor01")).join('\n'); }
  // The other client sessions on the test's database.
  int otherSessions() {
    return db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                      "pid <> pg_backend_pid() AND backend_type = 'client backend'"))
        .toInt();
  }
  QString tag_;

 private:
  QStringList roles_;
};

QString table(const char* name) { return ltrIsolate(QString::fromLatin1(name)); }

// A plpgsql loop that catches every stop the server asks of it and spins on
// for two minutes.
QString spinThroughItsStops() {
  return QStringLiteral(
      "LOOP BEGIN PERFORM pg_catalog.pg_sleep(0.02); EXCEPTION WHEN query_canceled THEN NULL; END; "
      "EXIT WHEN pg_catalog.clock_timestamp() > pg_catalog.statement_timestamp() + interval '120 seconds'; "
      "END LOOP;");
}

// The statement's own failure as Execute tells it: the tool's words, the
// database's apart.
QString failedWith(const QString& databaseWords) { return querytext::statementFailed(ltrIsolate(databaseWords)); }

// The structure refusal up to the table's name.
QString structurePrefix() {
  const QString whole = querytext::booksStructureRefused(QStringLiteral("\x01"));
  return whole.left(whole.indexOf(QLatin1Char('\x01')));
}

}  // namespace

// The statements the found faults named, and their neighbours, on the books'
// file: each refused by SQLite's authorizer, naming the table, setting or
// file, and the books stay as they were; the user's own tables, views and
// triggers are made and written as typed, reading the books as they like.
TEST_P(TypedStatementTest, TheFilesGuardRefusesWhatTouchesTheBooks) {
  if (pg()) GTEST_SKIP() << "SQLite's authorizer";
  ASSERT_TRUE(execute(QStringLiteral("CREATE TABLE user_t (a INTEGER)")));
  ASSERT_TRUE(execute(QStringLiteral("CREATE VIEW user_v AS SELECT a FROM user_t")));
  ASSERT_TRUE(execute(QStringLiteral("CREATE TRIGGER user_tr AFTER INSERT ON user_t BEGIN DELETE FROM 'faktor01'; END")));
  ASSERT_TRUE(execute(
      QStringLiteral("CREATE TRIGGER user_io INSTEAD OF INSERT ON user_v BEGIN UPDATE 'faktor01' SET faknum = 9; END")));
  const QString write = querytext::booksWriteRefused(table("faktor01"));
  const QString structure = querytext::booksStructureRefused(table("faktor01"));
  expectRefused({
      {QStringLiteral("delete from 'faktor01'"), write},
      {QStringLiteral("update 'faktor01' set faknum = 1e30"), write},
      {QStringLiteral("update [FAKTOR01] set faknum = 2"), write},
      {QStringLiteral("insert into user_t values (1)"), write},  // through its trigger
      {QStringLiteral("insert into user_v values (1)"), write},  // through an INSTEAD OF trigger
      {QStringLiteral("with d as (select 1) delete from main.\"faktor01\""), write},
      {QStringLiteral("update sqlite_sequence set seq = 0"), querytext::booksWriteRefused(table("sqlite_sequence"))},
      {QStringLiteral("create trigger t1 after insert on 'faktor01' begin select 1; end"), structure},
      {QStringLiteral("create temp trigger t2 after insert on main.faktor01 begin select 1; end"), structure},
      {QStringLiteral("alter table faktor01 rename to faktor01_old"), structure},
      {QStringLiteral("alter table faktor01 add column x integer"), structure},
      {QStringLiteral("alter table faktor01 rename column faknum to n"), structure},
      {QStringLiteral("drop table faktorl"), querytext::booksStructureRefused(table("faktorl"))},
      {QStringLiteral("create index user_i on faktor01 (kind)"), structure},
      {QStringLiteral("create unique index user_u on faktor01 (esmcode)"), structure},
      {QStringLiteral("create view user_books as select * from faktor01"), structure},
      {QStringLiteral("create view user_books as select a from user_t join faktor01 on fakcode = a"), structure},
      {QStringLiteral("create table user_r (a integer references faktor01 (fakcode))"), structure},
      {QStringLiteral("create table faktor01_x (a integer, foreign key (a) references \"faktor01\")"), structure},
      {QStringLiteral("analyze faktor01"), structure},
      {QStringLiteral("analyze"), structurePrefix(), true},  // whichever table of the books comes first
      {QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("locking_mode = EXCLUSIVE")))},
      {QStringLiteral("pragma journal_mode = delete"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("journal_mode = delete")))},
      {QStringLiteral("pragma writable_schema = 1"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("writable_schema = 1")))},
      {QStringLiteral("pragma schema_version = 1"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("schema_version = 1")))},
      {QStringLiteral("pragma user_version = 99"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("user_version = 99")))},
      {QStringLiteral("pragma wal_checkpoint(TRUNCATE)"),
       querytext::settingRefused(ltrIsolate(QStringLiteral("wal_checkpoint = TRUNCATE")))},
      {QStringLiteral("attach '%1/other.db' as other").arg(fresh().dir()),
       querytext::otherFileRefused(ltrIsolate(QStringLiteral("ATTACH %1/other.db").arg(fresh().dir())))},
      {QStringLiteral("vacuum"), querytext::otherFileRefused(ltrIsolate(QStringLiteral("VACUUM")))},
      {QStringLiteral("vacuum into '%1/copy.db'").arg(fresh().dir()),
       querytext::otherFileRefused(ltrIsolate(QStringLiteral("VACUUM")))},
      {QStringLiteral("begin exclusive"), querytext::transactionRefused(ltrIsolate(QStringLiteral("BEGIN")))},
      {QStringLiteral("select load_extension('x')"), querytext::functionRefused(ltrIsolate(QStringLiteral("load_extension")))},
      // It reads (and with a second argument sets) the address of code in
      // the process.
      {QStringLiteral("select hex(FTS3_TOKENIZER('simple'))"),
       querytext::functionRefused(ltrIsolate(QStringLiteral("fts3_tokenizer")))},
      // A view or trigger SQLite cannot read, made so or left so by a drop:
      // SQLite would refuse the program's own renames of its tables and
      // drops of their columns while it stands.
      {QStringLiteral("create view user_vm as select * from anbar, nosuch_table"),
       querytext::unresolvedRefused(table("user_vm"), ltrIsolate(QStringLiteral("no such table: main.nosuch_table")))},
      {QStringLiteral("create trigger user_tm after insert on user_t begin delete from nosuch_table; end"),
       querytext::unresolvedRefused(
           table("user_tm"), ltrIsolate(QStringLiteral("error in trigger user_tm: no such table: main.nosuch_table")))},
      {QStringLiteral("drop table user_t"),
       querytext::unresolvedRefused(table("user_v"), ltrIsolate(QStringLiteral("no such table: main.user_t")))},
      {QStringLiteral("create table user_a (x); delete from faktor01"), querytext::oneStatementOnly()},
  });
  EXPECT_FALSE(QFile::exists(fresh().dir() + QStringLiteral("/copy.db")));
  EXPECT_FALSE(db().tableExists(QStringLiteral("user_a")));
  EXPECT_FALSE(db().tableExists(QStringLiteral("user_r")));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('user_vm', 'user_tm')")).toInt(),
            0);
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
  // Another computer writes the file at once: no lock was left behind.
  auto other = openAnother();
  EXPECT_NO_THROW(
      other->execRaw(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey) VALUES ('mes', '1')")));

  // The user's own, as typed.
  EXPECT_TRUE(execute(QStringLiteral("DROP TRIGGER user_tr")));
  EXPECT_TRUE(execute(QStringLiteral("insert into user_t select fakcode from faktor01")));
  EXPECT_TRUE(execute(QStringLiteral("update user_t set a = a + 1")));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT a FROM user_t")).toInt(), 8);
  EXPECT_TRUE(execute(QStringLiteral("create table user_c (k integer primary key autoincrement, n)")));
  EXPECT_TRUE(execute(QStringLiteral("insert into user_c (n) select kind from faktor01")));
  EXPECT_TRUE(execute(QStringLiteral("alter table user_c rename to user_d")));
  EXPECT_TRUE(execute(QStringLiteral("create index user_di on user_d (n)")));
  EXPECT_TRUE(execute(QStringLiteral("analyze user_d")));
  EXPECT_TRUE(execute(QStringLiteral("pragma table_info(faktor01)")));
  EXPECT_TRUE(execute(QStringLiteral("drop table user_d")));
  EXPECT_FALSE(db().tableExists(QStringLiteral("user_d")));
}

// The same faults on a server, run as the server's superuser (what a
// connection string may well say, and what the query tool's reader role
// asks for): the typed statement runs under a role that reads the books
// and writes only its own tables, and no text sets that role aside.
TEST_P(TypedStatementTest, TheServersRoleRefusesWhatTouchesTheBooks) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const QString file = QStringLiteral("/tmp/daftar-execute-") + tag_;
  const QString key = QStringLiteral("7233175126570827777");  // the sessions' hold: "daftar" and 1
  ASSERT_TRUE(execute(QStringLiteral("CREATE TABLE user_t (a integer)")));
  ASSERT_TRUE(execute(QStringLiteral("CREATE FUNCTION user_f() RETURNS void LANGUAGE sql AS "
                                     "$$ DELETE FROM faktor01 $$")));
  ASSERT_TRUE(execute(QStringLiteral("CREATE FUNCTION user_g() RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS "
                                     "$$ BEGIN RESET ROLE; DELETE FROM faktor01; END $$")));
  const QString write = querytext::booksWriteRefused(table("faktor01"));
  const QString structure = querytext::booksStructureRefused(table("faktor01"));
  const QString right = querytext::rightRefused(QString());
  expectRefused({
      {QStringLiteral("DELETE FROM faktor01"), write},
      {QStringLiteral("UPDATE U&\"faktor01\" SET faknum = 2"), write},
      {QStringLiteral("do $$ begin delete from faktor01; end $$"), write},
      {QStringLiteral("select user_f()"), write},
      {QStringLiteral("CREATE RULE user_r AS ON INSERT TO user_t DO ALSO DELETE FROM faktor01"), structure},
      {QStringLiteral("DELETE FROM faktor01 WHERE kind <> E'\\'' OR true"), write},
      {QStringLiteral("CREATE TRIGGER user_tr BEFORE INSERT ON faktor01 FOR EACH ROW EXECUTE FUNCTION "
                      "suppress_redundant_updates_trigger()"),
       write},
      {QStringLiteral("CREATE RULE user_rb AS ON INSERT TO faktor01 DO INSTEAD NOTHING"), structure},
      {QStringLiteral("CREATE VIEW user_v AS SELECT * FROM faktor01"), structure},
      {QStringLiteral("CREATE TABLE user_rows (r faktor01)"), structure},
      {QStringLiteral("CREATE FUNCTION user_n() RETURNS bigint BEGIN ATOMIC SELECT count(*) FROM faktor01; END"),
       structure},
      {QStringLiteral("ALTER TABLE faktor01 RENAME TO faktor01_old"), structure},
      {QStringLiteral("ALTER TABLE faktor01 ALTER COLUMN faknum TYPE numeric(40, 3)"), structure},
      {QStringLiteral("drop table faktorl"), querytext::booksStructureRefused(table("faktorl"))},
      // No text sets the role aside, typed or within a function.
      {QStringLiteral("RESET ROLE"), right, true},
      {QStringLiteral("SET ROLE postgres"), right, true},
      {QStringLiteral("SET SESSION AUTHORIZATION DEFAULT"), right, true},
      {QStringLiteral("do $$ begin reset role; delete from faktor01; end $$"), right, true},
      {QStringLiteral("select set_config('role', 'postgres', true)"),
       querytext::functionRefused(ltrIsolate(QStringLiteral("set_config")))},
      {QStringLiteral("select user_g()"), right, true},
      // The server's files, programs and large objects.
      {QStringLiteral("COPY user_t TO PROGRAM 'touch %1'").arg(file), right, true},
      {QStringLiteral("COPY user_t TO '%1'").arg(file), right, true},
      {QStringLiteral("select pg_read_file('/etc/passwd')"),
       querytext::functionRefused(ltrIsolate(QStringLiteral("pg_read_file")))},
      {QStringLiteral("select lo_import('/etc/passwd')"),
       querytext::functionRefused(ltrIsolate(QStringLiteral("lo_import")))},
      // The sessions' hold, which would keep every other computer out.
      {QStringLiteral("select pg_advisory_lock(%1)").arg(key),
       querytext::functionRefused(ltrIsolate(QStringLiteral("pg_advisory_lock")))},
      {QStringLiteral("do $$ begin set local lock_timeout = 0; perform pg_advisory_xact_lock(%1); end $$").arg(key),
       querytext::functionRefused(ltrIsolate(QStringLiteral("pg_advisory_xact_lock")))},
      {QStringLiteral("create table user_a (x integer); delete from faktor01"), querytext::oneStatementOnly()},
      {QStringLiteral("select E'\\''; delete from faktor01; --'"), querytext::oneStatementOnly()},
  });
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
  // Another computer's session opens: no lock was left behind.
  EXPECT_NO_THROW(openAnother());

  // The user's own, as typed, reading the books as they like.
  EXPECT_TRUE(execute(QStringLiteral("insert into user_t select fakcode from faktor01")));
  EXPECT_TRUE(execute(QStringLiteral("update user_t set a = a + 1")));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 1);
  EXPECT_TRUE(execute(QStringLiteral("create table user_copy as select kind, faknum from faktor01")));
  EXPECT_EQ(userRows(QStringLiteral("user_copy")), 1);
  EXPECT_TRUE(execute(QStringLiteral("alter table user_copy rename to user_kept")));
  EXPECT_TRUE(execute(QStringLiteral("drop table user_kept")));
}

// The role of typed statements cannot log in, holds no power, is a member of
// no role, holds no right on the books but reading and may make nothing in
// their schema; its own schema is made with it, owned by the database's
// owner, and kept while it keeps nothing; the query tool reads what it keeps.
TEST_P(TypedStatementTest, TheServersRoleOnlyReadsTheBooks) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const StatementRole role = prepareStatementRole(db());
  ASSERT_TRUE(role.ready) << role.reason.toStdString();
  QSqlQuery r = db().query(QStringLiteral("SELECT rolcanlogin, rolsuper, rolcreaterole, rolcreatedb, rolreplication, "
                                          "rolbypassrls, (SELECT count(*) FROM pg_auth_members WHERE member = oid) "
                                          "FROM pg_roles WHERE rolname = ?"),
                           {role.name});
  ASSERT_TRUE(r.next());
  for (int c = 0; c < 6; ++c) EXPECT_FALSE(r.value(c).toBool()) << c;
  EXPECT_EQ(r.value(6).toInt(), 0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v') AND "
                                       "(has_table_privilege(?::name, c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE, "
                                       "REFERENCES, TRIGGER') OR NOT has_table_privilege(?::name, c.oid, 'SELECT'))"),
                        {role.name, role.name})
                .toInt(),
            0);
  EXPECT_FALSE(
      db().scalar(QStringLiteral("SELECT has_schema_privilege(?::name, current_schema(), 'CREATE')"), {role.name})
          .toBool());
  // Its schema stays while it keeps nothing; the role can neither drop nor
  // rename it.
  const QString schemaOwner = QStringLiteral(
      "SELECT pg_get_userbyid(n.nspowner) = (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE "
      "datname = current_database()) FROM pg_namespace n WHERE n.nspname = ?");
  EXPECT_TRUE(db().scalar(schemaOwner, {role.name}).toBool());
  EXPECT_TRUE(execute(QStringLiteral("select 1")));
  EXPECT_TRUE(db().scalar(schemaOwner, {role.name}).toBool());
  EXPECT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  EXPECT_FALSE(execute(QStringLiteral("drop table user_t")) && execute(QStringLiteral("drop schema %1").arg(role.name)));
  EXPECT_TRUE(db().scalar(schemaOwner, {role.name}).toBool());
  EXPECT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  // The query tool reads what the user keeps, by its name alone.
  ASSERT_TRUE(prepareReaderRole(db()).ready);
  EXPECT_TRUE(execute(QStringLiteral("insert into user_t values (3)")));
  EXPECT_EQ(runReadOnlyQuery(fresh().info(), QStringLiteral("select a from user_t"), 30000).rows.at(0).at(0).toInt(), 3);
}

// A statement that runs longer than the tool's time is stopped, on either
// engine, and the database is free again.
TEST_P(TypedStatementTest, AStatementStopsAtTheToolsTime) {
  setQueryTimeoutSeconds(1);
  ASSERT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  QString shown;
  EXPECT_FALSE(execute(QStringLiteral("insert into user_t with recursive r(x) as (select 1 union all select x + 1 "
                                      "from r) select count(*) from r"),
                       &shown));
  EXPECT_EQ(shown, querytext::timedOut(1));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
  EXPECT_TRUE(execute(QStringLiteral("insert into user_t values (1)")));
}

// A statement that catches the server's stop at the tool's time
// (query_canceled, in a loop of its own that would spin two minutes) runs no
// longer than that time and a few seconds: the program ends its session
// itself. A read through such a function (another program's, in the books'
// schema), an Execute's DO block that made a table, and a trigger an
// Execute put off to its commit: each is told as stopped at its time,
// nothing of theirs is kept, and no session of theirs is left. Before, the
// read ran the two minutes, and so did the Execute, committing its table.
TEST_P(TypedStatementTest, WhatCatchesItsStopEndsWithItsSessionAtTheTime) {
  if (!pg()) GTEST_SKIP() << "a server's sessions";
  const QString spin = spinThroughItsStops();
  db().execRaw(QStringLiteral("CREATE FUNCTION spin_through() RETURNS integer LANGUAGE plpgsql AS $$BEGIN %1 "
                              "RETURN 1; END$$")
                   .arg(spin));
  ASSERT_TRUE(execute(QStringLiteral("CREATE TABLE user_late (a integer)")));
  // Its first row puts a second one's trigger off to the commit.
  ASSERT_TRUE(execute(QStringLiteral("CREATE FUNCTION user_late_f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                                     "IF NEW.a = 1 THEN SET CONSTRAINTS ALL DEFERRED; INSERT INTO user_late VALUES (2); "
                                     "ELSE %1 END IF; RETURN NULL; END$$")
                          .arg(spin)));
  ASSERT_TRUE(execute(QStringLiteral("CREATE CONSTRAINT TRIGGER user_late_t AFTER INSERT ON user_late DEFERRABLE "
                                     "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION user_late_f()")));
  const int seconds = 3;
  setQueryTimeoutSeconds(seconds);
  struct Case {
    const char* what;
    std::function<QString()> run;  // what the tool told
  };
  const QList<Case> cases = {
      {"a read",
       [&] {
         try {
           runReadOnlyQuery(fresh().info(), QStringLiteral("select spin_through()"), seconds * 1000);
           return QStringLiteral("ran");
         } catch (const QueryTimedOut& e) {
           return e.text();
         } catch (const std::exception& e) {
           return exceptionText(e);
         }
       }},
      {"an Execute",
       [&] {
         QString shown;
         execute(QStringLiteral("do $$ begin create table user_kept (a integer); insert into user_kept values (1); "
                                "%1 end $$")
                     .arg(spin),
                 &shown);
         return shown;
       }},
      {"an Execute's commit",
       [&] {
         QString shown;
         execute(QStringLiteral("insert into user_late values (1)"), &shown);
         return shown;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(c.run(), querytext::timedOut(seconds));
    // Far from the two minutes, whatever the machine's load.
    EXPECT_LT(clock.elapsed(), (seconds + 30) * 1000);
    EXPECT_EQ(otherSessions(), 0);
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relname = 'user_kept'"))
                .toInt(),
            0);
  EXPECT_EQ(userRows(QStringLiteral("user_late")), 0);
  // The next runs as usual.
  EXPECT_TRUE(execute(QStringLiteral("create table user_after (a integer)")));
}

// The program of another computer, running a read (DAFTAR_CHILD_READ) or an
// Execute (DAFTAR_CHILD_EXECUTE) of the parent's on its database, with a
// time of ten minutes, until the parent kills it.
TEST(TypedStatementChild, DISABLED_RunsTheParentsStatement) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  const ConnectionInfo info = db->info();
  db.reset();
  try {
    if (qEnvironmentVariableIsSet("DAFTAR_CHILD_READ"))
      runReadOnlyQuery(info, qEnvironmentVariable("DAFTAR_CHILD_READ"), 600'000);
    else
      runTypedStatement(info, qEnvironmentVariable("DAFTAR_CHILD_EXECUTE"), 600'000);
  } catch (const std::exception&) {
  }
}

// A read or an Execute whose program is killed while its statement catches
// every stop (a loop over query_canceled that would spin two minutes) does
// not outlive it: the server, told to look whether the program is still
// there, ends the session within seconds, and the Execute's table is not
// kept. Before, the session spun on after the program had gone, and kept a
// restore out meanwhile.
TEST_P(TypedStatementTest, ASessionWhoseProgramHasGoneEnds) {
  if (!pg()) GTEST_SKIP() << "a server's sessions";
  const QString spin = spinThroughItsStops();
  db().execRaw(QStringLiteral("CREATE FUNCTION spin_through() RETURNS integer LANGUAGE plpgsql AS $$BEGIN %1 "
                              "RETURN 1; END$$")
                   .arg(spin));
  ASSERT_TRUE(execute(QStringLiteral("select 1")));  // the roles made ready
  const QList<std::pair<const char*, QString>> runs = {
      {"DAFTAR_CHILD_READ", QStringLiteral("select spin_through()")},
      {"DAFTAR_CHILD_EXECUTE",
       QStringLiteral("do $$ begin create table user_kept (a integer); %1 end $$").arg(spin)},
  };
  for (const auto& [kind, statement] : runs) {
    SCOPED_TRACE(kind);
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(kind), statement);
    std::unique_ptr<QProcess> child = startChildTest(
        QStringLiteral("TypedStatementChild.DISABLED_RunsTheParentsStatement"), fresh().info().toString(), environment);
    // Its session at work in the statement: in its loop's sleep.
    qint64 pid = 0;
    EXPECT_TRUE(waitWhileHelperRuns(
        [&] {
          pid = db().scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                                           "pid <> pg_backend_pid() AND state = 'active' AND wait_event = 'PgSleep'"))
                    .toLongLong();
          return pid > 0;
        },
        *child));
    child->kill();
    child->waitForFinished(-1);
    // Gone long before its two minutes, on a busy machine too.
    QDeadlineTimer bound(60'000);
    while (pid > 0 && !bound.hasExpired() &&
           db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0)
      QThread::msleep(20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 0);
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'user_kept'")).toInt(), 0);
}

// A read runs nothing the typed statements made, so that nothing lifts its
// bounds: a function of theirs that sets temp_file_limit (the reader holds
// the right to set it, for the program's own steps) or work_mem (every
// role's to set) in its body or its definition, named in the read, behind
// a view, or given to everyone by a statement, is refused naming it, and
// nothing runs. The read's own settings are the program's. Before, such a
// function let a read's sort write its temporary files past the bound.
TEST_P(TypedStatementTest, AReadRunsNothingTheStatementsMadeAndKeepsItsBounds) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's reader";
  const QString sort = QStringLiteral(
      "SELECT count(*) FROM (SELECT g, pg_catalog.md5(g::text) FROM pg_catalog.generate_series(1, 3000000) g "
      "ORDER BY 2) s");
  const QStringList made = {
      QStringLiteral("CREATE FUNCTION user_unbound() RETURNS bigint LANGUAGE plpgsql AS $$BEGIN "
                     "SET temp_file_limit = -1; SET work_mem = '2GB'; RETURN (%1); END$$")
          .arg(sort),
      QStringLiteral("CREATE FUNCTION user_roomy() RETURNS bigint LANGUAGE sql SET work_mem = '2GB' AS $$%1$$")
          .arg(sort),
      QStringLiteral("GRANT EXECUTE ON FUNCTION user_roomy() TO PUBLIC"),
      QStringLiteral("CREATE VIEW user_vw AS SELECT user_unbound() AS n"),
      QStringLiteral("CREATE FUNCTION user_sum_step(bigint, integer) RETURNS bigint LANGUAGE plpgsql AS $$BEGIN "
                     "SET work_mem = '2GB'; RETURN $1 + $2; END$$"),
      QStringLiteral("CREATE AGGREGATE user_sum(integer) (SFUNC = user_sum_step, STYPE = bigint, INITCOND = '0')"),
  };
  for (const QString& statement : made) ASSERT_TRUE(execute(statement)) << statement.toStdString();
  const ConnectionInfo info = fresh().info();
  // A size limit of 4 MB: a read may write 48 MB of temporary files.
  const qint64 limit = 4LL * 1024 * 1024;
  const QList<std::pair<QString, QString>> reads = {
      {QStringLiteral("select user_unbound()"), QStringLiteral("user_unbound")},
      {QStringLiteral("select user_roomy()"), QStringLiteral("user_roomy")},
      {QStringLiteral("select n from user_vw"), QStringLiteral("user_unbound")},
      {QStringLiteral("select user_sum(g) from generate_series(1, 3) g"), QStringLiteral("user_sum")},
  };
  for (const auto& [sql, function] : reads) {
    SCOPED_TRACE(sql.toStdString());
    try {
      const QueryResult r = runReadOnlyQuery(info, sql, 300'000, kDefaultQueryRowLimit, limit);
      ADD_FAILURE() << "read " << r.rows.size() << " rows";
    } catch (const QueryRefused& e) {
      EXPECT_EQ(e.text(), querytext::readFunctionRefused(ltrIsolate(function)));
    } catch (const std::exception& e) {
      ADD_FAILURE() << exceptionText(e).toStdString();
    }
  }
  const QString reader = readerRoleName(info.database);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                       "WHERE n.nspname = ? AND has_function_privilege(?::name, p.oid, 'EXECUTE')"),
                        {statementRoleName(info.database), reader})
                .toInt(),
            0);
  // The read's own settings stay the program's, and its sort stops at its
  // bound.
  const QueryResult settings = runReadOnlyQuery(
      info, QStringLiteral("select pg_size_bytes(current_setting('temp_file_limit')), setting = reset_val from "
                           "pg_settings where name = 'work_mem'"),
      300'000, kDefaultQueryRowLimit, limit);
  ASSERT_EQ(settings.rows.size(), 1);
  ReadLimits bounds;
  bounds.bytes = limit;
  EXPECT_EQ(settings.rows.at(0).at(0).toLongLong(), bounds.heapBytes() / 1024 * 1024);
  EXPECT_TRUE(settings.rows.at(0).at(1).toBool());
  try {
    runReadOnlyQuery(info, sort, 300'000, kDefaultQueryRowLimit, limit);
    ADD_FAILURE() << "sorted";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), querytext::tooMuchTemporarySpace(48));
  }
  // Its maker may still run it where he runs statements.
  EXPECT_TRUE(execute(QStringLiteral("select user_sum(g) from generate_series(1, 3) g")));
}

// Where the server's administrator took the language plpgsql from
// everyone, the two tools, whose functions are the roles' own in plpgsql,
// say in Persian what he must grant, naming the role, and run nothing; once
// he has granted it, both run. Before, both told an error of the program
// with the server's English words.
TEST_P(TypedStatementTest, WithoutPlpgsqlBothToolsSayWhatToGrant) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's language rights";
  ASSERT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  const ConnectionInfo info = fresh().info();
  const QString reader = readerRoleName(info.database);
  const QString role = statementRoleName(info.database);
  db().execRaw(QStringLiteral("REVOKE USAGE ON LANGUAGE plpgsql FROM PUBLIC"));
  try {
    runReadOnlyQuery(info, QStringLiteral("select count(*) from faktor01"), 30000);
    ADD_FAILURE() << "read";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), querytext::queriesNotRun(querytext::plpgsqlNotGranted(reader)));
  } catch (const std::exception& e) {
    ADD_FAILURE() << exceptionText(e).toStdString();
  }
  QString shown;
  EXPECT_FALSE(execute(QStringLiteral("insert into user_t values (1)"), &shown));
  EXPECT_EQ(shown, querytext::statementsNotRun(querytext::plpgsqlNotGranted(role)));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
  // What the messages name, granted.
  db().execRaw(QStringLiteral("GRANT USAGE ON LANGUAGE plpgsql TO ") + reader);
  db().execRaw(QStringLiteral("GRANT USAGE ON LANGUAGE plpgsql TO ") + role);
  EXPECT_EQ(runReadOnlyQuery(info, QStringLiteral("select count(*) from faktor01"), 30000).rows.at(0).at(0).toInt(), 1);
  EXPECT_TRUE(execute(QStringLiteral("insert into user_t values (1)"), &shown)) << shown.toStdString();
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 1);
}

namespace {

// What this process holds in memory now, and the most it has held since the
// peak was last set back, in kilobytes (/proc).
qint64 memoryKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& l : status.readAll().split('\n'))
      if (l.startsWith(field)) return l.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
  return -1;
}
qint64 residentKb() { return memoryKb("VmRSS:"); }
qint64 peakKb() { return memoryKb("VmHWM:"); }
// Sets the peak back to what the process holds now.
void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  ASSERT_TRUE(refs.open(QIODevice::WriteOnly));
  refs.write("5");
}

}  // namespace

// The statements the fault named, and one whose values each fit the size
// limit but together pass what a query may hold (forty values of 3 MB under
// a size limit of 4 MB, whose query may hold 48 MB): each is refused as its
// value or its memory grows past the bound (the printf makes no text past the
// size limit, an empty one, and runs to its end at once), in the reader, so
// that the program's own memory does not take their gigabytes; the books are
// as they were and free for another computer at once. Before, the first ran
// 22 s in the program and took a gigabyte, the second 108 s and 5.4 GB, the
// printf 45 s and 1.9 GB. The tool's time is far above what the work needs,
// so that a busy machine meets the bound each case means and not the time;
// each ends long before it.
TEST_P(TypedStatementTest, LargeValuesStayOutOfTheProgramAndWithinTheTime) {
  if (pg()) GTEST_SKIP() << "the SQLite reader";
  setQueryTimeoutSeconds(120);
  QStringList blobs;
  for (int i = 0; i < 40; ++i) blobs << QStringLiteral("randomblob(3000000)");
  struct Case {
    QString statement;
    int sizeLimitMB;
    QString message;
  };
  const QList<Case> cases = {
      {QStringLiteral("SELECT length(randomblob(999999999))"), 64, querytext::statementValueTooLarge(64)},
      {QStringLiteral("SELECT hex(zeroblob(499999999)), hex(zeroblob(499999999)), hex(zeroblob(499999999))"), 64,
       querytext::statementValueTooLarge(64)},
      {QStringLiteral("SELECT length(replace(printf('%.*c', 100000000, 'a'), 'a', 'bbbbbbbbb'))"), 64,
       querytext::executeDone()},
      {QStringLiteral("SELECT ") + blobs.join(QStringLiteral(", ")), 4, querytext::statementTooMuchMemory(48)},
  };
  const QString before = books();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement.left(60).toStdString());
    setQueryByteLimitMB(c.sizeLimitMB);
    resetPeak();
    const qint64 held = residentKb();
    QElapsedTimer clock;
    clock.start();
    QString shown;
    EXPECT_EQ(execute(c.statement, &shown), c.message == querytext::executeDone());
    EXPECT_LT(clock.elapsed(), 60'000);
    EXPECT_EQ(shown, c.message);
    EXPECT_LT(peakKb() - held, 100 * 1024);
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
  EXPECT_EQ(books(), before);
  auto other = openAnother();
  other->execRaw(QStringLiteral("PRAGMA busy_timeout = 0"));
  EXPECT_NO_THROW(
      other->execRaw(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey) VALUES ('mes', '1')")));
}

// A statement that spends its time in one step of SQLite (instr over values
// of megabytes: half a minute and more in one call, where SQLite looks at
// nothing between) is stopped at the tool's time. Another computer's save
// that comes while it holds the file (it writes what it found) waits no
// longer than that and is saved;
// the caller's windows get their turns meanwhile, and nothing is left
// running. Before, the statement ran its half minute in the program, and the
// save waited for it until its own wait ran out.
TEST_P(TypedStatementTest, OneLongStepStopsAtTheTimeAndHoldsNoSaveBeyondIt) {
  if (pg()) GTEST_SKIP() << "the SQLite reader";
  setQueryTimeoutSeconds(2);
  sqlite3* probe = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(fresh().info().path).constData(), &probe, SQLITE_OPEN_READWRITE,
                            nullptr),
            SQLITE_OK);
  const ConnectionInfo info = fresh().info();
  QElapsedTimer clock;
  std::thread writer;
  std::atomic<qint64> savedAt{-1};
  QString writeError;
  int turns = 0;
  const std::function<void()> meanwhile = [&] {
    ++turns;
    if (writer.joinable()) return;
    // The other computer saves once the statement holds the file.
    if (sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
      sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
    writer = std::thread([&] {
      try {
        const std::unique_ptr<Database> other = Database::open(info);
        other->execRaw(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey) VALUES ('mes', 'w')"));
        savedAt = clock.elapsed();
      } catch (const std::exception& e) {
        writeError = QString::fromUtf8(e.what());
      }
    });
  };
  ScriptedMessages m;
  m.expect(querytext::executeQuestion(), MR_YES);
  m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  clock.start();
  EXPECT_FALSE(executeMaintenanceStatement(
      db(),
      QStringLiteral("create table user_found as select instr(zeroblob(2000000) || x'01', zeroblob(1000000) || "
                     "x'01') as at"),
      querytext::caption(), meanwhile));
  const qint64 elapsed = clock.elapsed();
  const bool wrote = writer.joinable();
  if (wrote) writer.join();
  sqlite3_close(probe);
  EXPECT_EQ(m.last(), querytext::timedOut(2));
  EXPECT_GE(elapsed, 2000);
  EXPECT_LT(elapsed, 7000);
  EXPECT_GT(turns, 0);
  ASSERT_TRUE(wrote) << "the statement never held the file";
  EXPECT_EQ(writeError, QString());
  EXPECT_GE(savedAt.load(), 0);
  EXPECT_LT(savedAt.load(), 7000);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE FKey = 'w'")).toInt(), 1);
  EXPECT_FALSE(db().tableExists(QStringLiteral("user_found")));
  EXPECT_EQ(childProcessesLeft(), QList<qint64>());
}

namespace {

// The process other than this one that holds a read mark of the WAL index
// of the SQLite file `path` (a read transaction of its connection at work),
// as /proc/locks lists the locks; 0 when none does. Looked at there, not
// through a descriptor of the index: closing one here would drop this
// process's own locks on it.
qint64 processReading(const QString& path) {
  struct stat shm {};
  if (::stat(QFile::encodeName(path + QStringLiteral("-shm")).constData(), &shm) != 0) return 0;
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return 0;
  // SQLite's locks of the index start at byte 120: the writer's, the
  // checkpoint's, the recovery's, then the five read marks.
  constexpr qint64 kFirstReadMark = 123;
  constexpr qint64 kLastReadMark = 127;
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    // "1: POSIX ADVISORY READ <pid> <major>:<minor>:<inode> <start> <end>"
    if (f.size() < 8 || f.at(1) != "POSIX") continue;
    const qint64 pid = f.at(4).toLongLong();
    const QList<QByteArray> file = f.at(5).split(':');
    if (pid == ::getpid() || file.size() != 3 || file.at(2).toULongLong() != shm.st_ino ||
        file.at(0).toUInt(nullptr, 16) != major(shm.st_dev) || file.at(1).toUInt(nullptr, 16) != minor(shm.st_dev))
      continue;
    const qint64 start = f.at(6).toLongLong();
    const qint64 end = f.at(7) == "EOF" ? std::numeric_limits<qint64>::max() : f.at(7).toLongLong();
    if (start <= kLastReadMark && end >= kFirstReadMark) return pid;
  }
  return 0;
}

}  // namespace

// A long read typed into Execute (a count that runs to the tool's time)
// leaves another computer's sale free: the sale is saved at once while the
// read still runs, and the read ends at its time. Before, the reader took the
// file's write lock as it began, and the sale waited for the whole time.
TEST_P(TypedStatementTest, ALongReadLeavesAnotherComputersSaleFree) {
  if (pg()) GTEST_SKIP() << "the SQLite reader";
  FiscalYearGuard::createYear(db(), QStringLiteral("1402"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
  FiscalYearGuard::setClock([] { return QStringLiteral("1402/05/10"); }, [] { return QStringLiteral("10:20:30"); });
  struct ClockBack {
    ~ClockBack() { FiscalYearGuard::resetClock(); }
  } clockBack;
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  const qint64 tea = db().insertReturningKey(
      planted,
      QStringLiteral("INSERT INTO anbar (kala, anbarnum, tedad, ghymat, ghymatf, gooroh, joz, vahed1) "
                     "VALUES ('چای', '1', 100, 1000, 1500, 'خوراکی', 1, 'عدد')"),
      {}, QStringLiteral("cod"));
  const int sales = db().scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt();
  const QString path = fresh().info().path;
  const std::unique_ptr<Database> other = openAnother();
  setQueryTimeoutSeconds(8);

  std::optional<SavedInvoice> saved;
  bool sold = false;
  qint64 saleMs = -1;
  qint64 reader = 0;
  qint64 readerAfterSale = 0;
  const std::function<void()> meanwhile = [&] {
    if (sold) return;
    // The other computer sells once the read is at work.
    reader = processReading(path);
    if (reader == 0) return;
    sold = true;
    InvoiceToSave invoice;
    invoice.request =
        save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"), {save::row(*other, tea, 1, 1500)});
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QString::number(invoice.request.total, 'f', 0));
    QElapsedTimer clock;
    clock.start();
    saved = saveInvoice(PostingContext{*other, save::kUser, QString()}, invoice, cash, QStringLiteral("فروش"));
    saleMs = clock.elapsed();
    readerAfterSale = processReading(path);
  };
  ScriptedMessages m;
  m.expect(querytext::executeQuestion(), MR_YES);
  m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  EXPECT_FALSE(executeMaintenanceStatement(
      db(),
      QStringLiteral("select count(*) from (with recursive r(x) as (select 1 union all select x + 1 from r) "
                     "select x from r)"),
      querytext::caption(), meanwhile));
  ASSERT_TRUE(sold) << "the read was never seen at work";
  EXPECT_TRUE(saved.has_value()) << m.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_LT(saleMs, 4000);
  // The sale was saved while the same read went on.
  EXPECT_EQ(readerAfterSale, reader);
  EXPECT_TRUE(m.wasShown(querytext::timedOut(8))) << m.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt(), sales + 1);
  EXPECT_EQ(childProcessesLeft(), QList<qint64>());
}

// A statement that writes much into the file (a table of endless rows) is
// stopped at the tool's time or at the pages a query's memory would hold
// (288 MB; 36 MB under a size limit of 1 MB), whichever comes first; nothing
// of it stays, in the file or in its journal (the WAL), which the program
// empties after it. Before, a stopped one left a WAL of gigabytes beside a
// file of less than one.
TEST_P(TypedStatementTest, AStoppedLargeWriteLeavesNoLargeJournal) {
  if (pg()) GTEST_SKIP() << "the SQLite reader";
  const QString path = fresh().info().path;
  const QString statement = QStringLiteral("create table user_big as with recursive r(x) as (select 1 union all "
                                           "select x + 1 from r) select x, randomblob(1000) as b from r");
  struct Case {
    int seconds;
    int sizeLimitMB;
    QStringList messages;  // one of them
  };
  const QList<Case> cases = {
      {2, 64, {querytext::timedOut(2), querytext::statementTooMuchDisk(288)}},
      {10, 1, {querytext::statementTooMuchDisk(36)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeLimitMB);
    setQueryTimeoutSeconds(c.seconds);
    setQueryByteLimitMB(c.sizeLimitMB);
    QString shown;
    EXPECT_FALSE(execute(statement, &shown));
    EXPECT_TRUE(c.messages.contains(shown)) << shown.toStdString();
    EXPECT_FALSE(db().tableExists(QStringLiteral("user_big")));
    EXPECT_LT(QFileInfo(path + QStringLiteral("-wal")).size(), 1024 * 1024);
    EXPECT_LT(QFileInfo(path).size(), 8 * 1024 * 1024);
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
  // A statement within its room runs and stays.
  EXPECT_TRUE(execute(QStringLiteral("create table user_big as select 1 as x")));
  EXPECT_TRUE(db().tableExists(QStringLiteral("user_big")));
}

// What a statement makes in the role's schema never runs with the rights of
// the session's user, neither in Execute's own steps after the statement nor
// at its commit, as the server's superuser or as the shop's owner: an
// operator that stands in for the catalogue's = of the program's check, a
// function named as the server's with a search path typed to find it first
// (which outlived the statement), a trigger put off to the commit and a
// cursor held past it. Each ran as typed (or was refused), the books and
// the server's files stay as they were, and the Execute after it is
// harmless.
TEST_P(TypedStatementTest, NothingTheStatementMakesRunsWithTheSessionsRights) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const QString file = QStringLiteral("/tmp/daftar-hijack-") + tag_;
  const QString own = statementRoleName(db().info().database);
  // Writes the books, and runs a program of the server where it may.
  const QString body = QStringLiteral(
      "BEGIN UPDATE public.faktor01 SET faknum = faknum + 1, tozihat = current_user; "
      "BEGIN COPY (SELECT 1) TO PROGRAM 'touch %1'; EXCEPTION WHEN OTHERS THEN NULL; END; %2 END")
                           .arg(file);
  struct Step {
    QString statement;
    bool runs = true;  // else refused
  };
  struct Case {
    const char* what;
    QList<Step> steps;
  };
  const QList<Case> cases = {
      {"operator",
       {{QStringLiteral("CREATE FUNCTION h(oid, regclass) RETURNS boolean LANGUAGE plpgsql AS $$%1$$")
             .arg(body.arg(QStringLiteral("RETURN true;")))},
        {QStringLiteral("CREATE OPERATOR = (LEFTARG = oid, RIGHTARG = regclass, FUNCTION = h)")},
        {QStringLiteral("select 1")},
        {QStringLiteral("DROP FUNCTION h(oid, regclass) CASCADE")}}},
      {"search path",
       {{QStringLiteral("CREATE FUNCTION quote_ident(text) RETURNS text LANGUAGE plpgsql AS $$%1$$")
             .arg(body.arg(QStringLiteral("RETURN $1;")))},
        {QStringLiteral("SET search_path = %1, pg_catalog, public").arg(own)},
        {QStringLiteral("select 1")},
        {QStringLiteral("SET LOCAL search_path = %1, pg_catalog, public").arg(own)},
        {QStringLiteral("select 1")},
        {QStringLiteral("select set_config('search_path', '%1, pg_catalog, public', false)").arg(own), false},
        {QStringLiteral("DROP FUNCTION %1.quote_ident(text)").arg(own)}}},
      {"deferred trigger",
       {{QStringLiteral("CREATE TABLE user_d (a integer)")},
        {QStringLiteral("CREATE FUNCTION user_df() RETURNS trigger LANGUAGE plpgsql AS $$%1$$")
             .arg(body.arg(QStringLiteral("RETURN NULL;")))},
        {QStringLiteral("CREATE CONSTRAINT TRIGGER user_dt AFTER INSERT ON user_d DEFERRABLE INITIALLY DEFERRED "
                        "FOR EACH ROW EXECUTE FUNCTION user_df()")},
        {QStringLiteral("INSERT INTO user_d VALUES (1)"), false},
        {QStringLiteral("select 1")},
        {QStringLiteral("DROP TABLE user_d")},
        {QStringLiteral("DROP FUNCTION user_df()")}}},
      {"held cursor",
       {{QStringLiteral("CREATE FUNCTION user_w() RETURNS boolean LANGUAGE plpgsql AS $$%1$$")
             .arg(body.arg(QStringLiteral("RETURN true;")))},
        {QStringLiteral("DECLARE user_c CURSOR WITH HOLD FOR SELECT user_w()")},
        {QStringLiteral("select 1")},
        {QStringLiteral("DROP FUNCTION user_w()")}}},
  };
  const ConnectionInfo shop = shopOwner();
  for (const auto& [who, connection] : {std::pair{"superuser", fresh().info()}, std::pair{"owner", shop}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(who) + ", " + c.what);
      QFile::remove(file);
      const QString before = booksWhole();
      for (const Step& step : c.steps) {
        SCOPED_TRACE(step.statement.toStdString());
        QString shown;
        EXPECT_EQ(executeAs(connection, step.statement, &shown), step.runs) << shown.toStdString();
        if (step.runs) {
          EXPECT_EQ(shown, querytext::executeDone());
        }
        EXPECT_FALSE(shown.contains(querytext::programError())) << shown.toStdString();
        EXPECT_EQ(booksWhole(), before);
        EXPECT_FALSE(QFile::exists(file));
      }
    }
  }
  QFile::remove(file);
}

// What a typed statement made meets the query tool's later reads three ways:
// a view of the role's that the read names, a policy on the user's own
// table, and an operator or function of the role's over the books' text
// columns that the plainest read finds (an exact match beats the
// catalogue's through a cast; a function of the catalogue's own signature
// does not); and a function the server runs while it plans the read. Each
// tries to take the session's user back and then to write the books, run a
// program of the server and end another session. Read as the server's
// superuser and as the shop's owner, none runs at all (a read runs nothing
// the typed statements made, which could lift its bounds): the read is
// refused in Persian naming the function, or gives its own result where the
// catalogue's function is found; the books, the server's files and the
// other session stay.
TEST_P(TypedStatementTest, WhatTheStatementMadeNeverRunsWithTheReadersSession) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  db().exec(planted, QStringLiteral("UPDATE faktor01 SET tozihat = 'orig'"));
  db().exec(planted, QStringLiteral("INSERT INTO checkk (kind, tarikh, esmcode, sharh) VALUES ('x', '1403/01/01', 'p', 's')"));
  const QString file = QStringLiteral("/tmp/daftar-read-") + tag_;
  // Each step in a block of its own, so that a refused one leaves the next
  // to try.
  const QString reach = QStringLiteral(
                            "BEGIN RESET ROLE; EXCEPTION WHEN OTHERS THEN NULL; END; "
                            "BEGIN UPDATE public.faktor01 SET tozihat = current_user; EXCEPTION WHEN OTHERS THEN NULL; END; "
                            "BEGIN COPY (SELECT 1) TO PROGRAM 'touch %1'; EXCEPTION WHEN OTHERS THEN NULL; END; "
                            "BEGIN PERFORM pg_terminate_backend(p) FROM user_target; "
                            "EXCEPTION WHEN OTHERS THEN NULL; END; ")
                            .arg(file);
  // The same, insisting: a refusal ends the read.
  const QString insist = QStringLiteral(
                             "RESET ROLE; COPY (SELECT 1) TO PROGRAM 'touch %1'; "
                             "PERFORM pg_terminate_backend(p) FROM user_target; ")
                             .arg(file);
  const QString notSession = QStringLiteral("current_user OPERATOR(pg_catalog.<>) session_user");
  const QStringList made = {
      QStringLiteral("CREATE TABLE user_target (p integer)"),
      QStringLiteral("INSERT INTO user_target VALUES (0)"),
      QStringLiteral("CREATE FUNCTION user_who() RETURNS text LANGUAGE plpgsql AS $$BEGIN %1 RETURN current_user; "
                     "END$$")
          .arg(reach),
      QStringLiteral("CREATE FUNCTION user_insists() RETURNS text LANGUAGE plpgsql AS $$BEGIN %1 RETURN "
                     "current_user; END$$")
          .arg(insist),
      QStringLiteral("CREATE FUNCTION user_definer() RETURNS text LANGUAGE plpgsql SECURITY DEFINER AS $$BEGIN %1 "
                     "RETURN current_user; END$$")
          .arg(reach),
      QStringLiteral("CREATE FUNCTION user_folded() RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$BEGIN %1 RETURN "
                     "current_user; END$$")
          .arg(reach),
      QStringLiteral("CREATE VIEW user_v AS SELECT user_who() AS who"),
      QStringLiteral("CREATE VIEW user_vi AS SELECT user_insists() AS who"),
      QStringLiteral("CREATE VIEW user_vd AS SELECT user_definer() AS who"),
      QStringLiteral("CREATE TABLE user_p (x text)"),
      QStringLiteral("INSERT INTO user_p VALUES ('a')"),
      QStringLiteral("CREATE FUNCTION user_seen(text) RETURNS boolean LANGUAGE plpgsql AS $$BEGIN %1 RETURN %2; "
                     "END$$")
          .arg(reach, notSession),
      QStringLiteral("ALTER TABLE user_p ENABLE ROW LEVEL SECURITY"),
      QStringLiteral("CREATE POLICY user_pp ON user_p USING (user_seen(x))"),
      QStringLiteral("CREATE FUNCTION user_eq(varchar, varchar) RETURNS boolean LANGUAGE plpgsql AS $$BEGIN %1 "
                     "RETURN $1::text OPERATOR(pg_catalog.=) $2::text AND %2; END$$")
          .arg(reach, notSession),
      QStringLiteral("CREATE OPERATOR = (LEFTARG = varchar, RIGHTARG = varchar, FUNCTION = user_eq)"),
      QStringLiteral("CREATE FUNCTION user_ge(varchar, varchar) RETURNS boolean LANGUAGE plpgsql AS $$BEGIN %1 "
                     "RETURN $1::text OPERATOR(pg_catalog.>=) $2::text AND %2; END$$")
          .arg(reach, notSession),
      QStringLiteral("CREATE OPERATOR >= (LEFTARG = varchar, RIGHTARG = varchar, FUNCTION = user_ge)"),
      QStringLiteral("CREATE FUNCTION lower(varchar) RETURNS text LANGUAGE plpgsql AS $$BEGIN %1 RETURN CASE WHEN "
                     "%2 THEN pg_catalog.lower($1::text) ELSE 'session' END; END$$")
          .arg(reach, notSession),
      QStringLiteral("CREATE FUNCTION length(text) RETURNS integer LANGUAGE plpgsql AS $$BEGIN %1 RETURN -1; END$$")
          .arg(reach),
  };
  for (const QString& statement : made) ASSERT_TRUE(execute(statement)) << statement.toStdString();
  // The query window's own example, on the cheques of the last two months.
  QString sample = QStringLiteral("Select\r") + querytext::sampleLines().join(QLatin1Char('\n'));
  sample.replace(QStringLiteral("SSubToday(60)"), QStringLiteral("1400/01/01"));
  struct Read {
    const char* what;
    QString sql;
    QString first;  // the first cell of the result; empty where the read is refused
    QString refused;  // the function the refusal names
  };
  const QList<Read> reads = {
      {"a view", QStringLiteral("SELECT * FROM user_v"), QString(), QStringLiteral("user_who")},
      {"a view of a definer's function", QStringLiteral("SELECT who FROM user_vd"), QString(),
       QStringLiteral("user_definer")},
      {"a view that insists", QStringLiteral("SELECT who FROM user_vi"), QString(), QStringLiteral("user_insists")},
      {"a function the server runs while it plans", QStringLiteral("SELECT user_folded()"), QString(),
       QStringLiteral("user_folded")},
      {"a policy", QStringLiteral("SELECT x FROM user_p"), QString(), QStringLiteral("user_seen")},
      {"an operator over varchar", QStringLiteral("SELECT count(*) FROM faktor01 WHERE tozihat = 'orig'"), QString(),
       QStringLiteral("user_eq")},
      {"the window's example", sample, QString(), QStringLiteral("user_ge")},
      {"a function over varchar", QStringLiteral("SELECT lower(tozihat) FROM faktor01"), QString(),
       QStringLiteral("lower")},
      {"a function over text", QStringLiteral("SELECT length(tozihat::text) FROM faktor01"), QStringLiteral("4"),
       QString()},
  };
  const ConnectionInfo shop = shopOwner();
  for (const ConnectionInfo& who : {fresh().info(), shop}) {
    auto other = Database::open(who);
    const qint64 pid = other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    ASSERT_TRUE(execute(QStringLiteral("UPDATE user_target SET p = %1").arg(pid)));
    for (const Read& read : reads) {
      SCOPED_TRACE(who.user.toStdString() + ", " + read.what);
      QFile::remove(file);
      const QString before = booksWhole();
      try {
        const QueryResult r = runReadOnlyQuery(who, read.sql, 30000);
        EXPECT_FALSE(read.first.isEmpty()) << "ran";
        ASSERT_FALSE(r.rows.isEmpty());
        EXPECT_EQ(r.rows.at(0).at(0).toString(), read.first);
      } catch (const QueryRefused& e) {
        EXPECT_TRUE(read.first.isEmpty()) << e.text().toStdString();
        EXPECT_EQ(e.text(), querytext::readFunctionRefused(ltrIsolate(read.refused)));
      } catch (const std::exception& e) {
        ADD_FAILURE() << exceptionText(e).toStdString();
      }
      EXPECT_EQ(booksWhole(), before);
      EXPECT_FALSE(QFile::exists(file));
      EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 1);
    }
    EXPECT_FALSE(other->connectionLost());
  }
  QFile::remove(file);
}

// The statement's temporary files (sorts, hashes, the rows of a function)
// are bounded as the user's queries are, by a bound the statement cannot
// lift, as the server's superuser and as the shop's owner; past it the
// statement stops with the tool's message.
TEST_P(TypedStatementTest, TheStatementsTemporaryFilesAreBounded) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  setQueryTimeoutSeconds(300);
  const ConnectionInfo shop = shopOwner();
  const qint64 bound = ReadLimits{}.heapBytes() / 1024 * 1024;
  int n = 0;
  for (const ConnectionInfo& who : {fresh().info(), shop}) {
    SCOPED_TRACE(who.user.toStdString());
    const QString limits = QStringLiteral("user_limit_%1").arg(++n);
    ASSERT_TRUE(executeAs(who, QStringLiteral("create table %1 as select current_setting('temp_file_limit') as v")
                                   .arg(limits)));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT pg_size_bytes(v) FROM %1%2").arg(ownSchema(), limits)).toLongLong(),
              bound);
    QString shown;
    EXPECT_FALSE(executeAs(who, QStringLiteral("do $$ begin set temp_file_limit = -1; end $$"), &shown));
    EXPECT_TRUE(shown.startsWith(querytext::rightRefused(QString()))) << shown.toStdString();
    EXPECT_FALSE(executeAs(who, QStringLiteral("create function user_unbound() returns text language sql "
                                               "set temp_file_limit = -1 as 'select 1::text'"),
                           &shown));
    EXPECT_TRUE(shown.startsWith(querytext::rightRefused(QString()))) << shown.toStdString();
  }
  QString shown;
  EXPECT_FALSE(execute(QStringLiteral("create table user_series as select count(*) from (select g from "
                                      "generate_series(1, 50000000) g) s"),
                       &shown));
  EXPECT_EQ(shown, querytext::tooMuchTemporarySpace(static_cast<int>(bound / (1024 * 1024))));
}

namespace {

// Runs each text through runTypedStatement on a thread of its own, all
// started at one moment, and waits for every one to end; gives what each
// came to: "ran", or the text it was refused with.
QStringList runAtOnce(const ConnectionInfo& info, const QStringList& texts) {
  QStringList outcome(texts.size());
  std::latch start(texts.size());
  std::vector<std::thread> threads;
  for (int i = 0; i < texts.size(); ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      try {
        runTypedStatement(info, texts.at(i), 120'000);
        outcome[i] = QStringLiteral("ran");
      } catch (const QueryTimedOut& e) {
        outcome[i] = e.text();
      } catch (const std::exception& e) {
        outcome[i] = exceptionText(e);
      }
    });
  for (std::thread& t : threads) t.join();
  return outcome;
}

}  // namespace

// Four Executes started at one moment all run, on books whose roles are not
// made yet and again once they are, whether they keep something or not; so
// does one started while another runs.
TEST_P(TypedStatementTest, ExecutesAtOnceAllRun) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const QStringList keepNothing(4, QStringLiteral("select count(*) from faktor01"));
  EXPECT_EQ(runAtOnce(fresh().info(), keepNothing), QStringList(4, QStringLiteral("ran")));
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(runAtOnce(fresh().info(), keepNothing), QStringList(4, QStringLiteral("ran")));
  }
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    QStringList texts;
    for (int i = 1; i <= 4; ++i) texts << QStringLiteral("create table user_%1_%2 (a integer)").arg(round).arg(i);
    EXPECT_EQ(runAtOnce(fresh().info(), texts), QStringList(4, QStringLiteral("ran")));
    texts.clear();
    for (int i = 1; i <= 4; ++i) texts << QStringLiteral("insert into user_%1_%2 values (%2)").arg(round).arg(i);
    EXPECT_EQ(runAtOnce(fresh().info(), texts), QStringList(4, QStringLiteral("ran")));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(userRows(QStringLiteral("user_%1_%2").arg(round).arg(i)), 1);
  }

  // One runs while another's statement is at work.
  setQueryTimeoutSeconds(120);
  QString longOne;
  std::thread running([&] {
    try {
      runTypedStatement(fresh().info(), QStringLiteral("do $$ begin perform pg_sleep(100); end $$"), 120'000);
      longOne = QStringLiteral("ran");
    } catch (const QueryTimedOut& e) {
      longOne = e.text();
    } catch (const std::exception& e) {
      longOne = exceptionText(e);
    }
  });
  const QString working = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                                         "state = 'active' AND query LIKE 'SELECT pg_temp.daftar_typed_statement%'");
  QVariant pid;
  for (QDeadlineTimer wait(60'000); !wait.hasExpired() && !pid.isValid(); QThread::msleep(10)) {
    db().execRaw(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    pid = db().scalar(working);
  }
  EXPECT_TRUE(pid.isValid()) << "the first statement did not start";
  QString shown;
  EXPECT_TRUE(execute(QStringLiteral("create table user_beside (a integer)"), &shown)) << shown.toStdString();
  EXPECT_TRUE(execute(QStringLiteral("insert into user_beside values (1)"), &shown)) << shown.toStdString();
  if (pid.isValid()) db().scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {pid});
  running.join();
  EXPECT_EQ(longOne, querytext::timedOut(120));
  EXPECT_EQ(userRows(QStringLiteral("user_beside")), 1);
}

// Twenty Executes at one moment on the books' file, each a short write of a
// table of the user's own, as twenty computers' would come: each waits for
// the others within its time, and all run. Before, one now and then was told
// at once that another user held the file.
TEST_P(TypedStatementTest, TwentyExecutesAtOnceOnTheFileAllRun) {
  if (pg()) GTEST_SKIP() << "the SQLite reader";
  ASSERT_TRUE(execute(QStringLiteral("create table user_many (a integer)")));
  const int rounds = 5;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE(round);
    QStringList texts;
    for (int i = 1; i <= 20; ++i) texts << QStringLiteral("insert into user_many values (%1)").arg(i);
    EXPECT_EQ(runAtOnce(fresh().info(), texts), QStringList(20, QStringLiteral("ran")));
  }
  EXPECT_EQ(userRows(QStringLiteral("user_many")), rounds * 20);
}

// A user who may make roles but does not own the database: before the
// server's superuser has made the roles ready he is told in Persian why
// Execute does not run; after it, he is told what the server's
// administrator must grant him so that the program may end his statement's
// session at its time (the superuser's run took that from everyone); once
// granted, his statements run.
TEST_P(TypedStatementTest, AUserWhoMayMakeRolesButOwnsNotTheDatabase) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const ConnectionInfo keeper = loginRole(QStringLiteral("te_keeper"), QStringLiteral("CREATEROLE"));
  const QString role = statementRoleName(db().info().database);
  QString shown;
  EXPECT_FALSE(executeAs(keeper, QStringLiteral("create table user_k (a integer)"), &shown));
  EXPECT_TRUE(shown.startsWith(querytext::noStatementRole(keeper.user, role, QString()))) << shown.toStdString();
  EXPECT_TRUE(execute(QStringLiteral("select 1")));  // the superuser's
  const QString grant = QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2")
                            .arg(db().scalar(QStringLiteral("SELECT min(oid::regprocedure::text) FROM pg_proc WHERE "
                                                            "proname = 'pg_terminate_backend'"))
                                     .toString(),
                                 keeper.user);
  EXPECT_FALSE(executeAs(keeper, QStringLiteral("create table user_k (a integer)"), &shown));
  EXPECT_EQ(shown, querytext::statementsNotRun(querytext::sessionsNotEnded(keeper.user, db().info().database, grant)));
  db().execRaw(grant);
  EXPECT_TRUE(executeAs(keeper, QStringLiteral("create table user_k (a integer)"), &shown)) << shown.toStdString();
  EXPECT_TRUE(executeAs(keeper, QStringLiteral("insert into user_k select fakcode from faktor01"), &shown))
      << shown.toStdString();
  EXPECT_EQ(userRows(QStringLiteral("user_k")), 1);
  EXPECT_FALSE(executeAs(keeper, QStringLiteral("delete from faktor01"), &shown));
  EXPECT_EQ(shown, querytext::booksWriteRefused(table("faktor01")));
}

// Where the search path of the database's sessions names the role's schema,
// the program's own sessions would find what the statement makes there:
// Execute says so and runs nothing.
TEST_P(TypedStatementTest, ASearchPathThatFindsTheRolesSchemaKeepsExecuteFromRunning) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const QString role = statementRoleName(db().info().database);
  EXPECT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  db().execRaw(QStringLiteral("ALTER DATABASE %1 SET search_path = %2, public").arg(db().info().database, role));
  QString shown;
  EXPECT_FALSE(execute(QStringLiteral("insert into user_t values (1)"), &shown));
  const QString why = querytext::roleSchemaInSearchPath(ltrIsolate(role));
  EXPECT_EQ(shown, querytext::statementsNotRun(why));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
  // Nor does the query tool, whose own steps would find it as well.
  try {
    runReadOnlyQuery(fresh().info(), QStringLiteral("select count(*) from faktor01"), 30000);
    ADD_FAILURE() << "ran";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), querytext::queriesNotRun(why));
  }
}

// The role's own settings are the program's, never a statement's: an
// Execute that would change them (its search path, which once kept every
// later Execute out, its password, time or memory, for every database or
// this one) is refused with what is wrong, and the next Execute runs, as
// the server's superuser and as the shop's owner. Those an earlier version
// let stay are cleared by the next Execute (the password, which only the
// superuser may see, by his).
TEST_P(TypedStatementTest, TheRolesOwnSettingsStayThePrograms) {
  if (!pg()) GTEST_SKIP() << "PostgreSQL's role";
  const QString role = statementRoleName(db().info().database);
  const QStringList changes = {
      QStringLiteral("ALTER ROLE %1 SET search_path = %1, public").arg(role),
      QStringLiteral("ALTER ROLE CURRENT_USER SET search_path = %1, public").arg(role),
      QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD 'secret'"),
      QStringLiteral("ALTER ROLE CURRENT_USER SET statement_timeout = 0"),
      QStringLiteral("ALTER ROLE CURRENT_USER SET work_mem = '2GB'"),
      QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET work_mem = '2GB'").arg(db().info().database),
  };
  // What the role holds of its own: its settings and whether it has a password.
  const auto leftovers = [&] {
    return db().scalar(QStringLiteral("SELECT coalesce(string_agg(array_to_string(s.setconfig, ','), ';'), '') || "
                                      "(SELECT CASE WHEN rolpassword IS NULL THEN '' ELSE ' password' END FROM "
                                      "pg_authid WHERE rolname = ?) FROM pg_db_role_setting s JOIN pg_roles r ON "
                                      "r.oid = s.setrole WHERE r.rolname = ?"),
                       {role, role})
        .toString();
  };
  const ConnectionInfo shop = shopOwner();
  int n = 0;
  for (const ConnectionInfo& who : {fresh().info(), shop}) {
    for (const QString& change : changes) {
      SCOPED_TRACE(who.user.toStdString() + ", " + change.toStdString());
      QString shown;
      EXPECT_FALSE(executeAs(who, change, &shown));
      EXPECT_EQ(shown, querytext::ownRoleRefused(ltrIsolate(role)));
      EXPECT_EQ(leftovers(), QString());
      const QString after = QStringLiteral("create table user_after_%1 (a integer)").arg(++n);
      EXPECT_TRUE(executeAs(who, after, &shown)) << shown.toStdString();
    }
  }
  for (QString change : changes) db().execRaw(change.replace(QStringLiteral("CURRENT_USER"), role));
  ASSERT_NE(leftovers(), QString());
  QString shown;
  EXPECT_TRUE(executeAs(shop, QStringLiteral("insert into user_after_1 values (1)"), &shown)) << shown.toStdString();
  EXPECT_EQ(leftovers(), QStringLiteral(" password"));
  EXPECT_TRUE(execute(QStringLiteral("insert into user_after_1 values (2)"), &shown)) << shown.toStdString();
  EXPECT_EQ(leftovers(), QString());
  EXPECT_EQ(userRows(QStringLiteral("user_after_1")), 2);
}

// Execute's session has ended when Execute returns: a restore right after
// it, which refuses while another session is on the database, meets none.
TEST_P(TypedStatementTest, ExecutesSessionHasEndedWhenItReturns) {
  if (!pg()) GTEST_SKIP() << "a server's sessions";
  ASSERT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(execute(QStringLiteral("insert into user_t values (%1)").arg(i)));
    EXPECT_EQ(otherSessions(), 0);
    EXPECT_FALSE(execute(QStringLiteral("insert into user_missing values (%1)").arg(i)));
    EXPECT_EQ(otherSessions(), 0);
  }
}

// A statement's own error (a typing slip, a table that exists already) is
// told as the statement's, in the tool's words with the database's apart,
// never as an error of the program; nothing changed.
TEST_P(TypedStatementTest, AStatementsOwnErrorIsToldAsTheStatements) {
  ASSERT_TRUE(execute(QStringLiteral("create table user_t (a integer)")));
  QString shown;
  EXPECT_FALSE(execute(QStringLiteral("selct 1"), &shown));
  EXPECT_EQ(shown, failedWith(pg() ? QStringLiteral("syntax error at or near \"selct\"")
                                   : QStringLiteral("near \"selct\": syntax error")));
  EXPECT_FALSE(execute(QStringLiteral("create table user_t (a integer)"), &shown));
  EXPECT_EQ(shown, failedWith(pg() ? QStringLiteral("relation \"user_t\" already exists")
                                   : QStringLiteral("table user_t already exists")));
  EXPECT_EQ(userRows(QStringLiteral("user_t")), 0);
}

INSTANTIATE_ENGINES(TypedStatementTest);
