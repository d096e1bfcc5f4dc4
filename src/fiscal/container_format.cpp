#include "fiscal/container_format.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <optional>
#include <zlib.h>

#include "books/fiscal_year.h"
#include "books/key_counters.h"
#include "books/schema/default_rows.h"
#include "books/schema/column_values.h"
#include "books/schema/schema.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/restore_writes.h"
#include "fiscal/restored_values.h"
#include "fiscal/server_restore_checks.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"

// ------------------------------------------------------------------ texts

namespace containertext {
QString caption() { return QStringLiteral("ذخیره و بازیابی"); }
QString othersUsing() {
  return QStringLiteral("کاربران دیگری در حال استفاده از برنامه حسابداری می باشند\r\nبایستی آنها از برنامه خارج شوند\r\n");
}
QString fileExists() { return QStringLiteral("فایل مورد نظر در این مسیر موجود می باشد\r\nآیا حذف شود؟"); }
QString cancelled(const QString& code) { return QStringLiteral("قطع عملیات توسط كاربر-Error code ") + code; }
QString copyFailed(const QString& code) { return QStringLiteral("هنگام كپی كردن فایل خطایی پیش آمد-Error code ") + code; }
QString needFirstVolume() { return QStringLiteral("Incorrect file extention  ,  '.s01' needed-Error Code EC009"); }
QString wrongExtension(const QString& expected) {
  return QStringLiteral("Incorrect file extention  ,  Acceptable extention: '") + expected +
         QStringLiteral("' -Error Code EC010");
}
QString damaged() { return QStringLiteral("فایل انتخاب شده سالم نیست یا فایل ذخیره اطلاعات نمی باشد"); }
QString damagedBecause(const QString& found) { return damaged() + QStringLiteral("\r\n") + found; }
QString fileCut() { return QStringLiteral("فایل پیش از پایان اطلاعاتش تمام می شود"); }
QString bytesAfterEnd() { return QStringLiteral("پس از پایان اطلاعات فایل، بایت های دیگری آمده است"); }
QString tableCountRefused(qint64 count) {
  return QStringLiteral("فایل می گوید %1 جدول دارد، ولی اندازه آن برای این تعداد جدول کافی نیست").arg(count);
}
QString streamBroken(const QString& table) {
  return QStringLiteral("اطلاعات فشرده جدول «%1» باز نمی شود یا اندازه ای جز آنچه فایل می گوید دارد").arg(table);
}
QString noColumnsLine(const QString& table) {
  return QStringLiteral("متن جدول «%1» سطر نام ستون ها را ندارد").arg(table);
}
QString flagsAndNames(const QString& table, qsizetype flags, qsizetype names) {
  return QStringLiteral("متن جدول «%1» برای %2 ستون نشانه دارد، ولی %3 نام ستون")
      .arg(table)
      .arg(flags)
      .arg(names);
}
QString columnTwice(const QString& table, const QString& column) {
  return QStringLiteral("ستون «%2» در متن جدول «%1» دو بار آمده است").arg(table, column);
}
QString badFlags(const QString& table) {
  return QStringLiteral("سطر نشانه های ستون های جدول «%1» جز y و n دارد").arg(table);
}
QString rowsNotBegun(const QString& table) {
  return QStringLiteral("ردیف های جدول «%1» آن گونه که برنامه می نویسد آغاز نمی شوند").arg(table);
}
QString valueNotClosed(const QString& table, qint64 row) {
  return QStringLiteral("ردیف %2 جدول «%1» در میان یک مقدار تمام می شود").arg(table).arg(row);
}
QString volumeNotOurs(int volume) {
  return QStringLiteral("بخش %1 این فایل بخشی از یک فایل ذخیره اطلاعات نیست").arg(volume);
}
QString tooManyVolumes() { return QStringLiteral("این فایل بیش از ۹۹ بخش دارد"); }
QString tableTwice(const QString& table) {
  return QStringLiteral("این فایل اطلاعات جدول «%1» را دو بار دارد؛ فایلی که برنامه بسازد اطلاعات هر جدول را یک بار "
                        "دارد")
      .arg(table);
}
QString unknownTable(const QString& table) {
  return QStringLiteral("جدول «") + table + QStringLiteral("» در اطلاعات برنامه وجود ندارد\r\nفایل انتخاب شده بازیابی نمی شود");
}
QString unknownColumn(const QString& table, const QString& column) {
  return QStringLiteral("ستون «") + column + QStringLiteral("» در جدول «") + table +
         QStringLiteral("» وجود ندارد\r\nفایل انتخاب شده بازیابی نمی شود");
}
QString columnCount(const QString& table) {
  return QStringLiteral("تعداد ستون های جدول «") + table +
         QStringLiteral("» با اطلاعات برنامه یکسان نیست\r\nفایل انتخاب شده بازیابی نمی شود");
}
QString rowRefused(const QString& table, int row, const QString& error) {
  return QStringLiteral("ردیف ") + QString::number(row) + QStringLiteral(" جدول «") + table +
         QStringLiteral("» پذیرفته نشد\r\n------->\r\n") + error;
}
QString missingVolume(const QString& path) {
  return fileErrorText(path, QStringLiteral("دیسك بعد پیدا نشد"));
}
QString restoreFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\nاطلاعات قبلی ، برگردانده شدند\r\n"); }
}  // namespace containertext

