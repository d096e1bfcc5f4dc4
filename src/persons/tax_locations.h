#pragma once
// Provinces, cities and tax head offices of the persons' tax identity, and the
// default location of persons that have none.
//
// The program ships only the location it knows for sure, the default one
// (books/schema/default_rows.h). The official list is imported by the
// administrator from the tax administration's file, an .xlsx workbook or a
// .csv file with the columns of its template: the cities (`ostanCode`,
// `ostan`, `ShahrCode`, `Shahr`) and the head offices (`EdareKolCode`,
// `EdareKolName`, `OstanCode`).

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One row of the file as read; `line` tells the user where it stood.
struct TaxCityRow {
  QString line;
  QString provinceCode, provinceName, cityCode, cityName;
};
struct TaxOfficeRow {
  QString line;
  QString officeCode, officeName, provinceCode;
};
struct TaxLocationFile {
  QList<TaxCityRow> cities;
  QList<TaxOfficeRow> offices;
};

// The two tables of the file. A sheet of a workbook, or a block of a CSV file,
// is taken by its header row (the column names in any order and letter case);
// a CSV file may hold both tables one after the other, each under its header.
// Raises AppError when the file cannot be read or holds neither table.
TaxLocationFile readTaxLocationFile(const QString& path);

struct TaxLocationImport {
  int taken = 0;
  int refused = 0;
  QStringList refusals;  // one line per refused row: where it stood and why
};
// The import of the official list, in one transaction: the provinces are
// replaced by those of the cities' table (their cities go with them) and its
// cities added; the head offices are replaced by those of their table. A
// table the file does not hold is left as it is. A row without a whole-number
// code or a name, or one the database refuses (a city twice, a city of a
// province the file does not name), is refused; the others are taken.
TaxLocationImport importTaxLocations(Database& db, const TaxLocationFile& file);
// The message telling the counts of an import, and its refusals.
QString taxImportReport(const TaxLocationImport& result);

// Gives every person without a tax identity the default location (person kind
// natural person, buyer kind ordinary, the person's address). Gives the
// number of persons that got one.
int fillDefaultTaxLocation(Database& db);

// The rebuild's tax-location step: the default location where the tables are
// not all filled, then the default identity of persons. Errors are reported,
// never raised.
void rebuildTaxLocations(Database& db);
