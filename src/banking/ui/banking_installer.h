#pragma once
// Puts the banking windows on the main window: the action "بانك" (F5, the
// accounting menu's "بانک و چک" and the toolbar) opens the bank accounts
// window; the person statement's voucher menu and its rows of vouchers and of
// transfers paid from the cash box or a bank open their dialogs.

class ActionHost;
class BankAccountsWindow;

// Binds the banking actions and places them in the menu and toolbar. The
// program calls it once, after the main window is made.
void installBanking(ActionHost& host);

// The bank action: frees an open bank accounts window and opens a new one as
// a child of the main window.
BankAccountsWindow* openBankAccounts(ActionHost& host);
