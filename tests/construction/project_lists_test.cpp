// The project's expense and materials lists on both engines: every filter
// box alone and together and every order, the lines of a materials deal and
// the transfers beside them, the totals by unit and the delete of a
// transfer's pair.

#include <gtest/gtest.h>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/project_lists.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Checks the expense list, the materials list, the totals by unit and the delete of a transfer
// against rows that SetUp seeds anew for each test. Expenses are compared as keys in list order.
// The materials list joins two sources, the lines of deals and the project's transfers, so its
// filters and orders are tried on both. The delete test works on the transfer key kept by SetUp,
// switches the logged-in user and must switch back before it goes on. Rows of project 99 are there
// to show up if a project condition were missing.
QString otherName() { return QStringLiteral("رضا احمدی"); }
QString otherProject() { return QStringLiteral("برج دیگر"); }

// The project has three expenses, two materials deals with five lines between them, and one
// transfer stored as a pair of rows. The expected counts and orders in the tests depend on exactly
// these.
class ProjectListsTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    const qint64 p = projectId_;
    Database& d = db();
    // Takes the fields that the filters, orders and totals look at and fixes the rest to
    // constants. Persian text goes through fromUtf8, as QLatin1String would garble it; the dates
    // are plain ASCII.
    auto expense = [&](qint64 scode, qint64 pid, const char* name, const QString& pardar, const QString& esm,
                       const char* tarikh, const char* tarikhv, double num, const char* vahed, double price,
                       double size, const char* bakhsh) {
      d.exec(planted, "INSERT INTO uhazineh (scode, pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, price, s_ize, "
             "naghd, gn, takhfif, mondeh, tozihat, bakhsh) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, "
             "'', ?)",
             {scode, pid, QString::fromUtf8(name), pardar, esm, QLatin1String(tarikh), QLatin1String(tarikhv), num,
              QString::fromUtf8(vahed), price, size, QString::fromUtf8(bakhsh)});
    };
    // Total 100 x 2 = 200, measured in cubic metres.
    expense(-1, p, "بتن", words::paid(), person(), "1403/02/01", "1403/02/01-08:00:00", 3, "متر مکعب", 100, 2,
            "فونداسیون");
    // Entered late on the upper day of the entry range.
    expense(-2, p, "آهن", words::paid(), otherName(), "1403/02/05", "1403/02/10-23:10:00", 1, "کیلو", 10, 50, "سقف");
    // Has no unit, which the unit order and the totals by unit must both cope with. It is dated on
    // 02/10 but entered on 02/11, just past the entry range used below.
    expense(-3, p, "ضایعات", words::received(), person(), "1403/02/10", "1403/02/11-09:00:00", 2, "", 40, 1, "سقف");
    // Shares its name, person and section with rows of the project, so only its pid keeps it out
    // of the filtered lists.
    expense(-4, 99, "بتن", words::paid(), person(), "1403/02/01", "1403/02/01-08:00:00", 9, "متر مکعب", 1, 1, "سقف");

    // A purchase of three lines, and a sale of two lines alike in every column.
    d.exec(planted, "INSERT INTO umasaleh (fakcode, pid, kind, faknum, esm, code, tarikh, tarikhv, ghymatkoly, naghd, gn, "
           "takhfif, mondeh, tozihat, bakhsh) VALUES (201, ?, ?, 4, ?, 1, '1403/03/01', '1403/03/01-10:00:00', 2500, "
           "2500, 0, 0, 0, 'یادداشت', 'سقف')",
           {p, words::invoicePurchase(), person()});
    // Its section differs from that of the purchase, which lets the section filter tell the two
    // deals apart.
    d.exec(planted, "INSERT INTO umasaleh (fakcode, pid, kind, faknum, esm, code, tarikh, tarikhv, ghymatkoly, naghd, gn, "
           "takhfif, mondeh, tozihat, bakhsh) VALUES (202, ?, ?, 5, ?, 1, '1403/03/02', '1403/03/02-10:00:00', 200, "
           "200, 0, 0, 0, '', 'فونداسیون')",
           {p, words::invoiceSale(), otherName()});
    // fcode ties a line to its deal's fakcode. The number is stored as 0 and there is no person,
    // note or section here, so the list has to take those from the deal.
    auto line = [&](qint64 fcode, const QString& kind, const char* name, double size, double price, const char* unit,
                    const char* tarikh) {
      d.exec(planted, "INSERT INTO UMsList (fcode, pid, faknun, kind, mname, s_ize, price, tarikhv, tarikh, vahed) "
             "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
             {fcode, p, kind, QString::fromUtf8(name), size, price, QLatin1String(tarikh) + QStringLiteral("-10:00:00"),
              QLatin1String(tarikh), QString::fromUtf8(unit)});
    };
    // The three lines add up to the purchase's stored total: 10 x 100 + 200 x 5 + 50 x 10 = 2500.
    line(201, words::invoicePurchase(), "سیمان", 10, 100, "کیسه", "1403/03/01");
    line(201, words::invoicePurchase(), "آجر", 200, 5, "عدد", "1403/03/01");
    line(201, words::invoicePurchase(), "آهن", 50, 10, "کیلو", "1403/03/01");
    // This line and the next are the same in every inserted column. Both must be listed; a query
    // that removed duplicates would show one.
    line(202, words::invoiceSale(), "سیمان", 1, 100, "کیسه", "1403/03/02");
    line(202, words::invoiceSale(), "سیمان", 1, 100, "کیسه", "1403/03/02");
    // Cement brought in from another project: this project's row and the
    // other project's row of the pair.
    transferIn_ = d.insertReturningKey(planted, 
        QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, "
                       "rid, bakhsh) VALUES (?, 99, ?, 'افزایش', 'سیمان', 3, 'کیسه', 30, '1403/03/05', "
                       "'1403/03/05-08:00:00', 1, 'سقف')"),
        {p, otherProject()}, QStringLiteral("TID"));
    // The other half of the pair: project and partner are swapped and rid is -1. It must directly
    // follow the first insert, because the delete test finds it as transferIn_ + 1.
    d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid, bakhsh) "
           "VALUES (99, ?, ?, 'كاهش', 'سیمان', 3, 'کیسه', 30, '1403/03/05', '1403/03/05-08:00:00', -1, 'سقف')",
           {p, projectName()});
  }

  // Keeps the order of the loaded list, so a comparison fails on a wrong order as well as on a
  // wrong row.
  QList<qint64> expenseKeys(const ExpenseListFilter& f) {
    QList<qint64> keys;
    for (const ProjectExpenseRow& r : loadProjectExpenses(db(), projectId_, f)) keys << r.scode;
    return keys;
  }

  // TID of this project's own row of the transfer pair, set in SetUp.
  qint64 transferIn_ = 0;
};

