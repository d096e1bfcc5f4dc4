// The photo receipts list: what each choice of its search selects and in
// which order, the searches it opens with on a fixed today, the refusal of a
// search with no kind, and the four totals taken in while it fills.

#include <gtest/gtest.h>

#include <QColor>

#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "photo/photo_texts.h"
#include "photo/receipt_list.h"
#include "photo/receipt_list_texts.h"
#include "support/test_transactions.h"

namespace {

// A receipt as the list reads it, written straight into `AFish`.
struct ListedReceipt {
  // The tests fill these fields by position, and the eight texts share one type, so swapping two
  // of them compiles and quietly plants wrong data.
  QString fnum;
  QString tarikhv;
  QString saatv;
  QString khf;
  // Whether the receipt is a personnel or a general one; the family choice of the search selects
  // by it.
  QString perother;
  // The action date, used by the upcoming works search and by sort 1.
  QString tanjam;
  // The delivery date; together with the time after it, it gives the order of sort 2.
  QString tarikht;
  QString saatt;
  // What is left of a receipt is ghymatkol less naghd less takhfif: 2000 - 0 - 500 = 1500.
  double ghymatkol = 0;
  double naghd = 0;
  double takhfif = 0;
};

class ReceiptListTest : public FirstYearTest {
 protected:
  // The bound values follow the order of the columns, which is not that of the struct: perother
  // and tanjam come last here. The other amounts are fixed at 0 so that they cannot change a
  // remainder, and the action time is the same for each receipt, so it never decides an order.
  void add(const ListedReceipt& r) {
    db().exec(planted, QStringLiteral("INSERT INTO AFish (FNum,tarikhv,saatv,shakhs,KHF,tarikht,saatt,ghymatkol,pish,naghd,gn,"
                             "c_heck,takhfif,makan,pic,tozihat,perother,tanjam,sanjam,tel_mob,archive_no,billType) "
                             "VALUES (?,?,?,'مشتری',?,?,?,?,0,?,0,0,?,'','','',?,?,'10:00','','',0)"),
              {r.fnum, r.tarikhv, r.saatv, r.khf, r.tarikht, r.saatt, r.ghymatkol, r.naghd, r.takhfif, r.perother,
               r.tanjam});
  }
  // Gives the receipt numbers in row order, so a comparison checks selection and sorting at once.
  QStringList numbers(const ReceiptListModel& m) {
    QStringList n;
    for (int i = 0; i < m.rowCount(); ++i) n << m.row(i).fnum;
    return n;
  }
};

// A fixed day keeps the expected ranges independent of the clock.
QString listToday() { return QStringLiteral("1403/06/15"); }

// One row of the search table. The choices are built by a function when the case runs, and the
// expected numbers are listed in the order of the rows.
struct ReceiptSearchCase {
  std::string name;
  std::function<ReceiptSearchChoices()> choices;
  QStringList expected;
};

// Six receipts around today 1403/06/15: today - 93 is 1403/03/15, today + 62
// is 1403/08/16, today + 31 is 1403/07/15.
TEST_P(ReceiptListTest, EachChoiceSelectsItsReceiptsInItsOrder) {
  // The dates sit on the edges of the ranges. By entry, A is one day before the preset's start, B
  // on it, D on its last day and E one day after. By action, D is one day before the upcoming
  // range, A on its first day, B on its last and C one day after. The mask stands for a date not
  // filled in.
  const QString service = words::receiptGeneral(), personnel = words::receiptPersonnel(), mask = QStringLiteral("____/__/__");
  add({"A", "1403/03/14", "09:00:00", photowords::photoSale(), service, "1403/06/15", "1403/06/20", "08:00"});
  add({"B", "1403/03/15", "09:00:00", photowords::photoPurchase(), personnel, "1403/07/15", mask, "  :  "});
  add({"C", "1403/06/15", "10:00:00", photowords::photoSaleReturn(), service, "1403/07/16", "1403/06/10", "08:00"});
  add({"D", "1403/08/16", "08:00:00", photowords::photoPurchaseReturn(), service, "1403/06/14", "1403/06/15", "10:00"});
  add({"E", "1403/08/17", "08:00:00", photowords::photoSale(), personnel, mask, "1403/07/01", "08:00"});
  add({"F", "1403/06/15", "09:00:00", photowords::photoSale(), service, "1403/06/20", "1403/06/15", "09:00"});

  auto noDates = [] { return ReceiptSearchChoices{}; };
  const ReceiptSearchCase cases[] = {
      {"preset_entry_range_inclusive", [] { return receiptSearchPreset(listToday()); }, {"B", "F", "C", "D"}},
      {"upcoming_works_action_range_inclusive", [] { return upcomingWorksPreset(listToday()); }, {"A", "F", "B"}},
      {"delivery_range_inclusive_by_delivery",
       [] {
         ReceiptSearchChoices c;
         c.sort = 2;
         // C lies on the first day; F and D share the last one and are told apart by their times,
         // 09:00 before 10:00, although D was added first.
         c.delivery = {true, "1403/06/10", "1403/06/15"};
         return c;
       },
       {"C", "F", "D"}},
      {"entry_and_action_ranges_together",
       [] {
         // Both ranges must hold: A fits the action dates but was entered too early. The preset's
         // entry order stays in force, so F comes before D although D's action date is earlier.
         ReceiptSearchChoices c = receiptSearchPreset(listToday());
         c.action = {true, "1403/06/14", "1403/06/20"};
         return c;
       },
       {"F", "D"}},
      {"personnel_receipts",
       [] {
         ReceiptSearchChoices c;
         c.familyOn = true;
         // The family is an index: 0 selects the personnel receipts and 1, in the next case, the
         // general ones.
         c.family = 0;
         return c;
       },
       {"B", "E"}},
      {"service_receipts",
       [] {
         ReceiptSearchChoices c;
         c.familyOn = true;
         c.family = 1;
         return c;
       },
       {"A", "F", "C", "D"}},
      {"sales_and_sales_returns",
       [] {
         ReceiptSearchChoices c;
         c.buy = c.buyReturn = false;
         return c;
       },
       {"A", "F", "C", "E"}},
      {"purchase_returns_only",
       [] {
         ReceiptSearchChoices c;
         c.buy = c.sell = c.sellReturn = false;
         return c;
       },
       {"D"}},
      {"every_receipt_by_entry", noDates, {"A", "B", "F", "C", "D", "E"}},
      {"every_receipt_by_action",
       [] {
         ReceiptSearchChoices c;
         // E has the mask as its action date and comes last, after the dated receipts. The
         // delivery order below does the same with B.
         c.sort = 1;
         return c;
       },
       {"D", "A", "F", "B", "C", "E"}},
      {"every_receipt_by_delivery",
       [] {
         ReceiptSearchChoices c;
         c.sort = 2;
         return c;
       },
       {"C", "F", "D", "A", "E", "B"}},
  };
  for (const ReceiptSearchCase& c : cases) {
    // Adds the name of the case to a failure, which otherwise would show just two lists of
    // numbers.
    SCOPED_TRACE(c.name);
    ReceiptListModel model;
    fillReceiptList(db(), model, c.choices());
    EXPECT_EQ(numbers(model), c.expected);
  }
}

TEST_P(ReceiptListTest, PresetsAndKindConditions) {
  const ReceiptSearchChoices preset = receiptSearchPreset(listToday());
  EXPECT_TRUE(preset.entry.on);
  EXPECT_EQ(preset.entry.from, QStringLiteral("1403/03/15"));
  EXPECT_EQ(preset.entry.to, QStringLiteral("1403/08/16"));
  // The preset limits the entry date and nothing else; a further filter switched on here would
  // hide receipts from the opening list.
  EXPECT_FALSE(preset.action.on || preset.delivery.on || preset.familyOn);
  EXPECT_TRUE(preset.everyKind());
  EXPECT_EQ(preset.sort, 0);
  const ReceiptSearchChoices upcoming = upcomingWorksPreset(listToday());
  EXPECT_FALSE(upcoming.entry.on);
  EXPECT_TRUE(upcoming.action.on);
  // Starts today and ends 31 days later, so works of past days are left out. It sorts by action
  // date, where the other preset sorts by entry.
  EXPECT_EQ(upcoming.action.from, listToday());
  EXPECT_EQ(upcoming.action.to, QStringLiteral("1403/07/15"));
  EXPECT_EQ(upcoming.sort, 1);

  // Every kind: no condition on the kind. Sales with their returns: exactly
  // those two words, bound.
  ReceiptSearchChoices every;
  // Looks for the condition "KHF IN" and not for the bare column name, so the query is free to
  // read the column.
  EXPECT_FALSE(buildReceiptListQuery(every).sql.contains(QLatin1String("KHF IN")));
  // With no date range, family or kind limiting the search there is nothing to bind.
  EXPECT_TRUE(buildReceiptListQuery(every).values.isEmpty());
  ReceiptSearchChoices sales;
  sales.buy = sales.buyReturn = false;
  const ReceiptListQuery q = buildReceiptListQuery(sales);
  EXPECT_EQ(q.values, (QVariantList{photowords::photoSale(), photowords::photoSaleReturn()}));

  ReceiptSearchChoices none;
  none.buy = none.sell = none.buyReturn = none.sellReturn = false;
  EXPECT_EQ(receiptSearchRefusal(none), receiptlisttext::noKind());
  EXPECT_EQ(receiptSearchRefusal(sales), QString());
}

TEST_P(ReceiptListTest, TotalsSubtractReturnsAndTheRemainderIsMarked) {
  const QString d = QStringLiteral("1403/06/15"), g = words::receiptGeneral(), m = QStringLiteral("____/__/__");
  ReceiptListModel model;
  // The table is still empty here, so the footer must show zeros for its four sums.
  fillReceiptList(db(), model, ReceiptSearchChoices{});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(receiptListPrintFooter(model.totals()),
            QStringLiteral("مجموع فروش: 0\r\nمانده فروش: 0\r\nمجموع خرید: 0\r\nمانده خرید: 0"));

  // The return comes first, so the sales total has to cope with a subtraction before any sale was
  // added. The entry times, a minute apart, keep the rows in the order 1 to 4.
  add({"1", d, "09:00:00", photowords::photoSaleReturn(), g, m, m, "", 100, 0});
  add({"2", d, "09:01:00", photowords::photoSale(), g, m, m, "", 300, 100});
  add({"3", d, "09:02:00", photowords::photoPurchase(), g, m, m, "", 5000, 5000});
  add({"4", d, "09:03:00", photowords::photoPurchaseReturn(), g, m, m, "", 2000, 0, 500});
  fillReceiptList(db(), model, ReceiptSearchChoices{});
  ASSERT_EQ(model.rowCount(), 4);
  // Sales less their returns: 300 - 100 = 200.
  EXPECT_EQ(model.totals().sales, 200);
  EXPECT_EQ(model.totals().salesRemainder, 100);  // 200 left of the sale, less the return's 100
  // 5000 - 2000 = 3000: the discount of 500 on the return lowers its remainder but not its amount.
  EXPECT_EQ(model.totals().purchases, 3000);
  // The purchase is fully paid and leaves 0; the return leaves 2000 - 500 = 1500, which is
  // subtracted, so the sum goes below zero.
  EXPECT_EQ(model.totals().purchasesRemainder, -1500);
  EXPECT_EQ(receiptListPrintFooter(model.totals()),
            QStringLiteral("مجموع فروش: 200\r\nمانده فروش: 100\r\nمجموع خرید: 3,000\r\nمانده خرید: -1,500"));

  // The remainder cell of a receipt with something left is marked.
  EXPECT_EQ(model.index(1, kRlRemainder).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model.index(2, kRlRemainder).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.cellText(1, kRlRemainder), QStringLiteral("200"));
  EXPECT_EQ(model.cellText(3, kRlRow), QStringLiteral("4"));

  // A title's order: by amount, the row numbers following; the row number
  // column orders nothing.
  model.sortBy(kRlAmount);
  // The amounts in rising order are 100, 300, 2000 and 5000, which puts the purchase return before
  // the purchase.
  EXPECT_EQ(numbers(model), (QStringList{"1", "2", "4", "3"}));
  // The row number is that of the position after sorting and does not travel with the receipt.
  EXPECT_EQ(model.cellText(0, kRlRow), QStringLiteral("1"));
  model.sortBy(kRlRow);
  EXPECT_EQ(numbers(model), (QStringList{"1", "2", "4", "3"}));
  // The key lookup must follow the new order too: the key read from a row has to lead back to that
  // row.
  EXPECT_EQ(model.rowOfFid(model.fid(3)), 3);
}

}  // namespace

INSTANTIATE_ENGINES(ReceiptListTest);
