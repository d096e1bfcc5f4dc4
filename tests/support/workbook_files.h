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
