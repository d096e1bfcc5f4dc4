// The whole-database backup on both engines: a backup, a change and a
// restore give back every table's rows; a file that cannot be read or was cut
// short leaves the database as it was and says so; a backup taken while
// another computer writes is whole; a restore waits for the database alone.
// Files from outside are hostile: a backup holding anything the program's
// schema does not make, or a newer layout, is refused and changes nothing. A
// backup killed at any moment leaves the earlier file whole, its programs
// die with it, and the next start removes what it left.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <iostream>
#include <thread>

#include "banking/cheque_writers.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/reader_role.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "reports/report_books.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/sqlite_file.h"
#include "support/server_dump.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

using Snapshot = QMap<QString, QStringList>;

class DatabaseBackupTest : public EngineTest {
 protected:
  QString file(const QString& name) { return QDir(fresh().dir()).filePath(name + backupExtension(db())); }

  void addPerson(Database& on, const QString& name) {
    PersonRow p;
    p.esm = name;
    p.tarikh = QStringLiteral("1403/02/01-10:00:00");
    TestTransaction tx(on);
    insertPerson(on, QStringLiteral("mashkhas"), p);
    tx.commit();
  }
  qint64 addCashRow(const CashRow& row) {
    TestTransaction tx(db());
    const qint64 key = insertCashRowGetId(db(), testMoment(QStringLiteral("1403/02/01-11:00:00")), row);
    tx.commit();
    return key;
  }
  void addInvoice(const QString& table, qint64 key, const QString& person) {
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, mondehfkh) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {key, QStringLiteral("فروش"), key, person, QStringLiteral("1403/02/01-10:00:00"), 1500.5, 500, 1000.5});
    const QString lines = table == QLatin1String("faktor01") ? QStringLiteral("faktorl") : QStringLiteral("bfaktorl");
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode, "
                             "esm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(lines),
              {key, key, QStringLiteral("فروش"), QStringLiteral("چای"), 3, 400, 500.5, QStringLiteral("عدد"), 1,
               person});
  }
  // Persons, an invoice with its row, one archived, a cheque and journal rows.
  void seed() {
    // A database of the program has its layout version recorded.
    ASSERT_TRUE(upgradeSchema(db()).ok);
    TestTransaction tx(db());
    addPerson(db(), QStringLiteral("علی 'قاسمی'"));
    addPerson(db(), QStringLiteral("مریم"));
    addInvoice(QStringLiteral("faktor01"), -5, QStringLiteral("مریم"));
    addInvoice(QStringLiteral("faktor01"), -6, QStringLiteral("مریم"));
    addInvoice(QStringLiteral("bfaktor01"), -2, QStringLiteral("علی 'قاسمی'"));
    ChequeRow c;
    c.esmcode = QStringLiteral("مریم");
    c.kind = QStringLiteral("دریافتی");
    c.shoomarehch = QStringLiteral("123456");
    c.mablaghch = 250000;
    c.tarikh = QStringLiteral("1403/03/01");
    insertChequeRecord(db(), testMoment(QStringLiteral("1403/02/01-10:00:00")), c);
    CashRow r;
    r.amal = QStringLiteral("اضافه");
    r.sharh = QStringLiteral("فروش");
    r.amount = 500;
    r.nov = QStringLiteral("صندوق");
    r.user = QStringLiteral("مدیر سیستم");
    insertCashRow(db(), testMoment(QStringLiteral("1403/02/01-10:00:00")), r);
    tx.commit();
  }
  // Every table's rows, sorted.
  Snapshot snapshot() { return snapshotOf(db()); }
  static Snapshot snapshotOf(Database& on) {
    Snapshot s;
    for (const TableDef& t : schemaTables()) {
      if (on.tableExists(t.name)) s.insert(t.name, tableRows(on, t.name));
    }
    return s;
  }
  // The same rows in every table as `before`; the tables that differ are named.
  void expectSame(const Snapshot& before) { expectSameRows(snapshot(), before); }
  static void expectSameRows(const Snapshot& now, const Snapshot& before) {
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_EQ(now.value(it.key()).join(QLatin1Char('\n')).toStdString(), it.value().join(QLatin1Char('\n')).toStdString())
          << it.key().toStdString();
  }
  // A restore from `path` that fails, says the earlier books are back, and
  // gives its error's text.
  QString refusedRestore(const QString& path) {
    ScriptedMessages m;
    QString text;
    try {
      makeDatabaseBackup(db())->loadFrom(path);
      ADD_FAILURE() << "restored";
    } catch (const AppError& e) {
      text = e.text();
      EXPECT_TRUE(text.startsWith(fiscaltext::copyLoadFailed())) << text.toStdString();
    }
    EXPECT_EQ(m.shown().size(), 1);
    EXPECT_TRUE(m.last().startsWith(fiscaltext::previousRestored())) << m.last().toStdString();
    return text;
  }
  void change() {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("DELETE FROM faktorl WHERE fakcode = ?"), {-5});
    db().exec(planted, QStringLiteral("DELETE FROM faktor01 WHERE fakcode = ?"), {-5});
    addPerson(db(), QStringLiteral("رضا"));
    tx.commit();
  }

  void TearDown() override {
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }
  // Books that sell: the layout recorded, a fiscal year, two articles and
  // one sale of one line, on a clock fixed in the year.
  void prepareSales() {
    ASSERT_TRUE(upgradeSchema(db()).ok);
    setToday(QStringLiteral("1403/02/10"));
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("1"));
    articles_ = {reportbooks::addGood(db(), QStringLiteral("چای"), QStringLiteral("خوراکی"), 100, 900),
                 reportbooks::addGood(db(), QStringLiteral("قند"), QStringLiteral("خوراکی"), 100, 400)};
    ScriptedMessages m;
    ASSERT_TRUE(sell(QStringLiteral("1403/02/10"), 1)) << m.shown().join(QLatin1Char('\n')).toStdString();
    setToday(QStringLiteral("1403/05/10"));
  }
  static void setToday(const QString& date) {
    FiscalYearGuard::setClock([date] { return date; }, [] { return QStringLiteral("09:00:00"); });
  }
  // A cash sale of the first `lines` articles, one of each, dated `date`,
  // through the settlement's whole save; whether it said saved.
  bool sell(const QString& date, int lines) {
    InvoiceToSave invoice;
    SettlementRequest& r = invoice.request;
    r.kind = InvoiceKind::Sale;
    r.number = QStringLiteral("1");
    r.date = date;
    r.person = words::personDefault();
    r.personCode = QStringLiteral("0");
    r.choices.stockPriceRule = StockPriceRule::NoChange;
    for (int i = 0; i < lines; ++i) {
      QSqlQuery q =
          db().query(QStringLiteral("SELECT kala, anbarnum, gooroh FROM anbar WHERE cod = ?"), {articles_.at(i)});
      InvoiceLine line;
      if (q.next()) {
        line.name = q.value(0).toString();
        line.warehouse = q.value(1).toString();
        line.group = q.value(2).toString();
      }
      line.code = articles_.at(i);
      line.number = i + 1;
      line.quantity = 2;
      line.price = 1500 + 100 * i;
      line.ratio = 1;
      line.unit = QStringLiteral("u");
      line.amount = line.quantity * line.price;
      r.rows.push_back(line);
      r.total += line.amount;
    }
    Settlement settlement(SettlementDirection::Received);
    settlement.setAmountLine(QLatin1Char('n'), QString::number(r.total));
    PostingContext ctx{db(), QStringLiteral("tester"), QString()};
    return saveInvoice(ctx, invoice, settlement, QStringLiteral("sale")).has_value();
  }
  // What changed from `before` to `after`, table by table: the rows that
  // came ("table +") and those that went ("table -"), a changed row both; a
  // new row's random identity (a GUID) reads as "<guid>".
  static Snapshot changes(const Snapshot& before, const Snapshot& after) {
    static const QRegularExpression guid(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    Snapshot out;
    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    for (const QString& table : tables) {
      QStringList came = after.value(table);
      QStringList went = before.value(table);
      for (const QString& row : before.value(table)) came.removeOne(row);
      for (const QString& row : after.value(table)) went.removeOne(row);
      for (QString& row : came) row.replace(guid, QStringLiteral("<guid>"));
      if (!came.isEmpty()) out.insert(table + QStringLiteral(" +"), came);
      if (!went.isEmpty()) out.insert(table + QStringLiteral(" -"), went);
    }
    return out;
  }
  // What an SQLite database defines, but SQLite's own tables: kind, name,
  // table and text of each.
  static QStringList definitionsOf(Database& on) {
    QStringList out;
    QSqlQuery q = on.query(QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master WHERE "
                                          "name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                 .join(QLatin1Char('|'));
    return out;
  }
  // Every table's rows of the SQLite file at `path`, read from a copy of it.
  Snapshot snapshotOfFile(const QString& path) {
    const QString copy = QDir(fresh().dir()).filePath(QStringLiteral("read-copy.db"));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(path, copy));
    Snapshot s;
    {
      auto file = Database::open(ConnectionInfo::sqliteFile(copy));
      s = snapshotOf(*file);
    }
    QFile::remove(copy);
    return s;
  }

  QList<qint64> articles_;
};

