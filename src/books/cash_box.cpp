/*
 * Posts cash and bank movements as signed relative updates through addToRow, which needs a
 * transaction already open on the connection.
 */
#include "books/cash_box.h"

#include "books/column_values.h"
#include "foundation/db/database.h"

void addCashBalance(Database& db, double signedAmount) {
  addToRow(db, QStringLiteral("asandooghs"), {{QStringLiteral("sanMj"), signedAmount}}, {eq(QStringLiteral("akey"), 1)},
           {.noRow = NoRow::ChangedByOthers});
}

// Outside a transaction the row lock would end with its own statement, so none is taken.
void holdCashBox(Database& db) {
  if (!db.isPostgres() || !db.inTransaction()) return;
  db.scalar(QStringLiteral("SELECT akey FROM asandooghs WHERE akey=1") + db.dialect().forUpdate());
}

// Takes no lock; on PostgreSQL another save may change the total right after.
double readCashBalance(Database& db) {
  return db.scalar(QStringLiteral("SELECT sanmj FROM asandooghs WHERE akey=1")).toDouble();
}

void moveBankBalance(Database& db, const Condition& bank, double signedAmount, const QString& name) {
  addToRow(db, QStringLiteral("bank"), {{QStringLiteral("moojodi"), signedAmount}}, {bank},
           {.subject = name, .noRow = NoRow::ChangedOrDeleted});
}
