/*
 * Builds and drives the table that shows the lines of a Settlement. The Settlement is itself the
 * table's model with no proxy between, so a row of the view is a line of the settlement, and the
 * selection helpers rely on that. The view and the menu refer to the settlement without owning it,
 * so it must stay alive while they are used. showRemainder stands apart and only fills an amount
 * box.
 */
#include "invoicing/ui/settlement_lines_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_texts.h"

QTableView* settlementLinesView(QWidget* parent, Settlement& settlement, int amountWidth) {
  auto* view = new QTableView(parent);
  view->setModel(&settlement);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The column calls follow setModel because the header has no sections before it. With column 0
  // hidden, the helpers below address a line through column 1.
  view->setColumnHidden(0, true);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setStretchLastSection(true);
  view->setColumnWidth(1, amountWidth);
  return view;
}

QList<int> chosenSettlementLines(const QTableView* view) {
  QList<int> rows;
  for (const QModelIndex& i : view->selectionModel()->selectedRows(1)) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void selectSettlementLine(QTableView* view, const Settlement& settlement, int row) {
  view->clearSelection();
  // Has to precede the clamp, whose upper bound would be -1 here, below its lower one.
  if (settlement.count() == 0) return;
  // Lets callers pass a row that has just gone: with 3 lines left, row 5 becomes row 2.
  row = std::clamp(row, 0, settlement.count() - 1);
  // Moves the current index along with the selection, so the arrow keys go on from this line.
  view->selectionModel()->setCurrentIndex(settlement.index(row, 1),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(settlement.index(row, 1));
}

void showRemainder(QLineEdit* edit, double remainder) {
  const QString text = formatAmount(remainder);
  edit->setText(text);
  QPalette p = edit->palette();
  // The colour follows the formatted text, not the number, so a remainder that is shown as "0" is
  // black even if it is not exactly zero.
  p.setColor(QPalette::Text, text == QLatin1String("0") ? Qt::black : Qt::red);
  edit->setPalette(p);
}

QMenu* settlementLinesMenu(QWidget* owner, QTableView* view, Settlement& settlement,
                           const SettlementMenuCommands& commands) {
  auto* menu = new QMenu(owner);
  captioned(menu->addAction(QString(), owner, commands.change), settletext::changeButton());
  captioned(menu->addAction(QString(), owner, commands.remove), settletext::removeButton());
  // Calling an empty std::function throws, hence the test; the other three commands are connected
  // untested and must be set.
  if (commands.extra) commands.extra(menu);
  menu->addSeparator();
  menu->addAction(settletext::selectAllItem(), view, &QTableView::selectAll);
  menu->addAction(settletext::invertSelectionItem(), owner, [view, &settlement] {
    // Toggling one cell with the Rows flag flips its whole line, so each line is toggled once,
    // through column 1.
    QItemSelectionModel* sel = view->selectionModel();
    for (int r = 0; r < settlement.count(); ++r)
      sel->select(settlement.index(r, 1), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  });
  menu->addAction(settletext::selectNoneItem(), view, &QTableView::clearSelection);
  // The table paints on its viewport, so that is the widget to update.
  menu->addAction(settletext::redrawItem(), view->viewport(), qOverload<>(&QWidget::update));
  menu->addSeparator();
  menu->addAction(settletext::closeItem(), owner, commands.close);
  return menu;
}