// The keys of the container's save and restore (books/fiscal_year.h, fiscal/restore_writes.h); their
// definition is seen here alone.
class ContainerKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
  static RestoreWrites restoreWrites(ExclusiveTransaction& tx) { return RestoreWrites(tx); }
};

namespace {

using namespace containertext;

// ------------------------------------------------------------------ bytes

QString megabytesText(qint64 bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', bytes < (qint64(10) << 20) ? 1 : 0);
}

void putInt(QByteArray& out, qint32 v) {
  const quint32 u = static_cast<quint32>(v);
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((u >> (8 * i)) & 0xff));
}

void putText(QByteArray& out, const QString& text) {
  putInt(out, static_cast<qint32>(text.size()));
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xff));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
}

// Reads the container's bytes from the front; every length is checked against
// what is left before it is taken.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes, qsizetype from = 0) : b_(bytes), pos_(from) {}
  qsizetype left() const { return b_.size() - pos_; }
  qsizetype pos() const { return pos_; }
  void skip(qsizetype n) {
    if (n < 0 || n > left()) throw AppError(damagedBecause(fileCut()));
    pos_ += n;
  }
  qint32 int32() {
    if (left() < 4) throw AppError(damagedBecause(fileCut()));
    quint32 u = 0;
    for (int i = 0; i < 4; ++i) u |= quint32(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<qint32>(u);
  }
  QString text() {
    const qint32 n = int32();
    if (n < 0 || qint64(n) * 2 > left()) throw AppError(damagedBecause(fileCut()));
    QString s(n, Qt::Uninitialized);
    for (qint32 i = 0; i < n; ++i)
      s[i] = QChar(ushort(static_cast<unsigned char>(b_[pos_ + 2 * i]) |
                          (static_cast<unsigned char>(b_[pos_ + 2 * i + 1]) << 8)));
    pos_ += qsizetype(n) * 2;
    return s;
  }
  // One zlib stream that must give exactly `size` bytes; reading goes on
  // right after its end. Memory grows with what the stream gives, never with
  // the size the file claims.
  QByteArray stream(qint32 size, const QString& table) {
    if (size < 0) throw AppError(damagedBecause(streamBroken(table)));
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw AppError(damagedBecause(streamBroken(table)));
    QByteArray out;
    out.reserve(qMin<qint64>(size, qint64(left()) * 8 + 1024));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b_.constData() + pos_));
    z.avail_in = static_cast<uInt>(left());
    char chunk[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      z.next_out = reinterpret_cast<Bytef*>(chunk);
      z.avail_out = sizeof chunk;
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) break;
      const qsizetype got = qsizetype(sizeof chunk) - z.avail_out;
      if (out.size() + got > size) {
        rc = Z_DATA_ERROR;
        break;
      }
      out.append(chunk, got);
      if (rc == Z_OK && got == 0 && z.avail_in == 0) {
        rc = Z_BUF_ERROR;  // cut short
        break;
      }
    }
    const qsizetype used = qsizetype(z.total_in);
    inflateEnd(&z);
    if (rc != Z_STREAM_END || out.size() != size) throw AppError(damagedBecause(streamBroken(table)));
    pos_ += used;
    return out;
  }

 private:
  const QByteArray& b_;
  qsizetype pos_;
};

