// A file the program exports is written beside its target and takes its
// place only when whole: through a link it replaces the link's target and
// keeps that file's permissions; a write that fails part of the way (however
// the writer goes on after it), a writer that reports its own failure, or a
// folder that is not there leaves the earlier file as it was, no work file
// behind, and tells the file and the system's reason in Persian.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "foundation/exported_files.h"
#include "foundation/text/bidi_text.h"
#include "support/full_disk.h"
#include "support/temp_data_folder.h"

namespace {

const QByteArray kEarlier = QByteArray("the earlier export\n").repeated(200);

TEST(ExportedFile, ThroughALinkReplacesItsTargetWithItsPermissions) {
  QTemporaryDir chosen;
  QTemporaryDir elsewhere;
  const QString real = elsewhere.filePath(QStringLiteral("rep.pdf"));
  ASSERT_TRUE(writeTestFile(real, kEarlier));
  const QFileDevice::Permissions shared =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(real, shared));
  const QString link = chosen.filePath(QStringLiteral("rep.pdf"));
  ASSERT_TRUE(QFile::link(real, link));

  QString error;
  ASSERT_TRUE(writeExportedFile(link, "the new export", &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(wholeFile(real), QByteArray("the new export"));
  // The owner's, the group's and the others' (Qt gives the user's as well).
  EXPECT_EQ(QFile::permissions(real) & 0xF0FF, shared);
  EXPECT_EQ(namesInFolder(chosen.path()), QStringList{QStringLiteral("rep.pdf")});
  EXPECT_EQ(namesInFolder(elsewhere.path()), QStringList{QStringLiteral("rep.pdf")});
}

TEST(ExportedFile, AFailedWriteLeavesTheEarlierFileAndNoWorkFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("rep.pdf"));
  const auto failures = [&](const QString& systemReason) { return fileErrorText(target, systemReason).toStdString(); };

  struct Case {
    const char* name;
    QString target;
    std::string error;
    std::function<void(ExportedFile&)> write;
  };
  const Case cases[] = {
      // A writer that writes piece by piece, as a PDF or a picture is drawn,
      // and goes on after the disk is full.
      {"disk_fills", target, failures(fileTooLargeReason()),
       [](ExportedFile& f) {
         const FileSizeLimit fullDisk(1024);
         ASSERT_TRUE(fullDisk.isSet());
         for (int i = 0; i < 100; ++i) f.device()->write(QByteArray(100, 'x'));
       }},
      // A library that writes the work file by its name and reports its own failure.
      {"writer_failed", target, failures(QStringLiteral("zip error")),
       [](ExportedFile& f) {
         ASSERT_TRUE(writeTestFile(f.workPath(), "half a workbook"));
         f.fail(QStringLiteral("zip error"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeTestFile(target, kEarlier));
    ExportedFile file(c.target);
    ASSERT_TRUE(file.open()) << file.errorText().toStdString();
    c.write(file);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.errorText().toStdString(), c.error);
    EXPECT_TRUE(wholeFile(target) == kEarlier) << "the earlier file was spoiled";
    EXPECT_EQ(namesInFolder(dir.path()), QStringList{QStringLiteral("rep.pdf")});
  }

  const QString nowhere = dir.filePath(QStringLiteral("missing/rep.pdf"));
  QString error;
  EXPECT_FALSE(writeExportedFile(nowhere, "x", &error));
  EXPECT_EQ(error.toStdString(), fileErrorText(nowhere, QString::fromLocal8Bit(std::strerror(ENOENT))).toStdString());
}

}  // namespace
