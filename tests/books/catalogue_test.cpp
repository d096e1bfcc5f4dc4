// The schema as the engines build it: both engines alike, every declared piece
// present, archive twins shaped as their live tables, reserved-looking column
// names usable without quotes.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "books/schema/schema.h"
#include "schema_test_support.h"
#include "support/test_transactions.h"

namespace {

// Gives the names in the order of the declaration, folded to lower case. readCatalogue is compared
// with this list as it stands, so both the spelling of a name and its position count.
QStringList declaredColumns(const TableDef& t) {
  QStringList names;
  // PostgreSQL folds unquoted names to lower case while SQLite keeps the spelling of the CREATE
  // statement, so `KalaID` is compared as `kalaid` on both.
  for (const ColumnDef& c : t.columns) names << c.name.toLower();
  return names;
}

// Column name, type and width as the engine reports them.
QStringList columnShapes(Database& db, const QString& table) {
  // One string per column, in table order, starting with the column name and a space. What follows
  // the name differs between the engines, so shapes can be compared only within one engine. A
  // table that does not exist gives an empty list, not an error.
  QStringList out;
  if (db.isSQLite()) {
    QSqlQuery q = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"),
                           {table.toLower()});
    while (q.next())
      out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString().toLower(), q.value(1).toString(),
                                               q.value(2).toString(), q.value(3).toString());
  } else {
    // current_schema() keeps a table of the same name in another schema from mixing its columns
    // into the result. The order of ordinal_position matters because callers compare the lists
    // position by position.
    QSqlQuery q = db.query(QStringLiteral(
                               "SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                               "numeric_scale, is_nullable, column_default FROM information_schema.columns "
                               "WHERE table_schema=current_schema() AND table_name=? ORDER BY ordinal_position"),
                           {table.toLower()});
    while (q.next()) {
      QStringList parts;
      // The bound 7 is the number of columns in the SELECT above and must change with it. A null,
      // such as the length of a numeric column, becomes an empty string and keeps its place, so
      // the parts of two shapes still line up.
      for (int i = 0; i < 7; ++i) parts << q.value(i).toString();
      out << parts.join(QLatin1Char(' '));
    }
  }
  return out;
}

