/*
 * Lets the user tick which columns of a table view are shown and stores that choice under a list
 * name. The dialog copies the grid's state into its check list once, in the constructor, and
 * changes the grid only in applyChoice(), so Cancel leaves it as it was. chooseGridColumns() runs
 * the dialog and saves the result; restoreGridColumns() puts it back later. Entry c of the check
 * list, of the model's columns and of the stored choices is the same column throughout.
 */
#include "printing/ui/column_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/ui/captions.h"
#include "printing/column_choices.h"
#include "printing/print_texts.h"

ColumnChooserDialog::ColumnChooserDialog(QTableView* grid, QWidget* parent) : QDialog(parent), FGrid(grid) {
  setWindowFlag(Qt::Tool);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(ptext::kColumnChooserLabel(), this);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  layout->addWidget(label);
  CheckListBox1 = new QListWidget(this);
  layout->addWidget(CheckListBox1);
  auto* buttons = new QDialogButtonBox(this);
  BitBtn1 = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  BitBtn2 = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  setCaption(BitBtn1, ptext::kOkButton());
  setCaption(BitBtn2, ptext::kCancelButton());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  const QAbstractItemModel* model = grid->model();
  const int columns = model ? model->columnCount() : 0;
  for (int c = 0; c < columns; ++c) {
    auto* item = new QListWidgetItem(model->headerData(c, Qt::Horizontal).toString(), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
  }
}

void ColumnChooserDialog::applyChoice() {
  for (int c = 0; c < CheckListBox1->count(); ++c) {
    const bool visible = CheckListBox1->item(c)->checkState() == Qt::Checked;
    // A column that was visible already is left alone, so it keeps the width the user gave it.
    if (visible && FGrid->isColumnHidden(c)) {
      FGrid->setColumnHidden(c, false);
      FGrid->setColumnWidth(c, 100);
    } else if (!visible) {
      FGrid->setColumnHidden(c, true);
    }
  }
}

bool chooseGridColumns(QTableView* grid, const QString& listName) {
  ColumnChooserDialog dialog(grid, grid->window());
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.applyChoice();
  if (!listName.isEmpty()) {
    QList<ColumnChoice> choices;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    // A hidden column reports the width 0, so its former width is not stored.
    for (int c = 0; c < columns; ++c) choices << ColumnChoice{!grid->isColumnHidden(c), grid->columnWidth(c)};
    saveColumnChoices(listName, choices);
  }
  return true;
}

void restoreGridColumns(QTableView* grid, const QString& listName) {
  const QList<ColumnChoice> choices = loadColumnChoices(listName);
  const int columns = grid->model() ? grid->model()->columnCount() : 0;
  // Choices are matched by position alone: 5 stored for a grid of 6 columns change nothing, and
  // the check keeps choices[c] in range.
  if (choices.size() != columns) return;
  for (int c = 0; c < columns; ++c) {
    grid->setColumnHidden(c, !choices[c].visible);
    if (choices[c].visible && choices[c].width > 0) grid->setColumnWidth(c, choices[c].width);
  }
}
