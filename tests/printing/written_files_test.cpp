// The files the program writes from a printout (a PDF, its searchable text,
// a workbook) never reach the books: given one of the books' files, a link
// onto one, or a link onto the name of their journal, the writer refuses in
// Persian before anything opens the file. The books stay the same file with
// their rows, the connection's locks stay held as another program sees them,
// and a save made afterwards is read by the next connection.
//
// Nor do they spoil an earlier file: on a disk that fills, the export is
// refused in Persian naming the file with the system's reason, the earlier
// file stays byte for byte and no work file is left beside it; a FIFO or a
// folder in the target's place is refused at once, never waited on or
// written into.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "printing/excel_export.h"
#include "printing/pdf_text.h"
#include "printing/report_render.h"
#include "support/books_file_locks.h"
#include "support/full_disk.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

struct PrintoutWrite {
  const char* name;
  // The books' file (or the name beside them) the writer is given, through a
  // link in another folder when `throughLink`.
  const char* companion;
  bool throughLink;
  // Writes to `path`; gives whether it wrote, with its error.
  std::function<bool(const QString& path, QString* error)> write;
};

std::vector<PrintoutWrite> printoutWrites() {
  const auto report = [] {
    ReportSpec spec;
    spec.header << ReportText::centred(QStringLiteral("فروشگاه لاله زار"), 4, true);
    spec.columns = {{QStringLiteral("اسم کالا"), 200}, {QStringLiteral("مبلغ"), 80, true}};
    spec.rows << QStringList{QStringLiteral("سالاد گلپایگانی"), QStringLiteral("1,500")};
    return spec;
  };
  const auto workbook = [] {
    ExcelTable t;
    t.headers = {QStringLiteral("نام")};
    t.numeric = {false};
    t.rows << QStringList{QStringLiteral("ماست")};
    return t;
  };
  return {
      {"report_pdf", "", false,
       [report](const QString& path, QString* error) { return writeReportPdf(report(), PageSetup{}, path, error); }},
      {"report_pdf_to_journal", "-journal", true,
       [report](const QString& path, QString* error) { return writeReportPdf(report(), PageSetup{}, path, error); }},
      {"painted_pdf", "-wal", true,
       [](const QString& path, QString* error) {
         return writePaintedPdf([](QPagedPaintDevice* d) { QPainter(d).drawText(100, 100, QStringLiteral("x")); },
                                path, error);
       }},
      {"searchable_text", "", true, [](const QString& path, QString* error) { return makePdfTextSearchable(path, error); }},
      {"workbook", "", false,
       [workbook](const QString& path, QString* error) { return writeExcelWorkbook(path, workbook(), error); }},
  };
}

TEST(WrittenFiles, APrintoutNeverReachesTheBooks) {
  for (const PrintoutWrite& w : printoutWrites()) {
    SCOPED_TRACE(w.name);
    FreshDatabase fresh(Engine::SQLite);
    Database& books = fresh.db();
    plantKeptRow(books);
    const QString path = fresh.info().path;
    const QString target = path + QLatin1String(w.companion);
    const ino_t inode = inodeAt(target);
    const QStringList besideBefore = QDir(fresh.dir()).entryList(QDir::Files | QDir::Hidden);
    QTemporaryDir elsewhere;
    QString given = target;
    if (w.throughLink) {
      given = elsewhere.filePath(QStringLiteral("printout.pdf"));
      ASSERT_TRUE(QFile::link(target, given));
    }

    QString error;
    EXPECT_FALSE(w.write(given, &error)) << "the printout was written";
    EXPECT_EQ(error.toStdString(), booksFileWriteRefusal(given).toStdString());
    EXPECT_FALSE(error.isEmpty());

    EXPECT_EQ(inodeAt(target), inode) << "the books' file was replaced";
    EXPECT_EQ(QDir(fresh.dir()).entryList(QDir::Files | QDir::Hidden), besideBefore)
        << "a file was made beside the books";
    expectBooksHeldAndLaterSaveSeen(path, QStringLiteral("kept"), 1, [&] {
      books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
    });
  }
}

// The exports a user starts from a printout, each to a file of its own kind.
struct Export {
  const char* name;
  const char* fileName;
  // Whether the failure is the system's reason alone (the workbook's library
  // words it in its own, the system's reason after).
  bool systemReason;
  std::function<bool(const QString& path, QString* error)> write;
};