// The tables of the books and the columns each must have, in their order,
// written out here apart from the code's declaration, as the documents of the
// data name them: a column the declaration loses, renames or moves fails the
// test even where the declaration and the database agree. Where the list of a
// table leaves a column unnamed (the middle of `bon`, the fourth text of
// `WDeletedRecords`), the columns named keep their order around it.
const QList<QPair<QString, QStringList>> kBookTables = {
      {"AAshkhas", {"esm"}},
      {"AFish", {"FID", "FNum", "tarikhv", "saatv", "shakhs", "KHF", "tarikht", "saatt", "ghymatkol", "pish", "naghd", "gn", "c_heck", "takhfif", "makan", "pic", "tozihat", "perother", "tanjam", "sanjam", "tel_mob", "archive_no", "invIden", "taxStatus", "billType"}},
      {"AFishDet", {"FDID", "FID", "KalaID", "tedad", "vahed", "joz", "ghymat", "Ghymat2", "BW", "Andazeh", "VATPercentL", "VATIncludedL", "VATVal"}},
      {"AMakan", {"makan"}},
      {"AMasraf", {"MID", "Tarikh", "Saat", "KalaID", "tedad", "Vahed", "joz", "ghymat", "sharh", "FID"}},
      {"anbar", {"cod", "kala", "tedad", "ghymat", "vahed1", "vahed2", "joz", "kharab", "saghf", "gooroh", "ghymatf", "anbarnum", "barcode", "p2", "p3", "p4", "userCode", "VATType", "VATPercent", "VATIncluded", "sstid"}},
      {"ANovAn", {"kalaid", "nov", "andazeh", "ghymat"}},
      {"anums", {"akey", "ghabznum", "faknums"}},
      {"asandooghs", {"akey", "sanname", "sanMj", "initBalance"}},
      {"ashkhas", {"fchcode", "kind", "esmcode", "tarikh", "sharh", "mondehf", "PID", "PK", "st"}},
      {"ashkhas2", {"fchcode", "kind", "esmcode", "tarikh", "sharh", "mondehf", "PID", "PK", "st"}},
      {"bank", {"code", "Esmbank", "shhesab", "moojodi", "shoomarehch", "initBalance"}},
      {"BankBalanceChg", {"aKey", "sandooghId", "originId", "otherId", "ince_dec", "docNum"}},
      {"bashkhas", {"fchcode", "kind", "esmcode", "tarikh", "sharh", "mondehf", "PID", "PK", "st"}},
      {"bashkhas2", {"fchcode", "kind", "esmcode", "tarikh", "sharh", "mondehf", "PID", "PK", "st"}},
      {"bcheckk", {"code", "fakcode", "faknum", "esmcode", "kind", "shoomarehch", "bank", "tarikh", "sharh", "shhesab", "mablaghch", "tarikhvoorod", "bankhesab", "status", "ashkhas_table", "f_ashkhas_table", "kfakcode"}},
      {"bfaktor01", {"fakcode", "kind", "faknum", "esmcode", "tarikh", "ghymatkolyfkh", "naghd", "mondehfkh", "tozihat", "gn", "invIden", "taxStatus", "billType"}},
      {"bfaktorl", {"fakcode", "faknum", "kind", "kala", "tedad", "ghymat", "ghymat_2", "tarikh", "joz", "vahed", "anbarnum", "kalacode", "esm", "gooroh", "mrowid", "rowDiscount", "rowDesc", "rowWage", "rowWagePercent", "VATPercentL", "VATIncludedL", "VATVal"}},
      {"bhazineh", {"code", "kind", "fakcode", "naghd", "mablagh", "tarikh", "sharh", "gn", "pardar"}},
      {"bon", {"code", "fakcode", "hcode", "tarikhvoorod"}},
      {"bsandoogh", {"keylid", "moojodi", "tarikh", "amal", "sharh", "Bestankar_bdehkar", "nov", "karkard", "code_karbar", "B_darsad_other"}},
      {"checkk", {"code", "fakcode", "faknum", "esmcode", "kind", "shoomarehch", "bank", "tarikh", "sharh", "shhesab", "mablaghch", "tarikhvoorod", "bankhesab", "status", "ashkhas_table", "f_ashkhas_table", "kfakcode"}},
      {"City", {"CityId", "provinceId", "CityName"}},
      {"ConvertorDocs", {"ID", "DocID", "Kind"}},
      {"faktor01", {"fakcode", "kind", "faknum", "esmcode", "tarikh", "ghymatkolyfkh", "naghd", "mondehfkh", "tozihat", "gn", "invIden", "taxStatus", "billType"}},
      {"faktorl", {"fakcode", "faknum", "kind", "kala", "tedad", "ghymat", "ghymat_2", "tarikh", "joz", "vahed", "anbarnum", "kalacode", "esm", "gooroh", "mrowid", "rowDiscount", "rowDesc", "rowWage", "rowWagePercent", "VATPercentL", "VATIncludedL", "VATVal"}},
      {"gooroh", {"code", "kind", "esm"}},
      {"hazineh", {"code", "kind", "fakcode", "naghd", "mablagh", "tarikh", "sharh", "gn", "pardar"}},
      {"livreCompte", {"id", "laDate", "leTemps"}},
      {"M_Invoice_Marketer", {"aKey", "invoiceId", "marketerId", "wageAmount", "wagePercent", "calcKind"}},
      {"M_Marketer_Percent", {"aKey", "articleId", "marketerId", "percent", "amount", "theDate"}},
      {"mainOffices", {"EdareKolCode", "EdareKolName", "oldEconomicNo", "ostanCode"}},
      {"mashkhas", {"code", "esm", "mondeh", "phone", "address", "gooroh", "tozihat", "ezamen", "tozihatzamen", "saghf", "tarikh"}},
      {"mashkhas2", {"code", "esm", "mondeh", "phone", "address", "gooroh", "tozihat", "ezamen", "tozihatzamen", "saghf", "tarikh"}},
      {"mes", {"key", "tarikh", "message", "su"}},
      {"NAutoRowBuy", {"Kalakey", "tedad", "AutoPrice", "AutoPercent", "res1"}},
      {"NAutoRowRevBuy", {"Kalakey", "tedad", "AutoPrice", "AutoPercent", "res1"}},
      {"NAutoRowRevSell", {"Kalakey", "tedad", "AutoPrice", "AutoPercent", "res1"}},
      {"NAutoRowSell", {"Kalakey", "tedad", "AutoPrice", "AutoPercent", "res1"}},
      {"NConsumerPrice", {"Akey", "Kalakey", "ConsumerPrice", "tozihat", "res1", "res2", "res3", "res4"}},
      {"NPerAccounts", {"key", "pkey", "bankname", "accnumber", "ownername", "tozihat", "res1", "res2", "res3", "res4"}},
      {"NRowDiscount", {"Kalacode", "rpercent", "res1str", "res2str", "res3float", "res4float", "res5float"}},
      {"NYBanks", {"aKey", "yearId", "bankId", "amount"}},
      {"NYCashHolders", {"aKey", "yearId", "holderId", "amount"}},
      {"NYFirstLogIn", {"aKey", "loginDate"}},
      {"NYInvenVal", {"aKey", "yearId", "kalaId", "theCount", "avgBuyPrice"}},
      {"NYOldTotals", {"aKey", "yearId", "sell", "retSell", "buy", "retBuy", "expense", "income", "checkIn_init", "checkIn_end", "checkOut_init", "checkOut_end", "debit_init", "debit_end", "credit_init", "credit_end", "give_vat", "give_muni", "get_vat", "get_muni", "sell_khadamat", "retSell_khadamat", "buy_khadamat", "retBuy_khadamat", "discount_give", "discount_get"}},
      {"NYYearInfo", {"aKey", "yearName", "startDate", "isActive"}},
      {"obank", {"esm", "bank", "shoomarehch", "shhesab"}},
      {"PersonExtraInfo", {"aKey", "personId", "cityId", "personKind", "buyerKind", "economicCode", "nationalCode", "phoneCityCode", "phoneNO", "personAddress", "postalCode", "nationalCodeInDate", "initialName", "lastName", "branchCode"}},
      {"pourcents", {"articleId", "pourcent", "pourcent2", "pourMarketerUtilisezP2", "liquidePartage"}},
      {"Pref_Mng", {"tbl_id", "akey", "aValue"}},
      {"Province", {"provinceId", "proviceName"}},
      {"RTrans", {"TId", "kid", "tarikh", "saat", "tedad", "ghymat", "sharh"}},
      {"RZaye", {"TId", "kid", "tarikh", "saat", "tedad", "ghymat", "sharh"}},
      {"sandoogh", {"keylid", "moojodi", "tarikh", "amal", "sharh", "Bestankar_bdehkar", "nov", "karkard", "code_karbar", "B_darsad_other"}},
      {"SList", {"aKey", "userKey", "theName", "descr", "res1", "res2", "res3", "res4", "res5", "res6", "res7", "res8"}},
      {"SMembers", {"aKey", "userKey", "listKey", "memName", "sex", "memMobiles", "birthdate", "emails", "maryStatus", "maryDate", "favorits", "descr", "groupClass", "tels", "tel1", "tel2", "tel3", "mobile1", "mobile2", "mobile3", "res1", "res2", "res3", "res4", "res5", "res6", "res7", "res8", "res9", "res10", "res11", "res12", "res13", "res14"}},
      {"TaxReturnInvoice", {"invoiceIdenReturn", "invoiceIdenSell"}},
      {"TaxTable", {"sn", "invoiceIden", "invDateTime", "uuqid", "referenceNO", "uploadStatus", "uploadDateTime", "errStr", "infoStr"}},
      {"tghest", {"Id", "fakid", "shid", "tarikh", "mablagh", "state", "nov"}},
      {"uhazineh", {"scode", "pid", "name", "pardar", "esm", "code", "tarikh", "tarikhv", "num", "vahed", "price", "naghd", "gn", "mondeh", "tozihat", "takhfif", "s_ize", "bakhsh"}},
      {"umasaleh", {"fakcode", "pid", "kind", "faknum", "esm", "code", "tarikh", "tarikhv", "ghymatkoly", "naghd", "mondeh", "tozihat", "gn", "takhfif", "bakhsh"}},
      {"UMsList", {"fcode", "pid", "faknun", "kind", "mname", "s_ize", "price", "tarikhv", "tarikh", "vahed"}},
      {"unos", {"kno", "czamin", "chazineh", "cmasaleh", "cvahed"}},
      {"uprj", {"ProID", "PrMo", "Pname", "tarikh", "tozihat", "vaheds"}},
      {"ushoraka", {"prjid", "shid", "darsad"}},
      {"utrans", {"TID", "fPID", "topid", "toname", "kind", "mname", "tsize", "tvahed", "tprice", "tarikh", "tarikhv", "rid", "bakhsh", "pairid"}},
      {"uvaheds", {"VID", "FID", "KID", "PID", "Vname", "Vmo", "Vsize", "V_Vahed", "VTozihat", "Price", "kprice"}},
      {"uvhfak", {"fid", "pid", "kind", "esm", "ecode", "fnum", "tarikh", "tarikhv", "ghymatkoly", "naghd", "mondeh", "tozihat", "gn", "takhfif"}},
      {"uzamin", {"fakcode", "pid", "kind", "faknum", "esmcode", "tarikh", "naghd", "tozihat", "gn", "code", "price", "vahed", "tarikhv", "takhfif", "mondeh", "sizel", "sizew"}},
      {"VATInfo", {"id", "vYear", "vVAT", "vMuni", "vLimit", "vConfirmed"}},
      {"VisitorList", {"ID", "VisitorID"}},
      {"WAshkhasKeys", {"AKey"}},
      {"WDeletedRecords", {"tblName", "FKey", "SKey"}},
      {"WFakNums", {"akey", "kharid", "foorosh", "marjooeas", "marjooebe"}},
      {"WNextFakID", {"AKey"}},
      {"WNextHazinehID", {"AKey"}},
      {"WSHNames", {"shcode", "shname"}},
      {"yourInfo", {"aKey", "companyName", "oldEconomicNo", "newEconomicNo", "nationalCode", "taxPayerType", "postalCode", "country", "telCode", "telNo", "faxNo", "registrationNo", "hozeh", "address", "ShahrCode", "EdareKolCode", "UserName", "Band", "SabteNam", "moadyName", "Tabeiat", "mobileNO"}},
};

