#include "foundation/ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>

#include "foundation/settings/program_folders.h"

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName) {
  const QString start = QDir(documentsFolder()).filePath(suggestedName);
  return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, caption, folder.isEmpty() ? documentsFolder() : folder, filter);
}
