// The rows every main database holds, and their rebuild.

#include <gtest/gtest.h>

#include <QSet>

#include "books/schema/default_rows.h"
#include "books/stored_words.h"
#include "schema_test_support.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Tables that hold default rows, and the person tables the rebuild touches.
const QStringList kDefaultTables = {
    QStringLiteral("anums"),  QStringLiteral("asandooghs"), QStringLiteral("gooroh"),   QStringLiteral("WSHNames"),
    QStringLiteral("mashkhas"), QStringLiteral("unos"),     QStringLiteral("WFakNums"), QStringLiteral("obank"),
    QStringLiteral("Province"), QStringLiteral("City"),     QStringLiteral("mainOffices"), QStringLiteral("ashkhas"),
    QStringLiteral("faktor01")};

// Reads the rows of each listed table under the table's name, so that two states of the database
// can be compared. A table outside the list is not seen here and needs its own query, as bfaktor01
// gets below.
QMap<QString, QStringList> snapshot(Database& db) {
  QMap<QString, QStringList> s;
  for (const QString& t : kDefaultTables) s.insert(t, tableRows(db, t));
  return s;
}

void expectSame(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b) {
  // Walks the fixed list, not the keys of one map, so a table that one side lacks shows up as an
  // empty list against rows. Each differing table is reported by name.
  for (const QString& t : kDefaultTables) EXPECT_EQ(a.value(t), b.value(t)) << "table " << t.toStdString();
}

// Rebuilds with untouched options, for the tests that look only at the rows.
void rebuild(Database& db) { rebuildDefaultRows(db, DefaultRowsOptions{}); }

}  // namespace

// The fixture hands over a database whose default rows are already in place, which is why the
// first test looks them up without a rebuild, and others delete rows before they call one.
class DefaultRowsTest : public EngineTest {};

TEST_P(DefaultRowsTest, NewDatabaseHoldsTheDefaultRows) {
  Database& d = db();
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT sanname FROM asandooghs WHERE akey=1 AND sanMj=0")).toString(),
            words::defaultCashBoxName());
  // With the values in the WHERE clause one count checks two things: the row exists under key 1
  // and its counters are zero. A counter with another value would give 0 instead of 1.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM anums WHERE akey=1 AND ghabznum='0' AND faknums='0'")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM unos WHERE kno=1 AND czamin=0 AND cvahed=0")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM WFakNums WHERE akey=1 AND kharid=0 AND foorosh=0 "
                                    "AND marjooeas=0 AND marjooebe=0")).toInt(),
            1);

  // The groups keep the keys written for them; the marketer type comes after.
  const QList<QStringList> groups = {
      {words::groupGoods(), words::groupAll()},         {words::groupPersons(), words::groupAll()},
      {words::groupExpense(), words::expenseDiscount()}, {words::groupExpense(), words::expenseBank()},
      {words::groupGoods(), words::goodsServices()},    {words::groupGoods(), words::goodsIncome()},
      {words::groupExpense(), words::expenseRowDiscount()}};
  // Codes run from 1 and the list from 0, so entry i belongs to code i + 1: entry 3, the bank
  // expense, is code 4. ASSERT stops the test at a missing group, because a query without a row
  // has no values to compare.
  for (int i = 0; i < groups.size(); ++i) {
    QSqlQuery q = d.query(QStringLiteral("SELECT kind, esm FROM gooroh WHERE code=?"), {i + 1});
    ASSERT_TRUE(q.next()) << "group " << i + 1;
    EXPECT_EQ(q.value(0).toString(), groups[i][0]);
    EXPECT_EQ(q.value(1).toString(), groups[i][1]);
  }
  // This group is found by kind and name, as its key comes from the database and is only known to
  // lie past the seven written ones.
  EXPECT_GT(d.scalar(QStringLiteral("SELECT code FROM gooroh WHERE kind=? AND esm=?"),
                     {words::groupExpense(), words::expenseMarketer()})
                .toInt(),
            7);
  // The goods group with stock an article needs.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind=? AND esm=?"),
                     {words::groupGoods(), words::goodsFirstGroup()})
                .toInt(),
            1);
  // Seven groups with fixed codes, the marketer type and the first goods group make 9. An extra
  // group would slip past the lookups by code and name, but not past this total.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM gooroh")).toInt(), 9);

  // The default person, both halves.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT shname FROM WSHNames WHERE shcode=1")).toString(), words::personDefault());
  QSqlQuery p = d.query(QStringLiteral("SELECT esm, mondeh, gooroh, tarikh, saghf, address FROM mashkhas WHERE code=1"));
  ASSERT_TRUE(p.next());
  EXPECT_EQ(p.value(0).toString(), words::personDefault());
  EXPECT_EQ(p.value(1).toDouble(), 0.0);
  EXPECT_EQ(p.value(2).toString(), words::groupAll());
  EXPECT_EQ(p.value(3).toString(), words::defaultPersonDateTime());
  EXPECT_EQ(p.value(5).toString(), QStringLiteral("فاکتور بدون نام، ثبت شده در حساب شخص پیش فرض سیستم"));

  // The shared bank names.
  QSqlQuery b = d.query(QStringLiteral("SELECT esm, bank, shoomarehch, shhesab FROM obank"));
  QStringList banks;
  // The query asks for no order, so the names are gathered here and both lists are sorted before
  // they are compared. Lists, unlike sets, keep a bank name written twice visible.
  while (b.next()) {
    EXPECT_EQ(b.value(0).toString(), words::personDefault());
    EXPECT_EQ(b.value(2).toString(), QStringLiteral("0"));
    EXPECT_EQ(b.value(3).toString(), QStringLiteral("0"));
    banks << b.value(1).toString();
  }
  QStringList expected = words::defaultBankNames();
  std::sort(banks.begin(), banks.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(banks, expected);

  // The default tax location.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT proviceName FROM Province WHERE provinceId=17")).toString(),
            words::defaultProvinceName());
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT CityName FROM City WHERE CityId=1701000 AND provinceId=17")).toString(),
            words::defaultCityName());
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT EdareKolName FROM mainOffices WHERE EdareKolCode=17 AND ostanCode=17")).toString(),
            words::defaultProvinceName());
}

