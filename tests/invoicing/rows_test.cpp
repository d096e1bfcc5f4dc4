// The rows engine as one table of cases: pricing per first unit, whole-number
// amounts with the discount taking the fraction, percent discounts to three
// decimals, VAT, merging, removal, the distribution discount and the
// automatic rows. Then the row entry's questions one by one.

#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/auto_rows.h"
#include "invoicing/distribution_discount.h"
#include "invoicing/invoice_texts.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// The tolerances of a billion keep the listed-price questions out of tests that are not about
// them; a test that wants one lowers the limit itself. As the cases below show, discount mode 1
// asks for a percent, 3 takes the remembered percent without asking and 4 asks for an amount.
// Under the default 2 no test here scripts a discount prompt.
InvoiceOptions options(bool decimals = true, int discountMode = 2) {
  InvoiceOptions o;
  o.decimalsAllowed = decimals;
  o.rowDiscountMode = discountMode;
  o.sellPriceTolerance = 1000000000;
  o.buyPriceTolerance = 1000000000;
  return o;
}

// Reads the row as it is shown, so expected values are grouped text such as "12,000" and not
// numbers.
QString rec(const InvoiceRows& rows, int row, int column) { return rows.recordTexts(row).value(column); }

// Builds a row without the row entry and its questions. The amount includes the VAT and the price
// does not: an amount of 1,000,000 with 90,000 VAT gets the price 910,000. All such rows share the
// code 999, yet append keeps them apart, since merging belongs to the entry.
InvoiceLine lineOf(double amount, double vat = 0, const QString& name = QStringLiteral("ردیف")) {
  InvoiceLine l;
  l.amount = amount;
  l.price = amount - vat;
  l.quantity = 1;
  l.vat = vat;
  l.name = name;
  l.code = 999;
  return l;
}

std::vector<double> discounts(const InvoiceRows& rows) {
  std::vector<double> d;
  for (const InvoiceLine& l : rows.lines()) d.push_back(l.discount);
  return d;
}

// Checks one spread of a discount over plain rows, in row order. The total has to be read before
// the discount is applied. The last check then holds the shares to the discount exactly, so
// nothing is lost or given twice.
void distribute(const std::vector<double>& amounts, double discount, const std::vector<double>& expected) {
  InvoiceRows rows;
  for (double a : amounts) rows.append(lineOf(a));
  const double before = rows.total();
  applyDistributionDiscount(rows, discount);
  EXPECT_EQ(discounts(rows), expected);
  EXPECT_DOUBLE_EQ(rows.total(), before - discount);
}

// A service of the sale kind's automatic rows, by percent.
qint64 percentService(InvoiceBooks& b, double percent) {
  ArticleSpec s{QStringLiteral("خدمات نصب")};
  s.group = words::goodsServices();
  s.buyPrice = 0;
  const qint64 code = b.addArticle(s);
  // The row is planted straight into the table with quantity 1 and a fixed price of 0, so only the
  // percent can give the automatic row its price.
  b.db().exec(planted, QStringLiteral("INSERT INTO NAutoRowSell (Kalakey,tedad,AutoPrice,AutoPercent,res1) VALUES (?,1,0,?,1000000)"),
              {code, percent});
  return code;
}

