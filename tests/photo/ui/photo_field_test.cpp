/*
 * Checks how a stored picture path is shown in a label and written into a record field. The first
 * test reuses one label, so each load starts from what the previous one left there, and both tests
 * count the scripted messages to tell a reported failure from a silent one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSqlField>
#include <QSqlRecord>

#include "photo/photo_texts.h"
#include "photo/ui/photo_field.h"
#include "support/scripted_messages.h"
#include "support/ui/drawn_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

class PhotoField : public DataFolderFixture {};

TEST_F(PhotoField, ShowsTheFileAndNeverAStalePicture) {
  ScriptedMessages messages;
  const QString path = dir_.filePath(QStringLiteral("a.png"));
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(path));
  QLabel label;
  EXPECT_EQ(loadPhotoFromField(path, &label, false, true), path);
  // The label gets the picture in its own size, 4 by 3, not scaled.
  EXPECT_EQ(label.pixmap().size(), QSize(4, 3));

  EXPECT_EQ(loadPhotoFromField(path, &label, false, false), path);
  EXPECT_TRUE(label.pixmap().isNull());  // not asked to show

  // Fills the label again, so that the empty label checked below comes from the missing file and
  // not from the step before.
  loadPhotoFromField(path, &label, false, true);
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(loadPhotoFromField(path, &label, true, true), path);
  EXPECT_TRUE(label.pixmap().isNull());
  EXPECT_TRUE(messages.shown().isEmpty());  // silent
  loadPhotoFromField(path, &label, false, true);
  // The path reads as it is, its leading slash first, not moved to its end.
  ASSERT_TRUE(messages.last().startsWith(phototext::pictureMissing()));
  EXPECT_EQ(drawnMessage(messages.last()).split(QLatin1Char('\n')).last(), path);

  const QString broken = dir_.filePath(QStringLiteral("b.png"));
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  loadPhotoFromField(broken, &label, false, true);
  EXPECT_TRUE(label.pixmap().isNull());
  // One message for the missing file and one for the unreadable one; the silent load added none.
  EXPECT_EQ(messages.shown().size(), 2);
}

TEST(PhotoPath, WrittenIntoTheRecordField) {
  ScriptedMessages messages;
  QSqlRecord record;
  record.append(QSqlField(QStringLiteral("pic"), QMetaType(QMetaType::QString)));
  EXPECT_TRUE(savePhotoPath(record, QStringLiteral("pic"), QStringLiteral("/x/y.png")));
  EXPECT_EQ(record.value(QStringLiteral("pic")).toString(), QStringLiteral("/x/y.png"));
  // A record without the named field gives false and the single message counted below; the write
  // that worked showed none.
  EXPECT_FALSE(savePhotoPath(record, QStringLiteral("nope"), QStringLiteral("/x")));
  EXPECT_EQ(messages.shown().size(), 1);
}

}  // namespace
