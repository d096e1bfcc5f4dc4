#pragma once
// Puts the groups windows on the main window: "گروه های اشخاص" in the persons
// menu and "گروه های کالا" in the warehouse menu each open the groups window
// on their kind of groups.

#include "groups/groups.h"

class ActionHost;

void installGroups(ActionHost& host);

// The groups window on a kind of groups, modal; every child window must be
// closed first.
void openGroupsWindow(ActionHost& host, GroupKind kind);
