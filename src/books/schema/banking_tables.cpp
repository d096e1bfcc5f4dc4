// The banks, the cheques and transfers, the links of bank documents to the day
// book, and vouchers.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void bankingTables(QList<TableDef>& t) {
  const TableDef checkk = ofTheYear(table(
      s("checkk"), {autoNum(s("code")), integer(s("fakcode")), integer(s("faknum")), text(s("esmcode"), 60),
                    text(s("kind"), 7), text(s("shoomarehch"), 30), text(s("bank"), 60),
                    dated(text(s("tarikh"), 10), DateForm::Day | DateForm::DayMask),
                    text(s("sharh"), 60), text(s("shhesab"), 30), dec(s("mablaghch"), 18, 3),
                    momentOf(dated(text(s("tarikhvoorod"), 19), kMomentForms)), text(s("bankhesab"), 60), text(s("status"), 9),
                    text(s("ashkhas_table"), 8), text(s("f_ashkhas_table"), 6),
                    // A photo receipt's cheques and transfers name it.
                    naming(integer(s("kfakcode")), s("AFish"), s("FID"))}));
  t << checkk << twin(checkk, {s("code")});

  t << table(s("bank"), {autoNum(s("code")), text(s("Esmbank"), 60), text(s("shhesab"), 30), dec(s("moojodi"), 20, 3),
                         text(s("shoomarehch"), 30), zeroDefault(dec(s("initBalance"), 20, 3))});
  t << table(s("obank"), {text(s("esm"), 60), text(s("bank"), 60), text(s("shoomarehch"), 30), text(s("shhesab"), 30)});
  t << table(s("BankBalanceChg"),
             {autoNum(s("aKey")), integer(s("sandooghId")), integer(s("originId")), integer(s("otherId")),
              integer(s("ince_dec")), text(s("docNum"), 250)},
             {}, {cascadeTo(s("sandooghId"), s("sandoogh"), s("keylid"))});
  // The person, direction, amount, percent and net amount columns are written
  // by position.
  t << ofTheYear(table(s("bon"), {autoNum(s("code")), integer(s("fakcode")), integer(s("hcode")), text(s("esm"), 60),
                                  text(s("pardar"), 10), amount(s("mablagh")), flt(s("darsad")),
                                  amount(s("mablaghNet")),
                                  momentOf(dated(text(s("tarikhvoorod"), 19), kMomentForms))}));
}

}  // namespace schemadecl
