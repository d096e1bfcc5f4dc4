#pragma once
// The named actions of the main window: caption and design shortcut of each.
// The main window creates its QActions from this table; each subsystem binds
// the handler of its own actions through its installer. Which right enables
// which action is the rights' own table (books/rights.h).

#include <QString>
#include <vector>

struct ActionSpec {
  const char* name;
  QString caption;
  const char* shortcut;  // QKeySequence text, empty for none
};

const std::vector<ActionSpec>& actionTable();
const ActionSpec* findActionSpec(const QString& name);

// An action whose window is not part of the program yet: it stands greyed in
// its menus and toolbars until the subsystem that opens the window binds it.
// The README lists them. Once bound, an action leaves this table.
struct PendingAction {
  const char* name;
  const char* subsystem;  // the folder of src/ that will bind it
  const char* window;     // what it is to open, for the README
};

const std::vector<PendingAction>& pendingActions();
const PendingAction* findPendingAction(const QString& name);

// The actions the program puts in no menu: they carry a right (actdelall,
// actnewq), belong to the compressed save and restore, or stand for a command
// of the older program that this one does not have.
bool isActionInNoMenu(const QString& name);