// `want` appears in `have` in its order, other columns of `have` between.
bool inOrder(const QStringList& have, const QStringList& want) {
  // A single forward walk: `at` never goes back, which is what makes the order count. With have
  // {a, b, c}, want {a, c} matches at 0, skips b and matches at 2. Want {c, a} matches c at 2,
  // then finds no a after it and gives false. Only `want` is folded to lower case here, so `have`
  // must already be.
  int at = 0;
  for (const QString& c : want) {
    while (at < have.size() && have.at(at) != c.toLower()) ++at;
    // The search loop stops either on a match or at the end of `have`; reaching the end means that
    // the wanted column is absent or stands before one already matched.
    if (at == have.size()) return false;
    // Stepping past the match keeps one column of `have` from serving two entries of `want`.
    ++at;
  }
  // An empty `want` also ends here, so a table listed with no columns would pass on its presence
  // alone.
  return true;
}

}  // namespace

// Both engines must build the same tables (columns in order), views (result
// columns in order) and named indexes; a change made for one engine only
// fails here.
TEST(SchemaCatalogue, BothEnginesBuildTheSameCatalogue) {
  // GTEST_SKIP returns from the test, so neither database below is created when the PostgreSQL
  // engine is to be skipped.
  if (skipEngine(Engine::PostgreSQL)) GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
  // This test needs both engines at the same time, so it is a plain TEST holding two databases of
  // its own and not a TEST_P that runs once for each engine.
  FreshDatabase lite(Engine::SQLite);
  FreshDatabase pg(Engine::PostgreSQL);
  const Catalogue a = readCatalogue(lite.db());
  const Catalogue b = readCatalogue(pg.db());

  // The table names are compared first because the loop below walks only the tables of SQLite; a
  // table that PostgreSQL alone has is caught by this line.
  EXPECT_EQ(a.columns.keys(), b.columns.keys());
  // For a table missing on PostgreSQL, value() gives an empty list, so the comparison fails with
  // the table's name in the message.
  for (auto it = a.columns.begin(); it != a.columns.end(); ++it)
    EXPECT_EQ(it.value(), b.columns.value(it.key())) << "table " << it.key().toStdString();
  EXPECT_EQ(a.views, b.views);
  // The catalogue holds views by name only, so the result columns are read from each database
  // separately. A view that renames or moves a column on one engine passes the comparison of names
  // and fails here.
  for (const QString& v : a.views)
    EXPECT_EQ(resultColumns(lite.db(), v), resultColumns(pg.db(), v)) << "view " << v.toStdString();
  // Indexes are compared by name. What an index does is tested further down, by the rows it
  // refuses.
  EXPECT_EQ(a.indexes, b.indexes);
}

