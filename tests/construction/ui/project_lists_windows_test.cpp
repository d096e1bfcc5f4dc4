// The hub's details window and the project's two lists offscreen on both
// engines: the details of each view with their totals and balance colours,
// the lists opened from the construction toolbar with their totals, change,
// delete and refusals, and a statement row of a land deal opening its window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "books/startup_settings.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "books/cash_box.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/ui/construction_installer.h"
#include "construction/ui/land_deal_window.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/project_drilldown_window.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/project_hub_window.h"
#include "construction/ui/project_list_windows.h"
#include "construction/ui/projects_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/window_registry.h"
#include "persons/statement_windows.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

class ProjectListsWindowsTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
    edition_ = startupSettings().edition;
    startupSettings().edition = Edition::Construction;
  }
  void TearDown() override {
    if (ProjectExpenseListWindow::instance()) ProjectExpenseListWindow::instance()->close();
    if (ProjectMaterialsListWindow::instance()) ProjectMaterialsListWindow::instance()->close();
    if (host) closeHost(host);
    startupSettings().edition = edition_;
    ConstructionTest::TearDown();
  }
  void openHost() {
    host = std::make_unique<TestHost>(db(), nullptr);
    installConstruction(*host);
  }
  ProjectsWindow* openProjects() {
    openHost();
    host->action(QStringLiteral("actprj"))->trigger();
    EXPECT_NE(showActive(host.get()), nullptr);
    return ProjectsWindow::instance();
  }
  // A land purchase of 1,000 with 400 cash, through the service.
  qint64 saveLandPurchase() {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    DealPayment pay;
    pay.naghd = 400;
    const DealSaveResult r = settleLandDeal(ctx(), saveOf(landDeal(words::invoicePurchase(), 1'000), pay),
                                            ct::landSettlementCaption());
    EXPECT_EQ(r.outcome, DealSaveOutcome::Saved);
    return r.key;
  }
  // The list a toolbar command opens for the projects list's current
  // project, once it shows; TearDown closes a list the test leaves open.
  template <typename List>
  List* openList(const char* action) {
    host->action(QLatin1String(action))->trigger();
    List* list = List::instance();
    if (list) {
      TRY_EXPECT_TRUE(list->isVisible());
    }
    return list;
  }
  static QColor textColour(QLineEdit* box) { return box->palette().color(QPalette::Text); }

  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
  Edition edition_ = Edition::General;
};

TEST_P(ProjectListsWindowsTest, TheHubsDetailsFollowItsViewAndColourTheBalance) {
  saveLandPurchase();
  ScriptedMessages m;
  ProjectHubWindow hub(db(), projectId_, projectName());
  ASSERT_NE(showActive(&hub), nullptr);
  // The deal view: the purchase is paid out, the balance below 0 is red.
  pressButton(hub.BitBtn18);
  ProjectDrilldownWindow* details = hub.details();
  ASSERT_NE(details, nullptr);
  TRY_EXPECT_TRUE(details->isVisible());
  ASSERT_EQ(details->model().rowCount(), 2);
  EXPECT_EQ(details->model().cellText(1, kDrillDescription), QStringLiteral("خرید زمین-سند 7-") + person());
  EXPECT_EQ(details->model().headerData(kDrillCredit, Qt::Horizontal).toString(), QStringLiteral("پرداختی"));
  EXPECT_EQ(details->edtmondeh->text(), QStringLiteral("-1,000"));
  EXPECT_EQ(details->edtbes->text(), QStringLiteral("1,000"));
  EXPECT_EQ(details->edtbed->text(), QStringLiteral("0"));
  EXPECT_EQ(textColour(details->edtmondeh), QColor(Qt::red));
  pressButton(details->BitBtn16);
  EXPECT_TRUE(m.last().endsWith(QStringLiteral("1,000سود"))) << m.last().toStdString();
  // A print without a selected line is refused.
  details->view()->clearSelection();
  pressButton(details->BitBtn15);
  EXPECT_TRUE(m.wasShown(ct::noRowSelected()));

  // "باز خواني اطلاعات" refills by the hub's view: now the persons view,
  // where the cash paid comes back as a debit line.
  pressButton(hub.radsh);
  pressButton(details->BitBtn1);
  ASSERT_EQ(details->model().rowCount(), 3);
  EXPECT_EQ(details->model().headerData(kDrillCredit, Qt::Horizontal).toString(), QStringLiteral("بستانكار"));
  EXPECT_EQ(details->edtmondeh->text(), QStringLiteral("-600"));
  EXPECT_EQ(details->edtbed->text(), QStringLiteral("400"));
  pressButton(details->BitBtn16);
  EXPECT_TRUE(m.last().endsWith(QStringLiteral("600بستانكار"))) << m.last().toStdString();
  details->edtmondeh->setText(QStringLiteral("1,000"));
  EXPECT_EQ(textColour(details->edtmondeh), QColor(Qt::blue));

  // "بازگشت" hides it; the hub's next "جزييات" shows the same window again.
  pressButton(details->BitBtn7);
  TRY_EXPECT_FALSE(details->isVisible());
  pressButton(hub.BitBtn17);
  EXPECT_EQ(hub.details(), details);
  TRY_EXPECT_TRUE(details->isVisible());
  EXPECT_EQ(details->model().rowCount(), 3);

  // A project without rows: the heading alone, the balance 0 in black.
  const qint64 empty = db().insertReturningKey(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                              "VALUES ('B', 'خالی', '1403/01/05', '', 0)"),
                                               {}, QStringLiteral("ProID"));
  ProjectHubWindow emptyHub(db(), empty, QStringLiteral("خالی"));
  ASSERT_NE(showActive(&emptyHub), nullptr);
  pressButton(emptyHub.BitBtn18);
  ASSERT_NE(emptyHub.details(), nullptr);
  EXPECT_EQ(emptyHub.details()->model().rowCount(), 1);
  EXPECT_EQ(emptyHub.details()->edtmondeh->text(), QStringLiteral("0"));
  EXPECT_EQ(textColour(emptyHub.details()->edtmondeh), QColor(Qt::black));
  emptyHub.reject();
  hub.reject();
}

