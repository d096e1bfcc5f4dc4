// The SMS windows offscreen on a main window with the persons installed,
// against a local gateway that records every request: the actions' rights and
// the SMS switch, the persons list handing its rows to the SMS window, the
// group send, closing while sending, the settings page, the credit, and the
// member lists with their send.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "books/rights.h"
#include "books/startup_settings.h"
#include "foundation/settings/ini_file.h"
#include "persons/persons_list.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/persons_list_window.h"
#include "shell/online_service.h"
#include "shell/shell_texts.h"
#include "shell/sms.h"
#include "shell/sms_members.h"
#include "shell/sms_texts.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/sms_member_windows.h"
#include "shell/ui/sms_send_window.h"
#include "support/fake_http_server.h"
#include "support/scripted_messages.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

using namespace smstext;

namespace {

// Every right; with or without the SMS right.
Rights smsRights(bool sms = true) {
  // The insert replaces whatever value the full set holds under this key, so smsRights(false)
  // still grants the other rights and a refusal can be traced to this one.
  Rights r = fullRights();
  r.insert(QStringLiteral("b1"), sms);
  return r;
}

// Each test gets a new fixture: SetUp points the SMS account at the local server, the test plants
// its persons, lists and members, then builds the main window and drives the real widgets. What
// was sent is read back from the server's recorded requests, and what was stored is read back
// through the load functions.
class SmsWindowsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A skip in the base SetUp returns only from that function. Without this check the lines below
    // would go on and write settings for a fixture that was not set up.
    if (IsSkipped()) return;
    const QString ini = dataPath(QStringLiteral("messConfig.ini"));
    IniFile::write(ini, QStringLiteral("acc"), QStringLiteral("send"), server.url(QStringLiteral("API/SendSms.ashx")));
    IniFile::write(ini, QStringLiteral("acc"), QStringLiteral("credit"), server.url(QStringLiteral("API/GetCredit.ashx")));
    IniFile::write(ini, QStringLiteral("acc"), QStringLiteral("user"), QStringLiteral("shop"));
    // The ampersand is deliberate: put into a query string unescaped, it would end the password
    // after the first letter. The persons test decodes the password from each request and expects
    // it whole.
    IniFile::write(ini, QStringLiteral("acc"), QStringLiteral("pass"), QStringLiteral("s&cret"));
    IniFile::write(ini, QStringLiteral("acc"), QStringLiteral("from"), QStringLiteral("3000"));
    // The default answer to a send. A test can route the same path again later to replace it, as
    // the closing test does with a delayed answer.
    server.route(QStringLiteral("API/SendSms.ashx"), "5001");
    // The connectivity test of the SMS window asks this server.
    IniFile::write(dataPath(QStringLiteral("webService.ini")), QStringLiteral("general"), QStringLiteral("address"),
                   server.base());
    // Keep this after the write of webService.ini, so that the local server's address is already
    // in the file when the addresses are set up.
    initializeOnlineAddresses(false);
  }
  // Plants a person directly in the table, so the phone can be free text holding several numbers,
  // a landline or nothing. The balance is signed: -20 comes out in the message as 20 rials in the
  // person's credit. Codes count up from 101 within a test.
  void person(const QString& name, const QString& phone, double balance, const QString& notes = QString()) {
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, phone, address, gooroh, tozihat, tarikh) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {++code_, name, balance, phone, QString(), QStringLiteral("ـ همه ـ"), notes,
               QStringLiteral("1403/01/01-10:00:00")});
  }
  // The main window with SMS on and the persons installed, for a user
  // holding the SMS right.
  MainWindow& smsMainWindow() {
    // The switch and the login come before the main window and the persons, so that everything
    // installed afterwards finds SMS on and the right granted.
    startupSettings().useSMS = true;
    logInAs(QStringLiteral("فروشنده"), smsRights());
    MainWindow& w = mainWindow();
    installPersons(w);
    return w;
  }
  // The pointer is dereferenced unchecked, so call smsMainWindow() first, as the tests here do.
  // Closing the window only hides it, so a reference taken once stays good across a close and a
  // reopening.
  SmsSendWindow& smsWindow() { return *SmsSendWindow::instance(); }
  // Saves a list under key 0, which stands for a new one, and returns the key it was given. That
  // key is what member() needs to attach a member to the list.
  qint64 smsList(const QString& name) {
    ScriptedMessages m;
    return *saveSmsList(db(), SmsList{0, name, QString()});
  }
  // The list argument must be a key returned by smsList(), since the member window filters by it
  // and deleting a list removes the members carrying it.
  void member(const QString& name, const QString& mobiles, qint64 list) {
    SmsMember m;
    m.memName = name;
    m.memMobiles = mobiles;
    m.listKey = list;
    writeSmsMember(db(), m);
  }
  FakeHttpServer server;
  int code_ = 100;
};

}  // namespace

