/*
 * Turns one sheet of an Excel file into a sparse grid of texts. readActiveSheet looks at the
 * file's first bytes, not its extension, and hands the path to readXlsx or readXls. The .xlsx
 * route goes from the workbook part to the active tab, through the relationships to that tab's
 * part, and then walks its cells with the shared strings at hand; the .xls route asks freexl for
 * each cell of the first sheet. Both fill a WorkbookSheet through setCell, with rows and columns
 * counted from 1, and both report failure as an AppError that starts with the file's name.
 */
#include "printing/workbook_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/db/database.h"
#include "foundation/text/values.h"

namespace {

// Being noreturn, it lets callers use a pointer or optional right after the check, and lets
// readActiveSheet end without a return.
[[noreturn]] void unreadable(const QString& path, const QString& reason) {
  throw AppError(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
}

// ---------------------------------------------------------------- .xlsx

struct ZipCloser {
  // zip_discard closes the archive without writing anything back, also when an exception leaves
  // readXlsx.
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// A part of the package, or nothing when it is not there.
std::optional<QByteArray> readPart(zip_t* zip, const QString& name) {
  const QByteArray n = name.toUtf8();
  // Part names are matched without regard to case, so "xl/SharedStrings.xml" is found too.
  const zip_int64_t index = zip_name_locate(zip, n.constData(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0) return std::nullopt;
  zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
  if (!f) return std::nullopt;
  QByteArray data;
  char buffer[65536];
  zip_int64_t got = 0;
  while ((got = zip_fread(f, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<qsizetype>(got));
  zip_fclose(f);
  // A read that fails midway counts as an absent part; the bytes gathered so far are dropped
  // rather than parsed as a cut-off document.
  if (got < 0) return std::nullopt;
  return data;
}

// The texts of `<t>` elements inside the current element, rich runs
// included, phonetic runs left out.
QString elementText(QXmlStreamReader& xml) {
  // The reader must stand on the start tag of the element, and is left on its end tag.
  // `<si><r><t>ab</t></r><r><t>c</t></r></si>` gives "abc".
  QString text;
  // Kept as a copy, because the view that name() returns does not outlive the next readNext.
  const QString end = xml.name().toString();
  int phonetic = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("rPh")) ++phonetic;
      else if (xml.name() == QLatin1String("t") && phonetic == 0) text += xml.readElementText();
    } else if (xml.isEndElement()) {
      if (xml.name() == QLatin1String("rPh")) --phonetic;
      else if (xml.name() == end) break;
    }
  }
  return text;
}

// A cell refers to a shared string by its position, so an `<si>` without text still adds an empty
// entry; skipping it would shift all later ones. A workbook without this part gives an empty list.
QStringList sharedStrings(zip_t* zip) {
  QStringList strings;
  const std::optional<QByteArray> part = readPart(zip, QStringLiteral("xl/sharedStrings.xml"));
  if (!part) return strings;
  QXmlStreamReader xml(*part);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << elementText(xml);
  }
  return strings;
}

// The number as Excel shows it without a format: the shortest decimal.
QString numberText(const QString& raw) {
  // Text that does not parse as a number is passed on unchanged instead of being lost.
  bool ok = false;
  const double v = raw.trimmed().toDouble(&ok);
  return ok ? shortestDecimal(v) : raw;
}

// Splits "B12" into its column and row.
bool cellReference(QStringView ref, int* row, int* column) {
  // "B12" splits into "B" and 12, giving row 12 and column 2. On false the outputs may already be
  // overwritten, so the caller has to set them again.
  int i = 0;
  QString letters;
  while (i < ref.size() && ref[i].isLetter()) letters += ref[i++];
  bool ok = false;
  const int r = ref.mid(i).toInt(&ok);
  if (letters.isEmpty() || !ok || r <= 0) return false;
  *row = r;
  *column = workbookColumnNumber(letters);
  // A column beyond the last one Excel has, such as "XFE", comes back as 0 and makes the reference
  // invalid.
  return *column > 0;
}

void readXlsxCells(const QByteArray& part, const QStringList& strings, WorkbookSheet& sheet) {
  QXmlStreamReader xml(part);
  // These two hold the position last read, because the `r` attribute is optional on rows and
  // cells: a row without it follows the previous row, a cell without it the previous cell.
  int row = 0;
  int column = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("row")) {
      bool ok = false;
      const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
      row = ok ? r : row + 1;
      column = 0;
    } else if (xml.name() == QLatin1String("c")) {
      const QXmlStreamAttributes a = xml.attributes();
      int r = row;
      int c = column + 1;
      if (a.hasAttribute(QLatin1String("r")) && !cellReference(a.value(QLatin1String("r")), &r, &c)) {
        r = row;
        c = column + 1;
      }
      // Counting goes on from an explicit reference: after a cell "C5", one without a reference
      // lands in row 5, column 4.
      row = r;
      column = c;
      const QString type = a.value(QLatin1String("t")).toString();
      QString value;
      QString inlineText;
      bool hasInline = false;
      // Reads up to this cell's own end tag. The value and inline text are consumed whole by their
      // readers, so the outer loop continues at the next cell.
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
          value = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
          inlineText = elementText(xml);
          hasInline = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
          break;
        }
      }
      QString text;
      // Here the value is an index into the shared strings, not the text itself; an index that is
      // unreadable or out of range leaves the cell empty.
      if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = value.toInt(&ok);
        text = ok && i >= 0 && i < strings.size() ? strings[i] : QString();
      } else if (type == QLatin1String("inlineStr") || hasInline) {
        text = inlineText;
      } else if (type == QLatin1String("b")) {
        text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
        text = value;
      } else {
        // Numbers end up here. Styles are not read, so a date cell, which .xlsx stores as a styled
        // number, comes out as its serial number.
        text = value.isEmpty() ? QString() : numberText(value);
      }
      // Cells that carry only formatting are not stored, so they do not stretch the row and column
      // counts.
      if (!text.isEmpty()) sheet.setCell(r, c, text);
    }
  }
  // The path is not known here; readXlsx catches this and puts the file name in front.
  if (xml.hasError()) throw AppError(xml.errorString());
}

