#include "fiscal/server_restore_checks.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>

#include "books/key_counters.h"
#include "fiscal/fiscal_texts.h"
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
  KeyCounterSettling how;  // sequence -> the key its position gives next
  for (const DumpedPosition& p : dumped) how.atLeast.insert(p.sequence, p.called ? p.value + 1 : p.value);
  try {
    settleKeyCounters(db, how);
  } catch (const KeyCounterFull& e) {
    refuseServerDump(e.text());
  }
}
