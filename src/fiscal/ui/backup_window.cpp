/*
 * Runs a dialog that browses folders and there saves the database to a backup file or restores it
 * from one. The first showing opens a start folder, and each successful folder change goes through
 * openFolder(), which sets folder_, refills the path box and has refresh() list the entries. Both
 * commands take their file from that state: saving joins a typed name to folder_, while restoring
 * reads the path stored in the selected list item. The work itself is done by the object
 * makeDatabaseBackup() gives; an exception from it becomes a message, after which the folder is
 * remembered and the list read again.
 */
#include "fiscal/ui/backup_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "fiscal/backup_rules.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"

namespace {

// Each list item carries its full path under kPathRole and, under kFolderRole, whether it is a
// folder. The handlers decide by these and not by the shown name or icon.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The hourglass while the work runs.
struct WaitCursor {
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Doing it in the
  // destructor keeps the pair matched when the work throws.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* button(QWidget* parent, const QString& caption) {
  auto* b = captioned(new QPushButton(parent), caption);
  // No button is the dialog's default: Enter presses only the button that
  // has the focus (BackupWindow::eventFilter).
  b->setAutoDefault(false);
  return b;
}

// Paths are built by plain joining, so a folder must end in one slash: "D:/books" becomes
// "D:/books/", and the root "D:/" stays as it is.
QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

// Only builds and connects the widgets. No folder is read until the first showEvent(), so folder_
// is still empty when the constructor ends.
BackupWindow::BackupWindow(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmex2"));
  setWindowTitle(fiscaltext::windowCaption());
  auto* outer = new QVBoxLayout(this);
  Label1 = new QLabel(fiscaltext::folderPrompt(), this);
  outer->addWidget(Label1);

  auto* pathRow = new QHBoxLayout;
  ShellComboBox1 = new QComboBox(this);
  ShellComboBox1->setEditable(true);
  // A typed path must not become an entry of its own: the entries are the chain of folders that
  // openFolder() fills in.
  ShellComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ShellComboBox1->setLayoutDirection(Qt::LeftToRight);
  ShellComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SpeedButton1 = button(this, fiscaltext::previousFolder());
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  SpeedButton2 = button(this, fiscaltext::newFolder());
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  pathRow->addWidget(ShellComboBox1, 1);
  pathRow->addWidget(SpeedButton1);
  pathRow->addWidget(SpeedButton2);
  outer->addLayout(pathRow);

  ShellListView1 = new QListWidget(this);
  ShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ShellListView1->setLayoutDirection(Qt::LeftToRight);
  ShellListView1->installEventFilter(this);
  outer->addWidget(ShellListView1, 1);
  Label2 = new QLabel(this);
  Label2->setLayoutDirection(Qt::LeftToRight);
  Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outer->addWidget(Label2);

  auto* buttons = new QHBoxLayout;
  Button2 = button(this, fiscaltext::saveButton());
  Button1 = button(this, fiscaltext::restoreButton());
  Button3 = button(this, fiscaltext::backButton());
  Button4 = button(this, fiscaltext::exitButton());
  buttons->addWidget(Button2);
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  outer->addLayout(buttons);

  connect(Button2, &QPushButton::clicked, this, guarded(this, [this] { Button2Click(); }));
  connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Button1Click(); }));
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button4, &QPushButton::clicked, this, guarded(this, [this] { Button4Click(); }));
  connect(SpeedButton1, &QPushButton::clicked, this, guarded(this, [this] { SpeedButton1Click(); }));
  connect(SpeedButton2, &QPushButton::clicked, this, guarded(this, [this] { SpeedButton2Click(); }));
  connect(ShellListView1, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { guard(fiscaltext::windowCaption(), [&] { enterItem(item); }); });
  connect(ShellComboBox1, &QComboBox::activated, this, [this](int index) {
    guard(fiscaltext::windowCaption(), [&] { openFolder(ShellComboBox1->itemText(index)); });
  });
  // Enter in the path box, the list and on the buttons (eventFilter).
  ShellComboBox1->installEventFilter(this);
  for (QPushButton* b : {SpeedButton1, SpeedButton2, Button2, Button1, Button3, Button4}) b->installEventFilter(this);
  resize(640, 460);
}

