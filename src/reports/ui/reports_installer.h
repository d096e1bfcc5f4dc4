#pragma once
// Puts the reports on the main window: the profit-and-loss window (F10), the
// day book's report page on its monthly reports and its gross and net monthly
// profits, and the reports hub, in the accounting menu's submenu "گزارشات و
// نمودار" and on the toolbar ("سود و زيان" with its menu, "سایر گزارشات و
// نمودار"); provides the day book's report page.

class ActionHost;
class ProfitLossWindow;

void installReports(ActionHost& host);
// Opens a profit-and-loss window as a child of the main window.
ProfitLossWindow* openProfitLoss(ActionHost& host);
