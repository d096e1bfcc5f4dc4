// The main window's own tools offscreen, on real databases: the preferences
// window, the reminder notes, the consumables dialog, the query tool, the
// setup wizard, and how the start-up shows the price check, the wizard and
// the due check.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "books/owner_info.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/input_box.h"
#include "goods/ui/price_check_window.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/installments.h"
#include "invoicing/ui/installment_book_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "printing/ui/paper_size_dialog.h"
#include "printing/ui/report_print.h"
#include "shell/app_services.h"
#include "shell/connections.h"
#include "shell/preference_texts.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/reminder_texts.h"
#include "shell/reminders.h"
#include "shell/shell_texts.h"
#include "photo/ui/consumables_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/preferences_window.h"
#include "shell/ui/query_window.h"
#include "shell/ui/reminders_window.h"
#include "shell/ui/shell_tools.h"
#include "shell/ui/users_tab.h"
#include "shell/ui/wizard_window.h"
#include "shell/users.h"
#include "shell/wizard_texts.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/real_dialogs.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

using namespace shelltext;

namespace {

class ShellToolsTest : public MainWindowFixture {};

// The program's answers while a query or statement of the query window runs:
// a timer that every tenth of a second reads the reminders through the
// program's own connection, where one reminder stands.
struct AnswersWhileRunning {
  explicit AnswersWhileRunning(Database& db) {
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [this, &db] {
      if (!running) return;
      EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(), 1);
      ++answered;
    });
    tick.start();
  }

  // Runs `work`, counting the answers meanwhile and timing it; what it gave.
  bool during(const std::function<bool()>& work) {
    QElapsedTimer clock;
    clock.start();
    running = true;
    const bool result = work();
    running = false;
    took = clock.elapsed();
    return result;
  }

  QTimer tick;
  bool running = false;
  int answered = 0;
  qint64 took = 0;
};

}  // namespace

// ---------------------------------------------------------------- preferences

TEST_P(ShellToolsTest, PreferencesKeepChangesOnCancelSaveOnYesAndTakeEffectAfterClosing) {
  MainWindow& main = mainWindow();
  logInAs(administrator());
  ScriptedMessages messages;
  messages.expect(preftext::closeQuestion(), MR_CANCEL);
  messages.expect(preftext::closeQuestion(), MR_YES);
  ModalWatcher watcher([](QWidget* w) {
    auto* window = qobject_cast<PreferencesWindow*>(w);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kSettleMs));
    EXPECT_EQ(window->tabs->count(), 6);  // program, print, other print, users, other, card terminal
    window->tabs->setCurrentIndex(1);
    auto* margin = window->findChild<QLineEdit*>(QStringLiteral("edtmargin"));
    margin->setFocus();
    margin->selectAll();
    TRY_ASSERT_EQ(QApplication::focusWidget(), margin);
    typeText(QApplication::focusWidget(), QStringLiteral("-۲۵"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(margin->text(), QStringLiteral("25"));  // the absolute value once left
    auto* header = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    header->setFocus();
    TRY_ASSERT_EQ(QApplication::focusWidget(), header);
    typeText(QApplication::focusWidget(), QStringLiteral("فروشگاه نمونه"));
    window->findChild<QCheckBox*>(QStringLiteral("chkautoupdate"))->setChecked(false);
    // The users page hides the save-all button.
    window->tabs->setCurrentWidget(window->usersTab);
    TRY_EXPECT_TRUE(window->btnSaveAll->isHidden());
    window->tabs->setCurrentIndex(0);
    TRY_EXPECT_FALSE(window->btnSaveAll->isHidden());

    window->btnClose->click();  // Cancel: the window and its changes stay
    TRY_EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(margin->text(), QStringLiteral("25"));
    window->btnClose->click();  // Yes: everything is saved, the window closes
    TRY_EXPECT_FALSE(window->isVisible());
  });
  main.action(QStringLiteral("actpref"))->trigger();
  EXPECT_EQ(watcher.seen(), 1);
  EXPECT_TRUE(messages.wasShown(preftext::saved()));
  // Read again after the window closed.
  EXPECT_FALSE(startupSettings().autoRefreshLists);
  EXPECT_EQ(printSettings().printRightMargin, 25);
  EXPECT_TRUE(invoiceHeaderFooter().header.startsWith(QStringLiteral("فروشگاه نمونه")));
}

TEST_P(ShellToolsTest, PreferencesOpenOnlyWithEveryChildWindowClosed) {
  MainWindow& main = mainWindow();
  logInAs(administrator());
  main.mdiArea()->addSubWindow(new QWidget)->show();
  ScriptedMessages messages;
  messages.expect(closedWindowsText(), MR_RETRY);
  ModalWatcher none([](QWidget*) {});
  main.action(QStringLiteral("actpref"))->trigger();
  EXPECT_TRUE(messages.wasShown(closedWindowsText()));
  EXPECT_EQ(none.seen(), 0);
}

