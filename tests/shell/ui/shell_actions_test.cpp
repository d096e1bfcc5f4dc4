// The main window's own commands and the rules its actions check, on a real
// main window with the subsystems those rules guard, offscreen, on both
// engines.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "books/action_rules.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/session_texts.h"
#include "expenses/ui/expenses_installer.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/db/db_texts.h"
#include "foundation/help_window.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_password.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/captions.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "goods/goods_item.h"
#include "groups/ui/groups_installer.h"
#include "invoicing/installment_texts.h"
#include "invoicing/invoice_settings.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/ui/invoice_article_tools.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/persons_list_window.h"
#include "photo/ui/receipt_list_window.h"
#include "shell/balance_alarm.h"
#include "shell/help.h"
#include "shell/online_service.h"
#include "shell/program_launch.h"
#include "shell/shell_action_texts.h"
#include "shell/shell_commands.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/ui/about_window.h"
#include "shell/ui/balance_alarm_window.h"
#include "shell/ui/help_window.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/shell_actions.h"
#include "shell/ui/shell_tools.h"
#include "support/scripted_messages.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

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
  void setCash(double amount) { db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = ? WHERE akey = 1"), {amount}); }
  // A loaf of bread in warehouse 0 at 100; gives its code.
  QString insertBread() {
    GoodsItem bread;
    bread.kala = QStringLiteral("نان");
    bread.vahed1 = QStringLiteral("عدد");
    bread.anbarnum = QStringLiteral("0");
    bread.ghymatf = 100;
    TestTransaction tx(db());
    const QString code = insertGoodsItem(db(), bread);
    tx.commit();
    return code;
  }
  // A new sale window with one row of the article typed into it as a user
  // would: code, count and price, each with Enter.
  InvoiceWindow* saleWithOneRow(const QString& code) {
    trigger("actfooroosh");
    QMdiSubWindow* sub = form->mdiArea()->activeSubWindow();
    auto* invoice = sub ? qobject_cast<InvoiceWindow*>(sub->widget()) : nullptr;
    if (!invoice) return nullptr;
    invoice->mnuPartialSearch->setChecked(false);
    EXPECT_TRUE(activate(form.get()));
    focusOn(invoice->cmbkala);
    for (const QString& typed : {code, QStringLiteral("1"), QStringLiteral("100")}) {
      typeText(typed);
      pressKey(Qt::Key_Return);
      QApplication::processEvents();
    }
    return invoice;
  }
  // The persons list opened with F3 as a user does, the filter it shows first
  // taken with OK: the list and its sub-window, active.
  void openPersonsList(PersonsListWindow*& persons, QMdiSubWindow*& sub) {
    ModalWatcher filters([](QWidget* modal) {
      if (auto* filter = qobject_cast<FilterDialog*>(modal)) filter->btnok->click();
    });
    pressKey(Qt::Key_F3);
    TRY_ASSERT_NE(PersonsListWindow::instance(), nullptr);
    persons = PersonsListWindow::instance();
    TRY_ASSERT_TRUE(persons->isVisible());
    sub = form->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->widget(), persons);
  }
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
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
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

