#pragma once
// The named actions of the main window: caption and design shortcut of each,
// and which column of the users table enables which actions. The main window
// creates its QActions from this table; each subsystem binds the handler of
// its own actions when its windows exist.

#include <QString>
#include <QStringList>
#include <vector>

struct ActionSpec {
  const char* name;
  QString caption;
  const char* shortcut;  // QKeySequence text, empty for none
};

const std::vector<ActionSpec>& actionTable();
const ActionSpec* findActionSpec(const QString& name);

struct RightActions {
  const char* column;  // column of TUNames
  QStringList actions;  // enabled exactly when the column is true
};

// In the order the login applies them.
const std::vector<RightActions>& rightActionTable();
// The users-table column that governs the action; empty when no right does.
QString rightColumnOfAction(const QString& action);
