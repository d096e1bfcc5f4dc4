// Reading workbooks: the active sheet of an .xlsx, the first sheet of an .xls,
// cells as the texts Excel shows, and files that are no workbook.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/db/database.h"
#include "printing/workbook_reader.h"
#include "support/workbook_files.h"

namespace {

// The second sheet's header row has two cells and its later rows three, so the expected column
// count is that of the widest row. The null QVariant leaves a cell without a value, and
// 12345678901 is too large for 32 bits.
const QList<TestSheet> kSheets = {
    {"first", {{QString("first sheet")}}},
    {"دوم",
     {{QString("نام"), QString("مانده")},
      {QString("علي"), -1500.25, true},
      {QVariant(), QString("  "), 0.1},
      {QString("x"), 12345678901.0, QString("a\"b'c")}}},
};

// Rows and columns count from 1, and a cell outside the sheet, such as (9, 9), reads as empty
// text. The boolean at (2, 3) is checked in the .xlsx test instead.
void expectSecondSheet(const WorkbookSheet& s) {
  EXPECT_EQ(s.name, "دوم");
  EXPECT_EQ(s.cell(1, 1), "نام");
  EXPECT_EQ(s.cell(2, 1), "علي");
  EXPECT_EQ(s.cell(2, 2), "-1500.25");
  EXPECT_EQ(s.cell(3, 1), "");
  EXPECT_EQ(s.cell(3, 2), "  ");
  EXPECT_EQ(s.cell(3, 3), "0.1");
  EXPECT_EQ(s.cell(4, 2), "12345678901");
  EXPECT_EQ(s.cell(4, 3), "a\"b'c");
  EXPECT_EQ(s.cell(9, 9), "");
  EXPECT_EQ(s.rowCount, 4);
  EXPECT_EQ(s.columnCount, 3);
}

TEST(WorkbookReader, TheSheetTheXlsxMarksActive) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  ASSERT_TRUE(writeTestXlsx(path, kSheets, 1));
  const WorkbookSheet s = readActiveSheet(path);
  EXPECT_TRUE(s.markedActive);
  expectSecondSheet(s);
  EXPECT_EQ(s.cell(2, 3), "TRUE");

  // The same path is written again with the other sheet marked, so the result has to follow the
  // mark.
  ASSERT_TRUE(writeTestXlsx(path, kSheets, 0));
  EXPECT_EQ(readActiveSheet(path).cell(1, 1), "first sheet");
}

TEST(WorkbookReader, TheFirstSheetOfAnXls) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xls");
  QList<TestSheet> sheets = kSheets;
  // The expected sheet moves to the front while the writer still gets index 1: a reader going by
  // that index would return "first sheet".
  std::swap(sheets[0], sheets[1]);
  ASSERT_TRUE(writeTestXls(path, sheets, 1));
  const WorkbookSheet s = readActiveSheet(path);
  EXPECT_FALSE(s.markedActive);
  expectSecondSheet(s);
}

TEST(WorkbookReader, FilesThatAreNoWorkbook) {
  QTemporaryDir dir;
  EXPECT_THROW(readActiveSheet(dir.filePath("missing.xlsx")), AppError);
  const QString text = dir.filePath("text.xlsx");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("name,balance\n");
  // Closing flushes the buffered bytes, so the reader meets the text itself.
  f.close();
  EXPECT_THROW(readActiveSheet(text), AppError);
  // An empty workbook reads as a sheet without cells.
  const QString empty = dir.filePath("empty.xlsx");
  ASSERT_TRUE(writeTestXlsx(empty, {{"s", {}}}));
  EXPECT_EQ(readActiveSheet(empty).rowCount, 0);

  EXPECT_EQ(workbookColumnNumber("A"), 1);
  EXPECT_EQ(workbookColumnNumber("z"), 26);
  // Letters count in base 26 from A = 1: AA is 1 x 26 + 1 = 27. 0 stands for a text that is no
  // column.
  EXPECT_EQ(workbookColumnNumber("AA"), 27);
  EXPECT_EQ(workbookColumnNumber(""), 0);
  EXPECT_EQ(workbookColumnNumber("A1"), 0);
}

}  // namespace
