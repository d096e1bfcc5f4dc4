// What a new fiscal year carries over: stock values, cash, banks and totals of
// the year before.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void fiscalTables(QList<TableDef>& t) {
  const ForeignKeyDef ofYear = cascadeTo(s("yearId"), s("NYYearInfo"), s("aKey"));
  // A year's stock, cash and bank rows belong to the year alone: a goods row,
  // cash box or bank deleted later leaves them, so that a closed year keeps
  // the figures it was closed with (keys are never reused).
  // The price is kept in full: a price net of VAT is a quotient, and the
  // year's stock from these rows must equal the stock valued live.
  t << table(s("NYInvenVal"),
             {autoNum(s("aKey")), integer(s("yearId")), integer(s("kalaId")), dec(s("theCount"), 13, 3),
              flt(s("avgBuyPrice"))},
             {}, {ofYear});
  t << table(s("NYCashHolders"), {autoNum(s("aKey")), integer(s("yearId")), integer(s("holderId")), amount(s("amount"))},
             {}, {ofYear});
  t << table(s("NYBanks"), {autoNum(s("aKey")), integer(s("yearId")), integer(s("bankId")), amount(s("amount"))}, {},
             {ofYear});
  QList<ColumnDef> totals = {autoNum(s("aKey")), integer(s("yearId"))};
  for (const char* c : {"sell", "retSell", "buy", "retBuy", "expense", "income", "checkIn_init", "checkIn_end",
                        "checkOut_init", "checkOut_end", "debit_init", "debit_end", "credit_init", "credit_end",
                        "give_vat", "give_muni", "get_vat", "get_muni", "sell_khadamat", "retSell_khadamat",
                        "buy_khadamat", "retBuy_khadamat", "discount_give", "discount_get"})
    totals << amount(s(c));
  t << table(s("NYOldTotals"), totals, {}, {ofYear});
}

}  // namespace schemadecl
