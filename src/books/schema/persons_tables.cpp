// The persons, their tax identities with the provinces, cities and tax offices,
// their bank accounts and the SMS lists.
// Declared here by owner; the schema creates them in its creation order
// (schema_tables.cpp).

#include "books/schema/table_builders.h"

namespace schemadecl {

// The definitions are only appended to the caller's list here; no database is touched until
// createSchema turns each one into SQL. A table that others refer to is appended ahead of them:
// mashkhas before PersonExtraInfo, Province before City, SList before SMembers.
void personsTables(QList<TableDef>& t) {
  // A person's `tarikh` is the moment of the last posting on the account (of
  // its save, for a new one).
  const QList<ColumnDef> personColumns = {
      integer(s("code")),        text(s("esm"), 60),     dec(s("mondeh"), 20, 3),       text(s("phone"), 80),
      text(s("address"), 255),   text(s("gooroh"), 60),  text(s("tozihat"), 50),        text(s("ezamen"), 60),
      text(s("tozihatzamen"), 50), dec(s("saghf"), 16, 3),
      momentOf(dated(text(s("tarikh"), 19), kMomentForms | DateForm::Empty))};
  // mashkhas and mashkhas2 are built from the same column list, so a change to personColumns
  // alters the declaration of both. Their key is a declared integer and not an autonumber.
  t << table(s("mashkhas"), personColumns, {s("code")});
  t << table(s("mashkhas2"), personColumns, {s("code")});
  // With no key listed, createTableSql makes the autonumber aKey the whole key. Nothing in this
  // definition keeps personId unique, and cityId has no foreign key, so a number absent from City
  // is not refused by it.
  t << table(s("PersonExtraInfo"),
             {autoNum(s("aKey")), integer(s("personId")), integer(s("cityId")), integer(s("personKind")),
              integer(s("buyerKind")), text(s("economicCode"), 60), text(s("nationalCode"), 20),
              text(s("phoneCityCode"), 10), text(s("phoneNO"), 30), text(s("personAddress"), 60),
              text(s("postalCode"), 20), dated(text(s("nationalCodeInDate"), 19), kMomentForms | DateForm::Empty), text(s("initialName"), 60),
              text(s("lastName"), 60), text(s("branchCode"), 10)},
             {}, {cascadeTo(s("personId"), s("mashkhas"), s("code"))});
  t << table(s("Province"), {integer(s("provinceId")), text(s("proviceName"), 50)}, {s("provinceId")});
  // Deleting a province deletes its cities with it. The chain ends there, because PersonExtraInfo
  // holds its cityId without a reference.
  t << table(s("City"), {integer(s("CityId")), integer(s("provinceId")), text(s("CityName"), 50)}, {s("CityId")},
             {cascadeTo(s("provinceId"), s("Province"), s("provinceId"))});
  // ostanCode is declared without a foreign key, so rows here neither need a matching Province nor
  // go away with one.
  t << table(s("mainOffices"), {integer(s("EdareKolCode")), text(s("EdareKolName"), 255), text(s("oldEconomicNo"), 20),
                                integer(s("ostanCode"))},
             {s("EdareKolCode")});
  // theName is the one column declared notNull, which gives NOT NULL in the CREATE statement and
  // makes columnBounds report it as required.
  t << table(s("SList"), {autoNum(s("aKey")), integer(s("userKey")), notNull(text(s("theName"), 50)),
                          text(s("descr"), 255), integer(s("res1")), flt(s("res2")), text(s("res3"), 15),
                          text(s("res4"), 15), text(s("res5"), 10), text(s("res6"), 10), integer(s("res7")),
                          flt(s("res8"))});
  // A member row belongs to one list through listKey and is deleted with that list. The two date
  // columns also accept the empty mask of an edit, so code reading them must not expect a real day
  // in every row.
  t << table(s("SMembers"),
             {autoNum(s("aKey")),       integer(s("userKey")),     integer(s("listKey")),    text(s("memName"), 60),
              bit(s("sex")),            text(s("memMobiles"), 255), dated(text(s("birthdate"), 10), DateForm::Day | DateForm::DayMask | DateForm::Empty), text(s("emails"), 100),
              text(s("maryStatus"), 15), dated(text(s("maryDate"), 10), DateForm::Day | DateForm::DayMask | DateForm::Empty),  text(s("favorits"), 255), text(s("descr"), 255),
              text(s("groupClass"), 100), text(s("tels"), 255),    text(s("tel1"), 50),      text(s("tel2"), 50),
              text(s("tel3"), 50),      text(s("mobile1"), 25),    text(s("mobile2"), 50),   text(s("mobile3"), 50),
              integer(s("res1")),       text(s("res2"), 60),       text(s("res3"), 10),      text(s("res4"), 255),
              text(s("res5"), 10),      text(s("res6"), 100),      text(s("res7"), 10),      text(s("res8"), 100),
              text(s("res9"), 100),     integer(s("res10")),       flt(s("res11")),          flt(s("res12")),
              integer(s("res13")),      text(s("res14"), 50)},
             {}, {cascadeTo(s("listKey"), s("SList"), s("aKey"))});
  // pkey carries no foreign key, so the database removes nothing here by cascade when a row of
  // another table is deleted.
  t << table(s("NPerAccounts"), {autoNum(s("key")), integer(s("pkey")), text(s("bankname"), 255),
                                 text(s("accnumber"), 255), text(s("ownername"), 200), text(s("tozihat"), 255),
                                 text(s("res1"), 100), text(s("res2"), 100), text(s("res3"), 100),
                                 text(s("res4"), 100)});
}

}  // namespace schemadecl
