/*
 * Saves the database into a container file, restores one over it, and works as a small file
 * manager for the folder where such files lie. The folder shown, folder_, is the state nearly
 * everything shares: setFolder changes it and refills the file list, and the actions build full
 * paths from it and the selected names. Copy and cut only note paths, which paste later acts on.
 * The options and the folder are read at the end of construction and written back in done().
 */
#include "fiscal/ui/container_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "fiscal/container_format.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"

namespace {

QString windowCaption() { return QStringLiteral("ذخيره و بازيابي اطلاعات"); }
QString errorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
QString noneSelected() { return QStringLiteral("هیچ فایلی انتخاب نشده"); }
QString severalSelected() {
  return QStringLiteral("بیش از یك فایل را انتخاب كرده اید\r\nفقط یك فایل را انتخاب كنید؛مجددا سعی كنید");
}
// The folder of the container's work files in the data folder.
QString workFolder(const QString& name) {
  // mkpath also succeeds when the folder is already there, so callers can ask for it each time.
  const QString path = QDir(dataFolder()).filePath(name);
  QDir().mkpath(path);
  return path;
}

// Copies `source`, read through the descriptor the judge opened, into the new
// file `target`; "" when the copy is whole, else what failed, naming the file
// (a part written is removed).
QString copyJudged(const QString& source, const QString& target) {
  JudgedRead from;
  if (!from.tryOpen(source)) return from.failureText();
  QFile out(target);
  // NewOnly refuses a file that already exists, so nothing is overwritten here, and the remove()
  // below can only hit a file this call created.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fileErrorText(target, out.errorString());
  const QString error = from.copyInto(out);
  if (!error.isEmpty()) out.remove();
  return error;
}

}  // namespace