TEST_P(ShellToolsTest, VariableCopiesReopenWithTheCountDisabled) {
  ScriptedMessages messages;
  {
    PreferencesWindow window(db(), *connections.adc_pref, *users, false);
    showActive(&window);
    window.findChild<QRadioButton*>(QStringLiteral("radvar"))->click();
    EXPECT_FALSE(window.control(QStringLiteral("edtfix"))->isEnabled());
    window.btnSaveAll->click();
    window.btnClose->click();  // everything saved: no question
    TRY_EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(readPref(*connections.adc_pref, QStringLiteral("prnpref"), 3), QStringLiteral("-1"));
  PreferencesWindow again(db(), *connections.adc_pref, *users, false);
  EXPECT_TRUE(again.findChild<QRadioButton*>(QStringLiteral("radvar"))->isChecked());
  EXPECT_FALSE(again.control(QStringLiteral("edtfix"))->isEnabled());
  EXPECT_EQ(qobject_cast<QLineEdit*>(again.control(QStringLiteral("edtfix")))->text(), QStringLiteral("-1"));
  again.btnClose->click();
  EXPECT_FALSE(messages.wasShown(preftext::closeQuestion()));
}

TEST_P(ShellToolsTest, PreferencesAskToSaveOnlyWhileSomethingIsUnsaved) {
  ScriptedMessages messages;
  PreferencesWindow window(db(), *connections.adc_pref, *users, false);
  auto* box = window.findChild<QCheckBox*>(QStringLiteral("chkautoupdate"));
  ASSERT_NE(box, nullptr);
  // Opened and closed: nothing to ask.
  showActive(&window);
  window.btnClose->click();
  TRY_EXPECT_FALSE(window.isVisible());
  // A change undone again: nothing to ask either.
  showActive(&window);
  box->click();
  box->click();
  window.btnClose->click();
  TRY_EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(messages.wasShown(preftext::closeQuestion()));
  // A change asks; Cancel keeps the window and the change.
  showActive(&window);
  box->click();
  messages.expect(preftext::closeQuestion(), MR_CANCEL);
  window.btnClose->click();
  EXPECT_TRUE(messages.wasShown(preftext::closeQuestion()));
  TRY_ASSERT_TRUE(window.isVisible());
  // Saved: closing asks no more.
  window.btnSaveAll->click();
  EXPECT_TRUE(messages.wasShown(preftext::saved()));
  messages.clear();
  window.btnClose->click();
  TRY_EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(messages.wasShown(preftext::closeQuestion()));
}

TEST_P(ShellToolsTest, PaperButtonKeepsTheSizeForTheRunAndTheSaveAndTheOwnerButtonFollowsItsBox) {
  const PrintSettings before = printSettings();
  overridePrinterInstalled(true);
  int ownerOpened = 0;
  WindowRegistry::provide(kOwnerInfoWindow, [&] {
    ++ownerOpened;
    return false;
  });
  ScriptedMessages messages;
  messages.expect(preftext::closeQuestion(), MR_NO);
  {
    PreferencesWindow window(db(), *connections.adc_pref, *users, false);
    showActive(&window);
    window.tabs->setCurrentIndex(1);
    auto* paper = window.findChild<QPushButton*>(QStringLiteral("btnpg"));
    ASSERT_TRUE(paper);
    EXPECT_TRUE(paper->isVisible());
    onNextModal([](QWidget* w) {
      auto* d = qobject_cast<PaperSizeDialog*>(w);
      ASSERT_TRUE(d);
      EXPECT_EQ(d->edtWidth->text(), QStringLiteral("210"));
      for (QPushButton* b : d->presets)
        if (b->text() == QStringLiteral("A5 P")) b->click();
      d->btnOK->click();
    });
    paper->click();
    // In force for the prints of the run at once; stored by the print save.
    EXPECT_EQ(printSettings().customPaperWidth, 1480);
    EXPECT_EQ(printSettings().customPaperLength, 2100);
    EXPECT_EQ(startupSettings().customPaperWidth, 1480);
    window.savePrintTabs();
    const IniFile ini(programIniPath());
    EXPECT_EQ(ini.readInt(QStringLiteral("PrnPref"), QStringLiteral("pgw"), 0), 1480);
    EXPECT_EQ(ini.readInt(QStringLiteral("PrnPref"), QStringLiteral("pgh"), 0), 2100);

    // The code the invoice prints, in the order of the index it reads.
    auto* articleCode = window.findChild<QComboBox*>(QStringLiteral("cmbArticleCodeIx"));
    ASSERT_TRUE(articleCode);
    ASSERT_EQ(articleCode->count(), 3);
    EXPECT_EQ(articleCode->itemText(0), preftext::articleCodeSystem());
    EXPECT_EQ(articleCode->itemText(1), preftext::articleCodeBarcode());
    EXPECT_EQ(articleCode->itemText(2), preftext::articleCodeUser());

    // The owner's button shows while the seller block prints.
    window.tabs->setCurrentIndex(2);
    auto* printOwner = window.findChild<QCheckBox*>(QStringLiteral("chkPrnOwnerInfo"));
    auto* owner = window.findChild<QPushButton*>(QStringLiteral("btnOwnerInfo"));
    ASSERT_TRUE(printOwner && owner);
    printOwner->setChecked(false);
    EXPECT_FALSE(owner->isVisible());
    printOwner->setChecked(true);
    EXPECT_TRUE(owner->isVisible());
    owner->click();
    EXPECT_EQ(ownerOpened, 1);

    // Without a printer the paper button says so.
    overridePrinterInstalled(false);
    window.tabs->setCurrentIndex(1);
    paper->click();
    EXPECT_EQ(messages.last(), preftext::noPrinter());
    window.btnClose->click();
  }
  overridePrinterInstalled(std::nullopt);
  WindowRegistry::provide(kOwnerInfoWindow, nullptr);
  printSettings() = before;
}

// ---------------------------------------------------------------- reminders

TEST_P(ShellToolsTest, ANoteIsWrittenThroughTheKeyboardAndAnHourOf24Refused) {
  bool timer = false;
  RemindersWindow window(db(), connections.adc_pref.get(), [&] { return timer; }, [&](bool on) { timer = on; });
  showActive(&window);
  window.btnNew->click();
  TRY_ASSERT_EQ(QApplication::focusWidget(), window.edtDate);
  typeText(QApplication::focusWidget(), QStringLiteral("14030510"));  // as a date is written: year, month, day
  EXPECT_EQ(window.edtDate->text(), QStringLiteral("1403/05/10"));
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), window.edtTime);
  typeText(QApplication::focusWidget(), QStringLiteral("2400"));
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  typeText(QApplication::focusWidget(), QStringLiteral("تماس با بانک"));
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), window.btnSave);

  ScriptedMessages messages;
  window.btnSave->click();
  EXPECT_EQ(messages.last(), remtext::badHours());
  TRY_EXPECT_EQ(QApplication::focusWidget(), window.edtTime);
  EXPECT_EQ(window.lv->topLevelItemCount(), 0);
  window.edtTime->selectAll();
  typeText(QApplication::focusWidget(), QStringLiteral("2359"));
  window.btnSave->click();
  ASSERT_EQ(window.lv->topLevelItemCount(), 1);
  EXPECT_EQ(window.lv->topLevelItem(0)->text(2), QStringLiteral("1403/05/10-23:59:00"));
  EXPECT_EQ(window.lv->topLevelItem(0)->text(1), QStringLiteral("تماس با بانک"));
  EXPECT_FALSE(window.editing());

  // The check box runs the due check and is its setting.
  window.chkTimer->click();
  EXPECT_TRUE(timer);
  window.accept();
  EXPECT_TRUE(reminders::timerOn(*connections.adc_pref));
}

