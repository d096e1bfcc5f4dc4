// Reading the tables of a workbook or a CSV file for the importers: sheets of
// an .xlsx and an .xls, the sheet a workbook marks active, cells as the texts
// a spreadsheet shows, CSV fields, and files that are no workbook.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <new>

#include "foundation/address_space.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "printing/table_import.h"
#include "support/books_file_locks.h"
#include "support/child_test.h"
#include "support/persian_lines.h"
#include "support/temp_data_folder.h"
#include "support/workbook_files.h"

namespace {

struct CsvCase {
  const char* name;
  QString text;
  QList<QStringList> rows;
};

TEST(TableImport, CsvFieldsQuotesAndSeparators) {
  const QList<CsvCase> cases = {
      {"comma", QStringLiteral("a,b\n1,2\n"), {{"a", "b"}, {"1", "2"}}},
      {"semicolon_keeps_commas", QStringLiteral("a;b\r\n1,5;2\r\n"), {{"a", "b"}, {"1,5", "2"}}},
      {"tab", QStringLiteral("a\tb\n1\t2"), {{"a", "b"}, {"1", "2"}}},
      {"quoted_separator_break_and_quote", QStringLiteral("a,b\n\"x,y\",\"line1\nline2 \"\"q\"\"\"\n"),
       {{"a", "b"}, {"x,y", "line1\nline2 \"q\""}}},
      {"empty_fields_keep_columns", QStringLiteral("a,b,c\n,,3\n"), {{"a", "b", "c"}, {"", "", "3"}}},
      {"persian", QStringLiteral("نام,کد\nشیراز,۱۷\n"), {{"نام", "کد"}, {"شیراز", "۱۷"}}},
  };
  for (const CsvCase& c : cases) EXPECT_EQ(parseCsv(c.text), c.rows) << c.name;
}

TEST(TableImport, CsvInThePersianWindowsCodePage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ansi.csv"));
  ASSERT_TRUE(writeTestFile(path, "a,b\n\xDD\xC7\xD1\xD3,17\n"));  // "فارس" in windows-1256
  const ImportedTable t = readCsvFile(path);
  ASSERT_EQ(t.rows.size(), 2);
  EXPECT_EQ(t.rows[1].value(0), QStringLiteral("فارس"));
  EXPECT_EQ(t.name, QStringLiteral("ansi"));
}

TEST(TableImport, WorkbookSheetsCellsAndNumbers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("book.xlsx"));
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet* first = workbook_add_worksheet(wb, "اول");
  worksheet_write_string(first, 0, 0, "code", nullptr);
  worksheet_write_string(first, 0, 2, "name", nullptr);  // column B left empty
  worksheet_write_number(first, 1, 0, 1701000, nullptr);
  worksheet_write_string(first, 1, 2, "شیراز", nullptr);
  worksheet_write_number(first, 3, 0, 2.5, nullptr);  // row 3 left empty
  worksheet_write_boolean(first, 3, 1, 1, nullptr);
  worksheet_write_string(first, 3, 2, "007", nullptr);
  lxw_worksheet* second = workbook_add_worksheet(wb, "second");
  worksheet_write_string(second, 0, 0, "شیراز", nullptr);  // a string shared with the first sheet
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

  const QList<ImportedTable> tables = readImportFile(path);
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(tables[0].name, QStringLiteral("اول"));
  const QList<QStringList> expected = {{"code", "", "name"}, {"1701000", "", "شیراز"}, {}, {"2.5", "TRUE", "007"}};
  EXPECT_EQ(tables[0].rows, expected);
  EXPECT_EQ(tables[1].rows, (QList<QStringList>{{"شیراز"}}));
}