// Each case builds its own articles and rows. The lambdas capture nothing, so whatever a case
// needs must come from the books passed in or be made inside it.
const BooksCase kRowCases[] = {
    {"first_unit_pricing",
     [](InvoiceBooks& b) {
       ArticleSpec a{QStringLiteral("پیچ")};
       a.buyPrice = 50;
       a.stock = 1000;
       a.secondUnit = QStringLiteral("بسته");
       a.ratio = 12;
       const qint64 code = b.addArticle(a);
       ScriptedMessages msgs;
       InvoiceOptions perFirst = options();
       perFirst.firstUnitPricing = true;
       InvoiceRows rows;
       // The rows keep their own display options, apart from the options given to each add. The
       // printed price is checked under these.
       rows.setDisplayOptions(perFirst.display());
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, perFirst, code, "2", "1,000", 1).added);
       // The typed 1,000 is the price of one first unit. A pack holds 12, so the row stores 12 x
       // 1,000 = 12,000 per pack, and two packs make 24,000.
       EXPECT_EQ(rec(rows, 0, kRecPrice), "12,000");
       EXPECT_EQ(rec(rows, 0, kRecAmount), "24,000");
       EXPECT_EQ(rec(rows, 0, kRecRatio), "12");
       EXPECT_EQ(rows.printedTexts(0).value(kPrnPrice), "1,000");  // printed per first unit
       // Without first-unit pricing the same typed 1,000 is the price of a whole pack, so two
       // packs come to 2,000.
       InvoiceRows plain;
       ASSERT_TRUE(b.add(plain, InvoiceKind::Sale, options(), code, "2", "1,000", 1).added);
       EXPECT_EQ(rec(plain, 0, kRecPrice), "1,000");
       EXPECT_EQ(rec(plain, 0, kRecAmount), "2,000");
     }},
    {"whole_amounts_the_discount_takes_the_fraction",
     [](InvoiceBooks& b) {
       const qint64 code = b.addArticle({QStringLiteral("برنج")});
       ScriptedMessages msgs;
       // Half a unit at 2,469 is 1,234.5: the amount becomes the even 1,234 and the discount takes
       // 0.5. At 2,469.2 it is 1,234.6, the amount goes up to 1,235 and the discount turns
       // negative, -0.4. Amount plus discount thus still gives quantity times price.
       struct {
         const char* price;
         const char* amount;
         const char* discount;
       } const rounds[] = {{"2,469", "1,234", "0.5"}, {"2,469.2", "1,235", "-0.4"}};  // nets 1,234.5 and 1,234.6
       for (const auto& r : rounds) {
         InvoiceRows rows;
         ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(false), code, "0.5", r.price).added);
         EXPECT_EQ(rec(rows, 0, kRecAmount), r.amount);
         EXPECT_EQ(rec(rows, 0, kRecDiscount), r.discount);
       }
     }},
    {"percent_discount_to_three_decimals",
     [](InvoiceBooks& b) {
       const qint64 code = b.addArticle({QStringLiteral("روغن")});
       ScriptedMessages msgs;
       msgs.expectInput(itext::discountPercentPrompt(), "12.5");
       InvoiceRows rows;
       rows.setDisplayOptions(options(true, 1).display());
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(true, 1), code, "1", "1,000.5").added);
       // 12.5% of 1,000.5 is 125.0625, kept as 125.062. The amount is what remains after the
       // rounded discount, so the two texts add up to 1,000.5 again.
       EXPECT_EQ(rec(rows, 0, kRecDiscount), "125.062");
       EXPECT_EQ(rec(rows, 0, kRecAmount), "875.438");
       EXPECT_EQ(rows.printedTexts(0).value(kPrnDiscount), "12.50%");
       // A sale remembers the percent; the automatic mode then takes it unasked.
       EXPECT_DOUBLE_EQ(b.number("SELECT rpercent FROM NRowDiscount WHERE Kalacode=?", {code}), 12.5);
       // No prompt is scripted for this add: 12.5% of 2,000 gives the 250. The other price keeps
       // it from merging into the first row.
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(true, 3), code, "1", "2,000").added);
       EXPECT_EQ(rec(rows, 1, kRecDiscount), "250");
     }},
    {"percent_out_of_range_adds_no_row",
     [](InvoiceBooks& b) {
       const qint64 code = b.addArticle({QStringLiteral("روغن")});
       InvoiceRows rows;
       // One value lies just above 100 and one below 0. The messages are new for each pass, so
       // each value must raise the warning itself, while the rows are shared and the count at the
       // end covers both.
       for (const char* percent : {"100.5", "-1"}) {
         ScriptedMessages msgs;
         msgs.expectInput(itext::discountPercentPrompt(), percent);
         EXPECT_FALSE(b.add(rows, InvoiceKind::Sale, options(true, 1), code, "1", "1,000").added);
         EXPECT_TRUE(msgs.wasShown(itext::wrongPercent())) << percent;
       }
       EXPECT_EQ(rows.count(), 0);
     }},
    {"vat_added_or_included",
     [](InvoiceBooks& b) {
       ArticleSpec added{QStringLiteral("یخچال")};
       added.vatPercent = 9;
       ArticleSpec included{QStringLiteral("تلویزیون")};
       included.vatPercent = 9;
       included.vatIncluded = true;
       const qint64 a = b.addArticle(added);
       const qint64 i = b.addArticle(included);
       ScriptedMessages msgs;
       InvoiceRows rows;
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(), a, "1", "10,000").added);
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(), i, "1", "10,000").added);
       // 9% of 10,000 is added on top for the first article. For the second the price already
       // holds the tax, so the row records a VAT of 0 and only sets the flag.
       EXPECT_EQ(rec(rows, 0, kRecVat), "900");
       EXPECT_EQ(rec(rows, 0, kRecAmount), "10,900");
       EXPECT_EQ(rec(rows, 0, kRecVatIncluded), "0");
       EXPECT_EQ(rec(rows, 1, kRecVat), "0");
       EXPECT_EQ(rec(rows, 1, kRecVatIncluded), "1");
       EXPECT_EQ(rec(rows, 1, kRecAmount), "10,000");
     }},
    {"same_article_and_price_merge",
     [](InvoiceBooks& b) {
       ArticleSpec s{QStringLiteral("چای")};
       s.vatPercent = 10;
       const qint64 code = b.addArticle(s);
       ScriptedMessages msgs;
       // The answers are used in order, one for each add below. An add that ends in a merge still
       // asks for its own discount.
       msgs.expectInput(itext::discountAmountPrompt(), "100");
       msgs.expectInput(itext::discountAmountPrompt(), "100");
       msgs.expectInput(itext::discountAmountPrompt(), "0");
       InvoiceRows rows;
       ASSERT_TRUE(b.add(rows, InvoiceKind::Sale, options(true, 4), code, "2", "1,000").added);
       // The price is typed without the separator and still matches "1,000", so the prices are
       // compared after they are read and not as typed.
       const RowEntryResult merged = b.add(rows, InvoiceKind::Sale, options(true, 4), code, "3", "1000");
       EXPECT_TRUE(merged.merged);
       ASSERT_EQ(rows.count(), 1);
       EXPECT_EQ(rec(rows, 0, kRecQuantity), "5");
       EXPECT_EQ(rec(rows, 0, kRecDiscount), "200");
       EXPECT_EQ(rec(rows, 0, kRecVat), "480");  // 10% of 1,900 and of 2,900
       // The nets of 1,900 and 2,900 make 4,800, and the VAT of 480 brings it to 5,280. Quantity,
       // discount, VAT and amount all add up in a merge.
       EXPECT_EQ(rec(rows, 0, kRecAmount), "5,280");
       EXPECT_TRUE(b.add(rows, InvoiceKind::Sale, options(true, 4), code, "1", "1,100").added);
       EXPECT_EQ(rows.count(), 2);
     }},
    {"removing_a_row_renumbers",
     [](InvoiceBooks&) {
       ScriptedMessages msgs;
       InvoiceRows rows;
       // Each row is named after its amount, so the name shows which rows are left once the
       // numbers have moved.
       for (double a : {100.0, 200.0, 300.0, 400.0}) rows.append(lineOf(a, 0, QString::number(a)));
       msgs.expect(itext::removeRowsQuestion(), MR_YES);
       // Row indexes start at 0 while the shown numbers start at 1: index 1 is the row of 200. The
       // row of 300 then takes number 2, and 100 + 300 + 400 leaves 800.
       EXPECT_TRUE(removeChosenRows(rows, {1}, 1));
       ASSERT_EQ(rows.count(), 3);
       EXPECT_EQ(rec(rows, 1, kRecName), "300");
       EXPECT_EQ(rec(rows, 1, kRecNumber), "2");
       EXPECT_EQ(rec(rows, 2, kRecNumber), "3");
       EXPECT_DOUBLE_EQ(rows.total(), 800);
     }},
    {"distribution_in_shares_of_500",
     [](InvoiceBooks&) { distribute({10000, 10000, 10000}, 1200, {500, 500, 200}); }},
    {"distribution_on_one_row_and_below_500",
     [](InvoiceBooks&) {
       // A single row takes the whole discount, even above 500. A discount below 500 is not split
       // and goes to the first row.
       distribute({5000}, 1000, {1000});
       distribute({10000, 10000}, 300, {300, 0});
     }},
    {"distribution_passes_over_small_rows",
     [](InvoiceBooks&) { distribute({400, 20000}, 3000, {0, 3000}); }},
    {"distribution_impossible",
     [](InvoiceBooks&) {
       InvoiceRows rows;
       rows.append(lineOf(100));
       // The 5,000 would be large enough, as the single-row case shows, but a row with the VAT
       // pseudo-article's name takes no discount. The row of 100 is too small for 1,000, so no row
       // is left.
       rows.append(lineOf(5000, 0, words::articleVat()));
       try {
         applyDistributionDiscount(rows, 1000);
         ADD_FAILURE() << "no refusal";
       } catch (const AppError& e) {
         EXPECT_EQ(e.text(), itext::cannotDistribute());
       }
       // A refusal must leave the rows untouched, with no share already given to one of them.
       EXPECT_DOUBLE_EQ(rows.discountTotal(), 0);
     }},
    {"automatic_percent_row_of_the_total_without_vat",
     [](InvoiceBooks& b) {
       const qint64 service = percentService(b, 10);
       InvoiceRows rows;
       rows.append(lineOf(1000000, 90000));
       addAutoItems(b.db(), InvoiceKind::Sale, rows);
       // The second call must neither add another row nor count the first automatic row in its
       // base. The price stays 10% of 1,000,000 - 90,000, which is 91,000; with its own row in the
       // base it would be 100,100.
       addAutoItems(b.db(), InvoiceKind::Sale, rows);  // a second settlement
       ASSERT_EQ(rows.count(), 2);
       EXPECT_EQ(rows.line(1).code, service);
       EXPECT_EQ(rec(rows, 1, kRecPrice), "91,000");
       EXPECT_EQ(rec(rows, 1, kRecNumber), "2");
       EXPECT_DOUBLE_EQ(rows.total(), 1091000);
     }},
    {"automatic_percent_row_rounds_to_even",
     [](InvoiceBooks& b) {
       percentService(b, 10);
       InvoiceRows rows;
       rows.append(lineOf(12345));
       addAutoItems(b.db(), InvoiceKind::Sale, rows);
       ASSERT_EQ(rows.count(), 2);
       // 10% of 12,345 is 1,234.5, which goes to the even 1,234; rounding halves up would give
       // 1,235.
       EXPECT_EQ(rec(rows, 1, kRecPrice), "1,234");
     }},
    {"vat_pseudo_article_row_adds_nothing",
     [](InvoiceBooks& b) {
       ArticleSpec vat{words::articleVat()};
       vat.group = words::goodsServices();
       const qint64 code = b.addArticle(vat);
       b.db().exec(planted, 
           QStringLiteral("INSERT INTO NAutoRowSell (Kalakey,tedad,AutoPrice,AutoPercent,res1) VALUES (?,1,0,0,1000000)"),
           {code});
       InvoiceRows rows;
       rows.append(lineOf(5000));
       // The table does hold a row for the sale kind here, but it belongs to the VAT
       // pseudo-article and is passed over.
       addAutoItems(b.db(), InvoiceKind::Sale, rows);
       EXPECT_EQ(rows.count(), 1);
     }},
};

