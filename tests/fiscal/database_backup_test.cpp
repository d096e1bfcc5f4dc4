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
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <iostream>
#include <thread>

#include "banking/cheque_writers.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

using Snapshot = QMap<QString, QStringList>;

class DatabaseBackupTest : public EngineTest {
 protected:
  QString file(const QString& name) { return QDir(fresh().dir()).filePath(name + backupExtension(db())); }

  void addPerson(Database& on, const QString& name) {
    PersonRow p;
    p.esm = name;
    p.tarikh = QStringLiteral("1403/02/01-10:00:00");
    insertPerson(on, QStringLiteral("mashkhas"), p);
  }
  void addInvoice(const QString& table, qint64 key, const QString& person) {
    db().exec(QStringLiteral("INSERT INTO %1 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, mondehfkh) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {key, QStringLiteral("فروش"), key, person, QStringLiteral("1403/02/01-10:00:00"), 1500.5, 500, 1000.5});
    const QString lines = table == QLatin1String("faktor01") ? QStringLiteral("faktorl") : QStringLiteral("bfaktorl");
    db().exec(QStringLiteral("INSERT INTO %1 (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode, "
                             "esm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(lines),
              {key, key, QStringLiteral("فروش"), QStringLiteral("چای"), 3, 400, 500.5, QStringLiteral("عدد"), 1,
               person});
  }
  // Persons, an invoice with its row, one archived, a cheque and journal rows.
  void seed() {
    // A database of the program has its layout version recorded.
    ASSERT_TRUE(upgradeSchema(db()).ok);
    Transaction tx(db());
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
    c.tarikhvoorod = QStringLiteral("1403/02/01-10:00:00");
    insertChequeRecord(db(), c);
    CashRow r;
    r.tarikh = QStringLiteral("1403/02/01-10:00:00");
    r.amal = QStringLiteral("اضافه");
    r.sharh = QStringLiteral("فروش");
    r.amount = 500;
    r.nov = QStringLiteral("صندوق");
    r.user = QStringLiteral("مدیر سیستم");
    insertCashRow(db(), r);
    tx.commit();
  }
  // Every table's rows, sorted.
  Snapshot snapshot() {
    Snapshot s;
    for (const TableDef& t : schemaTables()) {
      QSqlQuery q = db().query(QStringLiteral("SELECT * FROM ") + t.name);
      QStringList rows;
      while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
          values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << values.join(QLatin1Char('|'));
      }
      rows.sort();
      s.insert(t.name, rows);
    }
    return s;
  }
  // The same rows in every table as `before`; the tables that differ are named.
  void expectSame(const Snapshot& before) {
    const Snapshot now = snapshot();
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
    Transaction tx(db());
    db().exec(QStringLiteral("DELETE FROM faktorl WHERE fakcode = ?"), {-5});
    db().exec(QStringLiteral("DELETE FROM faktor01 WHERE fakcode = ?"), {-5});
    addPerson(db(), QStringLiteral("رضا"));
    tx.commit();
  }
};

TEST_P(DatabaseBackupTest, RestoreGivesBackEveryTableAsItWasBackedUp) {
  seed();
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
      Transaction tx(*other);
      const QString name = QStringLiteral("شخص %1").arg(written.load());
      addPerson(*other, name);
      CashRow r;
      r.tarikh = QStringLiteral("1403/02/01-10:00:00");
      r.amal = QStringLiteral("اضافه");
      r.sharh = name;
      r.nov = QStringLiteral("گروه");
      insertCashRow(*other, r);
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
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 &&
           db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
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

// What a crafted backup carries, made in the live database before the backup
// is taken and taken out after it.
struct CraftedCase {
  const char* name;
  QStringList craft;  // the statements, %1 the marker file's path
  QStringList undo;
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
    for (const QString& sql : c.craft) db().execRaw(QString(sql).replace(QStringLiteral("%1"), marker));
    const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    makeDatabaseBackup(db())->saveTo(path);
    for (const QString& sql : c.undo) db().execRaw(sql);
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
  if (!list.waitForFinished(60000) || list.exitCode() != 0) return QString::fromUtf8(list.readAllStandardError());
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
    process_->waitForFinished();
  }
  // Waits until it is about to save; false when it ended first.
  bool waitUntilSaving() {
    while (!output_.contains("saver-ready")) {
      if (!process_->waitForReadyRead(60000)) return false;
      output_ += process_->readAll();
    }
    return true;
  }
  qint64 pid() const { return process_->processId(); }
  void killNow() {
    ::kill(static_cast<pid_t>(process_->processId()), SIGKILL);
    process_->waitForFinished();
  }
  bool finish() {
    process_->waitForFinished(120000);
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

// The processes whose parent is `parent`, with their command lines.
QMap<qint64, QString> childrenOf(qint64 parent) {
  QMap<qint64, QString> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields[1].toLongLong() != parent || fields[0] == "Z") continue;
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (command.open(QIODevice::ReadOnly)) children.insert(pid, QString::fromUtf8(command.readAll().replace('\0', ' ')));
  }
  return children;
}

bool processRuns(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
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
  other->execRaw(QStringLiteral("BEGIN"));
  other->execRaw(QStringLiteral("LOCK TABLE faktor01 IN ACCESS EXCLUSIVE MODE"));
  QList<qint64> dumps;
  {
    Saver saver(fresh().info(), path, data, 1);
    ASSERT_TRUE(saver.waitUntilSaving()) << saver.output().toStdString();
    QElapsedTimer clock;
    clock.start();
    while (dumps.isEmpty() && clock.elapsed() < 60000) {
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
  other->execRaw(QStringLiteral("ROLLBACK"));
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
  ASSERT_TRUE(ended.waitForStarted());
  const QString gone = QString::number(ended.processId());
  ASSERT_TRUE(ended.waitForFinished());
  const QString alive = QString::number(QCoreApplication::applicationPid());
  const QStringList leftovers = {QStringLiteral("load_bk.Ab12Cd"), QStringLiteral("load_bk.Ab12Cd-journal"),
                                 QStringLiteral("pgpass.XyZ123"), QStringLiteral("daftar-restore-%1-0.db").arg(gone),
                                 QStringLiteral("daftar-restore-%1-3.db-journal").arg(gone)};
  const QStringList kept = {QStringLiteral("daftar-restore-%1-0.db").arg(alive),  // a restore at work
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
