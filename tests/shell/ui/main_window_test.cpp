// The main window, the login window and the wait window, offscreen, on real
// databases.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "banking/cheque_reminder.h"
#include "banking/cheque_writers.h"
#include "banking/ui/cheque_reminder_window.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/backup_window.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/wait_window.h"
#include "photo/photo_texts.h"
#include "shell/connections.h"
#include "shell/shell_texts.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_window.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"
#include "support/ui/widget_test_helper.h"

using namespace shelltext;

// Drives the main window, the login window and the wait window by method calls, key presses and
// the modal windows they open, then reads the outcome from widgets, the session and table rows.
// The fixture opens the connections, builds the user store on one of them, and leaves each of its
// tests to build the window on both. The session and the startup settings outlive a test, so they
// are reset or put back. Answers and modal handlers are queued before the call that needs them,
// because that call blocks. The login and wait tests use no fixture.
class MainWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The settings files of the window go to a folder of this test's own.
    ASSERT_TRUE(setDataFolder(dir.path()));
    // The window writes through this connection while the tests read through db(), so a row is
    // counted only once it has been committed.
    connections.adc = openAnother();
    connections.adc_users = openLocalDatabase(dir.filePath(QStringLiteral("pref_u.db")));
    users = std::make_unique<UsersStore>(*connections.adc_users);
    // Must run before a user is inserted. It also leaves the administrator in the table, whom the
    // tests log in without adding him.
    users->upgradeUsersTable();
    Session::instance().reset();
  }
  void TearDown() override {
    // The window goes first because it works on the store and the connections, then the store,
    // which refers to adc_users, and only then the connections themselves.
    form.reset();
    users.reset();
    connections = AppConnections();
    Session::instance().reset();
    EngineTest::TearDown();
  }
  // Matches the whole text of sharh, so a count of 1 proves that the row was written once and for
  // exactly that user.
  int journal(const QString& text) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ?"), {text}).toInt();
  }
  // Declared first and so destroyed last: the folder with the database files outlives the
  // connections, the store and the window.
  QTemporaryDir dir;
  AppConnections connections;
  std::unique_ptr<UsersStore> users;
  std::unique_ptr<MainWindow> form;
};

TEST_P(MainWindowTest, ActionsMirrorTheRightsAlsoWhenMadeLater) {
  Rights some = noRights();
  // A single right is granted, so each state below can be told apart: actbank follows it, while
  // actchguser is enabled without a right of its own being set.
  some[QStringLiteral("bactbank")] = true;
  users->insertUser(QStringLiteral("reza"), QString(), QStringLiteral("3"));
  users->setRights(QStringLiteral("reza"), some);
  form = std::make_unique<MainWindow>(connections, *users);
  // The window already stands when the rights arrive, so its actions have to follow the session
  // and not a state read at construction.
  ASSERT_TRUE(Session::instance().applyUserRights(*users, QStringLiteral("reza")));
  EXPECT_FALSE(form->action(QStringLiteral("actdelall"))->isEnabled());
  EXPECT_FALSE(form->action(QStringLiteral("actpref"))->isEnabled());
  EXPECT_TRUE(form->action(QStringLiteral("actchguser"))->isEnabled());
  EXPECT_TRUE(form->action(QStringLiteral("actbank"))->isEnabled());  // made after the login
  EXPECT_FALSE(form->action(QStringLiteral("actkharid"))->isEnabled());
  // A missing right disables the action but leaves its shortcut in place.
  EXPECT_EQ(form->action(QStringLiteral("actkharid"))->shortcut(), QKeySequence(QStringLiteral("F2")));
  // The same window gets a second login, so actions already handed out as disabled must turn on
  // again.
  ASSERT_TRUE(Session::instance().applyUserRights(*users, administrator()));
  EXPECT_TRUE(form->action(QStringLiteral("actdelall"))->isEnabled());
  EXPECT_TRUE(form->action(QStringLiteral("actkharid"))->isEnabled());
}

