// The views over invoices, tax identities, photo receipts and the restaurant.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <optional>

#include "books/stored_words.h"
#include "schema_test_support.h"
#include "support/test_transactions.h"

namespace {

// The part of an invoice row that the tests vary. Which of the two prices counts depends on the
// kind of invoice and on the view, so a test often sets just one and leaves the other 0.
struct Row {
  int fakcode;
  QString kind;
  QString kala;
  double tedad;
  double ghymat;
  double ghymat2;
  QString esm;
  double rowDiscount = 0;
};

// Fills the remaining columns with fixed values. faknum and joz are literals inside the SQL, so 15
// columns take 13 bound values; a new column has to keep both lists in step.
void insertRow(Database& db, const Row& r) {
  db.exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,"
                         "anbarnum,kalacode,esm,gooroh,rowDiscount) VALUES (?,1,?,?,?,?,?,?,1,?,?,?,?,?,?)"),
          {r.fakcode, r.kind, r.kala, r.tedad, r.ghymat, r.ghymat2, QStringLiteral("1403/02/03-10:00:00"),
           QStringLiteral("u"), QStringLiteral("w"), 11, r.esm, QStringLiteral("g"), r.rowDiscount});
}

int count(Database& db, const QString& sql, const QVariantList& values = {}) {
  return db.scalar(sql, values).toInt();
}

}  // namespace

class ViewsTest : public EngineTest {};

// Purchases give their price in ghymat, purchase returns in ghymat_2; the
// view gives both in both columns, and opening or carried stock is no
// purchase at all.
TEST_P(ViewsTest, InvoiceRowsForTaxCarryOneComparablePrice) {
  Database& d = db();
  // This row and the next are ordinary purchases except for the person, which alone marks them as
  // opening or carried stock. Invoice 3 has the same article, quantity and price with a real
  // seller and must stay.
  insertRow(d, {1, words::invoicePurchase(), QStringLiteral("a"), 2, 100, 0, words::personOpeningStock()});
  insertRow(d, {2, words::invoicePurchase(), QStringLiteral("a"), 2, 100, 0, words::personNewFiscalYear()});
  insertRow(d, {3, words::invoicePurchase(), QStringLiteral("a"), 2, 100, 0, QStringLiteral("seller"), 10});
  insertRow(d, {4, words::invoicePurchaseReturn(), QStringLiteral("a"), 1, 0, 90, QStringLiteral("seller")});
  insertRow(d, {5, words::invoiceSale(), QStringLiteral("a"), 3, 100, 150, QStringLiteral("buyer"), 5});

  // All three views must drop the same two invoices and keep the same three, so an exclusion
  // changed in one view has to be changed in the others.
  for (const char* view : {"vFaktorl__TTMS", "vFaktorlTotalB_S_BR", "vFaktorlTotalSR"}) {
    const QString v = QString::fromLatin1(view);
    EXPECT_EQ(count(d, QStringLiteral("SELECT count(*) FROM %1 WHERE fakcode IN (1,2)").arg(v)), 0) << view;
    EXPECT_EQ(count(d, QStringLiteral("SELECT count(*) FROM %1").arg(v)), 3) << view;
  }
  QSqlQuery q = d.query(QStringLiteral("SELECT fakcode, ghymat, ghymat_2, totalPrice FROM vFaktorlTotalB_S_BR ORDER BY fakcode"));
  // Totals are quantity times ghymat_2 less the row discount: 2 * 100 - 10 = 190, 1 * 90 = 90 and
  // 3 * 150 - 5 = 445. The purchase and the return were planted with one price each, and the view
  // fills the other column from it; the sale keeps both of its own.
  const QList<QList<double>> expected = {{3, 100, 100, 190}, {4, 90, 90, 90}, {5, 100, 150, 445}};
  for (const auto& e : expected) {
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(q.value(i).toDouble(), e[i]) << "invoice " << e[0] << " column " << i;
  }
  // This view prices the same sale at ghymat instead: 3 * 100 - 5 = 295.
  EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT totalPrice FROM vFaktorlTotalSR WHERE fakcode=5")).toDouble(), 295);
  // The list comparison fixes the order of the columns as well as their names. The names are
  // expected in lower case, the form to which PostgreSQL folds unquoted names.
  EXPECT_EQ(resultColumns(d, QStringLiteral("vFaktorl__TTMS")),
            QStringList({"fakcode", "faknum", "kind", "kala", "tedad", "ghymat", "ghymat_2", "tarikh", "joz", "vahed",
                         "anbarnum", "kalacode", "esm", "gooroh", "mrowid", "rowdiscount"}));
}

