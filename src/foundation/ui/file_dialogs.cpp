#include "foundation/ui/file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

#include "foundation/settings/program_folders.h"
#include "foundation/ui/file_dialog_texts.h"

namespace {

class NameOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;

  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), icon(File)));
  }

  // In Persian, which Qt's translation leaves out; Qt's own provider reads
  // a file whose name says nothing to tell its kind.
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return filetext::driveKind();
    if (info.isDir()) return filetext::folderKind();
    return filetext::fileKind(info.suffix());
  }
};

// The folder a dialog starts in: `folder` when it is one, else the documents
// folder. Never the working folder: Qt's dialog falls back on it for a folder
// that is not there, and the working folder may be anywhere (the data folder
// included).
QString startFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) return info.absoluteFilePath();
  return documentsFolder();
}

QString run(QWidget* parent, const QString& caption, const QString& folder, const QString& name,
            const QString& filter, bool save, bool askOverwrite = true) {
  // Built on the folder alone, the file named only once the icons are the
  // program's: a file named at the start is looked up at once.
  QFileDialog dialog(parent, caption, folder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(nameOnlyIcons());
  dialog.setDirectory(folder);
  if (!askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!name.isEmpty()) dialog.selectFile(name);
  // A path reads left to right even in a right-to-left dialog: the bidi
  // algorithm would otherwise move its slashes ("root/Documents/").
  if (auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo")))
    lookIn->setLayoutDirection(Qt::LeftToRight);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

QString plainFileName(const QString& name) {
  QString plain = name.trimmed();
  plain.replace(QLatin1Char('/'), QLatin1Char('-'));
  plain.replace(QLatin1Char('\\'), QLatin1Char('-'));
  if (plain == QLatin1String(".") || plain == QLatin1String("..")) return QString();
  return plain;
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName,
                       bool askOverwrite) {
  QString folder;
  QString name = plainFileName(suggestedName);
  if (QDir::isAbsolutePath(suggestedName)) {
    const QFileInfo given(suggestedName);
    folder = given.absolutePath();
    name = suggestedName.endsWith(QLatin1Char('/')) ? QString() : given.fileName();
    if (name.isEmpty()) folder = suggestedName;
  }
  return run(parent, caption, startFolder(folder), name, filter, true, askOverwrite);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder) {
  return run(parent, caption, startFolder(folder), QString(), filter, false);
}


QAbstractFileIconProvider* nameOnlyIcons() {
  // Never freed: a model may ask it until the very end of the run.
  static auto* const icons = new NameOnlyIconProvider;
  return icons;
}