TEST_P(ShellToolsTest, TheTimeOfANoteIsTypedAfterAClickOnItsBox) {
  RemindersWindow window(db(), connections.adc_pref.get(), [] { return false; }, [](bool) {});
  showActive(&window);
  window.btnNew->click();
  TRY_ASSERT_EQ(QApplication::focusWidget(), window.edtDate);
  // A click at the box's far end, beyond its blanks: the digits fill it from the first.
  const QPoint farEnd(window.edtTime->width() - 3, window.edtTime->height() / 2);
  QTest::mouseClick(window.edtTime, Qt::LeftButton, {}, farEnd);
  TRY_ASSERT_EQ(QApplication::focusWidget(), window.edtTime);
  typeText(QApplication::focusWidget(), QStringLiteral("0930"));
  EXPECT_EQ(window.edtTime->text(), QStringLiteral("09:30"));
}

TEST_P(ShellToolsTest, OpenInstallmentsDueByTodayAreReportedUntilTheUserSaysNo) {
  MainWindow& main = mainWindow();
  installInvoicing(main);
  // Installment sales and the automatic check on, as the settings store them.
  setFeatureSwitch(startupSettings(), FeatureSwitch::Installments, true);
  rememberAutoInstallmentCheck(true);
  main.reloadSettings();
  ASSERT_TRUE(startupSettings().installmentTimer);
  main.tools()->setInstallmentCheckIntervals(30, 60 * 60 * 1000);
  main.setAutoLoginForScreenshot(true);
  setShowWizard(false);
  {
    TestTransaction tx(db());
    insertInstallment(db(), 1, 0, todayShamsi(), 100, QStringLiteral("False"), words::installmentReceive());
    insertInstallment(db(), 1, 0, shamsiPlusDays(todayShamsi(), 1), 100, QStringLiteral("False"),
                      words::installmentReceive());
    tx.commit();
  }
  ScriptedMessages messages;
  messages.expect(insttext::unpaidAgain(), MR_NO);
  ASSERT_TRUE(main.formShow());
  QTimer* timer = main.tools()->installmentTimer();
  TRY_EXPECT_TRUE(messages.wasShown(insttext::unpaidAgain()));
  EXPECT_TRUE(messages.wasShown(insttext::unpaidText()));
  // The unpaid list: the installment due today, not tomorrow's.
  TRY_ASSERT_NE(InstallmentBookWindow::instance(), nullptr);
  EXPECT_EQ(InstallmentBookWindow::instance()->model()->rowCount(), 1);
  // No: stopped for the rest of the day.
  EXPECT_FALSE(timer->isActive());
  QTest::qWait(100);
  EXPECT_EQ(messages.shown().count(insttext::unpaidAgain()), 1);

  // The settings read again start it anew; Yes keeps it running, every
  // quarter of an hour.
  main.tools()->afterSettingsChanged();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 30);
  messages.expect(insttext::unpaidAgain(), MR_YES);
  TRY_EXPECT_EQ(messages.shown().count(insttext::unpaidAgain()), 2);
  TRY_EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 60 * 60 * 1000);

  // Nothing due: no message at all.
  db().exec(planted, QStringLiteral("UPDATE tghest SET state = 1"));
  main.tools()->setInstallmentTimer(true);
  QTest::qWait(100);
  EXPECT_EQ(messages.shown().count(insttext::unpaidAgain()), 2);
  TRY_EXPECT_EQ(timer->interval(), 60 * 60 * 1000);
  main.close();
}

