// The row change: the dialog's entry read from a row, and its save with the
// questions of a new row, the refusal of a change that makes the row equal
// another, the row discount and description asked again, the row's own VAT,
// the stock counted without the row's old quantity, and the wages kept.

#include <gtest/gtest.h>

#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"

namespace {

InvoiceOptions changeOptions(int discountMode = 2) {
  InvoiceOptions o;
  o.rowDiscountMode = discountMode;
  o.sellPriceTolerance = 1000000000;
  o.buyPriceTolerance = 1000000000;
  return o;
}

QString recordText(const InvoiceRows& rows, int row, int column) { return rows.recordTexts(row).value(column); }

const QString kCaption = QStringLiteral("فروش");

class RowChangeTest : public InvoicingTest {};

struct Change {
  InvoiceBooks& books;
  InvoiceRows& rows;
  InvoiceOptions opts;
  InvoiceKind kind = InvoiceKind::Sale;

  RowEntryResult operator()(int row, const QString& quantity, const QString& price) {
    ArticleEntry entry;
    ArticleBoxes boxes;
    EXPECT_TRUE(prepareRowChange(books.db(), rows.line(row), opts, entry, boxes));
    boxes.quantity = quantity;
    boxes.price = price;
    return changeInvoiceRow(books.db(), kind, opts, row, entry, boxes, rows, kCaption);
  }
};

TEST_P(RowChangeTest, RowChangeRewritesQuantityAndPriceWithTheQuestionsOfANewRow) {
  ArticleSpec tea{QStringLiteral("چای")};
  tea.buyPrice = 800;
  tea.stock = 100;
  tea.vatPercent = 9;
  const qint64 teaCode = books().addArticle(tea);
  const qint64 sugar = books().addArticle({QStringLiteral("قند")});
  ScriptedMessages msgs;
  InvoiceRows rows;
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, changeOptions(), teaCode, "2", "1,000").added);
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, changeOptions(), sugar, "1", "500").added);
  InvoiceLine waged = rows.line(0);
  waged.wageAmount = 30;
  waged.wagePercent = 1.5;
  rows.replace(0, waged);
  Change change{books(), rows, changeOptions()};

  // The entry as the dialog opens: the row's quantity, unit and price.
  ArticleEntry entry;
  ArticleBoxes boxes;
  ASSERT_TRUE(prepareRowChange(db(), rows.line(0), changeOptions(), entry, boxes));
  EXPECT_EQ(boxes.quantity, QStringLiteral("2"));
  EXPECT_EQ(boxes.price, QStringLiteral("1,000"));
  EXPECT_EQ(boxes.unit, 0);
  EXPECT_DOUBLE_EQ(entry.stock, 100);
  EXPECT_DOUBLE_EQ(entry.buyPrice, 800);

  // Below the buy price asks; No changes nothing and goes back to the price.
  msgs.expect(itext::belowBuyPrice(), MR_NO);
  RowEntryResult r = change(0, "3", "700");
  EXPECT_FALSE(r.merged);
  EXPECT_EQ(r.focus, EntryFocus::Price);
  EXPECT_EQ(recordText(rows, 0, kRecQuantity), "2");

  // Beyond the stock asks; Yes rewrites the row, its VAT at its own percent.
  msgs.expect(itext::beyondStock(), MR_YES);
  r = change(0, "120", "1,200");
  EXPECT_TRUE(r.merged);
  EXPECT_EQ(recordText(rows, 0, kRecQuantity), "120");
  EXPECT_EQ(recordText(rows, 0, kRecPrice), "1,200");
  EXPECT_EQ(recordText(rows, 0, kRecVat), "12,960");
  EXPECT_EQ(recordText(rows, 0, kRecAmount), "156,960");
  EXPECT_EQ(recordText(rows, 0, kRecCost), "800");
  EXPECT_EQ(recordText(rows, 0, kRecNumber), "1");
  EXPECT_EQ(recordText(rows, 0, kRecWageAmount), "30");
  EXPECT_EQ(recordText(rows, 0, kRecWagePercent), "1.5");
  EXPECT_DOUBLE_EQ(rows.total(), 156960 + 500);
  msgs.expect(itext::belowBuyPrice(), MR_YES);
  ASSERT_TRUE(change(0, "12", "700").merged);

  // Nothing counted asks too.
  msgs.expect(itext::quantityNotPositive(), MR_NO);
  EXPECT_EQ(change(0, "0", "1,200").focus, EntryFocus::Quantity);

  // Made equal to the other row (article, unit, shown price): refused.
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, changeOptions(), teaCode, "1", "900").added);
  msgs.expect(itext::belowBuyPrice(), MR_YES);
  r = change(2, "1", "700");
  EXPECT_FALSE(r.merged);
  EXPECT_EQ(msgs.last(), listtext::sameRowRefused());
  EXPECT_EQ(recordText(rows, 2, kRecPrice), "900");
  EXPECT_EQ(rows.count(), 3);
  EXPECT_TRUE(change(2, "1", "1,100").merged);
}

