#include "books/keys.h"

#include <QThread>

#include "books/books_writer.h"
#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"

namespace {

QString keyText(qint64 key) { return QString::number(key); }

// A bounded number of new attempts after another computer held the counter.
constexpr int kCounterAttempts = 8;

// A countable counter as the numbers' rule reads it.
QString invoiceCounterText(const QVariant& stored) {
  return stored.isNull() ? QString() : QString::number(static_cast<qint64>(stored.toDouble()));
}

const DocumentCounter& invoiceCounterOf(InvoiceCounter counter) {
  return documentCounter(QStringLiteral("WFakNums"), invoiceCounterColumn(counter));
}

}  // namespace

// The next key of a key table: a row of its defaults, through the writer of
// the transaction that takes it.
qint64 nextKeyOf(Database& db, const char* table) {
  return TableWriter::of(db).insertReturningKey(QLatin1String(table), QString(), {}, QStringLiteral("AKey"));
}

QString nextAshkhasKey(Database& db) { return keyText(nextKeyOf(db, "WAshkhasKeys")); }

QString nextFakID(Database& db) { return keyText(nextKeyOf(db, "WNextFakID")); }

QString nextHazinehID(Database& db) { return QStringLiteral("-") + keyText(nextKeyOf(db, "WNextHazinehID")); }

QString shNameCode(Database& db, const QString& personName) {
  return keyText(TableWriter::of(db).insertReturningKey(QStringLiteral("WSHNames"), QStringLiteral("shname"),
                                                        {personName}, QStringLiteral("shcode")));
}

QString invoiceCounterColumn(InvoiceCounter counter) {
  switch (counter) {
    case InvoiceCounter::Kharid:
      return QStringLiteral("kharid");
    case InvoiceCounter::Foorosh:
      return QStringLiteral("foorosh");
    case InvoiceCounter::Marjooeas:
      return QStringLiteral("marjooeas");
    case InvoiceCounter::Marjooebe:
      return QStringLiteral("marjooebe");
  }
  return QStringLiteral("foorosh");
}

QString nextInvoiceNumber(Database& db, InvoiceCounter counter) {
  const QString col = invoiceCounterColumn(counter);
  const QString read = QStringLiteral("SELECT %1 FROM WFakNums WHERE akey=1").arg(col);
  for (int attempt = 1;; ++attempt) {
    try {
      // The relative update takes the row for this transaction: another
      // computer's update waits for it, then counts on from our number. A
      // counter the program cannot count on (a text, an infinite or too
      // large a number, which a file from outside may have brought) is
      // refused as its peek refuses it, before anything counts from it; one
      // at its column's end is told so, with what to do.
      BooksTransaction tx(db);
      const QVariant stored = db.scalar(read);
      if (!counterCountable(invoiceCounterOf(counter), stored)) throw DataRuleRefusal(dbtext::badInvoiceNumber());
      // A counter at its column's end gives no number: told as such.
      nextCounterNumber(invoiceCounterOf(counter), invoiceCounterText(stored));
      tx.writer().addToRow(QStringLiteral("WFakNums"), {{col, 1, true}}, {eq(QStringLiteral("akey"), 1)},
                           {.noRow = NoRow::ChangedByOthers});
      const QVariant v = db.scalar(read);
      tx.commit();
      return QString::number(static_cast<qint64>(v.toDouble()));
    } catch (const DbError& e) {
      if (e.kind() == DbError::Kind::Busy && attempt < kCounterAttempts) {
        QThread::msleep(20 * attempt);
        continue;
      }
      throw DbError(dbtext::processError() + e.text(), e.kind(), e.sql());
    }
  }
}

QString peekInvoiceNumber(Database& db, InvoiceCounter counter) {
  const QString col = invoiceCounterColumn(counter);
  const DocumentCounter& numbers = invoiceCounterOf(counter);
  QVariant v;
  try {
    v = db.scalar(QStringLiteral("SELECT %1 FROM WFakNums WHERE akey=1").arg(col));
  } catch (const DbError&) {
  }
  if (!v.isNull() && counterCountable(numbers, v)) {
    // A counter at its end offers no number (the box stays empty); the
    // checks before a settlement and the save tell why.
    const QString next = numberAfter(numbers, invoiceCounterText(v));
    return numberFitsColumns(numbers, next) ? next : QString();
  }
  fail(QStringLiteral("خطا"), dbtext::badInvoiceNumber());
  return QStringLiteral("1");
}

void logDeletedRecord(Database& db, const QString& table, const QString& key, const QString& secondKey,
                      const QString& fourth) {
  try {
    TableWriter::of(db).insert(QStringLiteral("WDeletedRecords"), QStringLiteral("tblName,FKey,SKey,Extra"),
                               {table, key, secondKey, fourth});
  } catch (const DbError& e) {
    // Only the log's own uniqueness means that another user deleted the row
    // first (on a server, while this transaction waited for his); anything
    // else is a database error and travels as such. The driver's words on
    // the key mean nothing to the user.
    if (e.kind() == DbError::Kind::UniqueViolation) throw ChangedByOthers(dbtext::alreadyDeleted().trimmed());
    throw;
  }
}

void forgetDeletedRecord(Database& db, const QString& table, const QString& key, const QString& secondKey) {
  TableWriter::of(db).remove(QStringLiteral("WDeletedRecords"),
                             {eq(QStringLiteral("tblName"), table), eq(QStringLiteral("FKey"), key),
                              eq(QStringLiteral("SKey"), secondKey)});
}