QByteArray deflateText(const QByteArray& text, int level) {
  uLongf outSize = compressBound(static_cast<uLong>(text.size()));
  QByteArray out(static_cast<qsizetype>(outSize), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &outSize, reinterpret_cast<const Bytef*>(text.constData()),
                static_cast<uLong>(text.size()), level) != Z_OK)
    throw AppError(damaged());
  out.resize(static_cast<qsizetype>(outSize));
  return out;
}

// The extension in small letters with its dot; the volume number of ".sNN"
// (0 when the file is no volume).
int volumeNumber(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext.size() == 3 && ext[0] == QLatin1Char('s') && ext[1].isDigit() && ext[2].isDigit() &&
      ext[1].unicode() < 128 && ext[2].unicode() < 128)
    return ext.mid(1).toInt();
  return -1;
}

QString extensionOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

// A container or a volume of one, opened once and judged by what was opened:
// one of the books' files (a link to them named as a container) or what is no
// plain file is refused, and the bytes are those of the file judged
// (foundation/picked_files.h).
QByteArray readWhole(const QString& path) { return readPickedFile(path, 0); }

// The file of volume `n` beside the first one, in small or capital letters.
QString volumePath(const QString& first, int n) {
  const QString base = first.left(first.size() - 4);
  const QString small = base + QStringLiteral(".s%1").arg(n, 2, 10, QLatin1Char('0'));
  if (QFileInfo::exists(small)) return small;
  const QString capital = base + QStringLiteral(".S%1").arg(n, 2, 10, QLatin1Char('0'));
  return QFileInfo::exists(capital) ? capital : small;
}

QByteArray joinVolumes(const QString& first) {
  QByteArray joined;
  for (int n = 1; n <= 99; ++n) {
    const QString path = n == 1 ? first : volumePath(first, n);
    if (!QFileInfo::exists(path)) throw AppError(missingVolume(path));
    const QByteArray part = readWhole(path);
    if (part.size() < 2 || part[1] != '\0' || (part[0] != '0' && part[0] != '1'))
      throw AppError(damagedBecause(volumeNotOurs(n)));
    joined.append(part.constData() + 2, part.size() - 2);
    if (part[0] == '0') return joined;
  }
  throw AppError(damagedBecause(tooManyVolumes()));
}

// ------------------------------------------------------------------ table texts

bool isTextColumn(ColType t) { return t == ColType::Text || t == ColType::FixedText || t == ColType::Memo; }

const TableDef& schemaTable(const QString& name) {
  const TableDef* t = findTable(name);
  if (!t) {
    for (const TableDef& d : schemaTables())
      if (d.name.compare(name, Qt::CaseInsensitive) == 0) return d;
    throw AppError(unknownTable(name));
  }
  return *t;
}

QString valueText(const QVariant& v) {
  if (v.isNull()) return QString();
  return v.toString();
}

