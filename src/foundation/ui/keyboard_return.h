#pragma once
// Where the keyboard goes when a modal window of the program closes (a
// dialog, a question, a picker): back to the window it was opened over, at
// once, as if it had never been open.
//
// The program does not leave this to the window manager: a dialog that closes
// in the same moment as the question over it (a command's last "done"
// message, then the command's window closing) leaves the window manager
// handing the keyboard to a window that is already gone, or to another window
// of the program (the help beside it), and F1 or the name typed next went
// nowhere until a click. A window the command itself opened on its way out
// takes the keyboard as it shows, after this.
// Installed once on the application at start.

class QObject;

void installKeyboardReturn(QObject* application);
