/*
 * Judges a dump's data lines before the server copies them, then compares what arrived with what
 * the file gave. For each table, start fixes the columns, and take splits a line, undoes its
 * escapes, judges each value, then the row's keys; finish settles the references left open. One
 * State carries the reused buffers and the keys of passed rows, so lines must come in order, and a
 * later error from the server can still name its row. Refusals of data lines are returned as text,
 * while an unknown table or column, a passed bound, lost rows or a full key counter raise
 * AppError.
 */
#include "fiscal/server_restore_checks.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "books/key_counters.h"
#include "books/schema/schema.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/restore_writes.h"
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

// One decimal below 10 MB, none from there on: 227 KB shows as "0.2" instead of rounding to "0".
QString megabytesOf(qint64 bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', bytes < (qint64(10) << 20) ? 1 : 0);
}

// a + b * c, stopping at the largest value instead of wrapping.
qint64 boundFor(qint64 atLeast, qint64 perByte, qint64 fileBytes) {
  constexpr qint64 most = std::numeric_limits<qint64>::max();
  const qint64 bytes = std::max<qint64>(fileBytes, 0);
  // Dividing the room that is left, instead of multiplying first, keeps the test itself from
  // overflowing; a zero factor must not reach the division.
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
    // Both bytes of the pair are passed over, so the second backslash of "\\" is not taken for the
    // start of a new escape: "\\." is sound, "\." is not.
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
  // Without a backslash the result is a view of the line itself; otherwise it is a view of
  // `buffer`, which the next call with the same buffer overwrites.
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
      // At most two more digits are taken: "\1012" is 1*64 + 0*8 + 1 = 65, "A", followed by a
      // plain "2".
      for (int n = 0; n < 2 && i + 1 < raw.size() && octalValue(raw[i + 1]) >= 0; ++n) value = value * 8 + octalValue(raw[++i]);
      // Three octal digits reach 511, so only the low eight bits are kept: "\777" gives the byte
      // 0xff.
      buffer.append(static_cast<char>(value & 0xff));
    } else if (c == 'x' && i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) {
      int value = hexValue(raw[++i]);
      if (i + 1 < raw.size() && hexValue(raw[i + 1]) >= 0) value = value * 16 + hexValue(raw[++i]);
      buffer.append(static_cast<char>(value));
    } else {
      // An "x" with no hexadecimal digit after it also lands here and stands for itself, as the
      // second backslash of "\\" does.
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

struct DumpDataCheck::State {
  std::optional<RestoredTableCheck> check;
  RestoredKeysCheck keys;
  QList<std::optional<qint64>> rowKeys;  // the current table's keys so far, by place
  QByteArray buffer;
  // Views into the line given to take, still escaped; they hold only as long as that line does.
  QList<QByteArrayView> values;
  QList<qint64> wholes;
  QList<KeyValue> keyValues;
  QByteArray rewritten;
};

DumpDataCheck::DumpDataCheck() : d_(std::make_unique<State>()) {}
DumpDataCheck::~DumpDataCheck() = default;

void DumpDataCheck::start(const QString& table, const QStringList& columns, const QHash<QString, int>& textWidths) {
  const TableDef* t = findTable(table);
  if (!t) refuseServerDump(fiscaltext::foreignBackupItem(ltrIsolate(table)));
  QList<const ColumnDef*> defs;
  for (const QString& name : columns) {
    // The price list's purchase-side price had no name of its own before.
    const QString own = t->name.compare(QLatin1String("ANovAn"), Qt::CaseInsensitive) == 0 &&
                                name.compare(QLatin1String("res1"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("ghk")
                            : name;
    const ColumnDef* found = nullptr;
    for (const ColumnDef& c : t->columns)
      if (c.name.compare(own, Qt::CaseInsensitive) == 0) found = &c;
    if (!found) refuseServerDump(fiscaltext::foreignBackupItem(ltrIsolate(table + QLatin1Char('.') + name)));
    defs << found;
  }
  // The check is replaced before the widths are set and before the keys are told of it, since both
  // work on the new table's columns; take, table and rowAt need it to exist.
  d_->check.emplace(*t, t->name, defs);
  // Widths are looked up under the dump's own column name, not the program's, so "res1" finds its
  // width although its values are judged as "ghk". A column with no declared width gives 0.
  for (qsizetype i = 0; i < columns.size(); ++i) d_->check->narrowWidth(i, textWidths.value(columns[i].toLower()));
  d_->rowKeys.clear();
  d_->keys.start(*d_->check);
  d_->keyValues = QList<KeyValue>(defs.size());
}

void DumpDataCheck::leaveOutIndexes(const QStringList& indexes) { d_->keys.leaveOutIndexes(indexes); }

const RestoredTableCheck& DumpDataCheck::table() const { return *d_->check; }

QString DumpDataCheck::rowAt(qint64 place) const {
  // Places count from 1 and the list from 0. A place of 0, one beyond the rows passed so far, or a
  // row whose key is NULL falls back to the bare place.
  if (place > 0 && place <= d_->rowKeys.size() && d_->rowKeys.at(place - 1)) {
    const QString key = QString::number(*d_->rowKeys.at(place - 1));
    return d_->check->rowName(&key, place);
  }
  return d_->check->rowName(nullptr, place);
}

QString DumpDataCheck::take(QByteArrayView line, qint64 place, QByteArrayView* toCopy) {
  const RestoredTableCheck& check = *d_->check;
  const QString table = ltrIsolate(check.fileName());
  if (toCopy) *toCopy = line;
  // The values' places in the line: a tab ends one, unless a backslash
  // escapes it.
  QList<QByteArrayView>& values = d_->values;
  values.clear();
  qsizetype start = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The byte after a backslash is skipped with it, so it can neither end a value nor be taken
    // for a new escape.
    if (c == '\\') {
      ++i;
    } else if (c == '\t') {
      values << line.sliced(start, i - start);
      start = i + 1;
    } else if (c == '\r') {
      // pg_dump writes a carriage return of a value as "\r"; the server
      // refuses one as it stands.
      const QString shown = QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 120)));
      return fiscaltext::foreignBackupItem(fiscaltext::dumpDataLine(table, QString::number(place), ltrIsolate(shown)));
    }
  }
  values << line.sliced(start);
  // Must come before anything reads `values` by column: the key's position and the loops below
  // rely on one value for each column. An empty line still counts as one empty value.
  if (values.size() != check.size())
    return restoretext::rowValueCount(table, check.rowName(nullptr, place), values.size(), check.size());
  // NULL is recognised on the raw bytes, before escapes are undone: "\N" is NULL, while "\\N" is
  // the text of a backslash and an N.
  const QByteArrayView null("\\N");
  const qsizetype keyColumn = check.keyColumn();
  // Naming the row reuses the shared buffer and so overwrites the value being judged; it is called
  // once that value is no longer needed.
  const auto rowName = [&] {
    if (keyColumn < 0 || values[keyColumn] == null) return check.rowName(nullptr, place);
    const QString key = QString::fromUtf8(unescapedValue(values[keyColumn], d_->buffer));
    return check.rowName(&key, place);
  };
  QList<qint64>& wholes = d_->wholes;
  wholes.fill(0, values.size());
  bool wholeRewritten = false;
  for (qsizetype i = 0; i < values.size(); ++i) {
    const bool isNull = values[i] == null;
    const QByteArrayView value = isNull ? QByteArrayView() : unescapedValue(values[i], d_->buffer);
    ColumnValueFault fault = writtenValueFault(check.bounds(i), isNull ? nullptr : &value, &wholes[i]);
    // The form a date takes after the upgrade is judged only for a value that is present and has
    // passed its own column's check.
    if (fault == ColumnValueFault::None && !isNull) fault = check.upgradedDateFault(i, value);
    if (fault != ColumnValueFault::None) return check.refusal(i, fault, rowName());
    // A whole number written with a point or an exponent ("1.0", "1e0") is
    // the number it is; the server's integer takes it only in digits.
    if (!isNull && check.bounds(i).kind == ColumnBounds::Whole &&
        (value.contains('.') || value.contains('e') || value.contains('E')))
      wholeRewritten = true;
    if (d_->keys.reads(i)) {
      KeyValue& kv = d_->keyValues[i];
      kv.null = isNull;
      kv.whole = wholes[i];
      // The text is copied because the next value reuses the buffer. For a NULL the text of an
      // earlier row may remain here, so `null` has to be read first.
      if (!isNull && check.bounds(i).kind == ColumnBounds::Text) kv.text = value.toByteArray();
    }
  }
  const QString refused = d_->keys.take(d_->keyValues, rowName);
  if (!refused.isEmpty()) return refused;
  // One entry for each passed row, NULL keys included, keeps the list in step with the places that
  // rowAt looks up.
  if (keyColumn >= 0)
    d_->rowKeys << (values[keyColumn] == null ? std::nullopt : std::optional<qint64>(wholes[keyColumn]));
  if (wholeRewritten && toCopy) {
    QByteArray& out = d_->rewritten;
    out.clear();
    // Other values go back in their raw form, escapes intact, because the server undoes them
    // itself: "1e0", tab, "a\\b" becomes "1", tab, "a\\b".
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (i > 0) out += '\t';
      if (check.bounds(i).kind == ColumnBounds::Whole && values[i] != null)
        out += QByteArray::number(wholes[i]);
      else
        out += values[i];
    }
    *toCopy = out;
  }
  return QString();
}