// A column as the container's select reads it, so that its text is the value
// as stored. The server's decimals come as their own text: the driver gives a
// NUMERIC as a double (the connection's precision policy), which holds no more
// than 15 to 17 digits, so a balance of 99,999,999,999,999,999.000 would be
// written 1e+17 (a container its own program refuses) and
// -999,999,999,999,997.001 would come back without its fraction. A floating
// column is a double on both engines and SQLite keeps its decimals as a REAL
// or an integer: Qt writes a double in its shortest form that reads back the
// same, and an integer in its digits.
QString selectedExactly(const Database& db, const ColumnDef& c) {
  if (db.isPostgres() && (c.type == ColType::Decimal || c.type == ColType::Money))
    return QStringLiteral("CAST(%1 AS text)").arg(c.name);
  return c.name;
}

// A table's text parsed: its columns and, one after another, its values.
struct ParsedTable {
  QList<const ColumnDef*> columns;
  // Each value's place in the text (after its opening quote) and whether the
  // text escapes; read one row at a time.
  QByteArray body;  // from the first opening quote on
  bool utf8 = true;
  QString table;
};

ParsedTable parseHead(const TableDef& table, const QByteArray& text) {
  ParsedTable p;
  const qsizetype eol = text.indexOf('\n');
  if (eol < 0) throw AppError(damagedBecause(noColumnsLine(table.name)));
  QByteArray line = text.left(eol);
  if (line.endsWith('\r')) line.chop(1);
  p.body = text.mid(eol + 1);
  const qsizetype tab = line.indexOf('\t');
  if (tab >= 0) {
    // Our own text: the flags, then the column names.
    const QStringList names = QString::fromUtf8(line.mid(tab + 1)).split(QLatin1Char('\t'));
    if (names.size() != tab) throw AppError(damagedBecause(flagsAndNames(table.name, tab, names.size())));
    for (const QString& n : names) {
      const ColumnDef* found = nullptr;
      for (const ColumnDef& c : table.columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) found = &c;
      if (!found) throw AppError(unknownColumn(table.name, n));
      if (p.columns.contains(found)) throw AppError(damagedBecause(columnTwice(table.name, n)));
      p.columns << found;
    }
    p.utf8 = true;
  } else {
    // An older container: the flags alone, the columns in the schema's order.
    for (char c : line)
      if (c != 'y' && c != 'n') throw AppError(damagedBecause(badFlags(table.name)));
    if (line.size() > table.columns.size() || line.isEmpty()) throw AppError(columnCount(table.name));
    for (qsizetype i = 0; i < line.size(); ++i) p.columns << &table.columns[i];
    p.utf8 = false;
  }
  if (p.body.isEmpty() || p.body[0] != '"') throw AppError(damagedBecause(rowsNotBegun(table.name)));
  p.table = table.name;
  return p;
}

// Reads the values of a table's text one row at a time, each as its UTF-8
// bytes (an older container's, in the Persian code page, made UTF-8).
class RowReader {
 public:
  explicit RowReader(const ParsedTable& p) : p_(p), pos_(1), decoder_("windows-1256") {}
  // False at the end of the text.
  bool next(QList<QByteArray>& row) {
    const QByteArray& b = p_.body;
    if (pos_ >= b.size()) return false;
    ++rows_;
    row.resize(p_.columns.size());
    for (qsizetype c = 0; c < p_.columns.size(); ++c) {
      QByteArray& value = row[c];
      value.resize(0);
      bool closed = false;
      while (pos_ < b.size()) {
        // The run of bytes up to the next double quote or escape.
        qsizetype end = pos_;
        while (end < b.size() && b[end] != '"' && !(p_.utf8 && b[end] == '\\')) ++end;
        value.append(b.constData() + pos_, end - pos_);
        pos_ = end;
        if (pos_ >= b.size()) break;
        if (b[pos_++] == '"') {
          closed = true;
          break;
        }
        if (pos_ >= b.size()) break;
        value.append(b[pos_++]);
      }
      if (!closed) throw AppError(damagedBecause(valueNotClosed(p_.table, rows_)));
      if (!p_.utf8) value = QString(decoder_.decode(value)).toUtf8();
    }
    return true;
  }

