/*
 * Stops a row reader whose column count differs from its select's, before any member is filled
 * from the wrong column.
 */
#include "foundation/db/row_reader.h"

namespace rowreader {

void checkColumnCount(const QSqlQuery& q, int expected) {
  const int columns = q.record().count();
  if (columns == expected) return;
  throw DbError(QStringLiteral("the select gives %1 columns, its row reader reads %2").arg(columns).arg(expected),
                DbError::Kind::Other, q.lastQuery());
}

}  // namespace rowreader
