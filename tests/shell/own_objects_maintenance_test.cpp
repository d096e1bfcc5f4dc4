// The program's own maintenance beside the objects the administrator keeps of
// his own (the query window's "Execute" makes them; an earlier version, or a
// hand with the owner's rights, left some among the books): the Yeh/Kaf
// conversion, dropping the VAT columns and the layout upgrade either do
// their work and leave those objects as they were, or refuse in Persian,
// naming the object, with the books as they were. Never "done" after a
// refusal.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "books/reader_role.h"
#include "books/schema/own_objects_texts.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "shell/maintenance.h"
#include "shell/maintenance_texts.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/typed_statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/starting_database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kArabicYeh = QString(QChar(0x064A));
const QString kPersianYeh = QString(QChar(0x06CC));
// A name written with the Arabic Yeh, and as the conversion writes it.
const QString kAliArabic = QStringLiteral("عل") + kArabicYeh;
const QString kAliPersian = QStringLiteral("عل") + kPersianYeh;
const QString kNotesTable = QStringLiteral("متن یادداشت");

// The VAT columns the query window's maintenance item drops.
const QList<QPair<QString, QString>> kVatColumns = {
    {"anbar", "VATPercent"},     {"anbar", "VATIncluded"}, {"faktorl", "VATPercentL"}, {"faktorl", "VATIncludedL"},
    {"faktorl", "VATVal"},       {"bfaktorl", "VATPercentL"}, {"bfaktorl", "VATIncludedL"}, {"bfaktorl", "VATVal"},
};