// Covers the order of the checks: first the right, then the switch, and only then the window. Each
// stage also checks that a refused or declined action has created no members window.
TEST_P(SmsWindowsTest, TheActionsAskForTheRightAndOfferToSwitchSmsOn) {
  startupSettings().useSMS = false;
  logInAs(QStringLiteral("فروشنده"), noRights());
  MainWindow& w = mainWindow();
  ScriptedMessages messages;
  // SMS is off and the right is missing as well, yet the message is the refusal and not the offer
  // to switch on, so the right has to be tested first.
  for (const char* name : {"Action18", "Action19"}) {
    w.action(QLatin1String(name))->trigger();
    EXPECT_EQ(messages.last(), shelltext::smsRefused()) << name;
  }
  EXPECT_EQ(SmsMembersWindow::instance(), nullptr);
  EXPECT_EQ(w.action(QStringLiteral("Action18"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));

  logInAs(QStringLiteral("فروشنده"), smsRights());
  // Answering no leaves both the switch and the window untouched. Answering yes below sets the
  // switch, ticks its menu action and opens the window within the same trigger, with no second
  // click.
  messages.expect(enableAsk(), MR_NO);
  w.action(QStringLiteral("Action18"))->trigger();
  EXPECT_EQ(SmsMembersWindow::instance(), nullptr);
  EXPECT_FALSE(startupSettings().useSMS);
  messages.expect(enableAsk(), MR_YES);
  w.action(QStringLiteral("Action18"))->trigger();
  EXPECT_TRUE(startupSettings().useSMS);
  EXPECT_TRUE(w.action(QStringLiteral("actActiveSms"))->isChecked());
  ASSERT_NE(SmsMembersWindow::instance(), nullptr);
  TRY_EXPECT_TRUE(SmsMembersWindow::instance()->isVisible());
  EXPECT_EQ(SmsMembersWindow::instance()->windowTitle(), membersCaption());
  // With the right and the switch both in place, this action answers with a hint rather than with
  // the refusal seen above.
  w.action(QStringLiteral("Action19"))->trigger();
  EXPECT_EQ(messages.last(), personsHint());
}

TEST_P(SmsWindowsTest, ThePersonsListShowsSmsOnlyWithTheSwitchAndTheRight) {
  struct Case {
    bool useSms;
    bool right;
  };
  mainWindow();
  installPersons(*form);
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    // Switch and rights are changed before the action is triggered, because the button's state is
    // checked on the list that this trigger brings up.
    startupSettings().useSMS = c.useSms;
    logInAs(QStringLiteral("فروشنده"), smsRights(c.right));
    form->action(QStringLiteral("actpersons"))->trigger();
    // Carries out pending deleteLater() calls at once, so that instance() below cannot return a
    // list window from the previous round that is only waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PersonsListWindow* list = PersonsListWindow::instance();
    ASSERT_NE(list, nullptr);
    // isHidden() reads the button's own state. isVisible() would also be false when a parent is
    // hidden, and the button sits in a pane that the next test has to open with showPane().
    TRY_EXPECT_EQ(!list->btnSms->isHidden(), c.useSms && c.right) << c.useSms << c.right;
  }
  // Reached by its key all the same, the send refuses a user without the right.
  ScriptedMessages messages;
  // The last round left SMS on and the right missing, so both refusals below come from the right
  // alone and not from the switch.
  PersonsListWindow::instance()->smsToPersons();
  EXPECT_EQ(messages.last(), shelltext::smsRefused());
  PersonsListWindow::instance()->smsToList();
  EXPECT_EQ(messages.last(), shelltext::smsRefused());
  EXPECT_EQ(SmsMembersWindow::instance(), nullptr);
}