WorkbookSheet readXlsx(const QString& path) {
  int error = 0;
  ZipPtr zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    // The message is copied into a QString before zip_error_fini releases the error that owns it.
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    unreadable(path, reason);
  }
  const std::optional<QByteArray> workbook = readPart(zip.get(), QStringLiteral("xl/workbook.xml"));
  if (!workbook) unreadable(path, QStringLiteral("xl/workbook.xml is missing"));

  // The sheets in their order, and the one the workbook marks active.
  struct SheetRef {
    QString name;
    QString rid;
  };
  QList<SheetRef> sheets;
  int active = 0;
  {
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      if (xml.name() == QLatin1String("workbookView")) {
        bool ok = false;
        // Without a readable activeTab the first sheet stays chosen.
        const int tab = xml.attributes().value(QLatin1String("activeTab")).toInt(&ok);
        if (ok) active = tab;
      } else if (xml.name() == QLatin1String("sheet")) {
        // The relationship id, not the sheet's name or number, leads to its part.
        QString rid;
        for (const QXmlStreamAttribute& a : xml.attributes())
          if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r")) rid = a.value().toString();
        if (rid.isEmpty()) rid = xml.attributes().value(QLatin1String("r:id")).toString();
        sheets << SheetRef{xml.attributes().value(QLatin1String("name")).toString(), rid};
      }
    }
    if (xml.hasError()) unreadable(path, xml.errorString());
  }
  if (sheets.isEmpty()) unreadable(path, QStringLiteral("the workbook has no sheet"));
  // Keeps the index valid for the lookups of `sheets[active]` below.
  if (active < 0 || active >= sheets.size()) active = 0;

  // Where the active sheet's part is.
  QString target;
  if (const std::optional<QByteArray> rels = readPart(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"))) {
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
          xml.attributes().value(QLatin1String("Id")) == sheets[active].rid)
        target = xml.attributes().value(QLatin1String("Target")).toString();
    }
  }
  // With no matching relationship the usual part name is tried: tab index 2 gives
  // "worksheets/sheet3.xml".
  if (target.isEmpty()) target = QStringLiteral("worksheets/sheet%1.xml").arg(active + 1);
  // A target with a leading slash counts from the package root, any other from "xl/": both
  // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" lead to the same part.
  target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
  const std::optional<QByteArray> part = readPart(zip.get(), target);
  if (!part) unreadable(path, target + QStringLiteral(" is missing"));

  WorkbookSheet sheet;
  sheet.name = sheets[active].name;
  sheet.markedActive = true;
  try {
    readXlsxCells(*part, sharedStrings(zip.get()), sheet);
  } catch (const AppError& e) {
    unreadable(path, e.text());
  }
  return sheet;
}