// A stored contract that is one of the books' files is not handed to the
// desktop: the message names it, and the choice is cleared to be made again.
TEST_P(ShellActionsTest, AStoredContractThatIsTheBooksFileIsClearedNotOpened) {
  QList<QUrl> opened;
  overrideDocumentOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  const QString books = dir.filePath(QStringLiteral("books.db"));
  const std::unique_ptr<Database> held = Database::open(ConnectionInfo::sqliteFile(books));
  held->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  setContractFile(books);
  ScriptedMessages m;
  trigger("Action4");
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(m.last().startsWith(dbtext::booksFileRefused())) << m.last().toStdString();
  EXPECT_TRUE(m.last().contains(ltrIsolate(books))) << m.last().toStdString();
  EXPECT_TRUE(m.last().endsWith(acttext::contractFirst())) << m.last().toStdString();
  EXPECT_FALSE(contractFileChosen(contractFile()));
  trigger("Action4");
  EXPECT_EQ(m.last(), acttext::contractFirst());
  EXPECT_TRUE(opened.isEmpty());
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
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES (?, '11-2', 0)"), {QStringLiteral("ملت")});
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

// The alarm due while a dialog is open (a voucher being typed) waits: it
// neither covers the dialog nor takes its keys, and shows once it has closed.
TEST_P(ShellActionsTest, TheBalanceAlarmWaitsUntilTheDialogTheUserTypesInHasClosed) {
  setCash(-1);
  StartupSettings& s = startupSettings();
  s.cashWarningOn = true;
  s.cashWarningOperator = QStringLiteral("<");
  s.bankWarningOn = false;
  BalanceAlarmTimer* alarm = form->balanceAlarm();
  int ticks = 0;
  QObject::connect(alarm->timer(), &QTimer::timeout, [&ticks] { ++ticks; });
  QDialog voucher(form.get());
  voucher.setWindowModality(Qt::ApplicationModal);
  auto* amount = new QLineEdit(&voucher);
  focusOn(amount);
  alarm->setIntervals(5, kBalanceAlarmLaterMs);
  alarm->setRunning(true);
  typeText(QStringLiteral("12"));
  waitUntil([&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(alarm->window(), nullptr);
  typeText(QStringLiteral("5"));
  EXPECT_EQ(QApplication::focusWidget(), amount);
  EXPECT_EQ(amount->text(), QStringLiteral("125"));
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_FALSE(voucher.isVisible());
  TRY_ASSERT_NE(alarm->window(), nullptr);
  TRY_EXPECT_TRUE(alarm->window()->isVisible());
  EXPECT_EQ(alarm->window()->lblmoojodi->text(), QStringLiteral("-1"));
  alarm->setRunning(false);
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

// The ways out of the change-user login, each with an unsaved sale open. A
// login left ends the program; the sale's question kept it (Cancel), so the
// login comes back, and the program never stands with nobody logged in.
// While nobody is logged in no command can run: every action is greyed (its
// menu item, toolbar button and shortcut with it), the toolbar is grey, the
// sale is out of sight, the caption names nobody, and the sale's question
// offers no save.
TEST_P(ShellActionsTest, AChangeOfUserLeftEndsTheProgramOrBringsTheLoginBack) {
  installPersons(*form);
  users->insertUser(QStringLiteral("clerk"), QStringLiteral("1234"), QStringLiteral("1"));
  const QString code = insertBread();
  InvoiceWindow* invoice = saleWithOneRow(code);
  ASSERT_NE(invoice, nullptr);
  ASSERT_EQ(invoice->rows().count(), 1);
  QMdiSubWindow* sub = form->mdiArea()->subWindowList().value(0);

  enum class Way { Escape, FrameClose, ExitButton, FourWrongPasswords };
  const std::pair<const char*, Way> ways[] = {{"Escape", Way::Escape},
                                              {"the frame's close button", Way::FrameClose},
                                              {"the exit button", Way::ExitButton},
                                              {"four wrong passwords", Way::FourWrongPasswords}};
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    ScriptedMessages messages;
    const QString wrong = shelltext::wrongPassword().split(QLatin1Char('\r')).first();
    if (way == Way::FourWrongPasswords)
      for (int i = 0; i < 4; ++i) messages.expect(wrong, MR_RETRY);
    messages.expect(itext::saveOnClose(), MR_CANCEL);
    int logins = 0;
    ModalWatcher watcher([&, way = way](QWidget* modal) {
      auto* login = qobject_cast<LoginDialog*>(modal);
      ASSERT_NE(login, nullptr);
      ++logins;
      // Nobody is logged in: nothing of the books in sight, no command.
      EXPECT_FALSE(Session::instance().loggedIn());
      EXPECT_FALSE(form->loggedIn());
      EXPECT_FALSE(sub->isVisible());
      EXPECT_FALSE(form->toolBar()->isEnabled());
      EXPECT_FALSE(form->windowTitle().contains(sessiontext::administrator()));
      QStringList live;
      for (QAction* a : form->actions())
        if (a->isEnabled()) live << a->objectName();
      EXPECT_TRUE(live.isEmpty()) << live.join(QLatin1Char(' ')).toStdString();
      if (logins == 1) {
        switch (way) {
          case Way::Escape:
            pressKey(Qt::Key_Escape);
            break;
          case Way::FrameClose:
            login->close();
            break;
          case Way::ExitButton:
            for (QPushButton* b : login->findChildren<QPushButton*>())
              if (b->text() == drawnCaption(shelltext::loginExit()).text) b->click();
            break;
          case Way::FourWrongPasswords:
            login->userList()->setCurrentRow(1);
            focusOn(login->userList());
            pressKey(Qt::Key_Return);
            TRY_ASSERT_EQ(QApplication::focusWidget(), login->passwordBox());
            for (int i = 0; i < 4 && login->isVisible(); ++i) {
              typeText(QStringLiteral("4321"));
              pressKey(Qt::Key_Return);
            }
            break;
        }
        return;
      }
      // The login came back: the administrator logs in.
      login->userList()->setCurrentRow(0);
      focusOn(login->userList());
      pressKey(Qt::Key_Return);
    });
    form->actchguserExecute();
    EXPECT_EQ(logins, 2);
    // The sale's question offered to drop it or keep it, never to save it.
    EXPECT_TRUE(messages.wasShown(itext::saveOnClose()));
    // The program stands for the user who logged in, with the sale as it was.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->loggedIn());
    EXPECT_EQ(Session::instance().currentUser(), sessiontext::administrator());
    EXPECT_TRUE(form->windowTitle().endsWith(sessiontext::administrator()));
    EXPECT_TRUE(form->toolBar()->isEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("actAccounts"))->isEnabled());
    TRY_EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(invoice->rows().count(), 1);
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt(), 0);

  // The sale dropped at its question: the program ends.
  ScriptedMessages messages;
  messages.expect(itext::saveOnClose(), MR_NO);
  int logins = 0;
  ModalWatcher watcher([&](QWidget* modal) {
    ASSERT_NE(qobject_cast<LoginDialog*>(modal), nullptr);
    ++logins;
    pressKey(Qt::Key_Escape);
  });
  form->actchguserExecute();
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(messages.lastButtons(), MB_NO | MB_CANCEL);
  EXPECT_EQ(messages.lastDefaultButton(), MB_CANCEL);  // Enter keeps the sale
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->loggedIn());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form->mdiArea()->subWindowList().isEmpty());
}

