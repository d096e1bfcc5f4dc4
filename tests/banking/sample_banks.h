#pragma once
// Bank accounts for the posting tests, made by the banking writer.

#include "banking/cheque_writers.h"
#include "books/books_fixture.h"
#include "support/test_transactions.h"

namespace books {

inline qint64 addBank(Database& db, const QString& name = bankName()) {
  TestTransaction tx(db);
  insertBank(db, QStringLiteral("bank"), name, QStringLiteral("123-456"), 0, QString());
  tx.commit();
  return db.scalar(QStringLiteral("SELECT code FROM bank WHERE esmbank=?"), {name}).toLongLong();
}

}  // namespace books
