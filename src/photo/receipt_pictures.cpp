/*
 * Finds, checks and stores the folders and pictures that belong to a photo receipt. Folder names
 * live in two places: every folder used is a row of the AMakan table, while the last folder of
 * each dialog is an ini entry with one section per dialog. Nothing is cached between calls, so
 * what one call has written is what the next one reads.
 */
#include "photo/receipt_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/picked_files.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "photo/photo_texts.h"

namespace {
const QString kPictureKey = QStringLiteral("path");

QString readPictureIniFolder(const QString& section) {
  return IniFile::read(programIniPath(), section, kPictureKey, QString());
}

void writePictureIniFolder(const QString& section, const QString& lastFile) {
  IniFile::write(programIniPath(), section, kPictureKey, folderOfFile(lastFile));
}
}  // namespace

QStringList pictureFolders(Database& db) {
  QStringList folders;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT makan FROM AMakan WHERE makan <> '' ORDER BY makan"));
  while (q.next()) folders << q.value(0).toString();
  return folders;
}

void rememberPictureFolder(Database& db, const QString& folder) {
  if (folder.isEmpty()) return;
  try {
    // Looking first means that a known folder starts no write on the books. The folder is compared
    // as text, so one path spelled with two kinds of slashes makes two entries.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM AMakan WHERE makan = ?"), {folder}).toLongLong() > 0) return;
    writeBooks(db, [&](TableWriter& w) { w.tryInsert(QStringLiteral("AMakan"), QStringLiteral("makan"), {folder}); });
  } catch (const std::exception&) {
    // The folder list only offers what was typed before: nothing to tell.
  }
}

bool picturePathFits(const QString& path) { return fitsColumn(QStringLiteral("AFish"), QStringLiteral("pic"), path); }

QImage readPicture(const QString& path) { return readJudgedPicture(path); }

QString folderOfFile(const QString& path) {
  if (path.isEmpty()) return QString();
  // A relative path is resolved against the current directory, and the file name is dropped:
  // /a/b.jpg gives /a.
  return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

std::optional<QString> pictureFolderRefusal(const QString& folder) {
  // Blanks alone count as nothing typed. They are caught here, before the next test would call
  // them a missing folder.
  if (folder.trimmed().isEmpty()) return phototext::noPictureFolder();
  // A path that names a plain file is no folder either and gets this same answer.
  if (!QFileInfo(folder).isDir()) return phototext::pictureFolderMissing() + QStringLiteral("\r\n") + ltrIsolate(folder);
  return std::nullopt;
}

QString pictureOpenFolder() { return readPictureIniFolder(QStringLiteral("frmopenpic")); }
void writePictureOpenFolder(const QString& lastFile) { writePictureIniFolder(QStringLiteral("frmopenpic"), lastFile); }
QString pictureSaveFolder() { return readPictureIniFolder(QStringLiteral("frmpic")); }
void writePictureSaveFolder(const QString& lastFile) { writePictureIniFolder(QStringLiteral("frmpic"), lastFile); }

QPoint viewerTopLeft(const QSize& window, const QRect& screen) {
  // Integer division cuts towards zero, as the halves are cut.
  const int left = std::max(0, (screen.width() - window.width()) / 2);
  const int top = std::max(0, (screen.height() - window.height()) / 2);
  // The offset counts from the area's own corner, which matters on a second screen: an area
  // starting at x 1920, 1000 wide, with a window of 600 gives 1920 + 200 = 2120.
  return screen.topLeft() + QPoint(left, top);
}

QString bitmapFileName(const QString& chosen) {
  // Another extension is kept, not replaced: photo.BMP stays as it is, photo.jpg becomes
  // photo.jpg.bmp.
  if (chosen.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) return chosen;
  return chosen + QStringLiteral(".bmp");
}

void saveBitmap(const QImage& picture, const QString& path) {
  QString error;
  if (!writeExportedPicture(picture, "BMP", path, &error, phototext::pictureSaveError())) throw AppError(error);
}
