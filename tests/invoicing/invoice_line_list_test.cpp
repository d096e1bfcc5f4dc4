// The invoice-line list: the rows each filter choice selects on both engines,
// the instant profit and the footer, the colour of a row without a buy price,
// the grouped views (also with the archive joined), and the stored choices.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "books/invoice_writers.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "invoicing/invoice_line_list.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Plants eight invoice rows and one archived row, fills the line list from them under many filter
// choices, and compares the tags or group keys that come back. SetUp writes each RowSpec through
// addRow; lines() then runs fillInvoiceLines on the same database and turns the model into short
// strings. The tests share these rows, so a changed quantity, price, date or planting order moves
// expected lists and sums in several of them. The last test uses a separate settings database to
// store the choices and load them again.
struct RowSpec {
  const char* tag;  // kept in rowDesc to name the row
  // Rows of one invoice share this code: r5, r6 and r7 all carry 5. The visible number repeats
  // across kinds, as r1, r2, r3 and r8 are all number 1.
  qint64 fakcode;
  qint64 number;
  QString kind;
  QString kala;
  QString date;
  double tedad;
  double buy;
  double sale;
  double discount = 0;
  // Multiplies the quantity into first units: r3 is 10 with a ratio of 2 and counts as 20 in the
  // footer's quantities and in the grouped lines. Its money sums still use 10.
  double joz = 1;
  QString person = QStringLiteral("علی");
  QString group = QStringLiteral("لوازم");
  QString warehouse = QStringLiteral("1");
};

// The table is a parameter so that the same row shape can go to the live table faktorl or the
// archive bfaktorl. Rows must be added in tag order, because the sort by entry order and the ties
// in other sorts are expected in that order.
void addRow(Database& db, const QString& table, const RowSpec& s) {
  InvoiceRow r;
  r.fakcode = s.fakcode;
  r.faknum = s.number;
  r.kind = s.kind;
  r.kala = s.kala;
  r.tedad = s.tedad;
  r.ghymat = s.buy;
  r.ghymat_2 = s.sale;
  r.joz = s.joz;
  r.vahed = QStringLiteral("عدد");
  r.anbarnum = s.warehouse;
  // The same goods code goes into each planted row, so the expected lists can tell goods apart by
  // name only.
  r.kalacode = 1;
  r.esm = s.person;
  r.gooroh = s.group;
  r.rowDiscount = s.discount;
  r.rowDesc = QString::fromLatin1(s.tag);
  TestTransaction tx(db);
  insertInvoiceRow(db, table, testMoment(s.date), r, false);
  tx.commit();
}

// Only kNut contains the letter that the "not like" case looks for, and kScrew is the one that
// fits the three-letter pattern with "_". Other names here would change what those cases select.
const QString kScrew = QStringLiteral("پیچ");
const QString kNut = QStringLiteral("مهره");
const QString kFitting = QStringLiteral("نصب");

class InvoiceLineListTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    using namespace words;
    books().addPerson(10, QStringLiteral("علی"));
    books().addPerson(11, QStringLiteral("رضا"));
    // Inserted by SQL so that the person carries the group عمده. The persons-group case finds r3
    // and r8 through him, since both rows are in his name.
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,saghf,gooroh) VALUES (12,'حسن',0,0,'عمده')"));
    const QString d5 = QStringLiteral("1402/05/05-10:00:00");
    // Each row has a part to play: r2 is a return with a discount, r3 has a ratio and the second
    // warehouse, r4 is temporary, r5 is a service without a buy price, r6 is goods without one,
    // and r7 is a VAT row that stays hidden unless asked for. r5 to r7 share one moment, so the
    // sort by date must fall back on entry order for them.
    const std::vector<RowSpec> rows = {
        {"r1", 1, 1, invoiceSale(), kScrew, d5, 3, 1000, 1500, 200},
        {"r2", 2, 1, invoiceSalesReturn(), kScrew, QStringLiteral("1402/05/05-18:00:00"), 1, 1000, 1500, 50, 1,
         QStringLiteral("رضا")},
        {"r3", 3, 1, invoicePurchase(), kNut, QStringLiteral("1402/05/01-09:00:00"), 10, 200, 200, 30, 2,
         QStringLiteral("حسن"), QStringLiteral("لوازم"), QStringLiteral("2")},
        {"r4", 4, 7, invoiceTemporary(), kScrew, QStringLiteral("1402/04/20-09:00:00"), 2, 1000, 1600},
        {"r5", 5, 2, invoiceSale(), kFitting, QStringLiteral("1402/05/07-09:00:00"), 1, 0, 300, 0, 1,
         QStringLiteral("علی"), words::goodsServices()},
        {"r6", 5, 2, invoiceSale(), kNut, QStringLiteral("1402/05/07-09:00:00"), 4, 0, 250},
        {"r7", 5, 2, invoiceSale(), articleVat(), QStringLiteral("1402/05/07-09:00:00"), 1, 0, 100},
        {"r8", 6, 1, invoicePurchaseReturn(), kNut, QStringLiteral("1402/05/08-09:00:00"), 1, 200, 220, 0, 1,
         QStringLiteral("حسن")},
    };
    for (const RowSpec& r : rows) addRow(db(), QStringLiteral("faktorl"), r);
    // The archived twin of r1's sale.
    addRow(db(), QStringLiteral("bfaktorl"), {"r9", 9, 1, invoiceSale(), kScrew, QStringLiteral("1401/12/01-09:00:00"),
                                              3, 1000, 1500, 200});
  }

  // Ticks the five kinds, since freshly made choices have none ticked and would fail the check on
  // kinds. The sort by date gives the base order r4, r3, r1, r2, r5, r6, r8.
  static InvoiceLineChoices allKinds() {
    InvoiceLineChoices c;
    c.purchases = c.sales = c.salesReturns = c.purchaseReturns = c.temporary = true;
    c.sortField = 1;  // تاریخ
    return c;
  }

  // The plain lines by their tags, or the grouped lines as "kind/key".
  QStringList lines(const InvoiceLineChoices& c, InvoiceLineModel* keep = nullptr) {
    // Used when the caller wants only the strings. A caller that passes its own model can read
    // cells and totals afterwards, and may pass it again: each fill has to replace the lines and
    // sums of the one before.
    InvoiceLineModel local;
    InvoiceLineModel& model = keep ? *keep : local;
    fillInvoiceLines(db(), model, c);
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
      const LineListEntry& l = model.line(i);
      if (!l.group) {
        // The description holds the tag that addRow stored, so a plain line is recognised without
        // comparing its other columns.
        out << l.description;
      } else {
        QString key = l.kind;
        // Empty parts are skipped, so the key shows just the columns the view groups by:
        // kind/warehouse for one view, kind/person/article for another.
        for (const QString& part : {l.warehouse, l.person, l.article})
          if (!part.isEmpty()) key += QLatin1Char('/') + part;
        out << key;
      }
    }
    return out;
  }
};

struct LineCase {
  const char* name;
  std::function<void(InvoiceLineChoices&)> set;
  QStringList expected;
};