TEST_P(ProjectListsWindowsTest, TheToolbarOpensTheListsOfTheCurrentProject) {
  Database& d = db();
  const qint64 p = projectId_;
  d.exec(planted, "INSERT INTO uhazineh (scode, pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, price, s_ize, naghd, "
         "gn, takhfif, mondeh, tozihat, bakhsh) VALUES (-1, ?, 'بتن', ?, ?, 1, '1403/02/01', '1403/02/01-08:00:00', 1, "
         "'متر', 100, 2, 200, 0, 0, 0, 'یادداشت بتن', ''), (-2, ?, 'آهن', ?, ?, 1, '1403/02/02', "
         "'1403/02/02-08:00:00', 2, '', 50, 1, 50, 0, 0, 0, '', '')",
         {p, words::paid(), person(), p, words::paid(), person()});
  const qint64 tid = d.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, "
                     "rid) VALUES (?, 99, 'برج دیگر', 'كاهش', 'سیمان', 3, 'کیسه', 30, '1403/03/05', "
                     "'1403/03/05-08:00:00', 1)"),
      {p}, QStringLiteral("TID"));
  d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid) "
         "VALUES (99, ?, ?, 'افزایش', 'سیمان', 3, 'کیسه', 30, '1403/03/05', '1403/03/05-08:00:00', -1)",
         {p, projectName()});

  ScriptedMessages m;
  // Without the projects list the command opens it and asks for a project.
  openHost();
  host->action(QStringLiteral("actprjlsthazineh"))->trigger();
  EXPECT_TRUE(m.wasShown(ct::chooseProjectFirst()));
  ASSERT_NE(ProjectsWindow::instance(), nullptr);
  EXPECT_EQ(ProjectExpenseListWindow::instance(), nullptr);

  // The expense list, loaded at once with the dialog's first settings.
  ASSERT_TRUE(ProjectsWindow::instance()->currentProject());
  ProjectExpenseListWindow* expenses = openList<ProjectExpenseListWindow>("actprjlsthazineh");
  ASSERT_NE(expenses, nullptr);
  EXPECT_EQ(expenses->windowTitle(), QStringLiteral("لیست هزینه های ") + projectName());
  ASSERT_EQ(expenses->model()->rowCount(), 2);
  EXPECT_EQ(expenses->model()->index(0, 4).data().toString(), QStringLiteral("آهن"));
  // "مجموع" with nothing selected shows 0; with both rows, each unit apart.
  expenses->view()->clearSelection();
  pressButton(expenses->BitBtn16);
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("مجموع مبالغ: 0"))) << m.last().toStdString();
  expenses->view()->selectAll();
  pressButton(expenses->BitBtn16);
  EXPECT_EQ(m.last(), QStringLiteral("مجموع مبالغ: 250ریال\r\nــــــــــ\r\nبدون واحد ..... 1\r\nمتر ..... 2\r\n"));
  // The notes of the current row.
  expenses->view()->setCurrentIndex(expenses->model()->index(1, 0));
  EXPECT_EQ(expenses->DBEdit1->text(), QStringLiteral("یادداشت بتن"));
  // The dialog's choices reload the list.
  expenses->filterDialog()->chkhazineh->setChecked(true);
  expenses->filterDialog()->cmbhazineh->setEditText(QStringLiteral("بتن"));
  pressButton(expenses->filterDialog()->btnok);
  EXPECT_EQ(expenses->model()->rowCount(), 1);
  // A delete without the right is refused and changes nothing.
  Session::instance().logIn(QStringLiteral("کاربر"), noRights());
  pressButton(expenses->BitBtn3);
  EXPECT_TRUE(m.wasShown(QStringLiteral("امكان حذف یا تغییر دادن اطلاعات")));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uhazineh")), 2);
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  expenses->close();
  TRY_EXPECT_EQ(ProjectExpenseListWindow::instance(), nullptr);

  // The materials list: the transfer row opens nothing, and its delete
  // removes both rows of the pair.
  ProjectMaterialsListWindow* materials = openList<ProjectMaterialsListWindow>("actprjlstmasaleh");
  ASSERT_NE(materials, nullptr);
  ASSERT_EQ(materials->model()->rowCount(), 1);
  EXPECT_EQ(materials->model()->index(0, 3).data().toString(), QStringLiteral("0"));
  EXPECT_EQ(materials->model()->index(0, 10).data().toString(), QStringLiteral("برج دیگر"));
  materials->view()->setCurrentIndex(materials->model()->index(0, 0));
  pressButton(materials->BitBtn10);
  EXPECT_EQ(QApplication::activeModalWidget(), materials);
  m.expect(ct::deleteQuestion(), MR_YES);
  pressButton(materials->BitBtn3);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM utrans WHERE TID IN (?, ?)"), {tid, tid + 1}), 0);
  EXPECT_EQ(materials->model()->rowCount(), 0);
}

