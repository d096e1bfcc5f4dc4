// The tables, views and triggers the administrator keeps through the query
// window's "Execute" stay out of every backup the program makes, so that the
// backup restores; a restore gives back the books as they were backed up and
// leaves the user's own objects as they stand in the live books.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "books/reader_role.h"
#include "books/rights.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/database_backup.h"
#include "foundation/db/database.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/typed_statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/server_dump.h"
#include "support/sqlite_file.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class OwnTablesBackupTest : public TypedStatementFixture {
 protected:
  void SetUp() override {
    TypedStatementFixture::SetUp();
    ASSERT_TRUE(upgradeSchema(db()).ok);
    TestTransaction tx(db());
    for (int key : {7, 8})
      db().exec(planted,
                QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh) "
                               "VALUES (?, 'x', ?, 'p', '1403/01/01-10:00:00', 100)"),
                {key, key});
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, tarikh) VALUES (1001, 'مریم', '1403/02/01-10:00:00')"));
    tx.commit();
  }
  // Runs the text through Execute, as the administrator with the access code.
  void execute(const QString& text) {
    ScriptedMessages m;
    EXPECT_TRUE(TypedStatementFixture::execute(text, m)) << text.toStdString() << ": " << m.last().toStdString();
  }
  // Every table of the books, its rows sorted.
  QMap<QString, QStringList> books() {
    QMap<QString, QStringList> s;
    for (const TableDef& t : schemaTables())
      if (db().tableExists(t.name)) s.insert(t.name, tableRows(db(), t.name));
    return s;
  }
  // The user's own objects: the notes his trigger marked, and what his view reads.
  QStringList usersOwn() {
    return tableRows(db(), ownSchema() + QStringLiteral("own_notes")) + QStringList{QStringLiteral("--")} +
           tableRows(db(), ownSchema() + QStringLiteral("own_view"));
  }
  // The names of what a backup file holds: SQLite's definitions, or the
  // dump's table of contents.
  QString contents(const QString& path) { return backupFileContents(path, pg()); }
};

}  // namespace

// A table, a view, an index and a trigger of the user's own, made and
// written through Execute, then a backup: it holds none of them and restores,
// the books as they were backed up; the user's own objects are left as the
// live books hold them (a row written after the backup included) and go on
// working.
TEST_P(OwnTablesBackupTest, EveryBackupRestoresAndTheUsersOwnTablesStay) {
  execute(pg() ? QStringLiteral("create table own_notes (id serial primary key, note text, marked boolean)")
               : QStringLiteral("create table own_notes (id integer primary key autoincrement, note text, marked)"));
  execute(QStringLiteral("create index own_notes_note on own_notes (note)"));
  if (pg()) {
    execute(QStringLiteral("create function own_mark() returns trigger language plpgsql as "
                           "$$begin new.marked := true; return new; end$$"));
    execute(QStringLiteral("create trigger own_mark before insert on own_notes for each row execute function "
                           "own_mark()"));
  } else {
    execute(QStringLiteral("create trigger own_mark after insert on own_notes begin "
                           "update own_notes set marked = 1 where id = new.id; end"));
  }
  execute(QStringLiteral("create view own_view as select count(*) as notes from own_notes where marked"));
  execute(QStringLiteral("insert into own_notes (note) select kind from faktor01"));
  const QMap<QString, QStringList> backedUp = books();

  const QString path = QDir(fresh().dir()).filePath(QStringLiteral("b") + backupExtension(db()));
  makeDatabaseBackup(db())->saveTo(path);
  EXPECT_FALSE(contents(path).contains(QLatin1String("own_"))) << contents(path).toStdString();
  if (pg()) {
    EXPECT_FALSE(contents(path).contains(statementRoleName(db().info().database)));
  }

  // The books change, and so does the user's own table.
  {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("DELETE FROM faktor01 WHERE fakcode = 7"));
    tx.commit();
  }
  execute(QStringLiteral("insert into own_notes (note) values ('after the backup')"));
  const QStringList ownBefore = usersOwn();
  ASSERT_EQ(ownBefore.size(), 5) << ownBefore.join('\n').toStdString();

  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(path);
    EXPECT_EQ(m.shown(), QStringList());
  }
  EXPECT_EQ(books(), backedUp);
  EXPECT_EQ(usersOwn(), ownBefore);
  execute(QStringLiteral("insert into own_notes (note) values ('after the restore')"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT notes FROM ") + ownSchema() + QStringLiteral("own_view")).toInt(), 4);
}

// A large table of the user's own (the room of one Execute is 288 MB) and a
// dropped one stay out of the backup and leave nothing of their size there:
// the backup is no larger than one of the same books without them, holds no
// free page, and restores the books. Before, the copy dropped the table but
// kept its pages as free pages, as large as the table was.
TEST_P(OwnTablesBackupTest, ABackupAfterALargeOwnTableIsAsLargeAsTheBooks) {
  if (pg()) GTEST_SKIP() << "the SQLite file";
  // Rows of a table of no number of their own, SQLite's numbers of them
  // with a gap, which the backup and the restore keep.
  {
    TestTransaction tx(db());
    for (const char* place : {"انبار", "مغازه", "دفتر", "کارگاه"})
      db().exec(planted, QStringLiteral("INSERT INTO AMakan (makan) VALUES (?)"), {QString::fromUtf8(place)});
    db().exec(planted, QStringLiteral("DELETE FROM AMakan WHERE makan = ?"), {QStringLiteral("مغازه")});
    tx.commit();
  }
  const QString numbered = QStringLiteral("SELECT group_concat(rowid || ':' || makan, ' ') FROM AMakan");
  const QString places = db().scalar(numbered).toString();
  const QDir dir(fresh().dir());
  const QString alone = dir.filePath(QStringLiteral("alone.acd"));
  makeDatabaseBackup(db())->saveTo(alone);
  const QMap<QString, QStringList> backedUp = books();

  const QString large = QStringLiteral(
      "create table own_%1 as with recursive r(x) as (select 1 union all select x + 1 from r where x < 20000) "
      "select x, randomblob(1000) as b from r");
  execute(large.arg(QStringLiteral("dropped")));
  execute(QStringLiteral("drop table own_dropped"));
  execute(large.arg(QStringLiteral("large")));
  ASSERT_GT(QFileInfo(fresh().info().path).size(), 20LL * 1024 * 1024);

  const QString path = dir.filePath(QStringLiteral("b.acd"));
  makeDatabaseBackup(db())->saveTo(path);
  EXPECT_FALSE(contents(path).contains(QLatin1String("own_"))) << contents(path).toStdString();
  EXPECT_LE(QFileInfo(path).size(), QFileInfo(alone).size());
  EXPECT_EQ(sqliteFileValues(path, QStringLiteral("PRAGMA freelist_count")), QStringList{QStringLiteral("0")});
  EXPECT_EQ(sqliteFileValues(path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});

  {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("DELETE FROM faktor01 WHERE fakcode = 7"));
    tx.commit();
  }
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(path);
    EXPECT_EQ(m.shown(), QStringList());
  }
  EXPECT_EQ(books(), backedUp);
  EXPECT_EQ(db().scalar(numbered).toString(), places);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM own_large")).toInt(), 20000);
}

INSTANTIATE_ENGINES(OwnTablesBackupTest);
