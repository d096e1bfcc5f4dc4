// The new fiscal year's window and its reminder offscreen on a real SQLite
// database, used through the focus widget: the file menu's command before
// the compaction, the window's fields, a refused name and then the switch;
// the reminder shown at start through the registry, its panels after each
// outcome of the new-year window, and the warning that must be acknowledged
// before the reminder is switched off.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/fiscal_installer.h"
#include "fiscal/ui/new_year_hint_window.h"
#include "fiscal/ui/new_year_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "support/scripted_messages.h"
#include "fiscal/ui/fiscal_window_fixture.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The date the test clock gives as today. It sits outside the fixture because the clock's lambda
// captures nothing, so assigning a new date here moves the clock without setting it again.
QString g_newYearWindowToday = QStringLiteral("1403/02/01");

// Every test starts with the year 1403, made on 1403/02/01, and a clock standing at 1404/01/15.
// The reminder is already due then, although twelve full months have not gone by.
class NewYearWindowTest : public FiscalWindowTest {
 protected:
  void SetUp() override {
    FiscalWindowTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // code below would go on and call db() through a null `fresh`.
    if (HasFatalFailure()) return;
    // The variable outlives the fixture, and the previous test left it at 1404/01/15.
    g_newYearWindowToday = QStringLiteral("1403/02/01");
    FiscalYearGuard::setClock([] { return g_newYearWindowToday; }, [] { return QStringLiteral("10:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    // The year takes its date from the clock, not from the zero moment passed here: the window
    // later shows 1403/02/01 for it. The clock must therefore still stand in 1403 at this call.
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("1"));
    g_newYearWindowToday = QStringLiteral("1404/01/15");
    setShowNewYearHint(true);
  }
  void TearDown() override {
    FiscalWindowTest::TearDown();
    // Leaves the option on even when a test stopped after switching it off.
    setShowNewYearHint(true);
  }
};

TEST_F(NewYearWindowTest, TheFileMenuOpensItBeforeTheCompaction) {
  host = std::make_unique<TestHost>(db(), nullptr);
  installFiscal(*host);
  const QList<QAction*> actions = host->menu(menutext::fileMenu())->actions();
  const int newYear = actions.indexOf(host->action(QStringLiteral("actNewYear")));
  // indexOf gives -1 for an action that is not in the menu, and the next check would then look at
  // the menu's first entry instead.
  ASSERT_GE(newYear, 0);
  // value() gives null past the end of the list, so a command standing last in the menu fails this
  // comparison instead of reading out of range.
  EXPECT_EQ(actions.value(newYear + 1), host->action(QStringLiteral("Action12")));
  bool opened = false;
  // The handler must be in place before the trigger, which does not return while the modal window
  // is open; the reject() in it is what lets the test go on.
  onNextModal([&](QWidget* shown) {
    auto* w = qobject_cast<NewYearWindow*>(shown);
    ASSERT_NE(w, nullptr);
    opened = w->windowTitle() == fiscaltext::newYearCaption();
    w->reject();
  });
  host->action(QStringLiteral("actNewYear"))->trigger();
  EXPECT_TRUE(opened);
}

TEST_F(NewYearWindowTest, RefusesATakenNameThenSwitchesAndCloses) {
  NewYearWindow w(db());
  QString proposed;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("closing"));
  // Stands in for the file choice. `proposed` stays empty until the window asks for a file, and
  // the path given back has no extension.
  w.setBackupChooser([&](const QString& name) {
    proposed = name;
    return file;
  });
  showActive(&w);
  EXPECT_EQ(w.edtCurrentYear->text(), QStringLiteral("1403"));
  EXPECT_EQ(w.EdtCurrentYearDate->text(), QStringLiteral("1403/02/01"));
  EXPECT_EQ(w.edtNYName->text(), QStringLiteral("1404"));
  EXPECT_EQ(w.edtNYDate->text(), QStringLiteral("1404/01/15"));
  EXPECT_TRUE(w.edtNYDate->isReadOnly());
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.edtNYName);
  // The new year starts today: no key changes its date.
  focusOn(w.edtNYDate);
  typeText(QStringLiteral("14050101"));
  pressKey(Qt::Key_Backspace);
  pressKey(Qt::Key_Plus);
  EXPECT_EQ(w.edtNYDate->text(), QStringLiteral("1404/01/15"));

  // The name field takes four digits at most.
  ScriptedMessages m;
  focusOn(w.edtNYName);
  // The last two digits are dropped, which leaves 1403, the name of the year already there. The
  // typing also has to replace the proposed 1404, since the field is full with four digits.
  typeText(QStringLiteral("140312"));
  EXPECT_EQ(w.edtNYName->text(), QStringLiteral("1403"));
  pressButton(w.btnCreateNewYear);
  TRY_EXPECT_EQ(m.last(), QStringLiteral("نام سال مالی تکراری می باشد.\r\nنام سال مالی را تغییر دهید."));
  EXPECT_TRUE(w.isVisible());
  // A refused name counts as not tried, and the empty `proposed` below shows that the window
  // stopped before asking for a backup file.
  EXPECT_EQ(w.result(), NewYearResult::NotTried);
  EXPECT_TRUE(proposed.isEmpty());