// Whether a text the user was shown holds a Latin word: an engine's or a
// guard's English. A name in an isolate (a user's object, a table of the
// books) is taken out first.
bool holdsEnglish(const QString& text) {
  QString rest = text;
  rest.remove(QRegularExpression(QStringLiteral("\u2066[^\u2069]*\u2069")));
  return rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

class OwnObjectsMaintenanceTest : public TypedStatementFixture {
 protected:
  void SetUp() override {
    TypedStatementFixture::SetUp();
    // Rows of the books that hold the Arabic Yeh.
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh) VALUES (50, ?, 0)"), {kAliArabic});
    db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')"),
              {QStringLiteral("چا") + kArabicYeh});
  }

  // Runs the text through Execute as the administrator; it must run.
  void execute(const QString& text) {
    ScriptedMessages m;
    ASSERT_TRUE(TypedStatementFixture::execute(text, m)) << text.toStdString() << ": " << m.last().toStdString();
  }

  // A view of the user's whose table he dropped, as an earlier version let
  // him keep it (Execute now refuses to leave a view it cannot read).
  void plantDanglingView() {
    db().execRaw(planted, QStringLiteral("CREATE TABLE own_gone (x)"));
    db().execRaw(planted, QStringLiteral("CREATE VIEW own_dangling AS SELECT x FROM own_gone"));
    db().execRaw(planted, QStringLiteral("DROP TABLE own_gone"));
    db().clearStatementCache();
  }

  // What the query window's Execute lets the user keep of his own, written
  // as a shop writes it: a table with a Persian name, a table whose text
  // column is unique, holding a name with each Yeh (the conversion would
  // make them one), a trigger of his that writes a table of the books when
  // his table changes, and one that reads a VAT column of the books. On a
  // server they live in the schema of the typed statements' role.
  void makeOwnObjectsThroughExecute() {
    if (pg()) {
      execute(QStringLiteral("create table \"%1\" (id serial primary key, \"متن\" text)").arg(kNotesTable));
      execute(QStringLiteral("create table own_codes (id serial primary key, code text unique)"));
      execute(QStringLiteral("create function own_writes() returns trigger language plpgsql as "
                             "$$begin insert into gooroh (kind, esm) values ('x', new.code); return new; end$$"));
      execute(QStringLiteral("create trigger own_writes after update on own_codes for each row "
                             "execute function own_writes()"));
      execute(QStringLiteral("create function own_reads() returns trigger language plpgsql as "
                             "$$begin perform VATVal from faktorl; return new; end$$"));
      execute(QStringLiteral("create trigger own_reads after insert on own_codes for each row "
                             "execute function own_reads()"));
    } else {
      execute(QStringLiteral("create table \"%1\" (id integer primary key, \"متن\" text)").arg(kNotesTable));
      execute(QStringLiteral("create table own_codes (id integer primary key, code text unique)"));
      execute(QStringLiteral("create trigger own_writes after update on own_codes begin "
                             "insert into gooroh (kind, esm) values ('x', new.code); end"));
      execute(QStringLiteral("create trigger own_reads after insert on own_codes begin "
                             "select VATVal from faktorl; end"));
    }
    execute(QStringLiteral("insert into \"%1\" (\"متن\") values ('%2')").arg(kNotesTable, kAliArabic));
    execute(QStringLiteral("insert into own_codes (code) values ('%1')").arg(kAliArabic));
    execute(QStringLiteral("insert into own_codes (code) values ('%1')").arg(kAliPersian));
  }

  // What an earlier version let a server's owner keep among the books, in
  // the books' own schema: the same three tables and a trigger that writes a
  // table of the books.
  void makeOwnObjectsAsTheOwner() {
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE \"%1\" (id serial PRIMARY KEY, \"متن\" text)").arg(kNotesTable),
          QStringLiteral("CREATE TABLE old_codes (id serial PRIMARY KEY, code text UNIQUE)"),
          QStringLiteral("CREATE FUNCTION old_writes() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$BEGIN INSERT INTO gooroh (kind, esm) VALUES ('x', NEW.code); RETURN NEW; END$$"),
          QStringLiteral("CREATE TRIGGER old_writes AFTER UPDATE ON old_codes FOR EACH ROW EXECUTE FUNCTION old_writes()")})
      db().execRaw(planted, sql);
    db().exec(planted, QStringLiteral("INSERT INTO \"%1\" (\"متن\") VALUES (?)").arg(kNotesTable), {kAliArabic});
    for (const QString& code : {kAliArabic, kAliPersian})
      db().exec(planted, QStringLiteral("INSERT INTO old_codes (code) VALUES (?)"), {code});
  }

  // The user's own objects as they stand: their definitions and their rows.
  QStringList ownObjects() {
    QStringList out;
    if (pg()) {
      QSqlQuery q = db().query(QStringLiteral(
          "SELECT n.nspname || '.' || c.relname || ' ' || c.relkind::text FROM pg_class c JOIN pg_namespace n ON "
          "n.oid = c.relnamespace WHERE n.nspname IN (current_schema(), ?) AND (c.relname LIKE 'own%' OR "
          "c.relname LIKE 'old%' OR c.relname LIKE ? ) ORDER BY 1"),
          {statementRoleName(db().info().database), kNotesTable + QLatin1Char('%')});
      while (q.next()) out << q.value(0).toString();
      QSqlQuery t = db().query(QStringLiteral("SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgname LIKE 'own%' "
                                              "OR tgname LIKE 'old%' ORDER BY tgname"));
      while (t.next()) out << t.value(0).toString();
      QSqlQuery f = db().query(QStringLiteral("SELECT pg_get_functiondef(oid) FROM pg_proc WHERE proname LIKE 'own%' "
                                              "OR proname LIKE 'old%' ORDER BY proname"));
      while (f.next()) out << f.value(0).toString();
      if (db().tableExists(QStringLiteral("old_codes"))) out << tableRows(db(), QStringLiteral("old_codes"));
    } else {
      QSqlQuery q = db().query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name LIKE "
                                              "'own%' OR name LIKE 'old%' OR tbl_name = ? ORDER BY name"),
                               {kNotesTable});
      while (q.next()) out << rowText(q);
    }
    out << tableRows(db(), ownSchema() + QLatin1Char('"') + kNotesTable + QLatin1Char('"'))
        << tableRows(db(), ownSchema() + QStringLiteral("own_codes"));
    return out;
  }

  // Every table of the books, its columns and its rows sorted; of the
  // settings' table the marker of the database's conversion alone (the
  // item-list files are converted, and marked, on their own).
  QMap<QString, QStringList> books() {
    QMap<QString, QStringList> s;
    const Catalogue c = readCatalogue(db());
    for (const TableDef& t : schemaTables())
      if (db().tableExists(t.name) && t.name != QLatin1String("Pref_Mng"))
        s.insert(t.name, c.columns.value(t.name.toLower()) + tableRows(db(), t.name));
    s.insert(QStringLiteral("YUpdated"),
             {PrefMngStore(db()).readString(QStringLiteral("YUpdated"), QString()),
              QString::number(recordedSchemaVersion(db()))});
    return s;
  }

  int vatColumnsLeft() {
    int n = 0;
    for (const auto& [table, column] : kVatColumns) n += db().columnExists(table, column) ? 1 : 0;
    return n;
  }

  // Runs the menu's Yeh/Kaf conversion, answering its question.
  bool runConversion(ScriptedMessages& m) {
    MaintenanceContext ctx(db(), mtext::administrator(), dataFolder());
    m.expect(mtext::yehTakesLong(), MR_YES);
    return runYehKafCommand(ctx);
  }
  // Runs the query window's "drop VAT columns", answering its question and code.
  int runVatDrop(ScriptedMessages& m) {
    m.expect(querytext::dropVatQuestion(), MR_YES);
    m.expectInput(querytext::codePromptShort(), QStringLiteral("3796"));
    return dropVatColumns(db(), querytext::caption());
  }

  // The drop of the VAT columns stopped by objects of the user's: it drops
  // none, leaves the books as they were and says no "done"; what it told, in
  // Persian under its lead.
  QString refusedVatDrop() {
    const QMap<QString, QStringList> before = books();
    QString told;
    {
      ScriptedMessages m;
      EXPECT_EQ(runVatDrop(m), 0);
      told = m.last();
      EXPECT_TRUE(told.startsWith(owntext::vatDropLead())) << told.toStdString();
      EXPECT_FALSE(holdsEnglish(told)) << told.toStdString();
      EXPECT_FALSE(m.wasShown(querytext::dropDone()));
    }
    EXPECT_EQ(vatColumnsLeft(), 8);
    EXPECT_EQ(books(), before);
    return told;
  }

  // The drop of the VAT columns once nothing of the user's stops it: all
  // eight go, "done" is said, and his own objects stay as they were, which
  // it gives.
  QStringList vatDropKeepingOwnObjects() {
    const QStringList own = ownObjects();
    {
      ScriptedMessages m;
      EXPECT_EQ(runVatDrop(m), 8);
      EXPECT_EQ(m.last(), querytext::dropDone());
    }
    EXPECT_EQ(vatColumnsLeft(), 0);
    EXPECT_EQ(ownObjects(), own);
    return own;
  }
};