QString DumpDataCheck::finish() { return d_->keys.finish(); }

QString serverCopyRefusal(const RestoredTableCheck& check, const std::function<QString(qint64 place)>& rowAt,
                          const ServerCopyError& e) {
  const TableDef& t = check.table();
  const QString table = ltrIsolate(check.fileName());
  static const QRegularExpression place(QStringLiteral("^COPY [^,]+, \\D*(\\d+)"));
  const QRegularExpressionMatch m = place.match(e.context);
  const QString row = rowAt(m.hasMatch() ? m.captured(1).toLongLong() : 0);
  if (e.state == QLatin1String("23505")) {
    // 23505 is PostgreSQL's unique violation. The primary key is assumed unless the constraint
    // bears the name of one of the schema's indexes, whose columns are then named.
    QStringList columns = t.primaryKey;
    for (const IndexDef& i : schemaIndexes())
      if (i.name.compare(e.constraint, Qt::CaseInsensitive) == 0) columns = i.columns;
    return restoretext::valueRepeated(table, ltrIsolate(columns.join(QStringLiteral(", "))), row);
  }
  if (e.state == QLatin1String("23502")) return restoretext::valueMissing(table, ltrIsolate(e.column), row);
  return restoretext::rowsNotCopied(table) + QStringLiteral("\r\n") + ltrIsolate(e.text);
}