TEST(TableImport, FilesOfOtherKindsOrDamagedAreRefused) {
  QTemporaryDir dir;
  const QString notZip = dir.filePath(QStringLiteral("bad.xlsx"));
  ASSERT_TRUE(writeTestFile(notZip, "not a workbook"));
  EXPECT_THROW(readImportFile(notZip), AppError);
  EXPECT_THROW(readImportFile(dir.filePath(QStringLiteral("x.xls"))), AppError);
  EXPECT_THROW(readActiveSheet(dir.filePath(QStringLiteral("missing.xlsx"))), AppError);
  const QString text = dir.filePath(QStringLiteral("text.xls"));
  ASSERT_TRUE(writeTestFile(text, "name,balance\n"));
  EXPECT_THROW(readImportFile(text), AppError);
  EXPECT_THROW(readImportFile(dir.filePath(QStringLiteral("x.ods"))), AppError);
  // An empty sheet reads as a table without rows.
  const QString empty = dir.filePath(QStringLiteral("empty.xlsx"));
  ASSERT_TRUE(writeTestXlsx(empty, {{"s", {}}}));
  EXPECT_TRUE(readActiveSheet(empty).rows.isEmpty());
  EXPECT_EQ(headerColumns({" Code ", "NAME"}, {"name", "code", "other"}), (QList<int>{1, 0, -1}));
}

// A CSV file is read from what its name led to when it was judged: another
// program that puts the live books or a FIFO under the name afterwards (the
// hook stands for it) is never read, nor waited on, and the books keep their
// locks.
TEST(TableImport, ACsvFileIsReadAsItWasJudged) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  plantKeptRow(*db);
  const QString judged = dir.filePath(QStringLiteral("judged.csv"));
  ASSERT_TRUE(writeTestFile(judged, "name,balance\nAli,5\n"));
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_TRUE(makeTestFifo(fifo));
  const QString chosen = dir.filePath(QStringLiteral("chosen.csv"));
  for (const QString& swapped : {books, fifo}) {
    SCOPED_TRACE(swapped.toStdString());
    pointLink(chosen, judged);
    const SwapAfterJudgement swap(chosen, swapped);
    QElapsedTimer clock;
    clock.start();
    ImportedTable table;
    EXPECT_NO_THROW(table = readCsvFile(chosen));
    EXPECT_EQ(swap.swaps(), 1);
    EXPECT_EQ(table.rows, (QList<QStringList>{{"name", "balance"}, {"Ali", "5"}}));
    EXPECT_LT(clock.elapsed(), 5000) << "waited on the file";
  }
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("kept"), 1,
                                  [&] { db->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
}

// Every line of a refusal is Persian: the file it names, set apart left to
// right, and why, with a library's own words at most set apart after it.
struct RefusedFileCase {
  const char* name;
  QString file;
  std::function<bool(const QString&)> write;  // nothing written: no such file
};

TEST(TableImport, EveryLineOfARefusalIsPersian) {
  QTemporaryDir dir;
  auto bytes = [](const QByteArray& b) { return [b](const QString& path) { return writeTestFile(path, b); }; };
  const QByteArray compound = QByteArray::fromHex("d0cf11e0a1b11ae1");
  const std::vector<RefusedFileCase> cases = {
      {"no workbook", "text.xlsx", bytes("name,balance\n")},
      {"no workbook under an .xls name", "text.xls", bytes("name,balance\n")},
      {"no such file", "missing.xlsx", nullptr},
      {"a broken zip", "broken.xlsx", bytes("PK\x03\x04 and no more")},
      {"a broken compound file", "broken.xls", bytes(compound + QByteArray(600, 'x'))},
      {"a short compound file", "short.xls", bytes(compound + "x")},
      {"a sheet of broken XML", "xml.xlsx", [](const QString& path) { return writeRawXlsx(path, "<worksheet><sheetData><row>"); }},
      {"a sheet the workbook names but lacks", "lacking.xlsx",
       [](const QString& path) {
         return writeRepeatedXlsx(path, {{"xl/_rels/workbook.xml.rels",
                                          {{"<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/gone.xml\"/>"
                                            "</Relationships>"}}}});
       }},
      {"a workbook of no sheet", "none.xlsx",
       [](const QString& path) { return writeRepeatedXlsx(path, {{"xl/workbook.xml", {{"<workbook/>"}}}}); }},
      {"a kind no import reads", "list.ods", bytes("x")},
  };
  for (const RefusedFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.file);
    if (c.write) {
      ASSERT_TRUE(c.write(path));
    }
    QString text;
    try {
      readImportFile(path);
      ADD_FAILURE() << "read";
    } catch (const AppError& e) {
      text = e.text();
    }
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(nonPersianLines(text), QStringList()) << text.toStdString();
    EXPECT_TRUE(text.contains(ltrIsolate(path))) << text.toStdString();
  }
  // The refusal of a file that is no workbook, whole.
  const QString text = dir.filePath(QStringLiteral("text.xlsx"));
  try {
    readActiveSheet(text);
    ADD_FAILURE() << "read";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("فایل خوانده نشد: ") + ltrIsolate(text) + QStringLiteral("\r\n") +
                            QStringLiteral("این فایل، فایل اکسل نیست"));
  }
  // An error of another kind than the reader's own is led by a Persian line.
  EXPECT_EQ(nonPersianLines(importErrorText(std::runtime_error("basic_string::_M_create"))), QStringList());
}

