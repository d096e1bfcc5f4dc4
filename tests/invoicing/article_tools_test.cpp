// The invoice window's article tools apart from the window: scale barcodes,
// the articles of a barcode, the sale prices, the installment price of a row,
// the instant profit, the article history and the summary of the person's
// open documents, on every engine where they read or write.

#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "invoicing/article_tools.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoicing_fixture.h"
#include "support/temp_data_folder.h"
#include "support/test_transactions.h"

namespace {

// Each row is a barcode with the reading expected of it. In "2012345015007" characters 1-7 give
// the article "2012345" and characters 8-12, "01500", give 1500; the 13th character is no part of
// either.
TEST(ScaleBarcodeTest, PrefixDecidesTheArticleAndTheQuantity) {
  using K = BarcodeReading::Kind;
  struct Case {
    const char* barcode;
    int format;
    K kind;
    // For a scale barcode this is the article part alone, in Latin digits even when the barcode
    // was in Persian ones; for the other kinds it is the whole barcode.
    QString lookup;
    // For prefixes 20 and 27 this is in grams, so 1500 here goes with "1.5" in the kilogram
    // column.
    double quantity;
    QString byKilogram;  // the quantity box with reading by kilogram
  } const cases[] = {
      // 20: the article by its first 7 characters, grams in 8-12.
      {"2012345015007", 1, K::Scale, "2012345", 1500, "1.5"},
      {"2712345002501", 1, K::Scale, "2712345", 250, "0.25"},
      // 29: a count in 8-9 unless 10-12 are "000", then 8-12 as for 20.
      {"2912345070001", 1, K::Scale, "2912345", 7000, "7000"},
      {"2912345071234", 1, K::Scale, "2912345", 7, "7"},
      {"2912345000009", 1, K::Scale, "2912345", 0, "0"},
      // Persian digits read as Latin ones.
      {"۲۰۱۲۳۴۵۰۱۵۰۰۷", 1, K::Scale, "2012345", 1500, "1.5"},
      // 25: entered by hand.
      {"2512345015007", 1, K::ByHand, "2512345015007", 0, ""},
      // A quantity that is no number.
      {"20123450A5007", 1, K::Unreadable, "20123450A5007", 0, ""},
      {"2012345", 1, K::Unreadable, "2012345", 0, ""},
      // Other prefixes, and every barcode without scale barcodes, are whole.
      {"6260000123456", 1, K::Plain, "6260000123456", 0, ""},
      {"2012345015007", 0, K::Plain, "2012345015007", 0, ""},
  };
  for (const Case& c : cases) {
    const BarcodeReading r = readBarcode(QString::fromUtf8(c.barcode), c.format);
    SCOPED_TRACE(c.barcode);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.lookup, c.lookup);
    // The other kinds carry no quantity; the 0 and "" in their rows only fill the table and are
    // not compared.
    if (c.kind != K::Scale) continue;
    EXPECT_EQ(r.quantity, c.quantity);
    EXPECT_EQ(scaleQuantityText(r, true), c.byKilogram);
    // Without reading by kilogram the number stays as the barcode gave it: 1500 is shown as
    // "1500", not "1.5".
    EXPECT_EQ(scaleQuantityText(r, false), QString::number(c.quantity));
  }
}

TEST(ScaleBarcodeTest, PrefixTwentyNineWithACountIsNoWeight) {
  // Characters 10-12 "001": the count 7 of characters 8-9, never read by kilogram.
  const BarcodeReading r = readBarcode(QStringLiteral("2912345070011"), 1);
  EXPECT_EQ(r.quantity, 7);
  // A count must not be marked as weighed: divided by 1000 like grams, these 7 pieces would become
  // 0.007.
  EXPECT_FALSE(r.weighed);
  EXPECT_EQ(scaleQuantityText(r, true), "7");
}

// The first amount is divided by both numbers after it: 1250000 / 2 / 5 = 125000. The two amounts
// that end in a half tell ties-to-even from rounding half up, which would give 500001 for the
// first.
TEST(InstallmentPriceTest, TermAmountPerUnitIsWholeTiesToEven) {
  EXPECT_EQ(installmentRowPrice(1000001, 2, 1), 500000);  // 500,000.5
  EXPECT_EQ(installmentRowPrice(1000003, 2, 1), 500002);  // 500,001.5
  EXPECT_EQ(installmentRowPrice(1250000, 2, 5), 125000);
  // The factor: the ratio with first-unit pricing, else 1; 0 counts as 1.
  EXPECT_EQ(installmentFactor(12, true), 12);
  EXPECT_EQ(installmentFactor(12, false), 1);
  EXPECT_EQ(installmentFactor(0, true), 1);
}