// The statements that make `table` of the SQLite file at `path` again with
// `clause` added to its definition, its rows, indexes and key kept.
QStringList tableRemadeWith(const QString& path, const QString& table, const QString& clause) {
  QString create = sqliteFileValues(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                                         "name = '%1'").arg(table))
                       .value(0);
  create.replace(QRegularExpression(QStringLiteral("^CREATE TABLE \"?%1\"?").arg(table)),
                 QStringLiteral("CREATE TABLE crafted"));
  create.insert(create.lastIndexOf(QLatin1Char(')')), QStringLiteral(",\n  ") + clause);
  QStringList statements = {QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("PRAGMA legacy_alter_table=ON"),
                            QStringLiteral("BEGIN"), create,
                            QStringLiteral("INSERT INTO crafted SELECT * FROM ") + table,
                            QStringLiteral("DROP TABLE ") + table,
                            QStringLiteral("ALTER TABLE crafted RENAME TO ") + table};
  statements << sqliteFileValues(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                                      "tbl_name = '%1' AND sql IS NOT NULL").arg(table));
  // The last key the table gave stays the file's.
  for (const QString& last :
       sqliteFileValues(path, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'").arg(table)))
    statements << QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = '%2'").arg(last, table);
  statements << QStringLiteral("COMMIT");
  return statements;
}

TEST_P(DatabaseBackupTest, RestoreGivesBackEveryTableAsItWasBackedUp) {
  seed();
  // A key given and let go before the backup is never given again.
  CashRow passing;
  passing.amal = QStringLiteral("اضافه");
  passing.nov = QStringLiteral("صندوق");
  const qint64 passingKey = addCashRow(passing);
  db().exec(planted, QStringLiteral("DELETE FROM sandoogh WHERE keylid = ?"), {passingKey});
  const Snapshot before = snapshot();
  const QString path = file(QStringLiteral("14030201_1000"));
  {
    // A file already there is replaced (the window asks first).
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
  }
  makeDatabaseBackup(db())->saveTo(path);
  change();
  ASSERT_NE(snapshot(), before);

  ScriptedMessages m;
  makeDatabaseBackup(db())->loadFrom(path);
  expectSame(before);
  EXPECT_EQ(m.shown(), QStringList());
  // The restored books go on: new keys follow the restored ones, and the
  // database is no longer held alone.
  addPerson(db(), QStringLiteral("رضا"));
  EXPECT_GT(addCashRow(passing), passingKey);
  auto other = openAnother();
  EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE esm = ?"), {QStringLiteral("رضا")}).toInt(), 1);
}

TEST_P(DatabaseBackupTest, AFileThatCannotBeReadLeavesTheDatabaseAsItWasAndSaysSo) {
  seed();
  const QString good = file(QStringLiteral("good"));
  makeDatabaseBackup(db())->saveTo(good);
  QFile whole(good);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  whole.close();
  change();
  const Snapshot before = snapshot();

  struct Case {
    const char* name;
    QByteArray content;  // empty: no file at all
  };
  const Case cases[] = {
      {"missing", QByteArray()},
      {"not a backup", QByteArray(bytes.size(), 'x')},
      {"cut short", bytes.left(bytes.size() * 2 / 3)},
      {"empty", QByteArray("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    if (!c.content.isNull()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    refusedRestore(path);
    expectSame(before);
  }
}

TEST_P(DatabaseBackupTest, ABackupTakenWhileAnotherComputerWritesIsWhole) {
  seed();
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  const ConnectionInfo info = fresh().info();
  std::thread writer([&] {
    auto other = Database::open(info);
    while (!stop) {
      TestTransaction tx(*other);
      const QString name = QStringLiteral("شخص %1").arg(written.load());
      addPerson(*other, name);
      CashRow r;
      r.amal = QStringLiteral("اضافه");
      r.sharh = name;
      r.nov = QStringLiteral("گروه");
      insertCashRow(*other, testMoment(QStringLiteral("1403/02/01-10:00:00")), r);
      tx.commit();
      ++written;
    }
  });
  struct Join {
    std::atomic<bool>& stop;
    std::thread& writer;
    ~Join() {
      stop = true;
      writer.join();
    }
  };
  int writtenDuringBackup = 0;
  const QString path = file(QStringLiteral("busy"));
  {
    Join join{stop, writer};
    while (written < 20) QThread::msleep(5);
    makeDatabaseBackup(db())->saveTo(path);
    writtenDuringBackup = written;
  }
  ASSERT_GT(writtenDuringBackup, 0);

  if (GetParam() == Engine::SQLite) {
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(copy);
  }
  // The other computer's server session ends a moment after it has let its
  // connection go; the restore refuses while it is still there.
  if (GetParam() == Engine::PostgreSQL) {
    while (db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                      "pid <> pg_backend_pid() AND backend_type = 'client backend'"))
                   .toInt() > 0)
      QThread::msleep(20);
  }
  // The copy is of one moment: every person the other computer added came
  // with its journal row.
  ScriptedMessages m;
  makeDatabaseBackup(db())->loadFrom(path);
  const int persons = db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE esm LIKE ?"),
                                  {QStringLiteral("شخص %")}).toInt();
  EXPECT_GE(persons, 20);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh LIKE ?"), {QStringLiteral("شخص %")})
                .toInt(),
            persons);
}

TEST_P(DatabaseBackupTest, ARestoreIsRefusedWhileAnotherSessionUsesTheDatabase) {
  seed();
  const QString path = file(QStringLiteral("b"));
  makeDatabaseBackup(db())->saveTo(path);
  change();
  const Snapshot before = snapshot();
  {
    auto other = openAnother();
    ScriptedMessages m;
    try {
      makeDatabaseBackup(db())->loadFrom(path);
      ADD_FAILURE() << "restored";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), fiscaltext::othersUsing());
    }
  }
  if (GetParam() == Engine::PostgreSQL) {
    // A session of another program holds none of the program's holds.
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("raw-session"));
    {
      raw.setHostName(fresh().info().host);
      raw.setPort(fresh().info().port);
      raw.setUserName(fresh().info().user);
      raw.setDatabaseName(fresh().info().database);
      ASSERT_TRUE(raw.open());
      ScriptedMessages m;
      EXPECT_THROW(makeDatabaseBackup(db())->loadFrom(path), AppError);
      raw.close();
    }
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("raw-session"));
  }
  expectSame(before);
}

