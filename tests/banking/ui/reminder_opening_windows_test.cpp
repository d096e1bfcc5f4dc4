// The due-cheque reminder and the opening cheques offscreen on a real
// database, driven through the focus widget: the reminder lists on show and
// writes its settings only from its button, refuses an empty day count and
// no box, and sums every row with one selected; the main window's check
// (its intervals shortened) asks nothing before login, opens nothing with no
// cheque due, and after its question shows the window, again after Yes and
// never after No until the settings are saved again; the opening cheques post
// received and paid cheques on the capital account one after the other, for
// the administrator in the first fiscal year only. While a dialog is open (a
// voucher being typed) the check neither asks nor shows the window, and the
// keys stay with the dialog; its question comes once the dialog has closed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "banking/cheque_fixture.h"
#include "banking/ui/banking_window_fixture.h"
#include "banking/cheque_reminder.h"
#include "banking/cheque_texts.h"
#include "banking/opening_cheques.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/bank_box.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_reminder_window.h"
#include "banking/ui/opening_cheques_window.h"
#include "banking/ui/voucher_dialog.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "persons/ui/persons_installer.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

const QString kReminderQuestion =
    QStringLiteral("«هشدار سررسید چک ها»\r\nآیا امروز مجددا هشدار سررسید چک ها نمایش داده شود؟");

class ReminderOpeningWindowsTest : public BankingWindowTest<ChequeTest> {
 protected:
  void SetUp() override {
    BankingWindowTest<ChequeTest>::SetUp();
    QFile::remove(panelStatesPath());
  }
  void TearDown() override {
    if (ChequeReminderWindow* w = ChequeReminderWindow::instance()) delete w;
    QFile::remove(panelStatesPath());
    BankingWindowTest<ChequeTest>::TearDown();
  }
  bool panelSectionWritten() {
    return IniFile(panelStatesPath()).sections().contains(QStringLiteral("frmCheckReminder"), Qt::CaseInsensitive);
  }
  void setAutomatic(bool on) {
    ChequeReminderSettings s;
    s.autoRemind = on;
    saveChequeReminderSettings(s);
  }
  // Runs the check's timer until it has ticked `ticks` more times.
  void waitTicks(int& ticks, int more) {
    const int target = ticks + more;
    waitUntil([&] { return ticks >= target; }, 3000);
  }
};

TEST_P(ReminderOpeningWindowsTest, TheReminderListsOnShowAndKeepsItsSettingsOnlyFromItsButton) {
  // Due on the clock's day, the day the reminder counts from.
  postCheque(false, 100, kAli, kToday);
  postCheque(true, 40, kAli, kToday);
  postCheque(false, 7, kAli, shamsiPlusDays(kToday, 7));  // beyond the days ahead
  host->action(QStringLiteral("actCheckReminder"))->trigger();
  ChequeReminderWindow* w = ChequeReminderWindow::instance();
  ASSERT_NE(w, nullptr);
  TRY_EXPECT_TRUE(w->isVisible());
  TRY_EXPECT_EQ(w->model()->rowCount(), 2);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("هشدار سررسيد چک"));
  EXPECT_EQ(w->edtDays->text(), QStringLiteral("6"));
  EXPECT_FALSE(panelSectionWritten());

  {
    // The sum with one row selected covers all of them.
    ScriptedMessages m;
    w->grid()->selectRow(0);
    focusOn(w->btnSum);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(m.last(), QStringLiteral("چک های دریافتی: 100\r\nچک های پرداختی: 40"));
  }
  {
    // An empty day count, then no box: told, nothing written.
    ScriptedMessages m;
    focusOn(w->edtDays);
    w->edtDays->selectAll();
    pressKey(Qt::Key_Backspace);
    focusOn(w->btnReport);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(m.last(), QStringLiteral("لطفا تعداد روزها را وارد نمایید"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtDays);
    typeText(QStringLiteral("۳"));
    for (QCheckBox* box : {w->chkOutCheck, w->chkInCheck}) {
      focusOn(box);
      pressKey(Qt::Key_Space);
    }
    focusOn(w->btnReport);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(m.last(), QStringLiteral("حداقل یکی از گزینه های چک های دریافتی یا پرداختی باید انتخاب شود"));
    EXPECT_FALSE(panelSectionWritten());
  }
  // Received only, automatic: the button lists and writes.
  focusOn(w->chkInCheck);
  pressKey(Qt::Key_Space);
  focusOn(w->ckkAuto);
  pressKey(Qt::Key_Space);
  focusOn(w->btnReport);
  pressKey(Qt::Key_Space);
  TRY_EXPECT_EQ(w->model()->rowCount(), 1);
  EXPECT_TRUE(panelSectionWritten());
  const ChequeReminderSettings saved = loadChequeReminderSettings();
  EXPECT_TRUE(saved.autoRemind);
  EXPECT_EQ(saved.days, QStringLiteral("3"));
  EXPECT_FALSE(saved.paid);
  EXPECT_TRUE(saved.received);
}