// ---------------------------------------------------------------- .xls

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

WorkbookSheet readXls(const QString& path) {
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
  // Takes ownership before the result is checked, so a handle set by a failed open is closed too;
  // `raw` stays as a plain alias for the calls below.
  std::unique_ptr<const void, XlsCloser> handle(raw);
  if (opened != FREEXL_OK) unreadable(path, QStringLiteral("not a readable .xls workbook (%1)").arg(opened));
  unsigned int count = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
    unreadable(path, QStringLiteral("the workbook has no sheet"));
  // The library does not tell which sheet the workbook marks active: the
  // first one is read.
  if (freexl_select_active_worksheet(raw, 0) != FREEXL_OK) unreadable(path, QStringLiteral("the first sheet cannot be read"));
  WorkbookSheet sheet;
  const char* name = nullptr;
  if (freexl_get_worksheet_name(raw, 0, &name) == FREEXL_OK && name) sheet.name = QString::fromUtf8(name);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
    unreadable(path, QStringLiteral("the sheet's size cannot be read"));
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue v;
      // One unreadable cell is left out; the rest of the sheet is still read.
      if (freexl_get_cell_value(raw, r, c, &v) != FREEXL_OK) continue;
      QString text;
      switch (v.type) {
        case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: text = shortestDecimal(v.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          text = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
          break;
        default: break;
      }
      // freexl counts from 0 and the sheet from 1, so its cell (0, 0) becomes A1.
      if (!text.isEmpty()) sheet.setCell(static_cast<int>(r) + 1, c + 1, text);
    }
  }
  return sheet;
}

}  // namespace

// A second text for the same cell replaces the first, and the counts only grow. The key keeps the
// column in its low 16 bits, so (2, 3) is 2 * 65536 + 3 = 131075; a column above 65535 would run
// into the row's bits.
void WorkbookSheet::setCell(int row, int column, const QString& text) {
  if (row <= 0 || column <= 0) return;
  cells_.insert(key(row, column), text);
  rowCount = std::max(rowCount, row);
  columnCount = std::max(columnCount, column);
}

int workbookColumnNumber(const QString& letters) {
  // Base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28, and "XFD" is 16384, the last column.
  // Testing the limit after each letter also keeps a long name from overflowing.
  int n = 0;
  for (QChar ch : letters) {
    const QChar u = ch.toUpper();
    if (u < QLatin1Char('A') || u > QLatin1Char('Z')) return 0;
    n = n * 26 + (u.unicode() - 'A' + 1);
    if (n > 16384) return 0;
  }
  return n;
}

WorkbookSheet readActiveSheet(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) unreadable(path, f.errorString());
  const QByteArray head = f.read(8);
  f.close();
  // Any zip file gets this far, a .docx for instance; readXlsx then refuses it for want of
  // xl/workbook.xml. A file shorter than the signatures matches neither test.
  if (head.startsWith("PK")) return readXlsx(path);
  if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return readXls(path);
  unreadable(path, QStringLiteral("not an Excel workbook"));
}
