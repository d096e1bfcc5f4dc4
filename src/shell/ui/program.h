#pragma once
// The program from its entry point to the end of its message loop.
//
// Options: --data DIR (the data folder), --screenshot DIR (after start-up,
// saves the login window as DIR/login.png, the main window as DIR/main.png,
// each menu of its menu bar as DIR/menu-N.png and the help window, when it
// shows, as DIR/help.png, and ends; a user without a password is logged in by itself,
// any other login waits for the user as usual).

#include <functional>

class ActionHost;

// `installSubsystems` puts the subsystems' actions on the main window once it
// is made (the list of app/installers.h).
int runProgram(int argc, char** argv, const std::function<void(ActionHost&)>& installSubsystems);
