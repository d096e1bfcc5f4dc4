#include "printing/table_import.h"

#include <freexl.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/db/database.h"
#include "foundation/text/values.h"

namespace {

QString unreadable(const QString& path, const QString& why) {
  return QStringLiteral("فایل خوانده نشد: %1\r\n%2").arg(path, why);
}

// One member of the open workbook; empty when it is not there.
class Workbook {
 public:
  explicit Workbook(const QString& path) : path_(path) {
    int error = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip_) {
      zip_error_t e;
      zip_error_init_with_code(&e, error);
      const QString why = QString::fromUtf8(zip_error_strerror(&e));
      zip_error_fini(&e);
      throw AppError(unreadable(path, why));
    }
  }
  ~Workbook() {
    if (zip_) zip_discard(zip_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  QByteArray member(const QString& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = name.toUtf8();
    if (zip_stat(zip_, n.constData(), 0, &st) != 0) return {};
    // A member larger than a workbook's sheet can be is not read whole.
    constexpr zip_uint64_t kLimit = 512u * 1024u * 1024u;
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kLimit) throw AppError(unreadable(path_, name));
    zip_file_t* f = zip_fopen(zip_, n.constData(), 0);
    if (!f) throw AppError(unreadable(path_, name));
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) throw AppError(unreadable(path_, name));
    return data;
  }

 private:
  QString path_;
  zip_t* zip_ = nullptr;
};

// "B12" → column 1 (from 0); -1 when there are no letters.
int columnOf(QStringView ref) {
  int col = 0;
  int letters = 0;
  for (const QChar c : ref) {
    const char16_t u = c.toUpper().unicode();
    if (u < u'A' || u > u'Z') break;
    col = col * 26 + (u - u'A' + 1);
    if (++letters > 3) return -1;
  }
  return letters == 0 ? -1 : col - 1;
}

// The texts of a Boolean cell, as a spreadsheet shows them: a cell's text,
// not a setting of the program; the importers take it as any other text.
const QString kBooleanCellTrue = QStringLiteral("TRUE");
const QString kBooleanCellFalse = QStringLiteral("FALSE");

// The text of a number cell: a whole number without point or exponent.
QString numberText(const QString& raw) {
  bool ok = false;
  const double v = raw.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return raw;
  return shortestDecimal(v);
}

// The text of an <si> or <is> element: its <t> and the <t> of its runs.
QString richText(QXmlStreamReader& x) {
  QString text;
  const QString endName = x.name().toString();
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("t")) text += x.readElementText();
    else if (x.isStartElement() && x.name() == QLatin1String("rPh")) x.skipCurrentElement();  // phonetic hints
    else if (x.isEndElement() && x.name() == endName) break;
  }
  return text;
}

// Counts the cells a sheet keeps (the empty ones before a value included,
// and one for each row) and refuses the sheet past the budget.
class CellBudget {
 public:
  void take(qsizetype cells) {
    used_ += cells;
    if (used_ > kSheetCellBudget) throw AppError(sheetTooLarge());
  }

 private:
  qsizetype used_ = 0;
};

QStringList sharedStrings(const QByteArray& xml) {
  QStringList out;
  CellBudget budget;
  QXmlStreamReader x(xml);
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("si")) {
      budget.take(1);
      out << richText(x);
    }
  }
  return out;
}

