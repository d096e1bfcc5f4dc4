#pragma once
// Puts the construction edition on the main window, in that edition only:
// the projects list ("ليست پروژه ها") in the accounting menu and the
// construction toolbar (the projects, the project buttons, the cheque and
// book popups, the bank and exit), and the project picker other windows open.

class ActionHost;

void installConstruction(ActionHost& host);
// The projects list as a child of the main window; an open one comes to the
// front.
void openProjectsWindow(ActionHost& host);
