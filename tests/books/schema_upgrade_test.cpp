// The structure upgrade, from the starting layout to the current one.

#include <gtest/gtest.h>

#include <tuple>

#include "books/schema/own_objects_texts.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/schema_test_support.h"
#include "support/starting_database.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class SchemaUpgradeTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (skipEngine(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    old_ = std::make_unique<ScratchDatabase>(GetParam(), true);
  }
  Database& db() { return old_->db(); }

  // A few rows of an earlier version's data.
  void fillOldRows() {
    db().exec(planted, "INSERT INTO anbar (kala, tedad, gooroh, anbarnum) VALUES (?, 5, ?, '0')", {QStringLiteral("قند"), QStringLiteral("خوراکی")});
    db().exec(planted, "INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh) VALUES (5, ?, 1, 'x', '1402/01/01-10:00:00')",
              {QStringLiteral("فروش")});
    db().exec(planted, "INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode) "
              "VALUES (5, 1, ?, 'a', 1, 10, 12, 'u', 1)",
              {QStringLiteral("فروش")});
    db().exec(planted, "INSERT INTO tghest (fakid, shid, tarikh, mablagh, nov) VALUES (5, 1, '99/01/15', 100, 'x')");
    db().exec(planted, "INSERT INTO tghest (fakid, shid, tarikh, mablagh, nov) VALUES (5, 1, '__/__/__', 100, 'x')");
    // The default person with the empty address of earlier versions, and a
    // person whose address is also empty.
    db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (1, '0', 0, '')");
    db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (2, 'b', 0, '')");
  }

  std::unique_ptr<ScratchDatabase> old_;
};

