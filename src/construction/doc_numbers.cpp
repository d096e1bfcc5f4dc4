#include "construction/doc_numbers.h"

#include <cmath>

#include "books/books_writer.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

QString docCounterColumn(DocCounter counter) {
  switch (counter) {
    case DocCounter::Land:
      return QStringLiteral("czamin");
    case DocCounter::Expense:
      return QStringLiteral("chazineh");
    case DocCounter::Materials:
      return QStringLiteral("cmasaleh");
    case DocCounter::Unit:
      return QStringLiteral("cvahed");
  }
  return QStringLiteral("czamin");
}

QString nextDocNumber(Database& db, DocCounter counter) {
  try {
    const QVariant v = db.scalar(QStringLiteral("SELECT ") + docCounterColumn(counter) +
                                 QStringLiteral(" FROM unos WHERE kno = 1"));
    if (!v.isValid() || v.isNull()) return QStringLiteral("1");
    return QString::number(v.toLongLong() + 1);
  } catch (const std::exception&) {
    return QStringLiteral("1");
  }
}

void saveDocNumber(Database& db, DocCounter counter, const QString& number) {
  double value = 0;
  try {
    value = toFloat(number.trimmed());
  } catch (const ConversionError&) {
    return;
  }
  if (value != std::floor(value) || value < 0) return;
  // Judged by the counter's column like every value: a number it cannot
  // hold refuses the save rather than leave a counter no backup restores.
  const QString column = docCounterColumn(counter);
  const QVariant stored = value < 9e18 ? QVariant(qint64(value)) : QVariant(value);
  TableWriter::of(db).update(QStringLiteral("unos"), {setTo(column, stored)},
                             RowFilter{QStringLiteral("kno = 1 AND ") + column + QStringLiteral(" < ?"), {stored}});
}