// A sheet of rows that each hold one empty cell in the last column (XFD)
// reads as no rows at all; one whose rows hold a value there is refused
// past the budget of cells, before it takes the memory of its rows.
TEST(TableImport, FarCellsMakeNoRowWiderThanItsValues) {
  QTemporaryDir dir;
  auto sheet = [](int rows, const QByteArray& cell) {
    QByteArray xml = "<worksheet><sheetData>";
    for (int r = 0; r < rows; ++r) xml += "<row>" + cell + "</row>";
    return xml + "</sheetData></worksheet>";
  };
  auto cells = [](const ImportedTable& t) {
    qsizetype n = t.rows.size();
    for (const QStringList& row : t.rows) n += row.size();
    return n;
  };
  for (const int rows : {4000, 20000}) {
    SCOPED_TRACE(rows);
    const QString path = dir.filePath(QStringLiteral("empty%1.xlsx").arg(rows));
    ASSERT_TRUE(writeRawXlsx(path, sheet(rows, "<c r=\"XFD1\"/>")));
    EXPECT_LT(QFileInfo(path).size(), 2000);
    EXPECT_EQ(cells(readActiveSheet(path)), 0);
  }
  // A value at the far end keeps its row as wide as it, the empty cells
  // after it do not.
  const QString some = dir.filePath(QStringLiteral("some.xlsx"));
  ASSERT_TRUE(writeRawXlsx(some, "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c>"
                                 "<c r=\"XFD1\"/></row><row r=\"3\"><c r=\"C3\"><v>5</v></c><c r=\"XFD3\"/></row>"
                                 "<row r=\"9\"><c r=\"XFD9\"/></row>"
                                 // Cells that do not name their place follow the one before.
                                 "<row r=\"4\"><c><v>1</v></c><c/><c><v>3</v></c><c/></row>"
                                 "</sheetData></worksheet>"));
  EXPECT_EQ(readActiveSheet(some).rows, (QList<QStringList>{{"x"}, {}, {"", "", "5"}, {"1", "", "3"}}));

  const QString full = dir.filePath(QStringLiteral("full.xlsx"));
  ASSERT_TRUE(writeRawXlsx(full, sheet(4000, "<c r=\"XFD1\" t=\"inlineStr\"><is><t>x</t></is></c>")));
  try {
    readActiveSheet(full);
    ADD_FAILURE() << "read";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().contains(sheetTooLarge())) << e.text().toStdString();
    EXPECT_TRUE(sheetTooLarge().contains(QStringLiteral("4,000,000")));
  }
  // Within the budget the same rows read whole.
  const QString wide = dir.filePath(QStringLiteral("wide.xlsx"));
  ASSERT_TRUE(writeRawXlsx(wide, sheet(100, "<c r=\"XFD1\" t=\"inlineStr\"><is><t>x</t></is></c>")));
  const ImportedTable t = readActiveSheet(wide);
  ASSERT_EQ(t.rows.size(), 100);
  EXPECT_EQ(t.cell(99, 16383), QStringLiteral("x"));
}