TEST_P(RowChangeTest, RowChangeAsksTheDiscountAndDescriptionAgain) {
  const qint64 code = books().addArticle({QStringLiteral("برنج")});
  ScriptedMessages msgs;
  InvoiceOptions o = changeOptions(4);
  o.rowDescriptions = true;
  InvoiceRows rows;
  msgs.expectInput(itext::rowDescriptionPrompt(), QStringLiteral("کیسه ای"));
  msgs.expectInput(itext::discountAmountPrompt(), QStringLiteral("100"));
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, o, code, "2", "1,000").added);
  Change change{books(), rows, o};

  // The discount's cancel leaves the row as it was.
  msgs.expectInput(itext::rowDescriptionPrompt(), QStringLiteral("کیسه ای"));
  msgs.expectInput(itext::discountAmountPrompt(), QString());
  RowEntryResult r = change(0, "3", "1,000");
  EXPECT_FALSE(r.merged);
  EXPECT_EQ(recordText(rows, 0, kRecQuantity), "2");
  EXPECT_EQ(recordText(rows, 0, kRecAmount), "1,900");

  msgs.expectInput(itext::rowDescriptionPrompt(), QStringLiteral("پاکت"));
  msgs.expectInput(itext::discountAmountPrompt(), QStringLiteral("250"));
  r = change(0, "3", "1,000");
  EXPECT_TRUE(r.merged);
  EXPECT_EQ(recordText(rows, 0, kRecDescription), "پاکت");
  EXPECT_EQ(recordText(rows, 0, kRecDiscount), "250");
  EXPECT_EQ(recordText(rows, 0, kRecAmount), "2,750");
}

TEST_P(RowChangeTest, RowChangeOfAStoredInvoiceCountsOnlyWhatLeavesAnew) {
  ArticleSpec oil{QStringLiteral("روغن")};
  oil.stock = 10;
  oil.secondUnit = QStringLiteral("کارتن");
  oil.ratio = 6;
  const qint64 code = books().addArticle(oil);
  ScriptedMessages msgs;
  InvoiceRows rows;
  // Two cartons (12 units) of a stored invoice already left the stock.
  msgs.expect(itext::beyondStock(), MR_YES);
  ASSERT_TRUE(books().add(rows, InvoiceKind::Sale, changeOptions(), code, "2", "6,000", 1).added);
  rows.setStoredQuantities({{code, 12}});
  Change change{books(), rows, changeOptions()};
  ArticleEntry entry;
  ArticleBoxes boxes;
  ASSERT_TRUE(prepareRowChange(db(), rows.line(0), changeOptions(), entry, boxes));
  EXPECT_EQ(boxes.unit, 1);
  EXPECT_EQ(boxes.ratio, QStringLiteral("6"));
  // Three cartons: 6 more units leave, within the 10 in stock.
  msgs.clear();
  EXPECT_TRUE(change(0, "3", "6,000").merged);
  EXPECT_FALSE(msgs.wasShown(itext::beyondStock()));
  EXPECT_EQ(recordText(rows, 0, kRecQuantity), "3");
  EXPECT_EQ(recordText(rows, 0, kRecCost), "6");  // buy price 1 of six units
  // Four cartons: 12 more units ask.
  msgs.expect(itext::beyondStock(), MR_NO);
  EXPECT_EQ(change(0, "4", "6,000").focus, EntryFocus::Quantity);

  // With first-unit pricing the dialog shows the price of one unit.
  InvoiceOptions perFirst = changeOptions();
  perFirst.firstUnitPricing = true;
  InvoiceRows priced;
  priced.setDisplayOptions(perFirst.display());
  ASSERT_TRUE(books().add(priced, InvoiceKind::Purchase, perFirst, code, "2", "1,000", 1).added);
  ASSERT_TRUE(prepareRowChange(db(), priced.line(0), perFirst, entry, boxes));
  EXPECT_EQ(boxes.price, QStringLiteral("1000"));
  EXPECT_DOUBLE_EQ(entry.listedPrice, 1000);
}

INSTANTIATE_ENGINES(RowChangeTest);

}  // namespace
