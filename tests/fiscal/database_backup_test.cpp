// The whole-database backup on both engines: a backup, a change and a
// restore give back every table's rows; a file that cannot be read or was cut
// short leaves the database as it was and says so; a backup taken while
// another computer writes is whole; a restore waits for the database alone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <thread>

#include "banking/cheque_writers.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "support/scripted_messages.h"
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
    ScriptedMessages m;
    try {
      makeDatabaseBackup(db())->loadFrom(path);
      ADD_FAILURE() << "restored";
    } catch (const AppError& e) {
      EXPECT_TRUE(e.text().startsWith(fiscaltext::copyLoadFailed())) << e.text().toStdString();
    }
    ASSERT_EQ(m.shown().size(), 1);
    EXPECT_TRUE(m.last().startsWith(fiscaltext::previousRestored())) << m.last().toStdString();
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
