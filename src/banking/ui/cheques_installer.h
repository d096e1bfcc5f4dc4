#pragma once
// Puts the cheque and transfer windows on the main window: the six register
// actions (received, paid and spent cheques, transfers received and paid, all
// of them) open the register on their tab, and the person statement's cheque
// and transfer entries and its cheque and transfer rows open their dialogs.

class ActionHost;

void installCheques(ActionHost& host);