// Each case starts from a default filter. The results come in the default order, by rising name,
// which is why -2 precedes -1.
TEST_P(ProjectListsTest, TheExpenseListFiltersByEveryBoxAloneAndTogether) {
  struct Case {
    const char* name;
    std::function<void(ExpenseListFilter&)> set;
    QList<qint64> keys;
  };
  const std::vector<Case> cases = {
      {"none", [](ExpenseListFilter&) {}, {-2, -1, -3}},
      // The upper day is whole: the row entered at 23:10 is in.
      {"entry range",
       [](ExpenseListFilter& f) {
         f.entryRange = true;
         f.entryFrom = QStringLiteral("1403/02/01");
         f.entryTo = QStringLiteral("1403/02/10");
       },
       {-2, -1}},
      {"document range",
       [](ExpenseListFilter& f) {
         // Both ends count: -2 is dated on the lower day and -3 on the upper one. Their entry
         // dates, 02/10 and 02/11, would give a different result.
         f.documentRange = true;
         f.documentFrom = QStringLiteral("1403/02/05");
         f.documentTo = QStringLiteral("1403/02/10");
       },
       {-2, -3}},
      {"expense name",
       [](ExpenseListFilter& f) {
         // Expense -4 has this name too but belongs to project 99.
         f.nameOn = true;
         f.name = QStringLiteral("بتن");
       },
       {-1}},
      {"section",
       [](ExpenseListFilter& f) {
         f.sectionOn = true;
         f.section = QStringLiteral("سقف");
       },
       {-2, -3}},
      {"person",
       [](ExpenseListFilter& f) {
         f.personOn = true;
         f.person = person();
       },
       {-1, -3}},
      {"direction",
       [](ExpenseListFilter& f) {
         f.kindOn = true;
         f.kind = words::received();
       },
       {-3}},
      {"section and person",
       [](ExpenseListFilter& f) {
         // Conditions are joined with AND: the section alone gives -2 and -3, the person alone -1
         // and -3, and both together leave -3.
         f.sectionOn = true;
         f.section = QStringLiteral("سقف");
         f.personOn = true;
         f.person = person();
       },
       {-3}},
      {"every box",
       [](ExpenseListFilter& f) {
         // Every condition is set at once with values that fit expense -2, so a clause that
         // clashed with another or got its value in the wrong place would lose the row.
         f.entryRange = true;
         f.entryFrom = QStringLiteral("1403/02/01");
         f.entryTo = QStringLiteral("1403/02/30");
         f.documentRange = true;
         f.documentFrom = QStringLiteral("1403/02/01");
         f.documentTo = QStringLiteral("1403/02/30");
         f.nameOn = true;
         f.name = QStringLiteral("آهن");
         f.sectionOn = true;
         f.section = QStringLiteral("سقف");
         f.personOn = true;
         f.person = otherName();
         f.kindOn = true;
         f.kind = words::paid();
       },
       {-2}},
      // A name is matched whole, a quote in it only a letter.
      {"typed name with a quote",
       [](ExpenseListFilter& f) {
         f.personOn = true;
         f.person = QStringLiteral("x' OR '1'='1");
       },
       {}},
  };
  for (const Case& c : cases) {
    ExpenseListFilter f;
    c.set(f);
    EXPECT_EQ(expenseKeys(f), c.keys) << c.name;
  }
}

