#pragma once
// The rows every main database must hold, and their rebuild.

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
// leaving rows that are already there untouched.
void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options);