TEST_P(ShellToolsTest, TheDueCheckRunsEveryNinetySecondsOnceLoggedIn) {
  reminders::setTimerOn(*connections.adc_pref, true);
  MainWindow& main = mainWindow();
  main.reloadSettings();
  main.setAutoLoginForScreenshot(true);
  setShowWizard(false);
  ScriptedMessages messages;
  EXPECT_FALSE(main.tools()->reminderTimer()->isActive());
  ASSERT_TRUE(main.formShow());
  EXPECT_TRUE(main.tools()->reminderTimer()->isActive());
  EXPECT_EQ(main.tools()->reminderTimer()->interval(), 90 * 1000);
  const QString note(100, QChar(0x0628));
  reminders::add(db(), todayShamsi(), QStringLiteral("00:00"), note);
  main.tools()->dueCheck();
  EXPECT_EQ(messages.last(), reminders::displayText(note));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT su FROM mes")).toString(), QStringLiteral("s"));
  main.close();
}

// A note due and the installments' warning while a dialog is open (a voucher
// being typed) wait: nothing covers the dialog or takes its keys, the note is
// not taken, and both come once the dialog has closed.
TEST_P(ShellToolsTest, TheNotesAndTheInstallmentsWaitUntilTheDialogTheUserTypesInHasClosed) {
  MainWindow& main = mainWindow();
  installInvoicing(main);
  setFeatureSwitch(startupSettings(), FeatureSwitch::Installments, true);
  rememberAutoInstallmentCheck(true);
  reminders::setTimerOn(*connections.adc_pref, true);
  main.reloadSettings();
  main.tools()->setInstallmentCheckIntervals(60 * 60 * 1000, 60 * 60 * 1000);
  main.setAutoLoginForScreenshot(true);
  setShowWizard(false);
  {
    TestTransaction tx(db());
    insertInstallment(db(), 1, 0, todayShamsi(), 100, QStringLiteral("False"), words::installmentReceive());
    tx.commit();
  }
  const QString note(20, QChar(0x0628));
  reminders::add(db(), todayShamsi(), QStringLiteral("00:00"), note);
  ScriptedMessages messages;  // a question while the voucher is open fails the test
  ASSERT_TRUE(main.formShow());
  const QStringList atStart = messages.shown();

  QDialog voucher(&main);
  voucher.setWindowModality(Qt::ApplicationModal);
  auto* amount = new QLineEdit(&voucher);
  focusOn(amount);
  QTimer* installments = main.tools()->installmentTimer();
  int ticks = 0;
  QObject::connect(installments, &QTimer::timeout, [&ticks] { ++ticks; });
  main.tools()->setInstallmentCheckIntervals(20, 60 * 60 * 1000);
  main.tools()->setInstallmentTimer(true);
  typeText(QStringLiteral("12"));
  main.tools()->dueCheck();
  waitUntil([&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(messages.shown(), atStart);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT su FROM mes")).toString(), QStringLiteral("u"));
  typeText(QStringLiteral("5"));
  EXPECT_EQ(QApplication::focusWidget(), amount);
  EXPECT_EQ(amount->text(), QStringLiteral("125"));

  messages.expect(insttext::unpaidAgain(), MR_NO);
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_TRUE(messages.wasShown(reminders::displayText(note)));
  TRY_EXPECT_TRUE(messages.wasShown(insttext::unpaidAgain()));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT su FROM mes")).toString(), QStringLiteral("s"));
  main.close();
}

// ---------------------------------------------------------------- consumables

TEST_P(ShellToolsTest, ThePickDialogGivesTheSecondUnitWithItsFactor) {
  const qint64 paper = db().insertReturningKey(planted, 
      QStringLiteral("INSERT INTO anbar (kala, anbarnum, tedad, ghymat, ghymatf, gooroh, joz, vahed1, vahed2) "
                     "VALUES ('کاغذ', '1', 50, 10, 12, 'g', 10, 'برگ', 'بسته')"),
      {}, QStringLiteral("cod"));
  ConsumablesDialog dialog(db(), QLatin1Char('a'));
  dialog.edttarikh->setDate(QStringLiteral("1403/02/03"));
  showActive(&dialog);
  ScriptedMessages messages;
  dialog.btnOk->click();  // no article yet
  EXPECT_TRUE(messages.wasShown(QStringLiteral("کالای مورد نظر را انتخاب نمایید")));
  ArticleRow row;
  row.cod = paper;
  row.kala = QStringLiteral("کاغذ");
  dialog.setArticle(row);  // the search picker's choice
  TRY_ASSERT_EQ(QApplication::focusWidget(), dialog.edttedad);
  typeText(QApplication::focusWidget(), QStringLiteral("۲"));
  ASSERT_EQ(dialog.cmbvahed->count(), 2);
  dialog.cmbvahed->setCurrentIndex(1);
  dialog.btnOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const ConsumableMove m = dialog.move();
  EXPECT_EQ(m.cod, paper);
  EXPECT_DOUBLE_EQ(m.quantity, 2);
  EXPECT_DOUBLE_EQ(m.factor, 10);
  EXPECT_EQ(m.unit, QStringLiteral("بسته"));
  EXPECT_EQ(m.date, QStringLiteral("1403/02/03"));
}

// ---------------------------------------------------------------- query tool

TEST_P(ShellToolsTest, ClosingTheEditorRebuildsTheMenuAndAnItemRunsInAChildWindow) {
  db().exec(planted, QStringLiteral("INSERT INTO checkk (kind, tarikh, bank, mablaghch, shoomarehch, esmcode, sharh) "
                           "VALUES ('دریافتی', ?, 'ملت', 1000, '1234567890', 'علی', 'x')"),
            {todayShamsi()});
  MainWindow& main = mainWindow();
  logInAs(administrator());
  ModalWatcher watcher([](QWidget* w) {
    auto* editor = qobject_cast<QueryWindow*>(w);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, kSettleMs));
    // The sample ran at once: the cheque of today.
    ASSERT_EQ(editor->grid->model()->rowCount(), 1);
    editor->actadd();
    EXPECT_EQ(QDir::fromNativeSeparators(editor->edtfilename->text()), savedQueryPath(0));
    editor->actadd();  // the same file again
    EXPECT_EQ(firstFreeQueryNumber(), 1);
    // Ten digits search the text columns only.
    editor->edtSearch->setFocus();
    TRY_ASSERT_EQ(QApplication::focusWidget(), editor->edtSearch);
    typeText(QApplication::focusWidget(), QStringLiteral("1234567890"));
    EXPECT_EQ(editor->grid->model()->rowCount(), 1);
  });
  EXPECT_TRUE(main.tools()->queriesMenu()->actions().isEmpty());
  main.action(QStringLiteral("actquery"))->trigger();
  EXPECT_EQ(watcher.seen(), 1);
  ASSERT_EQ(main.tools()->queriesMenu()->actions().size(), 1);
  QAction* item = main.tools()->queriesMenu()->actions().first();
  EXPECT_EQ(item->text(), QStringLiteral("&") + querytext::sampleDescription());
  item->trigger();
  ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
  auto* result = qobject_cast<QueryWindow*>(main.mdiArea()->subWindowList().first()->widget());
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->memq->isHidden());
  EXPECT_EQ(result->result()->rowCount(), 1);
  main.mdiArea()->closeAllSubWindows();
}

