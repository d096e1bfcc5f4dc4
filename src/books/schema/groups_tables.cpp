// The groups of persons and goods.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void groupsTables(QList<TableDef>& t) {
  t << table(s("gooroh"), {autoNum(s("code")), text(s("kind"), 20), text(s("esm"), 60)});
}

}  // namespace schemadecl