TEST(InstantProfitTest, RowsLessTheirCostWithoutTheVatRowLessTheDiscountLines) {
  InvoiceRows rows;
  InvoiceLine tea;
  tea.name = QStringLiteral("چای");
  tea.quantity = 3;
  tea.price = 1000;
  tea.costPrice = 800;
  tea.amount = 3000;
  rows.append(tea);
  InvoiceLine vat;
  // The row is known as VAT by this name, so the name must be the stored word itself.
  vat.name = words::articleVat();
  vat.quantity = 1;
  vat.price = 270;
  vat.amount = 270;
  rows.append(vat);
  // Only the tea counts: 3000 less 3 x 800 is 600, and the 270 of the VAT row is left out. The
  // second argument is the sum of the discount lines, so 100 there leaves 500.
  EXPECT_EQ(instantProfit(rows, 0), 600);
  EXPECT_EQ(instantProfit(rows, 100), 500);
  EXPECT_EQ(instantProfitMessage(600), tooltext::profitLead() + "600\r\n" + tooltext::profitNote());
}

TEST(ArticleHistoryTest, DiscountColumnAsPercentOrAmount) {
  ArticleHistoryRow r;
  r.quantity = 4;
  r.price = 2500;
  r.discount = 1250;
  // The discount is measured against quantity times price: 1250 of 4 x 2500 = 10000 is 12.5
  // percent.
  EXPECT_EQ(historyDiscountText(r, true), "12%");  // 12.5 to the even whole
  EXPECT_EQ(historyDiscountText(r, false), "1,250");
  // With no quantity the row's total is 0 and there is nothing to take a percentage of; the text
  // must still be a plain "0%".
  r.quantity = 0;
  EXPECT_EQ(historyDiscountText(r, true), "0%");
}

TEST(StoreBarcodeTest, KeptInTheFormSection) {
  TempDataFolder folder;
  saveStoreBarcode(QStringLiteral("99887766"));
  // Reading the file directly, not through a loader, pins the section and key names; a renamed key
  // would lose the barcode users have already saved.
  EXPECT_EQ(IniFile(programIniPath()).readString(QStringLiteral("FORM2"), QStringLiteral("storebarcode"), QString()),
            "99887766");
}

using ArticleToolsTest = InvoicingTest;

TEST_P(ArticleToolsTest, ArticlesOfABarcodeMatchItWhole) {
  const qint64 tea = books().addArticle(ArticleSpec{"چای"});
  const qint64 tea2 = books().addArticle(ArticleSpec{"چای دوم"});
  const qint64 rice = books().addArticle(ArticleSpec{"برنج"});
  // Two articles share one barcode, so a lookup has to return a list and not just the first match.
  db().exec(planted, "UPDATE anbar SET barcode=? WHERE cod IN (?,?)", {QStringLiteral("2012345"), tea, tea2});
  db().exec(planted, "UPDATE anbar SET barcode=? WHERE cod=?", {QStringLiteral("20123%"), rice});
  const QList<ArticleRow> rows = articlesByBarcode(db(), QStringLiteral("2012345"));
  // This stops the test on a wrong count, since the next lines index into the list.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].cod, tea);
  EXPECT_EQ(rows[1].cod, tea2);
  // The start of a stored barcode finds nothing.
  EXPECT_TRUE(articlesByBarcode(db(), QStringLiteral("201234")).isEmpty());
  // The percent sign is an ordinary character here. Taken as a LIKE pattern, "20123%" would match
  // the two tea articles as well and give three rows.
  ASSERT_EQ(articlesByBarcode(db(), QStringLiteral("20123%")).size(), 1);
}

TEST_P(ArticleToolsTest, SalePricesAreWrittenToTheOneArticle) {
  const qint64 tea = books().addArticle(ArticleSpec{"چای"});
  const qint64 rice = books().addArticle(ArticleSpec{"برنج"});
  writeSalePrices(db(), tea, SalePrices{1500, 1400, 1300, 1200.5});
  const auto p = salePricesOf(db(), tea);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->p1, 1500);
  EXPECT_EQ(p->p2, 1400);
  EXPECT_EQ(p->p3, 1300);
  // The fraction of the fourth price survives the round trip unrounded.
  EXPECT_EQ(p->p4, 1200.5);
  EXPECT_EQ(salePricesOf(db(), rice)->p1, 0);
  // An article another computer deleted: refused, nothing written.
  db().exec(planted, "DELETE FROM anbar WHERE cod=?", {rice});
  // Writing to a missing article throws, while reading one gives an empty optional; callers have
  // to handle the two differently.
  EXPECT_THROW(writeSalePrices(db(), rice, SalePrices{1, 1, 1, 1}), DbError);
  EXPECT_FALSE(salePricesOf(db(), rice).has_value());
}