TEST_P(ShellToolsTest, AWritingQueryChangesNothingAndShowsItsError) {
  reminders::add(db(), QStringLiteral("1403/01/01"), QStringLiteral("10:00"), QStringLiteral("a"));
  QueryWindow editor(db(), false);
  editor.memq->setPlainText(QStringLiteral("count(*) from mes; delete from mes"));
  ScriptedMessages messages;
  EXPECT_FALSE(editor.runQuery());
  // The tool's own message, alone: no error of the program.
  EXPECT_EQ(messages.shown(), QStringList{querytext::oneStatementOnly()});
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(), 1);
  editor.memq->setPlainText(QStringLiteral("count(*) As n from mes where tarikh >= 'sgettarikh(از تاریخ)'"));
  messages.expectInput(QStringLiteral("از تاریخ"), QString());  // Cancel: nothing runs
  EXPECT_FALSE(editor.runQuery());
  EXPECT_EQ(editor.result()->rowCount(), 0);
}

// A typing slip in the statement the maintenance menu's Execute runs is told
// as the statement's error, in the tool's words with the database's apart,
// never as an error of the program; nothing changed, and the editor keeps
// the text to mend.
TEST_P(ShellToolsTest, ATypingSlipInExecuteIsToldAsTheStatementsError) {
  reminders::add(db(), QStringLiteral("1403/01/01"), QStringLiteral("10:00"), QStringLiteral("a"));
  logInAs(administrator());
  QueryWindow editor(db(), false);
  showActive(&editor);
  editor.memq->clear();
  focusOn(editor.memq);
  typeText(QStringLiteral("delet from mes"));
  ScriptedMessages messages;
  messages.expect(querytext::executeQuestion(), MR_YES);
  messages.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  // The editor's menu from the keyboard; its first item, Execute.
  onNextModal([](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().value(0)->text(), drawnCaption(querytext::executeItem()).text);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QWidget* editorWidget = QApplication::focusWidget();
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, editorWidget->rect().center(),
                            editorWidget->mapToGlobal(editorWidget->rect().center()));
  QApplication::sendEvent(editorWidget, &menuKey);
  const QString words = db().isPostgres() ? QStringLiteral("syntax error at or near \"delet\"")
                                          : QStringLiteral("near \"delet\": syntax error");
  TRY_EXPECT_EQ(messages.last(), querytext::statementFailed(ltrIsolate(words)));
  EXPECT_FALSE(messages.wasShown(querytext::programError()));
  EXPECT_EQ(messages.boxes().back().kind, QLatin1Char('e'));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(), 1);
  EXPECT_EQ(editor.memq->toPlainText(), QStringLiteral("delet from mes"));
}

