// Short messages: the numbers found by the prefixes, the text as the gateway
// takes it, the placeholders of a personal text, the settings files, and the
// sender against a local gateway that records every request.

#include <gtest/gtest.h>

#include <QFile>

#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "persons/persons_list.h"
#include "shell/shell_texts.h"
#include "shell/sms.h"
#include "shell/sms_texts.h"
#include "support/fake_http_server.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"

using namespace smstext;

namespace {

// A persons-list row: name, phone, balance, address and notes; the other
// columns as the list shows them.
QStringList personRow(const QString& name, const QString& phone, const QString& balance,
                      const QString& address = QString(), const QString& notes = QString()) {
  // Twelve columns, which placeholders count from 1: [5] is the balance, [7] the name, and [13] is
  // past the end. The fixed "7" in the eighth column is the person's code.
  return {QStringLiteral("0"), address, QStringLiteral("ـ همه ـ"), phone, balance, QStringLiteral("1403/01/01"),
          name, QStringLiteral("7"), QStringLiteral("1"), notes, QString(), QString()};
}

// Made on the heap because SmsSender::setList takes the list over; the placeholder names are those
// of the persons list, in the order of personRow's columns.
std::unique_ptr<PersonSmsRecipients> persons(const QList<QStringList>& rows) {
  return std::make_unique<PersonSmsRecipients>(personsPlaceholderNames(), rows);
}

// The gateway at the test's server, an account with a password that would cut
// a request written as it stands, and a user holding the SMS right.
class SmsSenderTest : public ::testing::Test {
 protected:
  // The session is one object for the whole program, so the login made here is undone in TearDown.
  // Without the right b1 the sender refuses group send, test send and credit.
  void SetUp() override {
    Rights rights = noRights();
    rights.insert(QStringLiteral("b1"), true);
    Session::instance().logIn(QStringLiteral("فروشنده"), rights);
    // Both addresses point at the local server, so no test here reaches a real gateway.
    account.sendUrl = server.url(QStringLiteral("API/SendSms.ashx"));
    account.creditUrl = server.url(QStringLiteral("API/GetCredit.ashx"));
    account.user = QStringLiteral("shop");
    // Unencoded in a query, & would start another parameter, # would end the query, and + could be
    // read as a blank.
    account.pass = QStringLiteral("p&w#1 +");
    account.from = QStringLiteral("3000123");
    sender.account() = account;
    sender.setPrefixes({QStringLiteral("912"), QStringLiteral("935")});
  }
  void TearDown() override { Session::instance().reset(); }

  // The hooks hold this fixture's address and fill its status list. Because a send calls
  // clearStatus first, status holds the lines of the latest send. No progress hook is set here;
  // tests that must step in between two recipients add one.
  SmsSendHooks recording() {
    SmsSendHooks hooks;
    hooks.clearStatus = [this] { status.clear(); };
    hooks.statusLine = [this](const QString& line) { status << line; };
    return hooks;
  }

  // Declared first, so the data folder is in place before the sender is made and goes away after
  // it.
  TempDataFolder folder;
  FakeHttpServer server;
  SmsAccount account;
  SmsSender sender;
  QStringList status;
};

}  // namespace