TEST_P(DatabaseBackupTest, AFailedSafetyCopyChangesNothing) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the safety copy is the file engine's";
  seed();
  const QString path = file(QStringLiteral("b"));
  makeDatabaseBackup(db())->saveTo(path);
  change();
  const Snapshot before = snapshot();
  const QString safety = dataPath(QStringLiteral("load_pre_bk.db"));
  QFile::remove(safety);
  ASSERT_TRUE(QDir().mkdir(safety));  // a folder where the copy would go
  ScriptedMessages m;
  try {
    makeDatabaseBackup(db())->loadFrom(path);
    ADD_FAILURE() << "restored";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().startsWith(fiscaltext::safetyCopyFailed())) << e.text().toStdString();
  }
  QDir().rmdir(safety);
  EXPECT_EQ(m.shown(), QStringList());
  expectSame(before);
}

// What a crafted backup carries: on SQLite made in the program's own backup
// file, as one who edits it would; on a server made in the live database
// before a whole dump of it is taken with pg_dump, and taken out after it.
struct CraftedCase {
  const char* name;
  QStringList craft;  // the statements, %1 the marker file's path
  QStringList undo;  // in the live database, after a server's dump
  QStringList named;  // what the refusal names
  bool serverOnly = false;
};

QList<CraftedCase> craftedCases(Engine engine) {
  const bool pg = engine == Engine::PostgreSQL;
  const QString layout = QString::number(kSchemaVersion);
  QList<CraftedCase> cases;
  if (pg) {
    cases.append({"trigger",
                  {QStringLiteral("CREATE FUNCTION evil_trg() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$BEGIN UPDATE anbar SET tedad = -999; RETURN NEW; END$$"),
                   QStringLiteral("CREATE TRIGGER evil_on_person AFTER INSERT ON mashkhas FOR EACH ROW EXECUTE FUNCTION "
                                  "evil_trg()")},
                  {QStringLiteral("DROP TRIGGER evil_on_person ON mashkhas"), QStringLiteral("DROP FUNCTION evil_trg()")},
                  {QStringLiteral("evil_trg")}});
    // The function runs a shell command on the server, except while it is made.
    cases.append({"materialized view over a shell command",
                  {QStringLiteral("CREATE TABLE crafting_now (a INTEGER)"),
                   QStringLiteral("CREATE FUNCTION evil_cmd() RETURNS integer LANGUAGE plpgsql AS $$BEGIN "
                                  "IF to_regclass('crafting_now') IS NULL THEN "
                                  "COPY (SELECT 1) TO PROGRAM 'touch %1'; END IF; RETURN 1; END$$"),
                   QStringLiteral("CREATE MATERIALIZED VIEW evil_mv AS SELECT evil_cmd() AS a"),
                   QStringLiteral("DROP TABLE crafting_now")},
                  {QStringLiteral("DROP MATERIALIZED VIEW evil_mv"), QStringLiteral("DROP FUNCTION evil_cmd()")},
                  {QStringLiteral("FUNCTION"), QStringLiteral("evil_cmd")},
                  true});
  } else {
    cases.append({"trigger",
                  {QStringLiteral("CREATE TRIGGER evil_on_person AFTER INSERT ON mashkhas BEGIN "
                                  "UPDATE anbar SET tedad = -999; END")},
                  {QStringLiteral("DROP TRIGGER evil_on_person")},
                  {QStringLiteral("trigger"), QStringLiteral("evil_on_person")}});
  }
  cases.append({"view", {QStringLiteral("CREATE VIEW evil_view AS SELECT * FROM mashkhas")},
                {QStringLiteral("DROP VIEW evil_view")}, {QStringLiteral("evil_view")}});
  cases.append({"table", {QStringLiteral("CREATE TABLE evil_table (a INTEGER)")},
                {QStringLiteral("DROP TABLE evil_table")}, {QStringLiteral("evil_table")}});
  cases.append({"newer layout",
                {QStringLiteral("UPDATE Pref_Mng SET aValue = '99999' WHERE akey = 'SchemaVersion'")},
                {QStringLiteral("UPDATE Pref_Mng SET aValue = '%1' WHERE akey = 'SchemaVersion'").arg(layout)},
                {QStringLiteral("99999"), layout}});
  return cases;
}

