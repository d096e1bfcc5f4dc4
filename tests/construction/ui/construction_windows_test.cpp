// The construction windows offscreen on both engines: the land settlement's
// amounts and lines with its save, the projects list with its new project and
// the hub of a project with its two views, print and delete, and the
// construction toolbar in that edition only.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>

#include "books/startup_settings.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/ui/construction_installer.h"
#include "construction/ui/land_settlement_dialog.h"
#include "construction/ui/partners_window.h"
#include "construction/ui/project_dialogs.h"
#include "construction/ui/project_hub_window.h"
#include "construction/ui/projects_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"
#include "persons/statement_windows.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Drives the land settlement dialog, the projects list, the project hub and the people windows
// through key presses and button clicks, then compares what they show with what the database and
// the column files hold. The fixture points the data folder at a temporary directory and switches
// the program to the construction edition before a test builds anything, because the toolbar is
// filled according to that setting. Tests that need the main window call openProjects, which keeps
// the host in the fixture; the others build a dialog directly. Questions are answered by messages
// scripted beforehand, and modal dialogs by a handler registered before the click that opens them.
class ConstructionWindowsTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
    edition_ = startupSettings().edition;
    startupSettings().edition = Edition::Construction;
  }
  // The cheque dialog provider and the edition are global to the process, so both are put back
  // here or they would reach the next test. The host is closed while the fixture's database still
  // exists, hence before the base TearDown; it is null in tests that never opened the list.
  void TearDown() override {
    WindowRegistry::provide(kSettlementChequeDialog, nullptr);
    if (host) closeHost(host);
    startupSettings().edition = edition_;
    ConstructionTest::TearDown();
  }
  // Needs the construction edition already set, since installConstruction adds the action
  // triggered here only then. The host stays in the fixture because the returned window lives
  // inside it. The instance may be null, so callers assert on it before use.
  ProjectsWindow* openProjects() {
    host = std::make_unique<TestHost>(db(), nullptr);
    installConstruction(*host);
    host->action(QStringLiteral("actprj"))->trigger();
    EXPECT_NE(showActive(host.get()), nullptr);
    return ProjectsWindow::instance();
  }
  // A land purchase of 1,000 settled with 400 cash, through the service.
  qint64 saveLandDeal() {
    ScriptedMessages m;
    // The answer is queued before the call because settleLandDeal asks its final question while it
    // runs. The 400 paid of 1,000 leaves 600, the remainder the hub test later reads in the second
    // view.
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    DealPayment pay;
    pay.naghd = 400;
    const DealSaveResult r = settleLandDeal(ctx(), saveOf(landDeal(words::invoicePurchase(), 1'000), pay),
                                            ct::landSettlementCaption());
    EXPECT_EQ(r.outcome, DealSaveOutcome::Saved);
    return r.key;
  }
  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
  // The edition found at SetUp, written back by TearDown.
  Edition edition_ = Edition::General;
};

// Follows the remainder through each change: 1,000 less 200 cash is 800, less a 500 cheque is 300,
// back to 800 when the cheque goes, and back to 1,000 when the cash is zeroed. The dialog starts
// from a payment entry holding only the deal's total, so the remainder first equals the whole
// price.
TEST_P(ConstructionWindowsTest, TheSettlementReplacesAmountsRemovesTheSelectionAndSaves) {
  ScriptedMessages m;
  const LandDeal deal = landDeal(words::invoicePurchase(), 1'000);
  LandSettlementDialog dialog(db(), deal, projectName(), false, DealPaymentEntry(deal.total()));
  ASSERT_NE(showActive(&dialog), nullptr);
  EXPECT_EQ(dialog.DBEdit4->text(), QStringLiteral("1,000"));

  // "نقد" twice keeps the second amount.
  dialog.cmbkt->setCurrentIndex(2);
  // The entry in the combo box decides what is added: index 2 asks for a cash amount and index 0
  // opens the cheque dialog. Enter on the box and the add button both start it.
  focusOn(dialog.cmbkt);
  m.expectInput(ct::cashPrompt(), QStringLiteral("300"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(dialog.dedtnaghd->text(), QStringLiteral("300"));
  m.expectInput(ct::cashPrompt(), QStringLiteral("200"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(dialog.dedtnaghd->text(), QStringLiteral("200"));
  // Had the two cash amounts been added up, this would read 500; 800 shows that the 200 took the
  // place of the 300.
  EXPECT_EQ(dialog.DBEdit4->text(), QStringLiteral("800"));

  // A cheque line from the cheque dialog.
  WindowRegistry::provide(kSettlementChequeDialog, [](const SettlementDialogRequest& r) -> std::optional<formcheckh> {
    // The deal is a purchase, so the request must be for a cheque paid out, in its flag as well as
    // in its caption.
    EXPECT_FALSE(r.received);
    EXPECT_EQ(r.caption, ct::chequePaidCaption());
    // Stands in for the user filling in the cheque dialog. The description is handed back as it
    // was proposed, and the 500 is what the remainder drops by.
    return formcheckh{QStringLiteral("1403/06/01"), QStringLiteral("ملی"), QStringLiteral("77"), r.sharh, QString(),
                      QStringLiteral("500")};
  });
  dialog.cmbkt->setCurrentIndex(0);
  pressButton(dialog.btnadd);
  ASSERT_EQ(dialog.DBGrid2->rowCount(), 1);
  EXPECT_EQ(dialog.DBGrid2->item(0, 0)->text(), QStringLiteral("77"));
  EXPECT_EQ(dialog.DBEdit4->text(), QStringLiteral("300"));

  // "حذف" on the selected line removes it; on the cash box, zeroes it.
  focusOn(dialog.DBGrid2);
  // The delete button acts on whatever is selected, and the selection follows the focus, so the
  // test waits for it before pressing. Pressed too early, the button could act on the cash instead
  // of the line.
  TRY_EXPECT_EQ(dialog.selection(), PaymentSelection::Line);
  pressButton(dialog.btndel);
  EXPECT_EQ(dialog.DBGrid2->rowCount(), 0);
  EXPECT_EQ(dialog.DBEdit4->text(), QStringLiteral("800"));
  QTest::mouseClick(dialog.dedtnaghd, Qt::LeftButton);
  TRY_EXPECT_EQ(dialog.selection(), PaymentSelection::Cash);
  pressButton(dialog.btndel);
  EXPECT_EQ(dialog.dedtnaghd->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog.DBEdit4->text(), QStringLiteral("1,000"));

  // Settled in full and saved.
  dialog.cmbkt->setCurrentIndex(2);
  m.expectInput(ct::cashPrompt(), QStringLiteral("1000"));
  pressButton(dialog.btnadd);
  m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
  pressButton(dialog.btnok);
  EXPECT_EQ(dialog.outcome(), -3);
  // Looked up by the key the dialog reports, which checks the stored cash and also that the key
  // belongs to the saved deal.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT naghd FROM uzamin WHERE fakcode = ?"), {dialog.savedKey()}).toDouble(),
            1000);
}

// The deal is saved before the list opens so that the hub has one row to show and reverse. The
// list itself starts with the fixture's project alone and has two after the new one is made.
TEST_P(ConstructionWindowsTest, TheProjectsListMakesAProjectAndOpensItsHub) {
  saveLandDeal();
  ProjectsWindow* list = openProjects();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
  ASSERT_EQ(list->view()->model()->rowCount(), 1);

  ScriptedMessages m;
  // Registered before the button is pressed, because the press does not return until the modal
  // dialog is closed. All the work on the dialog therefore happens inside this handler.
  onNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<ProjectDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // A failed ASSERT leaves only this handler, not the test. Without the guard the dialog would
    // then stay open and the button press below would never return. After a successful save it is
    // already hidden and is left alone.
    const auto closeDialog = qScopeGuard([dialog] {
      if (dialog->isVisible()) dialog->reject();
    });
    TRY_EXPECT_EQ(QApplication::focusWidget(), dialog->edtname);
    typeText(QStringLiteral("مجتمع یاس"));
    pressButton(dialog->btnok);
  });
  pressButton(list->BitBtn1);
  ASSERT_EQ(list->view()->model()->rowCount(), 2);
  EXPECT_EQ(list->currentProject()->pname, QStringLiteral("مجتمع یاس"));

  // The hub of the fixture's project: both views list its rows; a print
  // without a selection is refused; a delete asks and reverses the deal.
  for (int r = 0; r < list->view()->model()->rowCount(); ++r)
    if (list->view()->model()->index(r, 3).data().toString() == projectName())
      list->view()->setCurrentIndex(list->view()->model()->index(r, 3));
  // Column 3 holds the project name, and the loop above selects the matching row. The new project
  // was current until then, and its hub would have no deal to show.
  ASSERT_EQ(list->currentProject()->pname, projectName());
  onNextModal([&m](QWidget* w) {
    auto* hub = qobject_cast<ProjectHubWindow*>(w);
    ASSERT_NE(hub, nullptr);
    // Closed whatever fails below, so the test goes on.
    const auto closeHub = qScopeGuard([hub] { hub->reject(); });
    EXPECT_EQ(hub->windowTitle(), QStringLiteral("ليست خرج كردها-پروژه ") + projectName());
    ASSERT_EQ(hub->dbgsood->rowCount(), 1);
    EXPECT_EQ(hub->dbgsood->item(0, 4)->text(), QStringLiteral("1,000"));
    // Without a selected row the print button must stop at a message, so the selection is cleared
    // on purpose.
    hub->dbgsood->clearSelection();
    pressButton(hub->BitBtn6);
    EXPECT_TRUE(m.wasShown(ct::noRowSelected()));
    pressButton(hub->radsh);
    EXPECT_FALSE(hub->radkol->isChecked());
    TRY_ASSERT_TRUE(hub->DBGrid1->isVisible());
    ASSERT_EQ(hub->DBGrid1->rowCount(), 1);
    // The second view shows what is still owed: 1,000 less the 400 paid in cash.
    EXPECT_EQ(hub->DBGrid1->item(0, 5)->text(), QStringLiteral("600"));
    pressButton(hub->radkol);
    TRY_ASSERT_TRUE(hub->dbgsood->isVisible());
    // Going back to the first view must leave a row current again, since the selection was cleared
    // earlier and the delete below needs a row to work on.
    EXPECT_EQ(hub->dbgsood->currentRow(), 0);
    m.expect(ct::deleteQuestion(), MR_YES);
    pressButton(hub->BitBtn3);
    EXPECT_EQ(hub->dbgsood->rowCount(), 0);
  });
  pressButton(list->BitBtn4);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM uzamin")).toInt(), 0);
}

// A new project made from the keyboard alone: Enter walks the name, the mark
// and the notes to the OK button, Shift+Enter goes back, and Enter on OK saves.
TEST_P(ConstructionWindowsTest, ANewProjectIsMadeFromTheKeyboardAlone) {
  ProjectsWindow* list = openProjects();
  ASSERT_NE(list, nullptr);
  ScriptedMessages m;
  onNextModal([this](QWidget* w) {
    auto* dialog = qobject_cast<ProjectDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    const auto closeDialog = qScopeGuard([dialog] {
      if (dialog->isVisible()) dialog->reject();
    });
    // Typed text goes to whichever widget has the focus, so each step waits for the right box
    // first. An ASSERT is used because going on with the wrong focus would put the text in another
    // field.
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->edtname);
    typeText(QStringLiteral("برج نور"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->edtmark);
    typeText(QStringLiteral("B-12"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->edttozihat);
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->edtmark);
    // The mark box is passed a second time without typing; the final query still finds "B-12", so
    // walking back and forth does not change what was entered.
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->edttozihat);
    typeText(QStringLiteral("ده طبقه"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), dialog->btnok);
    // Up to this point Enter has only moved the focus. The project must not be in the table before
    // Enter is pressed on the OK button itself.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM uprj WHERE Pname=?"), {QStringLiteral("برج نور")}).toInt(), 0);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_FALSE(dialog->isVisible());
  });
  pressButton(list->BitBtn1);
  // No question or warning was scripted, and none may appear when the name, mark and notes are
  // filled in.
  EXPECT_TRUE(m.shown().isEmpty()) << m.last().toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM uprj WHERE Pname=? AND PrMo=? AND tozihat=?"),
                        {QStringLiteral("برج نور"), QStringLiteral("B-12"), QStringLiteral("ده طبقه")})
                .toInt(),
            1);
  ASSERT_TRUE(list->currentProject().has_value());
  EXPECT_EQ(list->currentProject()->pname, QStringLiteral("برج نور"));
}