TEST_P(ViewsTest, TaxRowsComeOnlyFromInvoicesWithVatAndKeepPersonsWithoutIdentity) {
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,phone) VALUES (20,'known','555')"));
  d.exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm) VALUES (21,'bare')"));
  // The kinds are stored as 0 and 2; the checks below show which view passes them on raised by
  // one.
  d.exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId,cityId,personKind,buyerKind,economicCode) "
                        "VALUES (20,1701000,0,2,'e1')"));
  // Invoice 1: sale to a person with identity, with the VAT row.
  insertRow(d, {1, words::invoiceSale(), QStringLiteral("a"), 2, 80, 1000, QStringLiteral("known"), 100});
  // VAT is kept as an invoice row of its own under a reserved article. On a sale its amount stands
  // in ghymat_2.
  insertRow(d, {1, words::invoiceSale(), words::articleVat(), 1, 0, 152, QStringLiteral("known")});
  // Invoice 2: sale without the VAT row.
  insertRow(d, {2, words::invoiceSale(), QStringLiteral("a"), 1, 80, 500, QStringLiteral("known")});
  // Invoice 3: sales return from a person without identity, with VAT.
  insertRow(d, {3, words::invoiceSalesReturn(), QStringLiteral("a"), 1, 700, 0, QStringLiteral("bare")});
  // The goods of a return are priced in ghymat, but its VAT amount stands in ghymat_2, as on a
  // sale.
  insertRow(d, {3, words::invoiceSalesReturn(), words::articleVat(), 1, 0, 56, QStringLiteral("bare")});
  // Invoice 4: purchase with VAT from the known person.
  insertRow(d, {4, words::invoicePurchase(), QStringLiteral("a"), 10, 50, 0, QStringLiteral("known")});
  // On a purchase the VAT amount stands in ghymat, the opposite of the sale and the return above.
  insertRow(d, {4, words::invoicePurchase(), words::articleVat(), 1, 40, 0, QStringLiteral("known")});

  QSqlQuery q = d.query(QStringLiteral("SELECT fakcode, sellReturn, PourPrice, VAT, municipalTax, total, personCode, "
                                       "economicCode, personKind, buyerKind, cityName, area, phone FROM vTTMS ORDER BY fakcode"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toInt(), 0);
  // The price before tax is 2 * 1000 less the discount of 100.
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1900);
  // The single VAT amount of 152 is split three to one between VAT and municipal tax: 114 and 38.
  // The total adds the whole of it again: 1900 + 152 = 2052.
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 114);
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 38);
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 2052);
  EXPECT_EQ(q.value(6).toInt(), 20);
  EXPECT_EQ(q.value(7).toString(), QStringLiteral("e1"));
  // Stored as 0 and given as 1; the buyer kind after it is likewise raised, from 2 to 3.
  EXPECT_EQ(q.value(8).toInt(), 1);
  EXPECT_EQ(q.value(9).toInt(), 3);
  EXPECT_EQ(q.value(10).toString(), words::defaultCityName());
  EXPECT_EQ(q.value(11).toInt(), 1701000);
  EXPECT_EQ(q.value(12).toString(), QStringLiteral("555"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 3);
  EXPECT_EQ(q.value(1).toInt(), 1);
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 700);  // a return is priced at ghymat
  // The same three-to-one split of 56 gives 42 and 14.
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 42);
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 14);
  EXPECT_EQ(q.value(6).toInt(), 21);
  // The person without an identity row still appears, with nulls where the identity would be. An
  // inner join here would lose the whole invoice from the tax list.
  EXPECT_TRUE(q.isNull(7));
  EXPECT_TRUE(q.isNull(8));
  // Invoice 2 is missing because it has no VAT row, and invoice 4 because purchases belong to the
  // other view.
  EXPECT_FALSE(q.next());

  QSqlQuery b = d.query(QStringLiteral("SELECT fakcode, sellReturn, PourPrice, personKind, buyerKind FROM vTTMS_buy"));
  ASSERT_TRUE(b.next());
  EXPECT_EQ(b.value(0).toInt(), 4);
  EXPECT_EQ(b.value(1).toInt(), 0);
  // Purchases are priced at ghymat: 10 * 50 = 500.
  EXPECT_DOUBLE_EQ(b.value(2).toDouble(), 500);
  EXPECT_EQ(b.value(3).toInt(), 1);
  EXPECT_EQ(b.value(4).toInt(), 2);  // the buyer kind as stored
  EXPECT_FALSE(b.next());

  EXPECT_EQ(resultColumns(d, QStringLiteral("vTTMS")),
            QStringList({"articleid", "article", "sellreturn", "pourprice", "vat", "municipaltax", "total", "personname",
                         "personcode", "phone", "address", "desc_introducer", "akey", "cityid", "personkind",
                         "buyerkind", "economiccode", "nationalcode", "phonecitycode", "phoneno", "personaddress",
                         "postalcode", "cityname", "provinceid", "provicename", "area", "tarikh", "fakcode",
                         "nationalcodeindate"}));
  // Both views must keep the same columns in the same order, so a column added to one has to be
  // added to the other.
  EXPECT_EQ(resultColumns(d, QStringLiteral("vTTMS_buy")), resultColumns(d, QStringLiteral("vTTMS")));
}