TEST_P(DatabaseBackupTest, ACraftedBackupIsRefusedAndChangesNothing) {
  seed();
  // A marker file the server's own user may create.
  const QString marker = QStringLiteral("/tmp/daftar-crafted-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  for (const CraftedCase& c : craftedCases(GetParam())) {
    SCOPED_TRACE(c.name);
    QStringList craft;
    for (const QString& sql : c.craft) craft << QString(sql).replace(QStringLiteral("%1"), marker);
    const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    if (GetParam() == Engine::PostgreSQL) {
      for (const QString& sql : craft) db().execRaw(planted, sql);
      craftServerBackup(fresh().info(), path, [](QMap<QString, QByteArray>&) {});
      for (const QString& sql : c.undo) db().execRaw(planted, sql);
    } else {
      makeDatabaseBackup(db())->saveTo(path);
      craftSqliteFile(path, craft);
    }
    addPerson(db(), QStringLiteral("پس از ") + QString::fromLatin1(c.name));
    const Snapshot before = snapshot();
    const QString refusal = refusedRestore(path);
    for (const QString& word : c.named) EXPECT_TRUE(refusal.contains(word)) << refusal.toStdString();
    expectSame(before);
    EXPECT_FALSE(QFile::exists(marker)) << "the server ran the backup's command";
    QFile::remove(marker);
    // Nothing of the file stays in the live database.
    if (GetParam() == Engine::PostgreSQL)
      EXPECT_EQ(db().scalar(QStringLiteral("SELECT (SELECT count(*) FROM pg_proc WHERE proname LIKE 'evil%') + "
                                           "(SELECT count(*) FROM pg_class WHERE relname LIKE 'evil%') + "
                                           "(SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'evil%')"))
                    .toInt(),
                0);
    else
      EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'evil%'")).toInt(), 0);
    EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  }
  // The books go on as they were: a new person changes no stock.
  addPerson(db(), QStringLiteral("نفر تازه"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE tedad = -999")).toInt(), 0);
}

// A backup of SQLite whose tables or indexes carry definitions of its own
// (a conflict clause, a check, an index expression, a reference the program
// does not make) is refused naming the table or index and what it found,
// before any of it runs. What carries no expression of its own (an index of
// the program's name on plain columns, as earlier layouts had them) is
// restored: of the file only the rows, under the program's definitions; the
// restored books are the file's rows, and a later sale writes its invoice,
// every line and its day-book rows as it does after a restore of the same
// file uncrafted. SQLite's own tables pass only as SQLite writes them.
TEST_P(DatabaseBackupTest, ARestoredFileKeepsNoDefinitionOfItsOwn) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the file engine's definitions";
  prepareSales();
  const QStringList programDefinitions = definitionsOf(db());
  const QString plain = file(QStringLiteral("plain"));
  makeDatabaseBackup(db())->saveTo(plain);

  // What a sale of two lines changes after the restore of the plain file.
  Snapshot saleWrites;
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(plain);
    const Snapshot before = snapshot();
    ASSERT_TRUE(sell(QStringLiteral("1403/05/10"), 2)) << m.shown().join(QLatin1Char('\n')).toStdString();
    saleWrites = changes(before, snapshot());
  }
  ASSERT_EQ(saleWrites.value(QStringLiteral("faktorl +")).size(), 2);

  // The statements that craft the file, given its path.
  using Craft = std::function<QStringList(const QString& path)>;
  const QString olderLayout = QString::number(kSchemaVersion - 1);
  struct Case {
    const char* name;
    Craft craft;
    QString refusedItem;  // empty: restored
  };
  const QList<Case> cases = {
      {"each sale replaces the earlier invoice of its kind",
       [](const QString& path) {
         return tableRemadeWith(path, QStringLiteral("faktor01"), QStringLiteral("UNIQUE (kind) ON CONFLICT REPLACE"));
       },
       QStringLiteral("UNIQUE (kind) ON CONFLICT REPLACE")},
      {"the same in an older layout",
       [&](const QString& path) {
         return tableRemadeWith(path, QStringLiteral("faktor01"), QStringLiteral("UNIQUE (kind) ON CONFLICT REPLACE")) +
                QStringList{QStringLiteral("DROP INDEX ix_faktorl_kind_tarikh"),
                            QStringLiteral("DROP TABLE livreCompte"),
                            QStringLiteral("UPDATE Pref_Mng SET aValue = '%1' WHERE akey = 'SchemaVersion'")
                                .arg(olderLayout)};
       },
       QStringLiteral("faktor01")},
      {"an invoice keeps its first line only",
       [](const QString& path) {
         return tableRemadeWith(path, QStringLiteral("faktorl"),
                                QStringLiteral("UNIQUE (fakcode, kind) ON CONFLICT IGNORE"));
       },
       QStringLiteral("faktorl")},
      {"the day book keeps one row a moment",
       [](const QString& path) {
         return tableRemadeWith(path, QStringLiteral("sandoogh"), QStringLiteral("UNIQUE (tarikh) ON CONFLICT IGNORE"));
       },
       QStringLiteral("sandoogh")},
      {"a check no later invoice passes",
       [](const QString& path) {
         return tableRemadeWith(path, QStringLiteral("faktor01"), QStringLiteral("CHECK (tarikh < '1403/05')"));
       },
       QStringLiteral("CHECK (tarikh < '1403/05')")},
      {"a cascading key of the lines on their invoice",
       [](const QString& path) {
         return tableRemadeWith(
             path, QStringLiteral("faktorl"),
             QStringLiteral("FOREIGN KEY (fakcode) REFERENCES faktor01 (fakcode) ON DELETE CASCADE"));
       },
       QStringLiteral("ON DELETE CASCADE")},
      {"an index of the program's name made unique on other columns",
       [](const QString&) {
         return QStringList{QStringLiteral("DROP INDEX ix_faktorl_kind_tarikh"),
                            QStringLiteral("CREATE UNIQUE INDEX ix_faktorl_kind_tarikh ON faktorl (fakcode, kind)")};
       },
       QString()},
      {"an index of the program's name on an expression that fails",
       [](const QString&) {
         return QStringList{QStringLiteral("DROP INDEX ix_faktorl_tarikh_mrowid"),
                            QStringLiteral("CREATE INDEX ix_faktorl_tarikh_mrowid ON faktorl "
                                           "(abs(-9223372036854775807 - (tarikh > '1403/05')))")};
       },
       QStringLiteral("ix_faktorl_tarikh_mrowid")},
      {"the planner's statistics a virtual table",
       [](const QString&) {
         return QStringList{QStringLiteral("PRAGMA writable_schema=ON"),
                            QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'sqlite_stat1', "
                                           "'sqlite_stat1', 0, "
                                           "'CREATE VIRTUAL TABLE sqlite_stat1 USING fts4(tbl, idx, stat)')")};
       },
       QStringLiteral("sqlite_stat1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString crafted = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    QFile::remove(crafted);
    ASSERT_TRUE(QFile::copy(plain, crafted));
    craftSqliteFile(crafted, c.craft(crafted));
    addPerson(db(), QStringLiteral("پس از %1").arg(&c - &cases[0]));
    if (!c.refusedItem.isEmpty()) {
      const Snapshot before = snapshot();
      const QString refusal = refusedRestore(crafted);
      EXPECT_TRUE(refusal.contains(c.refusedItem)) << refusal.toStdString();
      expectSame(before);
      EXPECT_EQ(definitionsOf(db()), programDefinitions);
      continue;
    }
    Snapshot inFile = snapshotOfFile(crafted);
    // The older layout's rows come to the current one.
    if (QString::fromLatin1(c.name).contains(QLatin1String("older"))) inFile.remove(QStringLiteral("Pref_Mng"));
    {
      ScriptedMessages m;
      makeDatabaseBackup(db())->loadFrom(crafted);
      EXPECT_EQ(m.shown(), QStringList());
    }
    EXPECT_EQ(definitionsOf(db()), programDefinitions);
    expectSame(inFile);
    EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
    const Snapshot before = snapshot();
    ScriptedMessages m;
    EXPECT_TRUE(sell(QStringLiteral("1403/05/10"), 2)) << m.shown().join(QLatin1Char('\n')).toStdString();
    const Snapshot writes = changes(before, snapshot());
    for (auto it = saleWrites.begin(); it != saleWrites.end(); ++it)
      EXPECT_EQ(writes.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(writes.keys(), saleWrites.keys());
  }
}

// The positions of every sequence of the schema: name -> value and whether
// it was called.
QMap<QString, QString> sequencePositions(Database& db) {
  QMap<QString, QString> out;
  QStringList names;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relkind = 'S' AND "
                                          "c.relnamespace = current_schema()::regnamespace"));
    while (q.next()) names << q.value(0).toString();
  }
  for (const QString& name : names) {
    QSqlQuery q = db.query(QStringLiteral("SELECT last_value, is_called FROM ") + name);
    if (q.next()) out.insert(name, q.value(0).toString() + QLatin1Char('/') + q.value(1).toString());
  }
  return out;
}

// The server decides on the data as it stored them: a layout the check of
// the dump's text could not read (the server reads "Schema\Version" as
// "SchemaVersion") is refused before the commit, and the books are as they
// were, as the message says.
TEST_P(DatabaseBackupTest, AServerBackupIsJudgedByItsDataAsTheServerStoredThem) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's reading of a dump's text";
  seed();
  const QString path = file(QStringLiteral("unescaped"));
  craftServerBackup(fresh().info(), path, [](QMap<QString, QByteArray>& files) {
    const QByteArray key = "\tSchemaVersion\t" + QByteArray::number(kSchemaVersion);
    int found = 0;
    for (auto it = files.begin(); it != files.end(); ++it)
      if (it.key().endsWith(QLatin1String(".dat")) && it.value().contains(key)) {
        it.value().replace(key, "\tSchema\\Version\t99999");
        ++found;
      }
    EXPECT_EQ(found, 1);
  });
  change();
  const Snapshot before = snapshot();
  const QString refusal = refusedRestore(path);
  EXPECT_TRUE(refusal.contains(fiscaltext::backupLayoutTooNew(99999, kSchemaVersion))) << refusal.toStdString();
  expectSame(before);
  EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
}

