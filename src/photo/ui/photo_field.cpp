/*
 * Keeps a picture as a path in a record's field and shows it from disk in a label. Saving sets the
 * value in the record object only. Loading clears the label, then tests existence, refusal and
 * decoding in turn; a failed test ends early with the label empty, and the path comes back
 * unchanged either way.
 */
#include "photo/ui/photo_field.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSqlRecord>

#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "photo/photo_texts.h"

namespace {
// Override cursors stack in Qt, so the destructor pairs the push with its pop on whichever return
// is taken.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

bool savePhotoPath(QSqlRecord& record, const QString& fieldName, const QString& path) {
  // setValue() ignores a name the record lacks, so without this test the path would be lost
  // unnoticed.
  if (record.indexOf(fieldName) < 0) {
    showDlg(0, QString(), phototext::pictureSaveError(), MB_OK);
    return false;
  }
  record.setValue(fieldName, path);
  return true;
}

QString loadPhotoFromField(const QString& storedPath, QLabel* image, bool silent, bool show) {
  WaitCursor wait;
  // Never leave the previous record's picture in place.
  image->clear();
  if (!show || storedPath.isEmpty()) return storedPath;
  if (!QFileInfo::exists(storedPath)) {
    if (!silent) showDlg(0, QString(), phototext::pictureMissing() + ltrIsolate(storedPath), MB_OK);
    return storedPath;
  }
  // A stored path that is one of the books' files, or no plain file, is
  // never read.
  QString refusal;
  const QImage picture = readJudgedPicture(storedPath, 0, &refusal);
  if (!refusal.isEmpty()) {
    if (!silent) showDlg(0, QString(), refusal, MB_OK);
    return storedPath;
  }
  if (picture.isNull()) {
    if (!silent) showDlg(0, QString(), phototext::pictureLoadError(), MB_OK);
    return storedPath;
  }
  image->setPixmap(QPixmap::fromImage(picture));
  return storedPath;
}
