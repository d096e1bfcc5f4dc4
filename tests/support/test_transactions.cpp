#include "support/test_transactions.h"

PostingMoment testMoment(const QString& text) { return PostingMoment(text); }

void whileHeldAlone(Database& db, const std::function<void(ExclusiveTransaction& tx)>& work) {
  const std::unique_ptr<ExclusiveAccess> alone = ExclusiveAccess::take(db);
  if (!alone) throw AppError(QStringLiteral("the database is not held alone"));
  ExclusiveTransaction tx(*alone);
  work(tx);
  tx.commit();
}
