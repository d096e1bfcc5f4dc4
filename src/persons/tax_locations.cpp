#include "persons/tax_locations.h"

#include <QFile>
#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "persons/person_texts.h"

static void initTaxLocationData() { Q_INIT_RESOURCE(tax_locations); }

namespace {

bool hasRows(Database& db, const char* table) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong() > 0;
}

// Inserts one row when its key is not there yet; gives whether it inserted.
bool insertMissing(Database& db, const TaxLocationRow& r) {
  switch (r.kind.unicode()) {
    case 'P':
      if (db.scalar(QStringLiteral("SELECT count(*) FROM Province WHERE provinceId = ?"), {r.id}).toInt() > 0) return false;
      db.exec(QStringLiteral("INSERT INTO Province (provinceId, proviceName) VALUES (?, ?)"), {r.id, r.name});
      return true;
    case 'C':
      if (db.scalar(QStringLiteral("SELECT count(*) FROM City WHERE CityId = ?"), {r.id}).toInt() > 0) return false;
      db.exec(QStringLiteral("INSERT INTO City (CityId, provinceId, CityName) VALUES (?, ?, ?)"),
              {r.id, r.provinceId, r.name});
      return true;
    case 'O':
      if (db.scalar(QStringLiteral("SELECT count(*) FROM mainOffices WHERE EdareKolCode = ?"), {r.id}).toInt() > 0)
        return false;
      db.exec(QStringLiteral("INSERT INTO mainOffices (EdareKolCode, EdareKolName, ostanCode) VALUES (?, ?, ?)"),
              {r.id, r.name, r.provinceId});
      return true;
  }
  return false;
}

}  // namespace

QList<TaxLocationRow> shippedTaxLocations() {
  initTaxLocationData();
  QList<TaxLocationRow> rows;
  QFile f(QStringLiteral(":/tax/tax_locations.tsv"));
  if (!f.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("the list of provinces is missing from the program"));
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList p = line.split(QLatin1Char('\t'));
    TaxLocationRow r;
    r.kind = p.value(0).at(0);
    r.id = p.value(1).toInt();
    if (r.kind == QLatin1Char('P') && p.size() == 3) {
      r.name = p[2];
      r.provinceId = r.id;
    } else if (r.kind == QLatin1Char('C') && p.size() == 4) {
      r.provinceId = p[2].toInt();
      r.name = p[3];
    } else if (r.kind == QLatin1Char('O') && p.size() == 4) {
      r.name = p[2];
      r.provinceId = p[3].toInt();
    } else {
      throw AppError(QStringLiteral("bad line in the list of provinces: ") + line);
    }
    rows << r;
  }
  return rows;
}

bool hasTaxLocations(Database& db) {
  return hasRows(db, "Province") && hasRows(db, "City") && hasRows(db, "mainOffices");
}

TaxLocationImport importTaxLocations(Database& db) {
  TaxLocationImport result;
  const QList<TaxLocationRow> rows = shippedTaxLocations();
  {
    Transaction tx(db);
    // Provinces first: cities refer to them.
    for (const QChar kind : {QLatin1Char('P'), QLatin1Char('C'), QLatin1Char('O')}) {
      for (const TaxLocationRow& r : rows) {
        if (r.kind != kind) continue;
        Transaction row(db);  // a savepoint: a refused row leaves the others
        try {
          if (insertMissing(db, r)) ++result.added;
          row.commit();
        } catch (const DbError& e) {
          result.errors << QStringLiteral("%1 %2: %3").arg(r.name).arg(r.id).arg(e.text());
        }
      }
    }
    tx.commit();
  }
  if (!result.errors.isEmpty()) fail(QString(), result.errors.join(QStringLiteral("\r\n")));
  return result;
}

void insertDefaultTaxLocation(Database& db) {
  Transaction tx(db);
  insertMissing(db, {QLatin1Char('P'), kDefaultProvinceId, kDefaultProvinceId, words::defaultProvinceName()});
  insertMissing(db, {QLatin1Char('C'), kDefaultCityId, kDefaultProvinceId, words::defaultCityName()});
  insertMissing(db, {QLatin1Char('O'), kDefaultOfficeCode, kDefaultProvinceId, words::defaultProvinceName()});
  tx.commit();
}

int fillDefaultTaxLocation(Database& db) {
  // Person kind 0 is a natural person, buyer kind 1 an ordinary buyer.
  const QString address = db.dialect().left(QStringLiteral("address"), 60);
  return db.exec(
      QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind, economicCode, nationalCode, "
                     "phoneCityCode, phoneNO, personAddress, postalCode, nationalCodeInDate, initialName, lastName, "
                     "branchCode) SELECT code, ?, 0, 1, '', '', '', '', COALESCE(%1, ''), '', '', '', '', '' "
                     "FROM mashkhas WHERE NOT EXISTS (SELECT 1 FROM PersonExtraInfo x WHERE x.personId = mashkhas.code)")
          .arg(address),
      {kDefaultCityId});
}

void rebuildTaxLocations(Database& db, bool outdated) {
  try {
    if (!hasTaxLocations(db) || outdated) {
      showDlg(1, QString(), persontext::taxImportNotice());
      importTaxLocations(db);
    }
    fillDefaultTaxLocation(db);
  } catch (const std::exception& e) {
    showDlg(0, QString(), persontext::processErrorLine() + exceptionText(e));
  }
}