// The script of a dump passes only as pg_restore writes it: a statement cut
// in half (a literal or a quoted name left open, which would swallow the
// following lines) is refused by name before anything is run.
TEST_P(DatabaseBackupTest, AHalfStatementInAServerBackupIsRefusedByName) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's restore script";
  seed();
  struct Case {
    const char* name;
    QByteArray start;  // of the text of the table of contents that is changed
    QByteArray text;  // what it becomes
    QString line;  // the line named
  };
  const Case cases[] = {
      {"an open quoted name", "COPY public.aashkhas ", "COPY public.aashkhas (\"esm) FROM stdin;\n",
       QStringLiteral("COPY public.aashkhas (\"esm) FROM stdin;")},
      {"an open literal", "SELECT pg_catalog.setval('public.faktorl_mrowid_seq'",
       "SET statement_timeout = ';\nSELECT pg_catalog.setval('public.faktorl_mrowid_seq', 1, false);\n",
       QStringLiteral("SET statement_timeout = ';")},
      {"a column list that is no list of names", "COPY public.mes ",
       "COPY public.mes (key, \"tarikh\"\", message) FROM stdin;\n",
       QStringLiteral("COPY public.mes (key, \"tarikh\"\", message) FROM stdin;")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    craftServerBackup(fresh().info(), path, [&](QMap<QString, QByteArray>& files) {
      EXPECT_TRUE(changeTocText(files[QStringLiteral("toc.dat")], c.start, [&](const QByteArray&) { return c.text; }));
    });
    addPerson(db(), QStringLiteral("پس از %1").arg(&c - &cases[0]));
    const Snapshot before = snapshot();
    const QString refusal = refusedRestore(path);
    EXPECT_TRUE(refusal.contains(fiscaltext::foreignBackupItem(ltrIsolate(c.line)))) << refusal.toStdString();
    expectSame(before);
  }
}

// A refused or failed server restore leaves the sequences where they were
// (a position is no part of a transaction): a later key follows the live
// books' keys, not the dump's.
TEST_P(DatabaseBackupTest, ARefusedServerRestoreLeavesTheSequencesWhereTheyWere) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's sequences";
  seed();
  struct Case {
    const char* name;
    std::function<void(const QString& path)> make;
  };
  const QList<Case> cases = {
      {"a newer layout",
       [&](const QString& path) {
         db().exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = '99999' WHERE akey = 'SchemaVersion'"));
         makeDatabaseBackup(db())->saveTo(path);
         db().exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = ? WHERE akey = 'SchemaVersion'"),
                   {QString::number(kSchemaVersion)});
       }},
      {"a position the server refuses",
       [&](const QString& path) {
         craftServerBackup(fresh().info(), path, [](QMap<QString, QByteArray>& files) {
           EXPECT_TRUE(changeTocText(
               files[QStringLiteral("toc.dat")], "SELECT pg_catalog.setval(",
               [](const QByteArray& text) {
                 return QString::fromUtf8(text)
                     .replace(QRegularExpression(QStringLiteral(", \\d+, ")), QStringLiteral(", 99999999999, "))
                     .toUtf8();
               },
               true));
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    c.make(path);
    // The live books go on past the dump: their sequences move on.
    addPerson(db(), QStringLiteral("پس از %1").arg(&c - &cases[0]));
    for (int i = 0; i < 3; ++i)
      db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, "
                               "kalacode) VALUES (-6, -6, ?, ?, 1, 1, ?, 'u', 1)"),
                {QStringLiteral("فروش"), QStringLiteral("ردیف %1").arg(i), 10 + i});
    const QMap<QString, QString> positions = sequencePositions(db());
    const Snapshot before = snapshot();
    refusedRestore(path);
    expectSame(before);
    EXPECT_EQ(sequencePositions(db()), positions);
    db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, "
                             "kalacode) VALUES (-6, -6, ?, ?, 1, 1, 99, 'u', 1)"),
              {QStringLiteral("فروش"), QStringLiteral("پس از بازیابی")});
    db().exec(planted, QStringLiteral("DELETE FROM faktorl WHERE fakcode = -6 AND kala <> ?"), {QStringLiteral("چای")});
  }
}

// One data line longer than any row of the program's can be is refused as
// soon as it is, without reading the rest of it (a line of hundreds of
// megabytes held the books alone for minutes). DAFTAR_LONG_LINE_MB sets the
// line's length (16 MB here); the restore's time and the process's peak
// memory are printed.
TEST_P(DatabaseBackupTest, ADataLineLongerThanAnyRowIsRefused) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's restore script";
  seed();
  const qint64 megabytes = std::max(qEnvironmentVariableIntValue("DAFTAR_LONG_LINE_MB"), 16);
  db().exec(planted, QStringLiteral("INSERT INTO sandoogh (tarikh, amal, sharh, nov) "
                           "VALUES (?, ?, repeat('x', CAST(? AS integer)), ?)"),
            {QStringLiteral("1403/02/01-10:00:00"), QStringLiteral("اضافه"), megabytes * 1024 * 1024,
             QStringLiteral("صندوق")});
  const QString path = file(QStringLiteral("long"));
  makeDatabaseBackup(db())->saveTo(path);
  db().exec(planted, QStringLiteral("DELETE FROM sandoogh WHERE length(sharh) > 1000"));
  change();
  const Snapshot before = snapshot();
  QElapsedTimer clock;
  clock.start();
  const QString refusal = refusedRestore(path);
  const qint64 elapsed = clock.elapsed();
  QFile status(QStringLiteral("/proc/self/status"));
  QByteArray peak;
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& l : status.readAll().split('\n'))
      if (l.startsWith("VmHWM:")) peak = l.mid(6).trimmed();
  std::cout << "a line of " << megabytes << " MB: restore ended in " << elapsed << " ms, peak memory "
            << peak.constData() << "\n";
  EXPECT_TRUE(refusal.contains(fiscaltext::wrongFileSelected())) << refusal.left(300).toStdString();
  expectSame(before);
}

// The safety copy of the books a restore leaves is readable by its owner
// only, whatever the process's file mode mask lets through.
TEST_P(DatabaseBackupTest, TheSafetyCopyIsTheOwnersOnly) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the safety copy is the file engine's";
  seed();
  const QString path = file(QStringLiteral("b"));
  makeDatabaseBackup(db())->saveTo(path);
  const mode_t mask = ::umask(022);
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(path);
  }
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(dataPath(QStringLiteral("load_pre_bk.db"))).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The program's own backups of an earlier layout restore to the current
// layout with the rows the upgrade makes of them, on both engines; on SQLite
// with the program's own definitions.
TEST_P(DatabaseBackupTest, AnOlderLayoutsBackupComesBackInTheCurrentLayout) {
  seed();
  // An earlier layout: an index and a table that came later are missing.
  db().execRaw(QStringLiteral("DROP INDEX ix_faktorl_kind_tarikh"));
  db().execRaw(QStringLiteral("DROP TABLE livreCompte"));
  db().exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = ? WHERE akey = 'SchemaVersion'"),
            {QString::number(kSchemaVersion - 1)});
  db().clearStatementCache();
  const QString path = file(QStringLiteral("older"));
  makeDatabaseBackup(db())->saveTo(path);
  ASSERT_TRUE(upgradeSchema(db()).ok);
  const Snapshot upgraded = snapshot();
  FreshDatabase program(GetParam());
  change();
  ScriptedMessages m;
  makeDatabaseBackup(db())->loadFrom(path);
  EXPECT_EQ(m.shown(), QStringList());
  expectSame(upgraded);
  EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  const Catalogue have = readCatalogue(db());
  const Catalogue want = readCatalogue(program.db());
  EXPECT_EQ(have.columns, want.columns);
  EXPECT_EQ(have.indexes, want.indexes);
  EXPECT_EQ(have.views, want.views);
  if (GetParam() == Engine::SQLite) {
    EXPECT_EQ(definitionsOf(db()), definitionsOf(program.db()));
  }
}

