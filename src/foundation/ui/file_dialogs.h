#pragma once
// The file dialogs of the program: a file to save starts in the user's
// documents folder (never the program's working folder) with the suggested
// name; a file to open starts where the caller says, else there too. Qt's
// own dialog speaks Persian once its translation is loaded at start.

#include <QString>

class QWidget;

// The chosen path, "" after Cancel. Without `askOverwrite` the caller asks
// itself about a file that is there.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& suggestedName = QString(), bool askOverwrite = true);
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter,
                       const QString& folder = QString());
