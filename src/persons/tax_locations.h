#pragma once
// Provinces, cities and tax head offices of the persons' tax identity, and the
// default location of persons that have none.
//
// The list ships inside the program (a resource written from the public list
// of provinces; its header tells its source and limits). An import adds the
// rows that are missing and never replaces or deletes one, since persons'
// tax identities point at cities by number.

#include <QString>
#include <QStringList>

class Database;

// The default location: province 17, city 1701000, head office 17.
constexpr int kDefaultProvinceId = 17;
constexpr int kDefaultCityId = 1701000;
constexpr int kDefaultOfficeCode = 17;

struct TaxLocationRow {
  QChar kind;  // 'P' province, 'C' city, 'O' head office
  int id = 0;
  int provinceId = 0;
  QString name;
};
// The shipped list, in file order.
QList<TaxLocationRow> shippedTaxLocations();

// True when Province, City and mainOffices each hold a row.
bool hasTaxLocations(Database& db);

struct TaxLocationImport {
  int added = 0;
  QStringList errors;  // one line per refused row
};
// Adds the missing rows of the shipped list, in one transaction of its own.
// A row the database refuses is skipped; the refusals are reported once, in
// one box, after the commit.
TaxLocationImport importTaxLocations(Database& db);

// Inserts the default province, city and head office where missing.
void insertDefaultTaxLocation(Database& db);

// Gives every person without a tax identity the default location (person kind
// natural person, buyer kind ordinary, the person's address). Gives the
// number of persons that got one.
int fillDefaultTaxLocation(Database& db);

// The rebuild's tax-location step: import when a table was empty or the list
// is outdated (the program was upgraded from before the list), then the
// default location for persons. Errors are reported, never raised.
void rebuildTaxLocations(Database& db, bool outdated);
