#include "books/cash_box.h"

#include "foundation/db/database.h"

void addCashBalance(Database& db, double signedAmount) {
  db.execOne(QStringLiteral("UPDATE asandooghs SET sanmj=sanmj+? WHERE akey=1"), {signedAmount});
}

void holdCashBox(Database& db) {
  if (!db.isPostgres() || !db.inTransaction()) return;
  db.scalar(QStringLiteral("SELECT akey FROM asandooghs WHERE akey=1") + db.dialect().forUpdate());
}

double readCashBalance(Database& db) {
  return db.scalar(QStringLiteral("SELECT sanmj FROM asandooghs WHERE akey=1")).toDouble();
}
