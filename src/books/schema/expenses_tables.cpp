// Expenses and incomes, and the record of the day book's reverse documents.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void expensesTables(QList<TableDef>& t) {
  const TableDef hazineh =
      ofTheYear(table(s("hazineh"), {keptSingle(integer(s("code")), KeptSingle::BelowZero), text(s("kind"), 60), integer(s("fakcode")), amount(s("naghd")),
                                     amount(s("mablagh")),
                                     momentOf(dated(text(s("tarikh"), 19), kMomentForms | DateForm::MomentMask)), text(s("sharh"), 200),
                                     amount(s("gn")), text(s("pardar"), 10)}));
  t << hazineh << twin(hazineh);
  // The journal rows of fund transfers that have a reverse document: each row
  // once, so that a transfer is reversed at most once even by two users at a
  // time; `reverseId` is the reverse document's bank row.
  t << table(s("BankDocReverse"), {integer(s("sandooghId")), integer(s("reverseId"))}, {s("sandooghId")});
}

}  // namespace schemadecl