// The three persons cover the ways a number is found: two mobiles in one phone field, a landline
// only, and an empty phone with a mobile in the notes. Three persons therefore give two requests.
TEST_P(SmsWindowsTest, ThePersonsListHandsItsRowsToTheSmsWindowWhichSendsEachItsText) {
  person(QStringLiteral("علی"), QStringLiteral("09121234567 و 09351234567"), 1500);
  person(QStringLiteral("بی شماره"), QStringLiteral("021-88888888"), 0);
  person(QStringLiteral("مینا"), QString(), -20, QStringLiteral("همراه 09127654321"));
  MainWindow& w = smsMainWindow();
  ScriptedMessages messages;
  w.action(QStringLiteral("actpersons"))->trigger();
  PersonsListWindow* list = PersonsListWindow::instance();
  ASSERT_NE(list, nullptr);
  list->showPane();
  TRY_ASSERT_TRUE(list->btnSms->isVisible());

  messages.expect(allRowsAsk(), MR_YES);
  pressButton(list->btnSms);
  SmsSendWindow& sms = smsWindow();
  TRY_ASSERT_TRUE(sms.isVisible());
  EXPECT_EQ(sms.PageControl1->currentWidget(), sms.sheetPersons);
  EXPECT_TRUE(sms.btnBalance->isVisible());
  EXPECT_EQ(sms.btnGroupSend->text(), personsSendButton());
  // All rows are handed over, including the person without a mobile, who is dropped only during
  // the send.
  ASSERT_EQ(sms.sender().list()->count(), list->model()->rowCount());
  EXPECT_EQ(sms.edtPass->echoMode(), QLineEdit::Password);

  // The button fills in a template whose bracketed fields are replaced for each person at sending
  // time; the memo itself keeps the brackets.
  pressButton(sms.btnBalance);
  EXPECT_EQ(sms.Memo1->toPlainText(), QStringLiteral("با سلام،\nجناب آقای [اسم] مانده حساب شما\n[مانده]\nمی باشد. حسابداری دفتر"));
  pressButton(sms.btnGroupSend);
  const QList<FakeRequest> sent = server.requestsTo(QStringLiteral("API/SendSms.ashx"));
  // One request per person, not per number: the first person's two mobiles travel together, joined
  // by a comma and without their leading zeros. The landline produces no request.
  ASSERT_EQ(sent.size(), 2);
  QStringList to;
  for (const FakeRequest& r : sent) to << r.query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
  EXPECT_TRUE(to.contains(QStringLiteral("9121234567,9351234567")));
  EXPECT_TRUE(to.contains(QStringLiteral("9127654321")));
  for (const FakeRequest& r : sent)
    EXPECT_EQ(r.query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("s&cret"));
  // The order of the requests follows the list, which the test does not fix, so the right request
  // is picked by its number.
  const FakeRequest& mina = to.first() == QStringLiteral("9127654321") ? sent.first() : sent.last();
  // The balance of -20 is written without its sign, as 20 rials with the word for credit, and the
  // line breaks of the memo go out as CR LF.
  EXPECT_TRUE(mina.query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded)
                  .contains(QStringLiteral("جناب آقای مینا مانده حساب شما\r\n20 ریال بستانکار")));
  EXPECT_EQ(sms.memstatus->toPlainText(), sendStart() + QLatin1Char('\n') + sendEnd());
  EXPECT_EQ(sms.lblinfo->text(), sendDone());
  // Progress counts the rows handed over, not the requests, so it reaches the end although one
  // person was skipped.
  EXPECT_EQ(sms.pg->value(), list->model()->rowCount());
  // The status is 1 once the send is over; the next test reads 2 in the middle of one.
  EXPECT_EQ(sms.smsStatus(), 1);

  // While the window is open the list refuses to hand over another list.
  pressButton(list->btnSms);
  EXPECT_EQ(messages.last(), windowOpen());
  // Closing hides it and keeps the text.
  sms.close();
  TRY_EXPECT_FALSE(sms.isVisible());
  EXPECT_EQ(SmsSendWindow::instance(), &sms);
  bool present = false;
  // The stored text still holds the placeholder, so it is the template that is kept and not the
  // last person's finished message.
  EXPECT_TRUE(loadSmsText(&present).contains(QStringLiteral("[مانده]")));
}

