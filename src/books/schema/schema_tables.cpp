// The tables, indexes and views of the main database.
//
// Column order matters: several writers insert without a column list. Amount
// columns whose width is open hold three decimals; keys are whole numbers.

#include "books/schema/schema.h"

#include "books/stored_words.h"

namespace {

// Column builders.
ColumnDef autoNum(const QString& name) { return {name, ColType::AutoNumber}; }
ColumnDef integer(const QString& name) { return {name, ColType::Integer}; }
ColumnDef smallInt(const QString& name) { return {name, ColType::SmallInt}; }
ColumnDef text(const QString& name, int size) { return {name, ColType::Text, size}; }
ColumnDef fixed(const QString& name, int size) { return {name, ColType::FixedText, size}; }
ColumnDef memo(const QString& name) { return {name, ColType::Memo}; }
ColumnDef dec(const QString& name, int p, int s) { return {name, ColType::Decimal, 0, p, s}; }
ColumnDef money(const QString& name) { return {name, ColType::Money}; }
ColumnDef flt(const QString& name) { return {name, ColType::Float}; }
ColumnDef bit(const QString& name) { return {name, ColType::Bit}; }
ColumnDef guid(const QString& name) { return {name, ColType::Guid}; }
// An amount of open width: three decimals.
ColumnDef amount(const QString& name) { return dec(name, 20, 3); }

ColumnDef notNull(ColumnDef c) {
  c.notNull = true;
  return c;
}
ColumnDef withDefault(ColumnDef c, const QString& value) {
  c.defaultValue = value;
  return c;
}
ColumnDef zeroDefault(ColumnDef c) { return withDefault(std::move(c), QStringLiteral("0")); }

QString s(const char* text) { return QString::fromLatin1(text); }

TableDef table(const QString& name, QList<ColumnDef> columns, QStringList primaryKey = {},
               QList<ForeignKeyDef> foreignKeys = {}, const QString& primaryKeyName = {}) {
  TableDef t;
  t.name = name;
  t.columns = std::move(columns);
  t.primaryKey = std::move(primaryKey);
  t.primaryKeyName = primaryKeyName;
  t.foreignKeys = std::move(foreignKeys);
  return t;
}

ForeignKeyDef cascadeTo(const QString& column, const QString& refTable, const QString& refColumn) {
  return ForeignKeyDef{{column}, refTable, {refColumn}, true};
}

// The archive twin of a live table: same columns and widths, named with a
// leading "b". Keys that are autonumbers on the live table and move with
// their rows become plain integers on the twin.
TableDef twin(const TableDef& live, const QStringList& plainKeys = {}, const QString& primaryKeyName = {}) {
  TableDef t = live;
  t.name = QStringLiteral("b") + live.name;
  t.primaryKeyName = primaryKeyName;
  for (ColumnDef& c : t.columns)
    if (plainKeys.contains(c.name)) c.type = ColType::Integer;
  if (primaryKeyName.isEmpty()) t.primaryKey.clear();
  t.foreignKeys.clear();
  return t;
}

// ---------------------------------------------------------------- core tables

void coreTables(QList<TableDef>& t) {
  t << table(s("anbar"),
             {autoNum(s("cod")), text(s("kala"), 70), dec(s("tedad"), 13, 3), dec(s("ghymat"), 18, 3),
              text(s("vahed1"), 50), text(s("vahed2"), 50), dec(s("joz"), 13, 3), dec(s("kharab"), 10, 3),
              dec(s("saghf"), 10, 3), text(s("gooroh"), 60), dec(s("ghymatf"), 18, 3), text(s("anbarnum"), 30),
              text(s("barcode"), 50), flt(s("p2")), flt(s("p3")), flt(s("p4")), text(s("userCode"), 50),
              notNull(zeroDefault(integer(s("VATType")))), zeroDefault(flt(s("VATPercent"))),
              zeroDefault(integer(s("VATIncluded"))), text(s("sstid"), 13)});

  const TableDef faktor01 =
      table(s("faktor01"), {integer(s("fakcode")), text(s("kind"), 9), dec(s("faknum"), 15, 0), text(s("esmcode"), 60),
                            text(s("tarikh"), 19), dec(s("ghymatkolyfkh"), 18, 3), dec(s("naghd"), 18, 3),
                            dec(s("mondehfkh"), 18, 3), text(s("tozihat"), 200), dec(s("gn"), 18, 3),
                            integer(s("invIden")), integer(s("taxStatus")), zeroDefault(integer(s("billType")))});
  t << faktor01 << twin(faktor01);

  // The key columns of the row key cannot hold nulls on either engine.
  const TableDef faktorl = table(
      s("faktorl"),
      {notNull(integer(s("fakcode"))), dec(s("faknum"), 15, 0), text(s("kind"), 9), text(s("kala"), 70),
       dec(s("tedad"), 13, 3), dec(s("ghymat"), 18, 3), notNull(dec(s("ghymat_2"), 18, 3)), text(s("tarikh"), 19),
       dec(s("joz"), 13, 3), notNull(text(s("vahed"), 50)), text(s("anbarnum"), 30), notNull(integer(s("kalacode"))),
       text(s("esm"), 60), text(s("gooroh"), 60), autoNum(s("mrowid")), notNull(zeroDefault(money(s("rowDiscount")))),
       text(s("rowDesc"), 250), notNull(zeroDefault(money(s("rowWage")))),
       notNull(zeroDefault(money(s("rowWagePercent")))), zeroDefault(flt(s("VATPercentL"))),
       zeroDefault(integer(s("VATIncludedL"))), zeroDefault(flt(s("VATVal")))},
      {s("fakcode"), s("ghymat_2"), s("vahed"), s("kalacode"), s("mrowid")}, {}, s("aaaaaFaktorl_pk"));
  t << faktorl << twin(faktorl, {}, s("aaaaabFaktorl_pk"));

  const QList<ColumnDef> personColumns = {
      integer(s("code")),        text(s("esm"), 60),     dec(s("mondeh"), 20, 3),       text(s("phone"), 80),
      text(s("address"), 255),   text(s("gooroh"), 60),  text(s("tozihat"), 50),        text(s("ezamen"), 60),
      text(s("tozihatzamen"), 50), dec(s("saghf"), 16, 3), text(s("tarikh"), 19)};
  t << table(s("mashkhas"), personColumns, {s("code")});
  t << table(s("mashkhas2"), personColumns, {s("code")});

  const QList<ColumnDef> ledgerColumns = {integer(s("fchcode")), text(s("kind"), 1),   text(s("esmcode"), 60),
                                          text(s("tarikh"), 19),  text(s("sharh"), 255), flt(s("mondehf")),
                                          integer(s("PID")),      text(s("PK"), 1),      text(s("st"), 10)};
  const TableDef ashkhas = table(s("ashkhas"), ledgerColumns);
  const TableDef ashkhas2 = table(s("ashkhas2"), ledgerColumns);
  t << ashkhas << ashkhas2 << twin(ashkhas) << twin(ashkhas2);

  const TableDef sandoogh =
      table(s("sandoogh"), {autoNum(s("keylid")), amount(s("moojodi")), text(s("tarikh"), 19), text(s("amal"), 10),
                            memo(s("sharh")), amount(s("Bestankar_bdehkar")), text(s("nov"), 20),
                            text(s("karkard"), 10), text(s("code_karbar"), 60), text(s("B_darsad_other"), 100)});
  t << sandoogh << twin(sandoogh, {s("keylid")});

  const TableDef checkk = table(
      s("checkk"), {autoNum(s("code")), integer(s("fakcode")), integer(s("faknum")), text(s("esmcode"), 60),
                    text(s("kind"), 7), text(s("shoomarehch"), 30), text(s("bank"), 60), text(s("tarikh"), 10),
                    text(s("sharh"), 60), text(s("shhesab"), 30), dec(s("mablaghch"), 18, 3),
                    text(s("tarikhvoorod"), 19), text(s("bankhesab"), 60), text(s("status"), 9),
                    text(s("ashkhas_table"), 8), text(s("f_ashkhas_table"), 6), integer(s("kfakcode"))});
  t << checkk << twin(checkk, {s("code")});

  t << table(s("bank"), {autoNum(s("code")), text(s("Esmbank"), 60), text(s("shhesab"), 30), dec(s("moojodi"), 20, 3),
                         text(s("shoomarehch"), 30), zeroDefault(dec(s("initBalance"), 20, 3))});
  t << table(s("obank"), {text(s("esm"), 60), text(s("bank"), 60), text(s("shoomarehch"), 30), text(s("shhesab"), 30)});
  t << table(s("BankBalanceChg"),
             {autoNum(s("aKey")), integer(s("sandooghId")), integer(s("originId")), integer(s("otherId")),
              integer(s("ince_dec")), text(s("docNum"), 250)},
             {}, {cascadeTo(s("sandooghId"), s("sandoogh"), s("keylid"))});
  t << table(s("asandooghs"), {autoNum(s("akey")), text(s("sanname"), 60), amount(s("sanMj")),
                               zeroDefault(dec(s("initBalance"), 20, 3))});

  const TableDef hazineh =
      table(s("hazineh"), {integer(s("code")), text(s("kind"), 60), integer(s("fakcode")), amount(s("naghd")),
                           amount(s("mablagh")), text(s("tarikh"), 19), text(s("sharh"), 200), amount(s("gn")),
                           text(s("pardar"), 10)});
  t << hazineh << twin(hazineh);

  t << table(s("gooroh"), {autoNum(s("code")), text(s("kind"), 20), text(s("esm"), 60)});
  // The person, direction, amount, percent and net amount columns are written
  // by position.
  t << table(s("bon"), {autoNum(s("code")), integer(s("fakcode")), integer(s("hcode")), text(s("esm"), 60),
                        text(s("pardar"), 10), amount(s("mablagh")), flt(s("darsad")), amount(s("mablaghNet")),
                        text(s("tarikhvoorod"), 19)});
  t << table(s("tghest"), {autoNum(s("Id")), integer(s("fakid")), integer(s("shid")), text(s("tarikh"), 10),
                           dec(s("mablagh"), 20, 3), bit(s("state")), text(s("nov"), 15)});
  t << table(s("mes"), {autoNum(s("key")), text(s("tarikh"), 19), text(s("message"), 255), text(s("su"), 10)});

  t << table(s("WAshkhasKeys"), {autoNum(s("AKey"))});
  t << table(s("WNextFakID"), {autoNum(s("AKey"))});
  t << table(s("WNextHazinehID"), {autoNum(s("AKey"))});
  t << table(s("WSHNames"), {autoNum(s("shcode")), text(s("shname"), 60)});
  t << table(s("WFakNums"), {autoNum(s("akey")), dec(s("kharid"), 15, 0), dec(s("foorosh"), 15, 0),
                             dec(s("marjooeas"), 15, 0), dec(s("marjooebe"), 15, 0)});
  t << table(s("WDeletedRecords"),
             {text(s("tblName"), 50), text(s("FKey"), 50), text(s("SKey"), 100), text(s("Extra"), 255)});
  t << table(s("unos"), {autoNum(s("kno")), integer(s("czamin")), integer(s("chazineh")), integer(s("cmasaleh")),
                         integer(s("cvahed"))});
  t << table(s("anums"), {autoNum(s("akey")), text(s("ghabznum"), 30), text(s("faknums"), 30)});
  t << table(s("Pref_Mng"), {autoNum(s("tbl_id")), text(s("akey"), 20), text(s("aValue"), 255)});
}

// ------------------------------------------------ tax, VAT and fiscal years

void taxTables(QList<TableDef>& t) {
  t << table(s("VATInfo"), {autoNum(s("id")), text(s("vYear"), 4), dec(s("vVAT"), 18, 3), dec(s("vMuni"), 18, 3),
                            dec(s("vLimit"), 18, 3), integer(s("vConfirmed"))});
  t << table(s("TaxTable"), {autoNum(s("sn")), integer(s("invoiceIden")), fixed(s("invDateTime"), 19),
                             guid(s("uuqid")), text(s("referenceNO"), 100), zeroDefault(integer(s("uploadStatus"))),
                             fixed(s("uploadDateTime"), 19), text(s("errStr"), 255), text(s("infoStr"), 255)});
  t << table(s("TaxReturnInvoice"), {integer(s("invoiceIdenReturn")), integer(s("invoiceIdenSell"))},
             {s("invoiceIdenReturn")});
  t << table(s("PersonExtraInfo"),
             {autoNum(s("aKey")), integer(s("personId")), integer(s("cityId")), integer(s("personKind")),
              integer(s("buyerKind")), text(s("economicCode"), 60), text(s("nationalCode"), 20),
              text(s("phoneCityCode"), 10), text(s("phoneNO"), 30), text(s("personAddress"), 60),
              text(s("postalCode"), 20), text(s("nationalCodeInDate"), 19), text(s("initialName"), 60),
              text(s("lastName"), 60), text(s("branchCode"), 10)},
             {}, {cascadeTo(s("personId"), s("mashkhas"), s("code"))});
  t << table(s("yourInfo"),
             {autoNum(s("aKey")), text(s("companyName"), 255), text(s("oldEconomicNo"), 20),
              text(s("newEconomicNo"), 30), text(s("nationalCode"), 20), text(s("taxPayerType"), 5),
              text(s("postalCode"), 20), text(s("country"), 255), text(s("telCode"), 10), text(s("telNo"), 60),
              text(s("faxNo"), 60), text(s("registrationNo"), 20), text(s("hozeh"), 10), text(s("address"), 255),
              integer(s("ShahrCode")), integer(s("EdareKolCode")), text(s("UserName"), 60), integer(s("Band")),
              integer(s("SabteNam")), text(s("moadyName"), 255), integer(s("Tabeiat")), text(s("mobileNO"), 22)});
  t << table(s("Province"), {integer(s("provinceId")), text(s("proviceName"), 50)}, {s("provinceId")});
  t << table(s("City"), {integer(s("CityId")), integer(s("provinceId")), text(s("CityName"), 50)}, {s("CityId")},
             {cascadeTo(s("provinceId"), s("Province"), s("provinceId"))});
  t << table(s("mainOffices"), {integer(s("EdareKolCode")), text(s("EdareKolName"), 255), text(s("oldEconomicNo"), 20),
                                integer(s("ostanCode"))},
             {s("EdareKolCode")});

  t << table(s("NYYearInfo"),
             {autoNum(s("aKey")), text(s("yearName"), 10), text(s("startDate"), 19), integer(s("isActive"))});
  const ForeignKeyDef ofYear = cascadeTo(s("yearId"), s("NYYearInfo"), s("aKey"));
  t << table(s("NYInvenVal"),
             {autoNum(s("aKey")), integer(s("yearId")), integer(s("kalaId")), dec(s("theCount"), 13, 3),
              dec(s("avgBuyPrice"), 18, 3)},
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
  t << table(s("NYFirstLogIn"), {autoNum(s("aKey")), text(s("loginDate"), 19)});
}

// ------------------------------------ photo studio, construction, restaurant

void editionTables(QList<TableDef>& t) {
  t << table(s("AFish"),
             {autoNum(s("FID")), text(s("FNum"), 30), text(s("tarikhv"), 10), text(s("saatv"), 8),
              text(s("shakhs"), 50), text(s("KHF"), 10), text(s("tarikht"), 10), text(s("saatt"), 8),
              money(s("ghymatkol")), money(s("pish")), money(s("naghd")), money(s("gn")), money(s("c_heck")),
              money(s("takhfif")), text(s("makan"), 100), text(s("pic"), 110), text(s("tozihat"), 200),
              text(s("perother"), 6), text(s("tanjam"), 10), text(s("sanjam"), 8), text(s("tel_mob"), 50),
              text(s("archive_no"), 75), integer(s("invIden")), integer(s("taxStatus")),
              zeroDefault(integer(s("billType")))});
  t << table(s("AFishDet"), {autoNum(s("FDID")), integer(s("FID")), integer(s("KalaID")), flt(s("tedad")),
                             text(s("vahed"), 50), flt(s("joz")), money(s("ghymat")), money(s("Ghymat2")),
                             text(s("BW"), 30), text(s("Andazeh"), 30), zeroDefault(flt(s("VATPercentL"))),
                             zeroDefault(integer(s("VATIncludedL"))), zeroDefault(flt(s("VATVal")))});
  t << table(s("AMasraf"), {autoNum(s("MID")), text(s("Tarikh"), 10), text(s("Saat"), 8), integer(s("KalaID")),
                            flt(s("tedad")), text(s("Vahed"), 50), flt(s("joz")), money(s("ghymat")),
                            text(s("sharh"), 100), integer(s("FID"))});
  // The fifth column is written 0 by the built-in rows and read by nothing.
  t << table(s("ANovAn"), {integer(s("kalaid")), text(s("nov"), 60), text(s("andazeh"), 30),
                           dec(s("ghymat"), 18, 3), dec(s("res1"), 18, 3)});
  t << table(s("AAshkhas"), {text(s("esm"), 60)});
  t << table(s("AMakan"), {text(s("makan"), 255)});

  t << table(s("uprj"), {autoNum(s("ProID")), text(s("PrMo"), 50), text(s("Pname"), 60), text(s("tarikh"), 10),
                         text(s("tozihat"), 200), integer(s("vaheds"))});
  t << table(s("ushoraka"), {integer(s("prjid")), integer(s("shid")), flt(s("darsad"))});
  t << table(s("uzamin"),
             {integer(s("fakcode")), integer(s("pid")), text(s("kind"), 9), dec(s("faknum"), 15, 0),
              text(s("esmcode"), 60), text(s("tarikh"), 10), dec(s("naghd"), 18, 3), text(s("tozihat"), 60),
              dec(s("gn"), 18, 3), integer(s("code")), money(s("price")), text(s("vahed"), 20),
              text(s("tarikhv"), 19), flt(s("takhfif")), dec(s("mondeh"), 18, 3), flt(s("sizel")), flt(s("sizew"))});
  t << table(s("umasaleh"),
             {integer(s("fakcode")), integer(s("pid")), text(s("kind"), 9), flt(s("faknum")), text(s("esm"), 60),
              integer(s("code")), text(s("tarikh"), 10), text(s("tarikhv"), 19), flt(s("ghymatkoly")),
              flt(s("naghd")), flt(s("mondeh")), text(s("tozihat"), 60), flt(s("gn")), flt(s("takhfif")),
              text(s("bakhsh"), 50)});
  t << table(s("UMsList"), {integer(s("fcode")), integer(s("pid")), flt(s("faknun")), text(s("kind"), 9),
                            text(s("mname"), 60), flt(s("s_ize")), flt(s("price")), text(s("tarikhv"), 19),
                            text(s("tarikh"), 10), text(s("vahed"), 20)});
  t << table(s("uhazineh"),
             {integer(s("scode")), integer(s("pid")), text(s("name"), 60), text(s("pardar"), 7), text(s("esm"), 60),
              dec(s("code"), 15, 0), text(s("tarikh"), 10), text(s("tarikhv"), 19), flt(s("num")),
              text(s("vahed"), 20), dec(s("price"), 18, 3), dec(s("naghd"), 18, 3), dec(s("gn"), 18, 3),
              dec(s("mondeh"), 18, 3), text(s("tozihat"), 60), dec(s("takhfif"), 18, 3), flt(s("s_ize")),
              text(s("bakhsh"), 50)});
  t << table(s("utrans"), {autoNum(s("TID")), integer(s("fPID")), integer(s("topid")), text(s("toname"), 60),
                           text(s("kind"), 6), text(s("mname"), 60), flt(s("tsize")), text(s("tvahed"), 20),
                           flt(s("tprice")), text(s("tarikh"), 10), text(s("tarikhv"), 19), smallInt(s("rid")),
                           text(s("bakhsh"), 50)});
  t << table(s("uvaheds"), {autoNum(s("VID")), integer(s("FID")), integer(s("KID")), integer(s("PID")),
                            text(s("Vname"), 60), text(s("Vmo"), 50), dec(s("Vsize"), 18, 3), text(s("V_Vahed"), 20),
                            memo(s("VTozihat")), dec(s("Price"), 18, 3), flt(s("kprice"))});
  t << table(s("uvhfak"), {integer(s("fid")), integer(s("pid")), text(s("kind"), 9), text(s("esm"), 60),
                           integer(s("ecode")), flt(s("fnum")), text(s("tarikh"), 10), text(s("tarikhv"), 19),
                           flt(s("ghymatkoly")), flt(s("naghd")), flt(s("mondeh")), text(s("tozihat"), 60),
                           flt(s("gn")), flt(s("takhfif"))});

  const QList<ColumnDef> kitchen = {autoNum(s("TId")),  integer(s("kid")), text(s("tarikh"), 10), text(s("saat"), 8),
                                    flt(s("tedad")),    money(s("ghymat")), text(s("sharh"), 60)};
  t << table(s("RTrans"), kitchen) << table(s("RZaye"), kitchen);
}

// ------------------------------------------- marketers, SMS and the others

void auxiliaryTables(QList<TableDef>& t) {
  t << table(s("M_Invoice_Marketer"), {autoNum(s("aKey")), integer(s("invoiceId")), integer(s("marketerId")),
                                       money(s("wageAmount")), money(s("wagePercent")), integer(s("calcKind"))});
  t << table(s("M_Marketer_Percent"), {autoNum(s("aKey")), integer(s("articleId")), integer(s("marketerId")),
                                       money(s("percent")), money(s("amount")), fixed(s("theDate"), 19)});
  t << table(s("SList"), {autoNum(s("aKey")), integer(s("userKey")), notNull(text(s("theName"), 50)),
                          text(s("descr"), 255), integer(s("res1")), flt(s("res2")), text(s("res3"), 15),
                          text(s("res4"), 15), text(s("res5"), 10), text(s("res6"), 10), integer(s("res7")),
                          flt(s("res8"))});
  t << table(s("SMembers"),
             {autoNum(s("aKey")),       integer(s("userKey")),     integer(s("listKey")),    text(s("memName"), 60),
              bit(s("sex")),            text(s("memMobiles"), 255), text(s("birthdate"), 10), text(s("emails"), 100),
              text(s("maryStatus"), 15), text(s("maryDate"), 10),  text(s("favorits"), 255), text(s("descr"), 255),
              text(s("groupClass"), 100), text(s("tels"), 255),    text(s("tel1"), 50),      text(s("tel2"), 50),
              text(s("tel3"), 50),      text(s("mobile1"), 25),    text(s("mobile2"), 50),   text(s("mobile3"), 50),
              integer(s("res1")),       text(s("res2"), 60),       text(s("res3"), 10),      text(s("res4"), 255),
              text(s("res5"), 10),      text(s("res6"), 100),      text(s("res7"), 10),      text(s("res8"), 100),
              text(s("res9"), 100),     integer(s("res10")),       flt(s("res11")),          flt(s("res12")),
              integer(s("res13")),      text(s("res14"), 50)},
             {}, {cascadeTo(s("listKey"), s("SList"), s("aKey"))});
  t << table(s("NRowDiscount"), {integer(s("Kalacode")), flt(s("rpercent")), text(s("res1str"), 50),
                                 text(s("res2str"), 20), flt(s("res3float")), flt(s("res4float")),
                                 integer(s("res5float"))},
             {s("Kalacode")});
  for (const char* name : {"NAutoRowSell", "NAutoRowBuy", "NAutoRowRevSell", "NAutoRowRevBuy"})
    t << table(s(name), {integer(s("Kalakey")), dec(s("tedad"), 13, 3), dec(s("AutoPrice"), 18, 3),
                         flt(s("AutoPercent")), integer(s("res1"))});
  t << table(s("NConsumerPrice"), {autoNum(s("Akey")), integer(s("Kalakey")), flt(s("ConsumerPrice")),
                                   text(s("tozihat"), 255), flt(s("res1")), flt(s("res2")), text(s("res3"), 100),
                                   text(s("res4"), 100)});
  t << table(s("NPerAccounts"), {autoNum(s("key")), integer(s("pkey")), text(s("bankname"), 255),
                                 text(s("accnumber"), 255), text(s("ownername"), 200), text(s("tozihat"), 255),
                                 text(s("res1"), 100), text(s("res2"), 100), text(s("res3"), 100),
                                 text(s("res4"), 100)});
  // Kind is as wide on both engines, wide enough for every kind either wrote.
  t << table(s("ConvertorDocs"), {autoNum(s("ID")), notNull(integer(s("DocID"))), notNull(text(s("Kind"), 50))});
  t << table(s("VisitorList"), {autoNum(s("ID")), notNull(integer(s("VisitorID")))});
  // Read by the ledger upload only; nothing here writes them.
  t << table(s("livreCompte"), {autoNum(s("id")), text(s("laDate"), 10), text(s("leTemps"), 8)});
  t << table(s("pourcents"), {integer(s("articleId")), flt(s("pourcent")), flt(s("pourcent2")),
                              flt(s("pourMarketerUtilisezP2")), flt(s("liquidePartage"))});
}

QList<TableDef> buildTables() {
  QList<TableDef> t;
  coreTables(t);
  taxTables(t);
  editionTables(t);
  auxiliaryTables(t);
  return t;
}

// -------------------------------------------------------------------- indexes

QList<IndexDef> buildIndexes() {
  auto ix = [](const char* name, const char* table, QStringList columns, bool unique) {
    return IndexDef{s(name), s(table), std::move(columns), unique};
  };
  QList<IndexDef> i;
  // Names that documents use as keys.
  i << ix("ix_anbar_kala_anbarnum", "anbar", {s("kala"), s("anbarnum")}, true);
  i << ix("ix_mashkhas_esm", "mashkhas", {s("esm")}, true);
  i << ix("ix_mashkhas2_esm", "mashkhas2", {s("esm")}, true);
  i << ix("ix_bank_Esmbank", "bank", {s("Esmbank")}, true);
  // The default rows inserted without a key rely on these to stay single.
  i << ix("ix_gooroh_kind_esm", "gooroh", {s("kind"), s("esm")}, true);
  i << ix("ix_obank_esm_bank", "obank", {s("esm"), s("bank")}, true);
  // A second log row of the same deleted row is how a delete learns that
  // another user was first.
  i << ix("ix_WDeletedRecords", "WDeletedRecords", {s("tblName"), s("FKey"), s("SKey")}, true);
  i << ix("ix_PrefKey", "Pref_Mng", {s("akey")}, true);
  i << ix("ix_invIden_faktor01", "faktor01", {s("invIden")}, true);
  i << ix("ix_VATInfoYear", "VATInfo", {s("vYear")}, true);
  i << ix("ix_invoiceIden_taxtbl", "TaxTable", {s("invoiceIden")}, false);
  i << ix("ix_invDateTime_taxtbl", "TaxTable", {s("invDateTime")}, false);
  i << ix("ix_uuqid_taxtbl", "TaxTable", {s("uuqid")}, true);
  i << ix("ix_referenceNO_taxtbl", "TaxTable", {s("referenceNO")}, false);
  i << ix("ix_TaxReturn_UQ_Sell", "TaxReturnInvoice", {s("invoiceIdenSell")}, true);
  i << ix("ix_YearName", "NYYearInfo", {s("yearName")}, true);
  i << ix("ix_invIden_AFish", "AFish", {s("invIden")}, true);
  i << ix("ix_MarketerPercent", "M_Marketer_Percent", {s("articleId"), s("marketerId")}, true);
  i << ix("ix_ConvertorDocs_DocID", "ConvertorDocs", {s("DocID"), s("Kind")}, true);
  i << ix("ix_VisitorList_VisID", "VisitorList", {s("VisitorID")}, true);
  return i;
}

// ---------------------------------------------------------------------- views

// A stored word as an SQL literal inside a view's text. Views cannot take
// bound values; these words are the program's own constants.
QString lit(const QString& word) {
  QString w = word;
  w.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + w + QLatin1Char('\'');
}

QString invoiceRowColumns(const QString& ghymat, const QString& ghymat2) {
  return QStringLiteral(
             "fakcode, faknum, kind, kala, tedad, %1 AS ghymat, %2 AS ghymat_2, tarikh, joz, vahed, anbarnum, "
             "kalacode, esm, gooroh, mrowid, rowDiscount")
      .arg(ghymat, ghymat2);
}

// Invoice rows with the price the tax reports use in ghymat_2: purchases
// carry their price in ghymat, purchase returns in ghymat_2. Opening and
// carried stock are no purchases.
QString vFaktorlTTMS(const Dialect&) {
  using namespace words;
  return QStringLiteral(
             "SELECT %1 FROM faktorl WHERE kind NOT IN (%4, %5) "
             "UNION ALL SELECT %2 FROM faktorl WHERE kind = %4 AND esm NOT IN (%6, %7) "
             "UNION ALL SELECT %3 FROM faktorl WHERE kind = %5")
      .arg(invoiceRowColumns(s("ghymat"), s("ghymat_2")), invoiceRowColumns(s("ghymat"), s("ghymat")),
           invoiceRowColumns(s("ghymat_2"), s("ghymat_2")), lit(invoicePurchase()), lit(invoicePurchaseReturn()),
           lit(personOpeningStock()), lit(personNewFiscalYear()));
}

// Invoice rows of one direction with the buyer's or seller's tax identity,
// only of invoices that carry the VAT pseudo-row. The rates are the view's
// own.
QString ttmsView(const Dialect& d, bool sale) {
  using namespace words;
  const QString first = sale ? invoiceSale() : invoicePurchase();
  const QString second = sale ? invoiceSalesReturn() : invoicePurchaseReturn();
  const QString price = sale ? QStringLiteral("CASE WHEN a.kind = %1 THEN a.ghymat_2 ELSE a.ghymat END")
                             : QStringLiteral("CASE WHEN a.kind = %1 THEN a.ghymat ELSE a.ghymat_2 END");
  const QString p = QStringLiteral("((%1) * a.tedad - a.rowDiscount)").arg(price.arg(lit(first)));
  const QString vat = d.round(p + QStringLiteral(" * 0.06"), 0);
  const QString muni = d.round(p + QStringLiteral(" * 0.02"), 0);
  return QStringLiteral(
             "SELECT a.kalacode AS articleID, a.kala AS Article, "
             "CASE WHEN a.kind = %1 THEN 0 ELSE 1 END AS sellReturn, "
             "%2 AS PourPrice, %3 AS VAT, %4 AS municipalTax, %2 + %3 + %4 AS total, "
             "a.esm AS personName, b.code AS personCode, b.phone AS phone, b.address AS address, "
             "b.tozihat AS Desc_introducer, c.aKey AS aKey, c.cityId AS cityId, c.personKind + 1 AS personKind, "
             "c.buyerKind%5 AS buyerKind, c.economicCode AS economicCode, c.nationalCode AS nationalCode, "
             "c.phoneCityCode AS phoneCityCode, c.phoneNO AS phoneNO, c.personAddress AS personAddress, "
             "c.postalCode AS postalCode, c.cityName AS cityName, c.provinceId AS provinceId, "
             "c.proviceName AS proviceName, c.cityId AS area, a.tarikh AS tarikh, a.fakcode AS fakcode, "
             "c.nationalCodeInDate AS nationalCodeInDate "
             "FROM faktorl a LEFT JOIN mashkhas b ON a.esm = b.esm "
             "LEFT JOIN vPersonExtraInfo c ON b.code = c.personId "
             "WHERE a.kala <> %6 AND a.kind IN (%1, %7) "
             "AND EXISTS (SELECT 1 FROM faktorl v WHERE v.fakcode = a.fakcode AND v.kala = %6)")
      .arg(lit(first), p, vat, muni, sale ? QStringLiteral(" + 1") : QString(), lit(articleVat()), lit(second));
}

// Kitchen moves and waste: quantity and value without sign, the quantity in
// second units where the article has a ratio (null where its ratio is 0).
QString kitchenView(const Dialect& d, const QString& table, bool withDirection) {
  QString direction;
  if (withDirection)
    direction = QStringLiteral("CASE WHEN t.tedad <= 0 THEN %1 ELSE %2 END AS nov, ")
                    .arg(lit(words::kitchenReturn()), lit(words::toKitchen()));
  const QString t2 = QStringLiteral("CASE WHEN t.tedad >= 0 THEN %1 ELSE %2 END AS t2")
                         .arg(d.round(QStringLiteral("t.tedad / NULLIF(n.joz, 0)"), 2),
                              d.round(QStringLiteral("-t.tedad / NULLIF(n.joz, 0)"), 2));
  return QStringLiteral(
             "SELECT t.TId AS TId, t.tarikh AS tarikh, t.saat AS saat, t.kid AS Kid, n.kala AS Kala, "
             "n.anbarnum AS anbarnum, n.joz AS joz, n.gooroh AS gooroh, "
             "CASE WHEN t.tedad >= 0 THEN t.tedad ELSE -t.tedad END AS t1, %1%2, t.ghymat AS ghymat, "
             "CASE WHEN t.tedad >= 0 THEN t.ghymat * t.tedad ELSE -t.ghymat * t.tedad END AS gkol, "
             "t.sharh AS Sharh FROM %3 t INNER JOIN anbar n ON t.kid = n.cod")
      .arg(direction, t2, table);
}

QString soodView(const Dialect& d) {
  using namespace words;
  const QString month = d.left(QStringLiteral("tarikh"), 7);
  auto part = [&](const QString& amount, const QString& tag, const QString& from) {
    return QStringLiteral("SELECT %1 AS g, %2 AS t, %3 AS tbl FROM %4").arg(amount, month, lit(tag), from);
  };
  const QString expense = QStringLiteral(" WHERE pardar = ") + lit(pardarExpense());
  const QString income = QStringLiteral(" WHERE pardar = ") + lit(pardarIncome());
  return QStringList{part(s("-ghymat * tedad"), soodWaste(), s("RZaye")),
                     part(s("-ghymat * tedad"), soodKitchen(), s("RTrans")),
                     part(s("-mablagh"), soodExpense(), s("hazineh") + expense),
                     part(s("-mablagh"), soodExpenseArchived(), s("bhazineh") + expense),
                     part(s("mablagh"), soodIncome(), s("hazineh") + income),
                     part(s("mablagh"), soodIncomeArchived(), s("bhazineh") + income)}
      .join(QStringLiteral(" UNION ALL "));
}

QList<ViewDef> buildViews() {
  auto fixedText = [](const char* sql) { return [sql](const Dialect&) { return s(sql); }; };
  QList<ViewDef> v;
  v << ViewDef{s("vFaktorl__TTMS"), vFaktorlTTMS};
  v << ViewDef{s("vFaktorlTotalB_S_BR"),
               fixedText("SELECT *, ghymat_2 * tedad - rowDiscount AS totalPrice FROM vFaktorl__TTMS")};
  v << ViewDef{s("vFaktorlTotalSR"),
               fixedText("SELECT *, ghymat * tedad - rowDiscount AS totalPrice FROM vFaktorl__TTMS")};
  v << ViewDef{s("vPersonExtraInfo"),
               fixedText("SELECT a.*, b.CityName AS cityName, c.provinceId AS provinceId, c.proviceName AS proviceName "
                         "FROM PersonExtraInfo a INNER JOIN City b ON a.cityId = b.CityId "
                         "INNER JOIN Province c ON b.provinceId = c.provinceId")};
  v << ViewDef{s("vPersonExtraInfo2"),
               fixedText("SELECT * FROM PersonExtraInfo INNER JOIN mashkhas ON mashkhas.code = PersonExtraInfo.personId")};
  v << ViewDef{s("vFaktor01Tax"),
               fixedText("SELECT * FROM faktor01 a INNER JOIN TaxTable b ON a.invIden = b.invoiceIden")};
  v << ViewDef{s("vTTMS"), [](const Dialect& d) { return ttmsView(d, true); }};
  v << ViewDef{s("vTTMS_buy"), [](const Dialect& d) { return ttmsView(d, false); }};
  v << ViewDef{s("VMasraf"),
               fixedText("SELECT AMasraf.MID, AMasraf.Tarikh, AMasraf.Saat, AMasraf.KalaID, anbar.kala, AMasraf.tedad, "
                         "AMasraf.Vahed, AMasraf.joz, AMasraf.ghymat, AMasraf.sharh, anbar.gooroh, AMasraf.FID "
                         "FROM AMasraf INNER JOIN anbar ON AMasraf.KalaID = anbar.cod")};
  v << ViewDef{s("VTranskala"),
               fixedText("SELECT AFishDet.FDID, AFishDet.FID, AFish.FNum, AFish.tarikhv, AFish.tarikht, AFish.saatt, "
                         "AFish.perother, AFish.shakhs, AFishDet.KalaID, anbar.kala, AFishDet.tedad, AFishDet.vahed, "
                         "AFishDet.joz, AFishDet.ghymat AS ghymat, AFishDet.Ghymat2 AS ghymat2, "
                         "AFishDet.Ghymat2 * AFishDet.tedad - AFishDet.ghymat * AFishDet.tedad AS sood, AFishDet.BW, "
                         "AFishDet.Andazeh, anbar.gooroh, AFish.KHF, AFish.tanjam, AFish.sanjam, AFish.saatv, "
                         "AFishDet.VATPercentL, AFishDet.VATIncludedL, AFishDet.VATVal "
                         "FROM AFishDet INNER JOIN anbar ON AFishDet.KalaID = anbar.cod "
                         "INNER JOIN AFish ON AFishDet.FID = AFish.FID")};
  v << ViewDef{s("RVTRans"), [](const Dialect& d) { return kitchenView(d, s("RTrans"), true); }};
  v << ViewDef{s("RVZaye"), [](const Dialect& d) { return kitchenView(d, s("RZaye"), false); }};
  v << ViewDef{s("RVSood1"), soodView};
  return v;
}

}  // namespace

const QList<TableDef>& schemaTables() {
  static const QList<TableDef> tables = buildTables();
  return tables;
}

const QList<IndexDef>& schemaIndexes() {
  static const QList<IndexDef> indexes = buildIndexes();
  return indexes;
}

const QList<ViewDef>& schemaViews() {
  static const QList<ViewDef> views = buildViews();
  return views;
}
