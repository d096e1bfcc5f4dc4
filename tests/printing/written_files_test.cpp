// The files the program writes from a printout (a PDF, its searchable text,
// a workbook) never reach the books: given one of the books' files, a link
// onto one, or a link onto the name of their journal, the writer refuses in
// Persian before anything opens the file. The books stay the same file with
// their rows, the connection's locks stay held as another program sees them,
// and a save made afterwards is read by the next connection.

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
#include "printing/excel_export.h"
#include "printing/pdf_text.h"
#include "printing/report_render.h"
#include "support/books_file_locks.h"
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
    books.execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
    books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {1});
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

}  // namespace