TEST_P(SmsWindowsTest, ClosingWhileSendingMinimisesAndTheSecondSendIsRefused) {
  person(QStringLiteral("علی"), QStringLiteral("09121234567"), 0);
  person(QStringLiteral("مینا"), QStringLiteral("09351234567"), 0);
  MainWindow& w = smsMainWindow();
  ScriptedMessages messages;
  w.action(QStringLiteral("actpersons"))->trigger();
  PersonsListWindow* list = PersonsListWindow::instance();
  ASSERT_NE(list, nullptr);
  messages.expect(allRowsAsk(), MR_YES);
  list->smsToPersons();
  SmsSendWindow& sms = smsWindow();
  TRY_ASSERT_TRUE(sms.isVisible());
  FakeRoute slow;
  slow.body = "5001";
  // The first answer takes 300 ms and the timer below fires after 100 ms, so its body runs while
  // the first request is still waiting.
  slow.delayMs = 300;
  server.route(QStringLiteral("API/SendSms.ashx"), slow);
  // The starting values are the opposite of what is expected, so the checks fail if the timer body
  // never runs.
  bool closed = true;
  int statusInside = 0;
  // This fires only because groupSend() keeps handling events while it waits. The captured locals
  // are still alive then, as groupSend() has not returned.
  QTimer::singleShot(100, &sms, [&] {
    statusInside = sms.smsStatus();
    closed = sms.close();
    sms.btnGroupSend->click();
    list->smsToPersons();
  });
  sms.groupSend();
  EXPECT_EQ(statusInside, 2);
  EXPECT_FALSE(closed);
  // Several messages follow one another during the send, so each is looked up with wasShown();
  // last() would see only the final one.
  EXPECT_TRUE(messages.wasShown(closeRefused()));
  EXPECT_TRUE(messages.wasShown(busyNoAction()));
  EXPECT_TRUE(messages.wasShown(busyWait()));
  EXPECT_TRUE(sms.isVisible());
  EXPECT_TRUE(sms.btnMaximise->isVisible());
  EXPECT_FALSE(sms.PageControl1->isVisible());
  // Two persons, two requests: the click and the second hand-over made during the send added
  // nothing.
  EXPECT_EQ(server.requestsTo(QStringLiteral("API/SendSms.ashx")).size(), 2);
  pressButton(sms.btnMaximise);
  EXPECT_TRUE(sms.PageControl1->isVisible());
  EXPECT_FALSE(sms.btnMaximise->isVisible());
}