 private:
  const ParsedTable& p_;
  qsizetype pos_;
  qint64 rows_ = 0;
  QStringDecoder decoder_;
};

// A value of the container as its column takes it, judged first by the check
// every restore shares (fiscal/restored_values.h): an empty value is NULL,
// but an empty text where the column needs a value; a whole number is bound
// as one, any other number as its text, which the database reads exactly.
struct ContainerValue {
  ColumnValueFault fault = ColumnValueFault::None;
  bool null = true;
  qint64 whole = 0;  // a whole number's
  // As the statement binds it (SQLite).
  QVariant bound(const ColumnBounds& b, const QByteArray& raw) const {
    if (null) return QVariant();
    if (b.kind == ColumnBounds::Whole) return whole;
    return raw.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(raw);
  }
  // As the server's COPY text takes it (the server): "\N" for NULL, a
  // backslash, tab, line feed and carriage return escaped.
  void appendCopyText(QByteArray& line, const ColumnBounds& b, const QByteArray& raw) const {
    if (null) {
      line += "\\N";
      return;
    }
    if (b.kind == ColumnBounds::Whole) {
      line += QByteArray::number(whole);
      return;
    }
    for (const char c : raw) {
      switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
      }
    }
  }
};

ContainerValue containerValue(const ColumnDef& c, const ColumnBounds& b, const QByteArray& raw) {
  ContainerValue v;
  v.null = raw.isEmpty() && !(c.notNull && isTextColumn(c.type));
  const QByteArrayView text(raw);
  v.fault = writtenValueFault(b, v.null ? nullptr : &text, &v.whole);
  return v;
}

// Fills a table from its text, row by row: every value passes the check
// every restore shares, and every row's keys and references the check of
// keys (fiscal/restored_values.h), before it is written; on the server the
// rows go in bulk (COPY), on SQLite one prepared insert each. A refusal names
// the table, the column and the row in Persian.
void restoreTable(RestoreWrites& writes, const TableDef& table, const QByteArray& text, DumpBounds& bounds,
                  RestoredKeysCheck& keys) {
  Database& db = writes.database();
  const ParsedTable p = parseHead(table, text);
  const RestoredTableCheck check(table, table.name, p.columns);
  keys.start(check);
  QStringList names;
  QStringList marks;
  for (const ColumnDef* c : p.columns) {
    names << c->name;
    marks << QStringLiteral("?");
  }
  const auto rowName = [&](const QList<QByteArray>& row, qint64 place) {
    const qsizetype key = check.keyColumn();
    if (key < 0 || row[key].isEmpty()) return check.rowName(nullptr, place);
    const QString keyText = QString::fromUtf8(row[key]);
    return check.rowName(&keyText, place);
  };
  const bool server = db.isPostgres();
  std::optional<ServerCopy> copy;
  QList<std::optional<qint64>> rowKeys;  // by place, for the server's refusal
  if (server) {
    copy.emplace(writes);
    copy->start(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table.name, names.join(QStringLiteral(", "))));
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  RowReader reader(p);
  QList<QByteArray> row;
  QVariantList values;
  QList<KeyValue> keyValues(p.columns.size());
  QByteArray line;
  qint64 n = 0;
  while (reader.next(row)) {
    ++n;
    // The rows a container of its size may bring (its bytes are bound as it
    // is unpacked).
    bounds.take(table.name, 0);
    values.clear();
    line.clear();
    for (qsizetype i = 0; i < row.size(); ++i) {
      const ColumnBounds& b = check.bounds(i);
      const ContainerValue v = containerValue(*p.columns[i], b, row[i]);
      if (v.fault != ColumnValueFault::None) check.refuse(i, v.fault, rowName(row, n));
      if (keys.reads(i)) {
        KeyValue& kv = keyValues[i];
        kv.null = v.null;
        kv.whole = v.whole;
        kv.text = row[i];
      }
      if (server) {
        if (i > 0) line += '\t';
        v.appendCopyText(line, b, row[i]);
      } else {
        values << v.bound(b, row[i]);
      }
    }
    const QString refused = keys.take(keyValues, [&] { return rowName(row, n); });
    if (!refused.isEmpty()) throw AppError(refused);
    if (server) {
      line += '\n';
      copy->put(line.constData(), line.size());
      const qsizetype key = check.keyColumn();
      rowKeys << (key >= 0 && !keyValues[key].null ? std::optional<qint64>(keyValues[key].whole) : std::nullopt);
      continue;
    }
    try {
      writes.exec(sql, values);
    } catch (const DbError& e) {
      throw AppError(rowRefused(table.name, static_cast<int>(n), ltrIsolate(e.text())));
    }
  }
  if (!server) return;
  const ServerCopyError error = copy->finish();
  if (!error.failed()) return;
  throw AppError(serverCopyRefusal(check, [&](qint64 place) {
    if (place > 0 && place <= rowKeys.size() && rowKeys.at(place - 1)) {
      const QString key = QString::number(*rowKeys.at(place - 1));
      return check.rowName(&key, place);
    }
    return check.rowName(nullptr, place);
  }, error));
}