// The conversion beside the user's own objects converts the program's own
// tables and leaves his as they were: his Persian-named table and his unique
// column keep their Arabic Yeh, and his trigger never runs.
TEST_P(OwnObjectsMaintenanceTest, YehKafConvertsTheBooksBesideTheUsersOwnObjects) {
  makeOwnObjectsThroughExecute();
  if (pg()) makeOwnObjectsAsTheOwner();
  const QStringList own = ownObjects();

  ScriptedMessages m;
  EXPECT_TRUE(runConversion(m));
  EXPECT_EQ(m.shown(), (QStringList{mtext::yehTakesLong(), mtext::yehFinished()}));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code = 50")).toString(), kAliPersian);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala LIKE ?"), {"%" + kArabicYeh + "%"}).toInt(), 0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind = 'x'")).toInt(), 0);
  EXPECT_TRUE(PrefMngStore(db()).readBoolean(QStringLiteral("YUpdated"), false));
  EXPECT_EQ(ownObjects(), own);
}

// A trigger on a table of the books (an earlier version's, or one made with
// the owner's rights) would run with the conversion's writes, and a unique
// index of the user's over a text of the books would judge them: the
// conversion changes nothing, names both in Persian and says no "done".
TEST_P(OwnObjectsMaintenanceTest, YehKafRefusesWhileAnObjectOfTheUsersWouldRunWithItsWrites) {
  if (pg()) {
    db().execRaw(planted, QStringLiteral("CREATE FUNCTION old_copy() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$BEGIN INSERT INTO gooroh (kind, esm) VALUES ('x', NEW.esm); RETURN NEW; END$$"));
    db().execRaw(planted, QStringLiteral("CREATE TRIGGER old_copy AFTER UPDATE ON mashkhas FOR EACH ROW "
                                         "EXECUTE FUNCTION old_copy()"));
  } else {
    db().execRaw(planted, QStringLiteral("CREATE TRIGGER old_copy AFTER UPDATE ON mashkhas BEGIN "
                                         "INSERT INTO gooroh (kind, esm) VALUES ('x', new.esm); END"));
  }
  db().execRaw(planted, QStringLiteral("CREATE UNIQUE INDEX old_unique_note ON ashkhas (sharh)"));
  const QMap<QString, QStringList> before = books();

  ScriptedMessages m;
  EXPECT_FALSE(runConversion(m));
  const QString told = m.last();
  EXPECT_TRUE(told.startsWith(mtext::yehOwnObjectsLead())) << told.toStdString();
  EXPECT_TRUE(told.contains(owntext::onTable(owntext::object(owntext::trigger(), ltrIsolate("old_copy")),
                                             ltrIsolate("mashkhas"))))
      << told.toStdString();
  EXPECT_TRUE(told.contains(owntext::onTable(owntext::object(owntext::index(), ltrIsolate("old_unique_note")),
                                             ltrIsolate("ashkhas"))))
      << told.toStdString();
  EXPECT_FALSE(holdsEnglish(told)) << told.toStdString();
  EXPECT_FALSE(m.wasShown(mtext::yehFinished()));
  EXPECT_EQ(books(), before);
  EXPECT_FALSE(PrefMngStore(db()).readBoolean(QStringLiteral("YUpdated"), false));
}