TEST_P(ProjectListsTest, TheExpenseListOrdersByEachColumn) {
  // Rows that tie come in rising scode, as with -3 before -2 in the shared section. The units sort
  // by character code, not by the Persian alphabet: the empty unit first, then cubic metres, then
  // kilos, because the Persian kaf has a higher code than mim.
  const std::vector<std::pair<int, QList<qint64>>> cases = {
      {ExpenseListFilter::Name, {-2, -1, -3}},         {ExpenseListFilter::EntryDate, {-1, -2, -3}},
      {ExpenseListFilter::DocumentDate, {-1, -2, -3}}, {ExpenseListFilter::Number, {-2, -3, -1}},
      {ExpenseListFilter::Section, {-3, -2, -1}},      {ExpenseListFilter::Person, {-3, -1, -2}},
      {ExpenseListFilter::Kind, {-3, -2, -1}},         {ExpenseListFilter::Unit, {-3, -1, -2}},
  };
  for (const auto& [order, keys] : cases) {
    ExpenseListFilter f;
    f.order = order;
    EXPECT_EQ(expenseKeys(f), keys) << order;
  }
  // The default order by name, turned round.
  ExpenseListFilter down;
  down.ascending = false;
  EXPECT_EQ(expenseKeys(down), (QList<qint64>{-3, -1, -2}));
}