TEST_P(DefaultRowsTest, RebuildTwiceChangesNothingButEmptyNamesAndSaysItIsDone) {
  Database& d = db();
  // One row with an empty name and, next, one with NULL: both count as unnamed and must be filled,
  // which is why two are expected afterwards.
  d.exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode) VALUES (1,'a','')"));
  d.exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode) VALUES (2,'a',NULL)"));
  d.exec(planted, QStringLiteral("INSERT INTO bfaktor01 (fakcode,esmcode) VALUES (3,'')"));
  // This row already has a name, and the fill has to leave it alone.
  d.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode,esmcode) VALUES (4,?)"), {QStringLiteral("x")});
  // Taken after the planting, so a difference from the later snapshot can only come from the
  // rebuild.
  const auto before = snapshot(d);

  ScriptedMessages messages;
  DefaultRowsOptions options;
  options.showDoneMessage = true;
  rebuildDefaultRows(d, options);
  const auto once = snapshot(d);
  // The second run meets tables that the first has completed. A rebuild that inserted without
  // looking would add rows here or fail on a key.
  rebuildDefaultRows(d, options);
  expectSame(once, snapshot(d));
  // One message for each run: the second reports that it is done although it had nothing left to
  // add.
  EXPECT_EQ(messages.shown().size(), 2);
  EXPECT_TRUE(messages.wasShown(rebuildDoneMessage()));

  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE esmcode=?"), {words::emptyNameFill()}).toInt(), 2);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT esmcode FROM bfaktor01 WHERE fakcode=3")).toString(), words::emptyNameFill());
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT esmcode FROM faktor01 WHERE fakcode=4")).toString(), QStringLiteral("x"));
  // The filled names change ashkhas on purpose, so it is left out. faktor01 stays in, because its
  // planted row had a name and must come through unchanged.
  for (const QString& t : kDefaultTables) {
    if (t != QLatin1String("ashkhas")) {
      EXPECT_EQ(before.value(t), once.value(t)) << t.toStdString();
    }
  }
}

