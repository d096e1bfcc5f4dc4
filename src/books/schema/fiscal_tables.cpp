// What a new fiscal year carries over: stock values, cash, banks and totals of
// the year before.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void fiscalTables(QList<TableDef>& t) {
  const ForeignKeyDef ofYear = cascadeTo(s("yearId"), s("NYYearInfo"), s("aKey"));
  // The price is kept in full: a price net of VAT is a quotient, and the
  // year's stock from these rows must equal the stock valued live.
  t << table(s("NYInvenVal"),
             {autoNum(s("aKey")), integer(s("yearId")), integer(s("kalaId")), dec(s("theCount"), 13, 3),
              flt(s("avgBuyPrice"))},
             {}, {ofYear, cascadeTo(s("kalaId"), s("anbar"), s("cod"))});
  t << table(s("NYCashHolders"), {autoNum(s("aKey")), integer(s("yearId")), integer(s("holderId")), amount(s("amount"))},
             {}, {ofYear, cascadeTo(s("holderId"), s("asandooghs"), s("akey"))});
  t << table(s("NYBanks"), {autoNum(s("aKey")), integer(s("yearId")), integer(s("bankId")), amount(s("amount"))}, {},
             {ofYear, cascadeTo(s("bankId"), s("bank"), s("code"))});
  QList<ColumnDef> totals = {autoNum(s("aKey")), integer(s("yearId"))};
  for (const char* c : {"sell", "retSell", "buy", "retBuy", "expense", "income", "checkIn_init", "checkIn_end",
                        "checkOut_init", "checkOut_end", "debit_init", "debit_end", "credit_init", "credit_end",
                        "give_vat", "give_muni", "get_vat", "get_muni", "sell_khadamat", "retSell_khadamat",
                        "buy_khadamat", "retBuy_khadamat", "discount_give", "discount_get"})
    totals << amount(s(c));
  t << table(s("NYOldTotals"), totals, {}, {ofYear});
}

}  // namespace schemadecl
