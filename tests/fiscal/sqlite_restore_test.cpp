// The restore of the SQLite books takes only what the program itself could
// have written. A file whose definitions would run expressions of their own
// is refused naming them before any runs; a value the program's column
// cannot hold is refused naming its table, column and row; a file the
// program did not write is told in Persian. Every refusal leaves the books
// as they were. The files are crafted by the tests from the program's own
// backup, as one who crafts a backup would: with SQLite itself, editing the
// stored definitions where SQLite would run them while they are made.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "books/key_counter_texts.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "support/scripted_messages.h"
#include "support/sqlite_file.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Runs statements on an SQLite file itself; `definitions` (name -> text)
// replace stored definitions as they stand, without SQLite reading them.
void editBackupFile(const QString& path, const QStringList& statements,
                    const QMap<QString, QString>& definitions = {}) {
  // The statements run before any definition is replaced, so they work under the definitions the
  // file came with. A caller whose statements need a replaced definition makes a second call, as
  // the case of the missing value at the end does.
  craftSqliteFile(path, statements);
  if (definitions.isEmpty()) return;
  sqlite3* file = nullptr;
  // ASSERT_EQ needs a function that returns void, and its failure leaves only this function: the
  // calling test goes on with the file as it then stands.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // SQLite refuses an UPDATE of sqlite_master while this is off. The setting belongs to this
  // connection and ends with it.
  sqlite3_exec(file, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  for (auto it = definitions.begin(); it != definitions.end(); ++it) {
    sqlite3_stmt* st = nullptr;
    // The texts are bound as parameters, so quotes and brackets in a definition need no escaping,
    // and SQLite stores the definition as data without parsing it.
    ASSERT_EQ(sqlite3_prepare_v2(file, "UPDATE sqlite_master SET sql = ?1 WHERE name = ?2", -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray sql = it.value().toUtf8(), name = it.key().toUtf8();
    // SQLITE_TRANSIENT has SQLite take its own copy of the bytes. The length -1 means up to the
    // closing zero byte, which QByteArray provides.
    sqlite3_bind_text(st, 1, sql.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(file);
    // A misspelt name would match no row and leave the file as it was, and the test would then
    // judge an untouched backup. One changed row shows that the definition was found.
    EXPECT_EQ(sqlite3_changes(file), 1) << it.key().toStdString();
    sqlite3_finalize(st);
  }
  // This connection keeps the schema it has loaded, so a new definition is first parsed by the
  // next connection that opens the file. The statements are finalized above because sqlite3_close
  // refuses to close while one is still open.
  sqlite3_close(file);
}

// The stored definition of `name` in the SQLite file at `path`.
QString storedDefinition(const QString& path, const QString& name) {
  // If no definition has this name, value(0) of the empty list gives an empty string instead of
  // failing.
  return sqliteFileValues(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"), {name.toUtf8()})
      .value(0);
}

// A table's stored definition with `clause` added as its last part.
QString withClause(const QString& definition, const QString& clause) {
  // The clause goes in front of the last closing bracket: "CREATE TABLE t (a INTEGER)" with "CHECK
  // (a > 0)" becomes "CREATE TABLE t (a INTEGER, CHECK (a > 0))". This holds as long as the
  // bracket that ends the column list is the last one in the definition.
  QString out = definition;
  out.insert(out.lastIndexOf(QLatin1Char(')')), QStringLiteral(", ") + clause);
  return out;
}

// An expression that fails at once when it is evaluated (a blob larger than
// SQLite allows), in place of one that would take minutes and gigabytes.
const QString kCostlyExpression = QStringLiteral("length(hex(zeroblob(2000000000)))");

// Gives each test fresh SQLite books, a backup of them in plain_, and the means to craft a changed
// copy and to check that it is refused. Tests change copies and not plain_ itself, so one test can
// craft several files.
class SqliteRestoreTest : public ::testing::Test {
 protected:
  // The order matters: the schema, then the rows the crafted statements aim at, then the backup,
  // then one more row. The first anbar row gets the fixed key 7, which the faktorl row repeats in
  // kalacode and by which the refusals below name it. The second anbar row is in the books but not
  // in the file.
  void SetUp() override {
    ASSERT_TRUE(upgradeSchema(db()).ok);
    db().exec(planted, 
        QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, vahed1, tedad, VATType) VALUES (7, ?, '1', ?, 3, 0)"),
        {QStringLiteral("چای"), QStringLiteral("بسته")});
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh) "
                                      "VALUES (5, ?, 1, '0', '1403/02/01-10:00:00')"),
              {QStringLiteral("فروش")});
    db().exec(planted, 
        QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode) "
                       "VALUES (5, 1, ?, ?, 1, 10, 12, 'u', 7)"),
        {QStringLiteral("فروش"), QStringLiteral("چای")});
    plain_ = dir_.filePath(QStringLiteral("plain.acd"));
    makeDatabaseBackup(db())->saveTo(plain_);
    // The books change after the backup: a refused restore leaves them so.
    db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum, VATType) VALUES (?, '1', 0)"),
              {QStringLiteral("قند")});
  }
  Database& db() { return fresh_.db(); }

  // A copy of the program's backup, changed by `statements` and `definitions`.
  QString crafted(const QString& name, const QStringList& statements, const QMap<QString, QString>& definitions = {}) {
    const QString path = dir_.filePath(name + QStringLiteral(".acd"));
    // QFile::copy does not overwrite, so a file left under the same name would make it fail. The
    // result of remove is not looked at, since there may be nothing to remove.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(plain_, path));
    editBackupFile(path, statements, definitions);
    return path;
  }
  QMap<QString, QStringList> books() {
    QMap<QString, QStringList> rows;
    // The list of tables comes from the program's own schema, so a table added there later is
    // compared too. SQLite's internal tables, such as sqlite_sequence, are not part of this
    // comparison.
    for (const TableDef& t : schemaTables()) rows.insert(t.name, tableRows(db(), t.name));
    return rows;
  }
  // The refusal of a restore from `path`, which leaves the books as they
  // were and says that they are.
  QString refusalOf(const QString& path) {
    // Read before the attempt, so that the comparison at the end catches a restore that gave up
    // halfway as well as one that never began. Only an AppError counts as a refusal; an exception
    // of another type passes through and fails the test.
    const QMap<QString, QStringList> before = books();
    ScriptedMessages m;
    QString text;
    try {
      makeDatabaseBackup(db())->loadFrom(path);
      // Reached when the restore returns normally. The text then stays empty, so the caller's
      // search for its words in the refusal fails as well.
      ADD_FAILURE() << "restored";
    } catch (const AppError& e) {
      text = e.text();
    }
    EXPECT_TRUE(m.last().startsWith(fiscaltext::previousRestored())) << m.last().toStdString();
    // Compared through EXPECT_TRUE, so that a difference prints this short line and not the rows
    // of both states of the books.
    EXPECT_TRUE(books() == before) << "the books changed";
    return text;
  }

  FreshDatabase fresh_{Engine::SQLite};
  QTemporaryDir dir_;
  QString plain_;
};