// Holds the database alone for the caller, or gives the proof of the hold
// the caller already took.
std::unique_ptr<ExclusiveAccess> holdAloneForContainer(Database& db) {
  std::unique_ptr<ExclusiveAccess> alone = ExclusiveAccess::take(db);
  if (!alone) throw AppError(othersUsing());
  return alone;
}

QByteArray containerBytes(const ExclusiveAccess& alone, const QString& header, ContainerLevel level,
                          const QStringList& tables) {
  Database& db = alone.database();
  QSet<QString> wanted;
  for (const QString& t : tables) wanted.insert(t.toLower());
  QList<ContainerTable> entries;
  ExclusiveTransaction tx(alone, ContainerKey::make());  // one moment of the books
  for (const TableDef& t : schemaTables()) {
    if (!wanted.isEmpty() && !wanted.contains(t.name.toLower())) continue;
    entries << ContainerTable{t.name, dumpTable(db, t.name)};
  }
  tx.rollback();
  return packContainer(header, entries, level);
}

// The file holds every table, the users' password hashes included: readable
// by the user alone, from before it takes the place of an earlier file.
void writeFile(const QString& path, const QByteArray& bytes) {
  JudgedSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      f.write(bytes) != bytes.size() || !f.commit())
    throw AppError(copyFailed(QStringLiteral("EC005")) + QStringLiteral("\r\n") + fileErrorText(path, f.errorString()));
}

}  // namespace

// ------------------------------------------------------------------ public

int zlibLevel(ContainerLevel level) {
  switch (level) {
    case ContainerLevel::None:
      return 0;
    case ContainerLevel::Fastest:
      return 1;
    case ContainerLevel::Default:
      return 6;
    case ContainerLevel::Maximum:
      return 9;
  }
  return 9;
}

QByteArray packContainer(const QString& header, const QList<ContainerTable>& tables, ContainerLevel level) {
  QByteArray out;
  putText(out, header);
  putInt(out, static_cast<qint32>(tables.size()));
  for (const ContainerTable& t : tables) {
    putText(out, t.name);
    putInt(out, static_cast<qint32>(t.text.size()));
    out.append(deflateText(t.text, zlibLevel(level)));
  }
  return out;
}

QString unpackContainerHeader(const QByteArray& bytes) { return Reader(bytes).text(); }