// Whether reading the file is refused as too large, with the importers'
// message.
::testing::AssertionResult refusedAsTooLarge(const std::function<void()>& read) {
  try {
    read();
  } catch (const AppError& e) {
    if (e.text().contains(sheetTooLarge())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused otherwise: " << e.text().toStdString();
  }
  return ::testing::AssertionFailure() << "read";
}

// The sheet XML of `rows` rows of `cells` cells showing shared string 0.
QList<RepeatedBytes> sharedCells(qint64 rows, int cells) {
  QByteArray row = "<row>";
  for (int c = 0; c < cells; ++c) row += "<c t=\"s\"><v>0</v></c>";
  return {{"<worksheet><sheetData>"}, {row + "</row>", rows}, {"</sheetData></worksheet>"}};
}
QList<RepeatedBytes> oneSharedString(qint64 letters) {
  return {{"<sst><si><t>"}, {"x", letters}, {"</t></si></sst>"}};
}

// A shared string is counted at every cell that shows it: a workbook of a
// few kilobytes whose cells all show one long string is refused, however few
// strings it holds; the same string shown by fewer cells reads whole.
TEST(TableImport, ASharedStringCountsAtEveryCellThatShowsIt) {
  QTemporaryDir dir;
  const QString many = dir.filePath(QStringLiteral("many.xlsx"));
  ASSERT_TRUE(writeRepeatedXlsx(many, {{"xl/sharedStrings.xml", oneSharedString(1'000'000)},
                                       {"xl/worksheets/sheet1.xml", sharedCells(4, 10)}}));
  EXPECT_LT(QFileInfo(many).size(), 20'000);
  EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(many); }));
  EXPECT_TRUE(refusedAsTooLarge([&] { readImportFile(many); }));

  const QString fewer = dir.filePath(QStringLiteral("fewer.xlsx"));
  ASSERT_TRUE(writeRepeatedXlsx(fewer, {{"xl/sharedStrings.xml", oneSharedString(1'000'000)},
                                        {"xl/worksheets/sheet1.xml", sharedCells(3, 10)}}));
  const ImportedTable t = readActiveSheet(fewer);
  ASSERT_EQ(t.rows.size(), 3);
  EXPECT_EQ(t.cell(2, 9), QString(1'000'000, QLatin1Char('x')));
}

// A small workbook whose members inflate to more than a sheet of the budget
// can need is refused as they inflate, before they are held: a run of blanks
// or one text of millions of letters, millions of empty cells, blanks in runs
// that each stay short.
TEST(TableImport, AMemberInflatingPastWhatTheBudgetsNeedIsRefusedAsItInflates) {
  struct Case {
    const char* name;
    RepeatedMember member;
  };
  const QByteArray row = "<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
  const QList<Case> cases = {
      {"blanks", {"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData>"}, {" ", 20'000'000}, {row + "</sheetData></worksheet>"}}}},
      {"one_long_text", {"xl/sharedStrings.xml", oneSharedString(5'000'000)}},
      {"empty_cells", {"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData><row>"}, {"<c/>", 17'000'000}, {"</row></sheetData></worksheet>"}}}},
      {"short_runs_of_blanks",
       {"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData>"}, {"<x/>" + QByteArray(3'000'000, ' '), 90}, {row + "</sheetData></worksheet>"}}}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(c.name)));
    QList<RepeatedMember> members = {c.member};
    if (QByteArray(c.member.name) != "xl/worksheets/sheet1.xml")
      members << RepeatedMember{"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData>" + row + "</sheetData></worksheet>"}}};
    ASSERT_TRUE(writeRepeatedXlsx(path, members));
    EXPECT_LT(QFileInfo(path).size(), 1'000'000);
    EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(path); }));
  }
}

