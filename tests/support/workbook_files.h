#pragma once
// Workbooks the import tests read: `.xlsx` written with libxlsxwriter and
// `.xls` written with Python's xlwt (Debian's python3-xlwt). Header only: the
// programs that include it link libxlsxwriter through the printing layer.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <cstring>
#include <xlsxwriter.h>
#include <zip.h>

// A sheet: rows from row 1; a double is written as a number, a bool as a
// boolean, anything else as a text, an invalid value not at all.
struct TestSheet {
  QString name;
  QList<QList<QVariant>> rows;
};

// Writes the sheets; `active` is the sheet the workbook marks active.
inline bool writeTestXlsx(const QString& path, const QList<TestSheet>& sheets, int active = 0) {
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  if (!wb) return false;
  QList<lxw_worksheet*> ws;
  for (const TestSheet& s : sheets) {
    lxw_worksheet* w = workbook_add_worksheet(wb, s.name.toUtf8().constData());
    ws << w;
    for (int r = 0; r < s.rows.size(); ++r) {
      for (int c = 0; c < s.rows[r].size(); ++c) {
        const QVariant& v = s.rows[r][c];
        if (!v.isValid()) continue;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
          worksheet_write_number(w, r, c, v.toDouble(), nullptr);
        else if (v.typeId() == QMetaType::Bool)
          worksheet_write_boolean(w, r, c, v.toBool(), nullptr);
        else
          worksheet_write_string(w, r, c, v.toString().toUtf8().constData(), nullptr);
      }
    }
  }
  if (active >= 0 && active < ws.size()) worksheet_activate(ws[active]);
  return workbook_close(wb) == LXW_NO_ERROR;
}

// Writes the sheets as an `.xls` workbook; `active` is marked active there.
inline bool writeTestXls(const QString& path, const QList<TestSheet>& sheets, int active = 0) {
  QJsonArray book;
  for (const TestSheet& s : sheets) {
    QJsonArray rows;
    for (const QList<QVariant>& row : s.rows) {
      QJsonArray cells;
      for (const QVariant& v : row) cells << QJsonValue::fromVariant(v.isValid() ? v : QVariant());
      rows << cells;
    }
    book << QJsonObject{{"name", s.name}, {"rows", rows}};
  }
  static const char* const script = R"(
import json, sys, xlwt
spec = json.loads(sys.stdin.read())
book = xlwt.Workbook(encoding='utf-8')
sheets = []
for s in spec['sheets']:
    sh = book.add_sheet(s['name'])
    sheets.append(sh)
    for r, row in enumerate(s['rows']):
        for c, v in enumerate(row):
            if v is not None:
                sh.write(r, c, v)
if sheets:
    book.active_sheet = spec['active']
    sheets[spec['active']].set_selected(True)
book.save(spec['path'])
)";
  QProcess p;
  // Debian's interpreter, which has xlwt; not another one the PATH may name.
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
  if (!p.waitForStarted()) return false;
  p.write(QJsonDocument(QJsonObject{{"path", path}, {"active", active}, {"sheets", book}}).toJson());
  p.closeWriteChannel();
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An `.xlsx` of one sheet whose XML is given as it stands (a spreadsheet
// program would not write it so), with the least a workbook needs around it.
inline bool writeRawXlsx(const QString& path, const QByteArray& sheetXml) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  const QList<std::pair<const char*, QByteArray>> members = {
      {"xl/workbook.xml",
       "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheetXml},
  };
  for (const auto& [name, bytes] : members) {
    // The source holds its own copy: libzip reads it when the archive closes.
    void* copy = malloc(static_cast<size_t>(bytes.size()));
    memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    zip_source_t* source = zip_source_buffer(zip, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    if (!source || zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;
}

// A run of a member's bytes: `bytes` written `times` times.
struct RepeatedBytes {
  QByteArray bytes;
  qint64 times = 1;
};
// A member of a workbook made of runs.
struct RepeatedMember {
  const char* name;
  QList<RepeatedBytes> runs;
};

// The bytes of a member's runs, made as libzip reads them while it
// compresses: a member that inflates to hundreds of megabytes takes no memory
// to write.
class RepeatedSource {
 public:
  explicit RepeatedSource(QList<RepeatedBytes> runs) : runs_(std::move(runs)) {
    for (const RepeatedBytes& r : runs_) size_ += r.bytes.size() * r.times;
  }
  static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* s = static_cast<RepeatedSource*>(self);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        s->run_ = 0;
        s->done_ = 0;
        return 0;
      case ZIP_SOURCE_READ: return s->read(static_cast<char*>(data), static_cast<qint64>(length));
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(s->size_);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: {
        const int codes[2] = {ZIP_ER_INTERNAL, 0};
        memcpy(data, codes, sizeof codes);
        return sizeof codes;
      }
      case ZIP_SOURCE_FREE: delete s; return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
      default: return -1;
    }
  }

 private:
  qint64 read(char* out, qint64 length) {
    qint64 given = 0;
    while (given < length && run_ < runs_.size()) {
      const QByteArray& b = runs_.at(run_).bytes;
      const qint64 total = b.size() * runs_.at(run_).times;
      if (done_ >= total) {
        ++run_;
        done_ = 0;
        continue;
      }
      const qint64 at = done_ % b.size();
      const qint64 n = std::min(length - given, static_cast<qint64>(b.size()) - at);
      memcpy(out + given, b.constData() + at, static_cast<size_t>(n));
      given += n;
      done_ += n;
    }
    return given;
  }

  QList<RepeatedBytes> runs_;
  qint64 size_ = 0;
  qsizetype run_ = 0;
  qint64 done_ = 0;  // of the current run
};

// Writes an `.xlsx` of one sheet (xl/worksheets/sheet1.xml among `members`),
// with the least a workbook needs around it, each member made of its runs.
inline bool writeRepeatedXlsx(const QString& path, const QList<RepeatedMember>& members) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  QList<RepeatedMember> all = {
      {"xl/workbook.xml",
       {{"<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}}},
      {"xl/_rels/workbook.xml.rels",
       {{"<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}}},
  };
  all << members;
  for (const RepeatedMember& m : all) {
    zip_source_t* source = zip_source_function(zip, RepeatedSource::callback, new RepeatedSource(m.runs));
    if (!source || zip_file_add(zip, m.name, source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;
}
