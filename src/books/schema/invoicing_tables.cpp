// Invoices and their rows, installments, row discounts, automatic rows,
// marketers and visitors.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

// The rows, installments and wages below refer to `faktor01` and its `fakcode` by name alone, so
// renaming either means changing each such mention as well.
void invoicingTables(QList<TableDef>& t) {
  // Kept in a variable because twin builds a second table from it: a column added here is added to
  // both.
  const TableDef faktor01 = ofTheYear(
      table(s("faktor01"), {keptSingle(integer(s("fakcode"))), text(s("kind"), 9), documentNumber(dec(s("faknum"), 15, 0)), text(s("esmcode"), 60),
                            momentOf(dated(text(s("tarikh"), 19), kMomentForms)), dec(s("ghymatkolyfkh"), 18, 3), dec(s("naghd"), 18, 3),
                            dec(s("mondehfkh"), 18, 3), text(s("tozihat"), 200), dec(s("gn"), 18, 3),
                            integer(s("invIden")), integer(s("taxStatus")), zeroDefault(integer(s("billType")))}));
  t << faktor01 << twin(faktor01);

  // The key columns of the row key cannot hold nulls on either engine.
  const TableDef faktorl = ofTheYear(table(
      s("faktorl"),
      {naming(notNull(integer(s("fakcode"))), s("faktor01"), s("fakcode")), documentNumber(dec(s("faknum"), 15, 0)), text(s("kind"), 9), text(s("kala"), 70),
       dec(s("tedad"), 13, 3), dec(s("ghymat"), 18, 3), notNull(dec(s("ghymat_2"), 18, 3)),
       momentOf(dated(text(s("tarikh"), 19), kMomentForms)),
       dec(s("joz"), 13, 3), notNull(text(s("vahed"), 50)), text(s("anbarnum"), 30), notNull(integer(s("kalacode"))),
       text(s("esm"), 60), text(s("gooroh"), 60), autoNum(s("mrowid")), notNull(zeroDefault(money(s("rowDiscount")))),
       text(s("rowDesc"), 250), notNull(zeroDefault(money(s("rowWage")))),
       notNull(zeroDefault(money(s("rowWagePercent")))), zeroDefault(flt(s("VATPercentL"))),
       zeroDefault(integer(s("VATIncludedL"))), zeroDefault(flt(s("VATVal")))},
      {s("fakcode"), s("ghymat_2"), s("vahed"), s("kalacode"), s("mrowid")}, {}, s("aaaaaFaktorl_pk")));
  // The row key ends in the automatic `mrowid`, so one invoice can hold the same article twice at
  // the same price and unit. The twin gets a key name of its own because index names must be
  // unique within a schema.
  t << faktorl << twin(faktorl, {}, s("aaaaabFaktorl_pk"));
  // An invoice's installments and its marketer's wage are figures of the
  // invoice's year; an installment is settled later (its state), in
  // whatever year it is paid.
  t << ofTheYearOf(table(s("tghest"), {autoNum(s("Id")), integer(s("fakid")), integer(s("shid")),
                                       dated(text(s("tarikh"), 10), DateForm::Day | DateForm::DayMask),
                                       dec(s("mablagh"), 20, 3), bit(s("state")), text(s("nov"), 15)}),
                   s("fakid"), s("faktor01"), s("fakcode"), {s("state")});
  // Unlike the installments above, no column is listed as changing later: the whole wage row is a
  // figure of the invoice's year.
  t << ofTheYearOf(table(s("M_Invoice_Marketer"), {autoNum(s("aKey")), integer(s("invoiceId")), integer(s("marketerId")),
                                                   money(s("wageAmount")), money(s("wagePercent")),
                                                   integer(s("calcKind"))}),
                   s("invoiceId"), s("faktor01"), s("fakcode"));
  // These are rates and not figures of an invoice, so no year is attached. `theDate` is a fixed
  // text without dated, so it is not bound to the date forms.
  t << table(s("M_Marketer_Percent"), {autoNum(s("aKey")), integer(s("articleId")), integer(s("marketerId")),
                                       money(s("percent")), money(s("amount")), fixed(s("theDate"), 19)});
  // `Kalacode` is the key, so an article has one discount row at most and a second insert is
  // refused. `res5float` holds whole numbers despite its name: 2.5 does not belong there.
  t << table(s("NRowDiscount"), {integer(s("Kalacode")), flt(s("rpercent")), text(s("res1str"), 50),
                                 text(s("res2str"), 20), flt(s("res3float")), flt(s("res4float")),
                                 integer(s("res5float"))},
             {s("Kalacode")});
  // Four tables of one shape: a column changed here changes in all of them.
  for (const char* name : {"NAutoRowSell", "NAutoRowBuy", "NAutoRowRevSell", "NAutoRowRevBuy"})
    t << table(s(name), {integer(s("Kalakey")), dec(s("tedad"), 13, 3), dec(s("AutoPrice"), 18, 3),
                         flt(s("AutoPercent")), integer(s("res1"))});
  // `VisitorID` is required but not declared unique here; `ID` tells two rows of one visitor
  // apart.
  t << table(s("VisitorList"), {autoNum(s("ID")), notNull(integer(s("VisitorID")))});
  t << table(s("pourcents"), {integer(s("articleId")), flt(s("pourcent")), flt(s("pourcent2")),
                              flt(s("pourMarketerUtilisezP2")), flt(s("liquidePartage"))});
}

}  // namespace schemadecl