TEST(SmsNumbers, ExtractMobilesFindsTenContiguousDigitsAfterEachPrefix) {
  struct Case {
    QString text;
    QString prefix;
    QString expected;
  };
  // A number is the prefix and the seven digits directly behind it, given without the leading 0.
  // In 9129121234567 the prefix at the start takes 9121234 as its seven digits, giving 9129121234;
  // the second 912 lies inside that number and starts none of its own, and the 567 left over holds
  // no prefix.
  const Case cases[] = {
      {QStringLiteral("09121234567, 09351234567"), QStringLiteral("912"), QStringLiteral("9121234567")},
      {QStringLiteral("09121234567, 09351234567"), QStringLiteral("935"), QStringLiteral("9351234567")},
      {QStringLiteral("0912 123 4567"), QStringLiteral("912"), QString()},
      // Four digits after the prefix: nothing there, and the search goes on
      // three characters further, where the prefix starts a whole number.
      {QStringLiteral("9121234 9120000000"), QStringLiteral("912"), QStringLiteral("9120000000")},
      {QStringLiteral("9129121234567"), QStringLiteral("912"), QStringLiteral("9129121234")},
      {QStringLiteral("9121234"), QStringLiteral("912"), QString()},
      {QStringLiteral("09121111111-09122222222"), QStringLiteral("912"), QStringLiteral("9121111111,9122222222")},
  };
  for (const Case& c : cases) EXPECT_EQ(extractMobiles(c.text, c.prefix), c.expected) << c.text.toStdString();
  // The numbers found for the several prefixes come back as one list joined by commas, the form
  // the gateway request takes them in.
  EXPECT_EQ(findMobiles(QStringLiteral("09121234567, 09351234567"), {QStringLiteral("912"), QStringLiteral("935")}),
            QStringLiteral("9121234567,9351234567"));
  // A blank behind the prefix breaks the run of digits, so a number typed in groups is not found
  // at all.
  EXPECT_EQ(findMobiles(QStringLiteral("0912 123 4567"), {QStringLiteral("912"), QStringLiteral("935")}), QString());
}

TEST(SmsNumbers, MessageTextIsEncodedAsTheGatewayTakesIt) {
  struct Case {
    QString text;
    QByteArray expected;
  };
  // Each line end becomes CR LF, whether it was written \n or \r\n. "x\n\n" splits into x and two
  // empty lines; dropping the last leaves x and one empty line, hence a single %0D%0A. Letters
  // outside ASCII go as the percent codes of their UTF-8 bytes, while = ? / , ; : stay as they
  // are.
  const Case cases[] = {
      {QStringLiteral("A & B"), "A%20%26%20B"},
      {QStringLiteral("x\ny"), "x%0D%0Ay"},
      {QStringLiteral("x\r\ny"), "x%0D%0Ay"},
      {QStringLiteral("x\ny\n"), "x%0D%0Ay"},  // a last empty line is dropped
      {QStringLiteral("x\n\n"), "x%0D%0A"},     // only the last one
      {QStringLiteral("سلام"), "%D8%B3%D9%84%D8%A7%D9%85"},
      {QStringLiteral("a+b#c%d[e]\"`*<>{}|\\^"), "a%2Bb%23c%25d%5Be%5D%22%60%2A%3C%3E%7B%7D%7C%5C%5E"},
      {QStringLiteral("1=2?/,;:"), "1=2?/,;:"},
  };
  for (const Case& c : cases) EXPECT_EQ(encodeMessageText(c.text), c.expected) << c.text.toStdString();
}

TEST(SmsNumbers, PrefixLinesAreCleanedAndCounted) {
  // Blanks around a prefix are cut, then empty and repeated ones are dropped; the others keep
  // their order.
  EXPECT_EQ(cleanPrefixes({QStringLiteral(" 912"), QStringLiteral("912"), QString(), QStringLiteral("935"),
                           QStringLiteral("  ")}),
            (QStringList{QStringLiteral("912"), QStringLiteral("935")}));
  EXPECT_EQ(defaultSmsPrefixes().size(), 18);
  EXPECT_EQ(defaultSmsPrefixes().first(), QStringLiteral("911"));
  EXPECT_EQ(defaultSmsPrefixes().last(), QStringLiteral("938"));
  // Four letters and a line end counted as two, since it is sent as CR LF.
  EXPECT_EQ(smsCharacterCount(QStringLiteral("ab\ncd")), 6);
}