// The program ended from a change-of-user login keeps the windows as the user
// left them, not as the login hid them: a sale's settlement panel (its F5,
// F8, F10 and F12 buttons) and the help's check box.
TEST_P(ShellActionsTest, TheProgramEndedFromTheLoginKeepsWhatTheUserLeft) {
  const bool autoShow = getAutoShowHlp();
  const auto restore = qScopeGuard([autoShow] { setAutoShowHlp(autoShow); });
  setAutoShowHlp(true);
  const QString code = insertBread();
  ASSERT_TRUE(loadInvoiceWindowPrefs(InvoiceKind::Sale).rightPanel);

  // The help, whose box the user unticks.
  trigger("Action16");
  HelpWindow* help = form->helpWindow();
  TRY_ASSERT_TRUE(help->isVisible());
  TRY_ASSERT_TRUE(help->autoShow()->isChecked());
  QTest::mouseClick(help->autoShow(), Qt::LeftButton, {}, QPoint(help->autoShow()->width() - 8, help->autoShow()->height() / 2));
  TRY_ASSERT_FALSE(help->autoShow()->isChecked());

  // A sale with a row, its settlement panel showing.
  InvoiceWindow* invoice = saleWithOneRow(code);
  ASSERT_NE(invoice, nullptr);
  ASSERT_EQ(invoice->rows().count(), 1);
  ASSERT_TRUE(invoice->pnlRight->isVisible());

  // Change of user; the login is left and the sale dropped: the program ends.
  ScriptedMessages messages;
  messages.expect(itext::saveOnClose(), MR_NO);
  ModalWatcher watcher([&](QWidget* modal) {
    ASSERT_NE(qobject_cast<LoginDialog*>(modal), nullptr);
    EXPECT_FALSE(invoice->isVisible());
    EXPECT_FALSE(help->isVisible());
    pressKey(Qt::Key_Escape);
  });
  trigger("actchguser");
  TRY_ASSERT_FALSE(form->isVisible());
  EXPECT_TRUE(messages.wasShown(itext::saveOnClose()));

  EXPECT_TRUE(loadInvoiceWindowPrefs(InvoiceKind::Sale).rightPanel);
  EXPECT_FALSE(getAutoShowHlp());
}

// A window of its own (the photo studio's receipts list, the help) is out of
// sight while the login is open, and comes back for the user who logs in.
TEST_P(ShellActionsTest, TheLoginHidesTheWindowsOfTheirOwnAndGivesThemBack) {
  ReceiptListWindow& receipts = ReceiptListWindow::showFor(*form);
  TRY_ASSERT_TRUE(receipts.isVisible());
  ASSERT_TRUE(receipts.isWindow());
  form->helpWindow()->showHlp(QStringLiteral("hlp_index"));
  TRY_ASSERT_TRUE(form->helpWindow()->isVisible());
  bool hiddenWhileShown = false;
  QObject::connect(form.get(), &MainWindow::loginShown, form.get(), [&] {
    hiddenWhileShown = !receipts.isVisible() && !form->helpWindow()->isVisible();
  });
  form->setAutoLoginForScreenshot(true);
  ASSERT_TRUE(form->runLogin());
  EXPECT_TRUE(hiddenWhileShown);
  TRY_EXPECT_TRUE(receipts.isVisible());
  EXPECT_TRUE(form->helpWindow()->isVisible());
  form->helpWindow()->close();
  receipts.close();
}