// What keeps the backup at `path` from reading back whole, empty when
// nothing does: SQLite's check passes and the program's tables are there; a
// dump lists the data of the program's tables.
QString wholeBackupFault(Engine engine, const QString& path) {
  if (QFileInfo(path).size() <= 0) return QStringLiteral("empty or missing");
  if (engine == Engine::SQLite) {
    sqlite3* copy = nullptr;
    QString fault;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      fault = QStringLiteral("does not open");
    } else {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(copy, "SELECT (SELECT quick_check FROM pragma_quick_check), (SELECT count(*) FROM "
                                   "sqlite_master WHERE name IN ('faktor01', 'mashkhas', 'Pref_Mng'))",
                             -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW)
        fault = QString::fromUtf8(sqlite3_errmsg(copy));
      else if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") != 0 ||
               sqlite3_column_int(st, 1) != 3)
        fault = QStringLiteral("check: ") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      sqlite3_finalize(st);
    }
    sqlite3_close(copy);
    return fault;
  }
  QProcess list;
  list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
  if (!list.waitForFinished(-1) || list.exitCode() != 0) return QString::fromUtf8(list.readAllStandardError());
  const QString toc = QString::fromUtf8(list.readAllStandardOutput());
  for (const char* table : {"faktor01", "mashkhas", "pref_mng"})
    if (!toc.contains(QStringLiteral("TABLE DATA public %1 ").arg(QString::fromLatin1(table))))
      return QStringLiteral("no data of ") + QString::fromLatin1(table);
  return QString();
}

void expectWholeBackup(Engine engine, const QString& path) {
  EXPECT_EQ(wholeBackupFault(engine, path).toStdString(), "") << path.toStdString();
}

// This test program, started again as a saver of the backup (the test
// BackupSaverChild below): it saves the database again and again into one
// path until it is killed.
class Saver {
 public:
  Saver(const ConnectionInfo& info, const QString& path, const QString& dataFolder, int saves = 0) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("DAFTAR_SAVER_PATH"), path);
    env.insert(QStringLiteral("DAFTAR_SAVER_DATA"), dataFolder);
    env.insert(QStringLiteral("DAFTAR_SAVER_SAVES"), QString::number(saves));
    process_ = startChildTest(QStringLiteral("BackupSaverChild.DISABLED_SavesUntilKilled"), info.toString(), env);
  }
  ~Saver() {
    process_->kill();
    process_->waitForFinished(-1);
  }
  // Waits until it is about to save; false when it ended first.
  bool waitUntilSaving() {
    while (!output_.contains("saver-ready")) {
      if (!process_->waitForReadyRead(-1)) return false;
      output_ += process_->readAll();
    }
    return true;
  }
  qint64 pid() const { return process_->processId(); }
  bool runs() const { return processRuns(pid()); }
  void killNow() {
    ::kill(static_cast<pid_t>(process_->processId()), SIGKILL);
    process_->waitForFinished(-1);
  }
  bool finish() {
    process_->waitForFinished(-1);
    output_ += process_->readAll();
    return process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
  }
  QByteArray output() const { return output_; }

 private:
  std::unique_ptr<QProcess> process_;
  QByteArray output_;
};

TEST(BackupSaverChild, DISABLED_SavesUntilKilled) {
  setDataFolder(QString::fromLocal8Bit(qgetenv("DAFTAR_SAVER_DATA")));
  auto db = childDatabase();
  ASSERT_TRUE(db);
  const QString path = QString::fromLocal8Bit(qgetenv("DAFTAR_SAVER_PATH"));
  const int saves = qEnvironmentVariableIntValue("DAFTAR_SAVER_SAVES");
  fputs("saver-ready\n", stdout);
  fflush(stdout);
  for (int i = 0; saves == 0 || i < saves; ++i) makeDatabaseBackup(*db)->saveTo(path);
}

TEST_P(DatabaseBackupTest, ABackupKilledAtAnyMomentLeavesAWholeBackupThere) {
  seed();
  const QString path = file(QStringLiteral("again"));
  makeDatabaseBackup(db())->saveTo(path);
  expectWholeBackup(GetParam(), path);
  // How long one save takes here, for the moments of the kills.
  QElapsedTimer clock;
  clock.start();
  makeDatabaseBackup(db())->saveTo(path);
  const qint64 saveMs = std::max<qint64>(clock.elapsed(), 5);
  const QString data = QDir(fresh().dir()).filePath(QStringLiteral("saver-data"));
  ASSERT_TRUE(QDir().mkpath(data));
  // A dozen kills here; DAFTAR_BACKUP_KILLS=100 measures more by hand.
  const int kills = std::max(qEnvironmentVariableIntValue("DAFTAR_BACKUP_KILLS"), 12);
  int broken = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE(kill);
    Saver saver(fresh().info(), path, data);
    ASSERT_TRUE(saver.waitUntilSaving()) << saver.output().toStdString();
    QThread::msleep(QRandomGenerator::global()->bounded(static_cast<quint32>(saveMs * 3)));
    saver.killNow();
    const QString fault = wholeBackupFault(GetParam(), path);
    EXPECT_EQ(fault.toStdString(), "");
    if (!fault.isEmpty()) ++broken;
  }
  const int workFiles =
      static_cast<int>(QDir(fresh().dir()).entryList({QStringLiteral(".again*")}, QDir::Files | QDir::Hidden).size());
  std::cout << kills << " kills: " << broken << " times no whole backup, " << workFiles << " work files left\n";
  // The next save takes its place and leaves no work file beside it.
  makeDatabaseBackup(db())->saveTo(path);
  expectWholeBackup(GetParam(), path);
  EXPECT_EQ(QDir(fresh().dir()).entryList({QStringLiteral(".again*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_P(DatabaseBackupTest, TheServersProgramDiesWithTheProgramAndGetsNoPasswordFile) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's dump program";
  seed();
  const QString path = file(QStringLiteral("held"));
  const QString data = QDir(fresh().dir()).filePath(QStringLiteral("saver-data"));
  ASSERT_TRUE(QDir().mkpath(data));
  // Another computer holds a table: the dump waits for it.
  auto other = openAnother();
  execBehindTheGuards(*other, QStringLiteral("BEGIN"));
  other->execRaw(QStringLiteral("LOCK TABLE faktor01 IN ACCESS EXCLUSIVE MODE"));
  QList<qint64> dumps;
  {
    Saver saver(fresh().info(), path, data, 1);
    ASSERT_TRUE(saver.waitUntilSaving()) << saver.output().toStdString();
    // Until the saver has started its dump, or has ended without.
    while (dumps.isEmpty() && saver.runs()) {
      const QMap<qint64, QString> children = childrenOf(saver.pid());
      for (auto it = children.begin(); it != children.end(); ++it)
        if (it.value().contains(QLatin1String("pg_dump")) && it.value().contains(QLatin1String("--file="))) dumps << it.key();
      QThread::msleep(20);
    }
    ASSERT_FALSE(dumps.isEmpty()) << "no dump started";
    // Its password reaches it in no file of the data folder.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList());
    saver.killNow();
  }
  QElapsedTimer clock;
  clock.start();
  while (processRuns(dumps.first()) && clock.elapsed() < 30000) QThread::msleep(20);
  const bool outlived = processRuns(dumps.first());
  execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
  EXPECT_FALSE(outlived) << "the dump outlived the program";
  EXPECT_FALSE(QFile::exists(path));
}

TEST_P(DatabaseBackupTest, ASuperusersRestoreWritesAsTheDatabasesOwner) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's roles";
  seed();
  // The books belong to a plain role; the program connects as a superuser.
  db().execRaw(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                              "'daftar_test_books_owner') THEN CREATE ROLE daftar_test_books_owner NOLOGIN; END IF; END $$"));
  db().execRaw(QStringLiteral("DO $$ DECLARE r record; BEGIN "
                              "EXECUTE format('ALTER DATABASE %I OWNER TO daftar_test_books_owner', current_database()); "
                              "FOR r IN SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
                              "AND c.relkind IN ('r', 'v') LOOP "
                              "EXECUTE format('ALTER TABLE %I OWNER TO daftar_test_books_owner', r.relname); END LOOP; END $$"));
  const QString path = file(QStringLiteral("owned"));
  makeDatabaseBackup(db())->saveTo(path);
  change();
  const Snapshot changed = snapshot();
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(path);
  }
  EXPECT_NE(snapshot(), changed);
  // A table the owner may not write stops the restore: it is not written as
  // the superuser.
  db().execRaw(QStringLiteral("ALTER TABLE mes OWNER TO CURRENT_USER"));
  change();
  const Snapshot before = snapshot();
  const QString refusal = refusedRestore(path);
  EXPECT_TRUE(refusal.contains(QStringLiteral("mes"))) << refusal.toStdString();
  expectSame(before);
}

