/*
 * Lets the user pick one article out of a given list in a modal grid. chooseArticleOf() runs the
 * dialog and asks chosen() for the row only after acceptance; OK, a double click and Enter in the
 * grid all end in accept(). Grid row i stands for rows_[i], and the answer comes from that private
 * copy, so sorting the grid would return the wrong article.
 */
#include "invoicing/ui/article_choice_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_texts.h"

ArticleChoiceDialog::ArticleChoiceDialog(const QList<ArticleRow>& rows, QWidget* parent)
    : QDialog(parent), rows_(rows) {
  setObjectName(QStringLiteral("kfrmselkala"));
  setWindowTitle(tooltext::chooseArticleCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  grid = new QTableWidget(static_cast<int>(rows.size()), 4, this);
  grid->setHorizontalHeaderLabels({tooltext::codeColumn(),
                                   itext::articleLabel(), itext::warehouseLabel(), itext::priceLabel()});
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  for (int i = 0; i < rows.size(); ++i) {
    const ArticleRow& r = rows[i];
    // The order of the cells must match the header labels above and the column widths set below.
    const QStringList cells = {QString::number(r.cod), r.kala, r.anbarnum, formatAmount(r.ghymatf)};
    for (int c = 0; c < cells.size(); ++c) grid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid->setColumnWidth(0, 70);
  grid->setColumnWidth(2, 90);
  grid->setColumnWidth(3, 110);
  if (!rows.isEmpty()) grid->selectRow(0);
  grid->installEventFilter(this);
  layout->addWidget(grid);
  const OkCancel buttons = addOkCancelRow(layout, this, tooltext::chooseButton(), tooltext::cancelButton());
  btnok = buttons.ok;
  btncancel = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  resize(520, 260);
  grid->setFocus();
}

std::optional<ArticleRow> ArticleChoiceDialog::chosen() const {
  const int row = grid->currentRow();
  // With an empty list the current row is -1, so even an accepted dialog can yield nothing;
  // callers must test the optional.
  if (row < 0 || row >= rows_.size()) return std::nullopt;
  return rows_[row];
}

bool ArticleChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
  // Catches Enter while the grid has the focus; returning true keeps the grid from handling the
  // same key press.
  if (watched == grid && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<ArticleRow> chooseArticleOf(const QList<ArticleRow>& rows, QWidget* parent) {
  ArticleChoiceDialog dialog(rows, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}