// The first window is closed and destroyed at the end of the inner block, so the second can take
// its widths only from what was stored. Each table gets its own width, 333 and 222, so a mix-up
// between the two would show.
TEST_P(ConstructionWindowsTest, TheHubKeepsItsColumnWidthsForTheNextOpening) {
  {
    ProjectHubWindow hub(db(), projectId_, projectName());
    hub.dbgsood->setColumnWidth(2, 333);
    hub.DBGrid1->setColumnWidth(0, 222);
    hub.reject();
  }
  ProjectHubWindow again(db(), projectId_, projectName());
  EXPECT_EQ(again.dbgsood->columnWidth(2), 333);
  EXPECT_EQ(again.DBGrid1->columnWidth(0), 222);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("GSize/BfrmKharjprj_dbgsood"))));
}

// Each window is changed, closed and opened again. The QPointer turns null once the closed window
// has been deleted, and waiting for that makes sure the next opening builds a new window instead
// of finding the old one with its widths still set.
TEST_P(ConstructionWindowsTest, ThePeopleWindowsKeepTheirColumnsAndThePersonsWindowItsPlace) {
  ProjectsWindow* list = openProjects();
  ASSERT_NE(list, nullptr);
  TRY_ASSERT_TRUE(list->currentProject().has_value());
  QPointer<PartnersWindow> partners = qobject_cast<PartnersWindow*>(list->openPartners());
  ASSERT_TRUE(partners);
  TRY_ASSERT_TRUE(partners->isVisible());
  partners->DBGrid1->setColumnWidth(2, 211);
  partners->close();
  TRY_ASSERT_TRUE(partners.isNull());
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("GSize/BFrmSharik_DBGrid1"))));
  partners = qobject_cast<PartnersWindow*>(list->openPartners());
  ASSERT_TRUE(partners);
  TRY_ASSERT_TRUE(partners->isVisible());
  EXPECT_EQ(partners->DBGrid1->columnWidth(2), 211);
  partners->close();

  QPointer<ProjectPersonsWindow> persons = qobject_cast<ProjectPersonsWindow*>(list->openPersons());
  ASSERT_TRUE(persons);
  TRY_ASSERT_TRUE(persons->isVisible());
  // Opened the first time centred on the screen.
  const QRect free = persons->screen()->availableGeometry();
  // Integer halving and the window frame can move the centre slightly, so a difference of up to 2
  // pixels passes. Only the horizontal position is checked.
  EXPECT_LE(std::abs(persons->geometry().center().x() - free.center().x()), 2);
  persons->DBGrid1->setColumnWidth(1, 244);
  persons->resize(640, 380);
  persons->move(free.topLeft() + QPoint(30, 20));
  // The move has to have taken effect before the window closes, or another position would be
  // stored and the comparison after reopening would mean nothing.
  TRY_ASSERT_EQ(persons->pos(), free.topLeft() + QPoint(30, 20));
  persons->close();
  TRY_ASSERT_TRUE(persons.isNull());
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("GSize/BFrm_Ashkhas_DBGrid1"))));
  persons = qobject_cast<ProjectPersonsWindow*>(list->openPersons());
  ASSERT_TRUE(persons);
  TRY_ASSERT_TRUE(persons->isVisible());
  TRY_EXPECT_EQ(persons->pos(), free.topLeft() + QPoint(30, 20));
  // The positions file keeps the place and the width.
  EXPECT_EQ(persons->width(), 640);
  EXPECT_EQ(persons->DBGrid1->columnWidth(1), 244);
  persons->close();
}

