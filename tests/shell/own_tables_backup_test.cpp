// The tables, views and triggers the administrator keeps through the query
// window's "Execute" stay out of every backup the program makes, so that the
// backup restores; a restore gives back the books as they were backed up and
// leaves the user's own objects as they stand in the live books.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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

INSTANTIATE_ENGINES(OwnTablesBackupTest);
