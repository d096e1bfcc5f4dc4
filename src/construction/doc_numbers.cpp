#include "construction/doc_numbers.h"

#include <cmath>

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
  const QString column = docCounterColumn(counter);
  db.exec(QStringLiteral("UPDATE unos SET ") + column + QStringLiteral(" = ? WHERE kno = 1 AND ") + column +
              QStringLiteral(" < ?"),
          {qint64(value), qint64(value)});
}
