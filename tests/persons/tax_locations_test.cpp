// The import of the official list of provinces, cities and tax head offices
// from a workbook or a CSV file.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "books/schema/default_rows.h"
#include "foundation/db/database.h"
#include "persons/tax_locations.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

const QString kFars = QStringLiteral("فارس");
const QString kShiraz = QStringLiteral("شیراز");
const QString kTehran = QStringLiteral("تهران");

// Every value is held as text, and the flag decides whether it is written as a numeric cell. An
// empty text stands for a cell that is left out.
struct Cell {
  QString text;
  bool number = false;
};

// A workbook of sheets, each a list of rows, written as a spreadsheet
// program writes one (shared strings, numbers as numbers).
void writeWorkbook(const QString& path, const QList<QPair<QString, QList<QList<Cell>>>>& sheets) {
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  // A failed ASSERT leaves this helper only, not the test that called it, so the test goes on and
  // fails again when it reads the file.
  ASSERT_NE(wb, nullptr);
  for (const auto& [name, rows] : sheets) {
    const QByteArray sheetName = name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c) {
        const Cell& cell = rows[r][c];
        if (cell.text.isEmpty()) continue;  // an empty cell keeps its column
        if (cell.number)
          worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.text.toDouble(), nullptr);
        else
          worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
      }
  }
  // Closing is what writes the file and frees the workbook, so the path can be read only after
  // this call.
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

Cell n(const char* v) { return {QString::fromLatin1(v), true}; }
Cell t(const QString& v) { return {v, false}; }

class TaxLocationImportTest : public EngineTest {
 protected:
  int count(const char* table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
  QString name(const char* sql, qint64 key) { return db().scalar(QString::fromLatin1(sql), {key}).toString(); }
  // A folder for each test, removed with its files when the fixture goes.
  QTemporaryDir dir_;
};

TEST_P(TaxLocationImportTest, WorkbookReplacesProvincesAndOfficesRefusingBadRows) {
  // The new database holds the default location; the official numbering
  // differs from it and replaces it.
  ASSERT_EQ(count("Province"), 1);
  const QString path = dir_.filePath(QStringLiteral("tax.xlsx"));
  // Each city row repeats its province, so five rows name just two provinces, and they must end up
  // as one row each.
  writeWorkbook(path,
                {{QStringLiteral("zone"),
                  {{t("ShahrCode"), t("Shahr"), t("ostanCode"), t("ostan")},  // columns in another order
                   {n("701000"), t(kShiraz), n("7"), t(kFars)},
                   {n("702000"), t(QStringLiteral("مرودشت")), n("7"), t(kFars)},
                   {n("2301000"), t(kTehran), n("23"), t(kTehran)},
                   {t("x1"), t(QStringLiteral("بد")), n("23"), t(kTehran)},  // no number: refused
                   {n("2302000"), {}, n("23"), t(kTehran)}}},                 // no name: refused
                 {QStringLiteral("edareKol"),
                  {{t("EdareKolCode"), t("EdareKolName"), t("OstanCode")},
                   {n("7"), t(kFars), n("7")},
                   {n("23"), t(kTehran), n("23")}}}});

  const TaxLocationFile file = readTaxLocationFile(path);
  // The reader keeps all five city rows, the two bad ones included; they are turned away later, by
  // the import, which can then report them.
  ASSERT_EQ(file.cities.size(), 5);
  ASSERT_EQ(file.offices.size(), 2);
  const TaxLocationImport r = importTaxLocations(db(), file);
  // Three cities and two offices are taken. The two refused are the row with code "x1" and the one
  // without a city name.
  EXPECT_EQ(r.taken, 5);
  EXPECT_EQ(r.refused, 2);
  ASSERT_EQ(r.refusals.size(), 2);
  // Rows are numbered as in the sheet, with the heading as row 1: three good cities are rows 2 to
  // 4, so "x1" is row 5.
  EXPECT_TRUE(r.refusals.first().startsWith(QStringLiteral("zone، ردیف 5"))) << r.refusals.first().toStdString();

  EXPECT_EQ(count("Province"), 2);
  EXPECT_EQ(count("City"), 3);
  EXPECT_EQ(count("mainOffices"), 2);
  EXPECT_EQ(name("SELECT proviceName FROM Province WHERE provinceId = ?", 7), kFars);
  EXPECT_EQ(name("SELECT CityName FROM City WHERE CityId = ?", 701000), kShiraz);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT provinceId FROM City WHERE CityId = 2301000")).toInt(), 23);
  EXPECT_EQ(name("SELECT EdareKolName FROM mainOffices WHERE EdareKolCode = ?", 23), kTehran);
  // The guessed default is gone with the list it stood for.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Province WHERE provinceId = ?"), {kDefaultProvinceId})
                .toInt(),
            0);
}