TEST_P(ProjectListsTest, TheMaterialsListShowsDealLinesAndTransfersLeavingTheProject) {
  const QList<ProjectMaterialsRow> rows = loadProjectMaterials(db(), projectId_, MaterialsListFilter{});
  // Three lines of the purchase, the two alike lines of the sale, one transfer.
  ASSERT_EQ(rows.size(), 6);
  int purchaseLines = 0, saleLines = 0;
  for (const ProjectMaterialsRow& r : rows) {
    // A deal's key and a transfer's key come from different tables and could be equal, so the key
    // alone does not identify a row; transfer() has to be asked as well.
    if (r.key == 201 && !r.transfer()) {
      ++purchaseLines;
      // The line itself was stored with 0, so the 4 shows that the number comes from the deal.
      EXPECT_EQ(r.faknum, 4);
      EXPECT_EQ(r.esm, person());
      EXPECT_EQ(r.tarikh, QStringLiteral("1403/03/01"));
      EXPECT_EQ(r.tarikhv, QStringLiteral("1403/03/01-10:00:00"));
      EXPECT_EQ(r.tozihat, QStringLiteral("یادداشت"));
    }
    if (r.key == 202 && !r.transfer()) ++saleLines;
  }
  EXPECT_EQ(purchaseLines, 3);
  EXPECT_EQ(saleLines, 2);
  // Searched for instead of indexed, so these checks do not rely on where the default order puts
  // the transfer.
  const auto transfer = std::find_if(rows.begin(), rows.end(), [](const ProjectMaterialsRow& r) { return r.transfer(); });
  ASSERT_NE(transfer, rows.end());
  EXPECT_EQ(transfer->key, transferIn_);
  // A transfer has no document number and shows 0. The other project stands in the person's place,
  // and direction carries rid.
  EXPECT_EQ(transfer->faknum, 0);
  EXPECT_EQ(transfer->esm, otherProject());
  EXPECT_EQ(transfer->direction, 1);
  EXPECT_EQ(transfer->kind, QStringLiteral("افزایش"));
  EXPECT_DOUBLE_EQ(transfer->total(), 90);

  // Labels a row with its deal key, or t for a transfer, and its material, so that the two sources
  // can be told apart in the expected lists.
  auto kinds = [&](const MaterialsListFilter& f) {
    QStringList out;
    for (const ProjectMaterialsRow& r : loadProjectMaterials(db(), projectId_, f))
      out << (r.transfer() ? QStringLiteral("t") : QString::number(r.key)) + QLatin1Char(':') + r.mname;
    return out;
  };
  // The kind "افزایش" leaves only transfer rows.
  MaterialsListFilter increase;
  increase.kindOn = true;
  increase.kind = QStringLiteral("افزایش");
  EXPECT_EQ(kinds(increase), QStringList{QStringLiteral("t:سیمان")});
  MaterialsListFilter purchase;
  // Only the box is ticked; the three lines of deal 201 show that the filter's default kind is
  // purchase.
  purchase.kindOn = true;
  EXPECT_EQ(kinds(purchase).size(), 3);
  // The person box matches the deal's person and the transfer's other project.
  MaterialsListFilter byProject;
  byProject.personOn = true;
  byProject.person = otherProject();
  EXPECT_EQ(kinds(byProject), QStringList{QStringLiteral("t:سیمان")});
  MaterialsListFilter byPerson;
  byPerson.personOn = true;
  byPerson.person = otherName();
  EXPECT_EQ(kinds(byPerson), (QStringList{QStringLiteral("202:سیمان"), QStringLiteral("202:سیمان")}));
  // Section, material and the ranges apply to both parts.
  MaterialsListFilter cementInRoof;
  // The cement of deal 202 is left out because its deal is in the other section. What remains is
  // one deal line and the transfer, sorted by entry on 03/01 and 03/05.
  cementInRoof.nameOn = true;
  cementInRoof.name = QStringLiteral("سیمان");
  cementInRoof.sectionOn = true;
  cementInRoof.section = QStringLiteral("سقف");
  cementInRoof.order = MaterialsListFilter::EntryDate;
  EXPECT_EQ(kinds(cementInRoof), (QStringList{QStringLiteral("201:سیمان"), QStringLiteral("t:سیمان")}));
  MaterialsListFilter march;
  // Deal 201 passes the document range but was entered on 03/01, so the entry range drops it. The
  // transfer, entered at 08:00 on the upper day, stays in.
  march.entryRange = true;
  march.entryFrom = QStringLiteral("1403/03/02");
  march.entryTo = QStringLiteral("1403/03/05");
  march.documentRange = true;
  march.documentFrom = QStringLiteral("1403/03/01");
  march.documentTo = QStringLiteral("1403/03/05");
  march.order = MaterialsListFilter::EntryDate;
  EXPECT_EQ(kinds(march), (QStringList{QStringLiteral("202:سیمان"), QStringLiteral("202:سیمان"),
                                       QStringLiteral("t:سیمان")}));

  // "واحد" orders deal lines and transfers by their unit.
  MaterialsListFilter byUnit;
  byUnit.order = MaterialsListFilter::Unit;
  QStringList units;
  for (const ProjectMaterialsRow& r : loadProjectMaterials(db(), projectId_, byUnit)) units << r.vahed;
  EXPECT_EQ(units, (QStringList{QStringLiteral("عدد"), QStringLiteral("کیسه"), QStringLiteral("کیسه"),
                                QStringLiteral("کیسه"), QStringLiteral("کیسه"), QStringLiteral("کیلو")}));
  // Every other order runs on both parts.
  for (int order = MaterialsListFilter::MaterialName; order <= MaterialsListFilter::Unit; ++order) {
    MaterialsListFilter f;
    f.order = order;
    f.ascending = order % 2 == 0;
    EXPECT_EQ(loadProjectMaterials(db(), projectId_, f).size(), 6) << order;
  }
}