// Settled deals in the lists: "مشاهده يا تغيير" opens the stored expense or
// materials deal, and the delete reverses every posting of the deal; each
// line of a materials deal deletes the whole deal. Without the right nothing
// changes.
TEST_P(ProjectListsWindowsTest, TheListsOpenAndDeleteSettledDealsWithEveryPosting) {
  const double cashBefore = readCashBalance(db());
  const double balanceBefore = personBalance();
  const qint64 journalBefore = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  // A lump-sum expense of 2,000: 1,500 cash, 500 left on the person.
  const ProjectExpense e = lumpSumExpense(words::paid());
  DealPayment expensePay;
  expensePay.naghd = 1'500;
  // A materials purchase of three lines (1,000 + 1,000 + 500): 1,000 cash,
  // 1,500 left on the person.
  MaterialsDeal d = materialsPurchase();
  addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
  addMaterialsLine(d.lines, {QStringLiteral("آجر"), 200, 5, QStringLiteral("عدد")});
  addMaterialsLine(d.lines, {QStringLiteral("آهن"), 50, 10, QStringLiteral("کیلو")});
  DealPayment materialsPay;
  materialsPay.naghd = 1'000;
  qint64 expenseKey = 0, dealKey = 0;
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    const DealSaveResult expense =
        settleProjectExpense(ctx(), ProjectExpenseSave{e, expensePay, projectName(), false}, QString());
    const DealSaveResult deal =
        settleMaterialsDeal(ctx(), MaterialsDealSave{d, materialsPay, projectName(), false}, QString());
    ASSERT_EQ(expense.outcome, DealSaveOutcome::Saved);
    ASSERT_EQ(deal.outcome, DealSaveOutcome::Saved);
    expenseKey = expense.key;
    dealKey = deal.key;
  }
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, -2'500);
  EXPECT_DOUBLE_EQ(personBalance() - balanceBefore, -2'000);
  const auto dealRows = [&](qint64 key) {
    return count(QStringLiteral("SELECT (SELECT count(*) FROM uhazineh WHERE scode = ?) + (SELECT count(*) FROM "
                                "umasaleh WHERE fakcode = ?) + (SELECT count(*) FROM UMsList WHERE fcode = ?) + "
                                "(SELECT count(*) FROM ashkhas WHERE fchcode = ?)"),
                 {key, key, key, key});
  };

  ScriptedMessages m;
  ASSERT_NE(openProjects(), nullptr);
  ASSERT_TRUE(ProjectsWindow::instance()->currentProject());

  // The expense list: the stored expense opens in its window.
  ProjectExpenseListWindow* expenses = openList<ProjectExpenseListWindow>("actprjlsthazineh");
  ASSERT_NE(expenses, nullptr);
  ASSERT_EQ(expenses->model()->rowCount(), 1);
  expenses->view()->setCurrentIndex(expenses->model()->index(0, 0));
  bool seen = false;
  onNextModal([&seen](QWidget* w) {
    auto* window = qobject_cast<ProjectExpenseWindow*>(w);
    ASSERT_NE(window, nullptr);
    const auto closeWindow = qScopeGuard([window] { window->reject(); });
    seen = true;
    EXPECT_EQ(window->dcmbhname->currentText(), QStringLiteral("دستمزد بنا"));
    EXPECT_EQ(window->dcmbname->currentText(), person());
    EXPECT_TRUE(window->radnovahed->isChecked());
  });
  pressButton(expenses->BitBtn10);
  EXPECT_TRUE(seen);
  EXPECT_EQ(expenses->model()->rowCount(), 1);
  // Deleted: the row, its ledger row and every posting are gone.
  m.expect(ct::deleteQuestion(), MR_YES);
  pressButton(expenses->BitBtn3);
  EXPECT_EQ(dealRows(expenseKey), 0);
  EXPECT_EQ(expenses->model()->rowCount(), 0);
  // What is left is the materials deal's: 1,000 cash, 1,500 on the person.
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, -1'000);
  EXPECT_DOUBLE_EQ(personBalance() - balanceBefore, -1'500);
  expenses->close();
  TRY_EXPECT_EQ(ProjectExpenseListWindow::instance(), nullptr);

  // The materials list: one row a line, each opening the whole deal.
  ProjectMaterialsListWindow* materials = openList<ProjectMaterialsListWindow>("actprjlstmasaleh");
  ASSERT_NE(materials, nullptr);
  ASSERT_EQ(materials->model()->rowCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(materials->model()->index(r, 3).data().toString(), QStringLiteral("12"));
  materials->view()->setCurrentIndex(materials->model()->index(1, 0));
  seen = false;
  onNextModal([&seen](QWidget* w) {
    auto* window = qobject_cast<MaterialsDealWindow*>(w);
    ASSERT_NE(window, nullptr);
    const auto closeWindow = qScopeGuard([window] { window->reject(); });
    seen = true;
    EXPECT_EQ(window->DBGrid1->rowCount(), 3);
    EXPECT_EQ(window->edtsum->text(), QStringLiteral("2,500"));
  });
  pressButton(materials->BitBtn10);
  EXPECT_TRUE(seen);
  // Without the right the delete is refused and nothing changes.
  Session::instance().logIn(QStringLiteral("کاربر"), noRights());
  pressButton(materials->BitBtn3);
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("امكان حذف یا تغییر دادن اطلاعات"))) << m.last().toStdString();
  EXPECT_EQ(dealRows(dealKey), 5);
  EXPECT_EQ(materials->model()->rowCount(), 3);
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  // The second line's delete removes the deal with its three lines.
  materials->view()->setCurrentIndex(materials->model()->index(1, 0));
  m.expect(ct::deleteQuestion(), MR_YES);
  pressButton(materials->BitBtn3);
  EXPECT_EQ(dealRows(dealKey), 0);
  EXPECT_EQ(materials->model()->rowCount(), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  EXPECT_DOUBLE_EQ(personBalance(), balanceBefore);
  // Each delete wrote its reversal into the day book, nothing was dropped.
  EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal = ?"), {words::opDelete()}), 0);
  EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journalBefore);
}