TEST_P(SchemaUpgradeTest, StartingDatabaseBecomesTheCurrentLayoutOnce) {
  fillOldRows();
  EXPECT_EQ(recordedSchemaVersion(db()), 0);

  const SchemaUpgradeResult first = upgradeSchema(db());
  ASSERT_TRUE(first.ok) << first.failedStep.toStdString() << ": " << first.error.toStdString();
  EXPECT_FALSE(first.changes.isEmpty());
  EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  EXPECT_EQ(PrefMngStore(db()).readInt("COMPMOADIAN", 0), 20003);

  FreshDatabase fresh(GetParam());
  const Catalogue want = readCatalogue(fresh.db());
  const Catalogue got = readCatalogue(db());
  EXPECT_EQ(got.columns, want.columns);
  EXPECT_EQ(got.indexes, want.indexes);
  EXPECT_EQ(got.views, want.views);
  EXPECT_EQ(indexColumns(db()), indexColumns(fresh.db()));
  // SQLite keeps the declared type it was created with and enforces no width;
  // the server must have every type and width of a new database.
  if (GetParam() == Engine::PostgreSQL) {
    EXPECT_EQ(columnTypes(db()), columnTypes(fresh.db()));
  }

  // The old rows carry the new columns' values.
  EXPECT_EQ(db().scalar("SELECT invIden FROM faktor01 WHERE fakcode = 5").toInt(), 5);
  EXPECT_EQ(db().scalar("SELECT VATVal FROM faktorl WHERE fakcode = 5").toDouble(), 0.0);
  EXPECT_EQ(tableRows(db(), "tghest").join('\n').count("1399/01/15"), 1);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM tghest WHERE tarikh = '____/__/__'").toInt(), 1);
  // The default person's address says what it is for; nobody else's changes.
  EXPECT_EQ(db().scalar("SELECT address FROM mashkhas WHERE esm = '0'").toString(),
            QStringLiteral("فاکتور بدون نام، ثبت شده در حساب شخص پیش فرض سیستم"));
  EXPECT_EQ(db().scalar("SELECT address FROM mashkhas WHERE esm = 'b'").toString(), QString());
  // An address the user wrote for it stays.
  db().exec(planted, "UPDATE mashkhas SET address = 'تهران' WHERE esm = '0'");
  // Two rows of the same article, price and unit in one invoice: the row key
  // now holds the row number that tells them apart.
  db().exec(planted, "INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode) "
            "VALUES (5, 1, ?, 'a', 1, 10, 12, 'u', 1)",
            {QStringLiteral("فروش")});

  // A second run finds nothing to do and changes no row.
  QMap<QString, QStringList> before;
  for (const QString& t : QStringList{"tghest", "faktor01", "faktorl", "anbar", "Pref_Mng", "mashkhas"})
    before[t] = tableRows(db(), t);
  const SchemaUpgradeResult second = upgradeSchema(db());
  ASSERT_TRUE(second.ok) << second.error.toStdString();
  EXPECT_TRUE(second.changes.isEmpty()) << second.changes.join(", ").toStdString();
  for (auto it = before.cbegin(); it != before.cend(); ++it) EXPECT_EQ(tableRows(db(), it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(readCatalogue(db()).columns, want.columns);

  // A new database is already current.
  const SchemaUpgradeResult onFresh = upgradeSchema(fresh.db());
  ASSERT_TRUE(onFresh.ok) << onFresh.error.toStdString();
  EXPECT_TRUE(onFresh.changes.isEmpty()) << onFresh.changes.join(", ").toStdString();
}

// Rows an older program left twice, which the new unique indexes refuse, are
// merged first: the month totals of row discounts add up, and the rows of two
// opening-stock invoices move under the first.
TEST_P(SchemaUpgradeTest, RowsTheNewUniqueIndexesRefuseAreMergedFirst) {
  const QString discount = QStringLiteral("تخفیف ردیفی");
  const QString paid = QStringLiteral("پرداختی");
  const QString opening = QStringLiteral("موجودی اولیه_");
  for (const auto& [code, amount] : {std::pair{-3, 100.0}, std::pair{-5, 40.0}, std::pair{-4, 2.5}})
    db().exec(planted, "INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
              "VALUES (?, ?, 0, 0, ?, '1403/02/01-00:00:00', 'x', 0, ?)",
              {code, discount, amount, paid});
  db().exec(planted, "INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
            "VALUES (-9, ?, 0, 0, 7, '1403/03/01-00:00:00', 'x', 0, ?)",
            {discount, paid});
  for (const auto& [fakcode, faknum, total] : {std::tuple{11, 1, 300.0}, std::tuple{12, 2, 50.0}}) {
    db().exec(planted, "INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd) "
              "VALUES (?, ?, ?, ?, '1402/01/01-10:00:00', ?, ?)",
              {fakcode, QStringLiteral("خرید"), faknum, opening, total, total});
    db().exec(planted, "INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode, esm) "
              "VALUES (?, ?, ?, 'a', 1, ?, ?, 'u', ?, ?)",
              {fakcode, faknum, QStringLiteral("خرید"), total, total, fakcode, opening});
  }
  const SchemaUpgradeResult r = upgradeSchema(db());
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(db().scalar("SELECT count(*) FROM hazineh WHERE kind = ? AND tarikh = '1403/02/01-00:00:00'", {discount})
                .toInt(),
            1);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mablagh FROM hazineh WHERE code = -3").toDouble(), 142.5);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mablagh FROM hazineh WHERE code = -9").toDouble(), 7);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM faktor01 WHERE esmcode = ?", {opening}).toInt(), 1);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT ghymatkolyfkh FROM faktor01 WHERE fakcode = 11").toDouble(), 350);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM faktorl WHERE fakcode = 11 AND faknum = 1").toInt(), 2);
  // Now the database keeps them single.
  EXPECT_THROW(db().exec(planted, "INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
                         "VALUES (-20, ?, 0, 0, 1, '1403/02/01-00:00:00', 'x', 0, ?)",
                         {discount, paid}),
               DbError);
}

// An older photo installation: the price list's purchase-side price under
// the column "res1", and a service's price of a type and size and a customer
// name stored twice. The column gets its name with its values, one row of
// each key stays (the larger prices), and the new indexes keep them single.
TEST_P(SchemaUpgradeTest, PhotoPriceListAndNamesBecomeOneRowPerKey) {
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  d.execRaw(QStringLiteral("DROP INDEX ix_ANovAn_key"));
  d.execRaw(QStringLiteral("DROP INDEX ix_AAshkhas_esm"));
  d.execRaw(QStringLiteral("ALTER TABLE ANovAn RENAME COLUMN ghk TO res1"));
  const QString color = QStringLiteral("رنگي");
  for (const auto& [sale, purchase] : {std::pair{1000.0, 0.0}, std::pair{1200.0, 700.0}})
    d.exec(planted, "INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, res1) VALUES (3, ?, '10*15', ?, ?)", {color, sale, purchase});
  d.exec(planted, "INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, res1) VALUES (3, ?, '13*18', 5, 6)", {color});
  for (int i = 0; i < 2; ++i) d.exec(planted, "INSERT INTO AAshkhas (esm) VALUES (?)", {QStringLiteral("مریم")});
  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(d.scalar("SELECT count(*) FROM ANovAn").toInt(), 2);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT ghymat FROM ANovAn WHERE andazeh = '10*15'").toDouble(), 1200);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT ghk FROM ANovAn WHERE andazeh = '10*15'").toDouble(), 700);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT ghk FROM ANovAn WHERE andazeh = '13*18'").toDouble(), 6);
  EXPECT_EQ(d.scalar("SELECT count(*) FROM AAshkhas").toInt(), 1);
  EXPECT_THROW(d.exec(planted, "INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, ghk) VALUES (3, ?, '13*18', 0, 0)", {color}),
               DbError);
  EXPECT_THROW(d.exec(planted, "INSERT INTO AAshkhas (esm) VALUES (?)", {QStringLiteral("مریم")}), DbError);
  const SchemaUpgradeResult again = upgradeSchema(d);
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(", ").toStdString();
}