TEST(SmsRecipientList, PlaceholdersAreFilledFromTheCurrentRowOnce) {
  struct Case {
    QString message;
    QString balance;
    QString expected;
  };
  const QString bad = badPlaceholder();
  // The balance placeholder by name adds words: above zero the currency and "debtor", below zero
  // the amount without its minus and "creditor", at zero the bare 0. By number, as in [5], the
  // cell comes as it stands: 250. Numbers may be in Persian digits but must lie from 1 to 12;
  // 99999999999, too large for a 32-bit int, is answered like the others outside that range. An
  // opening bracket that is not closed is ordinary text.
  const Case cases[] = {
      {QStringLiteral("[مانده]"), QStringLiteral("1500"), QStringLiteral("1500 ریال بدهکار")},
      {QStringLiteral("[مانده]"), QStringLiteral("-1500"), QStringLiteral("1500 ریال بستانکار")},
      {QStringLiteral("[مانده]"), QStringLiteral("-1,500"), QStringLiteral("1,500 ریال بستانکار")},
      {QStringLiteral("[مانده]"), QStringLiteral("0"), QStringLiteral("0")},
      {QStringLiteral("آقای [اسم] عزیز"), QStringLiteral("0"), QStringLiteral("آقای علی عزیز")},
      {QStringLiteral("[0]"), QStringLiteral("0"), bad},
      {QStringLiteral("[13]"), QStringLiteral("0"), bad},
      {QStringLiteral("[99999999999]"), QStringLiteral("0"), bad},
      {QStringLiteral("[نام پدر]"), QStringLiteral("0"), bad},
      {QStringLiteral("[7]/[5]"), QStringLiteral("250"), QStringLiteral("علی/250")},
      {QStringLiteral("[۷]"), QStringLiteral("0"), QStringLiteral("علی")},
      {QStringLiteral("[TOZIHAT]"), QStringLiteral("0"), QStringLiteral("مشتری قدیمی")},
      {QStringLiteral("بدون [بسته شدن"), QStringLiteral("0"), QStringLiteral("بدون [بسته شدن")},
  };
  for (const Case& c : cases) {
    // The row's name, balance and notes are what the placeholders draw on; the phone and address
    // stay empty because no case asks for them.
    auto list = persons({personRow(QStringLiteral("علی"), QString(), c.balance, QString(), QStringLiteral("مشتری قدیمی"))});
    EXPECT_EQ(list->processString(c.message, QStringLiteral("ریال")), c.expected) << c.message.toStdString();
  }
  // A name that reads like a placeholder is put in once and the expansion ends.
  auto tricky = persons({personRow(QStringLiteral("[اسم]"), QString(), QStringLiteral("0"))});
  EXPECT_EQ(tricky->processString(QStringLiteral("[اسم]"), QStringLiteral("ریال")), QStringLiteral("[اسم]"));
  // The search goes on behind the text just put in: the inserted name is not expanded again, yet
  // [كد] after it still becomes the code 7.
  EXPECT_EQ(tricky->processString(QStringLiteral("[اسم] و [كد]"), QStringLiteral("ریال")),
            QStringLiteral("[اسم] و 7"));
  // Past the last row nothing is read.
  tricky->moveNext();
  EXPECT_EQ(tricky->processString(QStringLiteral("[اسم]"), QStringLiteral("ریال")), badPlaceholderNoRow());
  EXPECT_EQ(tricky->getPhones(), errorValue());
  // Column 1 exists, so the error here comes from the missing row.
  EXPECT_EQ(tricky->getValue(qint64(1)), errorValue());
}

TEST(SmsRecipientList, PersonsAndMembersReadTheirColumns) {
  auto list = persons({personRow(QStringLiteral("علی"), QStringLiteral("0912 1"), QStringLiteral("10"),
                                 QStringLiteral("تهران"), QStringLiteral("یادداشت"))});
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->getFullName(), QStringLiteral("علی"));
  EXPECT_EQ(list->getBalance(), QStringLiteral("10"));
  // The phone, address and notes are joined with blanks, so a mobile number written in the address
  // or the notes can be found as well.
  EXPECT_EQ(list->getPhones(), QStringLiteral("0912 1 تهران یادداشت"));
  EXPECT_EQ(list->getValue(qint64(1)), QStringLiteral("0"));  // the row's first column

  // The last argument is the index of the numbers column, counted from 0: 2 is the third column.
  // Placeholders count from 1, so [2] below is the name.
  MemberSmsRecipients members({QStringLiteral("رديف"), QStringLiteral("نام شخص"), QStringLiteral("تلفن/موبايل (ها)")},
                              {{QStringLiteral("1"), QStringLiteral("مینا"), QStringLiteral("09121234567")}}, 2);
  EXPECT_EQ(members.getPhones(), QStringLiteral("09121234567"));
  // For members these two give fixed texts, although the row holds a name; a message reaches that
  // name through its placeholder.
  EXPECT_EQ(members.getFullName(), memberFullName());
  EXPECT_EQ(members.getBalance(), memberBalance());
  EXPECT_EQ(members.processString(QStringLiteral("[نام شخص] [2]"), QStringLiteral("ریال")),
            QStringLiteral("مینا مینا"));
}

