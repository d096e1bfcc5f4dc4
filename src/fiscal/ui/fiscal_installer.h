#pragma once

class ActionHost;

// The fiscal years' commands: the backup and restore of the whole database in
// the file menu, the backup window as the program closes, and the expense
// list's archive command.
void installFiscal(ActionHost& host);
