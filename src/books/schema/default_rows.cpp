#include "books/schema/default_rows.h"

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

// A default row that carries its own key. On PostgreSQL the key generator is
// moved past it afterwards, so that later rows never take a key again.
bool insertWithKey(Database& db, const QString& table, const QString& keyColumn, const QString& sql,
                   const QVariantList& values) {
  const bool inserted = db.tryExec(sql, values);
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
  insertWithKey(db, QStringLiteral("WSHNames"), QStringLiteral("shcode"),
                QStringLiteral("INSERT INTO WSHNames (shcode,shname) VALUES (1,?)"), {name});
  db.tryExec(QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,phone,address,gooroh,tozihat,ezamen,tozihatzamen,"
                            "saghf,tarikh) VALUES (1,?,0,'',?,?,'','','',0,?)"),
             {name, words::personDefaultAddress(), words::groupAll(), words::defaultPersonDateTime()});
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
  db.tryExec(QStringLiteral("INSERT INTO Province (provinceId,proviceName) VALUES (?,?)"),
             {kDefaultProvinceId, words::defaultProvinceName()});
  db.tryExec(QStringLiteral("INSERT INTO City (CityId,provinceId,CityName) VALUES (?,?,?)"),
             {kDefaultCityId, kDefaultProvinceId, words::defaultCityName()});
  db.tryExec(QStringLiteral("INSERT INTO mainOffices (EdareKolCode,EdareKolName,ostanCode) VALUES (?,?,?)"),
             {kDefaultOfficeCode, words::defaultProvinceName(), kDefaultProvinceId});
}

void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options) {
  // 1. Documents and ledger rows always name a person.
  for (const char* table : {"ashkhas", "bashkhas", "faktor01", "bfaktor01"})
    db.exec(QStringLiteral("UPDATE %1 SET esmcode=? WHERE esmcode IS NULL OR esmcode=''").arg(QLatin1String(table)),
            {words::emptyNameFill()});

  // 2. Photo-studio articles; the rebuild goes on whatever happens there.
  if (options.photoStudioMode && options.ensurePhotoStudioDefaults) {
    try {
      options.ensurePhotoStudioDefaults(db);
    } catch (const std::exception&) {
    }
  }

  // 3. Each default row on its own: a row that is already there is refused
  // by its key or unique index, and the next one follows.
  insertWithKey(db, QStringLiteral("anums"), QStringLiteral("akey"),
                QStringLiteral("INSERT INTO anums (akey,ghabznum,faknums) VALUES (1,'0','0')"), {});
  insertWithKey(db, QStringLiteral("asandooghs"), QStringLiteral("akey"),
                QStringLiteral("INSERT INTO asandooghs (akey,sanname,sanMj) VALUES (1,?,0)"),
                {words::defaultCashBoxName()});
  const QList<std::pair<QString, QString>> groups = {
      {words::groupGoods(), words::groupAll()},         {words::groupPersons(), words::groupAll()},
      {words::groupExpense(), words::expenseDiscount()}, {words::groupExpense(), words::expenseBank()},
      {words::groupGoods(), words::goodsServices()},    {words::groupGoods(), words::goodsIncome()},
      {words::groupExpense(), words::expenseRowDiscount()}};
  for (int i = 0; i < groups.size(); ++i)
    insertWithKey(db, QStringLiteral("gooroh"), QStringLiteral("code"),
                  QStringLiteral("INSERT INTO gooroh (code,kind,esm) VALUES (?,?,?)"),
                  {i + 1, groups[i].first, groups[i].second});
  db.tryExec(QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"),
             {words::groupExpense(), words::expenseMarketer()});
  // An article must have a group with stock, and a group is defined only with
  // every window closed: where there is none, the first one is there already.
  // One the user renamed or deleted beside groups of his own does not return.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind=? AND esm NOT IN (?,?,?,?,'')"),
                {words::groupGoods(), words::groupAll(), words::goodsServices(), words::goodsDeductions(),
                 words::goodsIncome()})
          .toLongLong() == 0)
    db.tryExec(QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"), {words::groupGoods(), words::goodsFirstGroup()});
  ensureDefaultPerson(db);
  insertWithKey(db, QStringLiteral("unos"), QStringLiteral("kno"),
                QStringLiteral("INSERT INTO unos (kno,czamin,chazineh,cmasaleh,cvahed) VALUES (1,0,0,0,0)"), {});
  insertWithKey(db, QStringLiteral("WFakNums"), QStringLiteral("akey"),
                QStringLiteral("INSERT INTO WFakNums (akey,kharid,foorosh,marjooeas,marjooebe) VALUES (1,0,0,0,0)"),
                {});
  for (const QString& bank : words::defaultBankNames())
    db.tryExec(QStringLiteral("INSERT INTO obank (esm,bank,shoomarehch,shhesab) VALUES (?,?,'0','0')"),
               {words::personDefault(), bank});

  // 4. Tax locations: the default location where the tables are not all
  // filled, then the routine of persons (their default tax identity), which
  // reports its own failures.
  if (!hasTaxLocations(db)) insertDefaultTaxLocation(db);
  if (options.taxLocations) {
    try {
      options.taxLocations(db);
    } catch (const std::exception&) {
    }
  }

  // 5. The rebuild is over.
  if (options.showDoneMessage) inform(QString(), rebuildDoneMessage());
}