// A query that does not run is told in the tool's Persian words, never as an
// error of the program: its own slip (a column or table that is not there, a
// typing slip) as the query's, the database's words apart as a left-to-right
// isolate; a read the reader refuses as refused, naming what it refused.
// Typed into the editor and run with Ctrl+T, as the user does.
TEST_P(ShellToolsTest, AQueryThatDoesNotRunIsToldInTheToolsWords) {
  reminders::add(db(), QStringLiteral("1403/01/01"), QStringLiteral("10:00"), QStringLiteral("a"));
  QueryWindow editor(db(), false);
  showActive(&editor);
  const bool pg = db().isPostgres();
  auto failed = [](const char* words) { return querytext::queryFailed(ltrIsolate(QString::fromUtf8(words))); };
  auto isolated = [](const char* name) { return ltrIsolate(QString::fromUtf8(name)); };
  struct Case {
    QString query;
    QString shown;
  };
  QList<Case> cases = {
      {QStringLiteral("VATPercent from mes"),
       pg ? failed("column \"vatpercent\" does not exist") : failed("no such column: VATPercent")},
      {QStringLiteral("count(*) from nowhere"),
       pg ? failed("relation \"nowhere\" does not exist") : failed("no such table: nowhere")},
      {QStringLiteral("count(* from mes"),
       pg ? failed("syntax error at or near \"from\"") : failed("near \"from\": syntax error")},
  };
  if (pg)
    cases << Case{QStringLiteral("pg_read_file('/etc/passwd')"),
                  querytext::readFunctionRefused(isolated("pg_read_file"))}
          << Case{QStringLiteral("count(*) from pg_authid"), querytext::readObjectRefused(isolated("pg_authid"))};
  else
    cases << Case{QStringLiteral("name from pragma_table_info('mes')"),
                  querytext::readSettingRefused(isolated("pragma_table_info"))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    editor.memq->clear();
    focusOn(editor.memq);
    typeText(c.query);
    ScriptedMessages messages;
    pressKey(Qt::Key_T, Qt::ControlModifier);
    TRY_EXPECT_EQ(messages.shown(), QStringList{c.shown});
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.boxes().back().kind, QLatin1Char('e'));
    EXPECT_EQ(editor.result()->rowCount(), 0);
    EXPECT_EQ(editor.memq->toPlainText(), c.query);
  }
  // The query mended runs.
  editor.memq->clear();
  focusOn(editor.memq);
  typeText(QStringLiteral("message from mes"));
  ScriptedMessages messages;
  pressKey(Qt::Key_T, Qt::ControlModifier);
  TRY_EXPECT_EQ(editor.result()->rowCount(), 1);
  EXPECT_TRUE(messages.shown().isEmpty());
}

