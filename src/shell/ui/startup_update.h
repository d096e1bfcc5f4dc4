#pragma once
// The structure update the start-up owes a main database older than this
// program, run from the version gates.

struct MaintenanceContext;
class QWidget;

// Nothing when the database records this program's data version. A database
// the start-up has just made (`newDatabase`) is at this program's layout
// already: the upgrade runs quietly (it adds only the keys a new layout lacks)
// and records the data version. Any other database gets the update prompt,
// whose button runs the structure update. Gives whether the data version is
// now this program's.
bool runStartupStructureUpdate(const MaintenanceContext& ctx, bool newDatabase, QWidget* parent = nullptr);
