#pragma once
// The refusal of a change or delete whose row another user changed or deleted
// since it was read (or is deleting at the same moment): the transaction rolls
// back, the books stay as they were, and the user is told so as a refusal,
// not as a program error.

#include <QSqlRecord>
#include <optional>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

// Raised by a writer that finds its row gone or changed; the text is the
// refusal the user reads (with the row's description where the writer knows
// it). A refusal by the state of the data, no program error: failWith
// (foundation/failures.h) shows its text alone, as a warning.
class ChangedByOthers : public DataRuleRefusal {
 public:
  using DataRuleRefusal::DataRuleRefusal;
};

// Whether `error` is that refusal, and its text.
inline bool isChangedByOthers(const std::exception& error) {
  return dynamic_cast<const ChangedByOthers*>(&error) != nullptr;
}
inline QString changedByOthersText(const std::exception& error) {
  if (const auto* c = dynamic_cast<const ChangedByOthers*>(&error)) return c->text();
  return dbtext::rowChangedOrDeleted();
}

// The values of the row a query stands on, in the order of its select list.
inline QVariantList rowValues(const QSqlQuery& q) {
  QVariantList values;
  for (int i = 0; i < q.record().count(); ++i) values << q.value(i);
  return values;
}

// Re-reads the one row `select` finds (its values bound) under the
// transaction's lock (FOR UPDATE on PostgreSQL is added here; an SQLite write
// transaction holds the file) and compares it with `asRead`, the values a
// window read with the same select: a row gone, or no longer as read, raises
// ChangedByOthers with `refusal`, so that the change or delete writes
// nothing. An empty `asRead` is not compared (the row must still be there).
inline void lockRowAsRead(Database& db, const QString& select, const QVariantList& values, const QVariantList& asRead,
                          const QString& refusal = dbtext::rowChangedOrDeleted()) {
  QSqlQuery q = db.query(select + db.dialect().forUpdate(), values);
  if (!q.next()) throw ChangedByOthers(refusal);
  const QVariantList now = rowValues(q);
  q.finish();
  if (!asRead.isEmpty() && now != asRead) throw ChangedByOthers(refusal);
}