TEST(SmsReplies, SendAndCreditRepliesReadAsTheirTexts) {
  const QString n = QStringLiteral("9121234567");
  // An accepted message gives an empty line, which the sender leaves out of the status.
  EXPECT_EQ(sendResultLine(QStringLiteral("12345"), n), QString());
  EXPECT_EQ(sendResultLine(QStringLiteral("-2"), n), replyNoCredit() + n);
  EXPECT_EQ(sendResultLine(QStringLiteral("-1"), n), replyBadLogin() + n);
  EXPECT_EQ(sendResultLine(QStringLiteral("-6"), n), replyTooMany() + n);
  // From -7 to -12, the two ends tried here, the reply's number stays in front of a shared text;
  // -13 falls outside and reads as unknown.
  EXPECT_EQ(sendResultLine(QStringLiteral("-7"), n), QStringLiteral("-7*پارامترها صحیح نمی باشند: ") + n);
  EXPECT_EQ(sendResultLine(QStringLiteral("-12"), n), QStringLiteral("-12*پارامترها صحیح نمی باشند: ") + n);
  // An error page or a zero is no sent message.
  EXPECT_EQ(sendResultLine(QStringLiteral("<html>error</html>"), n), replyUnknown() + n);
  EXPECT_EQ(sendResultLine(QStringLiteral("0"), n), replyUnknown() + n);
  EXPECT_EQ(sendResultLine(QStringLiteral("-13"), n), replyUnknown() + n);

  EXPECT_EQ(describeCreditResult(QStringLiteral("-1")), QStringLiteral("نام کاربری یا رمز عبور صحیح نمی باشد"));
  // The codes differ by endpoint: -2 means too little credit after a send, but a missing user name
  // here.
  EXPECT_EQ(describeCreditResult(QStringLiteral("-2")), creditNoUser());
  EXPECT_EQ(describeCreditResult(QStringLiteral("-3")), creditNoPassword());
  EXPECT_EQ(describeCreditResult(QStringLiteral("125")), QStringLiteral("شما می توانید 125 عدد پیامک ارسال نمایید"));
  // The fraction is cut off, not rounded: 125.8 gives 125.
  EXPECT_EQ(describeCreditResult(QStringLiteral("125.8")), QStringLiteral("شما می توانید 125 عدد پیامک ارسال نمایید"));
  // The reply is isolated as left-to-right text, so that it keeps its order inside the Persian
  // sentence.
  EXPECT_EQ(describeCreditResult(QStringLiteral("oops")), creditUnknown() + ltrIsolate(QStringLiteral("oops")));
}