QList<ContainerTable> unpackContainer(const QByteArray& bytes, QString* header) {
  Reader r(bytes);
  const QString h = r.text();
  if (header) *header = h;
  const qint32 count = r.int32();
  // An entry takes at least 4 + 4 + the smallest zlib stream (8) bytes.
  if (count < 0 || qint64(count) * 16 > r.left()) throw AppError(damagedBecause(tableCountRefused(count)));
  // The texts a container of this size may hold in all (the bound of a
  // dump's data, fiscal/server_restore_checks.h): a stream gives no more
  // than the size it claims, so no more than that comes into memory.
  const DumpBounds bounds(bytes.size());
  qint64 total = 0;
  QList<ContainerTable> tables;
  for (qint32 i = 0; i < count; ++i) {
    ContainerTable t;
    t.name = r.text();
    const qint32 size = r.int32();
    total += std::max(size, 0);
    if (total > bounds.maxBytes())
      throw AppError(fiscaltext::dumpTooManyBytes(ltrIsolate(t.name), megabytesText(bounds.maxBytes()),
                                                  megabytesText(bytes.size())));
    t.text = r.stream(size, t.name);
    tables << t;
  }
  if (r.left() != 0) throw AppError(damagedBecause(bytesAfterEnd()));
  return tables;
}

QByteArray readContainerFile(const QString& path) {
  const int volume = volumeNumber(path);
  if (volume >= 0) {
    if (volume != 1) throw AppError(needFirstVolume());
    return joinVolumes(path);
  }
  if (extensionOf(path) != QLatin1String(".smz")) throw AppError(wrongExtension(QStringLiteral(".smz")));
  return readWhole(path);
}

QString readContainerHeader(const QString& path, const QString& expectedExtension) {
  JudgedRead judged(path);
  QFile f;
  if (!judged.handTo(f)) throw AppError(fileErrorText(path, f.errorString()));
  const int volume = volumeNumber(path);
  if (volume >= 0) {
    if (volume != 1) throw AppError(needFirstVolume());
    if (f.read(2).size() != 2) throw AppError(damagedBecause(fileCut()));
  } else if (!expectedExtension.isEmpty() &&
             extensionOf(path).compare(expectedExtension, Qt::CaseInsensitive) != 0) {
    throw AppError(wrongExtension(expectedExtension));
  }
  const QByteArray lengthBytes = f.read(4);
  const QByteArray sized = lengthBytes.size() == 4 ? lengthBytes : QByteArray();
  Reader lr(sized);
  const qint32 h = lr.int32();
  if (h < 0 || qint64(h) * 2 > f.size() - f.pos()) throw AppError(damagedBecause(fileCut()));
  return unpackContainerHeader(sized + f.read(qint64(h) * 2));
}

QString containerHeader(const QString& dateTime, const QString& user) {
  return dateTime + QStringLiteral("\r\n") + user + QStringLiteral("\r\n \r\n");
}

QStringList containerTables() {
  QStringList names;
  for (const TableDef& t : schemaTables()) names << t.name;
  return names;
}

QByteArray dumpTable(Database& db, const QString& name) {
  const TableDef& table = schemaTable(name);
  QByteArray flags;
  QStringList names;
  QStringList selected;
  for (const ColumnDef& c : table.columns) {
    flags.append(isTextColumn(c.type) ? 'y' : 'n');
    names << c.name;
    selected << selectedExactly(db, c);
  }
  QByteArray out = flags + '\t' + names.join(QLatin1Char('\t')).toUtf8() + "\r\n";
  QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1Char(',')), table.name));
  q.setForwardOnly(true);
  while (q.next()) {
    for (int i = 0; i < names.size(); ++i) {
      out.append('"');
      const QByteArray v = valueText(q.value(i)).toUtf8();
      for (char ch : v) {
        if (ch == '"' || ch == '\\') out.append('\\');
        out.append(ch);
      }
    }
  }
  out.append('"');
  return out;
}

void saveContainer(Database& db, const QString& path, const QString& header, ContainerLevel level,
                   const QStringList& tables) {
  if (QFileInfo::exists(path) && !ask(caption(), fileExists(), DefaultAnswer::No)) throw AppError(cancelled(QStringLiteral("EC006")));
  std::unique_ptr<ExclusiveAccess> alone = holdAloneForContainer(db);
  writeFile(path, containerBytes(*alone, header, level, tables));
}

