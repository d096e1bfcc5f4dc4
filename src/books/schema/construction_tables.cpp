// The construction edition: projects, partners, deals, materials, expenses,
// transfers and units.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

// Each statement appends finished definitions to the caller's list; no database is touched here.
// Builders read from the inside out: the inner call makes the column and the outer ones mark it,
// as in momentOf(dated(text(...))). The names are the stored ones, odd spellings such as `faknun`
// included, so changing one here parts it from books already written.
void constructionTables(QList<TableDef>& t) {
  // The counter row itself is not made here: rebuildDefaultRows has makeCounterRows put it in,
  // past the numbers the documents already hold.
  t << table(s("unos"), {autoNum(s("kno")), integer(s("czamin")), integer(s("chazineh")), integer(s("cmasaleh")),
                         integer(s("cvahed"))});

  // `tarikh` is bound to the day forms but carries no momentOf, and the table stands outside
  // ofTheYear: a project is not a row of one year.
  t << table(s("uprj"), {autoNum(s("ProID")), text(s("PrMo"), 50), text(s("Pname"), 60), dated(text(s("tarikh"), 10), kDayForms),
                         text(s("tozihat"), 200), integer(s("vaheds"))});
  // No key is declared, so this definition alone does not keep out a second row of the same
  // `prjid` and `shid`.
  t << table(s("ushoraka"), {integer(s("prjid")), integer(s("shid")), flt(s("darsad"))});
  // The deals and a materials deal's lines carry the deal's entry moment
  // (`tarikhv`), which their settlement checked; `tarikh` is the date typed
  // on the document, a text.
  t << ofTheYear(table(
           s("uzamin"),
           {integer(s("fakcode")), integer(s("pid")), text(s("kind"), 9), documentNumber(dec(s("faknum"), 15, 0)),
            text(s("esmcode"), 60), dated(text(s("tarikh"), 10), kDayForms), dec(s("naghd"), 18, 3), text(s("tozihat"), 60),
            dec(s("gn"), 18, 3), integer(s("code")), money(s("price")), text(s("vahed"), 20),
            momentOf(dated(text(s("tarikhv"), 19), kMomentForms)), flt(s("takhfif")), dec(s("mondeh"), 18, 3), flt(s("sizel")),
            flt(s("sizew"))}));
  // The document number is a floating column here and a decimal in `uzamin`; documentNumber holds
  // both to whole numbers, so 12 passes and 12.5 is refused as NotWhole.
  t << ofTheYear(table(
           s("umasaleh"),
           {integer(s("fakcode")), integer(s("pid")), text(s("kind"), 9), documentNumber(flt(s("faknum"))), text(s("esm"), 60),
            integer(s("code")), dated(text(s("tarikh"), 10), kDayForms), momentOf(dated(text(s("tarikhv"), 19), kMomentForms)), flt(s("ghymatkoly")),
            flt(s("naghd")), flt(s("mondeh")), text(s("tozihat"), 60), flt(s("gn")), flt(s("takhfif")),
            text(s("bakhsh"), 50)}));
  t << ofTheYear(table(s("UMsList"), {integer(s("fcode")), integer(s("pid")), documentNumber(flt(s("faknun"))), text(s("kind"), 9),
                                      text(s("mname"), 60), flt(s("s_ize")), flt(s("price")),
                                      momentOf(dated(text(s("tarikhv"), 19), kMomentForms)), dated(text(s("tarikh"), 10), kDayForms),
                                      text(s("vahed"), 20)}));
  // A decimal of 18 digits with 3 places leaves 15 before the point, and a value is judged after
  // rounding to its places: 12.3456 counts as 12.346.
  t << ofTheYear(table(
           s("uhazineh"),
           {integer(s("scode")), integer(s("pid")), text(s("name"), 60), text(s("pardar"), 7), text(s("esm"), 60),
            dec(s("code"), 15, 0), dated(text(s("tarikh"), 10), kDayForms), momentOf(dated(text(s("tarikhv"), 19), kMomentForms)), documentNumber(flt(s("num"))),
            text(s("vahed"), 20), dec(s("price"), 18, 3), dec(s("naghd"), 18, 3), dec(s("gn"), 18, 3),
            dec(s("mondeh"), 18, 3), text(s("tozihat"), 60), dec(s("takhfif"), 18, 3), flt(s("s_ize")),
            text(s("bakhsh"), 50)}));
  // A materials transfer posts to no book and belongs to no year: its dates
  // are stored as typed.
  t << table(s("utrans"), {autoNum(s("TID")), integer(s("fPID")), integer(s("topid")), text(s("toname"), 60),
                           text(s("kind"), 6), text(s("mname"), 60), flt(s("tsize")), text(s("tvahed"), 20),
                           flt(s("tprice")), dated(text(s("tarikh"), 10), kDayForms), dated(text(s("tarikhv"), 19), kMomentForms), smallInt(s("rid")),
                           text(s("bakhsh"), 50), integer(s("pairid"))});
  // `Price` is rounded to 3 places while `kprice` is floating: 10 divided by 3 becomes 3.333 in
  // the first and keeps a double's precision in the second.
  t << table(s("uvaheds"), {autoNum(s("VID")), integer(s("FID")), integer(s("KID")), integer(s("PID")),
                            text(s("Vname"), 60), text(s("Vmo"), 50), dec(s("Vsize"), 18, 3), text(s("V_Vahed"), 20),
                            memo(s("VTozihat")), dec(s("Price"), 18, 3), flt(s("kprice"))});
  // The amounts are floating here, so sums of them are not exact (0.1 + 0.2 is not quite 0.3):
  // compare them with a tolerance, not for equality.
  t << ofTheYear(table(s("uvhfak"), {integer(s("fid")), integer(s("pid")), text(s("kind"), 9), text(s("esm"), 60),
                                     integer(s("ecode")), documentNumber(flt(s("fnum"))), dated(text(s("tarikh"), 10), kDayForms),
                                     momentOf(dated(text(s("tarikhv"), 19), kMomentForms)), flt(s("ghymatkoly")), flt(s("naghd")),
                                     flt(s("mondeh")), text(s("tozihat"), 60), flt(s("gn")), flt(s("takhfif"))}));
}

}  // namespace schemadecl
