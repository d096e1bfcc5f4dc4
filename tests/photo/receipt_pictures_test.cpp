// The picture folders of receipts (`AMakan`), the place of the full-size
// viewer, the bitmap it writes and the folders its dialogs start in.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "photo/photo_texts.h"
#include "photo/receipt_pictures.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own, so they can be
// instantiated apart from others.
class PictureFoldersTest : public EngineTest {};

TEST_P(PictureFoldersTest, ConfirmedFoldersFillTheListOnceEach) {
  const QString wedding = QStringLiteral("/srv/studio/عروسی ۱۴۰۳");
  // Holds both kinds of quote, so the path survives only if it is handed over as a value and not
  // pasted into the SQL.
  const QString quoted = QStringLiteral("/srv/studio/O'Neil \"A\"");
  rememberPictureFolder(db(), wedding);
  rememberPictureFolder(db(), QString());  // nothing typed: nothing kept
  rememberPictureFolder(db(), quoted);
  rememberPictureFolder(db(), wedding);  // already kept
  // Four calls leave two rows: the empty path and the repeated one add nothing.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AMakan")).toInt(), 2);
  // A row another program left twice still shows once.
  db().exec(planted, QStringLiteral("INSERT INTO AMakan (makan) VALUES (?)"), {quoted});
  // The list is not in the order of keeping: the wedding folder was kept first but comes second.
  EXPECT_EQ(pictureFolders(db()), (QStringList{quoted, wedding}));
}

INSTANTIATE_ENGINES(PictureFoldersTest);

TEST(ReceiptPictureFiles, BitmapNameAndARealBitmapFile) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  // The ending is recognised in either case and then left as typed. Another ending is not replaced
  // but followed by .bmp, so photo.jpg becomes photo.jpg.bmp.
  const Case cases[] = {
      {"/tmp/photo", "/tmp/photo.bmp"},
      {"/tmp/photo.bmp", "/tmp/photo.bmp"},
      {"/tmp/photo.BMP", "/tmp/photo.BMP"},
      {"/tmp/photo.jpg", "/tmp/photo.jpg.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(bitmapFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved));

  QTemporaryDir dir;
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  const QString path = dir.filePath(QStringLiteral("photo.bmp"));
  // A file of that name already exists with other content, so saving has to replace it; otherwise
  // the reader below would find no picture.
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older file");
  old.close();
  saveBitmap(picture, path);
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), QByteArray("bmp"));
  const QImage back = reader.read();
  EXPECT_EQ(back.size(), QSize(30, 20));
  // The exact colour can be expected because a bitmap of this kind stores its pixels without loss.
  EXPECT_EQ(back.pixelColor(5, 5), QColor(200, 30, 40));

  // A folder that does not exist must end in an AppError, so the caller learns that nothing was
  // saved.
  EXPECT_THROW(saveBitmap(picture, dir.filePath(QStringLiteral("no/such/folder/photo.bmp"))), AppError);
}

TEST(ReceiptPictureFiles, FolderOfAFileAndFoldersThatCannotOpen) {
  QTemporaryDir dir;
  EXPECT_EQ(folderOfFile(dir.filePath(QStringLiteral("a.jpg"))), QDir::toNativeSeparators(dir.path()));
  EXPECT_EQ(folderOfFile(QString()), QString());
  // An accepted folder gives no value, which value_or turns into an empty text; that cannot equal
  // the message expected here.
  EXPECT_EQ(pictureFolderRefusal(QString()).value_or(QString()), phototext::noPictureFolder());
  EXPECT_EQ(pictureFolderRefusal(QStringLiteral("  ")).value_or(QString()), phototext::noPictureFolder());
  // Just the start is compared, which leaves the rest of the message open.
  EXPECT_TRUE(pictureFolderRefusal(dir.filePath(QStringLiteral("gone")))
                  .value_or(QString())
                  .startsWith(phototext::pictureFolderMissing()));
  // A file is no folder; a command line is nothing but a name of no folder.
  QFile file(dir.filePath(QStringLiteral("a.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_TRUE(pictureFolderRefusal(file.fileName()).has_value());
  // The text after the semicolon is taken as part of the folder's name, and no folder has that
  // name.
  EXPECT_TRUE(pictureFolderRefusal(dir.path() + QStringLiteral("; touch x")).has_value());
  EXPECT_FALSE(pictureFolderRefusal(dir.path()).has_value());
}

TEST(ReceiptPictureFiles, ViewerCentredOrAtTheScreensCorner) {
  struct Case {
    QSize window;
    QRect screen;
    QPoint at;
  };
  // The corner is the screen's own corner plus half of the free space: (1366 - 400) / 2 = 483 and
  // (768 - 300) / 2 = 234. An odd rest loses its half, 965 / 2 giving 482. A window larger than
  // the screen would start at a negative offset and is held at 0 in that direction. On the second
  // screen its left edge is added: 1366 + 483 = 1849.
  const Case cases[] = {
      {{400, 300}, {0, 0, 1366, 768}, {483, 234}},
      {{401, 301}, {0, 0, 1366, 768}, {482, 233}},
      {{2000, 300}, {0, 0, 1366, 768}, {0, 234}},
      {{2000, 1500}, {0, 0, 1366, 768}, {0, 0}},
      {{400, 300}, {1366, 0, 1366, 768}, {1849, 234}},
  };
  for (const Case& c : cases) EXPECT_EQ(viewerTopLeft(c.window, c.screen), c.at) << c.window.width();
}

TEST(ReceiptPictureFiles, DialogsStartWhereTheLastFileWasChosen) {
  TempDataFolder folder;
  EXPECT_EQ(pictureOpenFolder(), QString());
  EXPECT_EQ(pictureSaveFolder(), QString());
  // The full path of the chosen file goes in, and just its folder is kept.
  writePictureOpenFolder(QStringLiteral("/srv/studio/1403/a.jpg"));
  writePictureSaveFolder(QStringLiteral("/home/u/photo.bmp"));
  EXPECT_EQ(pictureOpenFolder(), QStringLiteral("/srv/studio/1403"));
  EXPECT_EQ(pictureSaveFolder(), QStringLiteral("/home/u"));
  // The two dialogs use the same key in different sections, so neither overwrites the other's
  // folder.
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("frmopenpic"), QStringLiteral("path")),
            QStringLiteral("/srv/studio/1403"));
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("frmpic"), QStringLiteral("path")),
            QStringLiteral("/home/u"));
  // Nothing chosen this time.
  writePictureOpenFolder(QString());
  EXPECT_EQ(pictureOpenFolder(), QString());
}

}  // namespace