// Each case starts from allKinds() and changes only what it tests, so the expected lists are the
// base order with rows removed, added or sorted anew.
TEST_P(InvoiceLineListTest, ChoicesSelectAndOrderTheRows) {
  // The indexes follow the order of the words in the two lists beside them, counted from 0: field
  // 6 with operator 5 is sale price >=. With "1,500" that keeps r4 at 1,600 and r1 and r2 at
  // 1,500, and shows that the thousands comma is accepted.
  auto advanced = [](InvoiceLineChoices& c, int field, int op, const QString& value) {
    c.advancedOpen = true;
    c.valueField = field;  // تاریخ, تعداد, جز, شماره انبار, شماره فاكتور, قیمت خرید, قیمت فروش
    c.operatorIndex = op;  // <, <=, <>, =, >, >=
    c.valueText = value;
  };
  // The pattern uses the SQL LIKE signs, "%" for any run of letters and "_" for one. Quotes inside
  // it must stay part of the searched text, which is why the two cases with a quote expect no
  // rows.
  auto pattern = [](InvoiceLineChoices& c, int field, const QString& text, bool negate = false) {
    c.advancedOpen = true;
    c.textField = field;  // نام شخص, نام كالا, واحد
    c.likeIndex = negate ? 1 : 0;
    c.pattern = text;
  };
  const std::vector<LineCase> cases = {
      {"every kind by date, without the VAT rows", [](InvoiceLineChoices&) {},
       {"r4", "r3", "r1", "r2", "r5", "r6", "r8"}},
      {"by warehouse, then in entry order", [](InvoiceLineChoices& c) { c.sortField = 0; },
       {"r1", "r2", "r4", "r5", "r6", "r8", "r3"}},
      {"the VAT rows with their box", [](InvoiceLineChoices& c) { c.showVat = true; },
       {"r4", "r3", "r1", "r2", "r5", "r6", "r7", "r8"}},
      {"only temporary rows",
       [](InvoiceLineChoices& c) {
         // Starts from fresh choices to drop the ticks of allKinds(); otherwise the other kinds
         // would be listed too.
         c = InvoiceLineChoices{};
         c.temporary = true;
       },
       {"r4"}},
      {"a goods item names its goods", [](InvoiceLineChoices& c) {
         // The filter takes the part before "-" as the goods name, here پیچ. The three rows found
         // are all in warehouse 1.
         c.goodsOn = true;
         c.goods = QStringLiteral("پیچ-انبار1");
       },
       {"r4", "r1", "r2"}},
      {"a goods text without \"-\" is used whole", [](InvoiceLineChoices& c) {
         c.goodsOn = true;
         c.goods = kNut;
       },
       {"r3", "r6", "r8"}},
      {"the person", [](InvoiceLineChoices& c) {
         c.personOn = true;
         c.person = QStringLiteral("رضا");
       },
       {"r2"}},
      {"the persons group", [](InvoiceLineChoices& c) {
         c.personGroupOn = true;
         c.personGroup = QStringLiteral("عمده");
       },
       {"r3", "r8"}},
      {"the goods group", [](InvoiceLineChoices& c) {
         c.goodsGroupOn = true;
         c.goodsGroup = words::goodsServices();
       },
       {"r5"}},
      {"the warehouse", [](InvoiceLineChoices& c) {
         c.warehouseOn = true;
         c.warehouse = QStringLiteral("2");
       },
       {"r3"}},
      {"a date range", [](InvoiceLineChoices& c) {
         // Both end days count in full: r1 at 10:00 on the first day and r5 and r6 at 09:00 on the
         // last are inside, while r8, a day later, is not.
         c.dateRangeOn = true;
         c.fromDate = QStringLiteral("1402/05/05");
         c.toDate = QStringLiteral("1402/05/07");
       },
       {"r1", "r2", "r5", "r6"}},
      {"date = lists that whole day", [&](InvoiceLineChoices& c) { advanced(c, 0, 3, QStringLiteral("1402/05/05")); },
       {"r1", "r2"}},
      {"date < lists the days before", [&](InvoiceLineChoices& c) { advanced(c, 0, 0, QStringLiteral("1402/05/05")); },
       {"r4", "r3"}},
      {"date > lists that day too", [&](InvoiceLineChoices& c) { advanced(c, 0, 4, QStringLiteral("1402/05/05")); },
       {"r1", "r2", "r5", "r6", "r8"}},
      {"sale price compared", [&](InvoiceLineChoices& c) { advanced(c, 6, 5, QStringLiteral("1,500")); },
       {"r4", "r1", "r2"}},
      {"buy price compared", [&](InvoiceLineChoices& c) { advanced(c, 5, 1, QStringLiteral("0")); }, {"r5", "r6"}},
      {"quantity compared", [&](InvoiceLineChoices& c) { advanced(c, 1, 4, QStringLiteral("3")); }, {"r3", "r6"}},
      {"ratio compared", [&](InvoiceLineChoices& c) { advanced(c, 2, 3, QStringLiteral("2")); }, {"r3"}},
      {"warehouse compared as text", [&](InvoiceLineChoices& c) { advanced(c, 3, 3, QStringLiteral("2")); }, {"r3"}},
      {"invoice number compared", [&](InvoiceLineChoices& c) { advanced(c, 4, 4, QStringLiteral("1")); },
       {"r4", "r5", "r6"}},
      {"\"_\" stands for one letter", [&](InvoiceLineChoices& c) { pattern(c, 1, QStringLiteral("پ_چ")); },
       {"r4", "r1", "r2"}},
      {"not like", [&](InvoiceLineChoices& c) { pattern(c, 1, QStringLiteral("%ه%"), true); },
       {"r4", "r1", "r2", "r5"}},
      {"a quote cannot change the select", [&](InvoiceLineChoices& c) { pattern(c, 0, QStringLiteral("x' or '1'='1")); },
       {}},
      {"\"--\" cannot cut the select", [&](InvoiceLineChoices& c) { pattern(c, 0, QStringLiteral("علی' --")); }, {}},
      {"entry order descending", [](InvoiceLineChoices& c) {
         c.sortField = 2;
         c.sortDirection = 1;
       },
       {"r8", "r6", "r5", "r4", "r3", "r2", "r1"}},
      {"by quantity descending", [](InvoiceLineChoices& c) {
         // r2, r5 and r8 all have quantity 1 and still come in entry order, so the descending
         // direction applies to the quantity and not to the tie.
         c.sortField = 3;
         c.sortDirection = 1;
       },
       {"r3", "r6", "r1", "r4", "r2", "r5", "r8"}},
      {"with the archive", [](InvoiceLineChoices& c) { c.archive = true; },
       {"r9", "r4", "r3", "r1", "r2", "r5", "r6", "r8"}},
  };
  for (const LineCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    InvoiceLineChoices c = allKinds();
    lc.set(c);
    EXPECT_EQ(checkFilterBasics(c, false), FilterField::None);
    // Joined into one string, a failure shows both whole lists side by side, and an empty list
    // compares as an empty text.
    EXPECT_EQ(lines(c).join(QLatin1Char(' ')).toStdString(), lc.expected.join(QLatin1Char(' ')).toStdString());
  }
  // An invoice-number range with only "to" uses it for "from" too.
  InvoiceLineChoices c = allKinds();
  // With "from" left open the range would also take number 1 and list r1, r2, r3 and r8. Only r5
  // and r6 have number 2; r7 has it too but is a hidden VAT row.
  c.numberRangeOn = true;
  c.toNumber = QStringLiteral("2");
  EXPECT_EQ(checkFilterBasics(c, true), FilterField::None);
  EXPECT_EQ(lines(c), (QStringList{"r5", "r6"}));

  // Must exist before the failing check, because last() reads the message which that check shows.
  ScriptedMessages messages;
  InvoiceLineChoices none;
  EXPECT_EQ(checkFilterBasics(none, true), FilterField::Kinds);
  EXPECT_EQ(messages.last(), listtext::noKindTicked());
}