// The allowance for the file's size is added to the least amount: a file of 1 MB may bring
// 1,000,000 + 1,048,576 rows and 256 + 256 MB.
DumpBounds::DumpBounds(qint64 fileBytes)
    : fileBytes_(fileBytes),
      maxRows_(boundFor(kRowsAtLeast, kRowsPerFileByte, fileBytes)),
      maxBytes_(boundFor(kBytesAtLeast, kBytesPerFileByte, fileBytes)) {}

// The totals run over all tables of the dump, so the table named is the one where a bound was
// crossed, not necessarily the largest. Exactly the bound still passes.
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
    // More rows than given are refused as well as fewer.
    if (held != it.value())
      refuseServerDump(fiscaltext::dumpRowsLost(ltrIsolate(it.key()), groupedNumber(it.value()), groupedNumber(held)));
  }
}

void settleKeyCounters(Database& db, const QList<DumpedPosition>& dumped) {
  KeyCounterSettling how;  // sequence -> the key its position gives next
  // A counter last called at 41 gives 42 next; one set to 1 and not yet called still gives 1.
  for (const DumpedPosition& p : dumped) how.atLeast.insert(p.sequence, p.called ? p.value + 1 : p.value);
  try {
    // This is the overload of books/key_counters.h that takes the settling, not a call to itself;
    // its full-counter error becomes the same refusal as the dump's other faults.
    settleKeyCounters(db, how);
  } catch (const KeyCounterFull& e) {
    refuseServerDump(e.text());
  }
}