// The access code of the maintenance menu is confirmed by the Enter that
// ends it, typed into the real input box: the statement runs. A wrong code
// is refused as before, and nothing runs.
TEST_P(ShellToolsTest, TheAccessCodeIsConfirmedByEnter) {
  logInAs(administrator());
  QueryWindow editor(db(), false);
  showActive(&editor);
  editor.memq->setPlainText(QStringLiteral("create table user_t (a integer)"));
  for (const QString& code : {QStringLiteral("1234"), QStringLiteral("3796")}) {
    SCOPED_TRACE(code.toStdString());
    RealDialogs dialogs;
    QStringList seen;
    ModalWatcher watcher([&](QWidget* dialog) {
      if (auto* box = qobject_cast<InputBox*>(dialog)) {
        seen << box->Lbltext->text();
        TRY_ASSERT_EQ(QApplication::focusWidget(), box->edttext);
        typeText(code);
        pressKey(Qt::Key_Return);
        TRY_EXPECT_TRUE(box->isHidden()) << "Enter did not confirm the code";
        return;
      }
      seen << shownDialogText(dialog);
      // Yes to the question with a click, Enter for the closing message.
      if (auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("btnYes"))) QTest::mouseClick(yes, Qt::LeftButton);
      else pressKey(Qt::Key_Return);
    });
    const bool right = code == QStringLiteral("3796");
    EXPECT_EQ(editor.executeStatement(), right);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.at(1), querytext::codePrompt());
    EXPECT_TRUE(seen.at(2).contains(right ? querytext::executeDone() : querytext::wrongCode()))
        << seen.at(2).toStdString();
    EXPECT_EQ(db().isPostgres() ? db().scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                                             "table_name = 'user_t'"))
                                          .toInt() == 1
                                : db().tableExists(QStringLiteral("user_t")),
              right);
  }
}

// A result that stops at the row limit says under the grid that the rest of
// the rows was not shown; one within the limit says nothing.
TEST_P(ShellToolsTest, AResultPastTheRowLimitSaysTheRestWasNotShown) {
  for (int i = 1; i <= 5; ++i)
    reminders::add(db(), QStringLiteral("1403/01/0%1").arg(i), QStringLiteral("10:00"), QStringLiteral("n%1").arg(i));
  setQueryRowLimit(3);
  QueryWindow editor(db(), false);
  showActive(&editor);
  editor.memq->setPlainText(QStringLiteral("message from mes order by tarikh"));
  ASSERT_TRUE(editor.runQuery());
  EXPECT_EQ(editor.result()->rowCount(), 3);
  TRY_EXPECT_TRUE(editor.lblMore->isVisible());
  EXPECT_EQ(editor.lblMore->text(), querytext::rowsNotShown(QStringLiteral("3")));
  setQueryRowLimit(5);
  ASSERT_TRUE(editor.runQuery());
  EXPECT_EQ(editor.result()->rowCount(), 5);
  TRY_EXPECT_TRUE(editor.lblMore->isHidden());
}

// A query that one long step of the engine keeps at work for half a minute
// and more (SQLite's instr over values of megabytes; a server's sleep) stops
// at the time limit with the tool's message; meanwhile the program answers:
// its timers run and its own connection reads. No process is left.
TEST_P(ShellToolsTest, ALongQueryStopsAtTheTimeLimitWhileTheProgramAnswers) {
  reminders::add(db(), QStringLiteral("1403/01/01"), QStringLiteral("10:00"), QStringLiteral("a"));
  setQueryTimeoutSeconds(1);
  QueryWindow editor(db(), false);
  showActive(&editor);
  editor.memq->setPlainText(db().isPostgres()
                                ? QStringLiteral("pg_sleep(60)::text")
                                : QStringLiteral("instr(zeroblob(2000000) || x'01', zeroblob(1000000) || x'01')"));
  AnswersWhileRunning answers(db());
  ScriptedMessages messages;
  EXPECT_FALSE(answers.during([&] { return editor.runQuery(); }));
  EXPECT_LT(answers.took, 10000);
  EXPECT_EQ(messages.shown(), QStringList{querytext::timedOut(1)});
  EXPECT_GE(answers.answered, 3);
  EXPECT_EQ(editor.result()->rowCount(), 0);
  EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  // The next query runs into the grid.
  editor.memq->setPlainText(QStringLiteral("message from mes"));
  ASSERT_TRUE(editor.runQuery());
  EXPECT_EQ(editor.result()->rowCount(), 1);
}