ContainerWindow::ContainerWindow(Database& db, Mode mode, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmexplorer"));
  setWindowTitle(windowCaption());
  auto* outer = new QVBoxLayout(this);

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each action's work goes through guarded, so a new action should be added with this helper and
  // not connected directly.
  auto add = [&](const QString& caption, auto work) {
    QAction* a = bar->addAction(QString());
    setCaption(a, caption);
    connect(a, &QAction::triggered, this, guarded(this, work));
    return a;
  };
  ACTsave = add(QStringLiteral("ذخيره"), [this] { save(); });
  actload = add(QStringLiteral("بازيابي"), [this] { restore(); });
  bar->addSeparator();
  actcopy = add(QStringLiteral("كپي"), [this] { copyOrCut(false); });
  actcut = add(QStringLiteral("انتقال"), [this] { copyOrCut(true); });
  actpaste = add(QStringLiteral("چسباندن"), [this] { paste(); });
  actnewfolder = add(QStringLiteral("ايجاد پوشه"), [this] { newFolder(); });
  actdel = add(QStringLiteral("حذف فايل"), [this] { deleteFiles(); });
  actrename = add(QStringLiteral("تغيير نام فايل"), [this] { rename(); });
  actdelfolder = add(QStringLiteral("حذف پوشه"), [this] { deleteFolder(); });
  actinfo = add(QStringLiteral("مشخصات درايو"), [] {});
  bar->addSeparator();
  actclose = add(QStringLiteral("بازگشت"), [this] { close(); });
  actexit = add(QStringLiteral("خروج"), [] {});
  actexit->setEnabled(false);
  // There is nothing to paste until copyOrCut has noted some files.
  actpaste->setEnabled(false);
  // One mode enables one of the two, so a window never offers both saving and restoring.
  ACTsave->setEnabled(mode == Mode::Save);
  actload->setEnabled(mode == Mode::Restore);
  outer->addWidget(bar);

  auto* panes = new QHBoxLayout;
  // The folders at the right, the files and what the chosen one holds beside them.
  auto* left = new QVBoxLayout;
  folders_ = new QFileSystemModel(this);
  // The folder tree reads no file of a folder it opens (the books' own
  // included): each one's kind is told by its name.
  folders_->setIconProvider(nameOnlyIcons());
  // Without QDir::Files the model lists folders and drives only; the files have their own list,
  // fl.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QDir::rootPath());
  dl = new QTreeView(this);
  dl->setModel(folders_);
  // Column 0 is the name; size, type and date are hidden.
  for (int c = 1; c < folders_->columnCount(); ++c) dl->hideColumn(c);
  dl->header()->hide();
  dl->setMinimumWidth(260);
  // The tree fills as folders are read: the current one is shown once its
  // parent has been read.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // Loading is asynchronous, so this runs for many folders. With folder_ at /data/backup only
    // the loading of /data/backup or /data matters; other folders are passed over, or the tree
    // would keep jumping back to the current one while the user opens branches.
    if (QDir(loaded) != QDir(folder_) && QDir(loaded) != QFileInfo(folder_).dir()) return;
    const QModelIndex index = folders_->index(folder_);
    if (!index.isValid()) return;
    if (dl->currentIndex() != index) dl->setCurrentIndex(index);
    dl->scrollTo(index, QAbstractItemView::PositionAtCenter);
  });
  // Choosing a folder in the tree, by mouse or keyboard, goes through setFolder like every other
  // change of folder.
  connect(dl->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { setFolder(folders_->filePath(index)); });
  lblpath = new QLabel(this);
  // A path is shown as it is; with automatic detection a name holding markup could be taken for
  // rich text.
  lblpath->setTextFormat(Qt::PlainText);
  left->addWidget(lblpath);
  left->addWidget(dl, 1);
  panes->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  fl = new QListWidget(this);
  // Several files can be marked for copying, moving and deleting; restore and rename insist on one
  // through oneSelectedFile.
  fl->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fl->setLayoutDirection(Qt::LeftToRight);
  connect(fl, &QListWidget::itemClicked, this, guarded(this, [this] {
            if (QListWidgetItem* item = fl->currentItem()) showHeaderOf(QDir(folder_).filePath(item->text()));
          }));
  right->addWidget(fl, 1);
  lblincorrectext = new QLabel(QStringLiteral("پسوندهاي قابل قبول  :  SMZ و S01"), this);
  lblincorrectext->hide();
  right->addWidget(lblincorrectext);
  lvinfo = new QTreeWidget(this);
  lvinfo->setRootIsDecorated(false);
  lvinfo->setHeaderLabels({QStringLiteral("بازيابي بشود"), QStringLiteral("نام كاربر"), QStringLiteral("تاريخ - ساعت"),
                           QStringLiteral("اطلاعات")});
  // Columns 0 and 3 stay hidden but are still filled by showHeaderOf, so its row values must keep
  // the order of these headings.
  lvinfo->setColumnHidden(0, true);
  lvinfo->setColumnHidden(3, true);
  lvinfo->setColumnWidth(1, 140);
  lvinfo->setColumnWidth(2, 180);
  lvinfo->setMaximumHeight(110);
  right->addWidget(lvinfo);

  chknewdb = new QCheckBox(this);
  setCaption(chknewdb, QStringLiteral("حذف كامل اطلاعات  و بازيابي فايل انتخاب شده"));
  right->addWidget(chknewdb);
  auto* levels = new QGroupBox(this);
  setCaption(levels, QStringLiteral("انتخاب ميزان فشرده سازي"));
  auto* grid = new QGridLayout(levels);
  radno = new QRadioButton(levels);
  setCaption(radno, QStringLiteral("&فشرده سازي انجام نشود"));
  raddefault = new QRadioButton(levels);
  setCaption(raddefault, QStringLiteral("&كم"));
  radfast = new QRadioButton(levels);
  setCaption(radfast, QStringLiteral("&متوسط"));
  radmax = new QRadioButton(levels);
  setCaption(radmax, QStringLiteral("زيا&د"));
  grid->addWidget(radno, 0, 0);
  grid->addWidget(raddefault, 0, 1);
  grid->addWidget(radfast, 1, 0);
  grid->addWidget(radmax, 1, 1);
  right->addWidget(levels);
  lsbdata = new QListWidget(this);
  for (const QString& text : {QStringLiteral("اطلاعات بايگاني"), QStringLiteral("اطلاعات فرم هاي پيگيري"),
                              QStringLiteral("اطلاعات فرم هاي صورتجلسه"),
                              QStringLiteral("اطلاعات موقت(اسامي اشخاص، عناوين صورتجلسات و ...)")}) {
    auto* item = new QListWidgetItem(text, lsbdata);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The first row is fixed: checked, and disabled so that it can't be cleared. That is why the
  // settings cover rows 1 to 3 only.
  lsbdata->item(0)->setFlags(lsbdata->item(0)->flags() & ~Qt::ItemIsEnabled);
  lsbdata->item(0)->setCheckState(Qt::Checked);
  lsbdata->setMaximumHeight(90);
  right->addWidget(lsbdata);
  panes->addLayout(right, 1);
  outer->addLayout(panes, 1);

  resize(900, 600);
  // Has to stay last: it ends in setFolder, which uses the path label, the tree and the file list,
  // and it sets the check boxes and radio buttons made above.
  readSettings();
}

