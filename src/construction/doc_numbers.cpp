#include "construction/doc_numbers.h"

#include <cmath>

#include "books/books_writer.h"
#include "books/document_numbers.h"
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

const DocumentCounter& docNumbersOf(DocCounter counter) {
  return documentCounter(QStringLiteral("unos"), docCounterColumn(counter));
}

void requireDocNumber(Database& db, DocCounter counter, const QString& number) {
  const DocumentCounter& numbers = docNumbersOf(counter);
  requireDocumentNumber(numbers, storedCounterText(db, numbers), number.trimmed());
}

void saveDocNumber(Database& db, DocCounter counter, const QString& number) {
  double value = 0;
  try {
    value = toFloat(number.trimmed());
  } catch (const ConversionError&) {
    return;
  }
  if (value != std::floor(value) || value < 0) return;
  // The number offered, or a typed one whose next numbers still fit: any
  // other refuses the save, naming the kind of document, before the counter
  // could stand where it gives no more.
  requireDocNumber(db, counter, shortestDecimal(value));
  const QString column = docCounterColumn(counter);
  const QVariant stored = value < 9e18 ? QVariant(qint64(value)) : QVariant(value);
  TableWriter::of(db).update(QStringLiteral("unos"), {setTo(column, stored)},
                             RowFilter{QStringLiteral("kno = 1 AND ") + column + QStringLiteral(" < ?"), {stored}});
}

bool docNumberAccepted(Database& db, DocCounter counter, const QString& number, const QString& caption) {
  return documentNumberTaken(caption, [&] { requireDocNumber(db, counter, number); });
}
