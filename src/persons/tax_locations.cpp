/*
 * Imports provinces, cities and tax offices from a file and gives persons without a tax identity a
 * default one. readTaxLocationFile() only sorts rows into cities and offices by the header above
 * them; importTaxLocations() then checks codes and names and replaces the stored tables, counting
 * refused rows instead of stopping at them. taxImportReport() turns those counts into text.
 * Separately, rebuildTaxLocations() makes sure that default places exist before it fills in the
 * missing identities.
 */
#include "persons/tax_locations.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "persons/person_texts.h"
#include "printing/table_import.h"

namespace {

// readTaxLocationFile() picks cells by position in this list and in kOfficeColumns, so the order
// of names must match the fields filled there.
const QStringList kCityColumns = {QStringLiteral("ostanCode"), QStringLiteral("ostan"), QStringLiteral("ShahrCode"),
                                  QStringLiteral("Shahr")};
const QStringList kOfficeColumns = {QStringLiteral("EdareKolCode"), QStringLiteral("EdareKolName"),
                                    QStringLiteral("OstanCode")};

bool allFound(const QList<int>& columns) {
  for (int c : columns)
    if (c < 0) return false;
  return true;
}

// A row shorter than its header gives an empty cell here, which the import later refuses as a
// missing code or name.
QString cell(const QStringList& row, int column) { return row.value(column).trimmed(); }

// A code of the file as a whole number; false when it is none.
bool wholeNumber(const QString& text, qint64* value) {
  bool ok = false;
  const QString t = latinDigits(text.trimmed());
  qint64 v = t.toLongLong(&ok);
  if (!ok) {
    // A workbook may hold a whole number as "17.0".
    const double d = t.toDouble(&ok);
    // A fraction is refused: "17.5" cut to 17 no longer equals itself, while "17.0" does.
    if (!ok || d != static_cast<double>(static_cast<qint64>(d))) return false;
    v = static_cast<qint64>(d);
  }
  // Codes run from 1 to the largest 32-bit signed integer. `value` is set only on success.
  if (v <= 0 || v > 2147483647) return false;
  *value = v;
  return true;
}

// The text cut to its column's size.
QString fittedName(const QString& table, const QString& column, const QString& text) {
  const int size = textColumnSize(table, column);
  // A size of 0 or less is taken as no limit, and the text stays whole.
  return size > 0 ? cutToLength(text, size) : text;
}

}  // namespace

TaxLocationFile readTaxLocationFile(const QString& path) {
  TaxLocationFile file;
  for (const ImportedTable& table : readImportFile(path)) {
    // Empty lists mean that no header has been seen yet. They start afresh for each table, so a
    // header never carries over to the next one.
    QList<int> cities, offices;
    for (int r = 0; r < table.rows.size(); ++r) {
      const QStringList& row = table.rows.at(r);
      const QList<int> cityHeader = headerColumns(row, kCityColumns);
      const QList<int> officeHeader = headerColumns(row, kOfficeColumns);
      // A header row starts a table; the rows below it belong to it.
      if (allFound(cityHeader) && headerColumns(row, {kOfficeColumns.first()}).first() < 0) {
        // Taken only when the row has no EdareKolCode column; a row with that column is left to
        // the office test below. Clearing the other list keeps just one kind of table open at a
        // time.
        cities = cityHeader;
        offices.clear();
        continue;
      }
      if (allFound(officeHeader)) {
        offices = officeHeader;
        cities.clear();
        continue;
      }
      bool empty = true;
      for (const QString& c : row) empty = empty && c.trimmed().isEmpty();
      // A blank row is skipped without closing the table, so rows after a gap still belong to the
      // last header.
      if (empty) continue;
      // Rows are counted from 1 for the user, while `r` starts at 0.
      const QString line = persontext::taxRowPlace(table.name, r + 1);
      // Rows above the first header match neither branch and are dropped.
      if (!cities.isEmpty())
        file.cities.append({line, cell(row, cities[0]), cell(row, cities[1]), cell(row, cities[2]), cell(row, cities[3])});
      else if (!offices.isEmpty())
        file.offices.append({line, cell(row, offices[0]), cell(row, offices[1]), cell(row, offices[2])});
    }
  }
  // A file with headers but no rows under them is refused too, so an import never starts from an
  // empty result.
  if (file.cities.isEmpty() && file.offices.isEmpty()) throw AppError(persontext::taxFileHoldsNoTable() + ltrIsolate(path));
  return file;
}

