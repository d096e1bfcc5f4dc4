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