TEST_P(MainWindowTest, LoginAndClosingWriteTheirRowsAndAnOpenTransactionIsRolledBack) {
  ScriptedMessages messages;
  form = std::make_unique<MainWindow>(connections, *users);
  form->setAutoLoginForScreenshot(true);  // the administrator of a new file has no password
  form->show();
  ASSERT_TRUE(form->formShow());
  EXPECT_TRUE(form->loggedIn());
  EXPECT_EQ(Session::instance().currentUser(), administrator());
  EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("  -  ") + administrator()));
  EXPECT_EQ(journal(userLoginPrefix() + administrator()), 1);
  EXPECT_TRUE(form->versionPanel()->text().startsWith(editionWord() + QStringLiteral("12.64")));

  // Placement new into a raw buffer means no destructor runs on the guard. An ordinary local would
  // be destroyed at the end of the test, after the close has already ended its transaction. The
  // alignas gives the buffer the alignment the object needs.
  alignas(TestTransaction) unsigned char buffer[sizeof(TestTransaction)];
  new (buffer) TestTransaction(*form->connections().adc);  // a writer that never closed its guard
  // Written on the window's own connection, inside the transaction left open, so this row shares
  // its fate when the window closes.
  form->connections().adc->exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('LEFT_OPEN', '1')"));
  form->close();
  EXPECT_TRUE(messages.wasShown(transactionLeftOpen()));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey = 'LEFT_OPEN'")).toInt(), 0);
  // The logout row has to survive the rollback that removes LEFT_OPEN, so it must be written
  // outside the transaction that was left open.
  EXPECT_EQ(journal(userLogoutPrefix() + administrator()), 1);
}

// The due-cheque check of the main window: stopped until the settings start
// it, checking nothing before a user has logged in; once one has, a cheque
// due brings its question and the reminder window.
TEST_P(MainWindowTest, TheDueChequeCheckWaitsForTheLogin) {
  // A received cheque dated today and not yet cleared, so the check has something due as soon as
  // it is allowed to look.
  ChequeRow due;
  due.esmcode = QStringLiteral("علی");
  due.kind = QStringLiteral("دریافتی");
  due.shoomarehch = QStringLiteral("1");
  due.tarikh = todayShamsi();
  due.mablaghch = 10;
  due.status = QStringLiteral("پاس نشده");
  {
    // Committed before the window exists, because the window reads through another connection and
    // would not see an open insert.
    TestTransaction tx(db());
    insertChequeRecord(db(), testMoment(todayShamsi() + QStringLiteral("-10:00:00")), due);
    tx.commit();
  }
  // Reminding is switched on before the window is built, so the silence before the login cannot be
  // put down to the setting.
  ChequeReminderSettings on;
  on.autoRemind = true;
  saveChequeReminderSettings(on);
  ScriptedMessages messages;
  form = std::make_unique<MainWindow>(connections, *users);
  ChequeReminderTimer* check = form->chequeReminderTimer();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->timer()->objectName(), QStringLiteral("tmrReminderCheck"));
  // The interval is in milliseconds, 20 seconds. The test calls check() itself and does not wait
  // for a tick.
  EXPECT_EQ(check->timer()->interval(), 20000);
  EXPECT_FALSE(check->timer()->isActive());
  // Running but with nobody logged in: the check must neither ask nor create the reminder window,
  // though the cheque is due.
  check->setRunning(true);
  check->check();
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_EQ(ChequeReminderWindow::instance(), nullptr);

  form->setAutoLoginForScreenshot(true);
  form->show();
  ASSERT_TRUE(form->formShow());
  // Matched by this text and answered with No. The reminder window is expected all the same.
  messages.expect(QStringLiteral("هشدار سررسید چک ها"), MR_NO);
  check->check();
  TRY_ASSERT_NE(ChequeReminderWindow::instance(), nullptr);
  // With the reminder window up the timer stands still, so the question is not asked again 20
  // seconds later.
  EXPECT_FALSE(check->timer()->isActive());
  // The instance is reached through a static call and would outlast this test, while a repeat on
  // another engine begins by expecting none.
  delete ChequeReminderWindow::instance();
  saveChequeReminderSettings(ChequeReminderSettings{});
}

