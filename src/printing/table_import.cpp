#include "printing/table_import.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>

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

QStringList sharedStrings(const QByteArray& xml) {
  QStringList out;
  QXmlStreamReader x(xml);
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("si")) out << richText(x);
  }
  return out;
}

QList<QStringList> sheetRows(const QByteArray& xml, const QStringList& shared) {
  QList<QStringList> rows;
  QXmlStreamReader x(xml);
  int row = -1;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("row")) {
      bool ok = false;
      const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
      row = ok && r > 0 ? r - 1 : row + 1;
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
        value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      } else if (!inlineText && type != QLatin1String("str") && type != QLatin1String("e")) {
        value = numberText(value);
      }
      if (row < 0) row = 0;
      while (rows.size() <= row) rows.append(QStringList());
      QStringList& cells = rows[row];
      if (col < 0) col = cells.size();
      if (col > 16383) continue;
      while (cells.size() <= col) cells.append(QString());
      cells[col] = value;
    }
  }
  if (x.hasError()) throw AppError(QStringLiteral("xml: ") + x.errorString());
  return rows;
}

// The sheets in the workbook's order: name and member path.
QList<QPair<QString, QString>> sheetList(Workbook& book) {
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
  QList<QPair<QString, QString>> sheets;
  QXmlStreamReader x(book.member(QStringLiteral("xl/workbook.xml")));
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement() || x.name() != QLatin1String("sheet")) continue;
    const QXmlStreamAttributes a = x.attributes();
    QString id;
    for (const QXmlStreamAttribute& attr : a)
      if (attr.name() == QLatin1String("id")) id = attr.value().toString();
    QString target = targets.value(id);
    if (target.startsWith(QLatin1Char('/')))
      target = target.mid(1);
    else if (!target.isEmpty())
      target = QStringLiteral("xl/") + target;
    if (!target.isEmpty()) sheets.append({a.value(QLatin1String("name")).toString(), target});
  }
  return sheets;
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
  t.rows = parseCsv(decodeText(f.readAll()));
  return t;
}

QList<ImportedTable> readWorkbook(const QString& path) {
  Workbook book(path);
  QList<ImportedTable> tables;
  try {
    const QStringList shared = sharedStrings(book.member(QStringLiteral("xl/sharedStrings.xml")));
    for (const auto& [name, member] : sheetList(book)) {
      ImportedTable t;
      t.name = name;
      t.rows = sheetRows(book.member(member), shared);
      tables << t;
    }
  } catch (const AppError& e) {
    if (e.text().startsWith(QStringLiteral("فایل خوانده نشد"))) throw;
    throw AppError(unreadable(path, e.text()));
  }
  if (tables.isEmpty()) throw AppError(unreadable(path, QStringLiteral("no sheet")));
  return tables;
}

QList<ImportedTable> readImportFile(const QString& path) {
  if (!QFileInfo::exists(path)) throw AppError(unreadable(path, QStringLiteral("no such file")));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("xlsx")) return readWorkbook(path);
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return {readCsvFile(path)};
  throw AppError(QStringLiteral("نوع فایل پشتیبانی نمی شود (فقط xlsx و csv): ") + path);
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
