#include "fiscal/server_restore_checks.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>

#include "books/key_counters.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/restored_values.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"

namespace {

[[noreturn]] void refuseServerDump(const QString& detail) {
  throw AppError(fiscaltext::wrongFileSelected() + QStringLiteral("\r\n") + detail);
}

// A count or key with "," every three digits, as amounts are shown.
QString groupedNumber(qint64 n) { return formatAmount(static_cast<double>(n)); }

QString megabytesOf(qint64 bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', bytes < (qint64(10) << 20) ? 1 : 0);
}

// a + b * c, stopping at the largest value instead of wrapping.
qint64 boundFor(qint64 atLeast, qint64 perByte, qint64 fileBytes) {
  constexpr qint64 most = std::numeric_limits<qint64>::max();
  const qint64 bytes = std::max<qint64>(fileBytes, 0);
  if (perByte != 0 && bytes > (most - atLeast) / perByte) return most;
  return atLeast + perByte * bytes;
}

}  // namespace

bool dataLineEscapesSound(QByteArrayView line) {
  const char* at = line.data();
  const char* const end = at + line.size();
  while ((at = static_cast<const char*>(std::memchr(at, '\\', static_cast<size_t>(end - at)))) != nullptr) {
    // The backslash escapes the byte after it: there is one, and no dot.
    if (at + 1 == end || at[1] == '.') return false;
    at += 2;
    if (at >= end) break;
  }
  return true;
}

namespace {

int octalValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value of a data line with its escapes undone, as the server reads it: a
// backslash and an octal number of up to three digits, or "x" and up to two
// hexadecimal digits, is that byte; "\b", "\f", "\n", "\r", "\t", "\v" the
// control characters; a backslash before any other byte is that byte.
QByteArrayView unescapedValue(QByteArrayView raw, QByteArray& buffer) {
  if (!raw.contains('\\')) return raw;
  buffer.clear();
  for (qsizetype i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\' || i + 1 == raw.size()) {
      buffer.append(c);
      continue;
    }
    c = raw[++i];
    if (octalValue(c) >= 0) {
      int value = octalValue(c);
      for (int n = 0; n < 2 && i + 1 < raw.size() && octalValue(raw[i + 1]) >= 0; ++n) value = value * 8 + octalValue(raw[++i]);
      buffer.append(static_cast<char>(value & 0xff));
    } else if (c == 'x' && i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) {
      int value = hexValue(raw[++i]);
      if (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) value = value * 16 + hexValue(raw[++i]);
      buffer.append(static_cast<char>(value));
    } else {
      switch (c) {
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'v': c = '\v'; break;
        default: break;
      }
      buffer.append(c);
    }
  }
  return buffer;
}

}  // namespace

QString dumpDataLineRefusal(const RestoredTableCheck& check, QByteArrayView line, qint64 place,
                            std::optional<qint64>* key) {
  const QString table = ltrIsolate(check.fileName());
  // The values' places in the line: a tab ends one, unless a backslash
  // escapes it.
  QList<QByteArrayView> values;
  values.reserve(check.size());
  qsizetype start = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\t') {
      values << line.sliced(start, i - start);
      start = i + 1;
    } else if (c == '\r') {
      // pg_dump writes a carriage return of a value as "\r"; the server
      // refuses one as it stands.
      return fiscaltext::foreignBackupItem(fiscaltext::dumpDataLine(
          table, QString::number(place), ltrIsolate(QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 120))))));
    }
  }
  values << line.sliced(start);
  if (values.size() != check.size())
    return restoretext::rowValueCount(table, check.rowName(nullptr, place), values.size(), check.size());
  QByteArray buffer;
  qint64 keyValue = 0;
  const qsizetype keyColumn = check.keyColumn();
  for (qsizetype i = 0; i < values.size(); ++i) {
    const bool isNull = values[i] == QByteArrayView("\\N");
    const QByteArrayView value = isNull ? QByteArrayView() : unescapedValue(values[i], buffer);
    qint64 whole = 0;
    const ColumnValueFault fault = writtenValueFault(check.bounds(i), isNull ? nullptr : &value, &whole);
    if (fault != ColumnValueFault::None) {
      QString keyText;
      const bool keyGiven = keyColumn >= 0 && values[keyColumn] != QByteArrayView("\\N");
      if (keyGiven) keyText = QString::fromUtf8(unescapedValue(values[keyColumn], buffer));
      return check.refusal(i, fault, check.rowName(keyGiven ? &keyText : nullptr, place));
    }
    if (i == keyColumn && !isNull) keyValue = whole;
  }
  if (key) *key = keyColumn >= 0 && values[keyColumn] != QByteArrayView("\\N") ? std::optional<qint64>(keyValue) : std::nullopt;
  return QString();
}

DumpBounds::DumpBounds(qint64 fileBytes)
    : fileBytes_(fileBytes),
      maxRows_(boundFor(kRowsAtLeast, kRowsPerFileByte, fileBytes)),
      maxBytes_(boundFor(kBytesAtLeast, kBytesPerFileByte, fileBytes)) {}

void DumpBounds::take(const QString& table, qint64 bytes) {
  ++rows_;
  bytes_ += bytes;
  if (rows_ > maxRows_)
    refuseServerDump(fiscaltext::dumpTooManyRows(ltrIsolate(table), groupedNumber(maxRows_), megabytesOf(fileBytes_)));
  if (bytes_ > maxBytes_)
    refuseServerDump(
        fiscaltext::dumpTooManyBytes(ltrIsolate(table), megabytesOf(maxBytes_), megabytesOf(fileBytes_)));
}

void checkRowsArrived(Database& db, const QString& schema, const QMap<QString, qint64>& rowsGiven) {
  for (auto it = rowsGiven.begin(); it != rowsGiven.end(); ++it) {
    const qint64 held =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(quotedName(schema), quotedName(it.key()))).toLongLong();
    if (held != it.value())
      refuseServerDump(fiscaltext::dumpRowsLost(ltrIsolate(it.key()), groupedNumber(it.value()), groupedNumber(held)));
  }
}

void settleKeyCounters(Database& db, const QList<DumpedPosition>& dumped) {
  QHash<QString, qint64> dumpedNext;  // sequence -> the key its position gives next
  for (const DumpedPosition& p : dumped) dumpedNext.insert(p.sequence, p.called ? p.value + 1 : p.value);
  const QList<KeyCounter> counters = readKeyCounters(db);
  QList<qint64> wanted;
  for (const KeyCounter& c : counters) {
    qint64 next = dumpedNext.value(c.sequence, 0);
    if (c.highestKey) next = std::max(next, *c.highestKey + 1);
    if (next > c.maxValue)
      refuseServerDump(fiscaltext::keyCounterPastColumn(ltrIsolate(c.table), ltrIsolate(c.column),
                                                        groupedNumber(next), groupedNumber(c.maxValue)));
    wanted << next;
  }
  for (qsizetype i = 0; i < counters.size(); ++i)
    if (wanted.at(i) > counters.at(i).nextKey) moveKeyCounterForward(db, counters.at(i), wanted.at(i));
}
