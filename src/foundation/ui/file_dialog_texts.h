#pragma once
// The texts of the program's file dialogs that Qt's own Persian translation
// leaves in English: the kind of each listed item.

#include <QString>

namespace filetext {
inline QString folderKind() { return QStringLiteral("پوشه"); }
inline QString driveKind() { return QStringLiteral("درایو"); }
// A file's kind, told by its name: "فایل" and the name's extension.
inline QString fileKind(const QString& suffix) {
  return suffix.isEmpty() ? QStringLiteral("فایل") : QStringLiteral("فایل ") + suffix;
}
}  // namespace filetext