TEST_P(TaxLocationImportTest, CsvWithBothTablesInOneFile) {
  const QString path = dir_.filePath(QStringLiteral("tax.csv"));
  // A byte-order mark, quoted fields, a blank line between the two tables,
  // and a city given twice (the second is refused by the database).
  const QString text = QStringLiteral(
                           "\xFEFF"
                           "ostanCode;ostan;ShahrCode;Shahr\r\n"
                           "7;\"%1\";701000;\"%2\"\r\n"
                           "7;%1;701000;%2\r\n"
                           "23;%3;2301000;\"%3; مرکز\"\r\n"
                           "\r\n"
                           "EdareKolCode;EdareKolName;OstanCode\r\n"
                           "7;\"اداره کل \"\"%1\"\"\";7\r\n"
                           "seven;%1;7\r\n")
                           .arg(kFars, kShiraz, kTehran);
  ASSERT_TRUE(writeTestFile(path, text.toUtf8()));
  const TaxLocationImport r = importTaxLocations(db(), readTaxLocationFile(path));
  // Taken are one Shiraz, the Tehran row and office 7. Refused are the repeated 701000 and the
  // office whose code is "seven". The rows after the repeated city still go in, so one refusal
  // does not end the import.
  EXPECT_EQ(r.taken, 3);
  EXPECT_EQ(r.refused, 2);
  // The semicolon inside quotes belongs to the name and does not split the field; in the office's
  // name below, each doubled quotation mark is read as a single one.
  EXPECT_EQ(name("SELECT CityName FROM City WHERE CityId = ?", 2301000), kTehran + QStringLiteral("; مرکز"));
  EXPECT_EQ(name("SELECT EdareKolName FROM mainOffices WHERE EdareKolCode = ?", 7),
            QStringLiteral("اداره کل \"") + kFars + QStringLiteral("\""));
  EXPECT_EQ(count("mainOffices"), 1);
}

TEST_P(TaxLocationImportTest, OnlyTheTablesTheFileHoldsAreReplaced) {
  const QString path = dir_.filePath(QStringLiteral("offices.csv"));
  // Commas and plain line feeds this time, against semicolons and CRLF in the test above: the
  // reader has to cope with both.
  ASSERT_TRUE(writeTestFile(path, QStringLiteral("EdareKolCode,EdareKolName,OstanCode\n30,%1,17\n").arg(kFars).toUtf8()));
  const TaxLocationImport r = importTaxLocations(db(), readTaxLocationFile(path));
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(count("Province"), 1);  // the provinces and cities stay
  EXPECT_EQ(count("City"), 1);
  EXPECT_EQ(count("mainOffices"), 1);
  EXPECT_EQ(name("SELECT EdareKolName FROM mainOffices WHERE EdareKolCode = ?", 30), kFars);
}

TEST_P(TaxLocationImportTest, AFileWithoutEitherTableIsRefusedAndChangesNothing) {
  const QString path = dir_.filePath(QStringLiteral("other.csv"));
  ASSERT_TRUE(writeTestFile(path, "kala,tedad\nx,1\n"));
  // The refusal comes while reading, before importTaxLocations is called and without the database
  // being handed over, so the stored lists cannot have changed. A path with no file ends in the
  // same kind of error.
  EXPECT_THROW(readTaxLocationFile(path), AppError);
  EXPECT_THROW(readTaxLocationFile(dir_.filePath(QStringLiteral("missing.xlsx"))), AppError);
  EXPECT_EQ(count("Province"), 1);
}

INSTANTIATE_ENGINES(TaxLocationImportTest);

}  // namespace
