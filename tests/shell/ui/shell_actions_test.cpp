// The main window's own commands and the rules its actions check, on a real
// main window with the subsystems those rules guard, offscreen, on both
// engines.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include "books/action_rules.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/session_texts.h"
#include "expenses/ui/expenses_installer.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/help_window.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_password.h"
#include "groups/ui/groups_installer.h"
#include "invoicing/installment_texts.h"
#include "invoicing/ui/invoice_article_tools.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "shell/balance_alarm.h"
#include "shell/online_service.h"
#include "shell/program_launch.h"
#include "shell/shell_action_texts.h"
#include "shell/startup.h"
#include "shell/ui/about_window.h"
#include "shell/ui/balance_alarm_window.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/shell_actions.h"
#include "shell/ui/shell_tools.h"
#include "support/scripted_messages.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/widget_test_helper.h"

namespace {

class ShellActionsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    startup::createFirstYear(db());
    mainWindow();
    installGroups(*form);
    installExpenses(*form);
    installInvoicing(*form);
    installFiscal(*form);
    form->shellActions()->placeInMenus();
    logInAs(sessiontext::administrator());
  }
  void TearDown() override {
    overrideProgramStarter(nullptr);
    overrideDocumentOpener(nullptr);
    MainWindowFixture::TearDown();
  }
  void trigger(const char* name) { form->action(QString::fromLatin1(name))->trigger(); }
  QMdiSubWindow* openChildWindow() {
    QMdiSubWindow* sub = form->mdiArea()->addSubWindow(new QWidget);
    sub->show();
    return sub;
  }
  void setCash(double amount) { db().exec(QStringLiteral("UPDATE asandooghs SET sanMj = ? WHERE akey = 1"), {amount}); }
};

TEST_P(ShellActionsTest, TheChecksOfTheActionsRefuseBeforeAnythingOpens) {
  ScriptedMessages m;
  ModalWatcher none([](QWidget* w) { ADD_FAILURE() << "opened " << w->metaObject()->className(); });

  // With a child window open: the closed-windows rule, and nothing opens.
  QMdiSubWindow* child = openChildWindow();
  for (const char* name : {"acthazineh", "actgoorohkala", "actpref", "actInitializeCash"}) {
    SCOPED_TRACE(name);
    m.clear();
    m.expect(ruletext::closedWindows(), MR_RETRY);
    trigger(name);
    EXPECT_EQ(m.shown(), QStringList({ruletext::closedWindows()}));
  }
  // The archive: the main computer, the administrator, no window, before any question.
  struct Refusal {
    const char* name;
    bool client;
    QString user;
    QString text;
    int answer;
  };
  const QList<Refusal> archive = {
      {"client computer", true, sessiontext::administrator(), fiscaltext::compactionOnlyMainComputer(), MR_OK},
      {"not the administrator", false, QStringLiteral("clerk"), sessiontext::onlyAdminAction(), MR_OK},
      {"a window open", false, sessiontext::administrator(), fiscaltext::compactionCloseWindows(), MR_RETRY},
  };
  for (const Refusal& r : archive) {
    SCOPED_TRACE(r.name);
    startupSettings().isClient = r.client;
    logInAs(r.user);
    m.clear();
    if (r.answer != MR_OK) m.expect(r.text, r.answer);
    trigger("Action12");
    EXPECT_EQ(m.shown(), QStringList({r.text}));
  }
  startupSettings().isClient = false;
  child->close();
  delete child;
  ASSERT_FALSE(form->childWindowsOpen());
  // Both questions need Yes: a No to the first ends it.
  m.clear();
  m.expect(fiscaltext::compactionAloneQuestion(), MR_NO);
  trigger("Action12");
  EXPECT_EQ(m.shown(), QStringList({fiscaltext::compactionAloneQuestion()}));

  // The opening cash: the administrator in the first fiscal year.
  logInAs(QStringLiteral("clerk"));
  m.clear();
  trigger("actInitializeCash");
  EXPECT_EQ(m.shown(), QStringList({acttext::initialCashAdminOnly()}));
  logInAs(sessiontext::administrator());
  db().exec(QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1499"), QStringLiteral("1499/01/01-00:00:00"), QStringLiteral("1"));
  m.clear();
  trigger("actInitializeCash");
  EXPECT_EQ(m.shown(), QStringList({acttext::initialCashFirstYearOnly()}));

  // The backup asks its password; a wrong one is refused.
  setBackupPassword(*connections.adc_pref, QStringLiteral("Ramz"));
  m.clear();
  m.expectInput(ruletext::passwordPrompt(), QStringLiteral("ramz"));
  trigger("actcopy");
  EXPECT_EQ(m.last(), ruletext::wrongPassword());

  // The installment book while installment sales are off.
  startupSettings().useInstallments = false;
  m.clear();
  trigger("actLstGhest");
  EXPECT_EQ(m.shown(), QStringList({insttext::installmentsOffHint()}));
  EXPECT_EQ(none.seen(), 0);
}

TEST_P(ShellActionsTest, F9ShowsTheOpeningCashTheAdministratorPosted) {
  ScriptedMessages m;
  m.expectInput(QStringLiteral("موجودی اولیه جدید را وارد نمایید"), QStringLiteral("1,250,000"));
  trigger("actInitializeCash");
  EXPECT_EQ(readCashBalance(db()), 1250000);
  ASSERT_TRUE(activate(form.get()));
  pressKey(Qt::Key_F9);
  EXPECT_EQ(m.last(), QStringLiteral("موجودی صندوق\r\n1,250,000"));
}

TEST_P(ShellActionsTest, ReconnectOpensTheMainConnectionAgain) {
  // A temporary table lives as long as its connection.
  Database& main = form->database();
  main.execRaw(QStringLiteral("CREATE TEMPORARY TABLE only_this_connection (x INTEGER)"));
  EXPECT_EQ(main.scalar(QStringLiteral("SELECT count(*) FROM only_this_connection")).toInt(), 0);
  ScriptedMessages m;
  trigger("Action17");
  EXPECT_EQ(m.last(), acttext::operationDone());
  EXPECT_THROW(main.scalar(QStringLiteral("SELECT count(*) FROM only_this_connection")), DbError);
  EXPECT_EQ(main.scalar(QStringLiteral("SELECT count(*) FROM asandooghs")).toInt(), 1);
}

TEST_P(ShellActionsTest, TheContractDocumentOpensOnceChosen) {
  QList<QUrl> opened;
  overrideDocumentOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  ScriptedMessages m;
  trigger("Action4");
  EXPECT_EQ(m.last(), acttext::contractFirst());
  const QString file = dir.filePath(QStringLiteral("contract.txt"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  onNextModal([&](QWidget* w) {
    ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr);
    typeText(file);
    pressKey(Qt::Key_Return);
  });
  trigger("Action5");
  trigger("Action4");
  EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(file)}));
}