// With "save at closing" ticked, closing asks the backup password and shows
// the backup window with saving only: its back button keeps the program open,
// its exit button ends it with the logout row. Unticked, closing just ends.
TEST_P(MainWindowTest, ClosingShowsTheBackupWindowWhenTheSettingsAskForIt) {
  connections.adc_pref = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  ScriptedMessages messages;
  form = std::make_unique<MainWindow>(connections, *users);
  form->setAutoLoginForScreenshot(true);
  form->show();
  ASSERT_TRUE(form->formShow());
  installFiscal(*form);
  writePref(*connections.adc_pref, QStringLiteral("-1"), QStringLiteral("pref"), 11);
  setBackupPassword(*connections.adc_pref, QStringLiteral("Ramz"));
  const QString logout = userLogoutPrefix() + administrator();

  // Differs from the stored password only in the case of its first letter. The refusal must leave
  // the program open.
  messages.expectInput(fiscaltext::exitPasswordPrompt(), QStringLiteral("ramz"));
  form->close();
  EXPECT_EQ(messages.last(), fiscaltext::wrongPassword());
  EXPECT_TRUE(form->isVisible());

  // Back comes before exit, since the second round needs the window still open.
  for (bool exit : {false, true}) {
    SCOPED_TRACE(exit);
    // Set only inside the modal handler, so a backup window that never appears fails the check
    // after the close.
    bool saveOnly = false;
    messages.expectInput(fiscaltext::exitPasswordPrompt(), QStringLiteral("Ramz"));
    // Queued before close(), which does not return until the backup window has been answered.
    onNextModal([&](QWidget* shown) {
      auto* w = qobject_cast<BackupWindow*>(shown);
      ASSERT_NE(w, nullptr);
      // Saving only means that one of the two buttons is enabled and the other is not. Checking
      // just the enabled one would miss a window that offers both.
      saveOnly = w->Button2->isEnabled() && !w->Button1->isEnabled();
      focusOn(exit ? w->Button4 : w->Button3);
      pressKey(Qt::Key_Space);
    });
    form->close();
    EXPECT_TRUE(saveOnly);
    TRY_EXPECT_EQ(form->isVisible(), !exit);
    // Still 0 after the wrong password and the back button, then 1 after the exit: an abandoned
    // close leaves no logout row.
    EXPECT_EQ(journal(logout), exit ? 1 : 0);
  }
}

TEST_P(MainWindowTest, PhotoStudioStartsWithItsDefaultServicesAndPrintKinds) {
  // A copy of the process-wide settings, put back at the end so that studio mode does not leak
  // into other tests.
  const StartupSettings saved = startupSettings();
  db().exec(planted, QStringLiteral("DELETE FROM anbar"));  // a new studio's empty warehouse
  // The ordinary mode goes first because the default rows stay in the database. In the other order
  // the studio's 7 services would still be counted where 0 is expected.
  for (bool studio : {false, true}) {
    SCOPED_TRACE(studio);
    startupSettings().photoStudioMode = studio;
    ScriptedMessages messages;
    form = std::make_unique<MainWindow>(connections, *users);
    form->setAutoLoginForScreenshot(true);
    form->show();
    ASSERT_TRUE(form->formShow());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ANovAn WHERE kalaid = -1")).toInt(), studio ? 7 : 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ?"), {phototext::photoPrint()}).toInt(),
              studio ? 1 : 0);
    // The window goes while this round's scripted messages still exist, so nothing shown during
    // its destruction escapes them.
    form.reset();
  }
  startupSettings() = saved;
}

TEST_P(MainWindowTest, WorkingDateBarFollowsTheAdministratorsDate) {
  ScriptedMessages messages;
  form = std::make_unique<MainWindow>(connections, *users);
  form->show();
  // The name decides here and not the rights: this user has full rights and is refused, while the
  // administrator is let through below with none.
  Session::instance().logIn(QStringLiteral("reza"), fullRights());
  form->actvirtualdateExecute();
  EXPECT_TRUE(messages.wasShown(onlyAdminDate()));
  TRY_EXPECT_TRUE(form->warningBar()->isHidden());

  Session::instance().logIn(administrator(), noRights());
  // Queued first, since the action asks for the date and waits for the answer.
  messages.expectInput(datePrompt(), QStringLiteral("1403/12/29"));
  form->actvirtualdateExecute();
  TRY_EXPECT_FALSE(form->warningBar()->isHidden());
  EXPECT_TRUE(form->warningLabel()->text().contains(QStringLiteral("1403/12/29")));
  EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("1403/12/29")));
  // Under a working date the time of day is the last second of the day and not the running clock.
  EXPECT_EQ(nowTime(), QStringLiteral("23:59:59"));
  // The way back must undo both signs, the bar and the date in the title. It also leaves no
  // working date to the tests after this one.
  form->actRealDateExecute();
  TRY_EXPECT_TRUE(form->warningBar()->isHidden());
  EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("1403/12/29")));
}