void restoreContainerBytes(const ExclusiveAccess& alone, const QByteArray& bytes, const ContainerRestoreOptions& options) {
  Database& db = alone.database();
  const QList<ContainerTable> entries = unpackContainer(bytes);
  // Every name must be a table of the schema, once; the tables are then
  // emptied children first and filled parents first, whatever the
  // container's order.
  QHash<QString, const ContainerTable*> byName;
  for (const ContainerTable& e : entries) {
    const TableDef& t = schemaTable(e.name);
    if (byName.contains(t.name)) throw AppError(damagedBecause(tableTwice(t.name)));
    byName.insert(t.name, &e);
  }
  QList<const TableDef*> order;
  for (const TableDef& t : schemaTables())
    if (byName.contains(t.name)) order << &t;

  ExclusiveTransaction tx(alone, ContainerKey::make());
  RestoreWrites writes = ContainerKey::restoreWrites(tx);
  const auto emptied = [](const QList<const TableDef*>& tables) {
    QStringList names;
    for (qsizetype i = tables.size() - 1; i >= 0; --i) names << tables[i]->name;
    return names;
  };
  if (options.clean) {
    QList<const TableDef*> all;
    for (const TableDef& t : schemaTables()) all << &t;
    writes.emptyTables(emptied(all));
    rebuildDefaultRows(db, DefaultRowsOptions{});
  }
  writes.emptyTables(emptied(order));
  // The rows the container leaves as they are keep their keys, and rows of
  // the container may name them.
  RestoredKeysCheck keys;
  for (const TableDef& t : schemaTables())
    if (!byName.contains(t.name)) keys.takeStoredRows(db, t);
  DumpBounds bounds(bytes.size());
  for (const TableDef* t : order) restoreTable(writes, *t, byName.value(t->name)->text, bounds, keys);
  const QString dangling = keys.finish();
  if (!dangling.isEmpty()) throw AppError(dangling);
  settleKeyCounters(db);
  tx.commit();
}

bool runContainerRestore(Database& db, const QString& path, const QString& safetyCopyPath,
                         const ContainerRestoreOptions& options) {
  std::unique_ptr<ExclusiveAccess> alone;
  QByteArray bytes;
  try {
    alone = holdAloneForContainer(db);
    bytes = readContainerFile(path);
  } catch (const std::exception& e) {
    failWith(caption(), QString(), e);
    return false;
  }
  try {
    writeFile(safetyCopyPath, containerBytes(*alone, QString(), ContainerLevel::Fastest, {}));
  } catch (const std::exception&) {
    fail(caption(), QStringLiteral("خطایی در روند برنامه پیش آمد ، مجددا سعی كنید"));
    return false;
  }
  try {
    restoreContainerBytes(*alone, bytes, options);
    ChangeNotifier::announce({containerTables(), false});
    return true;
  } catch (const std::exception& e) {
    // The restore's transaction has rolled back (the server drops one whose
    // connection is lost), and the books are as they were. The safety copy
    // stays in its file and is not put back: a container gives an empty text
    // back as NULL, so putting it back would change the books.
    const QString text = failureText(restoreFailed(), e);
    fail(caption(), text);
    return false;
  }
}

QString proposedContainerName(const QString& shamsiDate) {
  QString date = shamsiDate;
  date.replace(QLatin1Char('/'), QLatin1Char('_'));
  return QStringLiteral("daftar_") + date;
}

bool isPlainFileName(const QString& name) {
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) return false;
  return true;
}

bool isRestorableContainer(const QString& path) {
  const QString ext = extensionOf(path);
  return ext == QLatin1String(".smz") || ext == QLatin1String(".s01");
}

QList<ContainerHeaderRow> containerHeaderRows(const QString& header) {
  QStringList lines = header.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QList<ContainerHeaderRow> rows;
  for (qsizetype i = 2; i < lines.size(); ++i) rows << ContainerHeaderRow{lines.value(1), lines.value(0), lines[i]};
  return rows;
}
