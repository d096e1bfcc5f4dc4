// Card-terminal payments without a window: the checks of the address and the
// unit, the amount the terminal gets, the settings file, the reply's fields,
// texts and outcome, and the line client against a terminal the test runs on
// 127.0.0.1: paid, refused, no answer, a cancel soon or late after the
// request, a cancel asked for, and a second request while one runs. The quick
// card settlement of a sale on both engines: the save's checks before the
// amount goes out, and a card charged for a sale that could not be saved
// named on the screen and in the log.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "banking/cheque_writers.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/values.h"
#include "invoicing/card_terminal.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/quick_settlement.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/fake_card_terminal.h"
#include "support/temp_data_folder.h"
#include "support/test_transactions.h"

namespace {

// The refusal a check raised; empty when it passed.
template <typename F>
QString refusalOf(F check) {
  try {
    check();
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}

// Runs the event loop until `holds` or `ms` passed.
bool spinUntil(const std::function<bool()>& holds, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!holds() && clock.elapsed() < ms) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return holds();
}

// One payment of a client of `kind`, and its outcome once it ended.
struct TerminalPayment {
  explicit TerminalPayment(int kind) : client(makeCardTerminal(kind, QStringLiteral("127.0.0.1"))) {
    QObject::connect(client.get(), &CardTerminal::finished, [this](const CardPaymentResult& r) {
      result = r;
      ++ends;
    });
  }
  bool ended(int ms = 10000) { return spinUntil([this] { return result.has_value(); }, ms); }
  std::unique_ptr<CardTerminal> client;
  std::optional<CardPaymentResult> result;
  int ends = 0;
};

TEST(CardTerminalRules, AddressesAndUnitsAreChecked) {
  struct Case {
    const char* address;
    bool good;
  };
  const Case addresses[] = {{"192.168.1.5", true}, {"0.0.0.0", true}, {"255.255.255.255", true},
                            {"۱۹۲.۱۶۸.۱.۵", true}, {"192.168.1", false}, {"192.168.1.5.6", false},
                            {"192.168.1.256", false}, {"192.168.a.5", false}, {"192.168..5", false},
                            {"192.168.1.-5", false}, {"192.168.1. 5", false}, {"", false},
                            {"99999999999.1.1.1", false}};
  for (const Case& c : addresses) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(refusalOf([&] { validateTerminalAddress(QString::fromUtf8(c.address)); }),
              c.good ? QString() : cardtext::badAddress());
  }
  for (int unit : {1, 10, 10000}) EXPECT_EQ(refusalOf([&] { validateAmountUnit(unit); }), QString()) << unit;
  for (int unit : {0, -1, 100, 1000, 100000})
    EXPECT_EQ(refusalOf([&] { validateAmountUnit(unit); }), cardtext::badUnit()) << unit;
}

TEST(CardTerminalRules, TheTerminalGetsRials) {
  struct Case {
    double amount;
    int unit;
    qint64 rials;
  };
  const Case cases[] = {{12500, 10, 125000}, {3, 10000, 30000}, {1000, 1, 1000}, {12.5, 10, 125},
                        {0.5, 1, 0},         {1.5, 1, 2},        {2.5, 1, 2},     {1.25, 10, 12}};
  for (const Case& c : cases) EXPECT_EQ(terminalAmount(c.amount, c.unit), c.rials) << c.amount << " x " << c.unit;
  EXPECT_EQ(amountUnitWord(1), cardtext::unitRial());
  EXPECT_EQ(amountUnitWord(10), cardtext::unitToman());
  EXPECT_EQ(amountUnitWord(10000), cardtext::unitThousandToman());
}

