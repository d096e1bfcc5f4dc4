/*
 * Builds the dialog that starts a new fiscal year and lends runNewYear the hooks it works through:
 * choosing the backup file, moving the bar and marking the window busy. The constructor fills the
 * fields from the active year and today's date; a click normalises the digits, runs the command
 * and folds its outcome into res_. The dialog stays open after anything but Created, so several
 * tries can share one res_, which showNewYearCreation returns at the end.
 */
#include "fiscal/ui/new_year_window.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <optional>

#include "books/fiscal_year.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"

namespace {

const QString kNewYearSection = QStringLiteral("app");
const QString kNewYearFolderKey = QStringLiteral("NYCreateDlg");

// The hourglass and a disabled window while the work runs.
struct NewYearWindowBusy {
  // Disabling the window also disables its children, so the button cannot start a second run.
  // Override cursors are stacked, so each one set here needs the restore in the destructor.
  explicit NewYearWindowBusy(QWidget* w) : w_(w) {
    w_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~NewYearWindowBusy() {
    QApplication::restoreOverrideCursor();
    w_->setEnabled(true);
  }
  QWidget* w_;
};

QLineEdit* readOnlyField(const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

NewYearWindow::NewYearWindow(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("NYFrm_Create"));
  setWindowTitle(fiscaltext::newYearCaption());
  // Without an active year there is nothing to close: the opener shows why.
  const QString yearName = FiscalYearGuard::getActiveYearName(db_);
  const QString start = currentYearStartDateTime(db_);
  const QString today = FiscalYearGuard::today();

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edtCurrentYear = readOnlyField(yearName, this);
  EdtCurrentYearDate = readOnlyField(start.left(10), this);
  EdtCurrentYearDate->setLayoutDirection(Qt::LeftToRight);
  // The first four characters of the date are its year: 1404/01/05 proposes 1404.
  edtNYName = new QLineEdit(today.left(4), this);
  // Takes up to four digits, Latin, Persian or Arabic-Indic; a fifth is refused while typing. An
  // empty name passes too and reaches runNewYear as it is.
  edtNYName->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]{0,4}")), edtNYName));
  edtNYDate = new DateEdit(this);
  edtNYDate->setDate(today);
  edtNYDate->setReadOnly(true);
  grid->addWidget(new QLabel(fiscaltext::newYearCurrentYear(), this), 0, 0);
  grid->addWidget(edtCurrentYear, 0, 1);
  grid->addWidget(new QLabel(fiscaltext::newYearCurrentStart(), this), 0, 2);
  grid->addWidget(EdtCurrentYearDate, 0, 3);
  grid->addWidget(new QLabel(fiscaltext::newYearName(), this), 1, 0);
  grid->addWidget(edtNYName, 1, 1);
  grid->addWidget(new QLabel(fiscaltext::newYearDate(), this), 1, 2);
  grid->addWidget(edtNYDate, 1, 3);
  outer->addLayout(grid);

  btnCreateNewYear = captioned(new QPushButton(this), fiscaltext::newYearButton());
  btnCreateNewYear->setAutoDefault(false);
  outer->addWidget(btnCreateNewYear);
  pgBar = new QProgressBar(this);
  pgBar->setRange(0, kNewYearSteps);
  pgBar->setValue(0);
  outer->addWidget(pgBar);
  for (const QString& note : {fiscaltext::newYearNote1(), fiscaltext::newYearNote2(), fiscaltext::newYearNote3()}) {
    auto* label = new QLabel(note, this);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: maroon;"));
    outer->addWidget(label);
  }
  connect(btnCreateNewYear, &QPushButton::clicked, this, guarded(this, [this] { btnCreateNewYearClick(); }));

  // The default chooser. It starts in the folder of the last chosen backup, or in the documents
  // folder when that one is unset or gone. Cancelling returns an empty path and leaves the
  // remembered folder as it was.
  chooser_ = [this](const QString& proposedName) {
    IniFile ini(programIniPath());
    QString folder = ini.readString(kNewYearSection, kNewYearFolderKey);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = documentsFolder();
    const QString path = chooseSaveFile(this, fiscaltext::newYearCaption(), backupFileFilter(backupExtension(db_)),
                                        QDir(folder).filePath(proposedName), false);
    if (!path.isEmpty()) {
      ini.writeString(kNewYearSection, kNewYearFolderKey, QFileInfo(path).absolutePath());
      ini.save();
    }
    return path;
  };
  edtNYName->setFocus();
  checkOpenTransaction();
}

// Accepting, rejecting and Escape all end here, so the check also covers what happened while the
// window was open; it runs first, with the window still showing.
void NewYearWindow::done(int result) {
  checkOpenTransaction();
  QDialog::done(result);
}

// A transaction left open by an earlier error is never committed here: it is
// told and logged, and the command refuses to run inside it.
void NewYearWindow::checkOpenTransaction() {
  if (!db_.inTransaction()) return;
  qWarning() << "the new-year window found a transaction open on the main connection";
  fail(fiscaltext::newYearCaption(), fiscaltext::transactionLeftOpen());
}

void NewYearWindow::btnCreateNewYearClick() {
  edtNYName->setText(latinDigits(edtNYName->text()));
  edtNYDate->setText(latinDigits(edtNYDate->text()));
  NewYearHooks hooks;
  hooks.chooseBackup = chooser_;
  hooks.step = [this](int position) {
    pgBar->setValue(position);
    // Lets the bar repaint during the run while clicks and keys wait, so the user cannot act in
    // the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Declared outside the hook so it lasts between the on and off calls; if runNewYear throws while
  // busy, leaving this function still restores the cursor and the window.
  std::optional<NewYearWindowBusy> busy;
  hooks.busy = [&](bool on) {
    if (on)
      busy.emplace(this);
    else
      busy.reset();
  };
  // The outcome is compared with res_ by number: with res_ at 2, a new 3 is dropped and a 1 is
  // taken, while Created wins whatever its number. Reordering NewYearResult would change this
  // rule.
  const NewYearResult result = runNewYear(db_, edtNYName->text(), edtNYDate->text(), hooks);
  // The result only moves on: a later refusal keeps what an earlier try reached.
  if (static_cast<int>(result) < static_cast<int>(res_) || result == NewYearResult::Created) res_ = result;
  if (result == NewYearResult::Created) accept();
}

NewYearResult showNewYearCreation(Database& db, QWidget* parent) {
  NewYearWindow window(db, parent);
  window.exec();
  // This result() is the window's own and hides QDialog::result(), so it gives res_ and not the
  // accepted or rejected code.
  return window.result();
}
