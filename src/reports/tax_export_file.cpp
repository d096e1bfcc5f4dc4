/*
 * Holds the rows of a tax export in memory, one sheet per table, and writes them out as a
 * workbook. The constructor lays out the known tables with their columns, insert places each row's
 * values by column name, and save hands the sheets to the shared workbook export through fill.
 * Inserts must come before save, since fill writes what the sheets hold at that moment. Within a
 * sheet each row has one slot per column, and fill relies on this to match values to headers by
 * position.
 */
#include "reports/tax_export_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

#include "foundation/db/database.h"
#include "printing/excel_export.h"

namespace {

// The order here is the column order in the sheet. The purchase columns are derived from this
// list, so a change here reaches both detail tables.
const QStringList kTaxSaleDetailColumns{
    QStringLiteral("KalaKhadamatName"),     QStringLiteral("KalaCode"),
    QStringLiteral("BargashtType"),         QStringLiteral("Price"),
    QStringLiteral("MaliatArzeshAfzoodeh"), QStringLiteral("AvarezArzeshAfzoodeh"),
    QStringLiteral("HCKharidarTypeCode"),   QStringLiteral("KharidarPostCode"),
    QStringLiteral("KharidarPerCityCode"),  QStringLiteral("KharidarTell"),
    QStringLiteral("KharidarAddress"),      QStringLiteral("KharidarName"),
    QStringLiteral("KharidarLastNameSherkatName"), QStringLiteral("KharidarEconomicNO"),
    QStringLiteral("KharidarNationalCode"), QStringLiteral("HCKharidarType1Code"),
    QStringLiteral("StateCode"),            QStringLiteral("CityCode"),
    QStringLiteral("Sarjam"),               QStringLiteral("takhfif")};

QStringList taxPurchaseDetailColumns() {
  QStringList c = kTaxSaleDetailColumns;
  // Turns the buyer columns into seller columns on a copy: "HCKharidarTypeCode" becomes
  // "HCForoushandeTypeCode", while "Price" and other names without the word stay as they are.
  for (QString& name : c) name.replace(QStringLiteral("Kharidar"), QStringLiteral("Foroushande"));
  return c;
}

}  // namespace

QVariant TaxRow::value(const QString& column) const {
  // The first matching cell wins. An invalid result can mean a missing column or a cell that holds
  // an invalid value.
  for (const TaxCell& c : cells)
    if (c.column == column) return c.value;
  return {};
}

QStringList taxExportTables() {
  return {QStringLiteral("Moshakhasat"),    QStringLiteral("foroush"),       QStringLiteral("kharid"),
          QStringLiteral("emtenae"),        QStringLiteral("Foroush_Detail"), QStringLiteral("kharid_Detail"),
          QStringLiteral("emtenae_Detail")};
}

// Table names are compared exactly, including case, so "Foroush_Detail" and "foroush" are
// different tables. An unknown name gives an empty list.
QStringList taxExportColumns(const QString& table) {
  if (table == QLatin1String("Moshakhasat"))
    return {QStringLiteral("companyNameField"),  QStringLiteral("oldEconomicNoField"), QStringLiteral("newEconomicNoField"),
            QStringLiteral("nationalCodeField"), QStringLiteral("taxPayerTypeField"),  QStringLiteral("postalCodeField"),
            QStringLiteral("telNoField"),        QStringLiteral("registrationNoField"), QStringLiteral("Address"),
            QStringLiteral("ShahrCode"),         QStringLiteral("EdareKolCode"),       QStringLiteral("UserName"),
            QStringLiteral("Band"),              QStringLiteral("SabteNam"),           QStringLiteral("MoadyName"),
            QStringLiteral("Tabeiat"),           QStringLiteral("mobileNO")};
  if (table == QLatin1String("foroush") || table == QLatin1String("kharid"))
    return {QStringLiteral("Code"), QStringLiteral("HCFaslTypeCode"), QStringLiteral("HCYearCode")};
  if (table == QLatin1String("emtenae"))
    return {QStringLiteral("Code"), QStringLiteral("HCMounthTypeCode"), QStringLiteral("HCYearCode")};
  if (table == QLatin1String("Foroush_Detail")) return kTaxSaleDetailColumns;
  if (table == QLatin1String("kharid_Detail")) return taxPurchaseDetailColumns();
  if (table == QLatin1String("emtenae_Detail"))
    return {QStringLiteral("KharidarName"),         QStringLiteral("KharidarAddress"),
            QStringLiteral("KalaKhadamatName"),     QStringLiteral("KharidDate"),
            QStringLiteral("KharidPrice"),          QStringLiteral("BargashtType"),
            QStringLiteral("MaliatArzeshAfzoodeh"), QStringLiteral("AvarezArzeshAfzoodeh"),
            QStringLiteral("StateCode"),            QStringLiteral("CityCode"),
            QStringLiteral("HCKharidarTypeCode"),   QStringLiteral("takhfif")};
  return {};
}

