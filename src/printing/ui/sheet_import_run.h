#pragma once
// The run of an import dialog's OK, shared by the persons and goods imports:
// the name column checked, the file chosen and read while the label asks to
// wait, the rows planned and written with the dialog's inputs off, then the
// failure or the summary of what was imported and refused.

#include <QApplication>
#include <QLabel>
#include <QString>
#include <exception>
#include <functional>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "printing/table_import.h"

struct SheetImportTexts {
  QString nameColumnRequired;
  QString pleaseWait;
  QString workbookUnreadable;  // before the reader's error
  QString pleaseWaitEnd;
  QString failedLabel;         // the label after a failed import
  QString failedCaption;
  QString failedLead;          // before the error, with its line break
  QString done;
  QString caption;             // of the summary
};

struct SheetImportSteps {
  bool hasNameColumn = false;
  std::function<QString()> chooseFile;
  std::function<void(bool)> setInputsEnabled;
  std::function<void()> started;  // once the rows are about to be written
};

// `plan(sheet)` checks the rows, `write(plan)` writes them and gives the count
// imported, `summary(imported, plan)` the closing text.
template <class Plan, class PlanRows, class WriteRows, class Summary>
void runSheetImport(QLabel* label, const SheetImportTexts& t, const SheetImportSteps& steps, PlanRows plan,
                    WriteRows write, Summary summary) {
  if (!steps.hasNameColumn) {
    fail(QString(), t.nameColumnRequired);
    return;
  }
  const QString path = steps.chooseFile ? steps.chooseFile() : QString();
  if (path.isEmpty()) return;
  label->setText(t.pleaseWait);
  label->show();
  ImportedTable sheet;
  try {
    sheet = readActiveSheet(path);
  } catch (const std::exception& e) {
    // The reader's refusal, or memory that ran out on a file too large.
    label->hide();
    inform(QString(), t.workbookUnreadable + importErrorText(e));
    return;
  }
  steps.setInputsEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (steps.started) steps.started();
  int imported = 0;
  Plan rows;
  QString error;
  try {
    rows = plan(sheet);
    label->setText(t.pleaseWaitEnd);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    imported = write(rows);
  } catch (const std::exception& e) {
    error = importErrorText(e);
  }
  QApplication::restoreOverrideCursor();
  steps.setInputsEnabled(true);
  if (!error.isEmpty()) {
    label->setText(t.failedLabel);
    fail(t.failedCaption, t.failedLead + error);
    return;
  }
  label->setText(t.done);
  showDlg(1, t.caption, summary(imported, rows));
}
