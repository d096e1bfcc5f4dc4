#pragma once
// The rows every main database must hold, and their rebuild.

#include <QString>
#include <functional>

class Database;

struct DefaultRowsOptions {
  bool photoStudioMode = false;
  // Photo-studio default articles; errors are ignored.
  std::function<void(Database&)> ensurePhotoStudioDefaults;
  // Tax locations: import, default location of persons. Errors are reported
  // by the routine itself and do not stop the rebuild.
  std::function<void(Database&)> taxLocations;
  // Shows the closing message when set.
  bool showDoneMessage = false;
};

// Fills empty person names, then inserts each missing default row on its own,
// leaving rows that are already there untouched. The default person "0" is
// inserted as a pair (WSHNames and mashkhas) or not at all. Where the
// province, city and tax-office tables are still empty afterwards, the
// default tax location goes in.
void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options);

// The closing message of the rebuild.
QString rebuildDoneMessage();