TEST_P(SmsWindowsTest, TheSettingsPageAndTheCredit) {
  smsMainWindow();
  SmsSendWindow& sms = smsWindow();
  sms.showFor(true);
  TRY_ASSERT_TRUE(sms.isVisible());
  sms.PageControl1->setCurrentWidget(sms.sheetPref);
  focusOn(sms.edtFrom);
  sms.edtFrom->clear();
  // Typed in Persian digits and expected back in Latin ones, both in the field and in the stored
  // account.
  typeText(QStringLiteral("۳۰۰۰۱۲"));
  focusOn(sms.memPrefixes);
  sms.memPrefixes->clear();
  // Four lines are typed: 912 with a leading space, 912 in Persian digits, an empty line and 935.
  // Trimming, converting the digits and dropping blanks and repeats leaves 912 and 935, in the
  // store and on the page.
  typeText(QStringLiteral(" 912"));
  pressKey(Qt::Key_Return);
  typeText(QStringLiteral("۹۱۲"));
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_Return);
  typeText(QStringLiteral("935"));
  ScriptedMessages messages;
  pressButton(sms.BitBtn2);
  EXPECT_EQ(sms.edtFrom->text(), QStringLiteral("300012"));
  EXPECT_EQ(loadSmsAccount().from, QStringLiteral("300012"));
  EXPECT_EQ(loadSmsAccount().pass, QStringLiteral("s&cret"));
  bool present = false;
  EXPECT_EQ(loadSmsPrefixes(&present), (QStringList{QStringLiteral("912"), QStringLiteral("935")}));
  EXPECT_EQ(sms.prefixLines(), (QStringList{QStringLiteral("912"), QStringLiteral("935")}));
  EXPECT_EQ(sms.edtPass->echoMode(), QLineEdit::Password);

  // The same button is pressed against two answers. A reply of -1 is shown as a wrong user name or
  // password, while 125 is shown as the number of messages that can still be sent.
  server.route(QStringLiteral("API/GetCredit.ashx"), "-1");
  pressButton(sms.BitBtn1);
  EXPECT_EQ(sms.edtCredit->text(), QStringLiteral("نام کاربری یا رمز عبور صحیح نمی باشد"));
  server.route(QStringLiteral("API/GetCredit.ashx"), "125");
  pressButton(sms.BitBtn1);
  EXPECT_EQ(sms.edtCredit->text(), QStringLiteral("شما می توانید 125 عدد پیامک ارسال نمایید"));
  sms.close();
}

// The lists' window shows a name of 50 characters whole, beside its
// description, in the list's font.
TEST_P(SmsWindowsTest, TheListsWindowShowsLongNamesWhole) {
  const QString name = QStringLiteral("مشتریان دائمی شعبه مرکزی و نمایندگی های شهرستان ها");
  // Guards the test data: a longer name would go beyond the length the window has to show whole.
  ASSERT_LE(name.size(), 50);
  smsList(name);
  SmsListsDialog lists(db());
  showActive(&lists);
  ASSERT_EQ(lists.grid->rowCount(), 1);
  ASSERT_EQ(lists.grid->item(0, 1)->text(), name);
  TRY_EXPECT_TRUE(showsWholeText(lists.grid, 0, 1));
  EXPECT_TRUE(drawsWholeText(lists.grid, 0, 1));
}