ContainerWindow::~ContainerWindow() = default;

void ContainerWindow::readSettings() {
  IniFile ini(programIniPath());
  chknewdb->setChecked(ini.readBool(QStringLiteral("bools"), QStringLiteral("chknewdb"), false));
  const char* keys[] = {"chkpaygiri_1", "chkjalaseh_2", "chktmp_3"};
  // Key i belongs to row i + 1, since row 0 is not stored; writeSettings uses the same keys and
  // the same shift.
  for (int i = 0; i < 3; ++i)
    lsbdata->item(i + 1)->setCheckState(ini.readBool(QStringLiteral("bools"), QString::fromLatin1(keys[i]), false)
                                            ? Qt::Checked
                                            : Qt::Unchecked);
  const int level = ini.readInt(QStringLiteral("indexs"), QStringLiteral("radcomplevel"), 3);
  QRadioButton* buttons[] = {radno, raddefault, radfast, radmax};
  // A missing entry gives 3, and a number outside 0 to 3 is taken as 3 too: a stored 7 selects
  // radmax, a stored 1 raddefault.
  buttons[level >= 0 && level <= 3 ? level : 3]->setChecked(true);
  QString path = ini.readString(QStringLiteral("explorer"), QStringLiteral("path"));
  // Falls back to the documents folder when the stored one is gone, for instance on a drive no
  // longer connected.
  if (path.isEmpty() || !QFileInfo(path).isDir()) path = documentsFolder();
  setFolder(path);
}

void ContainerWindow::writeSettings() {
  // Runs while the window closes, so an ini file that can't be written is reported here and the
  // closing goes on.
  try {
    IniFile ini(programIniPath());
    ini.writeBool(QStringLiteral("bools"), QStringLiteral("chknewdb"), chknewdb->isChecked());
    const char* keys[] = {"chkpaygiri_1", "chkjalaseh_2", "chktmp_3"};
    for (int i = 0; i < 3; ++i)
      ini.writeBool(QStringLiteral("bools"), QString::fromLatin1(keys[i]), lsbdata->item(i + 1)->checkState() == Qt::Checked);
    // The reverse of the button array in readSettings; the two orders must be changed together.
    const int level = radno->isChecked() ? 0 : raddefault->isChecked() ? 1 : radfast->isChecked() ? 2 : 3;
    ini.writeInt(QStringLiteral("indexs"), QStringLiteral("radcomplevel"), level);
    ini.writeString(QStringLiteral("explorer"), QStringLiteral("path"), folder_);
    ini.save();
  } catch (const AppError& e) {
    fail(windowCaption(), e.text());
  }
}

// Accepting, rejecting and closing the visible dialog all come through done(), so the settings are
// written whichever way the user leaves.
void ContainerWindow::done(int result) {
  writeSettings();
  QDialog::done(result);
}

