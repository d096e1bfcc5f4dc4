// The partners, persons and profit windows offscreen on both engines: the
// shares' total red until it is 100, the persons window's project filter and
// search, the profit's posting button enabled only at exactly 100 and its
// second press refused, and the hub's buttons of this part enabled.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/ui/partners_window.h"
#include "construction/ui/profit_window.h"
#include "construction/ui/project_hub_window.h"
#include "foundation/settings/data_folder.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Plants persons, shares and ledger rows straight into the tables, then builds a window over them
// and checks its widgets, reading the tables back where a press should have stored something. The
// tests share the project and person that the base fixture sets up. Rows must be in place before a
// window is built, and a scripted answer must be queued before the press that asks for it.
class PartnersWindowsTest : public ConstructionTest {
 protected:
  // The base fixture goes first. A failed assertion here keeps the test body from running, so no
  // window opens without its temporary data folder.
  void SetUp() override {
    ConstructionTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
  }
  // Inserts the share by SQL, so a total short of 100 can be set up directly. The returned person
  // code is also the row's shid, by which a test can find that share again.
  qint64 partnerOf(const QString& name, double share) {
    const qint64 code = definePerson(name);
    db().exec(planted, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, ?, ?)"), {projectId_, code, share});
    return code;
  }
  QTemporaryDir dir;
};

TEST_P(PartnersWindowsTest, TheSharesTotalIsRedUntilItIsExactly100) {
  const qint64 a = partnerOf(QStringLiteral("شریک الف"), 60);
  // 60 + 39.99 = 99.99, so a total rounded to whole numbers would wrongly count as 100.
  partnerOf(QStringLiteral("شریک ب"), 39.99);
  ScriptedMessages m;
  PartnersWindow window(db(), projectId_, QStringLiteral("لیست شرکا/کارفرما - ") + projectName());
  ASSERT_NE(showActive(&window), nullptr);
  ASSERT_EQ(window.DBGrid1->rowCount(), 2);
  EXPECT_EQ(window.edtdarsad->text(), QStringLiteral("99.99"));
  EXPECT_TRUE(window.edtdarsad->font().bold());
  EXPECT_TRUE(window.edtdarsad->styleSheet().contains(QStringLiteral("red")));

  // The change applies to the current row, and row 0 has to be the 60 partner: 60.01 + 39.99 =
  // 100.
  window.DBGrid1->setCurrentCell(0, 0);
  m.expectInput(ct::shareChangePrompt(), QStringLiteral("60.01"));
  pressButton(window.BitBtn2);
  EXPECT_EQ(window.edtdarsad->text(), QStringLiteral("100"));
  EXPECT_FALSE(window.edtdarsad->font().bold());
  EXPECT_FALSE(window.edtdarsad->styleSheet().contains(QStringLiteral("red")));
  EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT darsad FROM ushoraka WHERE shid = ?"), {a}).toDouble(), 60.01);

  // Above 100 is refused and the list stays as it was.
  m.expectInput(ct::shareChangePrompt(), QStringLiteral("61"));
  // 61 in place of 60.01 would make 61 + 39.99 = 100.99.
  pressButton(window.BitBtn2);
  EXPECT_TRUE(m.wasShown(QStringLiteral("مجموع در صد شراكت بیشتر از 100 می شود")));
  EXPECT_EQ(window.edtdarsad->text(), QStringLiteral("100"));
}

TEST_P(PartnersWindowsTest, ThePersonsWindowListsTheProjectsPersonsAndSearchesByName) {
  // This person has no row in the project, so the filter must drop the name that the search must
  // find.
  definePerson(QStringLiteral("بی ربط"));
  db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
                           "VALUES (5, 'i', ?, '1403/01/10-10:00:00', 'زمین', -700, ?, 'p', '1403/01/10')"),
            {person(), projectId_});
  ProjectPersonsWindow window(db(), projectId_, QStringLiteral("اشخاص-") + projectName());
  ASSERT_NE(showActive(&window), nullptr);
  const int everyone = static_cast<int>(db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas")).toLongLong());
  EXPECT_EQ(window.DBGrid1->rowCount(), everyone);
  pressButton(window.chkjustp);
  ASSERT_EQ(window.DBGrid1->rowCount(), 1);
  EXPECT_EQ(window.DBGrid1->item(0, 1)->text(), person());
  EXPECT_EQ(window.DBGrid1->item(0, 2)->text(), QStringLiteral("-700"));
  // The second press lifts the filter; otherwise the searched name would not be in the list.
  pressButton(window.chkjustp);
  focusOn(window.edtsearch);
  typeText(QStringLiteral("ربط"));
  int shown = 0;
  // Counts by hidden state, because rowCount also includes rows that are hidden.
  for (int r = 0; r < window.DBGrid1->rowCount(); ++r) shown += window.DBGrid1->isRowHidden(r) ? 0 : 1;
  EXPECT_EQ(shown, 1);
}

TEST_P(PartnersWindowsTest, TheProfitIsPostedOnlyAt100AndOnce) {
  partnerOf(QStringLiteral("شریک الف"), 60);
  const qint64 b = partnerOf(QStringLiteral("شریک ب"), 39.99);
  ProjectProfit profit;
  profit.unitsSold = 1'000;
  ScriptedMessages m;
  {
    // The inner scope destroys this window before the share changes, while the total is still
    // 99.99.
    ProfitWindow window(db(), projectId_, projectName(), profit);
    ASSERT_NE(showActive(&window), nullptr);
    EXPECT_EQ(window.lblsood->text(), QStringLiteral("1,000"));
    EXPECT_FALSE(window.btnezafeh->isEnabled());
    EXPECT_TRUE(window.Memo1->isVisible());
  }
  db().exec(planted, QStringLiteral("UPDATE ushoraka SET darsad = 40 WHERE shid = ?"), {b});
  ProfitWindow window(db(), projectId_, projectName(), profit);
  ASSERT_NE(showActive(&window), nullptr);
  EXPECT_TRUE(window.btnezafeh->isEnabled());
  EXPECT_FALSE(window.Memo1->isVisible());
  ASSERT_EQ(window.DBGrid1->rowCount(), 2);
  // 60 percent of the 1,000 profit.
  EXPECT_EQ(window.DBGrid1->item(0, 2)->text(), QStringLiteral("600"));
  pressButton(window.btnezafeh);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'u' AND PK = 's'")).toLongLong(), 2);
  pressButton(window.btnezafeh);
  EXPECT_EQ(m.last(), ct::profitAlreadyPosted());
  // Counts without a filter, so an extra row of any kind would fail too.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ashkhas")).toLongLong(), 2);
}

TEST_P(PartnersWindowsTest, TheHubOffersTheUnitsAndTheProfit) {
  ProjectHubWindow hub(db(), projectId_, projectName());
  // The enabled state can be read without showing the hub.
  for (QPushButton* b : {hub.BitBtn8, hub.BitBtn12, hub.BitBtn11, hub.BitBtn13}) EXPECT_TRUE(b->isEnabled());
}

INSTANTIATE_ENGINES(PartnersWindowsTest);

}  // namespace