// The percent key's index of an older program let the default percent
// repeat: the copies go, the row written last stays, and the index made
// again keeps the key single; the reports' indexes come too.
TEST_P(SchemaUpgradeTest, RepeatedPercentKeysAreMergedAndTheKeyIndexIsRenewed) {
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  d.execRaw(QStringLiteral("DROP INDEX ix_MarketerPercent"));
  d.execRaw(QStringLiteral("DROP INDEX ix_InvoiceMarketer_marketerId"));
  d.execRaw(QStringLiteral("CREATE UNIQUE INDEX ix_MarketerPercent ON M_Marketer_Percent (articleId, marketerId)"));
  for (double p : {3.0, 4.0}) d.exec(planted, "INSERT INTO M_Marketer_Percent (percent) VALUES (?)", {p});
  for (double p : {5.0, 6.0}) d.exec(planted, "INSERT INTO M_Marketer_Percent (articleId, percent) VALUES (9, ?)", {p});
  d.exec(planted, "INSERT INTO M_Marketer_Percent (articleId, marketerId, percent) VALUES (9, 2, 7)");
  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(tableRows(d, "M_Marketer_Percent").size(), 3);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT percent FROM M_Marketer_Percent WHERE articleId IS NULL").toDouble(), 4);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT percent FROM M_Marketer_Percent WHERE articleId = 9 AND marketerId IS NULL").toDouble(), 6);
  EXPECT_THROW(d.exec(planted, "INSERT INTO M_Marketer_Percent (percent) VALUES (1)"), DbError);
  EXPECT_TRUE(readCatalogue(d).indexes.contains(QStringLiteral("ix_invoicemarketer_marketerid")));
  // Renewed once: a second run has nothing to do.
  const SchemaUpgradeResult again = upgradeSchema(d);
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(", ").toStdString();
}

// A partner an older program let in twice becomes one row with the shares
// added; the key then keeps the partner single.
TEST_P(SchemaUpgradeTest, RepeatedPartnersOfAProjectBecomeOneRow) {
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  d.execRaw(QStringLiteral("DROP INDEX ix_ushoraka_prjid_shid"));
  for (const auto& [prjid, share] : {std::pair{1, 30.0}, std::pair{1, 20.0}, std::pair{2, 10.0}})
    d.exec(planted, "INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, 7, ?)", {prjid, share});
  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(d.scalar("SELECT count(*) FROM ushoraka WHERE prjid = 1").toInt(), 1);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT darsad FROM ushoraka WHERE prjid = 1 AND shid = 7").toDouble(), 50);
  EXPECT_DOUBLE_EQ(d.scalar("SELECT darsad FROM ushoraka WHERE prjid = 2 AND shid = 7").toDouble(), 10);
  EXPECT_THROW(d.exec(planted, "INSERT INTO ushoraka (prjid, shid, darsad) VALUES (2, 7, 5)"), DbError);
  const SchemaUpgradeResult again = upgradeSchema(d);
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(", ").toStdString();
}

