// The archive dialog of a receipt's picture and folder, and the full-size
// viewer, driven as the user drives them: the open and save dialogs typed
// into, the buttons pressed from the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "photo/photo_texts.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

class ReceiptPictureDialogTest : public EngineTest {
 protected:
  // A picture file of the given size in a folder of its own.
  QString writePicture(const QString& name, const QSize& size, const QColor& colour = QColor(20, 120, 200)) {
    QDir(pictures_.path()).mkpath(QStringLiteral("1403"));
    const QString path = pictures_.filePath(QStringLiteral("1403/") + name);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path));
    return path;
  }
  // Types the path into the open dialog the next button opens.
  void chooseInNextFileDialog(const QString& path) {
    onNextModal([path](QWidget*) {
      typeText(path);
      pressKey(Qt::Key_Return);
    });
  }

  TempDataFolder folder_;
  QTemporaryDir pictures_;
};

TEST_P(ReceiptPictureDialogTest, AChosenJpegShowsAndTheFolderBoxFollowsIt) {
  ScriptedMessages messages;
  db().exec(planted, QStringLiteral("INSERT INTO AMakan (makan) VALUES (?)"), {QStringLiteral("/srv/studio/عروسی")});
  db().exec(planted, QStringLiteral("INSERT INTO AMakan (makan) VALUES (?)"), {QStringLiteral("/srv/studio/پرسنلی")});
  const QString jpeg = writePicture(QStringLiteral("bride.jpg"), QSize(64, 48));
  ASSERT_EQ(QImageReader(jpeg).format(), QByteArray("jpeg"));

  ReceiptPictureDialog dialog(db(), ReceiptPicture{});
  showActive(&dialog);
  // The folder list is what AMakan holds.
  ASSERT_EQ(dialog.cmbmakan->count(), 2);
  EXPECT_EQ(dialog.cmbmakan->itemText(0), QStringLiteral("/srv/studio/عروسی"));  // in code point order
  EXPECT_EQ(dialog.cmbmakan->currentText(), QString());

  chooseInNextFileDialog(jpeg);
  pressButton(dialog.btnassignimg);
  TRY_ASSERT_FALSE(dialog.Image1->pixmap().isNull());
  EXPECT_EQ(dialog.picture().path, jpeg);
  EXPECT_EQ(dialog.picture().picture.size(), QSize(64, 48));
  // An empty folder box takes the picture's folder.
  EXPECT_EQ(dialog.cmbmakan->currentText(), QFileInfo(jpeg).absolutePath());

  // A folder typed stays when another picture is chosen.
  focusOn(dialog.cmbmakan);
  dialog.cmbmakan->lineEdit()->selectAll();
  typeText(QStringLiteral("/srv/studio/عروسی 1403"));
  const QString png = writePicture(QStringLiteral("groom.png"), QSize(30, 40));
  chooseInNextFileDialog(png);
  pressButton(dialog.btnassignimg);
  TRY_ASSERT_EQ(dialog.picture().path, png);
  EXPECT_EQ(dialog.cmbmakan->currentText(), QStringLiteral("/srv/studio/عروسی 1403"));

  // Enter in the folder box confirms; the folder joins the list.
  focusOn(dialog.cmbmakan);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AMakan WHERE makan = ?"),
                        {QStringLiteral("/srv/studio/عروسی 1403")})
                .toInt(),
            1);
  // The next open dialog starts in the folder of the last picture chosen.
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("frmopenpic"), QStringLiteral("path")),
            QFileInfo(png).absolutePath());
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ReceiptPictureDialogTest, RemovedPictureGivesAnEmptyPathAndCancelKeepsTheReceipts) {
  const QString jpeg = writePicture(QStringLiteral("a.jpg"), QSize(20, 20));
  ReceiptPicture picture{jpeg, QImage(jpeg), QStringLiteral("/srv/a")};
  ASSERT_FALSE(picture.picture.isNull());

  onNextModal([](QWidget* w) { pressKey(Qt::Key_Escape); (void)w; });
  EXPECT_FALSE(editReceiptPicture(db(), picture));
  EXPECT_EQ(picture.path, jpeg);
  EXPECT_FALSE(picture.picture.isNull());

  onNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<ReceiptPictureDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->Image1->pixmap().isNull());
    pressButton(dialog->btndelimg);
    EXPECT_TRUE(dialog->Image1->pixmap().isNull());
    pressButton(dialog->BitBtn1);
  });
  EXPECT_TRUE(editReceiptPicture(db(), picture));
  EXPECT_EQ(picture.path, QString());
  EXPECT_TRUE(picture.picture.isNull());
  EXPECT_EQ(picture.folder, QStringLiteral("/srv/a"));
}

