#pragma once
// The column chooser of data grids: one check mark per column, checked when
// the column is visible.

#include <QDialog>

class QListWidget;
class QTableView;
class QPushButton;

class ColumnChooserDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColumnChooserDialog(QTableView* grid, QWidget* parent = nullptr);
  QListWidget* CheckListBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
  // Sets each column's visibility from its check mark; a column that was
  // hidden and becomes visible gets the width 100.
  void applyChoice();

 private:
  QTableView* FGrid;
};

// Shows the column chooser for `grid`; after OK the choice is applied and,
// with a list name, stored for the next time the list opens. Gives true after OK.
bool chooseGridColumns(QTableView* grid, const QString& listName = QString());
// Applies the choice stored for `listName`, when one was stored for a grid of
// the same number of columns.
void restoreGridColumns(QTableView* grid, const QString& listName);
