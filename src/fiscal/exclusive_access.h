#pragma once
// The check every archive operation makes first, and the hold it keeps: no one
// else may use the database while the archive works.
//
// Every session of the program holds the database in shared mode from the
// moment it connects (foundation/db/database.h). The archive's hold makes its
// own exclusive for the whole of its work: it is refused while any other
// session is connected, and while it lasts no other session can connect or
// write. Sessions are told apart by the server itself (a session each), not
// by a process id that two computers may share.

#include <QString>
#include <memory>

#include "foundation/db/database.h"

// Takes the database alone; raises AppError "کاربران دیگر در حال استفاده از
// برنامه می باشند" when another session is connected (the caller's error box
// shows it). The connection stays usable either way.
std::unique_ptr<ExclusiveAccess> takeExclusiveAccess(Database& db);

// True when another session of the program has the database open right now.
bool othersConnected(Database& db);

// Asks three times whether the user is alone, then takes the database alone
// for the caller's work. Nothing when the user declined or this is a network
// client; raises AppError when another computer holds the database.
std::unique_ptr<ExclusiveAccess> confirmExclusiveAccess(Database& db, bool isClient);

// confirmExclusiveAccess for a command that shows its own failures: a refusal
// (another computer holds the database) is shown under `caption` and gives
// nothing, as a declined question does.
std::unique_ptr<ExclusiveAccess> confirmExclusiveAccessOrSay(Database& db, bool isClient, const QString& caption);
