/*
 * Runs test work under exclusive access, or sends SQL straight to the connection's Qt handle.
 */
#include "support/test_transactions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

void whileHeldAlone(Database& db, const std::function<void(ExclusiveTransaction& tx)>& work) {
  const std::unique_ptr<ExclusiveAccess> alone = ExclusiveAccess::take(db);
  if (!alone) throw AppError(QStringLiteral("the database is not held alone"));
  // Declared after alone, so it is destroyed first; an exception from work skips the commit.
  ExclusiveTransaction tx(*alone, TestExclusiveKey::make());
  work(tx);
  tx.commit();
}

void execBehindTheGuards(Database& db, const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(db.connectionName(), false));
  if (!q.exec(sql)) throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}