  // Persian digits are taken as the year's name in Latin digits.
  focusOn(w.edtNYName);
  typeText(QStringLiteral("۱۴۰۴"));
  pressButton(w.btnCreateNewYear);
  TRY_EXPECT_FALSE(w.isVisible());
  // The first message shown is the refusal of the taken name, so the comparison starts at the
  // second.
  EXPECT_EQ(m.shown().mid(1), QStringList({fiscaltext::newYearBackupFirst(), fiscaltext::newYearBackupSaved(),
                                           fiscaltext::newYearCreated()}));
  EXPECT_EQ(w.result(), NewYearResult::Created);
  EXPECT_EQ(w.pgBar->value(), kNewYearSteps);
  // The proposed name joins the year being closed, today's date without its slashes and the
  // engine's backup extension: 1403 and 1404/01/15 give sale_1403_14040115.
  EXPECT_EQ(proposed, QStringLiteral("sale_1403_14040115") + backupExtension(db()));
  // The chooser answered "closing" without an extension, so the saved file must have been given
  // one.
  EXPECT_TRUE(QFileInfo::exists(file + backupExtension(db())));
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1404"));
}

TEST_F(NewYearWindowTest, TheReminderComesThroughTheRegistryAndLaterClosesIt) {
  host = std::make_unique<TestHost>(db(), nullptr);
  installFiscal(*host);
  // Checked first, so that a reminder that is not due fails here and not as a window that never
  // came.
  ASSERT_TRUE(FiscalYearGuard::isOneYearPassed(db()));
  ScriptedMessages m;
  bool shownAsItShould = false;
  onNextModal([&](QWidget* shown) {
    auto* hint = qobject_cast<NewYearHintWindow*>(shown);
    ASSERT_NE(hint, nullptr);
    shownAsItShould = hint->chkNewYearHint->isChecked() && hint->pnlCreateYear->isVisible() &&
                      !hint->pnlMakeCorrection->isVisible();
    pressButton(hint->btnLater);
  });
  FiscalYearGuard::showNewYearHint();
  EXPECT_TRUE(shownAsItShould);
  EXPECT_EQ(m.last(), fiscaltext::hintLaterText());
}

// What the reminder does with each outcome of the new-year window.
TEST_F(NewYearWindowTest, TheReminderFollowsTheNewYearWindowsResult) {
  struct Case {
    const char* name;
    NewYearResult result;
    bool stays;
    bool corrections;
  };
  for (const Case& c : {Case{"closed without trying", NewYearResult::NotTried, true, false},
                        Case{"the checks stopped it", NewYearResult::Checked, true, true},
                        Case{"the year made", NewYearResult::Created, false, false}}) {
    SCOPED_TRACE(c.name);
    NewYearHintWindow hint(db());
    int opened = 0;
    // The opener takes the place of the new-year window: no year is made, and the reminder has
    // only the returned result to go by.
    hint.setNewYearOpener([&] {
      ++opened;
      return c.result;
    });
    showActive(&hint);
    pressButton(hint.btnCreateYear);
    TRY_EXPECT_EQ(hint.isVisible(), c.stays);
    EXPECT_EQ(opened, 1);
    // The panels of a closed window are never visible, so the checks below mean something only
    // while the reminder stays open.
    if (!c.stays) continue;
    EXPECT_EQ(hint.pnlMakeCorrection->isVisible(), c.corrections);
    EXPECT_EQ(hint.pnlCreateYear->isVisible(), !c.corrections);
    // From the corrections panel the reminder cannot be switched off.
    EXPECT_EQ(hint.chkNewYearHint->isEnabled(), !c.corrections);
    if (c.corrections) {
      pressButton(hint.btnMakeCorrections);
      TRY_EXPECT_FALSE(hint.isVisible());
    }
  }
}

TEST_F(NewYearWindowTest, SwitchingTheReminderOffNeedsTheWarningAcknowledged) {
  NewYearHintWindow hint(db());
  showActive(&hint);
  // Cancelled: the option stays on and the box ticked again.
  bool disabledAtFirst = false;
  // Space unticks the box and brings up the modal warning, so its handler is set before the key is
  // pressed.
  onNextModal([&](QWidget* shown) {
    auto* warning = qobject_cast<NoNewYearHintWarning*>(shown);
    ASSERT_NE(warning, nullptr);
    disabledAtFirst = !warning->btnDisable->isEnabled() && !warning->lblNewYear->isVisible() &&
                      !warning->lblNewYearMess->isVisible();
    pressButton(warning->BitBtn1);
  });
  focusOn(hint.chkNewYearHint);
  pressKey(Qt::Key_Space);
  // The flag can be true only if the handler ran, so this also proves that the warning was shown.
  TRY_EXPECT_TRUE(disabledAtFirst);
  TRY_EXPECT_TRUE(hint.chkNewYearHint->isChecked());
  EXPECT_TRUE(getShowNewYearHint());

  // Acknowledged: the button comes to life with the two notes, and the
  // option goes off.
  bool enabledAfterTick = false;
  onNextModal([&](QWidget* shown) {
    auto* warning = qobject_cast<NoNewYearHintWarning*>(shown);
    ASSERT_NE(warning, nullptr);
    focusOn(warning->CheckBox1);
    pressKey(Qt::Key_Space);
    // Read inside the handler, while the warning is still open, because isVisible() is false for
    // the labels of a closed window.
    enabledAfterTick = warning->btnDisable->isEnabled() && warning->lblNewYear->isVisible() &&
                       warning->lblNewYearMess->isVisible();
    pressButton(warning->btnDisable);
  });
  focusOn(hint.chkNewYearHint);
  pressKey(Qt::Key_Space);
  TRY_EXPECT_TRUE(enabledAfterTick);
  TRY_EXPECT_FALSE(hint.chkNewYearHint->isChecked());
  EXPECT_FALSE(getShowNewYearHint());
  // The clock still stands at 1404/01/15, where this was true before: with the option off the year
  // is not reported as passed.
  EXPECT_FALSE(FiscalYearGuard::isOneYearPassed(db()));

  // Ticked again while shown: on at once.
  focusOn(hint.chkNewYearHint);
  pressKey(Qt::Key_Space);
  TRY_EXPECT_TRUE(getShowNewYearHint());
}

}  // namespace