TEST_P(InvoiceLineListTest, InstantProfitFooterAndColours) {
  // One sale row: 3 bought at 1,000 and sold at 1,500 with 200 off.
  InvoiceLineChoices one;
  // Number 1 also belongs to r2, r3 and r8, so the sales tick is what narrows the range to r1
  // alone.
  one.sales = true;
  one.numberRangeOn = true;
  one.fromNumber = one.toNumber = QStringLiteral("1");
  InvoiceLineModel model;
  EXPECT_EQ(lines(one, &model), QStringList{"r1"});
  // The cell shows profit before the row discount, 3 × (1,500 - 1,000) = 1,500. The footer takes
  // the discount of 200 off and gives 1,300.
  EXPECT_EQ(model.cellText(0, kLnColProfit), QStringLiteral("1,500"));
  EXPECT_EQ(model.cellText(0, kLnColSale), QStringLiteral("1,500"));
  EXPECT_EQ(model.cellText(0, kLnColBuy), QStringLiteral("1,000"));
  EXPECT_EQ(model.cellText(0, kLnColDiscount), QStringLiteral("200"));
  EXPECT_EQ(model.cellText(0, kLnColCode), QStringLiteral("1"));
  EXPECT_EQ(model.cellText(0, kLnColDate), QStringLiteral("1402/05/05-10:00:00"));
  EXPECT_EQ(model.cellText(0, kLnColGroup), QStringLiteral("لوازم"));
  EXPECT_DOUBLE_EQ(model.totals().profit(), 1300);
  EXPECT_FALSE(model.zeroBuyPriceSeen());

  // Every kind: a sales return takes its discount off, purchases add none;
  // the temporary row counts in the sums but in neither quantity.
  lines(allKinds(), &model);
  const InvoiceLineTotals& t = model.totals();
  // The terms follow r1, r2, r3, r4, r5, r6 and r8. The buy sum has two terms fewer, as r5 and r6
  // have no buy price.
  EXPECT_DOUBLE_EQ(t.sale, 4500 + 1500 + 2000 + 3200 + 300 + 1000 + 220);
  EXPECT_DOUBLE_EQ(t.buy, 3000 + 1000 + 2000 + 2000 + 200);
  // r1 adds 200 and r2 takes 50 off; the 30 on the purchase r3 is left out. The profit is then
  // 12,720 - 8,200 - 150 = 4,370.
  EXPECT_DOUBLE_EQ(t.discount, 200 - 50);
  EXPECT_DOUBLE_EQ(t.profit(), 12720 - 8200 - 150);
  // Goods come in by the purchase r3, 10 × 2, and the sales return r2. They go out by the sales
  // r1, r5 and r6 and the purchase return r8, so the balance is 21 - 9 = 12.
  EXPECT_DOUBLE_EQ(t.in, 10 * 2 + 1);
  EXPECT_DOUBLE_EQ(t.out, 3 + 1 + 4 + 1);
  EXPECT_DOUBLE_EQ(t.balance(), 12);
  // The goods row without a buy price is painted, the service row is not.
  EXPECT_TRUE(model.zeroBuyPriceSeen());
  // Positions in the date order of allKinds(), counted from 0. The assertion below stops the test
  // if the order has moved, before the colours are read from the wrong rows.
  const int r5 = 4, r6 = 5;
  ASSERT_EQ(model.line(r6).description, QStringLiteral("r6"));
  EXPECT_EQ(model.data(model.index(r6, kLnColArticle), Qt::BackgroundRole).value<QColor>(), QColor(255, 130, 130));
  EXPECT_FALSE(model.data(model.index(r5, kLnColArticle), Qt::BackgroundRole).isValid());

  // With a single row selected the sum covers the whole list: 12,720 - 8,200 = 4,520. With several
  // it covers just those, here r1 and r6: 1,500 + 1,000 = 2,500.
  EXPECT_EQ(profitSumText(model, {0}, QStringLiteral("ریال")),
            QStringLiteral("مجموع سود (بدون کسر تخفیف ردیفی)\r\n4,520 ریال"));
  EXPECT_EQ(profitSumText(model, {2, 5}, QStringLiteral("ریال")),
            QStringLiteral("مجموع سود (بدون کسر تخفیف ردیفی)\r\n2,500 ریال"));
  EXPECT_EQ(rowDiscountSign(words::invoiceSale()), 1);
  EXPECT_EQ(rowDiscountSign(words::invoiceSalesReturn()), -1);
  EXPECT_EQ(rowDiscountSign(words::invoicePurchase()), 0);
  EXPECT_EQ(rowDiscountSign(words::invoiceTemporary()), 0);
}