// The enabled states of the two buttons also steer the keyboard, since confirmButton() picks its
// target by them.
void BackupWindow::allowSave(bool on) { Button2->setEnabled(on); }
void BackupWindow::allowRestore(bool on) { Button1->setEnabled(on); }

void BackupWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it is shown, so the flag keeps a later one from resetting
  // the folder. It is set before the work because the message in checkOpenTransaction() may let
  // further events in.
  if (started_) return;
  started_ = true;
  openFolder(backupStartFolder(programIniPath()));
  ShellListView1->setFocus();
  checkOpenTransaction();
}

// accept(), reject(), Esc and the title bar's close button all end here in QDialog, so the
// transaction check covers each of these ways out.
void BackupWindow::done(int result) {
  checkOpenTransaction();
  QDialog::done(result);
}

// A transaction left open by an earlier error is never committed here: it is
// told and logged, and the backup refuses to run inside it.
void BackupWindow::checkOpenTransaction() {
  if (!db_.inTransaction()) return;
  qWarning() << "the backup window found a transaction open on the main connection";
  fail(fiscaltext::windowCaption(), fiscaltext::transactionLeftOpen());
}

// Makes `folder` the current one and gives true. If it is no existing folder, folder_ and the list
// stay as they were, the path box gets the old path back and the result is false.
bool BackupWindow::openFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) {
    ShellComboBox1->setEditText(folder_);
    return false;
  }
  folder_ = withSlash(QDir::cleanPath(info.absoluteFilePath()));
  // The path box offers the folder and every folder above it.
  QStringList chain;
  // Walks from the folder up to the root, putting each parent in front: "D:/books/old/" gives
  // "D:/", "D:/books/", "D:/books/old/". The folder itself is therefore last, and index 2 (size 3
  // less 1) is made current.
  for (QDir d(folder_);; ) {
    chain.prepend(withSlash(d.absolutePath()));
    if (d.isRoot() || !d.cdUp()) break;
  }
  ShellComboBox1->blockSignals(true);
  ShellComboBox1->clear();
  ShellComboBox1->addItems(chain);
  ShellComboBox1->setCurrentIndex(static_cast<int>(chain.size()) - 1);
  ShellComboBox1->blockSignals(false);
  Label2->setText(folder_);
  refresh();
  return true;
}

// Reads folder_ again from disk. clear() deletes the items, so the selection is lost and a
// QListWidgetItem pointer taken earlier must not be used after this call.
void BackupWindow::refresh() {
  ShellListView1->clear();
  const BackupFolderEntries entries = listBackupFolder(folder_, backupExtension(db_));
  for (const QString& name : entries.folders) {
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), name, ShellListView1);
    // Joining without a separator relies on folder_ ending in a slash, which openFolder() ensures.
    item->setData(kPathRole, folder_ + name);
    item->setData(kFolderRole, true);
  }
  for (const QString& name : entries.files) {
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), name, ShellListView1);
    item->setData(kPathRole, folder_ + name);
    item->setData(kFolderRole, false);
  }
}

// A file is ignored here, so activating one never starts a restore. Opening the folder deletes
// `item` through refresh(), so nothing may read it after that call.
void BackupWindow::enterItem(QListWidgetItem* item) {
  if (item && item->data(kFolderRole).toBool()) openFolder(item->data(kPathRole).toString());
}

// Restore wins when both commands are enabled; with both disabled the focus goes to the Back
// button.
QPushButton* BackupWindow::confirmButton() const {
  if (Button1->isEnabled()) return Button1;
  return Button2->isEnabled() ? Button2 : Button3;
}