// libfreexl sets aside every cell an .xls sheet declares when it opens the
// file: a file of kilobytes whose sheet declares all 65,536 rows and 256
// columns is refused before it is opened. A shared string is counted at each
// cell that shows it there too.
TEST(TableImport, AnXlsIsHeldToTheBudgetsBeforeAndWhileItIsRead) {
  QTemporaryDir dir;
  const QString far = dir.filePath(QStringLiteral("far.xls"));
  QList<QList<QVariant>> rows(65536);
  rows[0] = {QString("name")};
  rows[65535] = QList<QVariant>(256);
  rows[65535][255] = QString("x");
  ASSERT_TRUE(writeTestXls(far, {{"s", rows}}));
  EXPECT_LT(QFileInfo(far).size(), 1'000'000);
  EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(far); }));
  EXPECT_TRUE(refusedAsTooLarge([&] { readImportFile(far); }));
  // Declared within the budget, the same far cell reads.
  QList<QList<QVariant>> within(1000);
  within[0] = {QString("name")};
  within[999] = QList<QVariant>(256);
  within[999][255] = QString("x");
  const QString near = dir.filePath(QStringLiteral("near.xls"));
  ASSERT_TRUE(writeTestXls(near, {{"s", within}}));
  EXPECT_EQ(readActiveSheet(near).cell(999, 255), QStringLiteral("x"));

  const QString repeated = dir.filePath(QStringLiteral("repeated.xls"));
  const QString text(8'000, QLatin1Char('x'));  // a string in one record: libfreexl reads no longer one
  ASSERT_TRUE(writeTestXls(repeated, {{"s", QList<QList<QVariant>>(4100, {text})}}));
  EXPECT_LT(QFileInfo(repeated).size(), 1'000'000);
  EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(repeated); }));
}

// A CSV file is held to the same budgets: of cells (empty fields count) and
// of text.
TEST(TableImport, ACsvIsHeldToTheSameBudgets) {
  QTemporaryDir dir;
  const QString commas = dir.filePath(QStringLiteral("commas.csv"));
  ASSERT_TRUE(writeTestFile(commas, "name\n" + QByteArray(5'000'000, ',') + "x\n"));
  EXPECT_TRUE(refusedAsTooLarge([&] { readImportFile(commas); }));
  const QString text = dir.filePath(QStringLiteral("text.csv"));
  ASSERT_TRUE(writeTestFile(text, ("name\n" + QByteArray(1'000'000, 'x') + "\n").repeated(33)));
  EXPECT_TRUE(refusedAsTooLarge([&] { readImportFile(text); }));
  // Within them the same lines read.
  ASSERT_TRUE(writeTestFile(text, ("name\n" + QByteArray(1'000'000, 'x') + "\n").repeated(3)));
  EXPECT_EQ(readImportFile(text).first().rows.size(), 6);
}

// A CSV file is read in pieces as they are decoded: a letter or a doubled
// quote that a piece's end cuts in two, and a file in the Persian Windows code
// page whose first Persian letter comes after the first piece, read as their
// whole text does. The pieces' ends are powers of two (a megabyte today):
// each of those from `from` to 4 MB cuts a letter or a doubled quote.
TEST(TableImport, ACsvFileReadInPiecesReadsAsItsWholeText) {
  struct Case {
    const char* name;
    const char* codec;
    QByteArray letters;  // a Persian word in the file's encoding
    qint64 from;
  };
  const QList<Case> cases = {
      {"utf8", "UTF-8", "\xD8\xB4\xDB\x8C\xD8\xB1\xD8\xA7\xD8\xB2", 64 * 1024},  // "شیراز"
      {"windows_1256", "windows-1256", "\xDD\xC7\xD1\xD3", 2 * 1024 * 1024},       // "فارس"
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray csv = "name;note\n";
    // Filler lines up to `at`, then `line` with its byte `cut` at `at`.
    auto lineCutAt = [&](qint64 at, const QByteArray& line, int cut) {
      while (csv.size() + 20 < at - cut) csv += "filler,line;2\n";
      csv += QByteArray(at - cut - csv.size() - 1, 'y') + "\n" + line;
    };
    bool letter = true;
    for (qint64 at = c.from; at <= 4 * 1024 * 1024; at *= 2, letter = !letter) {
      if (letter) lineCutAt(at, c.letters + ";x\n", 1);  // within the first letter
      else lineCutAt(at, "\"a\"\"b\";" + c.letters + "\n", 3);  // between the doubled quote's two
    }
    const QString path = dir.filePath(QStringLiteral("%1.csv").arg(QLatin1String(c.name)));
    ASSERT_TRUE(writeTestFile(path, csv));
    const QString text = QStringDecoder(c.codec).decode(csv);
    const QList<QStringList> whole = parseCsv(text);
    const QString word = QStringDecoder(c.codec).decode(c.letters);
    ASSERT_TRUE(whole.contains(QStringList{"a\"b", word}));
    ASSERT_TRUE(whole.contains(QStringList{word, "x"}));
    EXPECT_EQ(readCsvFile(path).rows, whole);
  }
}