TEST_P(ReminderOpeningWindowsTest, TheMainWindowsCheckAsksOnlyWhenChequesAreDueAndStopsAfterNo) {
  bool loggedIn = false;
  ChequeReminderTimer timer(*host, [&loggedIn] { return loggedIn; });
  int ticks = 0;
  QObject::connect(timer.timer(), &QTimer::timeout, [&ticks] { ++ticks; });
  timer.setIntervals(20, 60);
  ScriptedMessages m;  // an unexpected question fails the test

  // Before login: nothing, and the check goes on.
  setAutomatic(true);
  timer.setRunning(true);
  waitTicks(ticks, 2);
  EXPECT_TRUE(timer.timer()->isActive());
  EXPECT_EQ(ChequeReminderWindow::instance(), nullptr);

  // Logged in, no cheque due: no window, the later interval.
  loggedIn = true;
  waitTicks(ticks, 1);
  TRY_EXPECT_EQ(timer.timer()->interval(), 60);
  EXPECT_TRUE(timer.timer()->isActive());
  EXPECT_EQ(ChequeReminderWindow::instance(), nullptr);
  EXPECT_TRUE(m.shown().isEmpty());

  // A cheque due: the question, then the window; Yes goes on.
  postCheque(false, 100, kAli, kToday);
  m.expect(kReminderQuestion, MR_YES);
  TRY_ASSERT_NE(ChequeReminderWindow::instance(), nullptr);
  TRY_EXPECT_TRUE(ChequeReminderWindow::instance()->isVisible());
  EXPECT_EQ(m.last(), kReminderQuestion);
  EXPECT_TRUE(timer.timer()->isActive());
  delete ChequeReminderWindow::instance();

  // No: the window all the same, then no more checks.
  m.expect(kReminderQuestion, MR_NO);
  TRY_ASSERT_NE(ChequeReminderWindow::instance(), nullptr);
  TRY_EXPECT_FALSE(timer.timer()->isActive());
  const int after = ticks;
  QTest::qWait(200);
  EXPECT_EQ(ticks, after);

  // Saved again with the automatic reminder on: it checks again (no tick
  // comes before the switch below).
  timer.setIntervals(600000, 600000);
  ChequeReminderWindow* w = ChequeReminderWindow::instance();
  focusOn(w->btnReport);
  pressKey(Qt::Key_Space);
  TRY_EXPECT_TRUE(timer.timer()->isActive());
  delete w;

  // The automatic reminder switched off: the next tick stops the check.
  setAutomatic(false);
  timer.setIntervals(20, 60);
  TRY_EXPECT_FALSE(timer.timer()->isActive());
  EXPECT_EQ(ChequeReminderWindow::instance(), nullptr);
}

