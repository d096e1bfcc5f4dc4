/*
 * Turns a table of texts into an .xlsx file through libxlsxwriter. writeExcelWorkbook() hands
 * fillWorkbook() to exportWorkbook(), which creates the workbook, lets the callback fill it,
 * closes it and then commits the exported file. Other sheets can take the same path with their own
 * callback. The cells arrive as display texts, and excelCellNumber() decides which of those in
 * numeric columns are stored as numbers.
 */
#include "printing/excel_export.h"

#include "foundation/text/bidi_text.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cmath>

#include "foundation/exported_files.h"
#include "foundation/text/input_clean.h"

namespace {

// Rewrites Persian and Arabic-Indic digits as Latin ones by their offset from zero, turns the
// Arabic decimal sign into a point and drops thousands separators. "۱٬۲۳۴٫۵" becomes "1234.5";
// other characters pass through, for the caller to reject.
QString numberTextForCell(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const ushort u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
      out += QChar(u'0' + (u - 0x06F0));
    else if (u >= 0x0660 && u <= 0x0669)
      out += QChar(u'0' + (u - 0x0660));
    else if (u == 0x066B)  // Arabic decimal separator
      out += QLatin1Char('.');
    else if (u == 0x066C || c == QLatin1Char(','))  // thousands separators
      continue;
    else
      out += c;
  }
  return out.trimmed();
}

// Excel refuses these characters in a sheet name and allows at most 31 characters. "In/Out"
// becomes "InOut", and a name with nothing left becomes "Sheet1".
QString sheetNameOf(const QString& wanted) {
  QString name;
  for (QChar c : wanted)
    if (!QStringLiteral("[]:*?/\\").contains(c)) name += c;
  name = cutToLength(name.trimmed(), 31);
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// A positive width from the caller is used as it stands, without the limits below. Otherwise the
// longest text of the column, header included, sets it: 10 characters give 10 * 1.2 + 2 = 14,
// while 2 characters are raised to 8 and 50 are held at 60.
double columnWidth(const ExcelTable& t, int col) {
  if (col < t.widths.size() && t.widths[col] > 0) return t.widths[col];
  qsizetype longest = col < t.headers.size() ? t.headers[col].size() : 0;
  for (const QStringList& row : t.rows)
    if (col < row.size()) longest = std::max(longest, row[col].size());
  return std::clamp(double(longest) * 1.2 + 2, 8.0, 60.0);
}

}  // namespace