void ContainerWindow::setFolder(const QString& folder) {
  // Kept absolute, so paths built from it later don't depend on the program's current directory.
  folder_ = QDir(folder).absolutePath();
  // U+2066 and U+2069 isolate the path as left-to-right text; without them the right-to-left
  // surroundings could reorder its separators and parts.
  lblpath->setText(QChar(0x2066) + QDir::toNativeSeparators(folder_) + QChar(0x2069));
  const QModelIndex index = folders_->index(folder_);
  // Setting the current index fires currentChanged, which calls setFolder again with the same
  // folder. That inner call finds the index already current and goes no further, so this
  // comparison is what ends the recursion. An invalid index leaves the tree alone; the
  // directoryLoaded handler catches up later.
  if (index.isValid() && dl->currentIndex() != index) {
    dl->setCurrentIndex(index);
    dl->scrollTo(index);
  }
  refreshFiles();
}

// Rows hold bare names that other methods join to folder_, so the list has to be refilled whenever
// folder_ changes.
void ContainerWindow::refreshFiles() {
  fl->clear();
  QDir dir(folder_);
  // Matches an extension of three characters beginning with s, in either case: a.smz, A.SMZ and
  // a.s01, but also a.sql. Being listed therefore doesn't make a file restorable, and restore()
  // tests it again.
  dir.setNameFilters({QStringLiteral("*.s??")});
  dir.setFilter(QDir::Files);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) fl->addItem(name);
}

QStringList ContainerWindow::selectedFiles() const {
  QStringList files;
  for (QListWidgetItem* item : fl->selectedItems()) files << QDir(folder_).filePath(item->text());
  return files;
}

// Returns an empty string for no selection or several, after telling the user which it was, so
// callers just return without a message of their own.
QString ContainerWindow::oneSelectedFile() const {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) {
    inform(windowCaption(), noneSelected());
    return QString();
  }
  if (files.size() > 1) {
    inform(windowCaption(), severalSelected(), {.retry = true});
    return QString();
  }
  return files.first();
}

void ContainerWindow::showHeaderOf(const QString& path) {
  lblpath->setText(QChar(0x2066) + QDir::toNativeSeparators(path) + QChar(0x2069));
  // Cleared before reading, so a file that can't be read doesn't leave the previous file's rows on
  // show.
  lvinfo->clear();
  lblincorrectext->hide();
  QString header;
  try {
    header = readContainerHeader(path, QStringLiteral(".smz"));
  } catch (const AppError& e) {
    // These two codes are recognised by their text inside the message and turn into the line about
    // accepted extensions. The texts raised by the header reader must keep them, or the failure
    // would reach the user as an ordinary error.
    if (e.text().contains(QLatin1String("EC009")) || e.text().contains(QLatin1String("EC010"))) {
      lblincorrectext->show();
      return;
    }
    // Failures of other kinds go on to the caller.
    throw;
  }
  for (const ContainerHeaderRow& row : containerHeaderRows(header)) {
    auto* item = new QTreeWidgetItem(lvinfo, {QString(), row.user, row.dateTime, row.info});
    item->setCheckState(0, Qt::Checked);
  }
}

void ContainerWindow::save() {
  InputBoxRequest r;
  r.caption = windowCaption();
  r.prompt = QStringLiteral("نام فایل را وارد كنید");
  r.defaultText = proposedContainerName(todayShamsi());
  const QString name = inputBox(r);
  if (name.isEmpty()) return;
  // The name is joined to folder_ below; one with a path in it would put the file outside the
  // folder shown.
  if (!isPlainFileName(name)) {
    warn(windowCaption(), QStringLiteral("نام فایل نباید مسیر یا پوشه داشته باشد"));
    return;
  }
  const ContainerLevel level = radno->isChecked()        ? ContainerLevel::None
                               : raddefault->isChecked() ? ContainerLevel::Default
                               : radfast->isChecked()    ? ContainerLevel::Fastest
                                                         : ContainerLevel::Maximum;
  // The header is made before the work starts, so it carries the time the save began and the user
  // of the current session.
  const QString header = containerHeader(todayShamsi() + QLatin1Char('-') + nowTime(), Session::instance().currentUser());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool saved = false;
  try {
    // The extension is added to whatever was typed: "may" becomes may.SMZ.
    saveContainer(db_, QDir(folder_).filePath(name + QStringLiteral(".SMZ")), header, level);
    saved = true;
  } catch (const std::exception& e) {
    // Popped before the failure is shown, so the message doesn't sit under the hourglass. `saved`
    // stays false, which keeps the line after the block from popping a second time.
    QApplication::restoreOverrideCursor();
    failWith(windowCaption(), errorLine(), e);
  }
  if (saved) QApplication::restoreOverrideCursor();
  // Read again after a failure too, if failWith returns, so the list shows what is really in the
  // folder.
  refreshFiles();
  if (saved) inform(windowCaption(), QStringLiteral("عملیات ذخیره سازی به پایان رسید"));
}