TEST_P(ArticleToolsTest, HistoryListsThePersonsRowsOfTheArticleNewestFirst) {
  const qint64 tea = books().addArticle(ArticleSpec{"چای"});
  const qint64 rice = books().addArticle(ArticleSpec{"برنج"});
  // Rows differ only in person, article, date, quantity and kind. Each call below uses its own
  // quantity, so the quantity alone tells which row came back.
  auto row = [&](const QString& person, qint64 code, const QString& date, double quantity, const QString& kind) {
    db().exec(planted, "INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,kalacode,"
              "esm,gooroh,rowDiscount) VALUES (1,1,?,'x',?,0,1000,?,1,'عدد','1',?,?,'g',0)",
              {kind, quantity, date, code, person});
  };
  // The rows go in out of date order, so insertion order cannot pass for newest first.
  row("علی", tea, "1402/03/01-10:00:00", 1, "فروش");
  row("علی", tea, "1402/05/01-09:00:00", 2, "مرجوعی از");
  row("علی", rice, "1402/05/02-09:00:00", 3, "فروش");
  row("رضا", tea, "1402/05/03-09:00:00", 4, "فروش");
  row("علی", tea, "1402/04/01-09:00:00", 5, "فروش");
  const std::vector<ArticleHistoryRow> rows = readArticleHistory(db(), QStringLiteral("علی"), tea);
  // Quantity 3 is another article's and 4 another person's. The rest come by date as 2, 5, 1:
  // month 05, then 04, then 03. The return row is listed along with the sales.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].quantity, 2);
  EXPECT_EQ(rows[0].kind, "مرجوعی از");
  EXPECT_EQ(rows[1].quantity, 5);
  EXPECT_EQ(rows[2].quantity, 1);
  EXPECT_EQ(rows[0].date, "1402/05/01-09:00:00");
}

TEST_P(ArticleToolsTest, OpenDocumentsNoticeBySideOfTheInvoice) {
  const QString ali = QStringLiteral("علی");
  // The person goes into esmcode and the one a cheque was passed on to into bankhesab; the notice
  // looks at both columns.
  auto cheque = [&](const QString& kind, const QString& person, const QString& passedTo, const QString& status,
                    double amount, const QString& date) {
    db().exec(planted, "INSERT INTO checkk (esmcode,bankhesab,kind,status,mablaghch,tarikh) VALUES (?,?,?,?,?,?)",
              {person, passedTo, kind, status, amount, date});
  };
  const QString from = QStringLiteral("1402/05/01");
  // Nothing open: no notice for either side.
  for (InvoiceKind k : {InvoiceKind::Sale, InvoiceKind::Purchase})
    EXPECT_FALSE(openDocumentsNotice(db(), k, ali, from, QStringLiteral("ریال")).has_value());
  cheque(words::received(), ali, QString(), words::chequeNotPassed(), 5000000, "1402/06/01");
  cheque(words::received(), ali, QString(), words::chequePassed(), 700, "1402/06/01");  // passed: not open
  cheque(words::received(), ali, QString(), words::chequeNotPassed(), 900, "1402/04/01");  // before the window
  cheque(words::paid(), ali, QString(), words::chequeNotPassed(), 2000000, "1402/06/01");
  // Received from someone else and spent on Ali, this cheque counts among the paid documents for
  // him, not among the received ones.
  cheque(words::received(), QStringLiteral("رضا"), ali, words::chequeSpent(), 1000000, "1402/06/01");
  // A sale and a purchase return look at what was received from the person: only the 5,000,000 is
  // left once the passed cheque and the earlier one drop out.
  for (InvoiceKind k : {InvoiceKind::Sale, InvoiceKind::PurchaseReturn}) {
    const auto n = openDocumentsNotice(db(), k, ali, from, QStringLiteral("ریال"));
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->title, "مجموع اسناد دریافتی پاس نشده از 1402/05/01 به بعد");
    EXPECT_EQ(n->text, "5,000,000ریال");
  }
  // A purchase and a sales return look at what was paid: the 2,000,000 cheque and the 1,000,000
  // passed on to him make 3,000,000.
  for (InvoiceKind k : {InvoiceKind::Purchase, InvoiceKind::SalesReturn}) {
    const auto n = openDocumentsNotice(db(), k, ali, from, QStringLiteral("ریال"));
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->title, "مجموع اسناد پرداختی پاس نشده از 1402/05/01 به بعد");
    EXPECT_EQ(n->text, "3,000,000ریال");
  }
}

// The TEST_P cases get their engines from here; the plain TEST cases above need no database and
// run once.
INSTANTIATE_ENGINES(ArticleToolsTest);

}  // namespace
