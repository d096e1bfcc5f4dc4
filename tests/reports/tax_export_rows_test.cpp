// The rows of the tax exports on real databases: the seasonal file's listed,
// summed and refused rows against the columns and values of the file, the
// threshold, the VAT types, the name and article-code rules, and the older
// export's rows from the views of the older VAT model.

#include <gtest/gtest.h>

#include "foundation/text/values.h"
#include "reports/tax_export.h"
#include "reports/tax_export_rows.h"
#include "reports/tax_export_texts.h"
#include "reports/tax_export_books.h"
#include "support/scripted_messages.h"

namespace {

using taxbooks::Identity;

// A cell as the test compares it: its column, its type and its value.
QString taxCellText(const TaxCell& c) {
  // The letter keeps text and number apart, so a price stored as text gives Price=t:1000 and fails
  // against n:1000. A missing value gives a dash, while empty text gives t: with nothing after it.
  // Other types go through double, so an integer 17 and a double 17 read the same.
  const QVariant& v = c.value;
  if (!v.isValid() || v.isNull()) return c.column + QStringLiteral("=-");
  if (v.typeId() == QMetaType::QString) return c.column + QStringLiteral("=t:") + v.toString();
  return c.column + QStringLiteral("=n:") + shortestDecimal(v.toDouble());
}
QStringList taxCells(const TaxRow& r) {
  QStringList out;
  for (const TaxCell& c : r.cells) out << taxCellText(c);
  return out;
}
QList<TaxRow> rowsOf(const QList<TaxRow>& rows, const QString& table) {
  QList<TaxRow> out;
  for (const TaxRow& r : rows)
    if (r.table == table) out << r;
  return out;
}
// Returns the first match in file order, or nullptr. An empty column2 drops the second condition.
// The pointer leads into the caller's list, so that list has to stay alive and unchanged while the
// row is used; a temporary list would leave it dangling.
const TaxRow* findRow(const QList<TaxRow>& rows, const QString& table, const QString& column, const QString& value,
                      const QString& column2 = QString(), const QString& value2 = QString()) {
  for (const TaxRow& r : rows)
    if (r.table == table && r.value(column).toString() == value &&
        (column2.isEmpty() || r.value(column2).toString() == value2))
      return &r;
  return nullptr;
}

// One spring season shared by these tests: each party and invoice stands for one rule, and the
// expected rows count on exactly this set. Adding an invoice to spring changes the table order,
// the summed price or the refusal list.
class TaxRowsTest : public TaxExportBooksTest {
 protected:
  void SetUp() override {
    // The base goes first, since the goods, parties and invoices below are written into the
    // database it prepares.
    TaxExportBooksTest::SetUp();
    // The four goods cover the VAT types and the barcode rule. The digits 12345 and 999999999
    // become article codes, while ABC12, which is not a number, and the ten digits of 1000000000
    // both come out as 0.
    added = good(QStringLiteral("کالای مشمول"), 2, QStringLiteral("12345"));
    included = good(QStringLiteral("کالای با مالیات"), 1, QStringLiteral("ABC12"));
    exempt = good(QStringLiteral("کالای معاف"), 0, QStringLiteral("1000000000"));
    nine = good(QStringLiteral("کالای نه رقمی"), 2, QStringLiteral("999999999"));
    Identity ali;
    ali.initialName = QStringLiteral("علی");
    ali.lastName = QStringLiteral("رضایی");
    ali.postalCode = QStringLiteral("7134567890");
    ali.phoneCityCode = QStringLiteral("071");
    ali.phoneNO = QStringLiteral("32222222");
    ali.economicCode = QStringLiteral("411");
    person(QStringLiteral("ali"), aliAddress, ali);
    // Has no first name, so the first-name column falls back to the party's own name, b-co.
    Identity onlyLast;
    onlyLast.lastName = QStringLiteral("شرکت ب");
    onlyLast.personKind = 1;
    person(QStringLiteral("b-co"), QStringLiteral("آدرس ب"), onlyLast);
    // Neither name is given, so c-none fills both name columns.
    person(QStringLiteral("c-none"), QStringLiteral("آدرس ج"), Identity{});
    // The tax identity row exists but its national code is empty. For a sale this puts the party
    // on the refusal list; it does not stop the export.
    Identity noCode;
    noCode.initialName = QStringLiteral("د");
    noCode.lastName = QStringLiteral("دال");
    noCode.nationalCode.clear();
    person(QStringLiteral("d"), QStringLiteral("آدرس د"), noCode);
    person(QStringLiteral("e"), QStringLiteral("آدرس ه"), taxbooks::noIdentity());
    // Used for a buyer and a seller whose invoices are both dated in month 02, before this code
    // was recorded. The buyer f goes to the refusal list, the seller t to the left-out notes.
    Identity later;
    later.codeDate = QStringLiteral("1403/03/05-09:00:00");
    person(QStringLiteral("f"), QStringLiteral("آدرس ف"), later);
    // Both kinds are the opposite of ali's, so the two type columns expect 2 and 1 where ali has 1
    // and 2, and a mix-up of the columns would show.
    Identity seller;
    seller.personKind = 1;
    seller.buyerKind = 0;
    seller.lastName = QStringLiteral("فروشگاه س");
    person(QStringLiteral("s"), QStringLiteral("آدرس س"), seller);
    person(QStringLiteral("t"), QStringLiteral("آدرس ت"), later);

    using R = taxbooks::InvoiceRow;
    const QString sale = words::invoiceSale();
    // The total is exactly the threshold, which counts as listed. It is the invoice total that
    // decides, not the rows, whose prices add up to only 3090.
    invoice(sale, QStringLiteral("ali"), QStringLiteral("1403/02/10-10:00:00"), 1000000,
            {R{included, QStringLiteral("کالای با مالیات"), 1090}, R{added, QStringLiteral("کالای مشمول"), 1000},
             R{exempt, QStringLiteral("کالای معاف"), 1000}});
    // One below the threshold, so its 2000 goes into the summed row instead of a row of its own.
    invoice(sale, QStringLiteral("ali"), QStringLiteral("1403/02/11-10:00:00"), 999999,
            {R{added, QStringLiteral("کالای مشمول"), 2000}});
    invoice(sale, QStringLiteral("b-co"), QStringLiteral("1403/02/12-10:00:00"), 2000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    invoice(sale, QStringLiteral("c-none"), QStringLiteral("1403/02/12-11:00:00"), 2000000,
            {R{nine, QStringLiteral("کالای نه رقمی"), 1000}});
    invoice(sale, QStringLiteral("d"), QStringLiteral("1403/02/15-10:00:00"), 3000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    invoice(sale, QStringLiteral("e"), QStringLiteral("1403/02/16-10:00:00"), 3000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    invoice(sale, QStringLiteral("f"), QStringLiteral("1403/02/17-10:00:00"), 3000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    // The purchase from s is listed. The next one, from t, differs in the party's code date and is
    // left out.
    invoice(words::invoicePurchase(), QStringLiteral("s"), QStringLiteral("1403/02/20-10:00:00"), 5000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    invoice(words::invoicePurchase(), QStringLiteral("t"), QStringLiteral("1403/02/21-10:00:00"), 5000000,
            {R{added, QStringLiteral("کالای مشمول"), 1000}});
    // A return at the threshold in month 03, still inside the season, so it is listed next to the
    // sales with its own BargashtType.
    invoice(words::invoiceSalesReturn(), QStringLiteral("ali"), QStringLiteral("1403/03/01-10:00:00"), 1000000,
            {R{added, QStringLiteral("کالای مشمول"), 500}});
  }

  const QString aliAddress = QStringLiteral("شیراز، خیابان \"زند\"، کوچه ۱۲");
  qint64 added = 0, included = 0, exempt = 0, nine = 0;
};

}  // namespace

// Compares whole rows, cell by cell with their types, and then the order of the tables. Season 0
// is spring, months 01 to 03, and the file writes it as 1.
TEST_P(TaxRowsTest, TheSeasonalFileHoldsTheListedSummedAndPurchaseRowsOfTheColumnTables) {
  const TaxExportBuild b = buildSeasonalExport(db(), owner(), QStringLiteral("1403"), 0);
  ASSERT_EQ(b.stop, TaxExportBuild::Stop::None);

  struct Case {
    const char* name;
    QString table, column, value, column2, value2;
    QStringList cells;  // the whole row, column by column
  };
  // Price, VAT and levy are text in this table, while the article code, the place codes and
  // takhfif are numbers; the comparison fails if a column changes its type. The expected VAT is
  // 1000 x 6 % = 60 and the levy 1000 x 3 % = 30.
  const QStringList listed{
      "KalaKhadamatName=t:کالای مشمول", "KalaCode=n:12345", "BargashtType=n:0", "Price=t:1000",
      "MaliatArzeshAfzoodeh=t:60", "AvarezArzeshAfzoodeh=t:30", "HCKharidarTypeCode=t:1",
      "KharidarPostCode=t:7134567890", "KharidarPerCityCode=t:071", "KharidarTell=t:32222222",
      "KharidarAddress=t:" + aliAddress, "KharidarName=t:علی", "KharidarLastNameSherkatName=t:رضایی",
      "KharidarEconomicNO=t:411", "KharidarNationalCode=t:0012345678", "HCKharidarType1Code=n:2", "StateCode=n:17",
      "CityCode=n:1701000", "Sarjam=n:0", "takhfif=n:0"};
  // Sums the one invoice below the threshold: 2000 gives 120 and 60. No buyer stands behind the
  // row, so the party columns are empty, the type codes are 0 and the place is the fixed pair 10
  // and 1001000 instead of a party's city.
  const QStringList summed{
      "KalaKhadamatName=t:", "KalaCode=n:0", "BargashtType=n:0", "Price=t:2000", "MaliatArzeshAfzoodeh=t:120",
      "AvarezArzeshAfzoodeh=t:60", "HCKharidarTypeCode=t:0", "KharidarPostCode=t:", "KharidarPerCityCode=t:",
      "KharidarTell=t:", "KharidarAddress=t:", "KharidarName=t:", "KharidarLastNameSherkatName=t:سر جمع",
      "KharidarEconomicNO=t:", "KharidarNationalCode=t:", "HCKharidarType1Code=n:0", "StateCode=n:10",
      "CityCode=n:1001000", "Sarjam=n:1", "takhfif=n:0"};
  // The type code of a seller is a number, where the same code of a buyer is text. The seller has
  // no first name, so ForoushandeName holds s.
  const QStringList purchase{
      "KalaKhadamatName=t:کالای مشمول", "KalaCode=n:12345", "BargashtType=n:0", "Price=t:1000",
      "MaliatArzeshAfzoodeh=t:60", "AvarezArzeshAfzoodeh=t:30", "HCForoushandeTypeCode=n:2",
      "ForoushandePostCode=t:", "ForoushandePerCityCode=t:", "ForoushandeTell=t:", "ForoushandeAddress=t:آدرس س",
      "ForoushandeName=t:s", "ForoushandeLastNameSherkatName=t:فروشگاه س", "ForoushandeEconomicNO=t:",
      "ForoushandeNationalCode=t:0012345678", "HCForoushandeType1Code=n:1", "StateCode=n:17", "CityCode=n:1701000",
      "Sarjam=n:0", "takhfif=n:0"};
  // The buyer علی has three listed sales rows and a return, hence the second column for the
  // article. The return has the same article, and the sale is found because listed sales come
  // before returns in the file.
  const QList<Case> cases = {
      {"a listed sale: party and article", "Foroush_Detail", "KharidarName", "علی", "KalaKhadamatName",
       "کالای مشمول", listed},
      {"the summed sales", "Foroush_Detail", "Sarjam", "1", {}, {}, summed},
      {"a listed purchase", "kharid_Detail", "ForoushandeName", "s", {}, {}, purchase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TaxRow* r = findRow(b.rows, c.table, c.column, c.value, c.column2, c.value2);
    // Has to stop the test here, as the next line dereferences the row.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(taxCells(*r), c.cells);
  }

  // The order of the file: the taxpayer, the sales header, listed sales,
  // listed sales returns, the summed sales, the purchases header, listed purchases.
  QStringList tables;
  for (const TaxRow& r : b.rows) tables << r.table;
  // Seven sales rows: three from ali's invoice at the threshold, one each for b-co and c-none, one
  // return and one summed row. The sales to d, e and f add none.
  EXPECT_EQ(tables, QStringList({"Moshakhasat", "foroush", "Foroush_Detail", "Foroush_Detail", "Foroush_Detail",
                                 "Foroush_Detail", "Foroush_Detail", "Foroush_Detail", "Foroush_Detail", "kharid",
                                 "kharid_Detail"}));
  // The first cell is the Code, which is left out of the comparison and checked below by its
  // opening brace alone.
  EXPECT_EQ(taxCells(b.rows[1]).mid(1), QStringList({"HCFaslTypeCode=n:1", "HCYearCode=n:1403"}));
  EXPECT_TRUE(b.rows[1].value(QStringLiteral("Code")).toString().startsWith(QLatin1Char('{')));
  // The return is listed with its own kind; nothing below the threshold was
  // returned or bought, so neither has a summed row.
  const TaxRow* back = findRow(b.rows, QStringLiteral("Foroush_Detail"), QStringLiteral("BargashtType"), QStringLiteral("1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->value(QStringLiteral("Price")).toString(), QStringLiteral("500"));
  EXPECT_EQ(back->value(QStringLiteral("Sarjam")).toDouble(), 0);
  // The purchase from s is the one row; the purchase from t is reported in leftOut instead.
  EXPECT_EQ(rowsOf(b.rows, QStringLiteral("kharid_Detail")).size(), 1);
  // The seller whose code came after the purchase's month is named.
  ASSERT_EQ(b.leftOut.size(), 1);
  EXPECT_TRUE(b.leftOut[0].contains(QStringLiteral("«t»")));
  EXPECT_TRUE(b.leftOut[0].contains(QStringLiteral("1403/02/21")));
}

// Takes one rule per case from the same spring file and compares just the six values the rule
// touches. A second season then shows a file without a summed row.
TEST_P(TaxRowsTest, VatTypesThresholdNamesAndArticleCodes) {
  const TaxExportBuild b = buildSeasonalExport(db(), owner(), QStringLiteral("1403"), 0);
  ASSERT_EQ(b.stop, TaxExportBuild::Stop::None);
  struct Case {
    const char* name;
    QString esm, kala;
    QStringList values;  // Price, VAT, levy, article code, first name, last name
  };
  // For the VAT-included good the price is taken back out of the amount: 1090 / 1.09 = 1000, with
  // 60 and 30 on top. The VAT-added good reaches the same three numbers from 1000.
  const QList<Case> cases = {
      {"VAT included: 1090 at 6 % and 3 %", "ali", "کالای با مالیات", {"1000", "60", "30", "0", "علی", "رضایی"}},
      {"VAT added", "ali", "کالای مشمول", {"1000", "60", "30", "12345", "علی", "رضایی"}},
      {"exempt, barcode of ten digits", "ali", "کالای معاف", {"1000", "0", "0", "0", "علی", "رضایی"}},
      {"only the last name", "b-co", "کالای مشمول", {"1000", "60", "30", "12345", "b-co", "شرکت ب"}},
      {"no name at all, barcode of nine digits", "c-none", "کالای نه رقمی",
       {"1000", "60", "30", "999999999", "c-none", "c-none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows are kept while `r` points into them.
    const QList<TaxRow> sales = rowsOf(b.rows, QStringLiteral("Foroush_Detail"));
    const TaxRow* r = nullptr;
    // The Sarjam and BargashtType conditions keep out the summed row and the return, which could
    // otherwise match on article or name. The buyer matches by the party's name or by the expected
    // first name, since the column holds علی for ali but b-co for b-co.
    for (const TaxRow& row : sales)
      if (row.value(QStringLiteral("KalaKhadamatName")).toString() == c.kala &&
          row.value(QStringLiteral("Sarjam")).toDouble() == 0 &&
          row.value(QStringLiteral("BargashtType")).toDouble() == 0 &&
          (row.value(QStringLiteral("KharidarName")).toString() == c.esm ||
           row.value(QStringLiteral("KharidarName")).toString() == c.values[4]))
        r = &row;
    ASSERT_NE(r, nullptr);
    // The article code is a number, so it goes through shortestDecimal to be compared as text with
    // the rest.
    EXPECT_EQ(QStringList({r->value(QStringLiteral("Price")).toString(),
                           r->value(QStringLiteral("MaliatArzeshAfzoodeh")).toString(),
                           r->value(QStringLiteral("AvarezArzeshAfzoodeh")).toString(),
                           shortestDecimal(r->value(QStringLiteral("KalaCode")).toDouble()),
                           r->value(QStringLiteral("KharidarName")).toString(),
                           r->value(QStringLiteral("KharidarLastNameSherkatName")).toString()}),
              c.values);
  }
  // The invoice at the threshold is listed (its VAT-included row above), the
  // one a rial below is summed: the summed price is its 2000 alone.
  const TaxRow* sum = findRow(b.rows, QStringLiteral("Foroush_Detail"), QStringLiteral("Sarjam"), QStringLiteral("1"));
  ASSERT_NE(sum, nullptr);
  // A total of 999999 is what brings this 2000 here. Had the invoice of exactly 1000000 been
  // summed too, its rows would have raised the price.
  EXPECT_EQ(sum->value(QStringLiteral("Price")).toString(), QStringLiteral("2000"));
  // The refused parties are in no row of the seasonal list.
  for (const TaxRow& r : b.rows)
    for (const char* esm : {"d", "e", "f"}) EXPECT_NE(r.value(QStringLiteral("KharidarName")).toString(), QLatin1String(esm));

  // Summer has only an invoice at the threshold: no summed row at all.
  invoice(words::invoiceSale(), QStringLiteral("ali"), QStringLiteral("1403/04/10-10:00:00"), 1500000,
          {taxbooks::InvoiceRow{added, QStringLiteral("کالای مشمول"), 1000}});
  // Season 1 takes in the sale just planted in month 04 and none of the spring invoices, so the
  // single row is that sale.
  const TaxExportBuild summer = buildSeasonalExport(db(), owner(), QStringLiteral("1403"), 1);
  EXPECT_EQ(findRow(summer.rows, QStringLiteral("Foroush_Detail"), QStringLiteral("Sarjam"), QStringLiteral("1")), nullptr);
  EXPECT_EQ(rowsOf(summer.rows, QStringLiteral("Foroush_Detail")).size(), 1);
}

// The month is the calendar number here, so 2 reads the sales dated 1403/02. Three of that month's
// buyers lack a code in time, each for a different reason.
TEST_P(TaxRowsTest, TheRefusalListHoldsEverySaleAtTheThresholdWithoutACodeOnRecord) {
  const TaxExportBuild b = buildRefusalExport(db(), owner(), QStringLiteral("1403"), 2);
  ASSERT_EQ(b.stop, TaxExportBuild::Stop::None);
  QStringList tables;
  for (const TaxRow& r : b.rows) tables << r.table;
  // The three detail rows are d, e and f. The sales to ali, b-co and c-none in the same month stay
  // out, because their codes date from 1403/01/01.
  EXPECT_EQ(tables, QStringList({"Moshakhasat", "emtenae", "emtenae_Detail", "emtenae_Detail", "emtenae_Detail"}));
  EXPECT_EQ(taxCells(b.rows[1]).mid(1), QStringList({"HCMounthTypeCode=n:2", "HCYearCode=n:1403"}));
  struct Case {
    const char* name;
    QString date;
    QStringList cells;
  };
  // First and last name are joined in one column, د دال, and a party without names appears as its
  // own name. Prices and taxes are numbers here, not text as in the seasonal file. Without a tax
  // identity row there is no place or type to read, so those three cells have no value at all,
  // which is not the same as 0.
  const QList<Case> cases = {
      {"empty code", "1403/02/15",
       {"KharidarName=t:د دال", "KharidarAddress=t:آدرس د", "KalaKhadamatName=t:کالای مشمول", "KharidDate=t:1403/02/15",
        "KharidPrice=n:1000", "BargashtType=n:0", "MaliatArzeshAfzoodeh=n:60", "AvarezArzeshAfzoodeh=n:30",
        "StateCode=n:17", "CityCode=n:1701000", "HCKharidarTypeCode=n:1", "takhfif=n:0"}},
      {"no tax identity row", "1403/02/16",
       {"KharidarName=t:e", "KharidarAddress=t:آدرس ه", "KalaKhadamatName=t:کالای مشمول", "KharidDate=t:1403/02/16",
        "KharidPrice=n:1000", "BargashtType=n:0", "MaliatArzeshAfzoodeh=n:60", "AvarezArzeshAfzoodeh=n:30",
        "StateCode=-", "CityCode=-", "HCKharidarTypeCode=-", "takhfif=n:0"}},
      {"code recorded a month later", "1403/02/17",
       {"KharidarName=t:f", "KharidarAddress=t:آدرس ف", "KalaKhadamatName=t:کالای مشمول", "KharidDate=t:1403/02/17",
        "KharidPrice=n:1000", "BargashtType=n:0", "MaliatArzeshAfzoodeh=n:60", "AvarezArzeshAfzoodeh=n:30",
        "StateCode=n:17", "CityCode=n:1701000", "HCKharidarTypeCode=n:1", "takhfif=n:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three refused sales fall on different days, so the date alone finds the row. The cell
    // keeps the day and drops the time of the invoice.
    const TaxRow* r = findRow(b.rows, QStringLiteral("emtenae_Detail"), QStringLiteral("KharidDate"), c.date);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(taxCells(*r), c.cells);
  }
  // A sale to the default person "0" is refused with the name and the
  // address the person was made with, and does not stop the list.
  invoice(words::invoiceSale(), words::personDefault(), QStringLiteral("1403/04/02-10:00:00"), 1500000,
          {taxbooks::InvoiceRow{added, QStringLiteral("کالای مشمول"), 1000}});
  // Month 4 holds just the sale to the default person, so the spring refusals cannot hide a
  // missing row.
  const TaxExportBuild tir = buildRefusalExport(db(), owner(), QStringLiteral("1403"), 4);
  ASSERT_EQ(tir.stop, TaxExportBuild::Stop::None);
  // Also makes sure that the last row is the refused sale before its name and address are read
  // below.
  ASSERT_EQ(rowsOf(tir.rows, QStringLiteral("emtenae_Detail")).size(), 1);
  EXPECT_EQ(tir.rows.last().value(QStringLiteral("KharidarName")).toString(), words::personDefault());
  EXPECT_EQ(tir.rows.last().value(QStringLiteral("KharidarAddress")).toString(), words::personDefaultAddress());

  // Month 3 holds none: the return's party had its code on record.
  EXPECT_EQ(rowsOf(buildRefusalExport(db(), owner(), QStringLiteral("1403"), 3).rows, QStringLiteral("emtenae_Detail"))
                .size(),
            0);
}

// Works on the record alone, without planted invoices. The result is optional, and no row comes
// back when a number it needs is absent.
TEST_P(TaxRowsTest, TheTaxpayerRowIsWholeWithItsQuotesAndNeedsItsNumbers) {
  const std::optional<TaxRow> r = ownerTaxRow(owner(), true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->value(QStringLiteral("companyNameField")).toString(), QStringLiteral("شرکت \"نمونه\""));
  EXPECT_EQ(r->value(QStringLiteral("Address")).toString(), owner().address);
  // The city has to be a number cell; as text it would print the same and go unnoticed in a
  // comparison of strings.
  EXPECT_EQ(r->value(QStringLiteral("ShahrCode")).typeId(), QMetaType::Double);
  // Kept as text, otherwise the leading zero would be lost.
  EXPECT_EQ(r->value(QStringLiteral("mobileNO")).toString(), QStringLiteral("09171111111"));
  // The second argument decides whether the mobile number goes in; with false the value is not
  // set, rather than set to empty text.
  EXPECT_FALSE(ownerTaxRow(owner(), false)->value(QStringLiteral("mobileNO")).isValid());
  OwnerInfoRecord noOffice = owner();
  // Here -1 stands for no office chosen, and the whole row is refused rather than written with a
  // gap.
  noOffice.officeCode = -1;
  EXPECT_FALSE(ownerTaxRow(noOffice, true));
}

// TEST_P bodies run only for the parameters given by an instantiation, so a suite without this
// line would run none of its tests.
INSTANTIATE_ENGINES(TaxRowsTest);
