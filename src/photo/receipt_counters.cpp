#include "photo/receipt_counters.h"

#include <QRandomGenerator>
#include <QThread>

#include "books/books_writer.h"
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

QString readCounter(Database& db, const QString& column) {
  const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM anums WHERE akey = 1").arg(column));
  if (!v.isValid()) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
  return v.toString();
}

}  // namespace

ReceiptCounters::ReceiptCounters(Database& db) : db_(db) {}

QString ReceiptCounters::nextCounterValue(const QString& stored) {
  QString prefix, digits;
  for (const QChar c : stored) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    else prefix += c;
  }
  // Decimal text plus one, of any length.
  QString n = digits;
  int i = n.size() - 1;
  for (; i >= 0; --i) {
    if (n[i] == QLatin1Char('9')) {
      n[i] = QLatin1Char('0');
    } else {
      n[i] = QChar(n[i].unicode() + 1);
      break;
    }
  }
  if (i < 0) n.prepend(QLatin1Char('1'));
  while (n.size() > 1 && n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
  return prefix + n;
}

QString ReceiptCounters::NextNum(const QString& column) {
  const QString col = counterColumn(column);
  for (int attempt = 1;; ++attempt) {
    BooksTransaction tx(db_);
    const QString old = readCounter(db_, col);
    const QString next = nextCounterValue(old);
    // Stored only over the value read: another computer that was first makes
    // this change nothing, and the number is taken again.
    const int changed = tx.writer().update(QStringLiteral("anums"), {setTo(col, next)},
                                           RowFilter{QStringLiteral("akey = 1 AND %1 = ?").arg(col), {old}});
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
    if (!numberIsAbove(typed, old)) {
      tx.commit();
      return typed;
    }
    const int changed = tx.writer().update(QStringLiteral("anums"), {setTo(col, typed)},
                                           RowFilter{QStringLiteral("akey = 1 AND %1 = ?").arg(col), {old}});
    if (changed == 1) {
      tx.commit();
      return typed;
    }
    tx.rollback();
    if (attempt >= kCounterAttempts) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + attempt));
  }
}

QString ReceiptCounters::showNextNum(const QString& column) {
  try {
    return nextCounterValue(readCounter(db_, counterColumn(column)));
  } catch (const std::exception& e) {
    showDlg(0, QString(), failureText(phototext::processErrorLine(), e));
    throw;
  }
}
