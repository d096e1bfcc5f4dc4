#pragma once
// The lines list of a window that settles a document (an invoice's
// settlement, an expense or income): the lines chosen in it, one line made
// the only one chosen, the remainder box, and the list's popup menu.

#include <QList>
#include <functional>

class QLineEdit;
class QMenu;
class QTableView;
class QWidget;
class Settlement;

// The list over the lines: whole lines chosen, several at once, the letter
// column hidden, the amount column `amountWidth` wide.
QTableView* settlementLinesView(QWidget* parent, Settlement& settlement, int amountWidth);
// The rows of the chosen lines, in order.
QList<int> chosenSettlementLines(const QTableView* view);
// Chooses only the line at `row` (kept within the lines) and shows it.
void selectSettlementLine(QTableView* view, const Settlement& settlement, int row);
// The remainder as text: black when it is "0", red otherwise.
void showRemainder(QLineEdit* edit, double remainder);

struct SettlementMenuCommands {
  std::function<void()> change;
  std::function<void()> remove;
  std::function<void(QMenu*)> extra;  // items after change and delete (may be empty)
  std::function<void()> close;
};
// Change, delete, the extra items, then the selection items (all, invert,
// none), redraw and close.
QMenu* settlementLinesMenu(QWidget* owner, QTableView* view, Settlement& settlement,
                           const SettlementMenuCommands& commands);