TEST_P(ConstructionWindowsTest, TheConstructionToolbarShowsInThatEditionOnly) {
  ProjectsWindow* list = openProjects();
  ASSERT_NE(list, nullptr);
  QStringList names;
  for (QAction* a : host->toolBar()->actions()) names << a->objectName();
  // Only the presence of these actions is checked, so neither their order nor further actions on
  // the toolbar matter here.
  for (const char* name : {"actprj", "actprjkharj", "actprjmondeh", "actprjcheques", "actprjbooks"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  // The project's persons and the two lists.
  EXPECT_TRUE(host->action(QStringLiteral("actprjashkhas"))->isEnabled());
  EXPECT_TRUE(host->action(QStringLiteral("actprjlsthazineh"))->isEnabled());
  EXPECT_TRUE(host->action(QStringLiteral("actprjlstmasaleh"))->isEnabled());
  EXPECT_TRUE(WindowRegistry::has(kProjectPicker));
  // The project balance of the current project.
  ScriptedMessages m;
  host->action(QStringLiteral("actprjmondeh"))->trigger();
  // No deal was saved in this test, so the balance of the project is 0.
  EXPECT_TRUE(m.wasShown(QStringLiteral("مانده پروژه:0")));
  closeHost(host);

  // The edition is changed before the new host is built, because installConstruction looks at it
  // when it fills the toolbar; a host already filled would show nothing about the other edition.
  startupSettings().edition = Edition::General;
  host = std::make_unique<TestHost>(db(), nullptr);
  installConstruction(*host);
  EXPECT_TRUE(host->toolBar()->actions().isEmpty());
  // The picker was registered under the construction edition a moment ago, so this also shows that
  // no registration is left over from the closed host.
  EXPECT_FALSE(WindowRegistry::has(kProjectPicker));
}

INSTANTIATE_ENGINES(ConstructionWindowsTest);

}  // namespace