// Adds nothing to EngineTest; the separate type gives these tests their own suite name, which
// TEST_P and the instantiation below share.
class SchemaTest : public EngineTest {};

// Compares in both directions: each declared table must have exactly its declared columns, and the
// database may hold no table or view beyond the declaration. The expectations do not stop the
// test, so one run reports all the tables that differ.
TEST_P(SchemaTest, NewDatabaseHoldsExactlyTheDeclaredSchema) {
  const Catalogue have = readCatalogue(db());
  QStringList declaredTables;
  for (const TableDef& t : schemaTables()) {
    declaredTables << t.name.toLower();
    // A declared table that was not built gives an empty list here and fails under its own name,
    // before the list of all tables is compared.
    EXPECT_EQ(have.columns.value(t.name.toLower()), declaredColumns(t)) << "table " << t.name.toStdString();
  }
  // The declaration keeps its own order of tables, while the catalogue's keys are compared as an
  // ordered list, so the declared names are sorted first.
  std::sort(declaredTables.begin(), declaredTables.end());
  // Equality, not containment: a table built without being declared fails here.
  EXPECT_EQ(have.columns.keys(), declaredTables);

  QStringList declaredViews;
  for (const ViewDef& v : schemaViews()) declaredViews << v.name.toLower();
  std::sort(declaredViews.begin(), declaredViews.end());
  EXPECT_EQ(have.views, declaredViews);

  // Only presence is asked of the indexes, unlike tables and views, so the catalogue may hold
  // further ones without failing this test.
  for (const IndexDef& i : schemaIndexes())
    EXPECT_TRUE(have.indexes.contains(i.name.toLower())) << "index " << i.name.toStdString();
  for (const TableDef& t : schemaTables()) {
    // Tables whose declaration gives no name to the primary key are passed over, since there is no
    // name to look up.
    if (!t.primaryKeyName.isEmpty()) {
      EXPECT_TRUE(have.indexes.contains(t.primaryKeyName.toLower())) << "key " << t.primaryKeyName.toStdString();
    }
  }
}

// Tables of the program's own beyond the books' (a day book's records) are the
// declaration's business; every table of the books must be there.
TEST_P(SchemaTest, NewDatabaseHoldsEveryTableAndColumnOfTheBooks) {
  // The expected columns come from kBookTables and not from schemaTables(), so this check does not
  // change along with the declaration.
  const Catalogue have = readCatalogue(db());
  for (const auto& [table, columns] : kBookTables) {
    // A missing table ends the test at once, while a column problem below is only recorded and the
    // remaining tables are still checked.
    ASSERT_TRUE(have.columns.contains(table.toLower())) << table.toStdString();
    const QStringList got = have.columns.value(table.toLower());
    // inOrder accepts columns that the list does not name, so adding a column to a table does not
    // fail here; losing, renaming or swapping a named one does.
    EXPECT_TRUE(inOrder(got, columns)) << table.toStdString() << ": " << got.join(',').toStdString();
  }
}

