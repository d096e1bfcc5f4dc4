#pragma once
// The backup window as the main window opens it when the program closes, and
// the main window's ending of the program the backup window asks for: both
// reached through the window registry.

#include "foundation/window_registry.h"

// The backup window with saving only, as the program closes; gives true when
// the user ended the program from it ("خروج"), false when he went back to it.
inline const WindowKey<bool()> kClosingBackupWindow{"fiscal.closingBackup"};

// Ends the program as its exit command does, without offering the backup
// window again (the main window provides it).
inline const WindowKey<void()> kEndProgramCommand{"shell.endProgram"};