TEST_P(ProjectListsWindowsTest, AStatementRowOfALandDealOpensItsWindowForAChange) {
  const qint64 key = saveLandPurchase();
  openHost();
  const StatementRowWindow* window = statementRowWindow(QStringLiteral("i"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WindowRegistry::has(*window));
  StatementRow row;
  row.fchcode = key;
  row.kind = QStringLiteral("i");
  row.pid = projectId_;
  row.esmcode = person();
  bool seen = false;
  onNextModal([&seen](QWidget* w) {
    auto* deal = qobject_cast<LandDealWindow*>(w);
    ASSERT_NE(deal, nullptr);
    const auto closeDeal = qScopeGuard([deal] { deal->reject(); });
    seen = true;
    // The stored deal, as it was saved.
    EXPECT_EQ(deal->dedtnum->text(), QStringLiteral("7"));
    EXPECT_EQ(deal->typedDeal().esmcode, person());
    EXPECT_DOUBLE_EQ(deal->typedDeal().total(), 1'000);
  });
  StatementBook book;
  book.person = person();
  // True: the row's window was there to open.
  EXPECT_TRUE(WindowRegistry::open(*window, book, row));
  EXPECT_TRUE(seen);
}

// A row on another person's account ("x") opens the materials deal it was
// paid from.
TEST_P(ProjectListsWindowsTest, AStatementRowOnAccountOfAMaterialsDealOpensTheDeal) {
  MaterialsDeal d = materialsPurchase();
  addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
  DealSaveResult saved;
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    saved = settleMaterialsDeal(ctx(), MaterialsDealSave{d, DealPayment{}, projectName(), false},
                                ct::materialsSettlementCaption());
  }
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  openHost();
  const StatementRowWindow* window = statementRowWindow(words::entryMaterialsOnAccount());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WindowRegistry::has(*window));
  StatementRow row;
  row.fchcode = saved.key;
  row.kind = words::entryMaterialsOnAccount();
  row.pid = projectId_;
  bool seen = false;
  onNextModal([&seen](QWidget* w) {
    auto* deal = qobject_cast<MaterialsDealWindow*>(w);
    ASSERT_NE(deal, nullptr);
    const auto closeDeal = qScopeGuard([deal] { deal->reject(); });
    seen = true;
    EXPECT_EQ(deal->dcmbname->currentText(), person());
  });
  EXPECT_TRUE(WindowRegistry::open(*window, StatementBook{}, row));
  EXPECT_TRUE(seen);
}

INSTANTIATE_ENGINES(ProjectListsWindowsTest);

}  // namespace