// Dropping the VAT columns beside the user's own objects: a view of his that
// reads a table he dropped, which SQLite cannot read and so refuses every
// change of a table's layout, and a trigger of his that reads a VAT column
// stop it before anything is dropped, both named in Persian, with no "done".
// Once he drops them, all eight go and the rest of his objects stay as they
// were; the next start of the program brings the columns back.
TEST_P(OwnObjectsMaintenanceTest, SqliteVatDropNamesTheUsersViewsAndTriggersInItsWay) {
  if (pg()) GTEST_SKIP() << "a server keeps no view whose table is gone; see the next test";
  makeOwnObjectsThroughExecute();
  plantDanglingView();
  const QString told = refusedVatDrop();
  EXPECT_TRUE(told.contains(owntext::object(owntext::view(), ltrIsolate("own_dangling")))) << told.toStdString();
  EXPECT_TRUE(told.contains(owntext::object(owntext::trigger(), ltrIsolate("own_reads")))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("own_writes"))) << told.toStdString();

  execute(QStringLiteral("drop view own_dangling"));
  execute(QStringLiteral("drop trigger own_reads"));
  const QStringList own = vatDropKeepingOwnObjects();
  EXPECT_EQ(recordedSchemaVersion(db()), kLayoutWithoutVatColumns);
  const SchemaUpgradeResult back = upgradeSchema(db());
  ASSERT_TRUE(back.ok) << back.error.toStdString();
  EXPECT_EQ(vatColumnsLeft(), 8);
  EXPECT_EQ(ownObjects(), own);
}