void ContainerWindow::restore() {
  const QString file = oneSelectedFile();
  if (file.isEmpty()) return;
  // The kind of file is tested before the refusal check and the question, so the user isn't asked
  // to confirm replacing all data with a file that can't serve.
  if (!isRestorableContainer(file)) {
    inform(windowCaption(), QStringLiteral("فایل انتخاب شده اشتباه است\r\nپسوند فایل باید smz یا s01 باشد"));
    return;
  }
  // One of the books' own files under a container's name, or what is no
  // plain file, is refused before the question (the restore refuses it too).
  if (const QString refusal = fileRefusal(file, FileUse::Read); !refusal.isEmpty()) {
    warn(windowCaption(), refusal);
    return;
  }
  // The answer offered by default is No, because going on replaces the data in the database.
  if (!ask(windowCaption(),
           QStringLiteral("در صورت ادامه دادن ، كلیه اطلاعات با اطلاعات فایل  انتخاب شده\r\nجایگزین می شوند ، آیا ادامه می دهید؟"),
           DefaultAnswer::No))
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The restore gets a work file in the data folder's decomp folder, which workFolder creates when
  // needed. The check box chknewdb decides whether it runs clean. A false result ends without the
  // closing message.
  const bool restored =
      runContainerRestore(db_, file, QDir(workFolder(QStringLiteral("decomp"))).filePath(QStringLiteral("Backup.smz")),
                          {.clean = chknewdb->isChecked()});
  QApplication::restoreOverrideCursor();
  // The container holds the tables only: the files of the data folder it
  // leaves to the shop are named with the folder they go into.
  if (restored)
    inform(windowCaption(), QStringLiteral("عملیات بازیابی به پایان رسید") +
                                fiscaltext::copyFilesByHand(QDir::toNativeSeparators(dataFolder())));
}

void ContainerWindow::copyOrCut(bool move) {
  // Full paths are kept, so the user can move to another folder before pasting. A new copy or cut
  // replaces the earlier one, and with nothing selected it empties the list and disables paste. No
  // file is touched yet, even for a cut.
  remembered_ = selectedFiles();
  moving_ = move;
  actpaste->setEnabled(!remembered_.isEmpty());
}

void ContainerWindow::paste() {
  for (const QString& source : remembered_) {
    const QString name = QFileInfo(source).fileName();
    const QString target = QDir(folder_).filePath(name);
    // Pasting into the folder the file came from skips it. Without this the target would be the
    // source itself, and agreeing to replace it would delete the only copy.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) continue;
    // A copy reads the file: one of the books' own under a container's name,
    // or what is no plain file, is never opened; the copy reads the file
    // judged (foundation/picked_files.h).
    if (const QString refusal = fileRefusal(source, FileUse::Read); !refusal.isEmpty()) {
      warn(windowCaption(), refusal);
      continue;
    }
    if (QFileInfo::exists(target)) {
      // Declining skips this file only; its source stays, even in a move, and the loop goes on
      // with the next.
      if (!ask(windowCaption(), QStringLiteral("فایل ") + name + QStringLiteral(" در این مسیر موجود است") +
                                    QStringLiteral("\r\n") + QStringLiteral("آیا با فایل جدید جایگزین شود؟")))
        continue;
      // copyJudged creates its target with NewOnly, so the old file has to be gone before the copy
      // starts.
      QFile::remove(target);
    }
    if (const QString error = copyJudged(source, target); !error.isEmpty()) {
      fail(windowCaption(), errorLine() + error);
      continue;
    }
    // A move is a copy followed by this removal. It is reached only when the copy was whole, since
    // a failed one has already continued the loop.
    if (moving_) QFile::remove(source);
  }
  // Cleared whatever happened to the single files: one copy or cut serves one paste, and a file
  // skipped or failed has to be selected again.
  remembered_.clear();
  moving_ = false;
  actpaste->setEnabled(false);
  refreshFiles();
}