// Rows move between a live table and its twin with "insert ... select *", so
// the twin must have the same columns, types and widths. Only the keys that
// are autonumbers on the live table and travel with their rows differ.
TEST_P(SchemaTest, ArchiveTwinsHaveTheShapeOfTheirLiveTables) {
  // `code` is the key of checkk and `keylid` that of sandoogh. Their definitions may differ on the
  // twin because there the value arrives with the row and is not handed out by the table.
  const QStringList plainKeysOnTwin = {QStringLiteral("code"), QStringLiteral("keylid")};
  for (const char* live : {"faktor01", "faktorl", "checkk", "hazineh", "ashkhas", "ashkhas2", "sandoogh"}) {
    const QString name = QString::fromLatin1(live);
    QStringList a = columnShapes(db(), name);
    // The twin's name is the live name with a `b` in front, so `faktorl` is compared with
    // `bfaktorl`. A live table added to this list needs a twin named the same way.
    QStringList b = columnShapes(db(), QStringLiteral("b") + name);
    // Shapes of a missing table are empty, and two empty lists would compare as equal, so the live
    // table must first be shown to exist.
    ASSERT_FALSE(a.isEmpty()) << live;
    // Has to stop the test: the loop below indexes both lists with the same `i`.
    ASSERT_EQ(a.size(), b.size()) << live;
    // Compared by position because "insert ... select *" pairs columns by position and not by
    // name; two swapped columns would put values into the wrong fields.
    for (int i = 0; i < a.size(); ++i) {
      // Takes the text up to the first space, which columnShapes makes the column name.
      const QString column = a[i].section(QLatin1Char(' '), 0, 0);
      // The table is tested as well as the column, because hazineh also has a column `code`, and
      // that one must have the same shape on its twin.
      if ((name == QLatin1String("checkk") || name == QLatin1String("sandoogh")) && plainKeysOnTwin.contains(column))
        continue;
      EXPECT_EQ(a[i], b[i]) << live;
    }
  }
}

// Takes a row of each autonumbered table through the whole round trip of live table, twin and live
// table again, and then looks at what the key counter does after the highest key is deleted. The
// steps build on each other: the cheque deleted near the end is the one that came back from the
// archive.
TEST_P(SchemaTest, ArchivedRowsComeBackWithTheirKeysAndKeysAreNotReused) {
  Database& d = db();
  // A cheque and a journal row go to the archive and back.
  const qint64 cheque = d.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO checkk (esmcode,kind,mablaghch,status) VALUES (?,?,?,?)"),
      {QStringLiteral("a"), QStringLiteral("k"), 10, QStringLiteral("s")}, QStringLiteral("code"));
  // The last argument names the key column whose new value is returned; the test keeps that value
  // to find the same row again after each move.
  const qint64 journal = d.insertReturningKey(planted, QStringLiteral("INSERT INTO sandoogh (amal,Bestankar_bdehkar) VALUES (?,?)"),
                                              {QStringLiteral("x"), 5}, QStringLiteral("keylid"));
  for (const auto& [table, key, value] : {std::tuple{QStringLiteral("checkk"), QStringLiteral("code"), cheque},
                                          std::tuple{QStringLiteral("sandoogh"), QStringLiteral("keylid"), journal}}) {
    // The copy and the delete share one transaction, so the row is never committed as being in
    // both tables or in neither.
    TestTransaction tx(d);
    // `%1` is the table and `%2` its key, giving "INSERT INTO bcheckk SELECT * FROM checkk WHERE
    // code=?". The key travels as an ordinary value, so the twin must accept a key chosen
    // elsewhere.
    d.exec(planted, QStringLiteral("INSERT INTO b%1 SELECT * FROM %1 WHERE %2=?").arg(table, key), {value});
    d.exec(planted, QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, key), {value});
    // The archive's placeholder key lives in the twin too.
    d.exec(planted, QStringLiteral("INSERT INTO b%1 (%2) VALUES (-1)").arg(table, key));
    tx.commit();
    TestTransaction back(d);
    // Selecting by key brings back the one row and leaves the placeholder -1 in the twin. The
    // twin's own copy of the row also stays, as nothing here deletes it.
    d.exec(planted, QStringLiteral("INSERT INTO %1 SELECT * FROM b%1 WHERE %2=?").arg(table, key), {value});
    // This insert names its key explicitly, and PostgreSQL does not advance a sequence for such an
    // insert. The dialect supplies the statement to run afterwards, or an empty string when there
    // is none, and it runs inside the same transaction as the insert.
    const QString after = d.dialect().afterExplicitKey(table, key);
    if (!after.isEmpty()) d.execRaw(after);
    back.commit();
    // Looking the row up by its old key shows that it came back under that key and was not given a
    // new one.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(table, key), {value}).toInt(), 1);
  }
  // The highest cheque is deleted: its key is not handed out again.
  d.exec(planted, QStringLiteral("DELETE FROM checkk WHERE code=?"), {cheque});
  const qint64 next = d.insertReturningKey(planted, QStringLiteral("INSERT INTO checkk (esmcode) VALUES (?)"),
                                           {QStringLiteral("b")}, QStringLiteral("code"));
  // Numbering by "highest key plus one" would fail here: with cheque 1 deleted from an otherwise
  // empty table it would hand out 1 again. A reused key could tie a new cheque to records that
  // still name the old one.
  EXPECT_GT(next, cheque);

  // Invoice rows are archived without their row order key, which the twin
  // fills itself.
  d.exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode,kind,kala,tedad,ghymat_2,vahed,kalacode) VALUES (7,'k','a',1,2,'u',3)"));
  // The columns are listed, unlike in the moves above, so that `mrowid` can be left out and the
  // twin has to produce a value of its own.
  d.exec(planted, QStringLiteral("INSERT INTO bfaktorl (fakcode,kind,kala,tedad,ghymat_2,vahed,kalacode) "
                        "SELECT fakcode,kind,kala,tedad,ghymat_2,vahed,kalacode FROM faktorl WHERE fakcode=7"));
  EXPECT_FALSE(d.scalar(QStringLiteral("SELECT mrowid FROM bfaktorl WHERE fakcode=7")).isNull());
  // `rowDiscount` is named in neither insert, so what is read back is what the twin holds for a
  // column that was left out.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT rowDiscount FROM bfaktorl WHERE fakcode=7")).toDouble(), 0.0);
}