QList<QStringList> sheetRows(const QByteArray& xml, const QStringList& shared) {
  QList<QStringList> rows;
  CellBudget budget;
  QXmlStreamReader x(xml);
  int row = -1;
  int nextCol = 0;  // the column of a cell that does not name its own
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("row")) {
      bool ok = false;
      const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
      row = ok && r > 0 ? r - 1 : row + 1;
      nextCol = 0;
      if (row > 1048575) break;
    } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
      const QXmlStreamAttributes a = x.attributes();
      const QString type = a.value(QLatin1String("t")).toString();
      int col = columnOf(a.value(QLatin1String("r")));
      QString value;
      bool inlineText = false;
      while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("v")) {
          value = x.readElementText();
        } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
          value = richText(x);
          inlineText = true;
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
          break;
        }
      }
      if (type == QLatin1String("s")) {
        const int i = value.toInt();
        value = i >= 0 && i < shared.size() ? shared.at(i) : QString();
      } else if (type == QLatin1String("b")) {
        value = value == QLatin1String("1") ? kBooleanCellTrue : kBooleanCellFalse;
      } else if (!inlineText && type != QLatin1String("str") && type != QLatin1String("e")) {
        value = numberText(value);
      }
      if (row < 0) row = 0;
      const QStringList* kept = row < rows.size() ? &rows.at(row) : nullptr;
      if (col < 0) col = nextCol;
      nextCol = col + 1;
      if (col > 16383) continue;
      // A row is as wide as its last cell that holds a value; an empty cell
      // only empties what an earlier cell of the same place held.
      if (value.isEmpty()) {
        if (kept && col < kept->size()) {
          QStringList& cells = rows[row];
          cells[col].clear();
          while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        }
        continue;
      }
      if (rows.size() <= row) {
        budget.take(row + 1 - rows.size());
        rows.resize(row + 1);
      }
      QStringList& cells = rows[row];
      if (cells.size() <= col) {
        budget.take(col + 1 - cells.size());
        cells.resize(col + 1);
      }
      cells[col] = value;
    }
  }
  if (x.hasError()) throw AppError(QStringLiteral("xml: ") + x.errorString());
  return rows;
}

// A sheet of the workbook: its name, its member path, and whether the
// workbook marks it active.
struct SheetRef {
  QString name;
  QString member;
  bool active = false;
};

// The sheets in the workbook's order.
QList<SheetRef> sheetList(Workbook& book) {
  QHash<QString, QString> targets;
  {
    QXmlStreamReader x(book.member(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
        targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                       x.attributes().value(QLatin1String("Target")).toString());
    }
  }
  QList<SheetRef> sheets;
  int activeTab = 0;  // by the workbook's order of sheets, 0 when not told
  int position = -1;
  QXmlStreamReader x(book.member(QStringLiteral("xl/workbook.xml")));
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    if (x.name() == QLatin1String("workbookView")) {
      bool ok = false;
      const int tab = x.attributes().value(QLatin1String("activeTab")).toInt(&ok);
      if (ok) activeTab = tab;
      continue;
    }
    if (x.name() != QLatin1String("sheet")) continue;
    ++position;
    const QXmlStreamAttributes a = x.attributes();
    QString id;
    for (const QXmlStreamAttribute& attr : a)
      if (attr.name() == QLatin1String("id")) id = attr.value().toString();
    QString target = targets.value(id);
    if (target.startsWith(QLatin1Char('/')))
      target = target.mid(1);
    else if (!target.isEmpty())
      target = QStringLiteral("xl/") + target;
    if (!target.isEmpty()) sheets.append({a.value(QLatin1String("name")).toString(), target, position == activeTab});
  }
  bool anyActive = false;
  for (const SheetRef& s : sheets) anyActive = anyActive || s.active;
  if (!anyActive && !sheets.isEmpty()) sheets.first().active = true;
  return sheets;
}

QList<ImportedTable> readXlsx(const QString& path) {
  Workbook book(path);
  QList<ImportedTable> tables;
  try {
    const QStringList shared = sharedStrings(book.member(QStringLiteral("xl/sharedStrings.xml")));
    for (const SheetRef& sheet : sheetList(book)) {
      ImportedTable t;
      t.name = sheet.name;
      t.active = sheet.active;
      t.rows = sheetRows(book.member(sheet.member), shared);
      tables << t;
    }
  } catch (const AppError& e) {
    if (e.text().startsWith(QStringLiteral("فایل خوانده نشد"))) throw;
    throw AppError(unreadable(path, e.text()));
  }
  return tables;
}

}  // namespace

QString sheetTooLarge() {
  return QStringLiteral("فایل بیش از حد بزرگ است: هر برگه حداکثر %1 خانه می تواند داشته باشد")
      .arg(formatAmount(static_cast<double>(kSheetCellBudget)));
}