TaxLocationImport importTaxLocations(Database& db, const TaxLocationFile& file) {
  TaxLocationImport result;
  auto refuse = [&](const QString& line, const QString& why) {
    ++result.refused;
    result.refusals << line + QStringLiteral(": ") + why;
  };
  // A row is written under a savepoint of its own: a refused one leaves the others.
  auto write = [&](const QString& line, const QString& table, const QString& columns, const QVariantList& values) {
    BooksTransaction row(db);
    try {
      row.writer().insert(table, columns, values);
      row.commit();
      ++result.taken;
    } catch (const DbError& e) {
      // The row's own writes are undone before it is counted as refused. Only DbError is handled;
      // any other exception leaves the import.
      row.rollback();
      refuse(line, adoErrorText(e));
    }
  };

  BooksTransaction tx(db);
  // A file with offices alone leaves provinces and cities as they are, and one with cities alone
  // leaves the offices.
  if (!file.cities.isEmpty()) {
    // The provinces are replaced; their cities go with them (the key of a
    // city names its province) and come back from the file.
    tx.writer().removeAll(QStringLiteral("City"));
    tx.writer().removeAll(QStringLiteral("Province"));
    QList<qint64> provinces;
    for (const TaxCityRow& r : file.cities) {
      qint64 province = 0, city = 0;
      if (!wholeNumber(r.provinceCode, &province) || !wholeNumber(r.cityCode, &city)) {
        refuse(r.line, persontext::taxCodeNotNumber());
        continue;
      }
      if (r.provinceName.isEmpty() || r.cityName.isEmpty()) {
        refuse(r.line, persontext::taxNameMissing());
        continue;
      }
      // A province is written once, at its first valid row: if 17 comes in three rows, the first
      // name is kept. It goes in before its city, which refers to it, and is not counted in
      // `taken`.
      if (!provinces.contains(province)) {
        tx.writer().insert(
            QStringLiteral("Province"), QStringLiteral("provinceId,proviceName"),
            {province, fittedName(QStringLiteral("Province"), QStringLiteral("proviceName"), r.provinceName)});
        provinces << province;
      }
      write(r.line, QStringLiteral("City"), QStringLiteral("CityId,provinceId,CityName"),
            {city, province, fittedName(QStringLiteral("City"), QStringLiteral("CityName"), r.cityName)});
    }
  }
  if (!file.offices.isEmpty()) {
    tx.writer().removeAll(QStringLiteral("mainOffices"));
    for (const TaxOfficeRow& r : file.offices) {
      qint64 office = 0, province = 0;
      if (!wholeNumber(r.officeCode, &office) || !wholeNumber(r.provinceCode, &province)) {
        refuse(r.line, persontext::taxCodeNotNumber());
        continue;
      }
      if (r.officeName.isEmpty()) {
        refuse(r.line, persontext::taxNameMissing());
        continue;
      }
      write(
          r.line, QStringLiteral("mainOffices"), QStringLiteral("EdareKolCode,EdareKolName,ostanCode"),
          {office, fittedName(QStringLiteral("mainOffices"), QStringLiteral("EdareKolName"), r.officeName), province});
    }
  }
  // The replaced tables and the accepted rows become final together here, even if some rows were
  // refused.
  tx.commit();
  return result;
}

QString taxImportReport(const TaxLocationImport& r) {
  QString text = persontext::taxImportCounts(r.taken, r.refused);
  constexpr int kShown = 20;
  for (int i = 0; i < r.refusals.size() && i < kShown; ++i) text += QStringLiteral("\r\n") + r.refusals.at(i);
  // Exactly 20 refusals are all listed without the dots; with 25, 20 lines and the dots appear.
  if (r.refusals.size() > kShown) text += QStringLiteral("\r\n…");
  return text;
}

int fillDefaultTaxLocation(Database& db) {
  return writeBooks(db, [&](TableWriter& w) {
    struct Missing {
      qint64 code;
      QString address;
    };
    // The persons are collected first and the select ends with its block, because the inserts
    // below change the very table its NOT EXISTS looks at.
    QList<Missing> missing;
    {
      QSqlQuery q =
          db.query(QStringLiteral("SELECT code, address FROM mashkhas WHERE NOT EXISTS "
                                  "(SELECT 1 FROM PersonExtraInfo x WHERE x.personId = mashkhas.code) "
                                  "ORDER BY code"));
      while (q.next()) missing.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    // Person kind 0 is a natural person, buyer kind 1 an ordinary buyer.
    const QString e = QStringLiteral("");
    for (const Missing& m : missing) {
      // An empty address is written as an empty text, never a null.
      QString address = fittedName(QStringLiteral("PersonExtraInfo"), QStringLiteral("personAddress"), m.address);
      if (address.isNull()) address = e;
      // Code and date go in empty, so the first updateTaxIdentity() of the person stamps the date.
      w.insert(QStringLiteral("PersonExtraInfo"),
               QStringLiteral("personId,cityId,personKind,buyerKind,economicCode,nationalCode,phoneCityCode,phoneNO,"
                              "personAddress,postalCode,nationalCodeInDate,initialName,lastName,branchCode"),
               {m.code, kDefaultCityId, 0, 1, e, e, e, e, address, e, e, e, e, e});
    }
    // The number of rows added: 0 when every person already has one, so running it again does no
    // harm.
    return static_cast<int>(missing.size());
  });
}

void rebuildTaxLocations(Database& db) {
  try {
    // The places must come first, since the rows filled in next refer to kDefaultCityId. Existing
    // places are kept.
    if (!hasTaxLocations(db)) insertDefaultTaxLocation(db);
    fillDefaultTaxLocation(db);
  } catch (const std::exception& e) {
    // A failure ends in a message and is not passed on, so the caller continues either way.
    showDlg(0, QString(), failureText(persontext::processErrorLine(), e));
  }
}
