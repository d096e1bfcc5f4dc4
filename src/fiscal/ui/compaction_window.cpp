/*
 * Asks for three limit dates, checks them, lets the user choose a backup file and only then hands
 * the work to runCompaction, which reports back through two callbacks that move the progress bar
 * and lock the window. BitBtn1Click holds that whole path, and a refused date or a cancelled file
 * choice ends it before the database work starts. Button1Click shrinks the database alone, with no
 * dates and no backup. Both show their work through Busy.
 */
#include "fiscal/ui/compaction_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "books/fiscal_year.h"
#include "fiscal/compaction.h"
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

// This entry of the program's ini file holds the folder of the last completed compaction's backup.
const QString kSection = QStringLiteral("app");
const QString kFolderKey = QStringLiteral("baypath_newYear");

// The hourglass and a disabled window while the work runs, undone on every way out.
struct Busy {
  // Override cursors form a stack, so each Busy must push one and pop one. A copied Busy would pop
  // twice; build it in place.
  explicit Busy(QWidget* w) : w_(w) {
    w_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Busy() {
    QApplication::restoreOverrideCursor();
    w_->setEnabled(true);
  }
  QWidget* w_;
};

}  // namespace

CompactionWindow::CompactionWindow(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmNewYear"));
  setWindowTitle(fiscaltext::compactionCaption());
  const QString limit = compactionLimitDate(FiscalYearGuard::today());
  auto* outer = new QVBoxLayout(this);
  Label9 = new QLabel(fiscaltext::compactionLimitLabel(limit), this);
  Label9->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  outer->addWidget(Label9);

  auto* grid = new QGridLayout;
  // Adds one row, text, date field, text, with the field starting at the limit date the caption
  // label also shows.
  auto addDate = [&](int row, const QString& before, const QString& after, bool future) {
    auto* edit = new DateEdit(this, future);
    edit->setDate(limit);
    grid->addWidget(new QLabel(before, this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(after, this), row, 2);
    return edit;
  };
  edttarikh = addDate(0, fiscaltext::compactionDateBefore(), fiscaltext::compactionDateAfter(), false);
  edttc = addDate(1, fiscaltext::compactionChequesBefore(), fiscaltext::compactionLimitAfter(), false);
  edtTarikhGhest = addDate(2, fiscaltext::compactionInstallmentsBefore(), fiscaltext::compactionLimitAfter(), false);
  grid->setColumnStretch(3, 1);
  outer->addLayout(grid);

  Label6 = new QLabel(this);
  outer->addWidget(Label6);
  pb1 = new QProgressBar(this);
  pb1->setRange(0, kCompactionStages);
  pb1->setValue(0);
  outer->addWidget(pb1);
  Label3 = new QLabel(fiscaltext::compactionPleaseWait(), this);
  outer->addWidget(Label3);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), fiscaltext::compactionRunButton());
  Button1 = captioned(new QPushButton(this), fiscaltext::compactionShrinkButton());
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  outer->addLayout(buttons);
  // Inside a dialog push buttons are auto-default, so without these two lines Enter in a date
  // field could press one and start the work.
  BitBtn1->setAutoDefault(false);
  Button1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { BitBtn1Click(); }));
  connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Button1Click(); }));

  chooser_ = [this](const QString& proposed) {
    return chooseSaveFile(this, fiscaltext::compactionCaption(), backupFileFilter(backupExtension(db_)), proposed,
                          false);
  };
  edttarikh->setFocus();
}

void CompactionWindow::Button1Click() {
  {
    // The inner block ends Busy before the message, so the message appears with the normal cursor
    // and an enabled window.
    Busy busy(this);
    shrinkDatabase(db_);
  }
  inform(fiscaltext::compactionCaption(), fiscaltext::shrinkDone());
}

void CompactionWindow::BitBtn1Click() {
  // Digits typed in another script are rewritten in the fields themselves, so the check, the
  // backup name and the run all read the same text.
  for (DateEdit* e : {edttarikh, edttc, edtTarikhGhest}) e->setText(latinDigits(e->text()));
  const CompactionDates dates{edttarikh->text(), edttc->text(), edtTarikhGhest->text()};
  const CompactionRefusal refusal = checkCompactionDates(db_, dates, FiscalYearGuard::today());
  // A negative field means the dates passed; otherwise it indexes `edits`, whose order must match
  // that of CompactionDates: field 1 puts the focus on edttc.
  if (refusal.field >= 0) {
    inform(fiscaltext::compactionCaption(), refusal.text);
    DateEdit* const edits[] = {edttarikh, edttc, edtTarikhGhest};
    edits[refusal.field]->setFocus();
    return;
  }
  IniFile ini(programIniPath());
  QString folder = ini.readString(kSection, kFolderKey);
  // The remembered folder may have been removed since, or never written.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = documentsFolder();
  const QString ext = backupExtension(db_);
  QString path = chooser_(QDir(folder).filePath(compactionBackupName(dates.date) + ext));
  if (path.isEmpty()) return;
  path = withBackupExtension(path, ext);

  pb1->setValue(0);
  CompactionProgress progress;
  progress.stage = [this](int stage, const QString& text) {
    Label6->setText(QLatin1Char('[') + text + QLatin1Char(']'));
    pb1->setValue(stage);
    // Repaints the label and bar during the long call, while clicks and keys are held back so that
    // no button can start a second run inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Outlives the call below: if runCompaction throws between busy(true) and busy(false), leaving
  // this method still restores the cursor and the window.
  std::optional<Busy> busy;
  progress.busy = [&](bool on) {
    if (on)
      busy.emplace(this);
    else
      busy.reset();
  };
  runCompaction(db_, dates, path, progress);
  // Reached only when runCompaction returned, so a run that threw leaves the remembered folder as
  // it was.
  ini.writeString(kSection, kFolderKey, QFileInfo(path).absolutePath());
  ini.save();
}