// Column names that are key words somewhere work without quotes on both
// engines.
TEST_P(SchemaTest, ReservedLookingColumnNamesWorkUnquoted) {
  // The statements use each name in the places where a parser could trip over it: insert lists,
  // SET, WHERE, ORDER BY and inside max(). It is enough for most of them to run without an error.
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO mes (tarikh,message,su) VALUES (?,?,?)"),
         {QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("m"), QStringLiteral("u")});
  // `key` is filled by the database, so the row just written is found as the one with the highest
  // key.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT message FROM mes WHERE key=(SELECT max(key) FROM mes)")).toString(),
            QStringLiteral("m"));
  d.exec(planted, QStringLiteral("UPDATE mes SET message=? WHERE key>?"), {QStringLiteral("n"), 0});

  d.exec(planted, QStringLiteral("INSERT INTO M_Marketer_Percent (articleId,marketerId,percent,amount,theDate) VALUES (1,2,?,?,?)"),
         {2.5, 100, QStringLiteral("1403/01/01-10:00:00")});
  // 2.5 has an exact binary form, so finding the row by equality does not depend on rounding.
  EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT percent FROM M_Marketer_Percent WHERE percent=?"), {2.5}).toDouble(), 2.5);

  d.exec(planted, QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (1,1,?,10,0,?)"),
         {QStringLiteral("1403/01/01"), QStringLiteral("n")});
  // The row above was written with state 0, so `state` is used here both as the target of SET and
  // in the condition.
  d.exec(planted, QStringLiteral("UPDATE tghest SET state=1 WHERE state=0"));
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM tghest WHERE state=1")).toInt(), 1);

  d.exec(planted, QStringLiteral("INSERT INTO NPerAccounts (pkey,bankname) VALUES (1,?)"), {QStringLiteral("b")});
  // The insert gave no key; a value above 0 shows that the table numbered the row itself.
  EXPECT_GT(d.scalar(QStringLiteral("SELECT key FROM NPerAccounts ORDER BY key")).toInt(), 0);
  d.exec(planted, QStringLiteral("INSERT INTO uhazineh (name,num) VALUES (?,1.5)"), {QStringLiteral("x")});
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT name FROM uhazineh WHERE num=1.5")).toString(), QStringLiteral("x"));
}

// Flags (settled installments, a member's sex) are whole numbers 0 and 1 on
// both engines, as the flag columns of the original engines were; writers
// bind them as numbers.
TEST_P(SchemaTest, BitColumnsHoldZeroAndOne) {
  // One flag is bound and the next is written as a literal, so both ways of writing are covered.
  // On PostgreSQL a boolean column would refuse the integer literal and the comparison state=1, so
  // these columns have to be of a number type.
  db().exec(planted, QStringLiteral("INSERT INTO tghest (fakid,state) VALUES (1,?)"), {1});
  db().exec(planted, QStringLiteral("INSERT INTO tghest (fakid,state) VALUES (2,0)"));
  // A NULL `listKey` lets the member be stored without a row in SList first.
  db().exec(planted, QStringLiteral("INSERT INTO SMembers (listKey,sex) VALUES (NULL,?)"), {1});
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT fakid FROM tghest WHERE state=?"), {1}).toInt(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT state FROM tghest WHERE fakid=2")).toInt(), 0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM SMembers WHERE sex=1")).toInt(), 1);
}

// The bodies of TEST_P run only through an instantiation, so a new fixture needs such a line of
// its own.
INSTANTIATE_ENGINES(SchemaTest);

// ------------------------------------------------------------ unique indexes

struct UniqueCase {
  std::string name;
  QString insert;  // run twice: the second must be refused
};

// Each test receives one engine and one UniqueCase, on a database where the case's first insert
// has to succeed.
class UniqueIndexTest : public EngineCaseTest<UniqueCase> {};

// The first insert stands outside the try block, so an error there fails the test and is not taken
// for the expected refusal.
TEST_P(UniqueIndexTest, SecondCopyIsRefused) {
  db().exec(planted, param().insert);
  try {
    db().exec(planted, param().insert);
    // Reached only if the second insert did not throw. FAIL() records the failure and returns from
    // the test.
    FAIL() << "the second copy was accepted";
  } catch (const DbError& e) {
    // The kind is checked because a missing value or a broken reference would also raise a
    // DbError, and that would say nothing about the unique index.
    EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << e.text().toStdString();
  }
}