TEST_P(ReminderOpeningWindowsTest, TheMainWindowsCheckWaitsUntilTheDialogTheUserTypesInHasClosed) {
  ChequeReminderTimer timer(*host, [] { return true; });
  int ticks = 0;
  QObject::connect(timer.timer(), &QTimer::timeout, [&ticks] { ++ticks; });
  timer.setIntervals(20, 600000);
  ScriptedMessages m;  // a question while the voucher is open fails the test
  setAutomatic(true);
  postCheque(false, 100, kAli, kToday);

  onNextModal([&](QWidget* w) {
    auto* voucher = qobject_cast<VoucherDialog*>(w);
    ASSERT_NE(voucher, nullptr);
    focusOn(voucher->Mablagh);
    timer.setRunning(true);
    typeText(QStringLiteral("12"));
    waitTicks(ticks, 3);
    // Nothing came over the voucher: the keys still go to its amount.
    EXPECT_TRUE(m.shown().isEmpty());
    EXPECT_EQ(ChequeReminderWindow::instance(), nullptr);
    typeText(QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), voucher->Mablagh);
    EXPECT_EQ(voucher->Mablagh->text(), QStringLiteral("125"));
    EXPECT_TRUE(voucher->isVisible());
    // Escape closes the voucher; then the question and the window come.
    m.expect(kReminderQuestion, MR_YES);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(askSettlementVoucher(ctx(), false, QStringLiteral("تسویه"), std::nullopt, host.get()).has_value());
  TRY_ASSERT_NE(ChequeReminderWindow::instance(), nullptr);
  TRY_EXPECT_TRUE(ChequeReminderWindow::instance()->isVisible());
  EXPECT_EQ(m.shown(), QStringList{kReminderQuestion});
  timer.setRunning(false);
}

// The reminder, kept on top of the other windows, steps back for a dialog
// opened while it shows, which the window system then puts over it; once the
// dialog has closed it is on top again.
TEST_P(ReminderOpeningWindowsTest, TheReminderStepsBackForADialogOpenedWhileItShows) {
  host->action(QStringLiteral("actCheckReminder"))->trigger();
  ChequeReminderWindow* w = ChequeReminderWindow::instance();
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  ASSERT_NE(w->windowHandle(), nullptr);
  const auto onTop = [w] { return w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
  EXPECT_TRUE(onTop());

  onNextModal([&](QWidget* voucher) {
    ASSERT_NE(qobject_cast<VoucherDialog*>(voucher), nullptr);
    // The window system is told before the dialog is mapped.
    EXPECT_FALSE(onTop());
    EXPECT_TRUE(w->isVisible());
    pressKey(Qt::Key_Escape);
  });
  askSettlementVoucher(ctx(), false, QStringLiteral("تسویه"), std::nullopt, host.get());
  TRY_EXPECT_TRUE(onTop());
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_P(ReminderOpeningWindowsTest, OpeningChequesArePostedOnTheCapitalAccountOneAfterTheOther) {
  db().exec(planted, QStringLiteral("DELETE FROM mashkhas2 WHERE esm=?"), {words::personCapital()});
  const int journal = count(QStringLiteral("sandoogh"));
  OpeningChequesWindow window(ctx(), host.get());
  window.show();
  // The capital account is made when missing.
  EXPECT_EQ(count(QStringLiteral("mashkhas2"), QStringLiteral("esm=?"), {words::personCapital()}), 1);
  const int journalAfterCapital = count(QStringLiteral("sandoogh"));
  EXPECT_GE(journalAfterCapital, journal);

  bool typed = false;
  onNextModal([&typed](QWidget* dialog) {
    auto* d = qobject_cast<ChequeDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), chqtext::receiveChequeCaption() + words::personCapital());
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->tarikhch);
    pressKey(Qt::Key_Q);
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->Bank);
    typeAndEnter(QStringLiteral("سامان"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->shoomarehch);
    typeAndEnter(QStringLiteral("1111"));
    typeAndEnter(QStringLiteral("اول دوره"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->shomarehhesab);
    typeAndEnter(QStringLiteral("9-9"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->mablaghch);
    // Enter in the amount saves the cheque.
    typeAndEnter(QStringLiteral("500"));
    typed = true;
  });
  focusOn(window.btnReceived);
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(typed);
  const QString capital = words::personCapital();
  EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("esmcode=? AND status=? AND kind=? AND ashkhas_table=?"),
                  {capital, words::chequeNotPassed(), words::received(), words::ledgerCapital()}),
            1);
  EXPECT_EQ(count(QStringLiteral("ashkhas2"), QStringLiteral("esmcode=? AND kind='c'"), {capital}), 1);
  EXPECT_DOUBLE_EQ(balance(capital, QStringLiteral("mashkhas2")), -500);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), journalAfterCapital + 2);
  EXPECT_TRUE(window.isVisible());

  // A paid one right after, without leaving the window.
  typed = false;
  onNextModal([&typed](QWidget* dialog) {
    auto* d = qobject_cast<ChequeDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), chqtext::payChequeCaption() + words::personCapital());
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->tarikhch);
    pressKey(Qt::Key_Q);
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->Bank);
    typeAndEnter(kMellat);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->shoomarehch);
    d->shoomarehch->selectAll();
    typeAndEnter(QStringLiteral("2222"));
    typeAndEnter(QStringLiteral("اول دوره"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->mablaghch);
    // Enter in the amount saves the cheque.
    typeAndEnter(QStringLiteral("300"));
    typed = true;
  });
  focusOn(window.btnPaid);
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(typed);
  EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("esmcode=? AND kind=? AND status=?"),
                  {capital, words::paid(), words::chequeNotPassed()}),
            1);
  EXPECT_EQ(count(QStringLiteral("ashkhas2"), QStringLiteral("esmcode=? AND kind='c'"), {capital}), 2);
  EXPECT_DOUBLE_EQ(balance(capital, QStringLiteral("mashkhas2")), -500 + 300);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), journalAfterCapital + 4);
}

TEST_P(ReminderOpeningWindowsTest, OpeningChequesAreRefusedToOthersAndInALaterYearByTheServiceItself) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString refusal;
  };
  const QList<Case> cases = {
      {"another user",
       [] { Session::instance().logIn(QStringLiteral("clerk"), fullRights()); },
       openingtext::administratorOnly()},
      {"a later fiscal year",
       [this] {
         Session::instance().logIn(sessiontext::administrator(), fullRights());
         FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"),
                                     QStringLiteral("1"));
         db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = CASE WHEN yearName=? THEN 1 ELSE 0 END"),
                   {QStringLiteral("1404")});
       },
       openingtext::firstYearOnly()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const int cheques = count(QStringLiteral("checkk"));
    {
      // The action stops before the window.
      ScriptedMessages m;
      host->action(QStringLiteral("actPreChecks"))->trigger();
      EXPECT_EQ(m.last(), c.refusal);
    }
    {
      // A window already open refuses the entry too: no cheque dialog opens.
      OpeningChequesWindow window(ctx(), host.get());
      ScriptedMessages m;
      EXPECT_FALSE(window.enterCheque(true));
      EXPECT_EQ(m.last(), c.refusal);
    }
    EXPECT_EQ(count(QStringLiteral("checkk")), cheques);
  }
}

INSTANTIATE_ENGINES(ReminderOpeningWindowsTest);

}  // namespace
