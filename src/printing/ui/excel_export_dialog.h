#pragma once
// The Excel export of a list or a data grid: all rows or the selected ones go
// into a new .xlsx workbook, with the columns the list shows.

#include <QDialog>
#include <functional>

#include "printing/excel_export.h"

class QAbstractItemView;
class QLabel;
class QWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// True when `path` does not exist or the user agrees to overwrite it.
bool confirmOverwrite(const QString& path);

// The workbook an Excel export writes, as the user picks it in the save
// dialog (starting at `suggested`): the chosen name as excelFileName makes
// it, asked about once, after the dialog, when it is there ("rep" and
// "rep.xls" both write "rep.xlsx"). "" after Cancel or No.
QString chooseExcelFile(QWidget* parent, const QString& suggested = QString());
// The name the user picks in the save dialog for the workbook, before
// excelFileName: the dialog asks nothing of a file that is there, since the
// name written may differ from the name typed.
QString chooseExcelName(QWidget* parent, const QString& suggested = QString());

// The columns and rows an export of `view` writes. A list (a tree view)
// leaves out its first column, the caption column; a grid leaves out hidden
// columns. Columns 5 pixels wide or narrower are left out of both.
ExcelTable viewExcelTable(QAbstractItemView* view, bool selectedOnly);

// The caption of the list `view` shows: the title of the nearest window
// around it (the list's child window, a dialog), never the main window's
// when the list has one of its own. The export names its file and its sheet
// after it.
QString listCaption(const QWidget* view);

class ExcelExportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ExcelExportDialog(QAbstractItemView* view, QWidget* parent = nullptr);
  // Shows the dialog for `view` modally.
  static void createForm(QAbstractItemView* view);

  QRadioButton* radAll = nullptr;
  QRadioButton* radSelected = nullptr;
  QPushButton* btnExport = nullptr;
  QLabel* lblPlzWait = nullptr;
  QProgressBar* pgBar = nullptr;
  // Asks for the file; the save dialog unless replaced (tests).
  std::function<QString()> askFileName;
  // Gives the file written, or empty when nothing was.
  QString exportNow();

 private:
  QAbstractItemView* view_;
};
