/*
 * Writes the rows of a table or tree view into an .xlsx workbook. The dialog's button runs
 * exportNow(), which gets a name through askFileName, turns it into the path with excelFileName(),
 * asks before overwriting, collects headers and cells with viewExcelTable() and passes them to
 * writeExcelWorkbook(). An empty path stands for cancel, refusal and failure alike, and on it the
 * dialog stays open for another try.
 */
#include "printing/ui/excel_export_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "printing/print_texts.h"

bool confirmOverwrite(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  return confirm(QString(), ptext::kOverwriteQuestion());
}

QString chooseExcelName(QWidget* parent, const QString& suggested) {
  return chooseSaveFile(parent, ptext::kExcelCaption(), ptext::kExcelFilesWord() + QStringLiteral(" (*.xlsx)"),
                        suggested, false);
}

QString chooseExcelFile(QWidget* parent, const QString& suggested) {
  const QString chosen = chooseExcelName(parent, suggested);
  if (chosen.isEmpty()) return QString();
  const QString path = excelFileName(chosen);
  return confirmOverwrite(path) ? path : QString();
}

ExcelTable viewExcelTable(QAbstractItemView* view, bool selectedOnly) {
  ExcelTable t;
  const QAbstractItemModel* model = view->model();
  if (!model) return t;
  auto* tree = qobject_cast<QTreeView*>(view);
  auto* grid = qobject_cast<QTableView*>(view);
  // A view that is neither tree nor table has no header here: none of its columns is left out, and
  // its widths are given as 0.
  QHeaderView* header = tree ? tree->header() : (grid ? grid->horizontalHeader() : nullptr);
  QList<int> columns;
  for (int c = tree ? 1 : 0; c < model->columnCount(); ++c) {
    // Hidden sections are skipped in trees as well as in grids.
    if (header && (header->isSectionHidden(c) || header->sectionSize(c) <= 5)) continue;
    columns << c;
  }
  QList<int> rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    // isRowSelected() wants the whole row selected, and the empty parent index limits the export
    // to top-level rows: children of tree nodes are not written.
    if (selectedOnly && !(view->selectionModel() && view->selectionModel()->isRowSelected(r, QModelIndex()))) continue;
    rows << r;
  }
  for (int c : columns) {
    t.headers << model->headerData(c, Qt::Horizontal).toString();
    // Pixels divided by 7: a section of 140 pixels gives the width 20.
    t.widths << (header ? header->sectionSize(c) / 7.0 : 0);
  }
  for (int r : rows) {
    QStringList cells;
    for (int c : columns) cells << model->index(r, c).data(Qt::DisplayRole).toString();
    t.rows << cells;
  }
  // A column whose filled cells are all numbers is written as numbers.
  for (int i = 0; i < columns.size(); ++i) {
    // Blank cells decide nothing. One filled cell that excelCellNumber() refuses keeps the column
    // from being numeric, and a column of blanks only is not numeric either, since neither flag is
    // set then.
    bool numeric = false;
    bool other = false;
    for (const QStringList& row : t.rows) {
      if (row[i].trimmed().isEmpty()) continue;
      (excelCellNumber(row[i], nullptr) ? numeric : other) = true;
    }
    t.numeric << (numeric && !other);
  }
  return t;
}

QString listCaption(const QWidget* view) {
  for (const QWidget* w = view; w; w = w->parentWidget()) {
    // The climb starts at the view itself and ends at the first real window, whose title is still
    // read before the break.
    if (!w->windowTitle().isEmpty()) return w->windowTitle();
    if (w->isWindow()) break;
  }
  return QString();
}

ExcelExportDialog::ExcelExportDialog(QAbstractItemView* view, QWidget* parent) : QDialog(parent), view_(view) {
  setWindowTitle(ptext::kExcelCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  radAll = captioned(new QRadioButton(this), ptext::kExcelAllRows());
  radSelected = captioned(new QRadioButton(this), ptext::kExcelSelectedRows());
  radAll->setChecked(true);
  btnExport = captioned(new QPushButton(this), ptext::kExcelExportButton());
  lblPlzWait = new QLabel(ptext::kExcelPleaseWait(), this);
  pgBar = new QProgressBar(this);
  lblPlzWait->hide();
  pgBar->hide();
  layout->addWidget(radAll);
  layout->addWidget(radSelected);
  layout->addWidget(btnExport);
  layout->addWidget(lblPlzWait);
  layout->addWidget(pgBar);
  askFileName = [this] { return chooseExcelName(this, listCaption(view_)); };
  connect(btnExport, &QPushButton::clicked, this, [this] {
    if (!exportNow().isEmpty()) accept();
  });
}

void ExcelExportDialog::createForm(QAbstractItemView* view) {
  ExcelExportDialog dialog(view, view->window());
  dialog.exec();
}

QString ExcelExportDialog::exportNow() {
  const QString chosen = askFileName ? askFileName() : QString();
  if (chosen.isEmpty()) return {};
  const QString path = excelFileName(chosen);
  if (!confirmOverwrite(path)) return {};
  lblPlzWait->show();
  pgBar->show();
  btnExport->setEnabled(false);
  radAll->setEnabled(false);
  radSelected->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ExcelTable table = viewExcelTable(view_, radSelected->isChecked());
  table.sheetName = listCaption(view_);
  pgBar->setRange(0, int(table.rows.size()));
  pgBar->setValue(int(table.rows.size()));
  QString error;
  const bool ok = writeExcelWorkbook(path, table, &error);
  // The cursor and the controls are put back before the result is looked at, so success and
  // failure both leave the dialog usable and the error message appears without the wait cursor.
  QApplication::restoreOverrideCursor();
  btnExport->setEnabled(true);
  radAll->setEnabled(true);
  radSelected->setEnabled(true);
  lblPlzWait->hide();
  pgBar->hide();
  if (!ok) {
    fail(ptext::kExcelCaption(), error);
    return {};
  }
  return path;
}
