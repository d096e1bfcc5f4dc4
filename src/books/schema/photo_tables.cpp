// The photo studio: receipts, their rows, consumption, print kinds, and the
// receipt counters.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void photoTables(QList<TableDef>& t) {
  // The dates and times of a receipt's work and delivery, typed or left as the
  // edits' empty masks.
  const DateForms kOptionalDay = DateForm::Day | DateForm::DayMask | DateForm::Empty;
  const DateForms kOptionalTime =
      DateForm::Time | DateForm::ShortTime | DateForm::ShortTimeMask | DateForm::Empty;
  t << table(s("anums"), {autoNum(s("akey")), text(s("ghabznum"), 30), text(s("faknums"), 30)});
  // A receipt settled later (photo/later_settlement.h) has its settled
  // amounts set in the year it is paid in.
  t << ofTheYear(table(s("AFish"),
             {autoNum(s("FID")), text(s("FNum"), 30), momentOf(dated(text(s("tarikhv"), 10), kDayForms), MomentPart::Date),
              momentOf(dated(text(s("saatv"), 8), kTimeForms), MomentPart::Time),
              text(s("shakhs"), 50), text(s("KHF"), 10), dated(text(s("tarikht"), 10), kOptionalDay), dated(text(s("saatt"), 8), kOptionalTime),
              money(s("ghymatkol")), money(s("pish")), money(s("naghd")), money(s("gn")), money(s("c_heck")),
              money(s("takhfif")), text(s("makan"), 100), text(s("pic"), 110), text(s("tozihat"), 200),
              text(s("perother"), 6), dated(text(s("tanjam"), 10), kOptionalDay), dated(text(s("sanjam"), 8), kOptionalTime), text(s("tel_mob"), 50),
              text(s("archive_no"), 75), integer(s("invIden")), integer(s("taxStatus")),
              zeroDefault(integer(s("billType")))}),
                 {s("pish"), s("naghd"), s("gn"), s("c_heck"), s("takhfif")});
  // A receipt's lines hold its figures: they belong to its year.
  t << ofTheYearOf(table(s("AFishDet"), {autoNum(s("FDID")), integer(s("FID")), integer(s("KalaID")), flt(s("tedad")),
                                         text(s("vahed"), 50), flt(s("joz")), money(s("ghymat")), money(s("Ghymat2")),
                                         text(s("BW"), 30), text(s("Andazeh"), 30), zeroDefault(flt(s("VATPercentL"))),
                                         zeroDefault(integer(s("VATIncludedL"))), zeroDefault(flt(s("VATVal")))}),
                   s("FID"), s("AFish"), s("FID"));
  // Consumables and gifts moved out of stock (or back) at a checked moment,
  // its date and time apart.
  t << ofTheYear(table(s("AMasraf"), {autoNum(s("MID")), momentOf(dated(text(s("Tarikh"), 10), kDayForms), MomentPart::Date),
                                      momentOf(dated(text(s("Saat"), 8), kTimeForms), MomentPart::Time),
                                      integer(s("KalaID")), flt(s("tedad")), text(s("Vahed"), 50), flt(s("joz")),
                                      money(s("ghymat")), text(s("sharh"), 100), integer(s("FID"))}));
  // The service price list: one row per service, type and size (a unique
  // index), the last sale-side price and the last purchase-side price per
  // first unit.
  t << table(s("ANovAn"), {integer(s("kalaid")), text(s("nov"), 60), text(s("andazeh"), 30),
                           dec(s("ghymat"), 18, 3), dec(s("ghk"), 18, 3)});
  t << table(s("AAshkhas"), {text(s("esm"), 60)});
  t << table(s("AMakan"), {text(s("makan"), 255)});
}

}  // namespace schemadecl