// Only a plain whole number above 0 is a sent message, and only a plain
// number (its whole part) a credit; whatever else the gateway says is its
// error, shown as such, numbers too large for a count included.
TEST_F(SmsSenderTest, OnlyPlainNumbersAreTakenTheRestIsTheGatewaysError) {
  // The same reply is read in two ways, as the answer to a send and as a credit, and the two need
  // not agree.
  struct Case {
    const char* reply;
    bool sent;
    const char* credit;  // the count shown; null: the gateway's error
  };
  // Blanks and line ends around the reply are cut first. 12345678901234567890 is a sent message
  // but no credit, being above 9223372036854775807, the largest 64-bit count, which the next case
  // still shows. 12.5 is no sent message, yet its whole part is a credit of 12. Exponents, signs,
  // nan, inf and hex are refused, though number parsers often take them.
  const Case cases[] = {
      {"1001", true, "1001"},
      {" 7 \r\n", true, "7"},
      {"007", true, "7"},
      {"12345678901234567890", true, nullptr},
      {"9223372036854775807", true, "9223372036854775807"},
      {"12.5", false, "12"},
      {"0", false, "0"},
      {"00", false, "0"},
      {"1e308", false, nullptr},
      {"1e30", false, nullptr},
      {"1e3", false, nullptr},
      {"1E3", false, nullptr},
      {"+7", false, nullptr},
      {"-0", false, nullptr},
      {"nan", false, nullptr},
      {"NaN", false, nullptr},
      {"inf", false, nullptr},
      {"-inf", false, nullptr},
      {"0x10", false, nullptr},
      {"1 2", false, nullptr},
      {".5", false, nullptr},
      {"5.", false, nullptr},
      {"1,000", false, nullptr},
      {"\xdb\xb1\xdb\xb2", false, nullptr},  // Persian digits
  };
  // Set once for all the cases: each group send starts again at the first row, or the later cases
  // would reach nobody.
  sender.setList(persons({personRow(QStringLiteral("علی"), QStringLiteral("09121234567"), QStringLiteral("0"))}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const QByteArray reply(c.reply);
    server.route(QStringLiteral("API/SendSms.ashx"), reply);
    server.route(QStringLiteral("API/GetCredit.ashx"), reply);
    ScriptedMessages messages;
    // True means that the send ran to its end, not that the gateway took the message; refusals
    // show in the status lines.
    ASSERT_TRUE(sender.groupSend(QStringLiteral("سلام"), recording()));
    const QStringList expected = c.sent ? QStringList{sendStart(), sendEnd()}
                                        : QStringList{sendStart(), replyUnknown() + QStringLiteral("9121234567"), sendEnd()};
    EXPECT_EQ(status, expected);
    const QString credit = sender.credit();
    if (c.credit)
      EXPECT_EQ(credit, creditPrefix() + QString::fromLatin1(c.credit) + creditSuffix());
    else
      EXPECT_EQ(credit, creditUnknown() + ltrIsolate(QString::fromUtf8(reply).trimmed()));
    // What the gateway answers goes into the status or the returned text and raises no box.
    EXPECT_TRUE(messages.shown().isEmpty());
  }
}

TEST(SmsSettings, AccountPrefixesAndTextLiveInTheDataFolder) {
  TempDataFolder folder;
  // The folder is new, so these are the defaults: the gateway's two addresses and an empty user.
  SmsAccount a = loadSmsAccount();
  EXPECT_EQ(a.sendUrl, defaultSmsSendUrl());
  EXPECT_TRUE(a.sendUrl.endsWith(QStringLiteral("API/SendSms.ashx")));
  EXPECT_TRUE(a.creditUrl.endsWith(QStringLiteral("API/GetCredit.ashx")));
  EXPECT_TRUE(a.user.isEmpty());
  a.user = QStringLiteral("shop");
  a.pass = QStringLiteral("secret");
  a.from = QStringLiteral("3000");
  saveSmsAccount(a);
  saveSmsTestNumbers(QStringLiteral("9121234567"));
  // Account and test numbers are saved by separate calls, and neither wipes what the other wrote.
  const SmsAccount back = loadSmsAccount();
  EXPECT_EQ(back.user, QStringLiteral("shop"));
  EXPECT_EQ(back.pass, QStringLiteral("secret"));
  EXPECT_EQ(back.from, QStringLiteral("3000"));
  EXPECT_EQ(back.testNumbers, QStringLiteral("9121234567"));
  // Reads the file directly, so the section and key names are held fixed too, not just the round
  // trip through the two functions.
  EXPECT_EQ(IniFile::read(folder.path(QStringLiteral("messConfig.ini")), QStringLiteral("acc"), QStringLiteral("pass")),
            QStringLiteral("secret"));
  // Readable by the user alone.
  EXPECT_EQ(QFile::permissions(smsConfigFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

  // Starts as true, so the false below must come from loadSmsPrefixes. The flag tells prefixes
  // that were not saved yet from a saved list.
  bool present = true;
  EXPECT_TRUE(loadSmsPrefixes(&present).isEmpty());
  EXPECT_FALSE(present);
  saveSmsPrefixes(cleanPrefixes({QStringLiteral(" 912"), QStringLiteral("912"), QString()}));
  EXPECT_EQ(loadSmsPrefixes(&present), QStringList{QStringLiteral("912")});
  EXPECT_TRUE(present);
  saveSmsText(QStringLiteral("سلام\nخداحافظ"));
  // The line break of a text survives the file.
  EXPECT_EQ(loadSmsText(&present), QStringLiteral("سلام\nخداحافظ"));
}

TEST_F(SmsSenderTest, GroupSendSendsEachPersonItsOwnTextWithAllItsNumbers) {
  // A whole number above 0, so each message counts as sent.
  server.route(QStringLiteral("API/SendSms.ashx"), "1001");
  // Three rows make two requests: 021-88888888 holds neither prefix, so the second person is
  // passed over without a status line. The & in the third name must reach the gateway as part of
  // the text.
  sender.setList(persons({
      personRow(QStringLiteral("علی"), QStringLiteral("09121234567 - 09351234567"), QStringLiteral("1500")),
      personRow(QStringLiteral("بی شماره"), QStringLiteral("021-88888888"), QStringLiteral("0")),
      personRow(QStringLiteral("مینا & دختران"), QStringLiteral("9127654321"), QStringLiteral("-20")),
  }));
  ScriptedMessages messages;
  ASSERT_TRUE(sender.groupSend(balanceTemplate(), recording()));
  const QList<FakeRequest> sent = server.requestsTo(QStringLiteral("API/SendSms.ashx"));
  ASSERT_EQ(sent.size(), 2);
  // Decodes the parameter, so the values compared are those a gateway would read.
  auto value = [](const FakeRequest& r, const char* name) {
    return r.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
  };
  for (const FakeRequest& r : sent) {
    EXPECT_EQ(value(r, "username"), QStringLiteral("shop"));
    EXPECT_EQ(value(r, "password"), QStringLiteral("p&w#1 +"));
    EXPECT_EQ(value(r, "from"), QStringLiteral("3000123"));
  }
  // Both numbers of one person go in a single request, joined by a comma.
  EXPECT_EQ(value(sent[0], "to"), QStringLiteral("9121234567,9351234567"));
  EXPECT_EQ(value(sent[0], "text"),
            QStringLiteral("با سلام،\r\nجناب آقای علی مانده حساب شما\r\n1500 ریال بدهکار\r\nمی باشد. حسابداری دفتر"));
  EXPECT_EQ(value(sent[1], "to"), QStringLiteral("9127654321"));
  // The balance of -20 arrives as 20 with the creditor's word, and the template's line ends as CR
  // LF.
  EXPECT_EQ(value(sent[1], "text"),
            QStringLiteral("با سلام،\r\nجناب آقای مینا & دختران مانده حساب شما\r\n20 ریال بستانکار\r\nمی باشد. حسابداری دفتر"));
  EXPECT_EQ(status, (QStringList{sendStart(), sendEnd()}));
  // 1 is the idle state; the test of the second send sees 2 while a send is running.
  EXPECT_EQ(sender.smsStatus(), 1);
  bool present = false;
  // What is saved is the text as written, with its placeholders, not the one filled in for the
  // last person.
  EXPECT_EQ(loadSmsText(&present), balanceTemplate());

  // A test send afterwards shows the text as the first recipient gets it.
  messages.expectInput(testPrompt(), QStringLiteral("09120000000"));
  // The group send left the list at its end, so the test send must go back to the first row to
  // fill in the name and balance.
  ASSERT_TRUE(sender.testSend(QStringLiteral("[اسم]: [مانده]"), recording()));
  EXPECT_EQ(value(server.requestsTo(QStringLiteral("API/SendSms.ashx")).last(), "text"),
            QStringLiteral("علی: 1500 ریال بدهکار"));
}

TEST_F(SmsSenderTest, GatewayRefusalsAreListedWithTheirNumbers) {
  sender.setList(persons({
      personRow(QStringLiteral("علی"), QStringLiteral("09121234567"), QStringLiteral("0")),
      personRow(QStringLiteral("مینا"), QStringLiteral("09351234567"), QStringLiteral("0")),
      personRow(QStringLiteral("رضا"), QStringLiteral("09120000000"), QStringLiteral("0")),
  }));
  // Each recipient meets its own reply.
  const QByteArray replies[] = {"-2", "-7", "<html>Server Error</html>"};
  SmsSendHooks hooks = recording();
  // Relies on progress being called before the recipient's request, with done counted from 1: at
  // done 1 the route gets replies[0], which the first person then meets.
  hooks.progress = [&](int done, int) { server.route(QStringLiteral("API/SendSms.ashx"), replies[done - 1]); };
  ScriptedMessages messages;
  ASSERT_TRUE(sender.groupSend(QStringLiteral("سلام"), hooks));
  EXPECT_EQ(status, (QStringList{sendStart(), QStringLiteral("اعتبار شما برای ارسال کافی نیست: 9121234567"),
                                 QStringLiteral("-7*پارامترها صحیح نمی باشند: 9351234567"),
                                 replyUnknown() + QStringLiteral("9120000000"), sendEnd()}));
  // The status lines are shown to the user, so the account's password must not appear in them.
  for (const QString& line : status) EXPECT_FALSE(line.contains(QStringLiteral("p&w"))) << line.toStdString();
}

TEST_F(SmsSenderTest, AFailedRequestAsksWhetherToGoOn) {
  server.route(QStringLiteral("API/SendSms.ashx"), "1001");
  sender.setList(persons({
      personRow(QStringLiteral("علی"), QStringLiteral("09121234567"), QStringLiteral("0")),
      personRow(QStringLiteral("مینا"), QStringLiteral("09351234567"), QStringLiteral("0")),
      personRow(QStringLiteral("رضا"), QStringLiteral("09120000000"), QStringLiteral("0")),
  }));
  SmsSendHooks hooks = recording();
  hooks.progress = [&](int done, int) {
    // The first request has been answered by then; the second meets a closed server.
    if (done == 2) server.stop();
  };
  ScriptedMessages messages;
  // No ends the send, so the third person is not tried. The send still closes as usual: groupSend
  // gives true, the end line is written and the state goes back to 1.
  messages.expect(goOnAsk(), MR_NO);
  ASSERT_TRUE(sender.groupSend(QStringLiteral("سلام"), hooks));
  EXPECT_EQ(server.requests().size(), 1);
  EXPECT_EQ(sender.smsStatus(), 1);
  EXPECT_EQ(status.last(), sendEnd());
  // An error page is a failed request too; Yes goes on to the next.
  FakeHttpServer down;
  down.route(QStringLiteral("API/SendSms.ashx"), "1001", 500);
  // Changes the send address alone; prefixes and list stay as they were.
  sender.account().sendUrl = down.url(QStringLiteral("API/SendSms.ashx"));
  messages.expect(goOnAsk(), MR_YES);
  messages.expect(goOnAsk(), MR_YES);
  messages.expect(goOnAsk(), MR_YES);
  // Uses the plain recording hooks, without the progress hook that stops the first server. All
  // three requests fail and each asks once, so three answers of Yes are needed.
  ASSERT_TRUE(sender.groupSend(QStringLiteral("سلام"), recording()));
  EXPECT_EQ(down.requests().size(), 3);
}

TEST_F(SmsSenderTest, WhileSendingANewListAndASecondSendAreRefused) {
  server.route(QStringLiteral("API/SendSms.ashx"), "1001");
  sender.setList(persons({personRow(QStringLiteral("علی"), QStringLiteral("09121234567"), QStringLiteral("0")),
                          personRow(QStringLiteral("مینا"), QStringLiteral("09351234567"), QStringLiteral("0"))}));
  // Kept to compare with after the send: the sender must still hold this same object, since the
  // send is walking through it.
  SmsRecipients* sending = sender.list();
  ScriptedMessages messages;
  // These start out as the opposite of what is expected, so a progress hook that is not called
  // would make the test fail.
  bool listTaken = true;
  bool secondSend = true;
  int statusInside = 0;
  SmsSendHooks hooks = recording();
  hooks.progress = [&](int done, int) {
    // Acts at the first recipient alone, so the refused calls happen once, in the middle of the
    // send.
    if (done != 1) return;
    statusInside = sender.smsStatus();
    listTaken = sender.setList(persons({personRow(QStringLiteral("رضا"), QStringLiteral("09120000000"), QString())}));
    secondSend = sender.groupSend(QStringLiteral("دوم"), {});
  };
  ASSERT_TRUE(sender.groupSend(QStringLiteral("سلام"), hooks));
  EXPECT_EQ(statusInside, 2);
  EXPECT_FALSE(listTaken);
  EXPECT_FALSE(secondSend);
  EXPECT_EQ(sender.list(), sending);
  // The refused list and the refused second send each have a box of their own.
  EXPECT_TRUE(messages.wasShown(busyRefusal()));
  EXPECT_TRUE(messages.wasShown(busyNoAction()));
  // Both requests belong to the outer send; the refused one added none.
  EXPECT_EQ(server.requests().size(), 2);
  EXPECT_EQ(sender.smsStatus(), 1);
  // Idle again: the list is taken.
  EXPECT_TRUE(sender.setList(persons({})));
}

TEST_F(SmsSenderTest, CreditAndTestSend) {
  server.route(QStringLiteral("API/GetCredit.ashx"), "-1");
  ScriptedMessages messages;
  EXPECT_EQ(sender.credit(), QStringLiteral("نام کاربری یا رمز عبور صحیح نمی باشد"));
  server.route(QStringLiteral("API/GetCredit.ashx"), "125");
  EXPECT_EQ(sender.credit(), QStringLiteral("شما می توانید 125 عدد پیامک ارسال نمایید"));
  const FakeRequest asked = server.requestsTo(QStringLiteral("API/GetCredit.ashx")).last();
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p&w#1 +"));
  // A failed request: the error names the endpoint, never the account.
  server.route(QStringLiteral("API/GetCredit.ashx"), "nope", 404);
  EXPECT_EQ(sender.credit(), creditFailed());
  EXPECT_TRUE(messages.last().startsWith(creditError()));
  // Looks for the password both percent-encoded, as it stands in the request address, and as
  // typed.
  EXPECT_FALSE(messages.last().contains(QStringLiteral("p%26w"))) << messages.last().toStdString();
  EXPECT_FALSE(messages.last().contains(QStringLiteral("p&w"))) << messages.last().toStdString();

  // The typed numbers reduced by the prefixes, Persian digits too.
  server.route(QStringLiteral("API/SendSms.ashx"), "77");
  // The third entry has seven digits split by a blank and falls away. The Persian digits are
  // turned into Latin ones before the prefixes are looked for.
  messages.expectInput(testPrompt(), QStringLiteral("09121234567 و ۰۹۳۵۱۲۳۴۵۶۷ و 0912 123"));
  // No list was set in this test: a text without placeholders is sent as it is written.
  ASSERT_TRUE(sender.testSend(QStringLiteral("آزمایش"), recording()));
  const FakeRequest sent = server.requestsTo(QStringLiteral("API/SendSms.ashx")).last();
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded),
            QStringLiteral("9121234567,9351234567"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("آزمایش"));
  EXPECT_EQ(status, (QStringList{sendStart(), testEnd()}));
  // The numbers kept for the next time are the ones found, not the text as typed.
  EXPECT_EQ(loadSmsAccount().testNumbers, QStringLiteral("9121234567,9351234567"));
  EXPECT_EQ(sender.smsStatus(), 1);
  // An empty answer stops.
  messages.expectInput(testPrompt(), QString());
  EXPECT_FALSE(sender.testSend(QStringLiteral("آزمایش"), recording()));
}

TEST_F(SmsSenderTest, WithoutTheRightNothingIsSent) {
  // Takes the place of the login made in SetUp, this time without the right b1.
  Session::instance().logIn(QStringLiteral("فروشنده"), noRights());
  // The gateway would accept a message, so an empty request list below can only come from the
  // refusal.
  server.route(QStringLiteral("API/SendSms.ashx"), "1");
  sender.setList(persons({personRow(QStringLiteral("علی"), QStringLiteral("09121234567"), QStringLiteral("0"))}));
  ScriptedMessages messages;
  EXPECT_FALSE(sender.groupSend(QStringLiteral("سلام"), recording()));
  EXPECT_FALSE(sender.testSend(QStringLiteral("سلام"), recording()));
  EXPECT_EQ(sender.credit(), QString());
  // One box for each of the three calls. Credit gives an empty text, unlike creditFailed after a
  // request that went wrong.
  EXPECT_EQ(messages.shown().count(shelltext::smsRefused()), 3);
  EXPECT_TRUE(server.requests().isEmpty());
}