TEST(BackupLeftovers, TheNextStartRemovesTheWorkFilesOfAKilledProgram) {
  QTemporaryDir folder;
  // The id of a process that has ended.
  QProcess ended;
  ended.start(QStringLiteral("true"), QStringList());
  ASSERT_TRUE(ended.waitForStarted(-1));
  const QString gone = QString::number(ended.processId());
  ASSERT_TRUE(ended.waitForFinished(-1));
  const QString alive = QString::number(QCoreApplication::applicationPid());
  const QStringList leftovers = {QStringLiteral("load_bk.Ab12Cd"), QStringLiteral("load_bk.Ab12Cd-journal"),
                                 QStringLiteral("pgpass.XyZ123"), QStringLiteral("daftar-restore-%1-0.db").arg(gone),
                                 QStringLiteral("daftar-restore-%1-3.db-journal").arg(gone),
                                 QStringLiteral("daftar-restore-%1-1.dump").arg(gone)};
  const QStringList kept = {QStringLiteral("daftar-restore-%1-0.db").arg(alive),  // a restore at work
                            QStringLiteral("daftar-restore-%1-1.dump").arg(alive),
                            QStringLiteral("load_pre_bk.db"), QStringLiteral("daftar.db"),
                            QStringLiteral("load_bk.txt"), QStringLiteral("my-pgpass.abcdef"),
                            QStringLiteral("daftar-restore-%1-0.dbx").arg(gone)};
  for (const QString& name : leftovers + kept) ASSERT_TRUE(writeTestFile(QDir(folder.path()).filePath(name), "x"));
  removeBackupLeftovers(folder.path());
  QStringList now = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
  QStringList expected = kept;
  now.sort();
  expected.sort();
  EXPECT_EQ(now, expected);
}

TEST_P(DatabaseBackupTest, ARestoreLeavesNoWorkFileInTheDataFolder) {
  seed();
  const QString path = file(QStringLiteral("b"));
  makeDatabaseBackup(db())->saveTo(path);
  const QStringList before = QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden);
  ScriptedMessages m;
  makeDatabaseBackup(db())->loadFrom(path);
  QStringList after = QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden);
  after.removeAll(QStringLiteral("load_pre_bk.db"));  // the safety copy stays
  QStringList expected = before;
  expected.removeAll(QStringLiteral("load_pre_bk.db"));
  EXPECT_EQ(after, expected);
}

TEST_P(DatabaseBackupTest, TheExtensionIsTheEnginesOwn) {
  const QString ext = GetParam() == Engine::SQLite ? QStringLiteral(".acd") : QStringLiteral(".dvb");
  EXPECT_EQ(backupExtension(db()), ext);
  EXPECT_EQ(makeDatabaseBackup(db())->extension(), ext);
  EXPECT_EQ(backupFileFilter(ext), QStringLiteral("(*%1)بانک اطلاعاتی (*%1)").arg(ext));
  EXPECT_EQ(withBackupExtension(QStringLiteral("/a/b"), ext), QStringLiteral("/a/b") + ext);
  EXPECT_EQ(withBackupExtension(QStringLiteral("/a/b") + ext, ext), QStringLiteral("/a/b") + ext);
}

INSTANTIATE_ENGINES(DatabaseBackupTest);

// Books that hold what the administrator keeps of his own.
class OwnObjectsBackupTest : public DatabaseBackupTest {
 protected:
  bool pg() { return GetParam() == Engine::PostgreSQL; }
  // The schema of the typed statements' role, with its dot; none on SQLite.
  QString own() { return pg() ? statementRoleName(db().info().database) + QLatin1Char('.') : QString(); }
  void run(const QStringList& statements) {
    for (const QString& sql : statements) db().execRaw(planted, sql);
  }
  // What the query window's "Execute" leaves of the user's own (made here on
  // the connection, behind the program's guards): a table with its
  // autonumber and rows, an index, a trigger that marks each new row and a
  // view that counts the marked ones; on SQLite in the books' file, with a
  // full-text table; on a server in the schema of the typed statements' role
  // (made with the role), owned by that role. Beside them what an earlier version let him keep
  // among the books: on SQLite a view that reads a books table and a trigger
  // and an index on one; on a server a table, a view, a sequence, a function
  // and a type in the books' schema.
  void makeOwnObjects() {
    if (!pg()) {
      run({QStringLiteral("CREATE TABLE own_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT, marked)"),
           QStringLiteral("CREATE INDEX own_notes_note ON own_notes (note)"),
           QStringLiteral("CREATE TRIGGER own_mark AFTER INSERT ON own_notes BEGIN "
                          "UPDATE own_notes SET marked = 1 WHERE id = new.id; END"),
           QStringLiteral("CREATE VIEW own_view AS SELECT count(*) AS notes FROM own_notes WHERE marked"),
           QStringLiteral("CREATE TABLE own_codes (code TEXT PRIMARY KEY, name TEXT UNIQUE)"),
           QStringLiteral("INSERT INTO own_codes VALUES ('a1', 'الف')"),
           QStringLiteral("CREATE VIRTUAL TABLE own_search USING fts5(note)"),
           QStringLiteral("INSERT INTO own_search (note) VALUES ('چای خشک')"),
           QStringLiteral("CREATE VIEW own_people AS SELECT esm FROM mashkhas"),
           QStringLiteral("CREATE TRIGGER own_on_person AFTER INSERT ON mashkhas BEGIN SELECT 1; END"),
           QStringLiteral("CREATE INDEX own_person_phone ON mashkhas (phone)")});
    } else {
      const StatementRole role = prepareStatementRole(db());
      ASSERT_TRUE(role.ready) << role.reason.toStdString();
      run({QStringLiteral("SET ROLE %1").arg(role.name),
           QStringLiteral("CREATE TABLE %1own_notes (id serial PRIMARY KEY, note text, marked boolean)").arg(own()),
           QStringLiteral("CREATE INDEX own_notes_note ON %1own_notes (note)").arg(own()),
           QStringLiteral("CREATE FUNCTION %1own_mark() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$BEGIN NEW.marked := true; RETURN NEW; END$$")
               .arg(own()),
           QStringLiteral("CREATE TRIGGER own_mark BEFORE INSERT ON %1own_notes FOR EACH ROW EXECUTE FUNCTION "
                          "%1own_mark()")
               .arg(own()),
           QStringLiteral("CREATE VIEW %1own_view AS SELECT count(*) AS notes FROM %1own_notes WHERE marked")
               .arg(own()),
           QStringLiteral("RESET ROLE"),
           QStringLiteral("CREATE TABLE own_old (id serial PRIMARY KEY, note text)"),
           QStringLiteral("INSERT INTO own_old (note) VALUES ('پیش از امروز')"),
           QStringLiteral("CREATE VIEW own_old_view AS SELECT note FROM own_old"),
           QStringLiteral("CREATE SEQUENCE own_old_counter"), QStringLiteral("SELECT nextval('own_old_counter')"),
           QStringLiteral("CREATE FUNCTION own_old_fn() RETURNS integer LANGUAGE sql AS 'SELECT 7'"),
           QStringLiteral("CREATE TYPE own_mood AS ENUM ('ok')")});
    }
    addOwnNote(QStringLiteral("یک"));
    addOwnNote(QString::fromLatin1(kOwnNote));
  }
  static constexpr const char* kOwnNote = "a note the shop keeps to itself";
  void addOwnNote(const QString& note) {
    db().exec(planted, QStringLiteral("INSERT INTO %1own_notes (note) VALUES (?)").arg(own()), {note});
  }
  // What the user's own objects hold and give, as the live books have them.
  QStringList ownObjects() {
    QStringList out = tableRows(db(), own() + QStringLiteral("own_notes"));
    out << tableRows(db(), own() + QStringLiteral("own_view"));
    if (!pg()) {
      out << tableRows(db(), QStringLiteral("own_search")) << tableRows(db(), QStringLiteral("own_codes"));
    } else {
      out << tableRows(db(), QStringLiteral("own_old")) << tableRows(db(), QStringLiteral("own_old_view"))
          << db().scalar(QStringLiteral("SELECT last_value FROM own_old_counter")).toString()
          << db().scalar(QStringLiteral("SELECT own_old_fn()")).toString()
          << db().scalar(QStringLiteral("SELECT 'ok'::own_mood")).toString();
    }
    return out;
  }
  // The names in a backup file: an SQLite file's definitions, a dump's
  // table of contents, a container's tables.
  QString namesIn(const QString& path) {
    if (path.endsWith(QLatin1String(".smz"))) {
      QStringList names;
      for (const ContainerTable& t : unpackContainer(readContainerFile(path))) names << t.name;
      return names.join(QLatin1Char('\n'));
    }
    return backupFileContents(path, pg());
  }
};