class RowsTable : public BooksTable {};
TEST_P(RowsTable, Case) { runCase(); }
INSTANTIATE_BOOKS_TABLE(RowsTable, ::testing::ValuesIn(kRowCases));

// ---- the row entry's questions --------------------------------------------

class RowEntryTest : public InvoicingTest {};

TEST_P(RowEntryTest, StockQuestionCountsWhatTheInvoiceAlreadyTakes) {
  ArticleSpec s{QStringLiteral("ماست")};
  s.stock = 10;
  const qint64 code = books().addArticle(s);
  ScriptedMessages msgs;
  InvoiceRows rows;
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, options(), code, "6", "1,000").added);
  // Six more in a second step pass the stock together with the first six.
  msgs.expect(itext::beyondStock(), MR_NO);
  // Either six alone fits the stock of 10, but together they make 12. The No leaves the first row
  // at 6 and sends the user back to the quantity.
  const RowEntryResult r = books().add(rows, InvoiceKind::Sale, options(), code, "6", "1,000");
  EXPECT_FALSE(r.added || r.merged);
  EXPECT_EQ(r.focus, EntryFocus::Quantity);
  EXPECT_EQ(rec(rows, 0, kRecQuantity), "6");

  // Without the stock question only the ceiling is told.
  InvoiceOptions noStockQuestion = options();
  noStockQuestion.askSellBeyondStock = false;
  // The ceiling is set only now, so the first two adds ran without it. The article and price match
  // the first row, so the Yes merges the six into it and makes 12, although the stock is 10.
  books().db().exec(planted, "UPDATE anbar SET saghf=3 WHERE cod=?", {code});
  msgs.expect(itext::belowCeiling(), MR_YES);
  EXPECT_TRUE(books().add(rows, InvoiceKind::Sale, noStockQuestion, code, "6", "1,000").merged);
  EXPECT_EQ(rec(rows, 0, kRecQuantity), "12");
}