TEST(CardTerminalRules, SettingsFileKeepsItsKeys) {
  TempDataFolder folder;
  EXPECT_EQ(loadTerminalAddress(), QStringLiteral("192.168.1.5"));
  EXPECT_EQ(loadAmountUnit(), 1);
  EXPECT_FALSE(terminalInUse());
  EXPECT_EQ(terminalKind(), 0);
  storeTerminalAddress(QStringLiteral("10.0.0.7"));
  storeAmountUnit(10);
  saveTerminalInUse(true);
  saveTerminalKind(2);
  EXPECT_EQ(loadTerminalAddress(), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(loadAmountUnit(), 10);
  EXPECT_TRUE(terminalInUse());
  EXPECT_EQ(terminalKind(), 2);
  const QString path = folder.path(QStringLiteral("POS_Pref.ini"));
  EXPECT_EQ(path, posPrefPath());
  EXPECT_EQ(IniFile::read(path, "gen", "CIPAddressKey"), "10.0.0.7");
  EXPECT_EQ(IniFile::read(path, "gen", "CCurrUnitKey"), "10");
  EXPECT_EQ(IniFile::read(path, "gen", "CUsePOS"), "1");
  EXPECT_EQ(IniFile::read(path, "gen", "CProviderName"), "2");
  // A refused value leaves the stored one.
  EXPECT_EQ(refusalOf([] { storeTerminalAddress(QStringLiteral("10.0.0")); }), cardtext::badAddress());
  EXPECT_EQ(refusalOf([] { storeAmountUnit(100); }), cardtext::badUnit());
  EXPECT_EQ(loadTerminalAddress(), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(loadAmountUnit(), 10);
  // Keys match without regard to case, as the file's first home matched them.
  folder.writeFile(QStringLiteral("POS_Pref.ini"), QStringLiteral("[GEN]\r\ncusepos=1\r\ncprovidername=1\r\n"));
  EXPECT_TRUE(terminalInUse());
  EXPECT_EQ(terminalKind(), 1);
}

TEST(CardTerminalReply, FieldsAsTheReplySplits) {
  struct Case {
    const char* reply;
    QStringList fields;
  };
  const Case cases[] = {
      {"", {}},
      {"$POSBUY", {"$POSBUY"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,b,", {"a", "b", ""}},
      {",a", {"", "a"}},
      {",", {""}},
      {",,", {"", ""}},
      // A separator at the start of the rest gives one empty field and no
      // more: a run of separators at the end ends one field short, which a
      // missing field (empty) makes up for.
      {"a,,", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitReplyFields(QString::fromUtf8(c.reply)), c.fields) << c.reply;
}

TEST(CardTerminalReply, PropertiesTextsAndOutcome) {
  const QString full = QStringLiteral("$POSBUY,0,125000,123456789012,654321,20250101120000,M77,T88,6037991234567890,5,,");
  const TerminalReply paid(full);
  EXPECT_TRUE(paid.isValid());
  EXPECT_TRUE(paid.succeeded());
  EXPECT_EQ(paid.field(2), QStringLiteral("125000"));
  EXPECT_EQ(paid.messageId(), QStringLiteral("5"));
  EXPECT_EQ(paid.field(10), QString());
  EXPECT_EQ(paid.field(11), QString());
  EXPECT_EQ(paid.errorMessage(), QStringLiteral("تراکنش موفق"));
  EXPECT_EQ(paid.toText(), QStringLiteral("Response = $POSBUY;ErrorCode = 0;ErrorMsg = تراکنش موفق;PaymentAmount = "
                                          "125000;RRN = 123456789012;Stan = 654321;DateTime = 20250101120000;"
                                          "MerchantId = M77;TerminalId = T88;CardNumber = 603799******7890;"
                                          "MessageId = 5"));
  EXPECT_FALSE(paid.toText().contains(QStringLiteral("6037991234567890")));
  EXPECT_TRUE(fieldReplyResult(full).paid);
  EXPECT_EQ(fieldReplyResult(full).notice.kind, CardPaymentNotice::Kind::None);

  // A short reply: the missing fields are empty.
  const TerminalReply shortReply(QStringLiteral("$POSBUY,51"));
  EXPECT_EQ(shortReply.errorCode(), 51);
  EXPECT_EQ(shortReply.field(2), QString());
  EXPECT_EQ(shortReply.cardNumber(), QString());
  EXPECT_EQ(shortReply.messageId(), QString());
  EXPECT_FALSE(shortReply.succeeded());

  // A bill payment's prefix and its two further fields.
  const TerminalReply bill(QStringLiteral("$POSBIL,0,1,2,3,4,5,6,7,8,B9,P10"), TerminalReply::Type::BillPayment);
  EXPECT_TRUE(bill.isValid());
  EXPECT_FALSE(TerminalReply(QStringLiteral("$POSBIL,0")).isValid());
  EXPECT_TRUE(bill.toText().endsWith(QStringLiteral(";MessageId = 8;BillId = B9;PaymentId = P10")));

  // Only a valid payment reply with code 0 is paid: another code, another
  // prefix, no code or an empty reply are not.
  struct Case {
    const char* reply;
    const char* message;
  };
  const Case refused[] = {{"$POSBUY,51,125000", "موجودي کافي نمي باشد"},
                          {"$POSBIL,0,125000", "تراکنش موفق"},
                          {"$POSBUY,,125000", "تراکنش ناموفق"},
                          {"$POSBUY,x", "تراکنش ناموفق"},
                          {"", "تراکنش ناموفق"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.reply);
    const CardPaymentResult r = fieldReplyResult(QString::fromUtf8(c.reply));
    EXPECT_FALSE(r.paid);
    EXPECT_EQ(r.notice.kind, CardPaymentNotice::Kind::ReplyError);
    EXPECT_TRUE(r.notice.text.startsWith(cardtext::checkTerminalLead()));
    EXPECT_TRUE(r.notice.text.contains(QStringLiteral("ErrorMsg = ") + QString::fromUtf8(c.message)));
  }
}

TEST(CardTerminalReply, ErrorTextsByCode) {
  const std::pair<int, const char*> texts[] = {
      {0, "تراکنش موفق"},
      {3, "پذيرنده فروشگاهي نامعتبر"},
      {5, "از انجام تراکنش صرف نظر شد"},
      {6, "بروز خطا"},
      {12, "تراکنش نامعتبر"},
      {51, "موجودي کافي نمي باشد"},
      {55, "رمز کارت نامعتبر است"},
      {56, "کارت نامعتبر است"},
      {61, "مبلغ تراکنش بيش از حد مجاز مي باشد"},
      {84, "بانک صادر کننده کارت پاسخ نميدهد"},
      {400, "پوز چوابي از سوئيچ دريافت نکرده است"},
      {402, "عدم برقراري ارتباط با سوئيچ"},
      {403, "ارسال ناموفق پوز"},
      {410, "چاپ رسيد ناموفق پوز"},
      {412, "خطا در تجزيه درخواست توسط پوز"},
      {500, "لغو پرداخت قبض"},
      {501, "عدم انجام پيش نيازها در پوز:لاگين، تسويه و برگشت"},
      {777, "زمان انتظار به اتمام رسيد"},
      {1, "تراکنش ناموفق"},
      {999, "تراکنش ناموفق"},
  };
  for (const auto& [code, text] : texts)
    EXPECT_EQ(TerminalReply(QStringLiteral("$POSBUY,%1").arg(code)).errorMessage(), QString::fromUtf8(text)) << code;
}

TEST(CardTerminalReply, CardNumbersAreMasked) {
  const std::pair<const char*, const char*> cases[] = {{"6037991234567890", "603799******7890"},
                                                       {"6037991234567890123", "603799*********0123"},
                                                       {"60379912345", "603799*2345"},
                                                       {"6037991234", "**********"},
                                                       {"", ""}};
  for (const auto& [number, masked] : cases)
    EXPECT_EQ(maskCardNumber(QString::fromUtf8(number)), QString::fromUtf8(masked)) << number;
}

TEST(CardTerminalReply, CodeReplies) {
  struct Case {
    const char* code;
    qint64 elapsedMs;
    bool paid;
    CardPaymentNotice::Kind kind;
    QString text;
  };
  const QString errorCode = cardtext::errorCodeLead();
  const Case cases[] = {
      {"00", 5, true, CardPaymentNotice::Kind::None, QString()},
      {"0", 5000, true, CardPaymentNotice::Kind::None, QString()},
      {"2", 99, false, CardPaymentNotice::Kind::Information, cardtext::checkNetwork()},
      {"3", 20, false, CardPaymentNotice::Kind::Information, cardtext::checkNetwork()},
      {"2", 100, false, CardPaymentNotice::Kind::Information, cardtext::cancelledByUser()},
      {"3", 4000, false, CardPaymentNotice::Kind::Information, cardtext::cancelledByUser()},
      {"51", 3000, false, CardPaymentNotice::Kind::Error, errorCode + QStringLiteral("51")},
      {"000", 3000, false, CardPaymentNotice::Kind::Error, errorCode + QStringLiteral("000")},
      {"", 3000, false, CardPaymentNotice::Kind::Error, errorCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " after " + std::to_string(c.elapsedMs));
    const CardPaymentResult r = codeReplyResult(QString::fromUtf8(c.code), c.elapsedMs);
    EXPECT_EQ(r.paid, c.paid);
    EXPECT_EQ(r.notice.kind, c.kind);
    EXPECT_EQ(r.notice.text, c.text);
  }
}

TEST(CardTerminalClient, OtherKindsAndAddressesAreRefused) {
  for (int kind : {0, 3, -1})
    EXPECT_EQ(refusalOf([&] { makeCardTerminal(kind, QStringLiteral("127.0.0.1")); }),
              cardtext::chooseKindInSettings());
  EXPECT_EQ(refusalOf([] { makeCardTerminal(1, QStringLiteral("127.0.0")); }), cardtext::badAddress());
}

TEST(CardTerminalClient, RequestLineAndReplies) {
  FakeCardTerminal terminal;
  struct Case {
    int kind;
    const char* reply;
    bool paid;
    CardPaymentNotice::Kind notice;
    const char* textPart;
  };
  const Case cases[] = {
      {1, "00", true, CardPaymentNotice::Kind::None, ""},
      {1, "0\r", true, CardPaymentNotice::Kind::None, ""},
      {1, "55", false, CardPaymentNotice::Kind::Error, "کد خطا 55"},
      {2, "$POSBUY,0,125000,1,2,3,4,5,6037991234567890,1,,", true, CardPaymentNotice::Kind::None, ""},
      {2, "$POSBUY,51,125000,1,2,3,4,5,6037991234567890,1,,", false, CardPaymentNotice::Kind::ReplyError,
       "موجودي کافي نمي باشد"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    terminal.reply = c.reply;
    TerminalPayment payment(c.kind);
    const int before = static_cast<int>(terminal.lines().size());
    payment.client->pay(125000, QStringLiteral("4,2"));
    ASSERT_TRUE(payment.ended());
    EXPECT_EQ(payment.result->paid, c.paid);
    EXPECT_EQ(payment.result->notice.kind, c.notice);
    EXPECT_TRUE(payment.result->notice.text.contains(QString::fromUtf8(c.textPart)));
    EXPECT_FALSE(payment.result->notice.text.contains(QStringLiteral("6037991234567890")));
    EXPECT_FALSE(payment.client->running());
    // One request line: message id, rials, sale id, date-time.
    ASSERT_EQ(terminal.lines().size(), before + 1);
    const QStringList request = terminal.lines().last().split(QLatin1Char(','));
    ASSERT_EQ(request.size(), 4);
    EXPECT_GT(request[0].toInt(), 0);
    EXPECT_EQ(request[1], QStringLiteral("125000"));
    EXPECT_EQ(request[2], QStringLiteral("42"));
    EXPECT_EQ(request[3].size(), 14);
    EXPECT_TRUE(QDateTime::fromString(request[3], QStringLiteral("yyyyMMddhhmmss")).isValid());
  }
  // Each request takes the next message id.
  const int last = terminal.lines().last().section(QLatin1Char(','), 0, 0).toInt();
  TerminalPayment next(2);
  next.client->pay(1, QString());
  ASSERT_TRUE(next.ended());
  EXPECT_EQ(terminal.lines().last().section(QLatin1Char(','), 0, 0).toInt(), last + 1);
  EXPECT_EQ(next.ends, 1);
}

TEST(CardTerminalClient, NoAnswerOrNoTerminalIsNotPaid) {
  FakeCardTerminal terminal(300);  // the wait runs out after 300 ms
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    TerminalPayment payment(kind);
    QElapsedTimer clock;
    clock.start();
    payment.client->pay(1000, QString());
    ASSERT_TRUE(payment.ended());
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_FALSE(payment.result->paid);
    EXPECT_EQ(payment.result->notice.text, kind == 1 ? cardtext::checkNetwork() : QString());
  }
  // A terminal that closes without a word.
  terminal.reply = QByteArray();
  {
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&closing, &QTcpServer::newConnection, [&closing] {
      QTcpSocket* s = closing.nextPendingConnection();
      QTimer::singleShot(50, s, [s] { s->disconnectFromHost(); });
    });
    TerminalEndpoints e = terminalEndpoints();
    e.codeReplyPort = e.fieldReplyPort = closing.serverPort();
    e.codeReplyWaitMs = e.fieldReplyWaitMs = 10000;
    setTerminalEndpoints(e);
    TerminalPayment payment(2);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(payment.ended(5000));
    EXPECT_FALSE(payment.result->paid);
  }
}

TEST(CardTerminalClient, CancelOfTheCodeKindSoonOrLate) {
  FakeCardTerminal terminal;
  // "2" at once reads as a connection problem; "2" later as the customer's
  // cancel on the terminal.
  terminal.reply = "2";
  {
    TerminalPayment payment(1);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(payment.ended());
    EXPECT_FALSE(payment.result->paid);
    EXPECT_EQ(payment.result->notice.text, cardtext::checkNetwork());
  }
  terminal.delayMs = 300;
  {
    TerminalPayment payment(1);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(payment.ended());
    EXPECT_FALSE(payment.result->paid);
    EXPECT_EQ(payment.result->notice.text, cardtext::cancelledByUser());
  }
}

TEST(CardTerminalClient, CancelAsksTheTerminal) {
  FakeCardTerminal terminal(10000, 500);
  terminal.reply = QByteArray();  // the customer takes his time
  terminal.cancelReply = "3";
  // The code kind sends the cancel and ends with the terminal's answer.
  {
    TerminalPayment payment(1);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(spinUntil([&] { return terminal.lines().size() == 1; }));
    spinUntil([] { return false; }, 150);
    payment.client->abort();
    EXPECT_TRUE(payment.client->running());  // until the terminal answers
    ASSERT_TRUE(payment.ended());
    EXPECT_EQ(terminal.lines().last(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(payment.result->paid);
    EXPECT_EQ(payment.result->notice.text, cardtext::cancelledByUser());
  }
  // Without an answer to the cancel it ends after the short wait.
  terminal.cancelReply = QByteArray();
  {
    TerminalPayment payment(1);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(spinUntil([&] { return terminal.lines().size() == 3; }));
    payment.client->abort();
    ASSERT_TRUE(payment.ended(3000));
    EXPECT_FALSE(payment.result->paid);
  }
  // The field kind ends at once.
  {
    TerminalPayment payment(2);
    payment.client->pay(1000, QString());
    ASSERT_TRUE(spinUntil([&] { return terminal.lines().size() == 5; }));
    payment.client->abort();
    EXPECT_FALSE(payment.client->running());
    ASSERT_TRUE(payment.ended(1000));
    EXPECT_FALSE(payment.result->paid);
    EXPECT_EQ(payment.result->notice.kind, CardPaymentNotice::Kind::None);
    ASSERT_TRUE(spinUntil([&] { return terminal.lines().size() == 6; }));
    EXPECT_EQ(terminal.lines().last(), QStringLiteral("CANCEL"));
  }
}

TEST(CardTerminalClient, SecondRequestWhileOneRunsIsNotPaid) {
  FakeCardTerminal terminal;
  terminal.reply = "$POSBUY,0,1000,1,2,3,4,5,6037991234567890,1,,";
  terminal.delayMs = 1000;
  TerminalPayment first(2);
  first.client->pay(1000, QString());
  ASSERT_TRUE(spinUntil([&] { return terminal.lines().size() == 1; }));
  TerminalPayment second(2);
  second.client->pay(1000, QString());
  ASSERT_TRUE(second.ended());
  EXPECT_FALSE(second.result->paid);
  // The one running is cancelled and is not paid either; the terminal saw one
  // request only.
  ASSERT_TRUE(first.ended());
  EXPECT_FALSE(first.result->paid);
  spinUntil([] { return false; }, 1200);
  EXPECT_EQ(first.ends, 1);
  EXPECT_EQ(terminal.lines().filter(QStringLiteral("CANCEL")).size() + 1, terminal.lines().size());
  EXPECT_EQ(terminal.connections(), 1);
  // Once it ended, the next request goes out and is paid.
  terminal.delayMs = 0;
  TerminalPayment third(2);
  third.client->pay(1000, QString());
  ASSERT_TRUE(third.ended());
  EXPECT_TRUE(third.result->paid);
}

// ---------------------------------------------------------------- the quick card settlement

// The program's log as a test reads it.
QStringList gCardLog;
void keepCardLog(QtMsgType, const QMessageLogContext&, const QString& text) { gCardLog << text; }

// A sale of 3,000 to Ali settled with F10 into the bank Mellat, the amount
// sent to a terminal of the field kind the test runs; `duringPayment` runs
// after the amount went out and before the terminal's answer is read.
class CardQuickSettlementTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(save::kAliCode, save::kAli);
    ArticleSpec tea{QStringLiteral("چای")};
    tea.salePrice = 1000;
    tea.buyPrice = 800;
    teaCode = books().addArticle(tea);
    books().addBank();
    WindowRegistry::provide(kInvoiceCardTransferDialog, [](const CardTransferRequest&) {
      formcheckh t;
      t.bank = QStringLiteral("ملت");
      t.shoomarehhesab = QStringLiteral("1-2");
      t.tarikhcheck = QStringLiteral("1402/05/10");
      t.shoomarehch = QStringLiteral("0");
      return std::optional<formcheckh>(t);
    });
    WindowRegistry::provide(kCardTerminalPayment, [this](const CardPaymentRequest& r) {
      TerminalPayment payment(2);
      payment.client->pay(static_cast<qint64>(toFloat(r.amount)), r.saleId);
      if (duringPayment) duringPayment();
      EXPECT_TRUE(payment.ended());
      return payment.result.value_or(CardPaymentResult{});
    });
  }
  void TearDown() override {
    WindowRegistry::provide(kInvoiceCardTransferDialog, nullptr);
    WindowRegistry::provide(kCardTerminalPayment, nullptr);
    InvoicingTest::TearDown();
  }
  bool settleByCard(const QList<InstallmentRow>& installments = {}) {
    InvoiceToSave invoice;
    invoice.request = save::request(InvoiceKind::Sale, save::kAli, QString::number(save::kAliCode),
                                    {save::row(books(), teaCode, 3, 1000)});
    invoice.request.road = SettlementRoad::Card;
    invoice.request.choices.cardTerminal = true;
    invoice.request.installments = installments;
    Settlement s(SettlementDirection::Received);
    return settleOnQuickRoad(db(), invoice, s, QStringLiteral("c"), [&](const CheckedInvoice& checked) {
      return saveCheckedInvoice(save::context(books()), checked, QStringLiteral("c")).has_value();
    });
  }
  void removeAli() {
    books().fresh().openAnother()->exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE code = ?"), {save::kAliCode});
  }
  int invoices() { return books().count(QStringLiteral("SELECT count(*) FROM faktor01")); }

  qint64 teaCode = 0;
  std::function<void()> duringPayment;
};

TEST_P(CardQuickSettlementTest, PaidOnTheTerminalTheSaleIsSaved) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = "$POSBUY,0,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";
  ASSERT_TRUE(settleByCard()) << msgs.last().toStdString();
  ASSERT_EQ(terminal.lines().size(), 1);
  EXPECT_EQ(terminal.lines().at(0).section(QLatin1Char(','), 1, 2), QStringLiteral("3000,1"));
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM checkk WHERE status='h' AND mablaghch=3000")), 1);
  EXPECT_TRUE(msgs.shown().isEmpty());
}

// A sale the save would refuse (its person removed by another computer)
// never charges a card: the save's own message, nothing sent, nothing saved.
TEST_P(CardQuickSettlementTest, ASaleTheSaveRefusesIsNeverSentToTheTerminal) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = "$POSBUY,0,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";
  removeAli();
  EXPECT_FALSE(settleByCard());
  EXPECT_EQ(msgs.last(), settletext::personWrong());
  EXPECT_EQ(terminal.connections(), 0);
  EXPECT_TRUE(terminal.lines().isEmpty());
  EXPECT_EQ(invoices(), 0);
}

// The save's checks run once, before the card is charged: a question they
// ask (installments that do not match what is left on the sale) comes
// before anything reaches the terminal, a No sends nothing, and after a Yes
// the card is charged and the sale saved with its installment without a
// second question, whose No would leave a charged card and no sale.
TEST_P(CardQuickSettlementTest, TheSaveChecksAskOnceBeforeTheCardIsCharged) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = "$POSBUY,0,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";
  const QList<InstallmentRow> installments = {{0, QStringLiteral("1402/06/10"), 1000, false}};
  const QString question = settletext::installmentsMismatch();
  msgs.expect(question, MR_NO);
  EXPECT_FALSE(settleByCard(installments));
  EXPECT_EQ(terminal.connections(), 0);
  EXPECT_EQ(invoices(), 0);

  msgs.clear();
  msgs.expect(question, MR_YES);
  qsizetype askedBeforeCharge = -1;
  duringPayment = [&] { askedBeforeCharge = msgs.shown().filter(question).size(); };
  EXPECT_TRUE(settleByCard(installments)) << msgs.last().toStdString();
  EXPECT_EQ(askedBeforeCharge, 1);
  EXPECT_EQ(msgs.shown(), QStringList{question + QStringLiteral("1,000\r") + settletext::invoiceRemainderLead() +
                                      QStringLiteral("0")});
  EXPECT_EQ(terminal.lines().size(), 1);
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE mablagh = 1000")), 1);
}

// The person removed while the customer paid: the save, its checks passed
// before the card was charged, finds the person's row gone in its
// transaction and is refused as changed by others after the terminal's paid
// answer. The message and the log name the amount, the masked card and the
// reference number the refund goes by.
TEST_P(CardQuickSettlementTest, ACardChargedForASaleNotSavedIsNamedForTheRefund) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = "$POSBUY,0,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";
  duringPayment = [this] { removeAli(); };
  gCardLog.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepCardLog);
  const bool saved = settleByCard();
  qInstallMessageHandler(previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(terminal.lines().size(), 1);
  EXPECT_EQ(invoices(), 0);
  EXPECT_EQ(msgs.shown().first(), dbtext::rowChangedByOthers());
  const QString told = msgs.last();
  EXPECT_TRUE(told.startsWith(cardtext::chargedNotSavedLead())) << told.toStdString();
  for (const QString& part : {QStringLiteral("3,000 ریال"), QStringLiteral("603799******7890"),
                              QStringLiteral("112233445566")})
    EXPECT_TRUE(told.contains(part)) << part.toStdString() << " in " << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("6037991234567890")));
  const QString log = gCardLog.join(QLatin1Char('\n'));
  for (const QString& part : {QStringLiteral("3,000 ریال"), QStringLiteral("603799******7890"),
                              QStringLiteral("112233445566")})
    EXPECT_TRUE(log.contains(part)) << part.toStdString() << " in " << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("6037991234567890")));
}

INSTANTIATE_ENGINES(CardQuickSettlementTest);

}  // namespace
