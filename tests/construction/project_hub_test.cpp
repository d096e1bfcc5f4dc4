// The project hub's lists on both engines: the deal list of every deal table
// with its date ranges, kind boxes and orders; the persons view with its
// boxes; and the profit of a seeded project.

#include <gtest/gtest.h>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/project_hub.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Seeds one project with deals in five tables, plus a stray deal of project 99, and checks what
// the hub's loaders return for it. SetUp runs before each test, so the expected keys, orders and
// sums below all follow from its dates and amounts. The deal test sends filters through
// loadDealList and compares the resulting keys in order, and the profit test hands the same kind
// of list to projectProfit. The persons test adds its own rows to ashkhas and reads them with
// loadProjectLedger. Changing a seeded date or amount therefore moves results in several tests.
class ProjectHubTest : public ConstructionTest {
 protected:
  // No two deals of the project share a document date, so the order by date has no ties. Deal 12
  // is the one entered on a later day than it is dated, which lets a test tell the two dates
  // apart.
  void SetUp() override {
    ConstructionTest::SetUp();
    const qint64 p = projectId_;
    Database& d = db();
    // Land: bought 1000 (discount 100), sold 3000.
    d.exec(planted, "INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, tarikh, tarikhv, price, sizew, sizel, takhfif, code) "
           "VALUES (11, ?, ?, 1, 'a', '1403/02/01', '1403/02/01-09:00:00', 1000, 1, 1, 100, -1)",
           {p, words::invoicePurchase()});
    // The total is the price times both sizes: 1500 x 2 x 1 = 3000, with no discount.
    d.exec(planted, "INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, tarikh, tarikhv, price, sizew, sizel, takhfif, code) "
           "VALUES (12, ?, ?, 2, 'b', '1403/03/01', '1403/03/05-18:30:00', 1500, 2, 1, 0, -1)",
           {p, words::invoiceSale()});
    // Units: bought 400, sold 2500.
    d.exec(planted, "INSERT INTO uvhfak (fid, pid, kind, esm, fnum, tarikh, tarikhv, ghymatkoly, takhfif) "
           "VALUES (21, ?, ?, 'c', 3, '1403/02/15', '1403/02/15-10:00:00', 400, 0)",
           {p, words::invoicePurchase()});
    // Here the stored amount is already a total and the discount comes off it: 2600 - 100 = 2500.
    d.exec(planted, "INSERT INTO uvhfak (fid, pid, kind, esm, fnum, tarikh, tarikhv, ghymatkoly, takhfif) "
           "VALUES (22, ?, ?, 'd', 4, '1403/04/01', '1403/04/01-10:00:00', 2600, 100)",
           {p, words::invoiceSale()});
    // Materials: bought 300, returned from a customer 50, sold 200, returned to a supplier 20.
    int key = 31;
    // A braced list is evaluated left to right, so the second use of key sees the value after
    // key++: the first deal gets fakcode 31 and faknum 32, the last one 34 and 35.
    for (const auto& [kind, total, date] :
         {std::tuple{words::invoicePurchase(), 300.0, "1403/02/02"}, std::tuple{words::invoiceSalesReturn(), 50.0, "1403/02/03"},
          std::tuple{words::invoiceSale(), 200.0, "1403/02/04"}, std::tuple{words::invoicePurchaseReturn(), 20.0, "1403/02/05"}})
      d.exec(planted, "INSERT INTO umasaleh (fakcode, pid, kind, faknum, esm, tarikh, tarikhv, ghymatkoly, takhfif) "
             "VALUES (?, ?, ?, ?, 'e', ?, ?, ?, 0)",
             {key++, p, kind, key, QLatin1String(date), QLatin1String(date) + QStringLiteral("-11:00:00"), total});
    // Expenses: paid 700, received 100.
    d.exec(planted, "INSERT INTO uhazineh (scode, pid, name, pardar, esm, tarikh, tarikhv, num, price, s_ize, takhfif) "
           "VALUES (-41, ?, 'بتن', ?, 'f', '1403/02/06', '1403/02/06-08:00:00', 5, 70, 10, 0)",
           {p, words::paid()});
    // An expense's total is price times s_ize, so the paid row above is 70 x 10 = 700 and this
    // received one is 100 x 1 = 100.
    d.exec(planted, "INSERT INTO uhazineh (scode, pid, name, pardar, esm, tarikh, tarikhv, num, price, s_ize, takhfif) "
           "VALUES (-42, ?, 'ضایعات', ?, 'f', '1403/02/07', '1403/02/07-08:00:00', 6, 100, 1, 0)",
           {p, words::received()});
    // Transfers: brought in 90, taken out 60.
    d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid) "
           "VALUES (?, 99, 'دیگر', ?, 'سیمان', 3, 'کیسه', 30, '1403/02/08', '1403/02/08-08:00:00', 1)",
           {p, QStringLiteral("افزایش")});
    // Neither transfer is given a key, yet the tests expect w1 and w2. These must stay the first
    // two rows inserted into utrans, in this order. rid is 1 for goods brought in and -1 for goods
    // taken out.
    d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid) "
           "VALUES (?, 99, 'دیگر', ?, 'آجر', 2, 'عدد', 30, '1403/02/09', '1403/02/09-08:00:00', -1)",
           {p, QStringLiteral("كاهش")});
    // Another project's deal never shows.
    d.exec(planted, "INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, tarikh, tarikhv, price, sizew, sizel, takhfif, code) "
           "VALUES (13, 99, ?, 9, 'z', '1403/02/01', '1403/02/01-09:00:00', 5, 1, 1, 0, -1)",
           {words::invoicePurchase()});
  }
  // Joins each row's table letter and key, as in i11 for land or q-41 for an expense. The loader's
  // order is kept, so one comparison checks both which rows were chosen and how they were sorted.
  QStringList keys(const DealListFilter& f) {
    QStringList out;
    for (const DealListRow& r : loadDealList(db(), projectId_, f)) out << QString(r.k) + QString::number(r.key);
    return out;
  }
};

