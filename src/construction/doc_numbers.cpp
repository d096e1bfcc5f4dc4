#include "construction/doc_numbers.h"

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

QString requireDocNumber(Database& db, DocCounter counter, const QString& number) {
  const DocumentCounter& numbers = docNumbersOf(counter);
  return requireDocumentNumber(numbers, storedCounterText(db, numbers), number.trimmed());
}

void saveDocNumber(Database& db, DocCounter counter, const QString& number) {
  // The number offered, or a typed one of the documents' form whose next
  // numbers still fit: any other refuses the save, naming the kind of
  // document, before the counter could stand where it counts on from no
  // number or gives no more.
  const qint64 value = requireDocNumber(db, counter, number).toLongLong();
  const QString column = docCounterColumn(counter);
  TableWriter::of(db).update(QStringLiteral("unos"), {setTo(column, value)},
                             RowFilter{QStringLiteral("kno = 1 AND ") + column + QStringLiteral(" < ?"), {value}});
}

bool docNumberAccepted(Database& db, DocCounter counter, const QString& number, const QString& caption) {
  return documentNumberTaken(caption, [&] { requireDocNumber(db, counter, number); });
}
