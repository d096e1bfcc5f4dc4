#pragma once
// The check every archive operation makes first: nobody else may be using the
// database while it runs.

#include <functional>

class Database;

// True when another connection (another computer, another program instance)
// has the main database open right now. The caller's own connection is closed
// for the check and opened again afterwards.
bool othersConnected(Database& db);

// Asks three times whether the user is alone, then proves it by taking the
// database exclusively for a moment. False when the user declined or this is a
// network client; raises AppError when another computer holds the database.
bool confirmExclusiveAccess(Database& db, bool isClient);
