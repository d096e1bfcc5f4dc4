#include "books/schema/default_rows.h"

#include "books/key_counters.h"
#include "books/schema/schema_transaction.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"

// The key of this file's transactions (the default rows; books/schema/schema_transaction.h):
// its definition is seen here alone.
class DefaultRowsKey {
 public:
  static SchemaKey make() { return SchemaKey(); }
};

QString rebuildDoneMessage() { return QStringLiteral("عملیات بازسازی اطلاعات به پایان رسید"); }

namespace {

bool hasRows(Database& db, const QString& table) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong() > 0;
}

// A default row where it is missing: one that is there already is refused by
// its key or unique index, and the next one follows.
bool insertDefault(Database& db, const QString& table, const QString& columns, const QVariantList& values) {
  return TableWriter::of(db).tryInsert(table, columns, values);
}

// A default row that carries its own key. On PostgreSQL the key generator is
// moved past it afterwards, so that later rows never take a key again.
bool insertWithKey(Database& db, const QString& table, const QString& keyColumn, const QString& columns,
                   const QVariantList& values) {
  const bool inserted = insertDefault(db, table, columns, values);
  const QString after = db.dialect().afterExplicitKey(table, keyColumn);
  if (!after.isEmpty()) db.execRaw(after);
  return inserted;
}

// The default person "0" lives in two tables: its key row in WSHNames and its
// account in mashkhas. Whichever of the two is missing is inserted; the pair
// is committed only when both rows are then there and agree, so a rebuild
// never leaves one half of a new pair behind.
void ensureDefaultPerson(Database& db) {
  const QString name = words::personDefault();
  SchemaTransaction tx(db, DefaultRowsKey::make());
  insertWithKey(db, QStringLiteral("WSHNames"), QStringLiteral("shcode"), QStringLiteral("shcode,shname"), {1, name});
  insertDefault(db, QStringLiteral("mashkhas"),
                QStringLiteral("code,esm,mondeh,phone,address,gooroh,tozihat,ezamen,tozihatzamen,saghf,tarikh"),
                {1, name, 0, QString(), words::personDefaultAddress(), words::groupAll(), QString(), QString(),
                 QString(), 0, words::defaultPersonDateTime()});
  const bool keyRow =
      db.scalar(QStringLiteral("SELECT count(*) FROM WSHNames WHERE shcode=1 AND shname=?"), {name}).toInt() == 1;
  const bool account =
      db.scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE code=1 AND esm=?"), {name}).toInt() == 1;
  if (keyRow && account) tx.commit();
}

}  // namespace

bool hasTaxLocations(Database& db) {
  return hasRows(db, QStringLiteral("Province")) && hasRows(db, QStringLiteral("City")) &&
         hasRows(db, QStringLiteral("mainOffices"));
}

void insertDefaultTaxLocation(Database& db) {
  // Each row on its own: one that is there already is refused by its key.
  SchemaTransaction tx(db, DefaultRowsKey::make());
  insertDefault(db, QStringLiteral("Province"), QStringLiteral("provinceId,proviceName"),
                {kDefaultProvinceId, words::defaultProvinceName()});
  insertDefault(db, QStringLiteral("City"), QStringLiteral("CityId,provinceId,CityName"),
                {kDefaultCityId, kDefaultProvinceId, words::defaultCityName()});
  insertDefault(db, QStringLiteral("mainOffices"), QStringLiteral("EdareKolCode,EdareKolName,ostanCode"),
                {kDefaultOfficeCode, words::defaultProvinceName(), kDefaultProvinceId});
  tx.commit();
}

void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options) {
  // One transaction: each default row under a savepoint of its own.
  SchemaTransaction tx(db, DefaultRowsKey::make());
  TableWriter& w = tx.writer();
  // 1. Documents and ledger rows always name a person.
  for (const char* table : {"ashkhas", "bashkhas", "faktor01", "bfaktor01"})
    w.update(QLatin1String(table), {setTo(QStringLiteral("esmcode"), words::emptyNameFill())},
             RowFilter{QStringLiteral("esmcode IS NULL OR esmcode=''")});

  // 2. Photo-studio articles; the rebuild goes on whatever happens there.
  if (options.photoStudioMode && options.ensurePhotoStudioDefaults) {
    try {
      SchemaTransaction articles(db, DefaultRowsKey::make());
      options.ensurePhotoStudioDefaults(db);
      articles.commit();
    } catch (const std::exception&) {
    }
  }

  // 3. Each default row on its own: a row that is already there is refused
  // by its key or unique index, and the next one follows.
  insertWithKey(db, QStringLiteral("asandooghs"), QStringLiteral("akey"), QStringLiteral("akey,sanname,sanMj"),
                {1, words::defaultCashBoxName(), 0});
  const QList<std::pair<QString, QString>> groups = {
      {words::groupGoods(), words::groupAll()},         {words::groupPersons(), words::groupAll()},
      {words::groupExpense(), words::expenseDiscount()}, {words::groupExpense(), words::expenseBank()},
      {words::groupGoods(), words::goodsServices()},    {words::groupGoods(), words::goodsIncome()},
      {words::groupExpense(), words::expenseRowDiscount()}};
  for (int i = 0; i < groups.size(); ++i)
    insertWithKey(db, QStringLiteral("gooroh"), QStringLiteral("code"), QStringLiteral("code,kind,esm"),
                  {i + 1, groups[i].first, groups[i].second});
  insertDefault(db, QStringLiteral("gooroh"), QStringLiteral("kind,esm"),
                {words::groupExpense(), words::expenseMarketer()});
  // An article must have a group with stock, and a group is defined only with
  // every window closed: where there is none, the first one is there already.
  // One the user renamed or deleted beside groups of his own does not return.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind=? AND esm NOT IN (?,?,?,?,'')"),
                {words::groupGoods(), words::groupAll(), words::goodsServices(), words::goodsDeductions(),
                 words::goodsIncome()})
          .toLongLong() == 0)
    insertDefault(db, QStringLiteral("gooroh"), QStringLiteral("kind,esm"),
                  {words::groupGoods(), words::goodsFirstGroup()});
  ensureDefaultPerson(db);
  // The counter rows (`WFakNums`, `anums`, `unos`; their defaults 0), past
  // the numbers the books' documents hold: books of an earlier version may
  // have sales without the row, as a restore settles them.
  makeCounterRows(db);
  for (const QString& bank : words::defaultBankNames())
    insertDefault(db, QStringLiteral("obank"), QStringLiteral("esm,bank,shoomarehch,shhesab"),
                  {words::personDefault(), bank, QStringLiteral("0"), QStringLiteral("0")});

  // 4. Tax locations: the default location where the tables are not all
  // filled, then the routine of persons (their default tax identity), which
  // reports its own failures.
  if (!hasTaxLocations(db)) insertDefaultTaxLocation(db);
  if (options.taxLocations) {
    try {
      SchemaTransaction locations(db, DefaultRowsKey::make());
      options.taxLocations(db);
      locations.commit();
    } catch (const std::exception&) {
    }
  }

  // 5. The rebuild is over.
  tx.commit();
  if (options.showDoneMessage) inform(QString(), rebuildDoneMessage());
}
