/*
 * Inserts the WFakNums row under the fixed key 1, then runs the dialect's follow-up statement for
 * explicit keys, if any.
 */
#include "foundation/default_rows.h"

#include "foundation/database.h"

void rebuildDefaultRows(Database& db, const DefaultRowsOptions& options) {
  db.tryExec(QStringLiteral("INSERT INTO WFakNums (akey,kharid,foorosh,marjooeas,marjooebe) VALUES (1,0,0,0,0)"));
  const QString after = db.dialect().afterExplicitKey(QStringLiteral("WFakNums"), QStringLiteral("akey"));
  if (!after.isEmpty()) db.execRaw(after);
}
