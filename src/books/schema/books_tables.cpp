// The accounting core's tables: the person ledgers, the day book, the cash box,
// the key tables and the deletion log, the settings of the installation, VAT
// rates, the tax-terminal queue, the business's own details and the fiscal
// years.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

void booksTables(QList<TableDef>& t) {
  // A ledger row of an invoice's entry names the invoice; the statement's
  // archive writes the empty date in its summary rows.
  const QList<ColumnDef> ledgerColumns = {naming(integer(s("fchcode")), s("faktor01"), s("fakcode"), s("kind"), {s("k")}),
                                          text(s("kind"), 1),   text(s("esmcode"), 60),
                                          momentOf(dated(text(s("tarikh"), 19), kMomentForms | DateForm::DayMask)),
                                          text(s("sharh"), 255), flt(s("mondehf")),
                                          integer(s("PID")),      text(s("PK"), 1),
                                          dated(text(s("st"), 10), DateForm::Day | DateForm::DayMask)};
  const TableDef ashkhas = ofTheYear(table(s("ashkhas"), ledgerColumns));
  const TableDef ashkhas2 = ofTheYear(table(s("ashkhas2"), ledgerColumns));
  t << ashkhas << ashkhas2 << twin(ashkhas) << twin(ashkhas2);

  const TableDef sandoogh = ofTheYear(
      table(s("sandoogh"), {autoNum(s("keylid")), amount(s("moojodi")), momentOf(dated(text(s("tarikh"), 19), kMomentForms | DateForm::MomentMask)),
                            text(s("amal"), 10),
                            memo(s("sharh")), amount(s("Bestankar_bdehkar")), text(s("nov"), 20),
                            text(s("karkard"), 10), text(s("code_karbar"), 60), text(s("B_darsad_other"), 100)}));
  t << sandoogh << twin(sandoogh, {s("keylid")});
  t << table(s("asandooghs"), {autoNum(s("akey")), text(s("sanname"), 60), amount(s("sanMj")),
                               zeroDefault(dec(s("initBalance"), 20, 3))});
  t << table(s("mes"), {autoNum(s("key")), dated(text(s("tarikh"), 19), DateForm::Moment), text(s("message"), 255), text(s("su"), 10)});

  t << table(s("WAshkhasKeys"), {autoNum(s("AKey"))});
  t << table(s("WNextFakID"), {autoNum(s("AKey"))});
  t << table(s("WNextHazinehID"), {autoNum(s("AKey"))});
  t << table(s("WSHNames"), {autoNum(s("shcode")), text(s("shname"), 60)});
  t << table(s("WFakNums"), {autoNum(s("akey")), dec(s("kharid"), 15, 0), dec(s("foorosh"), 15, 0),
                             dec(s("marjooeas"), 15, 0), dec(s("marjooebe"), 15, 0)});
  t << table(s("WDeletedRecords"),
             {text(s("tblName"), 50), text(s("FKey"), 50), text(s("SKey"), 100), text(s("Extra"), 255)});
  t << table(s("Pref_Mng"), {autoNum(s("tbl_id")), text(s("akey"), 20), text(s("aValue"), 255)});
  t << table(s("VATInfo"), {autoNum(s("id")), dated(text(s("vYear"), 4), DateForm::Year), dec(s("vVAT"), 18, 3), dec(s("vMuni"), 18, 3),
                            dec(s("vLimit"), 18, 3), integer(s("vConfirmed"))});
  t << table(s("TaxTable"), {autoNum(s("sn")), integer(s("invoiceIden")), dated(fixed(s("invDateTime"), 19), kMomentForms),
                             guid(s("uuqid")), text(s("referenceNO"), 100), zeroDefault(integer(s("uploadStatus"))),
                             fixed(s("uploadDateTime"), 19), text(s("errStr"), 255), text(s("infoStr"), 255)});
  t << table(s("TaxReturnInvoice"), {integer(s("invoiceIdenReturn")), integer(s("invoiceIdenSell"))},
             {s("invoiceIdenReturn")});
  t << table(s("yourInfo"),
             {autoNum(s("aKey")), text(s("companyName"), 255), text(s("oldEconomicNo"), 20),
              text(s("newEconomicNo"), 30), text(s("nationalCode"), 20), text(s("taxPayerType"), 5),
              text(s("postalCode"), 20), text(s("country"), 255), text(s("telCode"), 10), text(s("telNo"), 60),
              text(s("faxNo"), 60), text(s("registrationNo"), 20), text(s("hozeh"), 10), text(s("address"), 255),
              integer(s("ShahrCode")), integer(s("EdareKolCode")), text(s("UserName"), 60), integer(s("Band")),
              integer(s("SabteNam")), text(s("moadyName"), 255), integer(s("Tabeiat")), text(s("mobileNO"), 22)});

  t << table(s("NYYearInfo"),
             {autoNum(s("aKey")), text(s("yearName"), 10), dated(text(s("startDate"), 19), DateForm::Moment | DateForm::FirstYearStart), integer(s("isActive"))});
  t << table(s("NYFirstLogIn"), {autoNum(s("aKey")), dated(text(s("loginDate"), 19), DateForm::Moment)});
  // Kind is as wide on both engines, wide enough for every kind either wrote.
  t << table(s("ConvertorDocs"), {autoNum(s("ID")), notNull(integer(s("DocID"))), notNull(text(s("Kind"), 50))});
  // Read by the ledger upload only; nothing here writes them.
  t << table(s("livreCompte"), {autoNum(s("id")), text(s("laDate"), 10), text(s("leTemps"), 8)});
}

}  // namespace schemadecl