TEST_P(MainWindowTest, ALetterShortcutActsOnlyOutsideFieldsAndWithNoModalWindowOpen) {
  ScriptedMessages messages;
  Session::instance().logIn(QStringLiteral("reza"), fullRights());
  form = std::make_unique<MainWindow>(connections, *users);
  form->show();
  form->activateWindow();
  // Activation comes through the event loop, and a window's shortcuts answer only while it is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  int fired = 0;
  // Counts the trigger itself, whatever the action then does. For this user it only brings a
  // refusal, which the scripted messages take.
  QObject::connect(form->action(QStringLiteral("actvirtualdate")), &QAction::triggered, [&] { ++fired; });
  const auto shiftA = [] { typeChar(QLatin1Char('A'), Qt::ShiftModifier); };

  // A child window with a list box and a button.
  auto* child = new QWidget;
  auto* kinds = new QComboBox(child);
  kinds->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
  auto* button = new QPushButton(QStringLiteral("تایید"), child);
  button->move(0, 40);
  form->mdiArea()->addSubWindow(child)->show();
  focusOn(button);
  shiftA();
  EXPECT_EQ(fired, 1);  // Shift+A is "تاريخ جديد" where nothing is typed into
  focusOn(kinds);
  shiftA();
  EXPECT_EQ(fired, 1) << "a capital A typed into a box";

  // A modal window with the same, its list dropped down.
  QDialog dialog(form.get());
  auto* box = new QComboBox(&dialog);
  box->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
  auto* ok = new QPushButton(QStringLiteral("تایید"), &dialog);
  ok->move(0, 40);
  // Blocks input to the main window, so its shortcuts must stay silent even with the focus on a
  // plain button.
  dialog.setWindowModality(Qt::ApplicationModal);
  ASSERT_NE(showActive(&dialog), nullptr);
  focusOn(ok);
  shiftA();
  EXPECT_EQ(fired, 1) << "a modal window is open";
  focusOn(box);
  box->showPopup();
  // The dropped list is a window of its own that takes the keys, so the key is sent only once it
  // is up.
  TRY_ASSERT_TRUE(QApplication::activePopupWidget() != nullptr);
  shiftA();
  EXPECT_EQ(fired, 1) << "a capital A typed into the list of a modal window's box";
  box->hidePopup();
  // The dialog lives on the stack with the window as its parent. It leaves scope before TearDown
  // deletes the window, which would otherwise delete it a second time.
  dialog.close();
  form->mdiArea()->closeAllSubWindows();
}

INSTANTIATE_ENGINES(MainWindowTest);