TEST_P(RowEntryTest, SaleOfAnArticleWithoutBuyPriceAsksAndStoresIt) {
  ArticleSpec s{QStringLiteral("لامپ")};
  s.buyPrice = 0;
  const qint64 code = books().addArticle(s);
  ScriptedMessages msgs;
  InvoiceRows rows;
  msgs.expectInput(itext::askBuyPrice(), "");
  const RowEntryResult cancelled = books().add(rows, InvoiceKind::Sale, options(), code, "1", "800");
  EXPECT_FALSE(cancelled.added);
  EXPECT_EQ(cancelled.focus, EntryFocus::Article);

  // The buy price is asked again because the failed entry stored none. It has to be known before
  // the sale price can be compared with it: 800 is below the 900 just given, so the second
  // question follows.
  msgs.expectInput(itext::askBuyPrice(), "900");
  msgs.expect(itext::belowBuyPrice(), MR_YES);
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, options(), code, "2", "800").added);
  EXPECT_DOUBLE_EQ(books().number("SELECT ghymat FROM anbar WHERE cod=?", {code}), 900);
  EXPECT_EQ(rec(rows, 0, kRecCost), "900");  // the sale's cost price is the buy price
}

TEST_P(RowEntryTest, ListedPriceToleranceAndZeroPriceAreAsked) {
  ArticleSpec s{QStringLiteral("کابل")};
  s.salePrice = 10000;
  s.buyPrice = 0;
  // The buy price is 0 here as well, but for an article of this group no buy price is asked, so no
  // such prompt is scripted.
  s.group = words::goodsServices();
  const qint64 code = books().addArticle(s);
  InvoiceOptions tight = options();
  tight.sellPriceTolerance = 500;
  ScriptedMessages msgs;
  InvoiceRows rows;
  msgs.expect(itext::priceDiffHead() + words::invoiceSale() + itext::priceDiffTail(), MR_NO);
  EXPECT_EQ(books().add(rows, InvoiceKind::Sale, tight, code, "1", "9,000").focus, EntryFocus::Price);
  // The listed price is 10,000. The 9,000 above is off by 1,000 and is asked about; 10,400 is off
  // by 400, within the tolerance of 500, and goes in unasked.
  EXPECT_TRUE(books().add(rows, InvoiceKind::Sale, tight, code, "1", "10,400").added);
  // A price of 0 raises two questions in turn: it is 10,000 away from the listed price, and it is
  // zero. Yes to the first does not settle the second, whose No returns to the price.
  msgs.expect(itext::priceDiffHead(), MR_YES);
  msgs.expect(QStringLiteral("مبلغ وارد شده،مساوی با صفر"), MR_NO);
  EXPECT_EQ(books().add(rows, InvoiceKind::Sale, tight, code, "1", "0").focus, EntryFocus::Price);
  EXPECT_EQ(rows.count(), 1);
}