TEST_P(ShellActionsTest, ConsumerPriceSwitchIsKeptAndTheNextInvoiceFollowsIt) {
  startupSettings().showConsumerPrice = false;
  QAction* consumer = form->action(QStringLiteral("actConsumerShow"));
  consumer->trigger();  // a check item: ticked, then run
  EXPECT_TRUE(consumer->isChecked());
  EXPECT_TRUE(startupSettings().showConsumerPrice);
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("other"), QStringLiteral("ConsumerPriceShow")), "1");
  trigger("actfooroosh");
  auto* invoice = qobject_cast<InvoiceWindow*>(form->mdiArea()->subWindowList().value(0)->widget());
  ASSERT_NE(invoice, nullptr);
  EXPECT_TRUE(invoice->tools->btnConsumerPrice->isVisibleTo(invoice));
  consumer->trigger();
  EXPECT_FALSE(startupSettings().showConsumerPrice);
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("other"), QStringLiteral("ConsumerPriceShow")), "0");
}

TEST_P(ShellActionsTest, TheOldStyleVatActionSwitchesByItsCheck) {
  QAction* vat = form->action(QStringLiteral("actVAT"));
  EXPECT_FALSE(vat->isVisible());
  ScriptedMessages m;
  vat->setChecked(false);
  vat->trigger();  // ticked and run
  EXPECT_EQ(m.last(), acttext::oldStyleVatOn());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM NAutoRowSell")).toInt(), 1);
  vat->trigger();
  EXPECT_EQ(m.last(), QStringLiteral("مالیات ارزش افزوده غیر فعال شد."));
}