// A database of the layout before the photo lists' indexes gets them, with
// its receipts kept, and records the new layout.
TEST_P(SchemaUpgradeTest, PhotoReceiptIndexesComeWithTheNewLayout) {
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  const QStringList added = {"ix_afish_tarikhv_saatv", "ix_afish_tanjam", "ix_afishdet_fid"};
  for (const QString& name : added) d.execRaw(QStringLiteral("DROP INDEX ") + name);
  PrefMngStore(d).writeInt(schemaVersionKey(), kSchemaVersion - 1);
  d.exec(planted, "INSERT INTO AFish (FNum, tarikhv, saatv, KHF, tanjam) VALUES ('1', '1403/02/10', '10:00:00', ?, '1403/02/12')",
         {QStringLiteral("فروش")});
  d.exec(planted, "INSERT INTO AFishDet (FID, KalaID, tedad) SELECT FID, 1, 2 FROM AFish");

  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  const QStringList indexes = readCatalogue(d).indexes;
  for (const QString& name : added) EXPECT_TRUE(indexes.contains(name)) << name.toStdString();
  EXPECT_EQ(indexColumns(d), indexColumns(FreshDatabase(GetParam()).db()));
  EXPECT_EQ(recordedSchemaVersion(d), kSchemaVersion);
  EXPECT_EQ(d.scalar("SELECT tedad FROM AFishDet").toDouble(), 2);
  const SchemaUpgradeResult again = upgradeSchema(d);
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(", ").toStdString();
}

TEST_P(SchemaUpgradeTest, ScriptsComeOnlyFromTheProgram) {
  EXPECT_THROW(runScriptFile(db(), "/tmp/upgrade_data.sql"), AppError);
  EXPECT_THROW(runScriptFile(db(), "upgrade_data.sql"), AppError);
}

// The stock price net of VAT that an earlier layout kept to three places on
// the server becomes a floating-point number, its rows as they were; on
// SQLite the stored value was never cut and nothing changes.
TEST_P(SchemaUpgradeTest, StockPriceOfAYearKeepsItsFullValue) {
  FreshDatabase current(GetParam());
  Database& d = current.db();
  const QString year =
      QString::number(d.insertReturningKey(planted, QStringLiteral("INSERT INTO NYYearInfo (yearName, startDate, isActive) "
                                                          "VALUES ('1403', '1403/01/01-00:00:00', 1)"),
                                           {}, QStringLiteral("aKey")));
  const qint64 article = d.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, anbarnum) VALUES ('a', 3, 1000, '1')"), {},
      QStringLiteral("cod"));
  if (GetParam() == Engine::PostgreSQL) {
    d.execRaw(QStringLiteral("ALTER TABLE NYInvenVal ALTER COLUMN avgBuyPrice TYPE NUMERIC(18,3)"));
    d.clearStatementCache();
  }
  d.exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (?, ?, 3, 917.431)"),
         {year.toLongLong(), article});

  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(r.changes.join(QLatin1Char(',')).contains(QStringLiteral("avgBuyPrice")), GetParam() == Engine::PostgreSQL)
      << r.changes.join(", ").toStdString();
  FreshDatabase fresh(GetParam());
  EXPECT_EQ(columnTypes(d), columnTypes(fresh.db()));
  EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT avgBuyPrice FROM NYInvenVal")).toDouble(), 917.431);
  d.exec(planted, QStringLiteral("UPDATE NYInvenVal SET avgBuyPrice = ?"), {1000 / 1.09});
  EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT avgBuyPrice FROM NYInvenVal")).toDouble(), 1000 / 1.09);
}