TEST_P(ShellActionsTest, HelpAWindowOpensStaysBesideItAndTheFocusStaysInTheWindow) {
  ASSERT_TRUE(activate(form.get()));
  auto* edit = new QLineEdit;
  QMdiSubWindow* sub = form->mdiArea()->addSubWindow(edit);
  sub->show();
  focusOn(edit);
  TRY_ASSERT_EQ(QApplication::focusWidget(), edit);
  WindowRegistry::open(kAutoHelpTopicWindow, QStringLiteral("hlp_issueInvoice"));
  TRY_EXPECT_TRUE(form->helpWindow()->isVisible());
  EXPECT_TRUE(form->helpWindow()->browser()->source().toString().endsWith(QStringLiteral("hlp_issueInvoice.htm")));
  QApplication::processEvents();
  TRY_EXPECT_EQ(QApplication::activeWindow(), form.get());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // The next page changes the open window's page, the focus still stays.
  WindowRegistry::open(kAutoHelpTopicWindow, QStringLiteral("hlp_chequeClerk"));
  TRY_EXPECT_TRUE(form->helpWindow()->browser()->source().toString().endsWith(QStringLiteral("hlp_chequeClerk.htm")));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), edit);
  form->helpWindow()->close();
}

// The help that showed by itself has the keyboard (the user clicked into it)
// when a key typed there opens a window (F1 for a sale) that shows its help
// by itself: the window takes the keyboard, and a name typed at once, its
// keys still addressed to the help by the window system, reaches its box.
TEST_P(ShellActionsTest, AWindowOpenedFromTheHelpTakesTheKeyboard) {
  ASSERT_TRUE(activate(form.get()));
  WindowRegistry::open(kAutoHelpTopicWindow, QStringLiteral("hlp_index"));
  HelpWindow* help = form->helpWindow();
  TRY_ASSERT_TRUE(help->isVisible());
  // Shown, it left the keyboard to the main window.
  TRY_ASSERT_EQ(QApplication::activeWindow(), form.get());
  // The box of the window the key opened, ready for the name; the help has
  // the keyboard.
  auto* edit = new QLineEdit;
  form->statusBar()->addWidget(edit);
  edit->show();
  ASSERT_TRUE(activate(help));
  edit->setFocus();
  ASSERT_EQ(form->focusWidget(), edit);
  WindowRegistry::open(kAutoHelpTopicWindow, QStringLiteral("hlp_issueInvoice"));
  typeQueued(QStringLiteral("علی"));
  TRY_EXPECT_EQ(edit->text(), QStringLiteral("علی"));
  TRY_EXPECT_EQ(QApplication::activeWindow(), form.get());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_TRUE(help->isVisible());
  help->close();
}

// Every command (a visible button) and data column (a visible column of a
// table, from its title down) of `window`, on the screen.
QList<QRect> commandsAndColumnsOf(QWidget* window) {
  QList<QRect> rects;
  const auto onScreen = [](QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); };
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible()) rects << onScreen(b, b->rect());
  for (QTableView* table : window->findChildren<QTableView*>()) {
    if (!table->isVisible()) continue;
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      if (header->isSectionHidden(c)) continue;
      const QRect cells = QRect(header->sectionViewportPosition(c), 0, header->sectionSize(c), table->viewport()->height())
                              .intersected(table->viewport()->rect());
      if (cells.isEmpty()) continue;
      QRect column = onScreen(table->viewport(), cells);
      if (header->isVisible()) column.setTop(header->mapToGlobal(QPoint(0, 0)).y());
      rects << column;
    }
  }
  return rects;
}

bool clearOf(const QWidget* help, QWidget* window) {
  for (const QRect& r : commandsAndColumnsOf(window))
    if (help->frameGeometry().intersects(r)) return false;
  return true;
}