TEST_P(RowEntryTest, InvoiceWithTheTaxTerminalTakesNoRowChange) {
  const qint64 code = books().addArticle({QStringLiteral("کابل")});
  ScriptedMessages msgs;
  InvoiceRows rows;
  rows.append(lineOf(100));
  // The last argument, 4, is what makes both calls refuse. The planted row gives the removal
  // something to remove, so a count of 1 shows that neither call changed the rows.
  EXPECT_FALSE(books().add(rows, InvoiceKind::Sale, options(), code, "1", "1,000", 0, 4).added);
  EXPECT_FALSE(removeChosenRows(rows, {0}, 4));
  EXPECT_EQ(rows.count(), 1);
  EXPECT_TRUE(msgs.wasShown(QStringLiteral("سامانه مودیان")));
}

TEST_P(RowEntryTest, AutomaticRowTableFollowsTheKind) {
  ArticleSpec service{QStringLiteral("حمل")};
  service.group = words::goodsServices();
  const qint64 code = books().addArticle(service);
  const auto row = articleByCode(db(), code);
  ArticleEntry entry;
  ArticleBoxes boxes;
  // The entry is picked once, for a purchase, and then used for all four kinds: the kind passed to
  // defineAutoRow decides the table.
  pickArticle(*row, InvoiceKind::Purchase, 0, false, false, entry, boxes);
  ScriptedMessages msgs;
  for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::Sale, InvoiceKind::SalesReturn,
                           InvoiceKind::PurchaseReturn}) {
    EXPECT_TRUE(defineAutoRow(db(), kind, entry, 0, "2", "50,000", false));
    // The count must be exactly 1 in each table. If two kinds shared one, the later of them would
    // find 2.
    EXPECT_EQ(books().count("SELECT count(*) FROM " + kindInfo(kind).autoRowTable + " WHERE Kalakey=? AND AutoPrice=50000",
                            {code}),
              1);
  }
  EXPECT_EQ(kindInfo(InvoiceKind::Purchase).autoRowTable, "NAutoRowBuy");
  // A sales return uses the table ending in RevBuy and a purchase return the one ending in
  // RevSell. Swapping them to match the names of the kinds would break these checks.
  EXPECT_EQ(kindInfo(InvoiceKind::SalesReturn).autoRowTable, "NAutoRowRevBuy");
  EXPECT_EQ(kindInfo(InvoiceKind::PurchaseReturn).autoRowTable, "NAutoRowRevSell");

  // A purchase gets the row with its quantity every time it is settled.
  InvoiceRows rows;
  addAutoItems(db(), InvoiceKind::Purchase, rows);
  addAutoItems(db(), InvoiceKind::Purchase, rows);
  ASSERT_EQ(rows.count(), 1);
  // Quantity 2 at the fixed price of 50,000 gives 100,000. A second settlement that added the row
  // again would double it.
  EXPECT_DOUBLE_EQ(rows.total(), 100000);

  // Refused: the second unit, and an article that keeps stock.
  EXPECT_FALSE(defineAutoRow(db(), InvoiceKind::Sale, entry, 1, "1", "1", true));
  EXPECT_TRUE(msgs.wasShown(itext::firstUnitOnly()));
  const qint64 goods = books().addArticle({QStringLiteral("میز")});
  // The entry still holds the service, so the goods article has to be picked into it before the
  // group check can refuse it.
  pickArticle(*articleByCode(db(), goods), InvoiceKind::Sale, 0, false, false, entry, boxes);
  EXPECT_FALSE(defineAutoRow(db(), InvoiceKind::Sale, entry, 0, "1", "10", true));
  EXPECT_TRUE(msgs.wasShown(itext::autoRowWrongGroup()));

  // Emptying a table keeps the VAT pseudo-article's row, and works without one.
  ArticleSpec vat{words::articleVat()};
  vat.group = words::goodsServices();
  const qint64 vatCode = books().addArticle(vat);
  db().exec(planted, "INSERT INTO NAutoRowSell (Kalakey,tedad,AutoPrice,AutoPercent,res1) VALUES (?,1,0,0,1000000)", {vatCode});
  // Two rows stand in the sale table at this point, the service's from the loop and the VAT
  // pseudo-article's. Only the second may stay.
  EXPECT_TRUE(removeAllAutoRows(db(), InvoiceKind::Sale));
  EXPECT_EQ(books().count("SELECT count(*) FROM NAutoRowSell"), 1);
  // With the pseudo-article gone from the articles there is no row to spare, and emptying the
  // purchase table must still succeed and leave nothing.
  db().exec(planted, "DELETE FROM anbar WHERE cod=?", {vatCode});
  EXPECT_TRUE(removeAllAutoRows(db(), InvoiceKind::Purchase));
  EXPECT_EQ(books().count("SELECT count(*) FROM NAutoRowBuy"), 0);
}

INSTANTIATE_ENGINES(RowEntryTest);

}  // namespace