TEST_P(ProjectListsTest, TotalsByUnitNeverAddDifferentUnits) {
  UnitTotals totals;
  for (const ProjectExpenseRow& r : loadProjectExpenses(db(), projectId_, ExpenseListFilter{}))
    totals.add(r.total(), r.vahed, r.size);
  // Adds to a unit already present: kilos become 50 + 2.5 = 52.5, while the other units keep their
  // own sums.
  totals.add(5, QStringLiteral("کیلو"), 2.5);
  // Amounts are added whatever their direction: the 40 received is not subtracted from the money
  // paid.
  EXPECT_DOUBLE_EQ(totals.total, 500 + 200 + 40 + 5);
  // The line break is the caller's choice, as the two calls show. Units come in the order the
  // expense list fed them, and the empty unit gets a label of its own.
  EXPECT_EQ(unitTotalsText(totals, QStringLiteral("ریال"), QStringLiteral("\r\n")),
            QStringLiteral("مجموع مبالغ: 745ریال\r\nــــــــــ\r\nکیلو ..... 52.5\r\nمتر مکعب ..... 2\r\n"
                           "بدون واحد ..... 1\r\n"));
  // Nothing chosen: a total of 0 and the rule.
  EXPECT_EQ(unitTotalsText(UnitTotals{}, QStringLiteral("ریال"), QStringLiteral("\r")),
            QStringLiteral("مجموع مبالغ: 0ریال\rــــــــــ\r"));
}

TEST_P(ProjectListsTest, ATransfersDeleteRemovesBothRowsOfItsPairAndNeedsTheRight) {
  // Counts both halves through consecutive keys, relying on SetUp having inserted them one after
  // the other.
  const auto rowsOfPair = [&] {
    return count(QStringLiteral("SELECT count(*) FROM utrans WHERE TID IN (?, ?)"), {transferIn_, transferIn_ + 1});
  };
  ASSERT_EQ(rowsOfPair(), 2);
  {
    // The session is a single shared object, so this login outlasts the block. The administrator
    // has to be logged in again at its end, or the deletes below would be refused as well.
    Session::instance().logIn(QStringLiteral("کاربر"), noRights());
    ScriptedMessages m;
    EXPECT_FALSE(deleteProjectDeal(ctx(), transferLetter(), transferIn_, projectName(), QStringLiteral("لیست مصالح")));
    EXPECT_TRUE(m.wasShown(QStringLiteral("امكان حذف یا تغییر دادن اطلاعات")));
    EXPECT_EQ(rowsOfPair(), 2);
    Session::instance().logIn(sessiontext::administrator(), fullRights());
  }
  {
    ScriptedMessages m;
    // Answering no returns false, just as the missing right does, and leaves both rows in place.
    m.expect(ct::deleteQuestion(), MR_NO);
    EXPECT_FALSE(deleteProjectDeal(ctx(), transferLetter(), transferIn_, projectName(), QStringLiteral("لیست مصالح")));
    EXPECT_EQ(rowsOfPair(), 2);
  }
  ScriptedMessages m;
  m.expect(ct::deleteQuestion(), MR_YES);
  EXPECT_TRUE(deleteProjectDeal(ctx(), transferLetter(), transferIn_, projectName(), QStringLiteral("لیست مصالح")));
  EXPECT_EQ(rowsOfPair(), 0);
  // Each half of the pair leaves its own record of the deletion.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'utrans'")), 2);
  // One row fewer than the six listed before: the other half of the pair belonged to project 99
  // and was never in this list.
  EXPECT_EQ(loadProjectMaterials(db(), projectId_, MaterialsListFilter{}).size(), 5);
  // Gone meanwhile: refused with the system's text, nothing changed.
  m.expect(ct::deleteQuestion(), MR_YES);
  // The question is still asked before the missing row is noticed, which is why a second yes was
  // queued.
  EXPECT_FALSE(deleteProjectDeal(ctx(), transferLetter(), transferIn_, projectName(), QStringLiteral("لیست مصالح")));
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("اطلاعات مورد نظر تغییر کرده اند"))) << m.shown().join('\n').toStdString();
}

// The TEST_P bodies above are only patterns; this line gives them the engines to run on.
INSTANTIATE_ENGINES(ProjectListsTest);

}  // namespace