// Each statement must be able to clash on the tested key alone. The persons therefore compute a
// fresh `code`: for mashkhas2 the first run gives 0+1=1 and the second 2, leaving only the name
// 'p' repeated. The returns likewise get numbers 1 and 2 for the same sale 9. SQL normally treats
// NULLs in a unique index as different from each other, so the marketer cases with an omitted
// column pass only if the index counts an empty value as equal to another.
const std::vector<UniqueCase> kUniqueCases = {
    {"goodsRowPerWarehouse", QStringLiteral("INSERT INTO anbar (kala,anbarnum) VALUES ('a','w')")},
    {"personName", QStringLiteral("INSERT INTO mashkhas (code,esm) VALUES ((SELECT max(code)+1 FROM mashkhas),'p')")},
    {"capitalName", QStringLiteral("INSERT INTO mashkhas2 (code,esm) VALUES ((SELECT coalesce(max(code),0)+1 FROM mashkhas2),'p')")},
    {"bankName", QStringLiteral("INSERT INTO bank (Esmbank) VALUES ('b')")},
    {"groupKindAndName", QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES ('k','g')")},
    {"bankOfPerson", QStringLiteral("INSERT INTO obank (esm,bank) VALUES ('p','b')")},
    {"deletedRecordLog", QStringLiteral("INSERT INTO WDeletedRecords VALUES ('t','1','','')")},
    {"settingsKey", QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('k','v')")},
    {"invoiceIdentity", QStringLiteral("INSERT INTO faktor01 (fakcode,invIden) VALUES (5,5)")},
    {"vatYear", QStringLiteral("INSERT INTO VATInfo (vYear) VALUES ('1403')")},
    {"fiscalYearName", QStringLiteral("INSERT INTO NYYearInfo (yearName) VALUES ('1403')")},
    {"taxSubmissionId",
     QStringLiteral("INSERT INTO TaxTable (invoiceIden,uuqid) VALUES (1,'6f1c2a3b-0000-4000-8000-000000000001')")},
    {"returnOfOneSale",
     QStringLiteral("INSERT INTO TaxReturnInvoice VALUES ((SELECT coalesce(max(invoiceIdenReturn),0)+1 FROM TaxReturnInvoice),9)")},
    {"receiptIdentity", QStringLiteral("INSERT INTO AFish (FNum,invIden) VALUES ('1',5)")},
    {"marketerPercent", QStringLiteral("INSERT INTO M_Marketer_Percent (articleId,marketerId) VALUES (1,2)")},
    // An empty goods or marketer is one value of the key, as the default percent is.
    {"marketerDefaultPercent", QStringLiteral("INSERT INTO M_Marketer_Percent (percent) VALUES (3)")},
    {"marketerOwnPercent", QStringLiteral("INSERT INTO M_Marketer_Percent (marketerId,percent) VALUES (2,3)")},
    {"goodsPercent", QStringLiteral("INSERT INTO M_Marketer_Percent (articleId,percent) VALUES (1,3)")},
    {"convertedDocument", QStringLiteral("INSERT INTO ConvertorDocs (DocID,Kind) VALUES (1,'k')")},
    {"visitor", QStringLiteral("INSERT INTO VisitorList (VisitorID) VALUES (3)")},
};

// Runs every case on the engines; a new unique index is covered by adding one entry to the list.
INSTANTIATE_ENGINE_CASES(UniqueIndexTest, UniqueCase, kUniqueCases);

// ------------------------------------------------------- cascading deletes

struct CascadeCase {
  std::string name;
  // Run in order, so parents must stand before the rows that refer to them.
  QStringList setup;
  QString remove;
  // YearRowsOutliveTest uses this struct too, and there the field means the opposite: the tables
  // whose rows must remain unchanged.
  QStringList emptied;  // tables left without rows
};

// GoogleTest finds this overload by the type of its argument and uses it to print a case; without
// it a failing case would be shown as raw bytes.
void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

class CascadeTest : public EngineCaseTest<CascadeCase> {};

// Checks that the children are there, deletes the parent, then checks that they are gone. Nothing
// deletes the children directly, so only the schema's own cascade can empty those tables.
TEST_P(CascadeTest, DeletingTheParentDeletesItsRows) {
  for (const QString& sql : param().setup) db().exec(planted, sql);
  // Without this check, a setup that wrote nothing would leave the tables empty and the test would
  // pass with no cascade at all.
  for (const QString& t : param().emptied)
    ASSERT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM ") + t).toInt(), 0) << t.toStdString();
  // The counts before and after cover the whole table, not only the children of this parent, so a
  // setup must not leave rows there that belong to another parent.
  db().exec(planted, param().remove);
  for (const QString& t : param().emptied)
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ") + t).toInt(), 0) << t.toStdString();
}

// Keys are given explicitly so that the children can name them: year 50 owns one row in each of
// the four NY tables, and deleting it must take all four counts from 1 to 0. The province case
// first clears City, because any city of another province would survive the delete and keep the
// count above 0.
const std::vector<CascadeCase> kCascadeCases = {
    {"fiscalYear",
     {QStringLiteral("INSERT INTO NYYearInfo (aKey,yearName,startDate,isActive) VALUES (50,'1403','1403/01/01-00:00:00',1)"),
      QStringLiteral("INSERT INTO anbar (cod,kala,anbarnum) VALUES (60,'a','w')"),
      QStringLiteral("INSERT INTO bank (code,Esmbank) VALUES (70,'b')"),
      QStringLiteral("INSERT INTO NYInvenVal (yearId,kalaId,theCount,avgBuyPrice) VALUES (50,60,1,2)"),
      QStringLiteral("INSERT INTO NYCashHolders (yearId,holderId,amount) VALUES (50,1,3)"),
      QStringLiteral("INSERT INTO NYBanks (yearId,bankId,amount) VALUES (50,70,4)"),
      QStringLiteral("INSERT INTO NYOldTotals (yearId,sell) VALUES (50,5)")},
     QStringLiteral("DELETE FROM NYYearInfo WHERE aKey=50"),
     {QStringLiteral("NYInvenVal"), QStringLiteral("NYCashHolders"), QStringLiteral("NYBanks"),
      QStringLiteral("NYOldTotals")}},
    {"journalRowOfBankChange",
     {QStringLiteral("INSERT INTO sandoogh (keylid,amal) VALUES (80,'x')"),
      QStringLiteral("INSERT INTO BankBalanceChg (sandooghId,originId,otherId,ince_dec,docNum) VALUES (80,1,2,1,'d')")},
     QStringLiteral("DELETE FROM sandoogh WHERE keylid=80"),
     {QStringLiteral("BankBalanceChg")}},
    {"personTaxIdentity",
     {QStringLiteral("INSERT INTO mashkhas (code,esm) VALUES (90,'p')"),
      QStringLiteral("INSERT INTO PersonExtraInfo (personId,cityId) VALUES (90,1701000)")},
     QStringLiteral("DELETE FROM mashkhas WHERE code=90"),
     {QStringLiteral("PersonExtraInfo")}},
    {"smsList",
     {QStringLiteral("INSERT INTO SList (aKey,theName) VALUES (5,'l')"),
      QStringLiteral("INSERT INTO SMembers (listKey,memName) VALUES (5,'m')")},
     QStringLiteral("DELETE FROM SList WHERE aKey=5"),
     {QStringLiteral("SMembers")}},
    {"province",
     {QStringLiteral("DELETE FROM City"), QStringLiteral("INSERT INTO Province VALUES (30,'p')"),
      QStringLiteral("INSERT INTO City VALUES (3000,30,'c')")},
     QStringLiteral("DELETE FROM Province WHERE provinceId=30"),
     {QStringLiteral("City")}},
};

INSTANTIATE_ENGINE_CASES(CascadeTest, CascadeCase, kCascadeCases);

// A year's stock, cash and bank rows belong to the year alone: the goods row,
// cash box or bank they name deleted later, they stay as the year was closed.
class YearRowsOutliveTest : public EngineCaseTest<CascadeCase> {};

// The counterpart of CascadeTest: the statement deletes the goods row, cash box or bank and not
// the year, and the year's rows must come through unchanged.
TEST_P(YearRowsOutliveTest, DeletingWhatTheyNameLeavesThem) {
  for (const QString& sql : param().setup) db().exec(planted, sql);
  // Holds the full rows of each table before the delete, keyed by table name, to be compared
  // afterwards.
  QMap<QString, QStringList> before;
  for (const QString& t : param().emptied) {
    before[t] = tableRows(db(), t);
    // An empty table would equal itself after the delete and prove nothing.
    ASSERT_FALSE(before[t].isEmpty()) << t.toStdString();
  }
  // exec returns the number of rows changed. Exactly 1 shows that the named row existed and that
  // nothing blocked its deletion; with 0 the comparison below would pass without having tested
  // anything.
  EXPECT_EQ(db().exec(planted, param().remove), 1);
  // Whole rows are compared and not counts, so a reference set to NULL fails just as a deleted row
  // does.
  for (const QString& t : param().emptied) EXPECT_EQ(tableRows(db(), t), before[t]) << t.toStdString();
}

// Each year row refers to both the year and the thing deleted. In the bank case the NYBanks row
// (50, 70, 7000) must still name bank 70 and the amount 7000 once that bank is gone, so a foreign
// key that cascades, blocks or clears the reference would fail the case.
const std::vector<CascadeCase> kYearRowCases = {
    {"goodsRow",
     {QStringLiteral("INSERT INTO NYYearInfo (aKey,yearName) VALUES (50,'1403')"),
      QStringLiteral("INSERT INTO anbar (cod,kala,anbarnum) VALUES (60,'a','w')"),
      QStringLiteral("INSERT INTO NYInvenVal (yearId,kalaId,theCount,avgBuyPrice) VALUES (50,60,3,200)")},
     QStringLiteral("DELETE FROM anbar WHERE cod=60"),
     {QStringLiteral("NYInvenVal")}},
    {"cashBox",
     {QStringLiteral("INSERT INTO NYYearInfo (aKey,yearName) VALUES (50,'1403')"),
      QStringLiteral("INSERT INTO asandooghs (akey,sanname,sanMj) VALUES (7,'second',0)"),
      QStringLiteral("INSERT INTO NYCashHolders (yearId,holderId,amount) VALUES (50,7,70)")},
     QStringLiteral("DELETE FROM asandooghs WHERE akey=7"),
     {QStringLiteral("NYCashHolders")}},
    {"bank",
     {QStringLiteral("INSERT INTO NYYearInfo (aKey,yearName) VALUES (50,'1403')"),
      QStringLiteral("INSERT INTO bank (code,Esmbank) VALUES (70,'b')"),
      QStringLiteral("INSERT INTO NYBanks (yearId,bankId,amount) VALUES (50,70,7000)")},
     QStringLiteral("DELETE FROM bank WHERE code=70"),
     {QStringLiteral("NYBanks")}},
};

// Shares the case type with CascadeTest but has its own list, since the two fixtures expect
// opposite results from the same fields.
INSTANTIATE_ENGINE_CASES(YearRowsOutliveTest, CascadeCase, kYearRowCases);