// The login window as the keyboard meets it: the first user is chosen, the
// arrows choose another, Enter logs in (through the password box for a user
// who has one), and one button carries "وارد شدن به برنامه".
TEST(LoginWindow, EnterLogsInTheChosenUserThroughThePasswordBox) {
  QTemporaryDir dir;
  auto db = openLocalDatabase(dir.filePath(QStringLiteral("pref_u.db")));
  UsersStore store(*db);
  store.upgradeUsersTable();
  store.insertUser(QStringLiteral("ali"), QStringLiteral("Pw1"), QStringLiteral("3"));
  ScriptedMessages messages;
  {
    LoginDialog login(store, dir.path());
    // The administrator made by the upgrade, and ali.
    ASSERT_EQ(login.userList()->count(), 2);
    int enterButtons = 0;
    // Captions are compared without their mnemonic marks, so a second button with the same words
    // but another access key is still counted.
    for (QPushButton* b : login.findChildren<QPushButton*>())
      if (captionWithoutMnemonic(b->text()) == captionWithoutMnemonic(loginEnter())) ++enterButtons;
    EXPECT_EQ(enterButtons, 1);

    showActive(&login);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), login.userList(), 5000);
    EXPECT_EQ(login.userList()->currentRow(), 0);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(login.userList()->currentItem()->text(), QStringLiteral("ali"));
    // For a user with a password, Enter does not log in yet: it opens the password box and hides
    // the other users.
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(login.passwordPanelShown());
    EXPECT_TRUE(login.userList()->item(0)->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), login.passwordBox(), 5000);

    messages.expect(wrongPassword(), MR_RETRY);
    typeText(QStringLiteral("pw1"));  // the case counts
    pressKey(Qt::Key_Return);
    EXPECT_EQ(messages.shown().count(wrongPassword()), 1);  // one Enter, one check
    EXPECT_TRUE(login.isVisible());
    // A wrong password is a chance to try again, not a wish to leave the program.
    EXPECT_FALSE(login.endProgram());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), login.passwordBox(), 5000);
    typeText(QStringLiteral("Pw۱"));  // replaces the selected text; Persian digits match
    pressKey(Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(Session::instance().currentUser(), QStringLiteral("ali"));
  }
  {
    // Enter alone logs in the first user, who has no password.
    LoginDialog login(store, dir.path());
    showActive(&login);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), login.userList(), 5000);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // The session still held ali from the block before, so this also shows that a login replaces
    // the earlier user.
    EXPECT_EQ(Session::instance().currentUser(), administrator());
  }
  {
    // Nobody chosen (the list emptied of its choice): asked to choose.
    LoginDialog login(store, dir.path());
    login.userList()->setCurrentRow(-1);
    messages.expect(selectUser(), MR_RETRY);
    // Called directly on a window that was never shown, so no key or focus can choose a row first.
    login.enterClicked();
    EXPECT_TRUE(messages.wasShown(selectUser()));
    EXPECT_NE(login.result(), QDialog::Accepted);
  }
  Session::instance().reset();
}

TEST(WaitWindow, CancelAsksAndOnlyEndWaitCloses) {
  ScriptedMessages messages;
  QWidget owner;
  owner.show();
  // Disables the owner for as long as the wait lasts, so each begin needs its endWait with the
  // same owner.
  WaitWindow* wait = beginWaitGauge(10, &owner);
  ASSERT_TRUE(wait);
  EXPECT_FALSE(owner.isEnabled());
  // True means the work may go on, and 3 of 10 is shown.
  EXPECT_TRUE(waitStep(3));
  EXPECT_EQ(wait->gauge()->value(), 3);
  EXPECT_FALSE(wait->close());  // the user cannot close it
  messages.expect(WaitWindow::cancelQuestion(), MR_NO);
  wait->cancelButton()->click();
  EXPECT_FALSE(waitCancelled());
  messages.expect(WaitWindow::cancelQuestion(), MR_YES);
  wait->cancelButton()->click();
  EXPECT_TRUE(waitCancelled());
  // Once the cancel is confirmed a step returns false, which is the sign for the working loop to
  // stop. The window itself stays until endWait.
  EXPECT_FALSE(waitStep(4));
  endWait(&owner);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(currentWait(), nullptr);
}

// Either bar, lying or upright, stands whole inside the window.
TEST(WaitWindow, ItsBarStandsWholeInsideIt) {
  QWidget owner;
  owner.show();
  for (bool upright : {false, true}) {
    SCOPED_TRACE(upright ? "upright" : "lying");
    WaitWindow* wait = upright ? beginWaitProgress(5, &owner) : beginWaitGauge(5, &owner);
    ASSERT_TRUE(wait);
    // The bar's geometry is measured from its parent's corner, like rect(), so the two can be
    // compared directly.
    EXPECT_TRUE(wait->rect().contains(wait->gauge()->geometry()))
        << wait->gauge()->geometry().bottom() << " below " << wait->rect().bottom();
    endWait(&owner);
  }
}