void ContainerWindow::deleteFiles() {
  const QStringList files = selectedFiles();
  if (files.isEmpty()) return;
  if (!ask(QStringLiteral("حذف"), QStringLiteral("آیا فایل(های) انتخاب شده حذف شود؟"), DefaultAnswer::No)) return;
  for (const QString& f : files) QFile::remove(f);
  // The list is read from disk again, so a file that could not be removed stays visible.
  refreshFiles();
}

void ContainerWindow::newFolder() {
  InputBoxRequest r;
  r.caption = windowCaption();
  r.prompt = QStringLiteral("نام پوشه را وارد كنید");
  const QString name = inputBox(r);
  if (name.isEmpty()) return;
  // The name is tested first, so mkdir never sees a path. mkdir makes one level and also returns
  // false when the folder exists, which ends in the same message.
  if (!isPlainFileName(name) || !QDir(folder_).mkdir(name)) {
    fail(windowCaption(), errorLine() + fileErrorText(QDir(folder_).filePath(name), QStringLiteral("نام پوشه پذیرفته نشد")));
    return;
  }
  refreshFiles();
}

void ContainerWindow::deleteFolder() {
  if (!ask(QStringLiteral("حذف"), QStringLiteral("آیا پوشه انتخاب شده حذف شود؟"), DefaultAnswer::No)) return;
  // Acts on the open folder, not on the files selected in the list.
  const QString doomed = folder_;
  QDir parent(doomed);
  // For /data/old, cdUp moves `parent` to /data and rmdir removes "old" there. cdUp fails at a
  // root, and rmdir removes only an empty folder, so one with contents is left as it was.
  if (!parent.cdUp() || !parent.rmdir(QFileInfo(doomed).fileName())) {
    fail(windowCaption(), errorLine() + fileErrorText(doomed, QStringLiteral("پوشه خالی نیست یا حذف نشد")));
    return;
  }
  // The folder shown no longer exists, so the window moves to its parent.
  setFolder(parent.absolutePath());
}

void ContainerWindow::rename() {
  const QString file = oneSelectedFile();
  if (file.isEmpty()) return;
  InputBoxRequest r;
  r.caption = windowCaption();
  r.prompt = QStringLiteral("نام جدید فایل را وارد كنید");
  const QString name = inputBox(r);
  if (name.isEmpty()) return;
  const QFileInfo old(file);
  // The user types the name without its extension and the old one is kept: year.s01 renamed to
  // "new" becomes new.s01. Only the part after the last dot counts, so from a.b.smz just .smz is
  // carried over.
  const QString suffix = old.suffix().isEmpty() ? QString() : QLatin1Char('.') + old.suffix();
  const QString target = old.dir().filePath(name + suffix);
  // `target` is only text so far; this test comes before the first use of it on the disk.
  if (!isPlainFileName(name)) {
    fail(windowCaption(), QStringLiteral("خطایی در روند برنامه پیش آمد"));
    return;
  }
  if (QFileInfo::exists(target)) {
    if (!ask(windowCaption(),
             QStringLiteral("فایلی با نام داده شده در این مسیر وجود دارد\r\nدر صورت ادامه دادن فایل حذف خواهد شد\r\nآیا ادامه می دهید؟"),
             DefaultAnswer::No))
      return;
    QFile::remove(target);
  }
  if (!QFile::rename(old.filePath(), target)) fail(windowCaption(), QStringLiteral("خطایی در روند برنامه پیش آمد"));
  refreshFiles();
}