// The layout before a year's stock, cash and bank rows were the year's
// alone: they went with the goods row, cash box or bank they name, so that a
// delete in a later year rewrote a closed year's figures. The upgrade takes
// those references away; the rows and the key counters stay, and a delete
// then leaves the rows.
TEST_P(SchemaUpgradeTest, YearRowsNoLongerGoWithWhatTheyName) {
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  struct OldReference {
    const char* table;
    const char* column;
    const char* refTable;
    const char* refColumn;
  };
  for (const OldReference& old : {OldReference{"NYInvenVal", "kalaId", "anbar", "cod"},
                                  OldReference{"NYCashHolders", "holderId", "asandooghs", "akey"},
                                  OldReference{"NYBanks", "bankId", "bank", "code"}}) {
    TableDef t = *findTable(QString::fromLatin1(old.table));
    t.foreignKeys << ForeignKeyDef{{QString::fromLatin1(old.column)}, QString::fromLatin1(old.refTable),
                                   {QString::fromLatin1(old.refColumn)}, true};
    d.execRaw(QStringLiteral("DROP TABLE ") + t.name);
    for (const QString& sql : createTableSql(t, d.dialect())) d.execRaw(sql);
  }
  d.clearStatementCache();
  PrefMngStore(d).writeInt(schemaVersionKey(), kSchemaVersion - 1);
  const QMap<QString, QString> current = foreignKeys(FreshDatabase(GetParam()).db());
  ASSERT_NE(foreignKeys(d), current);

  d.exec(planted, "INSERT INTO NYYearInfo (aKey, yearName, startDate, isActive) VALUES (50, '1403', '1403/01/01-00:00:00', 1)");
  d.exec(planted, "INSERT INTO anbar (cod, kala, anbarnum) VALUES (60, 'a', 'w')");
  d.exec(planted, "INSERT INTO asandooghs (akey, sanname, sanMj) VALUES (7, 'second', 0)");
  d.exec(planted, "INSERT INTO bank (code, Esmbank) VALUES (70, 'b')");
  const QStringList snapshots = {"NYInvenVal", "NYCashHolders", "NYBanks"};
  QMap<QString, qint64> lastKey;
  for (int i = 0; i < 3; ++i) {
    lastKey["NYInvenVal"] = d.insertReturningKey(planted, 
        "INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (50, 60, 3, 200)", {}, "aKey");
    lastKey["NYCashHolders"] =
        d.insertReturningKey(planted, "INSERT INTO NYCashHolders (yearId, holderId, amount) VALUES (50, 7, 70)", {}, "aKey");
    lastKey["NYBanks"] =
        d.insertReturningKey(planted, "INSERT INTO NYBanks (yearId, bankId, amount) VALUES (50, 70, 7000)", {}, "aKey");
  }
  // The last keys handed out belong to rows no longer there.
  for (const QString& t : snapshots) d.exec(planted, QStringLiteral("DELETE FROM %1 WHERE aKey = ?").arg(t), {lastKey[t]});
  QMap<QString, QStringList> rows;
  for (const QString& t : snapshots) rows[t] = tableRows(d, t);

  const SchemaUpgradeResult r = upgradeSchema(d);
  ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
  EXPECT_EQ(foreignKeys(d), current);
  EXPECT_EQ(recordedSchemaVersion(d), kSchemaVersion);
  EXPECT_EQ(readCatalogue(d).columns, readCatalogue(FreshDatabase(GetParam()).db()).columns);
  for (const QString& t : snapshots) EXPECT_EQ(tableRows(d, t), rows[t]) << t.toStdString();

  d.exec(planted, "DELETE FROM anbar WHERE cod = 60");
  d.exec(planted, "DELETE FROM asandooghs WHERE akey = 7");
  d.exec(planted, "DELETE FROM bank WHERE code = 70");
  for (const QString& t : snapshots) EXPECT_EQ(tableRows(d, t), rows[t]) << t.toStdString();
  // No key is handed out twice.
  EXPECT_GT(d.insertReturningKey(planted, "INSERT INTO NYBanks (yearId, bankId, amount) VALUES (50, 71, 1)", {}, "aKey"),
            lastKey["NYBanks"]);
  EXPECT_GT(d.insertReturningKey(planted, "INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) VALUES (50, 61, 1, 1)",
                                 {}, "aKey"),
            lastKey["NYInvenVal"]);
  // A year deleted still takes its rows with it.
  d.exec(planted, "DELETE FROM NYYearInfo WHERE aKey = 50");
  for (const QString& t : snapshots) EXPECT_TRUE(tableRows(d, t).isEmpty()) << t.toStdString();

  const SchemaUpgradeResult again = upgradeSchema(d);
  ASSERT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(", ").toStdString();
}