TEST_P(SmsWindowsTest, TheMemberWindowFiltersOneListAndSendsToAllOrTheSelectedMembers) {
  const qint64 friends = smsList(QStringLiteral("دوستان"));
  const qint64 clients = smsList(QStringLiteral("مشتریان"));
  member(QStringLiteral("آرش"), QStringLiteral("09121111111"), friends);
  member(QStringLiteral("بهار"), QStringLiteral("09122222222"), friends);
  member(QStringLiteral("پویا"), QStringLiteral("09123333333"), clients);
  MainWindow& w = smsMainWindow();
  ScriptedMessages messages;
  w.action(QStringLiteral("Action18"))->trigger();
  SmsMembersWindow* members = SmsMembersWindow::instance();
  ASSERT_NE(members, nullptr);
  TRY_ASSERT_TRUE(members->isVisible());
  EXPECT_EQ(members->model()->rowCount(), 3);
  EXPECT_FALSE(members->DBLookupComboBox1->isEnabled());
  EXPECT_EQ(members->CmbSearch->currentText(), memberNameTitle());

  // One list: ticked, a list chosen, Enter.
  pressButton(members->CheckBox1);
  // Ticking the box enables the list choice and moves the focus to it. The Enter below goes to the
  // focused widget, so the test must wait for this.
  TRY_ASSERT_EQ(QApplication::focusWidget(), members->DBLookupComboBox1);
  members->DBLookupComboBox1->setCurrentIndex(members->DBLookupComboBox1->findText(QStringLiteral("دوستان")));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(members->model()->rowCount(), 2);
  // Applying the filter also sets the default list, which is where the inserted member below gets
  // its list from.
  EXPECT_EQ(defaultSmsListKey(), friends);

  // A member inserted in the grid gets that list.
  pressButton(members->nav.insert);
  // The filter leaves rows 0 and 1, so the new member is edited in row 2, after them.
  const int row = members->model()->editRow();
  ASSERT_EQ(row, 2);
  EXPECT_EQ(members->model()->cellText(row, kSmListName), QStringLiteral("دوستان"));
  // Typed into the grid: the name, then the next column.
  typeText(QStringLiteral("تینا"));
  pressKey(Qt::Key_Tab);
  typeText(QStringLiteral("09124444444"));
  pressButton(members->nav.post);
  EXPECT_FALSE(members->model()->isEditing());
  EXPECT_EQ(loadSmsMembers(db(), friends).size(), 3);

  // The search keeps the matching members.
  focusOn(members->edtsearch);
  typeText(QStringLiteral("بها"));
  // The search narrows the proxy, so rows and selections on screen must be addressed through
  // proxy() and not through model().
  EXPECT_EQ(members->proxy()->rowCount(), 1);
  members->edtsearch->clear();
  EXPECT_EQ(members->proxy()->rowCount(), 3);

  // No and nothing selected: the warning.
  members->DBGrid1->clearSelection();
  messages.expect(allRowsAsk(), MR_NO);
  pressButton(members->BitBtn1);
  EXPECT_EQ(messages.last(), noRowSelected());
  EXPECT_FALSE(smsWindow().isVisible());
  // No with one selected: that one.
  members->DBGrid1->selectionModel()->select(members->proxy()->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  messages.expect(allRowsAsk(), MR_NO);
  pressButton(members->BitBtn1);
  SmsSendWindow& sms = smsWindow();
  TRY_ASSERT_TRUE(sms.isVisible());
  EXPECT_EQ(sms.sender().list()->count(), 1);
  EXPECT_FALSE(sms.btnBalance->isVisible());
  EXPECT_EQ(sms.btnGroupSend->text(), membersSendButton());
  // While the SMS window is open.
  pressButton(members->BitBtn1);
  EXPECT_EQ(messages.last(), windowOpen());
  sms.close();
  TRY_ASSERT_FALSE(sms.isVisible());
  // Yes: every member shown.
  messages.expect(allRowsAsk(), MR_YES);
  pressButton(members->BitBtn1);
  TRY_ASSERT_TRUE(sms.isVisible());
  // Three are the members of the filtered list, with the one just inserted; the member of the
  // other list stays out.
  EXPECT_EQ(sms.sender().list()->count(), 3);
  sms.Memo1->setPlainText(QStringLiteral("سلام [نام شخص]"));
  pressButton(sms.btnGroupSend);
  const QList<FakeRequest> sent = server.requestsTo(QStringLiteral("API/SendSms.ashx"));
  // The server counts over the whole test. Three requests also show that the single member handed
  // over earlier was never sent to, as the window was closed first.
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent.first().query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("سلام آرش"));
  sms.close();

  // Closing the window forgets the list of new members.
  members->close();
  // Unlike the SMS window, this one is destroyed on closing, which may take a moment, hence the
  // retry. The default list then goes back to -1, meaning none.
  TRY_EXPECT_EQ(SmsMembersWindow::instance(), nullptr);
  EXPECT_EQ(defaultSmsListKey(), -1);
}