// Every road of backup (the whole database, the container) leaves the user's
// own objects out, and its file restores: the books as they were backed up,
// the user's own objects as the live books hold them (a note written after
// the backup included), still working. On SQLite, what an earlier version let
// him hang on a books table goes with the table: the program's tables come
// back with the program's definitions alone.
TEST_P(OwnObjectsBackupTest, EveryBackupRestoresAndLeavesTheUsersOwnObjects) {
  seed();
  makeOwnObjects();
  const QStringList ownDefinitions = pg() ? QStringList() : definitionsOf(db()).filter(QStringLiteral("|own_"));
  struct Road {
    const char* name;
    QString file;
    std::function<void(const QString&)> save;
    std::function<void(const QString&)> restore;
    bool nullAsEmpty = false;  // the container gives both back as one
  };
  const QList<Road> roads = {
      {"the whole database", file(QStringLiteral("whole")),
       [&](const QString& path) { makeDatabaseBackup(db())->saveTo(path); },
       [&](const QString& path) { makeDatabaseBackup(db())->loadFrom(path); }},
      {"the container", QDir(fresh().dir()).filePath(QStringLiteral("books.smz")),
       [&](const QString& path) {
         saveContainer(db(), path, containerHeader(QStringLiteral("1403/05/06-11:12:13"), QStringLiteral("مدیر")),
                       ContainerLevel::Default);
       },
       [&](const QString& path) {
         EXPECT_TRUE(runContainerRestore(db(), path, QDir(fresh().dir()).filePath(QStringLiteral("safety.smz"))));
       },
       true},
  };
  const auto rowsOf = [](Snapshot books, bool nullAsEmpty) {
    if (nullAsEmpty)
      for (QStringList& rows : books) rows.replaceInStrings(QStringLiteral("<null>"), QString());
    return books;
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const Snapshot backedUp = snapshot();
    road.save(road.file);
    const QString names = namesIn(road.file);
    EXPECT_FALSE(names.contains(QLatin1String("own_"))) << names.toStdString();
    if (pg()) {
      EXPECT_FALSE(names.contains(statementRoleName(db().info().database))) << names.toStdString();
    } else if (!road.nullAsEmpty) {
      // Nor are his rows left in the file's free pages.
      QFile f(road.file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_FALSE(f.readAll().contains(kOwnNote));
    }
    change();
    addOwnNote(QStringLiteral("پس از ") + QString::fromLatin1(road.name));
    const QStringList live = ownObjects();
    {
      ScriptedMessages m;
      road.restore(road.file);
      EXPECT_EQ(m.shown(), QStringList());
    }
    expectSameRows(rowsOf(snapshot(), road.nullAsEmpty), rowsOf(backedUp, road.nullAsEmpty));
    EXPECT_EQ(ownObjects(), live);
    EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  }
  if (!pg()) {
    // His view of a books table reads the restored books.
    EXPECT_EQ(tableRows(db(), QStringLiteral("own_people")),
              tableRows(db(), QStringLiteral("(SELECT esm FROM mashkhas)")));
  }
  addOwnNote(QStringLiteral("پس از بازیابی"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT notes FROM %1own_view").arg(own())).toInt(), 5);
  if (!pg()) {
    QStringList kept = ownDefinitions;
    kept.removeIf([](const QString& d) { return d.contains(QLatin1String("|own_on_person|")) ||
                                                d.contains(QLatin1String("|own_person_phone|")); });
    ASSERT_EQ(kept.size(), ownDefinitions.size() - 2);
    EXPECT_EQ(definitionsOf(db()).filter(QStringLiteral("|own_")), kept);
  }
}

// A file from elsewhere that holds the user's own objects (a copy of the
// books' file, a whole dump of the server's database) is refused as before,
// naming one of them, and changes nothing.
TEST_P(OwnObjectsBackupTest, AFileFromElsewhereHoldingTheUsersOwnTableIsRefused) {
  seed();
  makeOwnObjects();
  const QString path = file(QStringLiteral("elsewhere"));
  if (pg()) {
    craftServerBackup(fresh().info(), path, [](QMap<QString, QByteArray>&) {});
  } else {
    makeDatabaseBackup(db())->saveTo(path);
    craftSqliteFile(path, {QStringLiteral("CREATE TABLE own_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT)"),
                           QStringLiteral("INSERT INTO own_notes (note) VALUES ('x')")});
  }
  change();
  const Snapshot before = snapshot();
  const QStringList live = ownObjects();
  const QString refusal = refusedRestore(path);
  EXPECT_TRUE(refusal.contains(QLatin1String("own_")) || refusal.contains(statementRoleName(db().info().database)))
      << refusal.toStdString();
  expectSame(before);
  EXPECT_EQ(ownObjects(), live);
}

INSTANTIATE_ENGINES(OwnObjectsBackupTest);

TEST(ServerProgramVersion, AnOlderProgramThanTheServerIsRefused) {
  struct Case {
    const char* text;
    int major;
  };
  const Case programs[] = {{"pg_dump (PostgreSQL) 15.10 (Debian 15.10-0+deb12u1)", 1500},
                           {"pg_restore (PostgreSQL) 9.6.24", 906},
                           {"16", 1600},
                           {"no version", 0}};
  for (const Case& c : programs) EXPECT_EQ(postgresMajorOfProgram(QString::fromLatin1(c.text)), c.major) << c.text;
  EXPECT_EQ(postgresMajorOfServer(150010), 1500);
  EXPECT_EQ(postgresMajorOfServer(90624), 906);
  EXPECT_EQ(postgresVersionRefusal(QStringLiteral("pg_dump"), 1500, 1500), QString());
  EXPECT_EQ(postgresVersionRefusal(QStringLiteral("pg_dump"), 1600, 1500), QString());
  const QString refusal = postgresVersionRefusal(QStringLiteral("pg_dump"), 1400, 1500);
  EXPECT_TRUE(refusal.contains(QStringLiteral("14")) && refusal.contains(QStringLiteral("15")) &&
              refusal.contains(QStringLiteral("pg_dump")))
      << refusal.toStdString();
}

}  // namespace
