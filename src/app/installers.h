#pragma once
// The list of the subsystems the program is made of: each installer puts its
// subsystem's actions on the main window and provides its windows to the
// window registry. A new subsystem adds its installer here.

class ActionHost;

// Runs every installer, in the order of the layers (the order their actions
// take in the shared menus and the toolbar).
void installSubsystems(ActionHost& host);