TEST_P(ProjectHubTest, TheDealListComposesEveryDealTableAndFiltersByTheBoxes) {
  DealListFilter all;
  const QList<DealListRow> rows = loadDealList(db(), projectId_, all);
  // Four materials deals and two from each of the other four tables. This is an ASSERT because the
  // rows.at calls below need those rows to exist.
  ASSERT_EQ(rows.size(), 12);
  EXPECT_FALSE(all.filtering());
  // Sorted by date across the tables, not table by table: i12 (03/01) falls between r21 (02/15)
  // and r22 (04/01), far from i11.
  EXPECT_EQ(keys(all), (QStringList{"i11", "p31", "p32", "p33", "p34", "q-41", "q-42", "w1", "w2", "r21", "i12", "r22"}));
  const DealListRow& land = rows.at(0);
  EXPECT_EQ(land.sharh, QStringLiteral("خرید زمين -a"));
  // Net of the discount: 1000 - 100.
  EXPECT_DOUBLE_EQ(land.kol, 900);
  EXPECT_DOUBLE_EQ(land.faknum, 1);
  EXPECT_EQ(rows.at(5).sharh, QStringLiteral("هزينه بتن-f"));
  EXPECT_EQ(rows.at(7).sharh, QStringLiteral("افزایش 3 کیسه سیمان-دیگر"));
  EXPECT_EQ(rows.at(8).rid, -1);

  struct Case {
    const char* name;
    // Applied to a fresh default filter, which lets every deal through, so a case switches off
    // what it does not want and nothing carries over to the next case.
    std::function<void(DealListFilter&)> choose;
    QStringList expected;
  };
  const QList<Case> cases = {
      {"entry dates include the whole upper day",
       [](DealListFilter& f) {
         // Deal 12 was entered at 1403/03/05-18:30:00, which as text sorts after 1403/03/05. A
         // plain comparison with the upper day would lose it.
         f.entryRange = true;
         f.entryFrom = QStringLiteral("1403/03/01");
         f.entryTo = QStringLiteral("1403/03/05");
       },
       {"i12"}},
      {"document dates", [](DealListFilter& f) {
         // Both ends count: w1 is dated on the lower day and r21 on the upper one.
         f.documentRange = true;
         f.documentFrom = QStringLiteral("1403/02/08");
         f.documentTo = QStringLiteral("1403/02/15");
       },
       {"w1", "w2", "r21"}},
      {"land only", [](DealListFilter& f) { f.expense = f.materials = f.unit = f.transfer = false; }, {"i11", "i12"}},
      {"returns from customers", [](DealListFilter& f) {
         f.purchase = f.sale = f.returnTo = f.increase = f.decrease = f.received = f.paid = false;
         f.land = f.expense = f.unit = f.transfer = false;
       },
       {"p32"}},
      {"returns to suppliers", [](DealListFilter& f) {
         // All five tables stay on, so the document boxes alone must drop the land, unit, expense
         // and transfer rows.
         f.purchase = f.sale = f.returnFrom = f.increase = f.decrease = f.received = f.paid = false;
       },
       {"p34"}},
      {"received expenses and decreases",
       [](DealListFilter& f) { f.purchase = f.sale = f.returnFrom = f.returnTo = f.increase = f.paid = false; },
       {"q-42", "w2"}},
      {"by total, descending", [](DealListFilter& f) {
         // The two tables are mixed by amount: 3000, 2500, 900, 400.
         f.order = DealListFilter::Total;
         f.ascending = false;
         f.expense = f.materials = f.transfer = false;
       },
       {"i12", "r22", "i11", "r21"}},
      {"by number", [](DealListFilter& f) {
         // Numbers 1 to 4 run through land and then units; by date r21 would come before i12.
         f.order = DealListFilter::Number;
         f.materials = f.expense = f.transfer = false;
       },
       {"i11", "i12", "r21", "r22"}},
      {"by deal kind", [](DealListFilter& f) {
         // Grouped by table, with dates rising inside each group; by date alone both transfers
         // would follow i11.
         f.order = DealListFilter::DealKind;
         f.materials = f.expense = false;
       },
       {"i11", "i12", "r21", "r22", "w1", "w2"}},
      {"by document kind, then date", [](DealListFilter& f) {
         // The sale p33 comes before the customer return p32 although it is dated a day later, so
         // the kind outranks the date.
         f.order = DealListFilter::DocumentKind;
         f.land = f.expense = f.unit = f.transfer = false;
       },
       {"p31", "p33", "p32", "p34"}},
      {"by document date", [](DealListFilter& f) {
         f.order = DealListFilter::DocumentDate;
         f.ascending = false;
         f.materials = f.expense = f.transfer = false;
       },
       {"r22", "i12", "r21", "i11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DealListFilter f;
    c.choose(f);
    EXPECT_EQ(keys(f), c.expected);
  }

  // An empty group is refused with its message.
  DealListFilter none;
  // The tables and the document kinds are two separate groups, and each needs at least one box.
  // The refusal is worked out from the filter alone, without loading a list.
  none.land = none.expense = none.materials = none.unit = none.transfer = false;
  EXPECT_EQ(dealFilterRefusal(none), ct::noDealKindChosen());
  DealListFilter noDocuments;
  noDocuments.purchase = noDocuments.sale = noDocuments.returnFrom = noDocuments.returnTo = noDocuments.increase =
      noDocuments.decrease = noDocuments.received = noDocuments.paid = false;
  EXPECT_EQ(dealFilterRefusal(noDocuments), ct::noDocumentKindChosen());
  EXPECT_FALSE(dealFilterRefusal(all));
}

// The profit is summed from the rows of a loaded list, so whatever the filter leaves out is
// missing from the sums too.
TEST_P(ProjectHubTest, TheProfitOfTheProjectAndOfAPeriod) {
  const ProjectProfit p = projectProfit(loadDealList(db(), projectId_, DealListFilter()));
  EXPECT_DOUBLE_EQ(p.landBought, 900);
  EXPECT_DOUBLE_EQ(p.landSold, 3000);
  // Money received lowers the expenses: 700 - 100.
  EXPECT_DOUBLE_EQ(p.expenses, 600);
  // A return from a customer counts as bought, 300 + 50; a return to a supplier counts as sold,
  // 200 + 20.
  EXPECT_DOUBLE_EQ(p.materialsBought, 350);
  EXPECT_DOUBLE_EQ(p.materialsSold, 220);
  EXPECT_DOUBLE_EQ(p.unitsBought, 400);
  EXPECT_DOUBLE_EQ(p.unitsSold, 2500);
  EXPECT_DOUBLE_EQ(p.materialsIn, 90);
  EXPECT_DOUBLE_EQ(p.materialsOut, 60);
  // 900 + 600 + 350 + 400 + 90: goods transferred in are a cost. Goods transferred out are income,
  // so that side is 3000 + 220 + 2500 + 60.
  EXPECT_DOUBLE_EQ(p.costs(), 2340);
  EXPECT_DOUBLE_EQ(p.income(), 5780);
  EXPECT_DOUBLE_EQ(p.profit(), 3440);
  // Before the sales: a loss, negative.
  DealListFilter early;
  // The period ends before the sales dated 03/01 and 04/01, while the purchases all fall inside
  // it.
  early.documentRange = true;
  early.documentFrom = QStringLiteral("1403/01/01");
  early.documentTo = QStringLiteral("1403/02/28");
  EXPECT_TRUE(early.limitsDates());
  const ProjectProfit e = projectProfit(loadDealList(db(), projectId_, early));
  // 280 - 2340 = -2060.
  EXPECT_DOUBLE_EQ(e.profit(), (220 + 60) - (900 + 600 + 350 + 400 + 90));
  EXPECT_LT(e.profit(), 0);
}

TEST_P(ProjectHubTest, ThePersonsViewFiltersTheProjectsLedgerRows) {
  const qint64 p = projectId_;
  struct Row {
    qint64 fchcode;
    const char* kind;
    const char* name;
    const char* tarikh;
    const char* st;
    double amount;
    const char* pk;
  };
  // A negative amount is a credit and a positive one a debit. tarikh is the time of entry and st
  // the document date. Row 3 has the to-account kind and is expected in none of the cases; row 4
  // is the partnership row, marked by its PK.
  for (const Row& r : {Row{1, "i", "b", "1403/02/01-09:00:00", "1403/02/01", -50, "p"},
                       Row{2, "p", "a", "1403/02/05-23:10:00", "1403/02/04", 30, "p"},
                       Row{3, "x", "a", "1403/02/05-10:00:00", "1403/02/04", 5, "p"},
                       Row{4, "c", "c", "1403/02/06-10:00:00", "1403/02/06", 20, "s"},
                       Row{5, "h", "c", "1403/02/07-10:00:00", "1403/02/07", -10, "p"}})
    db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
              "VALUES (?, ?, ?, ?, 'x', ?, ?, ?, ?)",
              {r.fchcode, QLatin1String(r.kind), QLatin1String(r.name), QLatin1String(r.tarikh), r.amount, p,
               QLatin1String(r.pk), QLatin1String(r.st)});
  // Belongs to project 99, so it must stay out of every result.
  db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
            "VALUES (9, 'i', 'z', '1403/02/01-09:00:00', 'x', 1, 99, 'p', '1403/02/01')");
  auto codes = [&](const LedgerListFilter& f) {
    QList<qint64> out;
    for (const ProjectLedgerRow& r : loadProjectLedger(db(), p, f)) out << r.fchcode;
    return out;
  };
  struct Case {
    const char* name;
    std::function<void(LedgerListFilter&)> choose;
    QList<qint64> expected;
  };
  const QList<Case> cases = {
      {"the starting choice: no partnership rows, no to-account rows", [](LedgerListFilter&) {}, {1, 2, 5}},
      {"partnership rows", [](LedgerListFilter& f) { f.partnershipRows = true; }, {4}},
      {"every row", [](LedgerListFilter& f) { f.partnershipOn = false; }, {1, 2, 4, 5}},
      {"no box ticked: no kind condition",
       [](LedgerListFilter& f) {
         // With no kind ticked the kind condition is dropped instead of matching nothing. Row 3 is
         // still left out, so its exclusion does not depend on the boxes.
         for (bool& k : f.kinds) k = false;
         f.partnershipOn = false;
       },
       {1, 2, 4, 5}},
      {"transfers only", [](LedgerListFilter& f) {
         for (bool& k : f.kinds) k = false;
         // Index 7 stands for kind h, which only row 5 has.
         f.kinds[7] = true;
       },
       {5}},
      {"credit rows", [](LedgerListFilter& f) {
         // creditRows chooses the side once sideOn is set: true keeps the negative amounts, and
         // the default false, used in the next case, keeps the positive ones.
         f.sideOn = true;
         f.creditRows = true;
       },
       {1, 5}},
      {"debit rows", [](LedgerListFilter& f) { f.sideOn = true; }, {2}},
      {"entry dates include the whole upper day", [](LedgerListFilter& f) {
         // Rows 2 and 3 were both entered on the upper day. Row 2, at 23:10, must be in; row 3 is
         // out because of its kind.
         f.entryRange = true;
         f.entryFrom = QStringLiteral("1403/02/02");
         f.entryTo = QStringLiteral("1403/02/05");
       },
       {2}},
      {"document dates", [](LedgerListFilter& f) {
         f.documentRange = true;
         f.documentFrom = QStringLiteral("1403/02/01");
         f.documentTo = QStringLiteral("1403/02/04");
       },
       {1, 2}},
      {"by name, descending", [](LedgerListFilter& f) {
         // The names run c, b, a.
         f.order = LedgerListFilter::Name;
         f.ascending = false;
       },
       {5, 1, 2}},
      {"by amount", [](LedgerListFilter& f) { f.order = LedgerListFilter::Amount; }, {1, 5, 2}},
      {"by document date, descending", [](LedgerListFilter& f) {
         f.order = LedgerListFilter::DocumentDate;
         f.ascending = false;
       },
       {5, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LedgerListFilter f;
    c.choose(f);
    EXPECT_EQ(codes(f), c.expected);
  }
  const QList<ProjectLedgerRow> rows = loadProjectLedger(db(), p, LedgerListFilter());
  // The signed amount -50 is split into two non-negative figures, credit 50 and debit 0.
  EXPECT_DOUBLE_EQ(rows.at(0).credit(), 50);
  EXPECT_DOUBLE_EQ(rows.at(0).debit(), 0);
  EXPECT_DOUBLE_EQ(rows.at(1).debit(), 30);
}

INSTANTIATE_ENGINES(ProjectHubTest);

}  // namespace
