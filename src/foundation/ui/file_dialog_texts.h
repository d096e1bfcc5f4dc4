#pragma once
// The texts of the program's file dialogs that Qt's own Persian translation
// leaves in English: the kind of each listed item, the units of a file's
// size; the question before a file is written over; and the refusal of a
// name that is a pattern.

#include <QString>

namespace filetext {
inline QString folderKind() { return QStringLiteral("پوشه"); }
inline QString driveKind() { return QStringLiteral("درایو"); }
// A file's kind, told by its name: "فایل" and the name's extension.
inline QString fileKind(const QString& suffix) {
  return suffix.isEmpty() ? QStringLiteral("فایل") : QStringLiteral("فایل ") + suffix;
}

// The units of a file's size, from bytes up by steps of 1024.
inline QString byteUnit() { return QStringLiteral("بایت"); }
inline QString kilobyteUnit() { return QStringLiteral("کیلوبایت"); }
inline QString megabyteUnit() { return QStringLiteral("مگابایت"); }
inline QString gigabyteUnit() { return QStringLiteral("گیگابایت"); }
inline QString terabyteUnit() { return QStringLiteral("ترابایت"); }

// Asked of a file a save would write over, its path on the next line.
inline QString overwriteQuestion() { return QStringLiteral("فایلی با این نام وجود دارد، آیا رونویسی شود؟"); }

// A name typed into a save dialog that holds a wildcard.
inline QString wildcardInName() { return QStringLiteral("نام فایل نمی‌تواند «*» یا «?» داشته باشد."); }
}  // namespace filetext