TEST_P(ShellActionsTest, HelpAboutAndTheHelpPagesInTheBrowser) {
  ASSERT_TRUE(activate(form.get()));
  pressKey(Qt::Key_R, Qt::ControlModifier);
  TRY_EXPECT_TRUE(form->helpWindow()->isVisible());
  EXPECT_TRUE(form->helpWindow()->browser()->source().toString().endsWith(QStringLiteral("hlp_index.htm")));
  form->helpWindow()->close();

  QList<QUrl> opened;
  overrideDocumentOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  trigger("Action1");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(dataPath(QStringLiteral("help/hlp_index.htm"))));
  EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));

  for (bool photo : {false, true}) {
    SCOPED_TRACE(photo);
    startupSettings().photoStudioMode = photo;
    bool seen = false;
    onNextModal([&](QWidget* w) {
      auto* about = qobject_cast<AboutWindow*>(w);
      ASSERT_NE(about, nullptr);
      seen = true;
      EXPECT_EQ(about->windowTitle(), QStringLiteral("حسابداری دفتر - ویرایش ") + startup::programVersionText());
      EXPECT_EQ(about->imgPhoto->isVisibleTo(about), photo);
      EXPECT_EQ(about->imgShop->isVisibleTo(about), !photo);
      about->accept();
    });
    trigger("actabout");
    EXPECT_TRUE(seen);
  }
}

TEST_P(ShellActionsTest, ProgramsStartOnlyWhenThereAndANewOneIsAskedAbout) {
  QList<ProgramCommand> started;
  overrideProgramStarter([&](const ProgramCommand& c, QString*) {
    started << c;
    return true;
  });
  QTemporaryDir programs;
  ShellActions* actions = form->shellActions();
  actions->setProgramFolder(programs.path());
  actions->refreshProgramItems();
  QAction* cheque = form->action(QStringLiteral("Action14"));
  EXPECT_FALSE(cheque->isEnabled());
  // A login applies the user's rights to every action: the missing program
  // stays greyed.
  logInAs(sessiontext::administrator());
  EXPECT_FALSE(cheque->isEnabled());
  // The companion program put in its folder.
  const QString path = companionProgramPath(programs.path(), CompanionProgram::ChequePrinting);
  QDir().mkpath(QFileInfo(path).absolutePath());
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  actions->refreshProgramItems();
  ASSERT_TRUE(cheque->isEnabled());
  ScriptedMessages m;
  m.expect(acttext::startNewProgramQuestion(), MR_YES);
  cheque->trigger();
  cheque->trigger();  // the same program again: no question
  EXPECT_EQ(m.shown().size(), 1);
  EXPECT_EQ(started.size(), 2);

  // The tax-terminal plug-in: a path that is no program is refused; an empty
  // one says how to get it and opens the page.
  PrefMngStore(db()).writeString(QStringLiteral("TAX_PATH"), programs.filePath(QStringLiteral("nothing.exe")));
  m.clear();
  trigger("actRunMoadian");
  EXPECT_TRUE(m.last().startsWith(acttext::programMissing()));
  QList<QUrl> opened;
  overrideDocumentOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  PrefMngStore(db()).writeString(QStringLiteral("TAX_PATH"), QString());
  trigger("actRunMoadian");
  EXPECT_EQ(m.last(), acttext::taxPluginMissing());
  EXPECT_EQ(opened, QList<QUrl>({serviceUrl(acttext::taxPluginPage())}));
  EXPECT_EQ(started.size(), 2);
}

// ---------------------------------------------------------------- balance alarm

TEST_P(ShellActionsTest, TheBalanceAlarmShowsWhatItFoundAndChecksAgainLater) {
  db().exec(QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES (?, '11-2', 0)"), {QStringLiteral("ملت")});
  BalanceAlarmTimer* alarm = form->balanceAlarm();
  EXPECT_EQ(alarm->timer()->parent(), form.get());
  EXPECT_EQ(alarm->timer()->objectName(), QStringLiteral("tmrsanbank"));
  struct Case {
    const char* name;
    double cash;
    bool cashOn;
    QString cashOp;
    bool bankOn;
    QString bankOp;
    QString cashText;  // empty: no cash panel
    QString amount;
    bool bankPanel;
  };
  const QList<Case> cases = {
      {"cash 0 below", 0, true, "<", false, "", "", "", false},
      {"cash 0 at or below", 0, true, "<=", false, "", acttext::cashZero(), "0", false},
      {"cash -1", -1, true, "<", false, "", acttext::cashNegative(), "-1", false},
      {"bank 0 at or below", 5, false, "", true, "<=", "", "", true},
      {"bank 0 below", 5, false, "", true, "<", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCash(c.cash);
    StartupSettings& s = startupSettings();
    s.cashWarningOn = c.cashOn;
    s.cashWarningOperator = c.cashOp;
    s.bankWarningOn = c.bankOn;
    s.bankWarningOperator = c.bankOp;
    alarm->setIntervals(5, kBalanceAlarmLaterMs);
    alarm->setRunning(balanceAlarmWanted(s));
    TRY_EXPECT_EQ(alarm->timer()->interval(), 1500000);
    EXPECT_TRUE(alarm->timer()->isActive());
    BalanceAlarmWindow* w = alarm->window();
    const bool shown = !c.cashText.isEmpty() || c.bankPanel;
    ASSERT_EQ(w != nullptr, shown);
    if (!shown) continue;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), acttext::alarmCaption());
    EXPECT_EQ(w->pnlsandoogh->isVisibleTo(w), !c.cashText.isEmpty());
    if (!c.cashText.isEmpty()) {
      EXPECT_EQ(w->lblsandoogh->text(), c.cashText);
      EXPECT_EQ(w->lblmoojodi->text(), c.amount);
    }
    EXPECT_EQ(w->pnlbank->isVisibleTo(w), c.bankPanel);
    if (c.bankPanel) {
      ASSERT_EQ(w->grid->rowCount(), 1);
      EXPECT_EQ(w->grid->item(0, 1)->text(), QStringLiteral("ملت"));
      EXPECT_EQ(w->grid->item(0, 3)->text(), QStringLiteral("0"));
    }
    alarm->setRunning(false);
  }
  // Both warnings off: it never runs.
  startupSettings().cashWarningOn = false;
  startupSettings().bankWarningOn = false;
  form->reloadSettings();
  EXPECT_FALSE(alarm->timer()->isActive());
}

