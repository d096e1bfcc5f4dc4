#pragma once
// Puts the expenses and the day book on the main window: the new expense and
// income, their lists and the types window in the accounting menu's expenses
// submenu, the journal ("دفتر روزنامه") and the ledger ("دفتر كل") in its
// books submenu, the cash statement (F7) in its cash submenu and on the
// toolbar, and one bank's statement for the bank window's statement command.

class ActionHost;

// Binds the actions and places them; provides the bank statement window. The
// program calls it once, after the main window is made.
void installExpenses(ActionHost& host);
// The types window, modal, only with no child window open.
void openExpenseTypesWindow(ActionHost& host);