// On a server the objects Execute makes depend on nothing of the books, and
// the columns go beside them, all in one transaction. A view and an index
// of the owner's own over VAT columns (an earlier version's) stop it: the
// server would refuse the one and drop the other with its column without a
// word. Both are named, and nothing is dropped.
TEST_P(OwnObjectsMaintenanceTest, ServerVatDropNamesWhatDependsOnTheColumns) {
  if (!pg()) GTEST_SKIP() << "the server's own record of what depends on a column";
  makeOwnObjectsThroughExecute();
  makeOwnObjectsAsTheOwner();
  db().execRaw(planted, QStringLiteral("CREATE VIEW old_vat AS SELECT kala, VATPercent FROM anbar"));
  db().execRaw(planted, QStringLiteral("CREATE INDEX old_vat_value ON faktorl (VATVal)"));
  const QString told = refusedVatDrop();
  EXPECT_TRUE(told.contains(owntext::object(owntext::view(), ltrIsolate("old_vat")))) << told.toStdString();
  EXPECT_TRUE(told.contains(owntext::onTable(owntext::object(owntext::index(), ltrIsolate("old_vat_value")),
                                             ltrIsolate("faktorl"))))
      << told.toStdString();

  db().execRaw(planted, QStringLiteral("DROP VIEW old_vat"));
  db().execRaw(planted, QStringLiteral("DROP INDEX old_vat_value"));
  vatDropKeepingOwnObjects();
}

// The structure update of an older layout beside the user's own objects.
// On SQLite a view of his whose table is gone keeps SQLite from renaming a
// column of an older layout (the price list's purchase price); on a server a
// view of the owner's over a column the update widens keeps the server from
// widening it. The update names it in Persian and changes nothing, and says
// no "done"; once it is gone, the update goes through and leaves the rest of
// his objects as they were.
TEST_P(OwnObjectsMaintenanceTest, StructureUpdateOfAnOlderLayoutNamesTheUsersObjectInItsWay) {
  makeOwnObjectsThroughExecute();
  if (pg()) {
    makeOwnObjectsAsTheOwner();
    // An earlier layout's narrower group of the SMS members, and a view of
    // the owner's over it.
    db().execRaw(planted, QStringLiteral("ALTER TABLE SMembers ALTER COLUMN groupClass TYPE VARCHAR(50)"));
    db().execRaw(planted, QStringLiteral("CREATE VIEW old_groups AS SELECT memName, groupClass FROM SMembers"));
  } else {
    // An earlier layout's name of the purchase price, and a view of the
    // user's whose table he dropped.
    db().execRaw(planted, QStringLiteral("ALTER TABLE ANovAn RENAME COLUMN ghk TO res1"));
    plantDanglingView();
  }
  db().exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = '1200' WHERE akey = ?"), {schemaVersionKey()});
  db().clearStatementCache();
  const QMap<QString, QStringList> before = books();
  const QStringList own = ownObjects();
  MaintenanceContext ctx(db(), mtext::administrator(), dataFolder());
  {
    ScriptedMessages m;
    EXPECT_FALSE(runStructureUpdate(ctx));
    const QString told = m.last();
    EXPECT_TRUE(told.startsWith(owntext::upgradeLead())) << told.toStdString();
    EXPECT_TRUE(told.contains(owntext::object(owntext::view(), ltrIsolate(pg() ? "old_groups" : "own_dangling"))))
        << told.toStdString();
    EXPECT_FALSE(holdsEnglish(told)) << told.toStdString();
    EXPECT_EQ(m.shown().size(), 1) << m.shown().join('\n').toStdString();
  }
  EXPECT_EQ(books(), before);
  EXPECT_EQ(ownObjects(), own);

  if (pg()) db().execRaw(planted, QStringLiteral("DROP VIEW old_groups"));
  else execute(QStringLiteral("drop view own_dangling"));
  const QStringList rest = ownObjects();
  {
    ScriptedMessages m;
    EXPECT_TRUE(runStructureUpdate(ctx));
    EXPECT_EQ(m.last(), mtext::operationDone());
  }
  EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  EXPECT_TRUE(db().columnExists(QStringLiteral("ANovAn"), QStringLiteral("ghk")));
  if (pg()) {
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns WHERE "
                                         "table_schema = current_schema() AND table_name = 'smembers' AND "
                                         "column_name = 'groupclass'"))
                  .toInt(),
              100);
  }
  EXPECT_EQ(ownObjects(), rest);
}

INSTANTIATE_ENGINES(OwnObjectsMaintenanceTest);

}  // namespace