std::vector<Export> exports() {
  const auto report = [] {
    ReportSpec spec;
    spec.header << ReportText::centred(QStringLiteral("فروشگاه لاله زار"), 4, true);
    spec.columns = {{QStringLiteral("اسم کالا"), 200}, {QStringLiteral("مبلغ"), 80, true}};
    for (int i = 0; i < 40; ++i) spec.rows << QStringList{QStringLiteral("سالاد گلپایگانی %1").arg(i), QStringLiteral("1,500")};
    return spec;
  };
  const auto workbook = [] {
    ExcelTable t;
    t.headers = {QStringLiteral("نام"), QStringLiteral("مبلغ")};
    t.numeric = {false, true};
    for (int i = 0; i < 500; ++i) t.rows << QStringList{QStringLiteral("ماست %1").arg(i), QString::number(i * 1000)};
    return t;
  };
  return {
      {"report_pdf", "rep.pdf", true,
       [report](const QString& path, QString* error) { return writeReportPdf(report(), PageSetup{}, path, error); }},
      {"painted_pdf", "chart.pdf", true,
       [](const QString& path, QString* error) {
         return writePaintedPdf(
             [](QPagedPaintDevice* d) {
               QPainter p(d);
               for (int i = 0; i < 30; ++i) p.drawText(100, 100 + 40 * i, QStringLiteral("نمودار فروش %1").arg(i));
             },
             path, error);
       }},
      {"workbook", "list.xlsx", false,
       [workbook](const QString& path, QString* error) { return writeExcelWorkbook(path, workbook(), error); }},
  };
}

// An earlier export of the same name, larger than the disk now takes.
QByteArray earlierFile() {
  QByteArray bytes("%PDF-1.4 an earlier export\n");
  while (bytes.size() < 8192) bytes += "earlier rows of the earlier report\n";
  return bytes;
}

TEST(WrittenFiles, AFullDiskLeavesTheEarlierFileAndNoWorkFile) {
  for (const Export& e : exports()) {
    SCOPED_TRACE(e.name);
    QTemporaryDir dir;
    const QString target = dir.filePath(QString::fromLatin1(e.fileName));
    ASSERT_TRUE(writeTestFile(target, earlierFile()));
    const QStringList before = namesInFolder(dir.path());

    bool written = true;
    QString error;
    {
      const FileSizeLimit fullDisk(1024);
      ASSERT_TRUE(fullDisk.isSet());
      written = e.write(target, &error);
    }
    EXPECT_FALSE(written) << "the export took a disk that had no room for it";
    EXPECT_TRUE(error.startsWith(fileErrorText(target, QString()))) << error.toStdString();
    if (e.systemReason) {
      EXPECT_EQ(error.toStdString(), fileErrorText(target, fileTooLargeReason()).toStdString());
    } else {
      EXPECT_TRUE(error.contains(fileTooLargeReason())) << error.toStdString();
    }
    EXPECT_TRUE(wholeFile(target) == earlierFile()) << "the earlier file was spoiled";
    EXPECT_EQ(namesInFolder(dir.path()), before) << "a work file was left behind";

    // With room again, the same export takes the earlier file's place.
    ASSERT_TRUE(e.write(target, &error)) << error.toStdString();
    EXPECT_NE(wholeFile(target), earlierFile());
    EXPECT_EQ(namesInFolder(dir.path()), before);
  }
}

TEST(WrittenFiles, AFifoOrAFolderInTheTargetsPlaceIsRefusedAtOnce) {
  for (const Export& e : exports()) {
    SCOPED_TRACE(e.name);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QString::fromLatin1(e.fileName));
    const HeldFifo held(fifo);
    ASSERT_TRUE(held.isHeld());
    const QString folder = dir.filePath(QStringLiteral("folder.") + QFileInfo(fifo).suffix());
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString linkToFifo = dir.filePath(QStringLiteral("link.") + QFileInfo(fifo).suffix());
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QStringList before = namesInFolder(dir.path());

    for (const QString& target : {fifo, folder, linkToFifo}) {
      SCOPED_TRACE(target.toStdString());
      QString error;
      EXPECT_FALSE(e.write(target, &error)) << "the export was written";
      EXPECT_EQ(error.toStdString(),
                (pickedtext::notPlainFileToWrite() + QStringLiteral("\r\n") + ltrIsolate(target)).toStdString());
    }
    EXPECT_EQ(held.waiting(), 0) << "the export wrote into the FIFO";
    EXPECT_TRUE(QFileInfo(linkToFifo).isSymLink());
    EXPECT_EQ(namesInFolder(dir.path()), before);
    EXPECT_TRUE(namesInFolder(folder).isEmpty());
  }
}

}  // namespace
