#include "fiscal/restored_values.h"

#include <algorithm>

#include "books/schema/schema.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"

namespace {

// A value of the file shown in a refusal, no longer than a line.
QString shownValue(const QString& value) { return value.size() > 40 ? value.left(40) + QStringLiteral("…") : value; }

}  // namespace

const ColumnDef* rowNumberColumn(const TableDef& t) {
  for (const ColumnDef& c : t.columns)
    if (c.type == ColType::AutoNumber) return &c;
  if (t.primaryKey.size() != 1) return nullptr;
  for (const ColumnDef& c : t.columns)
    if (c.name.compare(t.primaryKey.first(), Qt::CaseInsensitive) == 0 &&
        (c.type == ColType::Integer || c.type == ColType::SmallInt || c.type == ColType::BigInt))
      return &c;
  return nullptr;
}

RestoredTableCheck::RestoredTableCheck(const TableDef& table, const QString& fileName,
                                       const QList<const ColumnDef*>& columns)
    : table_(&table), fileName_(fileName), columns_(columns) {
  const ColumnDef* key = rowNumberColumn(table);
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    bounds_ << columnBounds(*columns_[i]);
    if (columns_[i] == key) key_ = i;
  }
}

void RestoredTableCheck::narrowWidth(qsizetype column, int width) {
  ColumnBounds& b = bounds_[column];
  if (b.kind == ColumnBounds::Text && width > 0 && width < b.width) b.width = width;
}

QString RestoredTableCheck::rowName(const QString* keyText, qint64 place) const {
  if (key_ >= 0 && keyText)
    return restoretext::rowByKey(ltrIsolate(columns_[key_]->name), ltrIsolate(shownValue(*keyText)));
  return restoretext::rowByPlace(ltrIsolate(QString::number(place)));
}

QString RestoredTableCheck::refusal(qsizetype column, ColumnValueFault fault, const QString& row) const {
  const QString table = ltrIsolate(fileName_);
  const QString name = ltrIsolate(columns_[column]->name);
  if (fault == ColumnValueFault::Missing) return restoretext::valueMissing(table, name, row);
  return restoretext::valueRefused(table, name, row, restoredFaultText(fault, bounds_[column]));
}

void RestoredTableCheck::refuse(qsizetype column, ColumnValueFault fault, const QString& row) const {
  throw AppError(refusal(column, fault, row));
}

QString restoredFaultText(ColumnValueFault fault, const ColumnBounds& b) {
  switch (fault) {
    case ColumnValueFault::Binary:
      return restoretext::binaryData();
    case ColumnValueFault::NotUtf8:
      return restoretext::notUtf8();
    case ColumnValueFault::Nul:
      return restoretext::nulCharacter();
    case ColumnValueFault::TooLong:
      return restoretext::textTooLong(b.width);
    case ColumnValueFault::NotNumber:
      return restoretext::notANumber();
    case ColumnValueFault::NotWhole:
      return restoretext::notAWholeNumber();
    case ColumnValueFault::OutOfRange:
      return restoretext::numberOutOfRange();
    case ColumnValueFault::NotIdentity:
      return restoretext::notAnIdentity();
    case ColumnValueFault::Missing:
    case ColumnValueFault::None:
      break;
  }
  return QString();
}

qsizetype longestRowBytes() {
  static const qsizetype longest = [] {
    constexpr qsizetype kBytesPerCharacter = 4;
    constexpr qsizetype kOtherValue = 64;
    qsizetype widest = 0;
    for (const TableDef& t : schemaTables()) {
      qsizetype row = 0;
      for (const ColumnDef& c : t.columns) {
        const ColumnBounds b = columnBounds(c);
        row += (b.kind == ColumnBounds::Text ? kBytesPerCharacter * b.width : kOtherValue) + 1;
      }
      widest = std::max(widest, row);
    }
    return widest;
  }();
  return longest;
}

QList<QStringList> uniqueKeysOf(const TableDef& table) {
  QList<QStringList> keys;
  if (!table.primaryKey.isEmpty()) keys << table.primaryKey;
  for (const IndexDef& i : schemaIndexes())
    if (i.unique && i.where.isEmpty() && i.table.compare(table.name, Qt::CaseInsensitive) == 0) keys << i.columns;
  return keys;
}
