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
#include <QtEndian>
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
  if (!p.waitForStarted(-1)) return false;
  p.write(QJsonDocument(QJsonObject{{"path", path}, {"active", active}, {"sheets", book}}).toJson());
  p.closeWriteChannel();
  // As long as the interpreter takes (on a busy machine, minutes): the test
  // run's own time limit bounds it, not a figure here.
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
// with the least a workbook needs around it, each member made of its runs. A
// member named xl/workbook.xml or xl/_rels/workbook.xml.rels stands in place
// of the least one.
inline bool writeRepeatedXlsx(const QString& path, const QList<RepeatedMember>& members) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  QList<RepeatedMember> all;
  const QList<RepeatedMember> least = {
      {"xl/workbook.xml",
       {{"<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}}},
      {"xl/_rels/workbook.xml.rels",
       {{"<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}}},
  };
  for (const RepeatedMember& m : least) {
    bool given = false;
    for (const RepeatedMember& g : members) given = given || strcmp(g.name, m.name) == 0;
    if (!given) all << m;
  }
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

// A compound file (the container of an `.xls`) of 512-byte sectors whose
// directory, table of mini sectors and root stream (the mini stream) are
// chains of `directory`, `miniTable` and `root` sectors: all zeros but its
// sector tables and its root entry, written sparse, so that it takes a few
// megabytes on disk however long its chains are. It holds no workbook.
inline bool writeChainedCompoundFile(const QString& path, quint32 directory, quint32 miniTable, quint32 root) {
  constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
  const qint64 data = qint64(directory) + miniTable + root;
  // The sector table's sectors (128 links each), the first 109 named in the
  // header, the rest in a chain of sectors of 127 names and a link.
  quint32 tableSectors = 1, moreSectors = 0;
  for (;; ++tableSectors) {
    moreSectors = tableSectors <= 109 ? 0 : (tableSectors - 109 + 126) / 127;
    if (qint64(tableSectors) * 128 >= tableSectors + moreSectors + data) break;
  }
  const quint32 first = tableSectors + moreSectors;
  QList<quint32> table(qsizetype(tableSectors) * 128, kFree);
  for (quint32 i = 0; i < tableSectors; ++i) table[i] = 0xFFFFFFFD;
  for (quint32 i = 0; i < moreSectors; ++i) table[tableSectors + i] = 0xFFFFFFFC;
  auto chain = [&](quint32 start, quint32 length) {
    for (quint32 i = 0; i < length; ++i) table[start + i] = i + 1 < length ? start + i + 1 : kEnd;
    return length ? start : kEnd;
  };
  const quint32 directoryStart = chain(first, directory);
  const quint32 miniTableStart = chain(first + directory, miniTable);
  const quint32 rootStart = chain(first + directory + miniTable, root);

  auto put16 = [](QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
  auto put32 = [](QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
  QByteArray header(512, '\0');
  header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
  put16(header, 0x18, 0x3E);
  put16(header, 0x1A, 3);
  put16(header, 0x1C, 0xFFFE);
  put16(header, 0x1E, 9);  // sectors of 512 bytes
  put16(header, 0x20, 6);  // mini sectors of 64
  put32(header, 0x2C, tableSectors);
  put32(header, 0x30, directoryStart);
  put32(header, 0x38, 4096);
  put32(header, 0x3C, miniTableStart);
  put32(header, 0x40, miniTable);
  put32(header, 0x44, moreSectors ? tableSectors : kEnd);
  put32(header, 0x48, moreSectors);
  for (quint32 i = 0; i < 109; ++i) put32(header, 0x4C + 4 * int(i), i < tableSectors ? i : kFree);
  QByteArray bytes = header;
  QByteArray links(table.size() * 4, '\0');
  for (qsizetype i = 0; i < table.size(); ++i) put32(links, int(4 * i), table.at(i));
  bytes += links;
  for (quint32 s = 0; s < moreSectors; ++s) {
    QByteArray sector(512, '\0');
    for (quint32 i = 0; i < 127; ++i) {
      const quint32 named = 109 + s * 127 + i;
      put32(sector, 4 * int(i), named < tableSectors ? named : kFree);
    }
    put32(sector, 508, s + 1 < moreSectors ? tableSectors + s + 1 : kEnd);
    bytes += sector;
  }
  QByteArray rootEntry(128, '\0');
  const QString rootName = QStringLiteral("Root Entry");
  memcpy(rootEntry.data(), rootName.utf16(), size_t(rootName.size()) * 2);
  put16(rootEntry, 0x40, quint16((rootName.size() + 1) * 2));
  rootEntry[0x42] = 5;
  put32(rootEntry, 0x74, rootStart);
  put32(rootEntry, 0x78, root * 512);
  if (directory) bytes += rootEntry;
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
         f.resize(512 + (qint64(first) + data) * 512);
}
