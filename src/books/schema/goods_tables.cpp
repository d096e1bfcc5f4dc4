// The goods rows per warehouse, consumer prices and the restaurant kitchen's
// moves and waste.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void goodsTables(QList<TableDef>& t) {
  t << table(s("anbar"),
             {autoNum(s("cod")), text(s("kala"), 70), dec(s("tedad"), 13, 3), dec(s("ghymat"), 18, 3),
              text(s("vahed1"), 50), text(s("vahed2"), 50), dec(s("joz"), 13, 3), dec(s("kharab"), 10, 3),
              dec(s("saghf"), 10, 3), text(s("gooroh"), 60), dec(s("ghymatf"), 18, 3), text(s("anbarnum"), 30),
              text(s("barcode"), 50), flt(s("p2")), flt(s("p3")), flt(s("p4")), text(s("userCode"), 50),
              notNull(zeroDefault(integer(s("VATType")))), zeroDefault(flt(s("VATPercent"))),
              zeroDefault(integer(s("VATIncluded"))), text(s("sstid"), 13)});

  // A kitchen move is posted at a checked moment, its date and time apart.
  const QList<ColumnDef> kitchen = {autoNum(s("TId")),
                                    integer(s("kid")),
                                    momentOf(dated(text(s("tarikh"), 10), kDayForms), MomentPart::Date),
                                    momentOf(dated(text(s("saat"), 8), DateForm::Time | DateForm::TimeMask), MomentPart::Time),
                                    flt(s("tedad")),
                                    money(s("ghymat")),
                                    text(s("sharh"), 60)};
  t << ofTheYear(table(s("RTrans"), kitchen)) << ofTheYear(table(s("RZaye"), kitchen));
  t << table(s("NConsumerPrice"), {autoNum(s("Akey")), integer(s("Kalakey")), flt(s("ConsumerPrice")),
                                   text(s("tozihat"), 255), flt(s("res1")), flt(s("res2")), text(s("res3"), 100),
                                   text(s("res4"), 100)});
}

}  // namespace schemadecl