TEST_P(SmsWindowsTest, TheMemberEditorSavesThroughTheCheckAndTheListEditorDeletesTwiceAsked) {
  const qint64 friends = smsList(QStringLiteral("دوستان"));
  member(QStringLiteral("آرش"), QStringLiteral("09121111111"), friends);
  MainWindow& w = smsMainWindow();
  ScriptedMessages messages;
  w.action(QStringLiteral("Action18"))->trigger();
  SmsMembersWindow* members = SmsMembersWindow::instance();
  ASSERT_NE(members, nullptr);
  TRY_ASSERT_TRUE(members->isVisible());

  // Must be set before the press that opens the editor, because the press does not return until
  // the dialog closes. For the same reason the body has to end by rejecting the dialog.
  onNextModal([&](QWidget* window) {
    auto* editor = qobject_cast<SmsMemberDialog*>(window);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->memName->text(), QStringLiteral("آرش"));
    focusOn(editor->memName);
    // F1 starts a new member and puts the focus back on the name, so what is typed next does not
    // overwrite the member the editor opened on.
    pressKey(Qt::Key_F1);
    TRY_EXPECT_EQ(QApplication::focusWidget(), editor->memName);
    typeText(QStringLiteral("نوید"));
    focusOn(editor->memMobiles);
    // The spaces split the entry into separate numbers, so the message names the first piece,
    // 0912, as the bad one.
    typeText(QStringLiteral("0912 111 1111"));
    pressButton(editor->btnsave);
    EXPECT_EQ(messages.last(), badNumber() + QStringLiteral("0912"));
    editor->memMobiles->clear();
    focusOn(editor->memMobiles);
    // The digits are converted before the comparison, so this equals the first member's number and
    // the duplicate question appears. Yes saves it anyway, in Latin digits.
    typeText(QStringLiteral("۰۹۱۲۱۱۱۱۱۱۱"));
    messages.expect(duplicateAsk(), MR_YES);
    pressButton(editor->btnsave);
    EXPECT_FALSE(members->model()->isEditing());
    editor->reject();
  });
  pressButton(members->BitBtn2);
  QList<SmsMember> stored = loadSmsMembers(db(), std::nullopt);
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored.last().memName, QStringLiteral("نوید"));
  EXPECT_EQ(stored.last().memMobiles, QStringLiteral("09121111111"));

  onNextModal([&](QWidget* window) {
    auto* lists = qobject_cast<SmsListsDialog*>(window);
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->grid->rowCount(), 1);
    // A new list saved once; a list without a name refused; moving on saves.
    pressButton(lists->nav.insert);
    TRY_ASSERT_EQ(QApplication::focusWidget(), lists->edtName);
    typeText(QStringLiteral("همکاران"));
    pressButton(lists->nav.post);
    EXPECT_EQ(loadSmsLists(db()).size(), 2);
    EXPECT_EQ(lists->grid->rowCount(), 2);
    pressButton(lists->nav.insert);
    // The refused save leaves the new list open for editing, so the name typed next belongs to it
    // and moving to the first record saves it.
    pressButton(lists->nav.post);
    EXPECT_EQ(messages.last(), enterListName());
    focusOn(lists->edtName);
    typeText(QStringLiteral("خانواده"));
    pressButton(lists->nav.first);
    EXPECT_EQ(loadSmsLists(db()).size(), 3);
    EXPECT_EQ(lists->edtName->text(), loadSmsLists(db()).first().theName);
    // The first list (by name) goes, asked twice, with its members.
    const SmsList first = loadSmsLists(db()).first();
    ASSERT_EQ(first.theName, QStringLiteral("خانواده"));
    // By name the lists stand as خانواده, دوستان, همکاران. Two steps from the first reach the
    // third, and after its deletion one step reaches the second, so the first is the list that
    // remains.
    pressButton(lists->nav.next);
    pressButton(lists->nav.next);
    ASSERT_EQ(lists->edtName->text(), QStringLiteral("همکاران"));
    // The answers are scripted in the order the questions come: the general one, then the one
    // about the list. Both need a yes before the list is deleted.
    messages.expect(deleteAsk(), MR_YES);
    messages.expect(deleteListAsk(), MR_YES);
    pressButton(lists->nav.remove);
    pressButton(lists->nav.first);
    pressButton(lists->nav.next);
    ASSERT_EQ(lists->edtName->text(), QStringLiteral("دوستان"));
    messages.expect(deleteAsk(), MR_YES);
    messages.expect(deleteListAsk(), MR_YES);
    pressButton(lists->nav.remove);
    EXPECT_EQ(lists->grid->rowCount(), 1);
    lists->reject();
  });
  pressButton(members->BitBtn3);
  ASSERT_EQ(loadSmsLists(db()).size(), 1);
  EXPECT_EQ(loadSmsLists(db()).first().theName, QStringLiteral("خانواده"));
  // The new member went to the list the editor's list box showed when it was
  // left; both went with their list.
  EXPECT_TRUE(loadSmsMembers(db(), std::nullopt).isEmpty());
  members->close();
}

// The tests above are parameterised, so without this line googletest would have no instances of
// them to run.
INSTANTIATE_ENGINES(SmsWindowsTest);