QString importErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("حافظه برای خواندن این فایل کافی نیست");
  return userErrorText(error);
}

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// The sheets of an .xls workbook. libfreexl does not tell which sheet the
// workbook marks active: the first one is marked.
QList<ImportedTable> readXls(const QString& path) {
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
  std::unique_ptr<const void, XlsCloser> handle(raw);
  if (opened != FREEXL_OK) throw AppError(unreadable(path, QStringLiteral("freexl %1").arg(opened)));
  unsigned int count = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    throw AppError(unreadable(path, QStringLiteral("no sheet")));
  QList<ImportedTable> tables;
  for (unsigned int i = 0; i < count; ++i) {
    if (freexl_select_active_worksheet(raw, static_cast<unsigned short>(i)) != FREEXL_OK)
      throw AppError(unreadable(path, QStringLiteral("sheet %1").arg(i + 1)));
    ImportedTable t;
    t.active = i == 0;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(raw, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
      t.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
      throw AppError(unreadable(path, QStringLiteral("sheet %1").arg(i + 1)));
    CellBudget budget;
    for (unsigned int r = 0; r < rows; ++r) {
      QStringList cells;
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v;
        QString text;
        if (freexl_get_cell_value(raw, r, c, &v) == FREEXL_OK) {
          switch (v.type) {
            case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = shortestDecimal(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
              if (v.value.text_value) text = QString::fromUtf8(v.value.text_value);
              break;
            default: break;
          }
        }
        cells << text;
      }
      // Like the .xlsx reader: a row ends at its last cell that holds a text.
      while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
      budget.take(1 + cells.size());
      t.rows << cells;
    }
    while (!t.rows.isEmpty() && t.rows.last().isEmpty()) t.rows.removeLast();
    tables << t;
  }
  return tables;
}

QString decodeText(const QByteArray& bytes) {
  QByteArray data = bytes;
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(data);
  if (!utf8.hasError()) return text;
  QStringDecoder persian("windows-1256");
  if (persian.isValid()) return persian.decode(data);
  return text;
}

QChar separatorOf(const QString& text) {
  const QString first = text.section(QLatin1Char('\n'), 0, 0);
  int comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (const QChar c : first) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char(',')) ++comma;
    else if (c == QLatin1Char(';')) ++semicolon;
    else if (c == QLatin1Char('\t')) ++tab;
  }
  if (tab > comma && tab >= semicolon) return QLatin1Char('\t');
  if (semicolon > comma) return QLatin1Char(';');
  return QLatin1Char(',');
}

}  // namespace

QList<QStringList> parseCsv(const QString& text) {
  const QChar sep = separatorOf(text);
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  bool any = false;  // the line has a field begun
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      quoted = true;
      any = true;
    } else if (c == sep) {
      row << field;
      field.clear();
      any = true;
    } else if (c == QLatin1Char('\r')) {
      continue;
    } else if (c == QLatin1Char('\n')) {
      if (any || !field.isEmpty()) row << field;
      rows << row;
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (any || !field.isEmpty()) {
    row << field;
    rows << row;
  }
  return rows;
}

ImportedTable readCsvFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw AppError(unreadable(path, f.errorString()));
  ImportedTable t;
  t.name = QFileInfo(path).completeBaseName();
  t.active = true;
  t.rows = parseCsv(decodeText(f.readAll()));
  return t;
}

QList<ImportedTable> readWorkbook(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw AppError(unreadable(path, f.errorString()));
  const QByteArray head = f.read(8);
  f.close();
  QList<ImportedTable> tables;
  if (head.startsWith("PK"))
    tables = readXlsx(path);
  else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
    tables = readXls(path);
  else
    throw AppError(unreadable(path, QStringLiteral("not an Excel workbook")));
  if (tables.isEmpty()) throw AppError(unreadable(path, QStringLiteral("no sheet")));
  return tables;
}

ImportedTable readActiveSheet(const QString& path) {
  const QList<ImportedTable> tables = readWorkbook(path);
  for (const ImportedTable& t : tables)
    if (t.active) return t;
  return tables.first();
}

QList<ImportedTable> readImportFile(const QString& path) {
  if (!QFileInfo::exists(path)) throw AppError(unreadable(path, QStringLiteral("no such file")));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls")) return readWorkbook(path);
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return {readCsvFile(path)};
  throw AppError(QStringLiteral("نوع فایل پشتیبانی نمی شود (فقط xlsx، xls و csv): ") + path);
}

QList<int> headerColumns(const QStringList& header, const QStringList& wanted) {
  QList<int> at;
  for (const QString& w : wanted) {
    int found = -1;
    for (int i = 0; i < header.size(); ++i)
      if (header.at(i).trimmed().compare(w, Qt::CaseInsensitive) == 0) {
        found = i;
        break;
      }
    at << found;
  }
  return at;
}