// The first goods group comes back with a rebuild only where no group with
// stock is left; one the user renamed beside a group of his own stays away.
TEST_P(DefaultRowsTest, TheFirstGoodsGroupReturnsOnlyWhereNoGroupKeepsStock) {
  Database& d = db();
  // Searches by the default name, so a renamed first group counts as gone here even though its row
  // is still in the table.
  auto firstGroups = [&] {
    return d.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind=? AND esm=?"),
                    {words::groupGoods(), words::goodsFirstGroup()})
        .toInt();
  };
  // Under its new name this is still a goods group that keeps stock, so the rebuild must not add
  // the default one beside it and the count stays 0.
  d.exec(planted, QStringLiteral("UPDATE gooroh SET esm=? WHERE kind=? AND esm=?"),
         {QStringLiteral("لبنیات"), words::groupGoods(), words::goodsFirstGroup()});
  rebuild(d);
  EXPECT_EQ(firstGroups(), 0);
  // With the renamed row gone, the goods groups left are codes 1, 5 and 6 (all, services, income).
  // None of them counts as a group with stock, so the default one returns. The run after that
  // finds it and adds no second.
  d.exec(planted, QStringLiteral("DELETE FROM gooroh WHERE esm=?"), {QStringLiteral("لبنیات")});
  rebuild(d);
  EXPECT_EQ(firstGroups(), 1);
  rebuild(d);
  EXPECT_EQ(firstGroups(), 1);
}

// Keys written by the rebuild are never handed out again by the database.
TEST_P(DefaultRowsTest, RowsInsertedLaterGetKeysPastTheWrittenOnes) {
  Database& d = db();
  // Drops the groups whose keys came from the database and keeps the seven written ones, so the
  // rebuild has to ask for a new key in a table with written keys. In PostgreSQL an insert with an
  // explicit key does not move the column's sequence, which could then hand out a key already in
  // use.
  d.exec(planted, QStringLiteral("DELETE FROM gooroh WHERE code > 7"));
  rebuild(d);
  const qint64 marketer = d.scalar(QStringLiteral("SELECT code FROM gooroh WHERE esm=?"), {words::expenseMarketer()})
                              .toLongLong();
  EXPECT_GT(marketer, 7);
  const qint64 next = d.insertReturningKey(planted, QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"),
                                           {words::groupGoods(), QStringLiteral("g")}, QStringLiteral("code"));
  EXPECT_GT(next, marketer);
  // The same for tables whose default row was written with key 1: the next row must get a later
  // key. A sequence still at its start would offer 1 again and collide.
  EXPECT_GT(d.insertReturningKey(planted, QStringLiteral("INSERT INTO asandooghs (sanname) VALUES ('s2')"), {},
                                 QStringLiteral("akey")),
            1);
  EXPECT_GT(d.insertReturningKey(planted, QStringLiteral("INSERT INTO WSHNames (shname) VALUES ('p2')"), {},
                                 QStringLiteral("shcode")),
            1);
  EXPECT_GT(d.insertReturningKey(planted, QStringLiteral("INSERT INTO WFakNums (kharid) VALUES (0)"), {}, QStringLiteral("akey")),
            1);
}

// A tax-location routine that fills the tables keeps the default location out.
TEST_P(DefaultRowsTest, DefaultTaxLocationOnlyWhereTheTablesAreNotAllFilled) {
  Database& d = db();
  // An imported list stays as it is: the default does not join it.
  for (const char* t : {"City", "Province", "mainOffices"}) d.exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t));
  d.exec(planted, QStringLiteral("INSERT INTO Province VALUES (1,'p')"));
  d.exec(planted, QStringLiteral("INSERT INTO City VALUES (101,1,'c')"));
  d.exec(planted, QStringLiteral("INSERT INTO mainOffices (EdareKolCode,EdareKolName,ostanCode) VALUES (1,'o',1)"));
  int calls = 0;
  DefaultRowsOptions options;
  // This routine only counts its calls. What keeps the default location out is therefore the three
  // planted rows, not anything written here.
  options.taxLocations = [&](Database&) { ++calls; };
  rebuildDefaultRows(d, options);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM Province")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM Province WHERE provinceId=17")).toInt(), 0);

  // Empty tables get the default; a failing persons' routine does not stop
  // the rebuild.
  for (const char* t : {"City", "Province", "mainOffices"}) d.exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t));
  // Removed so that its return, in the same run as the throw below, shows that the rebuild also
  // completed its other rows.
  d.exec(planted, QStringLiteral("DELETE FROM unos"));
  // Here it is the tax-location routine that throws. The AppError must not leave
  // rebuildDefaultRows, and the emptied tables still have to receive the default location.
  options.taxLocations = [](Database&) { throw AppError(QStringLiteral("failed")); };
  rebuildDefaultRows(d, options);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM Province WHERE provinceId=17")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM City WHERE CityId=1701000")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM mainOffices WHERE EdareKolCode=17")).toInt(), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM unos")).toInt(), 1);
}

