#include "photo/receipt_counters.h"

#include <QRandomGenerator>
#include <QThread>

#include "books/books_writer.h"
#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/key_counters.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "photo/photo_texts.h"

namespace {

constexpr int kCounterAttempts = 50;

const QString& counterColumn(const QString& column) {
  if (column.compare(ReceiptCounters::personnelCounter(), Qt::CaseInsensitive) != 0 &&
      column.compare(ReceiptCounters::serviceCounter(), Qt::CaseInsensitive) != 0)
    throw AppError(QStringLiteral("no such receipt counter: ") + column);
  return column;
}

// The counter as it is stored, a mark in front of it too: what it counts on
// from, and what its write compares.
QString readCounter(Database& db, const QString& column) {
  const QVariant v = db.scalar(
      QStringLiteral("SELECT %1 FROM anums WHERE akey = 1").arg(db.dialect().storedText(column)));
  if (!v.isValid()) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
  return db.dialect().textAsStored(v).toString();
}

// The counter's row while the counter holds `old` exactly, byte for byte.
RowFilter overCounter(Database& db, const QString& column, const QString& old) {
  return RowFilter{QStringLiteral("akey = 1 AND %1 = ?").arg(db.dialect().textBytes(column)), {storedBytes(old)}};
}

}  // namespace

ReceiptCounters::ReceiptCounters(Database& db) : db_(db) {}

QString ReceiptCounters::nextCounterValue(const QString& stored) {
  return numberAfter(documentCounter(QStringLiteral("anums"), serviceCounter()), stored);
}

QString ReceiptCounters::NextNum(const QString& column) {
  const QString col = counterColumn(column);
  for (int attempt = 1;; ++attempt) {
    BooksTransaction tx(db_);
    const QString old = readCounter(db_, col);
    // A counter at its column's end gives no number: told as such.
    const QString next = nextCounterNumber(documentCounter(QStringLiteral("anums"), col), old);
    // Stored only over the value read: another computer that was first makes
    // this change nothing, and the number is taken again.
    const int changed = tx.writer().update(QStringLiteral("anums"), {setTo(col, next)}, overCounter(db_, col, old));
    if (changed == 1) {
      tx.commit();
      return next;
    }
    tx.rollback();
    if (attempt >= kCounterAttempts) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + attempt));
  }
}

bool ReceiptCounters::numberIsAbove(const QString& number, const QString& than) {
  return receiptNumberAbove(number, than);
}

QString ReceiptCounters::takeTypedNumber(const QString& column, const QString& typed) {
  const QString col = counterColumn(column);
  for (int attempt = 1;; ++attempt) {
    BooksTransaction tx(db_);
    const QString old = readCounter(db_, col);
    // Taken only when it is a receipt's number and the numbers after it
    // still fit; as the rule reads it (Latin digits, no blanks around).
    const QString number = requireDocumentNumber(documentCounter(QStringLiteral("anums"), col), old, typed);
    if (!numberIsAbove(number, old)) {
      tx.commit();
      return number;
    }
    const int changed = tx.writer().update(QStringLiteral("anums"), {setTo(col, number)}, overCounter(db_, col, old));
    if (changed == 1) {
      tx.commit();
      return number;
    }
    tx.rollback();
    if (attempt >= kCounterAttempts) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + attempt));
  }
}

QString ReceiptCounters::showNextNum(const QString& column) {
  try {
    const QString col = counterColumn(column);
    const QString stored = readCounter(db_, col);
    // A counter at its end, or one that holds what no number is counted on
    // from, offers nothing; the receipt's checks tell why.
    try {
      return nextCounterNumber(documentCounter(QStringLiteral("anums"), col), stored);
    } catch (const DocumentNumberRefusal&) {
      return QString();
    }
  } catch (const std::exception& e) {
    showDlg(0, QString(), failureText(phototext::processErrorLine(), e));
    throw;
  }
}

QString ReceiptCounters::requireReceiptNumber(const QString& column, const QString& number, const QString& shown) {
  const QString col = counterColumn(column);
  const DocumentCounter& counter = documentCounter(QStringLiteral("anums"), col);
  const QString stored = readCounter(db_, col);
  // The number the window offered (or none) is the counter's to give.
  if (number.trimmed().isEmpty() || number.trimmed() == shown.trimmed()) return nextCounterNumber(counter, stored);
  return requireDocumentNumber(counter, stored, number.trimmed());
}