// The administrator's typed statement ("Execute") that one long step of
// SQLite keeps at work for half a minute and more stops at the time limit
// with the tool's message; meanwhile the program answers as it does while a
// query runs: its timers run and its own connection reads. No process is
// left. Before, the statement ran in the program, which answered nothing
// until its end.
TEST_P(ShellToolsTest, ALongStatementStopsAtTheTimeLimitWhileTheProgramAnswers) {
  if (db().isPostgres()) GTEST_SKIP() << "the SQLite reader";
  logInAs(administrator());
  reminders::add(db(), QStringLiteral("1403/01/01"), QStringLiteral("10:00"), QStringLiteral("a"));
  setQueryTimeoutSeconds(1);
  QueryWindow editor(db(), false);
  showActive(&editor);
  editor.memq->setPlainText(QStringLiteral("select instr(zeroblob(2000000) || x'01', zeroblob(1000000) || x'01')"));
  AnswersWhileRunning answers(db());
  ScriptedMessages messages;
  messages.expect(querytext::executeQuestion(), MR_YES);
  messages.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  EXPECT_FALSE(answers.during([&] { return editor.executeStatement(); }));
  EXPECT_LT(answers.took, 10000);
  EXPECT_EQ(messages.last(), querytext::timedOut(1));
  EXPECT_GE(answers.answered, 3);
  EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  // The next statement runs.
  editor.memq->setPlainText(QStringLiteral("create table user_t (a integer)"));
  messages.expect(querytext::executeQuestion(), MR_YES);
  messages.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  EXPECT_TRUE(editor.executeStatement());
  EXPECT_EQ(messages.last(), querytext::executeDone());
  EXPECT_TRUE(db().tableExists(QStringLiteral("user_t")));
}

// ---------------------------------------------------------------- wizard

TEST_P(ShellToolsTest, ThePhotoWizardGoesFromTheWarehousePageToTheHeaderPage) {
  startupSettings().reportTitle = QString();
  WizardWindow wizard(db(), true, QString());
  showActive(&wizard);
  wizard.btnStart->click();
  EXPECT_EQ(wizard.page(), 1);
  EXPECT_TRUE(wizard.cmbJobType->isHidden());
  TRY_ASSERT_EQ(QApplication::focusWidget(), wizard.edtShopName);
  typeText(QApplication::focusWidget(), QStringLiteral("آتلیه نور"));
  ASSERT_TRUE(wizard.savePage1());
  EXPECT_EQ(wizard.page(), 2);
  ASSERT_TRUE(wizard.savePage2());
  EXPECT_EQ(wizard.page(), 5);
  // The header file was empty: the shop name is proposed, and stored already.
  EXPECT_EQ(wizard.memHeader->toPlainText(), QStringLiteral("آتلیه نور"));
  ASSERT_TRUE(wizard.savePage5());
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_FALSE(getShowWizard());
}

TEST_P(ShellToolsTest, AWizardLeftOnTheFirstPageChangesOnlyItsFlagAndAKindIsNeeded) {
  setShowWizard(true);
  {
    WizardWindow wizard(db(), false, QString());
    showActive(&wizard);
    ScriptedMessages messages;
    wizard.btnLater->click();
    EXPECT_TRUE(messages.wasShown(wiztext::cancelledInfo()));
  }
  EXPECT_FALSE(getShowWizard());
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("activationData.ini"))));

  WizardWindow wizard(db(), false, QString());
  wizard.start();
  ScriptedMessages messages;
  EXPECT_FALSE(wizard.savePage1());
  EXPECT_EQ(messages.last(), wiztext::noJobType());
  EXPECT_EQ(wizard.page(), 1);
  wizard.cmbJobType->setCurrentIndex(3);
  ASSERT_TRUE(wizard.savePage1());
  EXPECT_TRUE(wizard.chkMultipleInventory->isChecked());
  EXPECT_TRUE(wizard.chkSaghf->isChecked());
  EXPECT_TRUE(wizard.chkMultiPrice->isChecked());
  EXPECT_FALSE(wizard.chkBarCode->isChecked());
  wizard.back();
  EXPECT_EQ(wizard.page(), 1);
  messages.expect(wiztext::cancelledInfo(), MR_OK);
  wizard.reject();
}

// ---------------------------------------------------------------- start-up

TEST_P(ShellToolsTest, APriceCheckStationShowsOnlyThePriceCheckAndClosingItEnds) {
  startupSettings().priceCheckStation = true;
  MainWindow& main = mainWindow();
  ModalWatcher watcher([](QWidget* w) {
    auto* window = qobject_cast<PriceCheckWindow*>(w);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    window->btnClose->click();
  });
  EXPECT_FALSE(main.formShow());
  EXPECT_EQ(watcher.seen(), 1);
  EXPECT_FALSE(main.loggedIn());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), 0);
}

TEST_P(ShellToolsTest, TheWizardFollowsTheLoginWhileItsSettingSaysSo) {
  MainWindow& main = mainWindow();
  main.setAutoLoginForScreenshot(true);  // the wizard closes as soon as it shows
  int shown = 0;
  QObject::connect(&main, &MainWindow::wizardShown, &main, [&shown](QWidget*) { ++shown; });
  setShowWizard(true);
  ScriptedMessages messages;
  ASSERT_TRUE(main.formShow());
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(getShowWizard());
  main.actchguserExecute();  // a later login shows it no more
  EXPECT_EQ(shown, 1);
  main.close();
}

INSTANTIATE_ENGINES(ShellToolsTest);