// SQLite cannot take a reference away: the upgrade makes the table again
// with its rows. An index an earlier version let the user put on it would go
// with it, and a column he added would lose its values: the upgrade leaves
// the table as it was, names both in Persian and records nothing.
TEST_P(SchemaUpgradeTest, ATableTheUpgradeMakesAgainKeepsWhatTheUserPutOnIt) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the server takes a reference away in place";
  FreshDatabase fresh(GetParam());
  Database& d = fresh.db();
  TableDef t = *findTable(QStringLiteral("NYBanks"));
  t.foreignKeys << ForeignKeyDef{{QStringLiteral("bankId")}, QStringLiteral("bank"), {QStringLiteral("code")}, true};
  d.execRaw(QStringLiteral("DROP TABLE NYBanks"));
  for (const QString& sql : createTableSql(t, d.dialect())) d.execRaw(sql);
  d.execRaw(planted, QStringLiteral("CREATE INDEX own_bank_amount ON NYBanks (amount)"));
  d.execRaw(planted, QStringLiteral("ALTER TABLE NYBanks ADD COLUMN own_note TEXT"));
  d.clearStatementCache();
  PrefMngStore(d).writeInt(schemaVersionKey(), kSchemaVersion - 1);
  d.exec(planted, "INSERT INTO NYYearInfo (aKey, yearName, startDate, isActive) VALUES (50, '1403', '1403/01/01-00:00:00', 1)");
  d.exec(planted, "INSERT INTO bank (code, Esmbank) VALUES (70, 'b')");
  d.exec(planted, "INSERT INTO NYBanks (yearId, bankId, amount, own_note) VALUES (50, 70, 7000, 'x')");
  const QMap<QString, QString> references = foreignKeys(d);
  const QMap<QString, QString> indexes = indexColumns(d);

  const SchemaUpgradeResult r = upgradeSchema(d);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.startsWith(owntext::upgradeLead())) << r.error.toStdString();
  EXPECT_TRUE(r.error.contains(owntext::onTable(owntext::object(owntext::index(), ltrIsolate("own_bank_amount")),
                                                ltrIsolate("NYBanks"))))
      << r.error.toStdString();
  EXPECT_TRUE(r.error.contains(owntext::column(ltrIsolate("own_note"), ltrIsolate("NYBanks")))) << r.error.toStdString();
  EXPECT_EQ(foreignKeys(d), references);
  EXPECT_EQ(indexColumns(d), indexes);
  EXPECT_EQ(tableRows(d, "NYBanks"), QStringList{"1|50|70|7000|x"});
  EXPECT_EQ(recordedSchemaVersion(d), kSchemaVersion - 1);
}

INSTANTIATE_ENGINES(SchemaUpgradeTest);

// A real failure stops the upgrade: nothing of it stays and no version is
// recorded; once the cause is gone the upgrade completes.
struct FailureCase {
  std::string name;
  // Makes the database refuse the upgrade; gives what puts it right.
  std::function<std::function<void()>(ScratchDatabase&)> cause;
};

std::function<void()> lockedByAnother(ScratchDatabase& s) {
  std::shared_ptr<Database> other = s.openAnother();
  if (other->isSQLite()) {
    execBehindTheGuards(*other, "BEGIN IMMEDIATE");
  } else {
    execBehindTheGuards(*other, "BEGIN");
    other->execRaw("LOCK TABLE anbar IN ACCESS EXCLUSIVE MODE");
  }
  return [other] { execBehindTheGuards(*other, "ROLLBACK"); };
}

// SQLite: the file may not grow (a full disk); the server: the session may
// only read (a read-only database).
std::function<void()> cannotWrite(ScratchDatabase& s) {
  Database& db = s.db();
  if (db.isSQLite()) {
    const int pages = db.scalar("PRAGMA page_count").toInt();
    db.execRaw(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    return [&db] { db.execRaw("PRAGMA max_page_count = 1073741823"); };
  }
  db.execRaw("SET default_transaction_read_only = on");
  return [&db] { db.execRaw("SET default_transaction_read_only = off"); };
}

const std::vector<FailureCase> kFailures = {{"locked", lockedByAnother}, {"cannot_write", cannotWrite}};

class SchemaUpgradeFailureTest : public ::testing::TestWithParam<std::tuple<Engine, FailureCase>> {};

TEST_P(SchemaUpgradeFailureTest, StopsReportsAndRecordsNothing) {
  const Engine engine = std::get<0>(GetParam());
  if (skipEngine(engine)) GTEST_SKIP() << "no PostgreSQL server";
  ScratchDatabase s(engine, true);
  const Catalogue before = readCatalogue(s.db());

  const auto undo = std::get<1>(GetParam()).cause(s);
  const SchemaUpgradeResult failed = upgradeSchema(s.db(), SchemaUpgradeOptions{300});
  undo();
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.error.isEmpty());
  EXPECT_TRUE(failed.changes.isEmpty());
  EXPECT_EQ(recordedSchemaVersion(s.db()), 0);
  EXPECT_EQ(readCatalogue(s.db()).columns, before.columns);

  const SchemaUpgradeResult retried = upgradeSchema(s.db());
  ASSERT_TRUE(retried.ok) << retried.error.toStdString();
  EXPECT_EQ(recordedSchemaVersion(s.db()), kSchemaVersion);
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaUpgradeFailureTest,
                         ::testing::Combine(::testing::ValuesIn(testEngines()),
                                            ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                           return engineName(std::get<0>(info.param)).toStdString() + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