// ---------------------------------------------------------------- definitions

struct RunningDefinition {
  // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  // The definitions changed (name -> text), given the stored ones.
  std::function<QMap<QString, QString>(const QString& path)> definitions;
  QStringList named;  // what the refusal names
  // These run while the file still has the program's own definitions, so a crafted definition
  // cannot get in their way. The list is empty where the backup's data will do as it is.
  QStringList statements;  // run on the file first
};

// Without this, GoogleTest would describe a parameter by the raw bytes of the struct.
void PrintTo(const RunningDefinition& c, std::ostream* os) { *os << c.name; }

// SetUp runs anew for each parameter, so no case sees the books or files of another.
class RunningDefinitionTest : public SqliteRestoreTest, public ::testing::WithParamInterface<RunningDefinition> {};

TEST_P(RunningDefinitionTest, IsRefusedByNameBeforeAnyOfItRuns) {
  const RunningDefinition& c = GetParam();
  // The file has to exist before c.definitions is called, because that function may read the
  // stored definitions from it. Hence the two steps: the copy and its statements here, the
  // definitions in the next call.
  const QString path = crafted(QStringLiteral("crafted"), c.statements);
  editBackupFile(path, {}, c.definitions(path));
  const QString refusal = refusalOf(path);
  // Only the opening of the refusal is the same for all the cases; the loop below looks for the
  // words that differ.
  EXPECT_TRUE(refusal.startsWith(fiscaltext::copyLoadFailed())) << refusal.toStdString();
  for (const QString& word : c.named) EXPECT_TRUE(refusal.contains(word)) << refusal.toStdString();
  // What it found is told, and nothing of it ran.
  EXPECT_TRUE(refusal.contains(QStringLiteral("تعریف"))) << refusal.toStdString();
  // "too big" is part of SQLite's own error for a string or blob over its size limit, which is how
  // kCostlyExpression ends when it is evaluated. Its absence shows that the refusal came from
  // reading the definition, not from running it.
  EXPECT_FALSE(refusal.contains(QLatin1String("too big"))) << refusal.toStdString();
}