TEST_P(DefaultRowsTest, PhotoStudioDefaultsRunOnlyInThatEditionAndTheirErrorsAreIgnored) {
  int calls = 0;
  DefaultRowsOptions options;
  // Counts before it throws, so the test can tell a routine that was not called from one whose
  // error was swallowed.
  options.ensurePhotoStudioDefaults = [&](Database&) {
    ++calls;
    throw AppError(QStringLiteral("no"));
  };
  rebuildDefaultRows(db(), options);
  // Setting the callback is not enough to run it: the mode flag is off unless the caller turns it
  // on.
  EXPECT_EQ(calls, 0);
  options.photoStudioMode = true;
  // The cash box goes before the second run, and its return shows that the throw did not cost the
  // rebuild its own rows.
  db().exec(planted, QStringLiteral("DELETE FROM asandooghs"));
  rebuildDefaultRows(db(), options);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM asandooghs WHERE akey=1")).toInt(), 1);
}

// A TEST_P body runs only through an instantiation; this line gives the tests above their engines.
INSTANTIATE_ENGINES(DefaultRowsTest);

// ----------------------------------- a missing default row comes back alone

struct MissingRowCase {
  std::string name;
  // Run in this order before the rebuild: one statement where a single row is lost, several where
  // rows in different tables go together.
  QStringList remove;
};

class MissingDefaultRowTest : public EngineCaseTest<MissingRowCase> {};

// Whatever default rows were lost, the rebuild brings back exactly those and
// leaves every other row as it was.
TEST_P(MissingDefaultRowTest, ComesBackAndNothingElseChanges) {
  // The new database is the model. After the loss and the rebuild the listed tables must equal it
  // again, which catches a row that returns with other values as well as one that stays away.
  const auto complete = snapshot(db());
  for (const QString& sql : param().remove) db().exec(planted, sql);
  rebuild(db());
  expectSame(complete, snapshot(db()));
}

// The default person is lost in three ways, its account, its key row or both, since either half
// has to return beside the one still there. The bank case takes the name that min(bank) finds, so
// it needs no name spelled out. The tax location loses its three tables together.
const std::vector<MissingRowCase> kMissingRowCases = {
    {"cashBox", {QStringLiteral("DELETE FROM asandooghs WHERE akey=1")}},
    {"personAccountOnly", {QStringLiteral("DELETE FROM mashkhas WHERE code=1")}},
    {"personKeyRowOnly", {QStringLiteral("DELETE FROM WSHNames WHERE shcode=1")}},
    {"personBothHalves", {QStringLiteral("DELETE FROM mashkhas WHERE code=1"), QStringLiteral("DELETE FROM WSHNames")}},
    {"invoiceCounters", {QStringLiteral("DELETE FROM WFakNums")}},
    {"receiptAndProjectCounters", {QStringLiteral("DELETE FROM anums"), QStringLiteral("DELETE FROM unos")}},
    {"oneGroup", {QStringLiteral("DELETE FROM gooroh WHERE code=4")}},
    {"sharedBankName", {QStringLiteral("DELETE FROM obank WHERE bank IN (SELECT min(bank) FROM obank)")}},
    {"taxLocation",
     {QStringLiteral("DELETE FROM City"), QStringLiteral("DELETE FROM Province"),
      QStringLiteral("DELETE FROM mainOffices")}},
};

INSTANTIATE_ENGINE_CASES(MissingDefaultRowTest, MissingRowCase, kMissingRowCases);

// The default person's halves stay a pair: when its key row is taken by
// another name, its account is not added on its own either.
class DefaultPersonPairTest : public EngineTest {};

TEST_P(DefaultPersonPairTest, HalfAPairIsNeverLeftBehind) {
  Database& d = db();
  // The account goes, and key 1 in WSHNames then passes to another name. Adding the default
  // account under code 1 now would tie it to that other person, so the rebuild has to leave both
  // as they are: no account, and the name still other.
  d.exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE code=1"));
  d.exec(planted, QStringLiteral("UPDATE WSHNames SET shname=? WHERE shcode=1"), {QStringLiteral("other")});
  rebuild(d);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE code=1")).toInt(), 0);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT shname FROM WSHNames WHERE shcode=1")).toString(), QStringLiteral("other"));
}

INSTANTIATE_ENGINES(DefaultPersonPairTest);