// One model is filled four times with different groupings. The cell checks after each fill rely on
// the line order compared just before them.
TEST_P(InvoiceLineListTest, GroupedViews) {
  InvoiceLineChoices c = allKinds();
  c.groupOn = true;
  // Rows are gathered by kind and goods name. The quantities run 20, 4, 3, 2 and then three lines
  // with 1, which the name puts in order: مهره, نصب, پیچ. That is the order of the letters'
  // character codes, where پ comes after ن.
  c.groupIndex = 2;  // نام كالا
  InvoiceLineModel model;
  // Largest quantity first (first units), then the name.
  EXPECT_EQ(lines(c, &model),
            (QStringList{words::invoicePurchase() + "/" + kNut, words::invoiceSale() + "/" + kNut,
                         words::invoiceSale() + "/" + kScrew, words::invoiceTemporary() + "/" + kScrew,
                         words::invoicePurchaseReturn() + "/" + kNut, words::invoiceSale() + "/" + kFitting,
                         words::invoiceSalesReturn() + "/" + kScrew}));
  EXPECT_TRUE(model.grouped());
  // A group line: "G", no number, no date; its profit the sale sum less the buy sum.
  EXPECT_EQ(model.cellText(2, kLnColGroup), QStringLiteral("G"));
  EXPECT_EQ(model.cellText(2, kLnColNumber), QStringLiteral("-"));
  EXPECT_EQ(model.cellText(2, kLnColDate), QStringLiteral("-"));
  EXPECT_EQ(model.cellText(2, kLnColCode), QString());
  EXPECT_EQ(model.cellText(2, kLnColPerson), QStringLiteral("-"));
  EXPECT_EQ(model.cellText(2, kLnColArticle), kScrew);
  EXPECT_EQ(model.cellText(2, kLnColQuantity), QStringLiteral("3"));
  EXPECT_EQ(model.cellText(2, kLnColSale), QStringLiteral("4,500"));
  EXPECT_EQ(model.cellText(2, kLnColProfit), QStringLiteral("1,500"));
  EXPECT_EQ(model.cellText(0, kLnColQuantity), QStringLiteral("20"));
  // Row numbers shown to the user start at 1, so the line at index 6 shows 7.
  EXPECT_EQ(model.cellText(6, kLnColRow), QStringLiteral("7"));
  // The same footer as the rows give.
  EXPECT_DOUBLE_EQ(model.totals().profit(), 12720 - 8200 - 150);
  EXPECT_DOUBLE_EQ(model.totals().in, 21);
  EXPECT_DOUBLE_EQ(model.totals().out, 9);
  // The sales of kNut come from r6, which has no buy price, yet a grouped view does not report it.
  EXPECT_FALSE(model.zeroBuyPriceSeen());

  // With the archive: one line per table, also when both are equal.
  c.archive = true;
  // Leaves only the sales, and the goods filter below leaves r1 and its archived twin r9. Merging
  // the tables before grouping would give one line of 6 instead of two lines of 3; the totals add
  // both, 2 × 4,500 = 9,000 and 2 × 200 = 400.
  c.purchases = c.salesReturns = c.purchaseReturns = c.temporary = false;
  c.goodsOn = true;
  c.goods = kScrew;
  EXPECT_EQ(lines(c, &model), (QStringList{words::invoiceSale() + "/" + kScrew, words::invoiceSale() + "/" + kScrew}));
  EXPECT_DOUBLE_EQ(model.totals().sale, 9000);
  EXPECT_DOUBLE_EQ(model.totals().discount, 400);

  // Starts again from allKinds() so that the archive and the goods filter do not carry over into
  // the next view.
  c = allKinds();
  c.groupOn = true;
  // The sales of warehouse 1 gather three different goods, 3 + 1 + 4 = 8, and so come second after
  // the purchase of 20. The article column shows "-" because a line no longer stands for one
  // article.
  c.groupIndex = 0;  // انبار
  EXPECT_EQ(lines(c, &model),
            (QStringList{words::invoicePurchase() + "/2", words::invoiceSale() + "/1", words::invoiceTemporary() + "/1",
                         words::invoiceSalesReturn() + "/1", words::invoicePurchaseReturn() + "/1"}));
  EXPECT_EQ(model.cellText(0, kLnColWarehouse), QStringLiteral("2"));
  EXPECT_EQ(model.cellText(0, kLnColArticle), QStringLiteral("-"));

  // Person and goods are both part of the key. Both of this person's rows are for kNut, but they
  // differ in kind and therefore stay two lines, 20 before 1.
  c.groupIndex = 1;  // نام شخص: person and goods
  c.personOn = true;
  c.person = QStringLiteral("حسن");
  EXPECT_EQ(lines(c, &model), (QStringList{words::invoicePurchase() + "/حسن/" + kNut,
                                           words::invoicePurchaseReturn() + "/حسن/" + kNut}));
  EXPECT_EQ(model.cellText(0, kLnColPerson), QStringLiteral("حسن"));
  EXPECT_EQ(model.cellText(0, kLnColArticle), kNut);
}

