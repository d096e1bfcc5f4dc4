#pragma once
// The rows every main database must hold, and their rebuild.

#include <QString>
#include <functional>

class Database;

struct DefaultRowsOptions {
  bool photoStudioMode = false;
  // Photo-studio default articles; errors are ignored.
  std::function<void(Database&)> ensurePhotoStudioDefaults;
  // The default tax identity of persons that have none. Errors are reported
  // by the routine itself and do not stop the rebuild.
  std::function<void(Database&)> taxLocations;
  // Shows the closing message when set.
  bool showDoneMessage = false;
};

// Fills empty person names, then inserts each missing default row on its own,
// leaving rows that are already there untouched. The default person "0" is
// inserted as a pair (WSHNames and mashkhas) or not at all. Where the
// province, city and tax-office tables are not all filled, the default tax
// location goes in.
void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options);

// The closing message of the rebuild.
QString rebuildDoneMessage();

// The one tax location the program knows for sure: province 17 "فارس", city
// 1701000 "شیراز", head office 17. The official list is imported from the
// tax administration's file (persons/tax_locations.h).
constexpr int kDefaultProvinceId = 17;
constexpr int kDefaultCityId = 1701000;
constexpr int kDefaultOfficeCode = 17;
// True when Province, City and mainOffices each hold a row.
bool hasTaxLocations(Database& db);
// Inserts the default province, city and head office where missing.
void insertDefaultTaxLocation(Database& db);