// Lowers the layout number stored in the file by one: if kSchemaVersion were 12, the file would
// say 11.
const QString kOlderLayoutStatement =
    QStringLiteral("UPDATE Pref_Mng SET aValue = '%1' WHERE akey = 'SchemaVersion'").arg(kSchemaVersion - 1);

// The parameters are made before any SetUp has run, when there is no file to read yet. That is why
// the changed definitions are given as functions of a path, which the test calls once its file is
// there.
INSTANTIATE_TEST_SUITE_P(
    Crafted, RunningDefinitionTest,
    ::testing::Values(
        RunningDefinition{"a_check_on_every_row",
                          [](const QString& path) {
                            return QMap<QString, QString>{
                                {QStringLiteral("anbar"),
                                 withClause(storedDefinition(path, QStringLiteral("anbar")),
                                            QStringLiteral("CHECK (%1 > 0)").arg(kCostlyExpression))}};
                          },
                          {QStringLiteral("anbar"), QStringLiteral("CHECK")},
                          {}},
        RunningDefinition{"the_same_in_an_older_layout",
                          [](const QString& path) {
                            // The clause is the same as in the case before; what differs is the
                            // statement that marks the file as an older layout. Bringing such a
                            // file up to date may touch its tables, so its definitions must be
                            // judged first as well.
                            return QMap<QString, QString>{
                                {QStringLiteral("anbar"),
                                 withClause(storedDefinition(path, QStringLiteral("anbar")),
                                            QStringLiteral("CHECK (%1 > 0)").arg(kCostlyExpression))}};
                          },
                          {QStringLiteral("anbar"), QStringLiteral("CHECK")},
                          {kOlderLayoutStatement}},
        RunningDefinition{"a_generated_column",
                          [](const QString& path) {
                            // A generated column declared without STORED is virtual: SQLite
                            // computes it when it is read. A plain SELECT of the column would be
                            // enough to run the expression, without a single row being written.
                            return QMap<QString, QString>{
                                {QStringLiteral("anbar"),
                                 withClause(storedDefinition(path, QStringLiteral("anbar")),
                                            QStringLiteral("evil AS (%1)").arg(kCostlyExpression))}};
                          },
                          {QStringLiteral("anbar"), QStringLiteral("evil")},
                          {}},
        RunningDefinition{"a_default_that_is_an_expression",
                          [](const QString& path) {
                            // A default that is an expression needs brackets, and is evaluated
                            // when an INSERT leaves the column out. The replacement looks for the
                            // exact stored wording: if the schema's text for VATType changed,
                            // nothing would be replaced, the file would be restored and this test
                            // would fail.
                            QString sql = storedDefinition(path, QStringLiteral("anbar"));
                            sql.replace(QStringLiteral("VATType INTEGER NOT NULL DEFAULT 0"),
                                        QStringLiteral("VATType INTEGER NOT NULL DEFAULT (%1)").arg(kCostlyExpression));
                            return QMap<QString, QString>{{QStringLiteral("anbar"), sql}};
                          },
                          {QStringLiteral("anbar"), QStringLiteral("VATType")},
                          {}},
        RunningDefinition{"a_collation_of_its_own",
                          [](const QString& path) {
                            // Nothing costly is planted here. Under NOCASE 'Tea' and 'TEA' are
                            // equal, which changes what a key on the column counts as repeated.
                            // The case shows that a definition is refused for differing in this
                            // way too, and not just for holding an expression.
                            QString sql = storedDefinition(path, QStringLiteral("anbar"));
                            sql.replace(QStringLiteral("kala VARCHAR(70)"),
                                        QStringLiteral("kala VARCHAR(70) COLLATE NOCASE"));
                            return QMap<QString, QString>{{QStringLiteral("anbar"), sql}};
                          },
                          {QStringLiteral("anbar"), QStringLiteral("COLLATE")},
                          {}},
        RunningDefinition{
            "an_index_of_the_programs_name_on_an_expression",
            [](const QString&) {
              // The index keeps a name the program uses, so a check of names alone would let it
              // pass. SQLite evaluates an indexed expression for the rows as they are written to
              // faktorl.
              return QMap<QString, QString>{
                  {QStringLiteral("ix_faktorl_kind_tarikh"),
                   QStringLiteral("CREATE INDEX ix_faktorl_kind_tarikh ON faktorl (%1)").arg(kCostlyExpression)}};
            },
            {QStringLiteral("ix_faktorl_kind_tarikh")},
            {}},
        RunningDefinition{
            "an_index_of_the_programs_name_on_part_of_the_rows",
            [](const QString&) {
              // The indexed parts are plain columns; the expression stands only in the WHERE,
              // which SQLite evaluates to decide whether a row belongs in the index. A check of
              // the column list alone would miss it.
              return QMap<QString, QString>{
                  {QStringLiteral("ix_faktorl_kind_tarikh"),
                   QStringLiteral("CREATE INDEX ix_faktorl_kind_tarikh ON faktorl (kind, tarikh) WHERE %1 > 0")
                       .arg(kCostlyExpression)}};
            },
            {QStringLiteral("ix_faktorl_kind_tarikh"), QStringLiteral("WHERE")},
            {}}),
    [](const ::testing::TestParamInfo<RunningDefinition>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- values

struct ValueOutsideColumn {
  const char* name;
  // A plain UPDATE can do this because an SQLite column has an affinity and not a strict type: a
  // text that does not look like a number stays a text even in an INTEGER column, and a blob is
  // kept as it is.
  QStringList statements;  // make the file hold the value
  QString table, column;
  QString keyColumn;  // the row's key column, empty when it is named by its place
  // Where the statement changes the key itself, this is the new key: the case that sets cod to
  // 3000000000 expects the row to be named by that number and not by 7.
  QString row;  // the key, or the place
  // A function, so that the text is made when the test runs. Those of restoretext that take no
  // argument are given directly, while textTooLong needs the column's width and is wrapped in a
  // lambda.
  std::function<QString()> why;
};

void PrintTo(const ValueOutsideColumn& c, std::ostream* os) { *os << c.name; }

class ValueOutsideColumnTest : public SqliteRestoreTest, public ::testing::WithParamInterface<ValueOutsideColumn> {};

TEST_P(ValueOutsideColumnTest, IsRefusedNamingTableColumnAndRow) {
  const ValueOutsideColumn& c = GetParam();
  const QString refusal = refusalOf(crafted(QStringLiteral("crafted"), c.statements));
  const QString row = c.keyColumn.isEmpty() ? restoretext::rowByPlace(ltrIsolate(c.row))
                                            : restoretext::rowByKey(ltrIsolate(c.keyColumn), ltrIsolate(c.row));
  // The whole sentence is looked for, so the right reason with the wrong column or row still
  // fails. It is built with the same text functions and the same ltrIsolate calls, because it has
  // to match to the character, direction marks included.
  EXPECT_TRUE(refusal.contains(restoretext::valueRefused(ltrIsolate(c.table), ltrIsolate(c.column), row, c.why())))
      << refusal.toStdString();
}

// One character more than the 50 named by textTooLong(50) below, and so the shortest text that is
// too long.
const QString kOneFiftyOne = QStringLiteral("x").repeated(51);

// 9223372036854775807 is the largest 64-bit integer, and 3000000000 is above 2147483647, the
// largest 32-bit one. 1e300 is still finite, while 9e999 is beyond what a double holds and becomes
// infinity in SQLite. 'NaN' is an ordinary text here, so the reason expected is that it is not a
// number, not that it is out of range. The statement with char(0) makes a text of three
// characters, which code that stops at the first zero would read as just 'a'.
INSTANTIATE_TEST_SUITE_P(
    Crafted, ValueOutsideColumnTest,
    ::testing::Values(ValueOutsideColumn{"sale_counter_at_the_largest_integer",
                                         {QStringLiteral("UPDATE WFakNums SET foorosh = 9223372036854775807")},
                                         QStringLiteral("WFakNums"),
                                         QStringLiteral("foorosh"),
                                         QStringLiteral("akey"),
                                         QStringLiteral("1"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{"sale_counter_huge",
                                         {QStringLiteral("UPDATE WFakNums SET foorosh = 1e300")},
                                         QStringLiteral("WFakNums"),
                                         QStringLiteral("foorosh"),
                                         QStringLiteral("akey"),
                                         QStringLiteral("1"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{"sale_counter_infinite",
                                         {QStringLiteral("UPDATE WFakNums SET foorosh = 9e999")},
                                         QStringLiteral("WFakNums"),
                                         QStringLiteral("foorosh"),
                                         QStringLiteral("akey"),
                                         QStringLiteral("1"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{"sale_counter_a_text",
                                         {QStringLiteral("UPDATE WFakNums SET foorosh = 'abc'")},
                                         QStringLiteral("WFakNums"),
                                         QStringLiteral("foorosh"),
                                         QStringLiteral("akey"),
                                         QStringLiteral("1"),
                                         restoretext::notANumber},
                      ValueOutsideColumn{"unit_binary",
                                         {QStringLiteral("UPDATE anbar SET vahed1 = zeroblob(1000)")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("vahed1"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         restoretext::binaryData},
                      ValueOutsideColumn{"unit_wider_than_its_column",
                                         {QStringLiteral("UPDATE anbar SET vahed1 = '%1'").arg(kOneFiftyOne)},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("vahed1"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         [] { return restoretext::textTooLong(50); }},
                      // Larger than any row of the program's: never read into memory.
                      ValueOutsideColumn{"unit_of_five_megabytes",
                                         {QStringLiteral("UPDATE anbar SET vahed1 = printf('%.*c', 5000000, 'x')")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("vahed1"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         [] { return restoretext::textTooLong(50); }},
                      ValueOutsideColumn{"unit_with_a_nul",
                                         {QStringLiteral("UPDATE anbar SET vahed1 = 'a' || char(0) || 'b'")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("vahed1"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         restoretext::nulCharacter},
                      ValueOutsideColumn{"stock_binary",
                                         {QStringLiteral("UPDATE anbar SET tedad = x'01'")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("tedad"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         restoretext::binaryData},
                      ValueOutsideColumn{"stock_a_text",
                                         {QStringLiteral("UPDATE anbar SET tedad = 'abc'")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("tedad"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         restoretext::notANumber},
                      ValueOutsideColumn{"balance_infinite",
                                         {QStringLiteral("UPDATE mashkhas SET mondeh = -9e999 WHERE rowid = 1")},
                                         QStringLiteral("mashkhas"),
                                         QStringLiteral("mondeh"),
                                         QStringLiteral("code"),
                                         QStringLiteral("1"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{"balance_not_a_number",
                                         {QStringLiteral("UPDATE mashkhas SET mondeh = 'NaN' WHERE rowid = 1")},
                                         QStringLiteral("mashkhas"),
                                         QStringLiteral("mondeh"),
                                         QStringLiteral("code"),
                                         QStringLiteral("1"),
                                         restoretext::notANumber},
                      ValueOutsideColumn{"whole_number_beyond_its_type",
                                         {QStringLiteral("UPDATE anbar SET VATType = 3000000000")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("VATType"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("7"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{"fraction_in_a_whole_number",
                                         {QStringLiteral("UPDATE faktorl SET kalacode = 7.5")},
                                         QStringLiteral("faktorl"),
                                         QStringLiteral("kalacode"),
                                         QStringLiteral("mrowid"),
                                         QStringLiteral("1"),
                                         restoretext::notAWholeNumber},
                      ValueOutsideColumn{"key_beyond_its_type",
                                         {QStringLiteral("UPDATE anbar SET cod = 3000000000")},
                                         QStringLiteral("anbar"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("cod"),
                                         QStringLiteral("3000000000"),
                                         restoretext::numberOutOfRange},
                      ValueOutsideColumn{
                          "tax_identity_not_a_guid",
                          {QStringLiteral("INSERT INTO TaxTable (sn, invoiceIden, uuqid) VALUES (4, 1, 'no-guid')")},
                          QStringLiteral("TaxTable"),
                          QStringLiteral("uuqid"),
                          QStringLiteral("sn"),
                          QStringLiteral("4"),
                          restoretext::notAnIdentity}),
    [](const ::testing::TestParamInfo<ValueOutsideColumn>& info) { return std::string(info.param.name); });

// A key counter beyond what its keys can take would make every later key
// fail; one at the last key the column takes has no key left, and the
// program would write the next past the column's range (a backup no restore
// takes): both are refused naming the table. Values at the edges of their
// columns come back as they were.
TEST_F(SqliteRestoreTest, AKeyCounterBeyondItsKeysIsRefusedAndValuesAtTheEdgesComeBack) {
  // The UPDATE touches nothing but the counter of anbar, so the refusal can come from the counter
  // alone. Since refusalOf compares the books each time, the next file is tried on books that this
  // one left unchanged.
  const QString refusal = refusalOf(
      crafted(QStringLiteral("counter"), {QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775807 "
                                                         "WHERE name = 'anbar'")}));
  EXPECT_TRUE(refusal.contains(restoretext::keyCounterRefused(ltrIsolate(QStringLiteral("anbar")),
                                                              ltrIsolate(QStringLiteral("9223372036854775807")))))
      << refusal.toStdString();
  // 2147483647 is the largest 32-bit integer and the last key that cod takes. The key after it
  // would be 2147483648, and the refusal names both numbers with their digits grouped. It is a
  // different text from the one expected for the counter above.
  const QString full = refusalOf(
      crafted(QStringLiteral("full"), {QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'anbar'")}));
  EXPECT_TRUE(full.contains(keytext::counterPastColumn(ltrIsolate(QStringLiteral("anbar")),
                                                       ltrIsolate(QStringLiteral("cod")), QStringLiteral("2,147,483,648"),
                                                       QStringLiteral("2,147,483,647"))))
      << full.toStdString();

  // Counted in bytes the text would be over the 50 of its column; counted in characters it just
  // fills it. It also ends in a space, so trimming it on the way would show in the comparison
  // below.
  const QString fifty = QStringLiteral("بسته ").repeated(10);  // 50 characters, 90 bytes
  // The counter at 2147483646 still has one key left, 2147483647, so it is accepted where the one
  // above was not. The uuqid has the five groups of a GUID, with 8, 4, 4, 4 and 12 digits, unlike
  // the 'no-guid' refused earlier.
  const QString edges = crafted(
      QStringLiteral("edges"),
      {QStringLiteral("UPDATE WFakNums SET foorosh = 999999999999998"),
       QStringLiteral("UPDATE anbar SET vahed1 = '%1', tedad = '2.5', VATType = '2', ghymat = -99999999999999.999")
           .arg(fifty),
       QStringLiteral(
           "INSERT INTO TaxTable (sn, invoiceIden, uuqid) VALUES (4, 1, '8f14e45f-ceea-467f-a0e6-1a8c3c0d5f3b')"),
       QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483646 WHERE name = 'anbar'")});
  ScriptedMessages m;
  makeDatabaseBackup(db())->loadFrom(edges);
  // A restore that succeeds shows no message at all; a warning about one of these values would
  // fail here.
  EXPECT_EQ(m.shown(), QStringList());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums")).toLongLong(), 999999999999998LL);
  QSqlQuery q =
      db().query(QStringLiteral("SELECT vahed1, tedad, VATType, typeof(VATType), ghymat FROM anbar WHERE cod = 7"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), fifty);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
  EXPECT_EQ(q.value(2).toInt(), 2);
  // VATType was set as the quoted text '2'. An INTEGER column turns a text that reads as a whole
  // number into an integer, and typeof shows that the books hold it as one.
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("integer"));
  // Near 100000000000000 neighbouring doubles are 1/64 apart, so both literals are held as
  // -100000000000000. The check shows that the restore does not move the stored value, not that
  // its thousandths survive.
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), -99999999999999.999);
  // The rows alone would not give this number: SQLite raises the counter to the largest key
  // inserted, and no row here was given a key near it. The restore has to carry the counter over
  // itself.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'anbar'")).toLongLong(),
            2147483646LL);
}

// ---------------------------------------------------------------- in Persian

// A file of the program's tables whose texts are UTF-16.
QString utf16Backup(const QString& path) {
  sqlite3* file = nullptr;
  EXPECT_EQ(
      sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
      SQLITE_OK);
  // This has to come first, on a new file: SQLite fixes the encoding when the database is created
  // and ignores a later change. A copy of the program's backup could therefore not be turned into
  // UTF-16 this way.
  QStringList statements{QStringLiteral("PRAGMA encoding = 'UTF-16le'")};
  const Dialect sqlite(Engine::SQLite);
  // Tables come before the indexes, since CREATE INDEX needs its table. The definitions are the
  // program's own, which leaves the encoding as the thing to refuse.
  for (const TableDef& t : schemaTables()) statements << createTableSql(t, sqlite);
  for (const IndexDef& i : schemaIndexes()) statements << createIndexSql(i, sqlite);
  for (const ViewDef& v : schemaViews()) statements << createViewSql(v, sqlite);
  // The current layout number, so that the version gives no reason for a refusal.
  statements
      << QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('SchemaVersion', '%1')").arg(kSchemaVersion);
  // sqlite3_exec takes UTF-8 whatever the file's encoding is; SQLite converts the texts as it
  // stores them.
  for (const QString& sql : statements)
    EXPECT_EQ(sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
  sqlite3_close(file);
  return path;
}

TEST_F(SqliteRestoreTest, AFileTheProgramDidNotWriteIsToldInPersian) {
  struct Case {
    const char* name;
    // A function, so that each file is made inside the loop, under the trace that names its case.
    std::function<QString()> file;
    QString says;
  };
  const QString anbar = ltrIsolate(QStringLiteral("anbar"));
  const QList<Case> cases = {
      {"texts in UTF-16", [&] { return utf16Backup(dir_.filePath(QStringLiteral("utf16.acd"))); },
       restoretext::wrongEncoding(ltrIsolate(QStringLiteral("UTF-16le")))},
      {"a name stored twice where it is a key",
       [&] {
         // The index goes first, because it would refuse the second row. That row repeats the kala
         // and anbarnum of key 7 under key 9, and the refusal is expected to name 9, the later of
         // the two.
         return crafted(QStringLiteral("twice"),
                        {QStringLiteral("DROP INDEX ix_anbar_kala_anbarnum"),
                         QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, VATType) SELECT 9, kala, anbarnum, 0 "
                                        "FROM anbar WHERE cod = 7")});
       },
       restoretext::valueRepeated(
           anbar, ltrIsolate(QStringLiteral("kala, anbarnum")),
           restoretext::rowByKey(ltrIsolate(QStringLiteral("cod")), ltrIsolate(QStringLiteral("9"))))},
      {"no value where the program always writes one",
       [&] {
         // Storing the NULL takes three steps: read the definition, store it without NOT NULL,
         // then update the row.
         const QString path = crafted(QStringLiteral("empty"), {});
         QString sql = storedDefinition(path, QStringLiteral("anbar"));
         sql.replace(QStringLiteral("VATType INTEGER NOT NULL DEFAULT 0"), QStringLiteral("VATType INTEGER DEFAULT 0"));
         editBackupFile(path, {}, {{QStringLiteral("anbar"), sql}});
         // A call of its own, because editBackupFile runs statements before definitions: in one
         // call the UPDATE would still meet NOT NULL and fail. The new call also opens the file
         // afresh, so SQLite reads the loosened definition.
         editBackupFile(path, {QStringLiteral("UPDATE anbar SET VATType = NULL")});
         return path;
       },
       restoretext::valueMissing(
           anbar, ltrIsolate(QStringLiteral("VATType")),
           restoretext::rowByKey(ltrIsolate(QStringLiteral("cod")), ltrIsolate(QStringLiteral("7"))))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString refusal = refusalOf(c.file());
    EXPECT_TRUE(refusal.contains(c.says)) << refusal.toStdString();
    // Pieces of SQLite's own English errors: a broken constraint, an attached file with another
    // text encoding, and a locked file. The last two could also come from the way a restore reads
    // the file, whatever is wrong in it.
    for (const char* english : {"constraint failed", "attached databases", "database is locked"})
      EXPECT_FALSE(refusal.contains(QLatin1String(english))) << refusal.toStdString();
  }
}

}  // namespace