TEST_P(ViewsTest, TaxIdentityViewsFollowTheirJoins) {
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm) VALUES (20,'a')"));
  d.exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm) VALUES (21,'b')"));
  d.exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId,cityId) VALUES (20,1701000)"));
  // No city has this code, which is what separates the two identity views below.
  d.exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId,cityId) VALUES (21,999)"));
  // An identity whose city is unknown is left out; the person view keeps it.
  EXPECT_EQ(count(d, QStringLiteral("SELECT count(*) FROM vPersonExtraInfo")), 1);
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT proviceName FROM vPersonExtraInfo WHERE personId=20")).toString(),
            words::defaultProvinceName());
  EXPECT_EQ(count(d, QStringLiteral("SELECT count(*) FROM vPersonExtraInfo2 WHERE esm IN ('a','b')")), 2);

  d.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,esmcode,invIden) VALUES (5,?,'a',5)"), {words::invoiceSale()});
  d.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,esmcode,invIden) VALUES (6,?,'a',6)"), {words::invoiceSale()});
  d.exec(planted, QStringLiteral("INSERT INTO TaxTable (invoiceIden,invDateTime,uuqid,uploadStatus) "
                        "VALUES (5,'1403/01/01-00:00:00','6f1c2a3b-0000-4000-8000-000000000002',1)"));
  // Invoice 6 has no row in TaxTable and drops out. The count that follows is needed because a
  // scalar read alone would not notice a second row.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT fakcode FROM vFaktor01Tax")).toInt(), 5);
  EXPECT_EQ(count(d, QStringLiteral("SELECT count(*) FROM vFaktor01Tax")), 1);
}

TEST_P(ViewsTest, PhotoStudioViewsJoinArticlesAndReceipts) {
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO anbar (cod,kala,anbarnum,gooroh) VALUES (40,'film','w','g')"));
  d.exec(planted, QStringLiteral("INSERT INTO AFish (FID,FNum,tarikhv,perother,shakhs,ghymatkol) VALUES (3,'A1','1403/01/01',?,'c',1000)"),
         {words::receiptGeneral()});
  d.exec(planted, QStringLiteral("INSERT INTO AFishDet (FID,KalaID,tedad,ghymat,Ghymat2) VALUES (3,40,4,10,25)"));
  d.exec(planted, QStringLiteral("INSERT INTO AMasraf (Tarikh,KalaID,tedad,ghymat,FID) VALUES ('1403/01/01',40,2,10,3)"));
  QSqlQuery t = d.query(QStringLiteral("SELECT FNum, kala, sood, perother, VATPercentL FROM VTranskala"));
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.value(0).toString(), QStringLiteral("A1"));
  EXPECT_EQ(t.value(1).toString(), QStringLiteral("film"));
  // The profit is the quantity times the gap between the two prices: 4 * (25 - 10) = 60.
  EXPECT_DOUBLE_EQ(t.value(2).toDouble(), 60);
  EXPECT_EQ(t.value(3).toString(), words::receiptGeneral());
  EXPECT_DOUBLE_EQ(t.value(4).toDouble(), 0);
  // The consumption row holds only the article's key, so the name can come only through the join
  // to anbar.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT kala FROM VMasraf WHERE FID=3")).toString(), QStringLiteral("film"));
}

// ------------------------------------------------------- restaurant views

struct KitchenCase {
  // One kitchen movement and what the views should make of it: t1 is the quantity without its
  // sign, t2 that quantity in second units of joz each, and isReturn the direction that the sign
  // stood for.
  std::string name;
  double tedad;
  double joz;
  double t1;
  std::optional<double> t2;  // none: no second units
  bool isReturn;
};

class KitchenViewTest : public EngineCaseTest<KitchenCase> {};