// A path that cannot be opened leaves the focus in the box. After a successful change the freshly
// filled list has no current item, so the first row is taken to give the arrow keys and Enter a
// starting point; an empty list is left alone.
void BackupWindow::enterFromPathBox() {
  if (!openFolder(ShellComboBox1->currentText().trimmed())) return;
  ShellListView1->setFocus(Qt::TabFocusReason);
  if (!ShellListView1->currentItem() && ShellListView1->count() > 0) ShellListView1->setCurrentRow(0);
}

void BackupWindow::enterFromList() {
  QListWidgetItem* item = ShellListView1->currentItem();
  if (!item) return;
  if (item->data(kFolderRole).toBool()) {
    openFolder(item->data(kPathRole).toString());
    return;
  }
  // The file Enter was pressed on is the one chosen, unless it is one of
  // several chosen already.
  if (!item->isSelected()) ShellListView1->setCurrentItem(item);
  confirmButton()->setFocus(Qt::TabFocusReason);
}

bool BackupWindow::eventFilter(QObject* watched, QEvent* event) {
  // Backspace in the list goes to the parent folder; in the path box it still deletes text,
  // because only the list is tested.
  if (watched == ShellListView1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
    guard(fiscaltext::windowCaption(), [this] { SpeedButton1Click(); });
    return true;
  }
  if (isEnterKey(event)) {
    // Enter moves on as in the entry dialogs, Shift+Enter back: the path box
    // opens the folder typed and goes on to the list; in the list a folder
    // opens and a file goes on to the button that confirms (restore, else
    // save); a button with the focus is pressed.
    const bool back = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
    if (!back && watched == ShellComboBox1) {
      guard(fiscaltext::windowCaption(), [this] { enterFromPathBox(); });
      return true;
    }
    if (!back && watched == ShellListView1) {
      guard(fiscaltext::windowCaption(), [this] { enterFromList(); });
      return true;
    }
    if (watched == ShellComboBox1 || watched == ShellListView1 || qobject_cast<QPushButton*>(watched)) {
      // The way back runs from the lower buttons to the list, from the list and the two folder
      // buttons to the path box, and ends there with null.
      auto backwards = [this](QWidget* from, bool) -> QWidget* {
        if (from == ShellComboBox1) return nullptr;
        if (from == ShellListView1 || from == SpeedButton1 || from == SpeedButton2) return ShellComboBox1;
        return ShellListView1;
      };
      return handleEnterKey(watched, event, qobject_cast<QPushButton*>(watched), nullptr, backwards);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void BackupWindow::SpeedButton1Click() {
  QDir up(folder_);
  // At the root cdUp() gives false and the window stays where it is.
  if (up.cdUp()) openFolder(up.absolutePath());
}

void BackupWindow::SpeedButton2Click() {
  InputBoxRequest r;
  r.caption = fiscaltext::newFolderCaption();
  r.prompt = fiscaltext::newFolderPrompt();
  r.defaultText = fiscaltext::newFolderDefault();
  const QString name = inputBox(r);
  if (name.isEmpty()) return;
  if (!isOneFolderName(name)) {
    inform(fiscaltext::newFolderCaption(), fiscaltext::folderNameRefused());
    return;
  }
  // mkdir() creates a single level and also fails when the name exists already, so an existing
  // folder is reported as an error and not opened.
  if (!QDir(folder_).mkdir(name)) {
    fail(fiscaltext::newFolderCaption(), fileErrorText(folder_ + name, QString()));
    return;
  }
  refresh();
  const QList<QListWidgetItem*> made = ShellListView1->findItems(name, Qt::MatchExactly);
  if (!made.isEmpty()) ShellListView1->setCurrentItem(made.first());
}

// Called after failed saves and restores too. An AppError here is shown but does not undo or hide
// the outcome already told.
void BackupWindow::remember(const QString& file) {
  try {
    rememberBackupFolder(programIniPath(), QFileInfo(file).absolutePath());
  } catch (const AppError& e) {
    fail(fiscaltext::windowCaption(), e.text());
  }
}

void BackupWindow::Button2Click() {
  const QString caption = fiscaltext::windowCaption();
  if (startupSettings().isClient) {
    inform(caption, fiscaltext::onlyOnMainComputer());
    return;
  }
  // Taken before the name is asked for, so the file goes to the folder that was current when the
  // command began.
  const QString folder = folder_;
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = fiscaltext::fileNamePrompt();
  r.defaultText = proposedBackupName(todayShamsi(), nowTime());
  const QString name = inputBox(r);
  if (name.isEmpty()) return;
  const ConnectionInfo& info = db_.info();
  // The name is checked against the database's own: its file path for SQLite, its database name on
  // a server.
  if (backupNameRefused(name, db_.isSQLite() ? info.path : info.database)) {
    inform(caption, fiscaltext::fileNameRefused());
    return;
  }
  const QString file = folder + name + backupExtension(db_);
  // The test uses the complete name with its extension, as the file will be written. Declining
  // ends the command with nothing written or remembered.
  if (QFileInfo::exists(file) && !ask(caption, fiscaltext::overwriteQuestion())) return;
  bool saved = false;
  QString error;
  {
    // The inner block ends before the result is told, so the message appears with the normal
    // cursor. `saved` turns true only once saveTo() has returned without throwing.
    WaitCursor wait;
    try {
      makeDatabaseBackup(db_)->saveTo(file);
      saved = true;
    } catch (const std::exception& e) {
      error = userErrorText(e);
    }
  }
  if (saved)
    inform(QString(), fiscaltext::saved());
  else
    fail(QString(), fiscaltext::windowError() + error);
  remember(file);
  refresh();
}

// Both questions must be answered yes before the selection is even looked at; any other answer
// stops the command. Exactly one item, and a file rather than a folder, must then be selected.
void BackupWindow::Button1Click() {
  const QString caption = fiscaltext::windowCaption();
  if (showDlg(2, QString(), fiscaltext::restoreQuestion(), MB_YESNO, 10, QStringLiteral("Tahoma"), 1, true) != MR_YES)
    return;
  if (showDlg(2, QString(), fiscaltext::restoreSecondQuestion(), MB_YESNO, 12, QStringLiteral("Tahoma"), 1, true) !=
      MR_YES)
    return;
  const QList<QListWidgetItem*> chosen = ShellListView1->selectedItems();
  if (chosen.isEmpty()) {
    inform(caption, fiscaltext::noFileSelected());
    return;
  }
  if (chosen.size() > 1) {
    inform(caption, fiscaltext::oneFileOnly());
    return;
  }
  if (chosen.first()->data(kFolderRole).toBool()) {
    inform(caption, fiscaltext::wrongFileSelected());
    return;
  }
  if (startupSettings().isClient) {
    inform(caption, fiscaltext::onlyOnMainComputer());
    return;
  }
  // The path is copied out of the item, so it stays valid when refresh() deletes the items at the
  // end.
  const QString file = chosen.first()->data(kPathRole).toString();
  // One of the books' own files listed under a backup's name (a link, a
  // second name), or what is no plain file, is never opened.
  if (const QString refusal = fileRefusal(file, FileUse::Read); !refusal.isEmpty()) {
    warn(caption, fiscaltext::wrongFileSelected() + QStringLiteral("\r\n") + refusal);
    return;
  }
  bool restored = false;
  QString error;
  {
    WaitCursor wait;
    try {
      makeDatabaseBackup(db_)->loadFrom(file);
      restored = true;
    } catch (const std::exception& e) {
      error = userErrorText(e);
    }
  }
  if (restored)
    inform(QString(), fiscaltext::restored() + fiscaltext::copyFilesByHand(QDir::toNativeSeparators(dataFolder())));
  else
    fail(QString(), fiscaltext::windowError() + error);
  remember(file);
  refresh();
}

void BackupWindow::Button4Click() {
  // Set before accept(), so it already holds when the dialog closes. The Back button ends through
  // reject() and leaves it untouched.
  exit_ = true;
  accept();
}