// Normalises the text, moves a trailing minus to the front and then parses it, so "1,250-" gives
// -1250. On false, `value` is left untouched; it may also be null when only the answer matters.
bool excelCellNumber(const QString& text, double* value) {
  QString s = numberTextForCell(text);
  if (s.isEmpty()) return false;
  // Persian lists often write a negative amount with the sign after it.
  if (s.size() > 1 && s.endsWith(QLatin1Char('-')) && !s.startsWith(QLatin1Char('-')))
    s = QLatin1Char('-') + s.chopped(1);
  for (QChar c : s)
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+'))) return false;
  // A code written with leading zeros ("007", "0123") is a text: as a number
  // it would lose them. "0" and "0.5" are numbers.
  const QString body = s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) ? s.mid(1) : s;
  if (body.size() > 1 && body.at(0) == QLatin1Char('0') && body.at(1).isDigit()) return false;
  bool ok = false;
  // The C locale keeps the point as decimal sign whatever the user's system locale is.
  const double v = QLocale::c().toDouble(s, &ok);
  if (!ok || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

// An ending that already matches is still rewritten, so "list.XLSX" becomes "list.xlsx" and
// "list.XLS" becomes "list.xlsx" too.
QString excelFileName(const QString& chosen) {
  if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen.chopped(5) + QLatin1String(".xlsx");
  if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen.chopped(4) + QLatin1String(".xlsx");
  return chosen + QLatin1String(".xlsx");
}

namespace {

void fillWorkbook(lxw_workbook* wb, const ExcelTable& table) {
  const QByteArray sheetName = sheetNameOf(table.sheetName).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
  if (table.rightToLeft) worksheet_right_to_left(ws);

  // The formats belong to the workbook, which frees them when it closes, so nothing is released
  // here.
  lxw_format* header = workbook_add_format(wb);
  format_set_bold(header);
  format_set_bg_color(header, 0xE1E1E1);
  format_set_border(header, LXW_BORDER_THIN);
  format_set_align(header, LXW_ALIGN_CENTER);
  format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
  format_set_text_wrap(header);
  lxw_format* textCell = workbook_add_format(wb);
  format_set_border(textCell, LXW_BORDER_THIN);
  lxw_format* wholeNumber = workbook_add_format(wb);
  format_set_border(wholeNumber, LXW_BORDER_THIN);
  format_set_num_format(wholeNumber, "#,##0");
  // Whole numbers need their own format, because with this one Excel would show 5 as "5." with a
  // bare decimal point.
  lxw_format* fraction = workbook_add_format(wb);
  format_set_border(fraction, LXW_BORDER_THIN);
  format_set_num_format(fraction, "#,##0.###");

  // A row may be longer than the header list; the larger count makes sure that its extra columns
  // also get a width and a bordered header cell.
  const int columns = std::max<int>(table.headers.size(), [&] {
    int n = 0;
    for (const QStringList& r : table.rows) n = std::max<int>(n, r.size());
    return n;
  }());
  for (int c = 0; c < columns; ++c) {
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(table, c), nullptr);
    const QByteArray h = (c < table.headers.size() ? table.headers[c] : QString()).toUtf8();
    worksheet_write_string(ws, 0, lxw_col_t(c), h.constData(), header);
  }
  worksheet_freeze_panes(ws, 1, 0);

  lxw_row_t r = 1;
  for (const QStringList& row : table.rows) {
    for (int c = 0; c < row.size(); ++c) {
      const QString& text = row[c];
      double number = 0;
      // `number` is set only when the conversion succeeds. A text that fails it in a numeric
      // column falls through and is written as text.
      if (c < table.numeric.size() && table.numeric[c] && excelCellNumber(text, &number)) {
        // Below 1e15 a double still holds whole numbers exactly; from there on the fraction format
        // is used.
        const bool whole = std::floor(number) == number && std::fabs(number) < 1e15;
        worksheet_write_number(ws, r, lxw_col_t(c), number, whole ? wholeNumber : fraction);
      } else if (!text.isEmpty()) {
        const QByteArray bytes = text.toUtf8();
        worksheet_write_string(ws, r, lxw_col_t(c), bytes.constData(), textCell);
      } else {
        // An empty cell is still written, as a blank with a format, since otherwise its border
        // would be missing.
        worksheet_write_blank(ws, r, lxw_col_t(c), textCell);
      }
    }
    ++r;
  }
}

}  // namespace

bool exportWorkbook(const QString& path, const std::function<void(lxw_workbook*)>& fill, QString* error) {
  ExportedFile file(path);
  if (file.open()) {
    lxw_workbook_options options{};
    // With constant memory off, the callback may write cells in any order; the other mode needs
    // them row by row.
    options.constant_memory = LXW_FALSE;
    // The library writes the work file by its name when the workbook closes.
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file.workPath()).constData(), &options);
    if (!wb) {
      file.fail(QString());
    } else {
      fill(wb);
      // The library words its failure; the system's reason (a full disk)
      // is in errno.
      errno = 0;
      if (const lxw_error result = workbook_close(wb); result != LXW_NO_ERROR) {
        // errno is copied at once, before the string work below can change it.
        const int system = errno;
        QString reason = QString::fromUtf8(lxw_strerror(result));
        if (system != 0) reason += QLatin1Char(' ') + systemErrorReason(system);
        file.fail(reason);
      }
    }
    // Commit is reached after a recorded failure as well, and its result alone decides whether the
    // export counts as done.
    if (file.commit()) return true;
  }
  if (error) *error = file.errorText();
  return false;
}

bool writeExcelWorkbook(const QString& path, const ExcelTable& table, QString* error) {
  return exportWorkbook(path, [&](lxw_workbook* wb) { fillWorkbook(wb, table); }, error);
}