TaxWorkbookFile::TaxWorkbookFile() {
  // Every known table gets its sheet at once, so a table without rows still appears in the file
  // with its headers.
  for (const QString& t : taxExportTables()) sheets_ << Sheet{t, taxExportColumns(t), {}};
}

void TaxWorkbookFile::insert(const TaxRow& row) {
  Sheet* sheet = nullptr;
  for (Sheet& s : sheets_)
    if (s.name == row.table) sheet = &s;
  if (!sheet) {
    // An unknown table gets a new sheet at the end with no columns; the row's own cells then
    // supply them. The pointer is taken after the append, which may move the list's elements.
    sheets_ << Sheet{row.table, {}, {}};
    sheet = &sheets_.last();
  }
  // Starts with an invalid value per column, so a column the row leaves out stays an empty cell.
  QVariantList values(sheet->columns.size());
  for (const TaxCell& c : row.cells) {
    qsizetype at = sheet->columns.indexOf(c.column);
    if (at < 0) {
      // A column the table does not have yet: the sheet grows by it.
      sheet->columns << c.column;
      // Earlier rows are widened with empty values to keep one slot per column. The current row is
      // not in the sheet yet, so it is widened separately. With three columns, a new name takes
      // index 3.
      for (QVariantList& earlier : sheet->rows) earlier.resize(sheet->columns.size());
      values.resize(sheet->columns.size());
      at = sheet->columns.size() - 1;
    }
    // If a row names a column twice, the later value replaces the earlier one.
    values[at] = c.value;
  }
  sheet->rows << values;
}

void TaxWorkbookFile::save(const QString& path) {
  QString error;
  // exportWorkbook reports failure through its result and `error`; this turns that into the
  // AppError that saveTaxExport catches.
  if (!exportWorkbook(path, [this](lxw_workbook* wb) { fill(wb); }, &error)) throw AppError(error);
}

void TaxWorkbookFile::fill(lxw_workbook* wb) const {
  lxw_format* header = workbook_add_format(wb);
  format_set_bold(header);
  for (const Sheet& s : sheets_) {
    // The UTF-8 bytes are held in a variable because constData points into them and they must last
    // through the call.
    const QByteArray sheetName = s.name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    for (int c = 0; c < s.columns.size(); ++c) {
      const QByteArray h = s.columns[c].toUtf8();
      worksheet_write_string(ws, 0, lxw_col_t(c), h.constData(), header);
      // The width follows the header, with a minimum of 12: "Code" needs 4 + 2 = 6 and gets 12,
      // while a name of 27 characters gets 29.
      worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max<double>(12, s.columns[c].size() + 2), nullptr);
    }
    // Row 0 holds the headers, so data starts at row 1.
    lxw_row_t r = 1;
    for (const QVariantList& row : s.rows) {
      for (int c = 0; c < row.size(); ++c) {
        const QVariant& v = row[c];
        if (!v.isValid() || v.isNull()) continue;
        // Texts are written as texts even when they look like numbers, so a code such as "0012"
        // keeps its leading zeros.
        if (v.typeId() == QMetaType::QString) {
          const QByteArray bytes = v.toString().toUtf8();
          if (!bytes.isEmpty()) worksheet_write_string(ws, r, lxw_col_t(c), bytes.constData(), nullptr);
        } else {
          worksheet_write_number(ws, r, lxw_col_t(c), v.toDouble(), nullptr);
        }
      }
      // Advances even when every cell was skipped, so a row without values still takes up a line.
      ++r;
    }
  }
}

// The ending is matched in any case and calling this twice changes nothing more: "a.XLSX" stays,
// "a" becomes "a.xlsx" and "a.xls" becomes "a.xls.xlsx".
QString taxExportFileName(const QString& chosen) {
  if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen;
  return chosen + QLatin1String(".xlsx");
}
