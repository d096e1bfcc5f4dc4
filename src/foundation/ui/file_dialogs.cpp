#include "foundation/ui/file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>

#include "foundation/settings/program_folders.h"

namespace {
QString run(QWidget* parent, const QString& caption, const QString& start, const QString& filter, bool save,
            bool askOverwrite = true) {
  QFileDialog dialog(parent, caption, start, filter);
  if (!askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A path reads left to right even in a right-to-left dialog: the bidi
  // algorithm would otherwise move its slashes ("root/Documents/").
  if (auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo")))
    lookIn->setLayoutDirection(Qt::LeftToRight);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}
}  // namespace

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName,
                       bool askOverwrite) {
  return run(parent, caption, QDir(documentsFolder()).filePath(suggestedName), filter, true, askOverwrite);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder) {
  return run(parent, caption, folder.isEmpty() ? documentsFolder() : folder, filter, false);
}