void expectClearOf(const QWidget* help, QWidget* window) {
  int count = 0;
  for (const QRect& r : commandsAndColumnsOf(window)) {
    ++count;
    EXPECT_FALSE(help->frameGeometry().intersects(r))
        << "the help (" << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
        << help->frameGeometry().width() << "x" << help->frameGeometry().height() << ") covers " << r.x() << ","
        << r.y() << " " << r.width() << "x" << r.height();
  }
  EXPECT_GT(count, 2);
}

// The help shown beside a window stands clear of the window's commands and
// data columns and leaves it the keyboard: the index after the login moves
// away from the persons list opened under it (F3), and a new sale opens its
// help clear of its buttons and of the columns of its rows.
TEST_P(ShellActionsTest, TheHelpStandsClearOfTheCommandsAndColumnsOfTheWindowInUse) {
  installPersons(*form);
  setAutoShowHlp(true);
  form->showMaximized();
  ASSERT_TRUE(activate(form.get()));
  HelpWindow* help = form->helpWindow();
  help->showBeside(helpIndexTopic());
  TRY_ASSERT_TRUE(help->isVisible());
  TRY_ASSERT_EQ(QApplication::activeWindow(), form.get());

  PersonsListWindow* persons = nullptr;
  QMdiSubWindow* personsSub = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonsList(persons, personsSub));
  waitUntil([&] { return clearOf(help, persons); });
  expectClearOf(help, persons);
  // A click on a command of the list reaches it, not the help.
  for (QAbstractButton* b : persons->findChildren<QAbstractButton*>()) {
    if (!b->isVisible()) continue;
    EXPECT_EQ(QApplication::widgetAt(b->mapToGlobal(b->rect().center())), b) << b->text().toStdString();
  }
  // The help did not take the activation.
  EXPECT_NE(QApplication::activeWindow(), help);
  ASSERT_TRUE(activate(form.get()));

  // A new sale shows its own help, and keeps the keyboard in its person box.
  trigger("actfooroosh");
  QMdiSubWindow* invoiceSub = form->mdiArea()->activeSubWindow();
  auto* invoice = qobject_cast<InvoiceWindow*>(invoiceSub->widget());
  ASSERT_NE(invoice, nullptr);
  TRY_EXPECT_TRUE(help->browser()->source().toString().endsWith(QStringLiteral("hlp_issueInvoice.htm")));
  EXPECT_NE(QApplication::activeWindow(), help);
  TRY_EXPECT_EQ(QApplication::focusWidget(), invoice->esm);
  // This test's screen (800x600) leaves no room beside a sale that fills the
  // main window; one the user made smaller finds the help moved clear of it.
  invoiceSub->setGeometry(0, 0, 560, 400);
  waitUntil([&] { return clearOf(help, invoice); });
  expectClearOf(help, invoice);
  EXPECT_EQ(QApplication::focusWidget(), invoice->esm);
  help->close();
}

// The help the user asks for with a list's help button opens at its own
// size, to be read, beside the list (over part of it where the screen has no
// room beside it) and in front; turning back to the list leaves it there.
TEST_P(ShellActionsTest, TheHelpAListsButtonOpensIsLargeEnoughToRead) {
  installPersons(*form);
  form->showMaximized();
  ASSERT_TRUE(activate(form.get()));
  PersonsListWindow* persons = nullptr;
  QMdiSubWindow* personsSub = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonsList(persons, personsSub));

  HelpWindow* help = form->helpWindow();
  QTest::mouseClick(persons->BitBtn4, Qt::LeftButton);
  TRY_ASSERT_TRUE(help->isVisible());
  EXPECT_TRUE(help->browser()->source().toString().endsWith(QStringLiteral("hlp_newPerson.htm")));
  EXPECT_EQ(help->size(), QSize(640, 520));
  const QRect screen = form->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(help->frameGeometry()));
  const QRect list(personsSub->mapToGlobal(QPoint(0, 0)), personsSub->size());
  EXPECT_EQ(help->frameGeometry().top(), std::clamp(list.top(), screen.top(), screen.bottom() - help->frameGeometry().height() + 1));
  TRY_EXPECT_EQ(QApplication::activeWindow(), help);

  // Back to the list: the help stays as it is.
  const QRect shown = help->geometry();
  ASSERT_TRUE(activate(form.get()));
  form->mdiArea()->setActiveSubWindow(personsSub);
  QTest::qWait(50);
  EXPECT_EQ(help->geometry(), shown);
  help->close();
}

INSTANTIATE_ENGINES(ShellActionsTest);

}  // namespace