TEST_P(ShellActionsTest, TheLoginPausesTheReminderAndTheAlarmAndRestoresThem) {
  QTimer* reminder = form->tools()->reminderTimer();
  QTimer* alarm = form->balanceAlarm()->timer();
  reminder->start();
  alarm->start();
  bool pausedWhileShown = false;
  QObject::connect(form.get(), &MainWindow::loginShown, form.get(),
                   [&] { pausedWhileShown = !reminder->isActive() && !alarm->isActive(); });
  form->setAutoLoginForScreenshot(true);
  startupSettings().dueReminderTimer = true;
  ASSERT_TRUE(form->runLogin());
  EXPECT_TRUE(pausedWhileShown);
  EXPECT_TRUE(reminder->isActive());
  EXPECT_TRUE(alarm->isActive());
  // A timer that was not running stays stopped.
  alarm->stop();
  ASSERT_TRUE(form->runLogin());
  EXPECT_FALSE(alarm->isActive());
}

TEST_P(ShellActionsTest, TheLoginGreysTheToolbarAndHidesTheOpenWindowsUntilSomeoneLogsIn) {
  QMdiSubWindow* goods = openChildWindow();
  QMdiSubWindow* minimisedAway = openChildWindow();
  minimisedAway->hide();
  bool toolbarGrey = false;
  bool windowsHidden = false;
  QObject::connect(form.get(), &MainWindow::loginShown, form.get(), [&] {
    toolbarGrey = !form->toolBar()->isEnabled();
    windowsHidden = !goods->isVisible();
  });
  form->setAutoLoginForScreenshot(true);
  ASSERT_TRUE(form->runLogin());
  EXPECT_TRUE(toolbarGrey);
  EXPECT_TRUE(windowsHidden);
  // Back for the user who logged in; a window that was hidden stays so.
  EXPECT_TRUE(form->toolBar()->isEnabled());
  TRY_EXPECT_TRUE(goods->isVisible());
  EXPECT_FALSE(minimisedAway->isVisible());
}

TEST_P(ShellActionsTest, HelpAWindowOpensStaysBesideItAndTheFocusStaysInTheWindow) {
  ASSERT_TRUE(activate(form.get()));
  auto* edit = new QLineEdit;
  QMdiSubWindow* sub = form->mdiArea()->addSubWindow(edit);
  sub->show();
  focusOn(edit);
  TRY_ASSERT_EQ(QApplication::focusWidget(), edit);
  WindowRegistry::open(kHelpTopicWindow, QStringLiteral("hlp_issueInvoice"));
  TRY_EXPECT_TRUE(form->helpWindow()->isVisible());
  EXPECT_TRUE(form->helpWindow()->browser()->source().toString().endsWith(QStringLiteral("hlp_issueInvoice.htm")));
  QApplication::processEvents();
  TRY_EXPECT_EQ(QApplication::activeWindow(), form.get());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // The next page changes the open window's page, the focus still stays.
  WindowRegistry::open(kHelpTopicWindow, QStringLiteral("hlp_chequeClerk"));
  TRY_EXPECT_TRUE(form->helpWindow()->browser()->source().toString().endsWith(QStringLiteral("hlp_chequeClerk.htm")));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), edit);
  form->helpWindow()->close();
}

INSTANTIATE_ENGINES(ShellActionsTest);

}  // namespace