// Sheets a workbook lists are taken from the budget of cells before any is
// read, a thousand cells each: a workbook of kilobytes that lists a million
// sheets of one cell is refused in a moment, as is an .xls of 4,001 empty
// sheets; 3,000 sheets read.
TEST(TableImport, TheSheetsAWorkbookListsAreCountedBeforeAnyIsRead) {
  QTemporaryDir dir;
  auto listing = [](qint64 sheets) {
    return RepeatedMember{"xl/workbook.xml",
                          {{"<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets>"},
                           {"<sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/>", sheets},
                           {"</sheets></workbook>"}}};
  };
  const RepeatedMember sheet{"xl/worksheets/sheet1.xml",
                             {{"<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>x</t></is></c></row>"
                               "</sheetData></worksheet>"}}};
  const QString million = dir.filePath(QStringLiteral("million.xlsx"));
  ASSERT_TRUE(writeRepeatedXlsx(million, {listing(1'000'000), sheet}));
  EXPECT_LT(QFileInfo(million).size(), 200'000);
  EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(million); }));
  EXPECT_TRUE(refusedAsTooLarge([&] { readImportFile(million); }));

  const QString thousands = dir.filePath(QStringLiteral("thousands.xlsx"));
  ASSERT_TRUE(writeRepeatedXlsx(thousands, {listing(3'000), sheet}));
  const QList<ImportedTable> tables = readImportFile(thousands);
  ASSERT_EQ(tables.size(), 3'000);
  EXPECT_EQ(tables.last().cell(0, 0), QStringLiteral("x"));

  const QString xls = dir.filePath(QStringLiteral("sheets.xls"));
  QList<TestSheet> empty;
  for (int i = 0; i < 4'001; ++i) empty << TestSheet{QStringLiteral("s%1").arg(i), {}};
  ASSERT_TRUE(writeTestXls(xls, empty));
  EXPECT_TRUE(refusedAsTooLarge([&] { readActiveSheet(xls); }));
}

// The address space a child reading a file may take beyond what it holds
// when it begins.
constexpr qint64 kImportChildBytes = 300 * 1024 * 1024;
const char* const kImportChildFile = "DAFTAR_IMPORT_CHILD_FILE";

// Files that ask for gigabytes before their refusal are refused within a few
// hundred MB: each is read by a child whose address space is held to
// kImportChildBytes more than it began with, where running out of memory
// would be told as such. A text of 20,000,000 line breaks (its first line was
// found by splitting it whole), a CSV file of 96 MB of NUL bytes (held whole
// beside its text), and .xls containers whose directory and mini stream or
// whose table of mini sectors run through the file (each was copied, and
// libfreexl set memory aside for every link of the table); the files are
// sparse, a few MB on disk.
TEST(TableImport, FilesThatAskForGigabytesAreRefusedWithinAFewHundredMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#endif
  struct Case {
    const char* file;                           // none: the text of line breaks
    std::function<bool(const QString&)> write;  // the file
    const char* outcome;
  };
  const QList<Case> cases = {
      {nullptr, nullptr, "too large"},
      {"nul_bytes.csv",
       [](const QString& path) {
         QFile f(path);
         return f.open(QIODevice::WriteOnly) && f.write("name,code\n") == 10 && f.resize(3 * qint64(kSheetTextBudget));
       },
       "too large"},
      {"long_directory_and_mini_stream.xls",
       [](const QString& path) { return writeChainedCompoundFile(path, 100'000, 0, 250'000); }, "refused"},
      {"long_mini_table.xls", [](const QString& path) { return writeChainedCompoundFile(path, 1, 300'000, 1); },
       "refused"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "line breaks");
    QString path;
    if (c.file) {
      path = dir.filePath(QString::fromLatin1(c.file));
      ASSERT_TRUE(c.write(path));
    }
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kImportChildFile), path);
    const std::unique_ptr<QProcess> child =
        startChildTest(QStringLiteral("TableImportChild.DISABLED_ReadsAFileWithinItsAddressSpace"), QString(), env);
    ASSERT_TRUE(child->waitForFinished(-1));
    const QString out = QString::fromUtf8(child->readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("outcome: %1\n").arg(QLatin1String(c.outcome)))) << out.toStdString();
  }
}

TEST(TableImportChild, DISABLED_ReadsAFileWithinItsAddressSpace) {
  const QString path = QString::fromLocal8Bit(qgetenv(kImportChildFile));
  ASSERT_TRUE(limitAddressSpace(kImportChildBytes));
  const char* outcome = "read";
  try {
    if (path.isEmpty()) parseCsv(QString(20'000'000, QLatin1Char('\n')));
    else readImportFile(path);
  } catch (const AppError& e) {
    outcome = e.text().contains(sheetTooLarge()) ? "too large" : "refused";
  } catch (const std::bad_alloc&) {
    outcome = "out of memory";
  }
  printf("outcome: %s\n", outcome);
  fflush(stdout);
}

// Memory that runs out while a file is read is told as such.
TEST(TableImport, AnImportTellsMemoryThatRanOut) {
  EXPECT_EQ(importErrorText(std::bad_alloc()), QStringLiteral("حافظه برای خواندن این فایل کافی نیست"));
  EXPECT_EQ(importErrorText(AppError(QStringLiteral("خطا"))), QStringLiteral("خطا"));
}

const QList<TestSheet> kSheets = {
    {"first", {{QString("first sheet")}}},
    {"دوم",
     {{QString("نام"), QString("مانده")},
      {QString("علي"), -1500.25},
      {QVariant(), QString("  "), 0.1},
      {QString("x"), 12345678901.0, QString("a\"b'c")}}},
};

void expectSecondSheet(const ImportedTable& s) {
  EXPECT_EQ(s.name, "دوم");
  EXPECT_EQ(s.cell(0, 0), "نام");
  EXPECT_EQ(s.cell(1, 0), "علي");
  EXPECT_EQ(s.cell(1, 1), "-1500.25");
  EXPECT_EQ(s.cell(2, 0), "");
  EXPECT_EQ(s.cell(2, 1), "  ");
  EXPECT_EQ(s.cell(2, 2), "0.1");
  EXPECT_EQ(s.cell(3, 1), "12345678901");
  EXPECT_EQ(s.cell(3, 2), "a\"b'c");
  EXPECT_EQ(s.cell(8, 8), "");
  EXPECT_EQ(s.rows.size(), 4);
}

TEST(TableImport, TheSheetAnXlsxMarksActive) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  ASSERT_TRUE(writeTestXlsx(path, kSheets, 1));
  const QList<ImportedTable> tables = readImportFile(path);
  ASSERT_EQ(tables.size(), 2);
  EXPECT_FALSE(tables[0].active);
  EXPECT_TRUE(tables[1].active);
  expectSecondSheet(readActiveSheet(path));

  ASSERT_TRUE(writeTestXlsx(path, kSheets, 0));
  EXPECT_EQ(readActiveSheet(path).cell(0, 0), "first sheet");
}

TEST(TableImport, TheSheetsOfAnXlsTheFirstInPlaceOfTheActive) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xls");
  QList<TestSheet> sheets = kSheets;
  std::swap(sheets[0], sheets[1]);
  // The second sheet is marked active; the library cannot tell it.
  ASSERT_TRUE(writeTestXls(path, sheets, 1));
  const QList<ImportedTable> tables = readImportFile(path);
  ASSERT_EQ(tables.size(), 2);
  EXPECT_TRUE(tables[0].active);
  EXPECT_EQ(tables[1].cell(0, 0), "first sheet");
  expectSecondSheet(readActiveSheet(path));

  // An .xls saved under the name .xlsx is read by its content.
  const QString misnamed = dir.filePath("misnamed.xlsx");
  ASSERT_TRUE(QFile::copy(path, misnamed));
  expectSecondSheet(readActiveSheet(misnamed));
}

}  // namespace