TEST_P(InvoiceLineListTest, StoredChoicesComeBack) {
  // Declared before the database so that it is destroyed after it; the folder is removed only once
  // prefs has been released.
  QTemporaryDir dir;
  auto prefs = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  // Has to run before the save below, while the store is still empty. Fresh choices have no kind
  // ticked, but a first load must give at least one, or the list would open with a filter that its
  // own check refuses.
  EXPECT_TRUE(loadInvoiceLineFilter(*prefs).anyKind());  // the first run's
  InvoiceLineChoices c = allKinds();
  // The fields of this initialiser must keep the order in which the struct declares them, or the
  // code does not compile.
  setStoredBasics(c, {.sortField = 6,
                      .pattern = QStringLiteral("پ%"),
                      .operatorIndex = 2,
                      .valueField = 5,
                      .valueText = QStringLiteral("1,000"),
                      .fromNumber = QStringLiteral("1"),
                      .toNumber = QStringLiteral("9"),
                      .textField = 2});
  c.groupOn = true;
  c.groupIndex = 1;
  c.goodsOn = true;
  c.goods = QStringLiteral("پیچ-انبار1");
  c.personOn = true;
  c.person = QStringLiteral("رضا");
  c.personGroupOn = true;
  c.personGroup = QStringLiteral("عمده");
  c.goodsGroupOn = true;
  c.goodsGroup = QStringLiteral("لوازم");
  c.warehouseOn = true;
  c.warehouse = QStringLiteral("2");
  saveInvoiceLineFilter(*prefs, c);
  // Compares the whole set of choices at once. It has to come before prepareFilterDates, which
  // changes the dates in c.
  EXPECT_EQ(loadInvoiceLineFilter(*prefs), c);
  EXPECT_TRUE(invoiceLineAutoShow(*prefs));
  // Reads the numbered slots directly. If saving and loading both moved to another slot, the
  // comparison above would still pass, but filters already stored would be read wrongly. The goods
  // text is stored whole, with its "-" part.
  EXPECT_EQ(readPref(*prefs, QStringLiteral("kalalist"), 25), QStringLiteral("پیچ-انبار1"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("kalalist"), 27), QStringLiteral("رضا"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("kalalist"), 33), QStringLiteral("2"));
  // The range ends on the given day and starts 30 days earlier. Month 4 has 31 days, so ten days
  // back from 05/10 is 04/31, and twenty more is 04/11.
  prepareFilterDates(c, QStringLiteral("1402/05/10"));
  EXPECT_EQ(c.fromDate, QStringLiteral("1402/04/11"));
  EXPECT_EQ(c.toDate, QStringLiteral("1402/05/10"));
}

INSTANTIATE_ENGINES(InvoiceLineListTest);

}  // namespace