// A receipt whose stored picture path is one of the books' files: showing it
// again refuses it naming the file, and nothing reads it (readPicture gives
// none).
TEST_P(ReceiptPictureDialogTest, AStoredPictureThatIsTheBooksFileIsRefusedUnread) {
  const QString books = pictures_.filePath(QStringLiteral("books.db"));
  const std::unique_ptr<Database> held = Database::open(ConnectionInfo::sqliteFile(books));
  held->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  EXPECT_TRUE(readPicture(books + QStringLiteral("-shm")).isNull());
  ReceiptPictureDialog dialog(db(), ReceiptPicture{books, QImage(), QString()});
  showActive(&dialog);
  ScriptedMessages messages;
  dialog.N1->trigger();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(dbtext::booksFileRefused())) << messages.last().toStdString();
  EXPECT_TRUE(messages.last().contains(ltrIsolate(books))) << messages.last().toStdString();
  EXPECT_TRUE(dialog.Image1->pixmap().isNull());
}

// A picture whose path the receipt could not keep is refused; the receipt's
// picture stays.
TEST_P(ReceiptPictureDialogTest, APictureWhosePathDoesNotFitIsRefused) {
  ScriptedMessages messages;
  const QString kept = writePicture(QStringLiteral("kept.jpg"), QSize(10, 10));
  const QString deep = pictures_.filePath(QString(120, QLatin1Char('d')));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString far = deep + QStringLiteral("/far.jpg");
  QImage(10, 10, QImage::Format_RGB32).save(far);
  ASSERT_GT(far.size(), 110);
  ReceiptPictureDialog dialog(db(), ReceiptPicture{kept, QImage(kept), QString()});
  showActive(&dialog);
  chooseInNextFileDialog(far);
  pressButton(dialog.btnassignimg);
  TRY_ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(phototext::picturePathTooLong()));
  EXPECT_EQ(dialog.picture().path, kept);
  EXPECT_EQ(dialog.cmbmakan->currentText(), QString());
  dialog.reject();
}

// The folder opens only when it is a folder of this computer, as a local
// file address; otherwise the user is told why and nothing opens.
TEST_P(ReceiptPictureDialogTest, OnlyAnExistingFolderOpens) {
  QList<QUrl> opened;
  overridePictureFolderOpener([&](const QUrl& url) { opened << url; });
  ScriptedMessages messages;
  ReceiptPictureDialog dialog(db(), ReceiptPicture{});
  showActive(&dialog);
  struct Case {
    QString folder;
    QString message;
    bool opens;
  };
  const QString there = pictures_.path();
  const Case cases[] = {
      {QString(), phototext::noPictureFolder(), false},
      {there + QStringLiteral("/gone"), phototext::pictureFolderMissing(), false},
      {there + QStringLiteral("\"; rm -rf x"), phototext::pictureFolderMissing(), false},
      {there, QString(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    dialog.cmbmakan->setEditText(c.folder);
    const int before = messages.shown().size();
    pressButton(dialog.SpeedButton1);
    if (c.message.isEmpty()) {
      EXPECT_EQ(messages.shown().size(), before);
    } else {
      ASSERT_EQ(messages.shown().size(), before + 1);
      EXPECT_TRUE(messages.last().startsWith(c.message)) << messages.last().toStdString();
    }
    EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
  }
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(opened[0].toLocalFile(), there);
  overridePictureFolderOpener(nullptr);
}

// A picture larger than the screen opens at the screen's corner; "ذخيره" as
// "photo" writes a real bitmap "photo.bmp".
TEST_P(ReceiptPictureDialogTest, FullViewAtTheCornerSavesARealBitmap) {
  ScriptedMessages messages;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QString jpeg = writePicture(QStringLiteral("large.jpg"), screen.size() + QSize(400, 300), QColor(250, 250, 250));
  ReceiptPictureDialog dialog(db(), ReceiptPicture{jpeg, QImage(jpeg), QString()});
  showActive(&dialog);
  const QString saved = pictures_.filePath(QStringLiteral("photo"));
  bool viewed = false;
  onNextModal([&](QWidget* w) {
    auto* viewer = qobject_cast<PictureViewer*>(w);
    ASSERT_NE(viewer, nullptr);
    viewed = true;
    EXPECT_EQ(viewer->frameGeometry().topLeft(), screen.topLeft());
    EXPECT_LE(viewer->frameGeometry().width(), screen.width());
    EXPECT_EQ(viewer->Image1->pixmap().size(), screen.size() + QSize(400, 300));
    onNextModal([&](QWidget*) {
      typeText(saved);
      pressKey(Qt::Key_Return);
    });
    viewer->N1->trigger();
    // Back in the viewer, as the user's click on it.
    ASSERT_TRUE(activate(viewer));
    pressKey(Qt::Key_Escape);
  });
  QTest::mouseClick(dialog.Image1, Qt::LeftButton);
  EXPECT_TRUE(viewed);
  QImageReader reader(saved + QStringLiteral(".bmp"));
  EXPECT_EQ(reader.format(), QByteArray("bmp"));
  EXPECT_EQ(reader.size(), screen.size() + QSize(400, 300));
  EXPECT_FALSE(QFileInfo::exists(saved));
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("frmpic"), QStringLiteral("path")), pictures_.path());
  EXPECT_TRUE(messages.shown().isEmpty());
  dialog.reject();
}

INSTANTIATE_ENGINES(ReceiptPictureDialogTest);

}  // namespace