TEST_P(KitchenViewTest, QuantityAndValueWithoutSign) {
  const KitchenCase& c = param();
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO anbar (cod,kala,anbarnum,joz,gooroh) VALUES (40,'rice','w',?,'g')"), {c.joz});
  // The same movement goes into both tables, since their views must agree on quantity and value. A
  // table name cannot be bound as a value, so it is put into the text.
  for (const char* table : {"RTrans", "RZaye"})
    d.exec(planted, QStringLiteral("INSERT INTO %1 (kid,tarikh,saat,tedad,ghymat,sharh) VALUES (40,'1403/05/06','10:00:00',?,7,'s')")
               .arg(QLatin1String(table)),
           {c.tedad});
  for (const char* view : {"RVTRans", "RVZaye"}) {
    QSqlQuery q = d.query(QStringLiteral("SELECT t1, t2, gkol, Kala, joz FROM %1").arg(QLatin1String(view)));
    ASSERT_TRUE(q.next()) << view;
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.t1) << view;
    // Without a ratio the second quantity must be null: a 0 would read as a measured amount.
    if (c.t2) EXPECT_DOUBLE_EQ(q.value(1).toDouble(), *c.t2) << view;
    else EXPECT_TRUE(q.isNull(1)) << view;
    // The value also drops the sign: -3 at a price of 7 gives 21.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.t1 * 7) << view;
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("rice")) << view;
  }
  // The direction that t1 no longer shows is given in words by nov, which is read from the RTrans
  // view alone.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT nov FROM RVTRans")).toString(),
            c.isReturn ? words::kitchenReturn() : words::toKitchen());
}

// t2 is the unsigned quantity divided by joz and rounded to two places: 3 / 12 = 0.25, 5 / 4 =
// 1.25, 1 / 3 = 0.33. A joz of 0 must give null, not a division by zero. A quantity of 0 falls on
// the return side, so only amounts above zero count as sent to the kitchen.
const std::vector<KitchenCase> kKitchenCases = {
    {"returnOfThreeOfTwelve", -3, 12, 3, 0.25, true},
    {"toKitchen", 5, 4, 5, 1.25, false},
    {"roundedToTwoPlaces", 1, 3, 1, 0.33, false},
    {"zeroQuantityCountsAsReturn", 0, 12, 0, 0, true},
    {"noRatio", 2, 0, 2, std::nullopt, false},
};

INSTANTIATE_ENGINE_CASES(KitchenViewTest, KitchenCase, kKitchenCases);

TEST_P(ViewsTest, RestaurantProfitSignsAndTagsEachMonthlyAmount) {
  Database& d = db();
  d.exec(planted, QStringLiteral("INSERT INTO RZaye (kid,tarikh,tedad,ghymat) VALUES (1,'1403/05/06',2,10)"));
  // A negative quantity is a return from the kitchen, so it raises the profit by 10, while the 2 *
  // 10 planted above it lowers the profit by 20.
  d.exec(planted, QStringLiteral("INSERT INTO RTrans (kid,tarikh,tedad,ghymat) VALUES (1,'1403/06/01',-1,10)"));
  // One text serves both expense tables: %1 takes the table name, and the four bound values are
  // the code, the amount, the date and the pardar that decides the sign.
  const QString expenseRow = QStringLiteral("INSERT INTO %1 (code,kind,mablagh,tarikh,pardar) VALUES (?,'k',?,?,?)");
  d.exec(planted, expenseRow.arg(QStringLiteral("hazineh")), {-1, 100, QStringLiteral("1403/05/07-10:00:00"), words::pardarExpense()});
  d.exec(planted, expenseRow.arg(QStringLiteral("bhazineh")), {-2, 200, QStringLiteral("1402/12/07-10:00:00"), words::pardarExpense()});
  d.exec(planted, expenseRow.arg(QStringLiteral("hazineh")), {-3, 300, QStringLiteral("1403/05/08-10:00:00"), words::pardarIncome()});
  d.exec(planted, expenseRow.arg(QStringLiteral("bhazineh")), {-4, 400, QStringLiteral("1402/11/08-10:00:00"), words::pardarIncome()});
  // Its pardar is neither expense nor income, so the 999 must not show up in any line.
  d.exec(planted, expenseRow.arg(QStringLiteral("hazineh")), {-5, 999, QStringLiteral("1403/05/08-10:00:00"), QStringLiteral("x")});

  QSqlQuery q = d.query(QStringLiteral("SELECT tbl, t, g FROM RVSood1 ORDER BY tbl"));
  QStringList got;
  while (q.next())
    got << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble());
  // Each line is the tag, the month cut from the date, and the signed amount. In the tags, b marks
  // rows from bhazineh, and the last letter tells expense (p, negative) from income (d, positive).
  // The query sorts by tag, which makes the order certain because each tag occurs once.
  EXPECT_EQ(got, QStringList({"bhd 1402/11 400", "bhp 1402/12 -200", "hd 1403/05 300", "hp 1403/05 -100",
                              "rtra 1403/06 10", "rz 1403/05 -20"}));
}

INSTANTIATE_ENGINES(ViewsTest);
