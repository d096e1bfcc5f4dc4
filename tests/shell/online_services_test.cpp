// The feedback, the news request and the sales upload, against a local HTTP
// server; the upload's report on both engines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "shell/feedback.h"
#include "shell/ledger_upload.h"
#include "shell/news.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"
#include "support/fake_http_server.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace onlinetext;

namespace {

// Runs the event loop until `holds` or 10 s have passed.
bool settleUntil(const std::function<bool()>& holds, int timeoutMs = 10000) {
  // The event loop runs in slices of at most about 20 ms because network replies arrive through
  // it; a plain sleep would hold them up. A condition that is already true returns without
  // waiting, and it is tested once more at the end so that a change in the last slice counts.
  QDeadlineTimer deadline(timeoutMs);
  while (!holds() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return holds();
}

// The service at the test's server.
struct OnlineFolder {
  // The address must be in the ini file before the online addresses are initialized, or they would
  // not lead to the local server. Both members exist by then, since members are constructed before
  // the constructor's body runs.
  OnlineFolder() {
    IniFile::write(folder.path(QStringLiteral("webService.ini")), QStringLiteral("general"), QStringLiteral("address"),
                   server.base());
    initializeOnlineAddresses(false);
  }
  TempDataFolder folder;
  FakeHttpServer server;
};

// An entry that passes all the checks, so a test can spoil one field and know what caused the
// refusal. The spaces around the name are deliberate: the sending test expects them to be trimmed.
FeedbackEntry goodEntry() {
  FeedbackEntry e;
  e.rating = 4;
  e.name = QStringLiteral(" علی ");
  e.job = QStringLiteral("فروشنده");
  e.comment = QStringLiteral("خوب");
  e.mobile = QStringLiteral("09121234567");
  e.email = QStringLiteral("ali@example.com");
  return e;
}

}  // namespace

TEST(Feedback, ChecksInTheWindowsOrder) {
  struct Case {
    const char* what;
    std::function<void(FeedbackEntry&)> change;
    QString refusal;
  };
  // An empty refusal means that the entry is accepted. The first case blanks all the fields and
  // still expects the rating message, which fixes the rating as the first check. The pairs around
  // a limit matter: one letter of comment is refused and two pass, and an e-mail may be absent but
  // not malformed.
  const std::vector<Case> cases = {
      {"no rating first", [](FeedbackEntry& e) { e = FeedbackEntry(); }, chooseRating()},
      {"no name", [](FeedbackEntry& e) { e.name = QStringLiteral("  "); }, enterName()},
      {"no job", [](FeedbackEntry& e) { e.job.clear(); }, enterJob()},
      {"no comment", [](FeedbackEntry& e) { e.comment = QStringLiteral(" "); }, enterComment()},
      {"one letter", [](FeedbackEntry& e) { e.comment = QStringLiteral("خ"); }, commentTooShort()},
      {"two letters", [](FeedbackEntry& e) { e.comment = QStringLiteral("خو"); }, QString()},
      {"no mobile", [](FeedbackEntry& e) { e.mobile.clear(); }, enterMobile()},
      {"short mobile", [](FeedbackEntry& e) { e.mobile = QStringLiteral("0912123"); }, badMobile()},
      {"ten digits", [](FeedbackEntry& e) { e.mobile = mobileWithZero(QStringLiteral("9121234567")); }, QString()},
      {"no e-mail", [](FeedbackEntry& e) { e.email.clear(); }, QString()},
      {"no dot after @", [](FeedbackEntry& e) { e.email = QStringLiteral("a.b@example"); }, badEmail()},
      {"@ first", [](FeedbackEntry& e) { e.email = QStringLiteral("@example.com"); }, badEmail()},
      {"two @", [](FeedbackEntry& e) { e.email = QStringLiteral("a@b@example.com"); }, badEmail()},
      {"ends with the dot", [](FeedbackEntry& e) { e.email = QStringLiteral("a@example."); }, badEmail()},
      {"no @", [](FeedbackEntry& e) { e.email = QStringLiteral("example.com"); }, badEmail()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FeedbackEntry e = goodEntry();
    c.change(e);
    EXPECT_EQ(feedbackRefusal(e), c.refusal);
  }
  // The zero is added only where it is absent, so applying the function to an already complete
  // number changes nothing.
  EXPECT_EQ(mobileWithZero(QStringLiteral("9121234567")), QStringLiteral("09121234567"));
  EXPECT_EQ(mobileWithZero(QStringLiteral("09121234567")), QStringLiteral("09121234567"));
}

class OnlineEngineTest : public EngineTest {
 protected:
  void TearDown() override {
    // The working date is global to the process, so it is cleared before the base class tears
    // down; otherwise the next test would start with this one's date.
    setWorkingDate(QString());
    EngineTest::TearDown();
  }
};

TEST_P(OnlineEngineTest, FeedbackFieldsAndReplies) {
  OnlineFolder online;
  setWorkingDate(QStringLiteral("1403/05/03"));
  const QString path = QStringLiteral("php-lib/insert-comment.php");
  const std::pair<QByteArray, FeedbackAnswer> replies[] = {
      {"OK", FeedbackAnswer::Accepted}, {"FALSE", FeedbackAnswer::Refused}, {"<html>error</html>", FeedbackAnswer::Other}};
  // The same path is routed again on each pass, so the body alone decides the answer: OK is
  // accepted, FALSE is refused and anything else is Other.
  for (const auto& [body, answer] : replies) {
    online.server.route(path, body);
    EXPECT_EQ(sendFeedback(goodEntry(), false, db().isSQLite()), answer);
  }
  // The first of the three requests is examined. QList::value returns an empty request if none
  // arrived, so the checks below fail instead of reading out of range.
  const FakeRequest r = online.server.requestsTo(path).value(0);
  EXPECT_EQ(r.method, QStringLiteral("POST"));
  // The lists are compared element by element, so the order in which the fields are sent is part
  // of the check.
  EXPECT_EQ(r.fieldNames(), (QStringList{"stars", "pname", "pmob", "pemail", "pjob", "inDate", "inTime", "appIndex",
                                         "appVer", "appType", "comment"}));
  EXPECT_EQ(r.field(QStringLiteral("stars")), QStringLiteral("4"));
  EXPECT_EQ(r.field(QStringLiteral("pname")), QStringLiteral("علی"));
  EXPECT_EQ(r.field(QStringLiteral("inDate")), QStringLiteral("1403/05/03"));
  // The date sent is the working date set above, and the time that goes with it is the fixed last
  // second of the day.
  EXPECT_EQ(r.field(QStringLiteral("inTime")), QStringLiteral("235959"));
  EXPECT_EQ(r.field(QStringLiteral("appIndex")), QStringLiteral("11"));
  EXPECT_EQ(r.field(QStringLiteral("appVer")), QStringLiteral("12.64"));
  EXPECT_EQ(r.field(QStringLiteral("appType")), db().isSQLite() ? QStringLiteral("a") : QStringLiteral("s"));
  // A server error page changes nothing; no server at all is an error.
  online.server.route(path, "FALSE", 500);
  // The body says FALSE, which with a normal status means Refused. With status 500 the result is
  // Other, so the status counts before the body does.
  EXPECT_EQ(sendFeedback(goodEntry(), false, true), FeedbackAnswer::Other);
  online.server.stop();
  // A stopped server gives no reply to classify, so the caller must be ready for an exception in
  // addition to the three answers.
  EXPECT_THROW(sendFeedback(goodEntry(), false, true), AppError);
}

// ---------------------------------------------------------------- news

TEST(News, DaysOfTheRequest) {
  // The sample days follow a rule of three: 3, 6 and 30 are due, while 1, 2, 4 and 31 are not.
  // With the photo flag the due days are not due either.
  for (const char* day : {"01", "02", "04", "31"})
    EXPECT_FALSE(newsRequestDue(QStringLiteral("1403/05/") + QLatin1String(day), false)) << day;
  for (const char* day : {"03", "06", "30"}) {
    EXPECT_TRUE(newsRequestDue(QStringLiteral("1403/05/") + QLatin1String(day), false)) << day;
    EXPECT_FALSE(newsRequestDue(QStringLiteral("1403/05/") + QLatin1String(day), true)) << day;
  }
  EXPECT_TRUE(openableAddress(QStringLiteral("https://example.com/a")));
  EXPECT_TRUE(openableAddress(QStringLiteral("http://example.com")));
  // Only http and https addresses may be opened. Other schemes, an address without a scheme and an
  // empty text are refused, because the address comes from the server's reply.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "example.com", ""})
    EXPECT_FALSE(openableAddress(QLatin1String(bad))) << bad;
}

TEST_P(OnlineEngineTest, NewsRequestAndWhatItOpens) {
  OnlineFolder online;
  const QString path = QStringLiteral("php-lib5/srv-show-promotion.php");
  // The stored login carries a time of day, while the request is expected to send only the part
  // before the dash, 1401/02/03.
  db().exec(planted, QStringLiteral("INSERT INTO NYFirstLogIn (loginDate) VALUES (?)"), {QStringLiteral("1401/02/03-10:11:12")});
  db().exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = ?"), {57});
  QList<PromotionInfo> opened;
  // Runs one news request on the given day and tells whether it reached the server. The day is
  // passed through the working date, since requestPromotion takes no date itself.
  auto request = [&](const QString& today, bool photo = false) {
    setWorkingDate(today);
    // The server keeps its requests across calls, so arrival is judged by growth over this count
    // and not by a total. A due day may wait the full 10 s but ends at the first arrival; a day
    // that is not due has to use up its 300 ms to show that nothing came.
    const qsizetype before = online.server.requests().size();
    requestPromotion(db(), photo, [&](const PromotionInfo& info) { opened << info; });
    // Whether to send is decided before anything goes out.
    const bool sent = settleUntil([&] { return online.server.requests().size() > before; },
                                  newsRequestDue(today, photo) ? 10000 : 300);
    // The request is counted before its reply has been handled. This extra time lets the reply
    // reach the callback, so that the checks on `opened` see the final state.
    QDeadlineTimer settle(300);
    while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return sent;
  };
  online.server.route(path, R"({"feedType":"NEWS","urlToShow":"http://x/p","action":"OPEN_URL","urlToOpen":"https://x/o","newsPublishDate":"1403/05/01"})");
  EXPECT_FALSE(request(QStringLiteral("1403/05/04")));
  EXPECT_FALSE(request(QStringLiteral("1403/05/06"), true));  // the photo edition asks never
  ASSERT_TRUE(request(QStringLiteral("1403/05/06")));
  const FakeRequest r = online.server.requestsTo(path).value(0);
  EXPECT_EQ(r.fieldNames(), (QStringList{"versionType", "versionNO", "firstLoginDate", "isMoadianBought", "faknum"}));
  EXPECT_EQ(r.field(QStringLiteral("versionType")), db().isSQLite() ? QStringLiteral("ACCESS") : QStringLiteral("SQL"));
  EXPECT_EQ(r.field(QStringLiteral("versionNO")), QStringLiteral("12.64"));
  EXPECT_EQ(r.field(QStringLiteral("firstLoginDate")), QStringLiteral("1401/02/03"));
  EXPECT_EQ(r.field(QStringLiteral("isMoadianBought")), QStringLiteral("false"));
  EXPECT_EQ(r.field(QStringLiteral("faknum")), QStringLiteral("57"));
  // Exactly one item, although three requests were asked for: the first two fell on a day that is
  // not due and on the photo edition.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].urlToOpen, QStringLiteral("https://x/o"));
  // The publish date of the news is remembered once it has been opened. The next due day gets the
  // same reply with the same date, which is why it opens nothing.
  EXPECT_EQ(getLastNewsDate(), QStringLiteral("1403/05/01"));
  // The same news again opens nothing; NONE nothing; another type every time.
  ASSERT_TRUE(request(QStringLiteral("1403/05/09")));
  EXPECT_EQ(opened.size(), 1);
  online.server.route(path, R"({"feedType":"NONE","urlToShow":"","action":"NONE"})");
  ASSERT_TRUE(request(QStringLiteral("1403/05/12")));
  EXPECT_EQ(opened.size(), 1);
  online.server.route(path, R"({"feedType":"OFFER","urlToShow":"http://x/p","action":"NONE"})");
  ASSERT_TRUE(request(QStringLiteral("1403/05/15")));
  ASSERT_TRUE(request(QStringLiteral("1403/05/18")));
  // One from the news and two from the offers: the offer reply has no publish date and is not held
  // back, so it opens on both days, 1 + 2 = 3.
  EXPECT_EQ(opened.size(), 3);
  // Not JSON: silent.
  online.server.route(path, "<html>");
  ASSERT_TRUE(request(QStringLiteral("1403/05/21")));
  EXPECT_EQ(opened.size(), 3);
}

// ---------------------------------------------------------------- sales upload

TEST(LedgerUpload, Commissions) {
  // The numbers of a percent row are, in order, the percent, the second percent, the flag that
  // selects the second one, and the fixed share per unit.
  struct Case {
    const char* what;
    double tedad, price, discount, wage;
    const char* kind;
    std::optional<PercentRow> percent;
    double val, calc;
  };
  const QString sale = words::invoiceSale();
  // A fixed share wins over the percent: 2 units at 2500 give 5000 and a percent of 0. Otherwise
  // the wage comes off first: 10 percent of 100000 - 20000 is 8000, negative for a return. For the
  // second percent, 5000 is 5 percent of 2 × 60000 less a single 20000, although discount and wage
  // are 20000 each. Without a percent row both results are the marker -1, which a return does not
  // negate.
  const std::vector<Case> cases = {
      {"fixed share", 2, 50000, 0, 0, "s", PercentRow{10, 0, 0, 2500}, 0, 5000},
      {"percent", 1, 100000, 0, 0, "s", PercentRow{10, 0, 0, 0}, 10, 10000},
      {"percent after the wage", 1, 100000, 0, 20000, "s", PercentRow{10, 0, 0, 0}, 10, 8000},
      {"second percent", 2, 60000, 20000, 20000, "s", PercentRow{10, 5, 1, 0}, 5, 5000},
      {"return", 1, 100000, 0, 20000, "r", PercentRow{10, 0, 0, 0}, 10, -8000},
      {"no percent", 1, 100000, 0, 0, "s", std::nullopt, -1, -1},
      {"return without percent", 1, 100000, 0, 0, "r", std::nullopt, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoftwareSaleRow r;
    r.tedad = c.tedad;
    r.ghymat_2 = c.price;
    r.rowDiscount = c.discount;
    r.rowWage = c.wage;
    // The kind is wrapped in a QByteArray because == between two char pointers would compare
    // addresses and not text.
    r.kind = QByteArray(c.kind) == "r" ? words::invoiceSalesReturn() : sale;
    computeCommission(r, c.percent);
    EXPECT_DOUBLE_EQ(r.valPourcent, c.val);
    EXPECT_DOUBLE_EQ(r.calcPourcent, c.calc);
  }
}

class LedgerUploadTest : public OnlineEngineTest {
 protected:
  // Plants one invoice: a head in faktor01 and a single line in faktorl, joined by fakcode. The
  // printed number is always fakcode + 100, so a mix-up of the two shows in the output. The
  // default group is the one that the report takes in; pass another to have the line left out.
  void invoice(qint64 fakcode, const QString& kind, const QString& tarikh, qint64 article, double tedad, double price,
               const QString& group = QStringLiteral("نرم افزار")) {
    // The description contains double quotes on purpose, so the JSON test also covers their
    // escaping.
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, tozihat) VALUES (?,?,?,?,?,?)"),
              {fakcode, kind, fakcode + 100, QStringLiteral("مشتری"), tarikh, QStringLiteral("شرح \"الف\"")});
    db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat_2, tarikh, kalacode, esm, "
                             "gooroh, vahed, rowDiscount, rowWage) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,0)"),
              {fakcode, fakcode + 100, kind, QStringLiteral("برنامه"), tedad, price, tarikh, article,
               QStringLiteral("مشتری"), group, QStringLiteral("عدد")});
  }
  QString sent(OnlineFolder& online) {
    return online.server.requestsTo(QStringLiteral("php-lib/livre-compte-ajouter.php")).value(0).field(QStringLiteral("p"));
  }
};

TEST_P(LedgerUploadTest, ReportRowsAfterTheLastMomentAndTheirJson) {
  // Only software rows of sales and sales returns after the last moment.
  invoice(1, words::invoiceSale(), QStringLiteral("1399/12/29-10:00:00"), 7, 1, 1000);
  // Invoices 2 and 3 are the two that must appear. Invoice 1 is too old even though no last moment
  // is stored yet, so the report has a starting moment of its own; 4 is a purchase, and 5 belongs
  // to another group.
  invoice(2, words::invoiceSale(), QStringLiteral("1402/01/05-10:00:00"), 7, 2, 50000);
  invoice(3, words::invoiceSalesReturn(), QStringLiteral("1402/01/06-09:00:00"), 8, 1, 100000);
  invoice(4, words::invoicePurchase(), QStringLiteral("1402/01/06-10:00:00"), 7, 1, 1000);
  invoice(5, words::invoiceSale(), QStringLiteral("1402/01/07-10:00:00"), 7, 1, 1000, QStringLiteral("کالا"));
  // Only article 7 gets percentages. Article 8 of the return therefore has to be listed as missing
  // and carry -1 in both commission fields.
  db().exec(planted, QStringLiteral("INSERT INTO pourcents (articleId, pourcent, pourcent2, pourMarketerUtilisezP2, liquidePartage) "
                           "VALUES (7, 10, 0, 0, 2500)"));
  // An invoice's discount is stored as an expense row tied to its fakcode. It must come out as the
  // invoiceDiscount of 3000 on invoice 2 and stay 0 on invoice 3.
  db().exec(planted, QStringLiteral("INSERT INTO hazineh (kind, fakcode, mablagh, tarikh) VALUES (?, 2, 3000, ?)"),
            {words::expenseDiscount(), QStringLiteral("1402/01/05-10:00:00")});
  db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm) VALUES (40, ?)"), {QStringLiteral("بازاریاب یک")});
  // Only invoice 2 is linked to a marketer, so the report shows the name there and a dash on
  // invoice 3.
  db().exec(planted, QStringLiteral("INSERT INTO M_Invoice_Marketer (invoiceId, marketerId) VALUES (2, 40)"));
  LedgerReport report = buildLedgerReport(db());
  ASSERT_EQ(report.rows.size(), 2);
  EXPECT_EQ(report.missingArticles, QList<qint64>{8});
  const QByteArray json = ledgerJson(report.rows);
  // The whole text is compared, which fixes the order of the keys, the absence of spaces and whole
  // numbers without decimals. For invoice 2 the commission is the fixed share, 2 × 2500 = 5000.
  EXPECT_EQ(QString::fromUtf8(json),
            QStringLiteral("[{\"fakcode\":2,\"faknum\":102,\"tarikh\":\"1402/01/05-10:00:00\",\"kind\":\"فروش\","
                           "\"esm\":\"مشتری\",\"tozihat\":\"شرح \\\"الف\\\"\",\"kalacode\":7,\"kala\":\"برنامه\","
                           "\"tedad\":2,\"ghymat_2\":50000,\"rowDiscount\":0,\"invoiceDiscount\":3000,"
                           "\"Marketer\":\"بازاریاب یک\",\"rowWage\":0,\"ValPourcent\":0,\"CalcPourcent\":5000},"
                           "{\"fakcode\":3,\"faknum\":103,\"tarikh\":\"1402/01/06-09:00:00\",\"kind\":\"مرجوعی از\","
                           "\"esm\":\"مشتری\",\"tozihat\":\"شرح \\\"الف\\\"\",\"kalacode\":8,\"kala\":\"برنامه\","
                           "\"tedad\":1,\"ghymat_2\":100000,\"rowDiscount\":0,\"invoiceDiscount\":0,"
                           "\"Marketer\":\"-\",\"rowWage\":0,\"ValPourcent\":-1,\"CalcPourcent\":-1}]"));
  EXPECT_TRUE(QJsonDocument::fromJson(json).isArray());
  // A later moment leaves the first row out; after the last, an empty array.
  db().exec(planted, QStringLiteral("INSERT INTO livreCompte (laDate, leTemps) VALUES (?, ?)"),
            {QStringLiteral("1402/01/05"), QStringLiteral("12:00:00")});
  // The stored moment is 12:00 on the day of invoice 2, which was made at 10:00. It drops out by
  // its time alone, so date and time must be compared together; invoice 3, a day later, stays.
  EXPECT_EQ(buildLedgerReport(db()).rows.size(), 1);
  db().exec(planted, QStringLiteral("INSERT INTO livreCompte (laDate, leTemps) VALUES (?, ?)"),
            {QStringLiteral("1403/01/01"), QStringLiteral("00:00:00")});
  // The newer of the two stored moments counts. An empty report is still a valid JSON array and
  // not an empty text.
  EXPECT_EQ(ledgerJson(buildLedgerReport(db()).rows), QByteArray("[]"));
}

TEST_P(LedgerUploadTest, UploadSendsOneAtATimeAndTellsRefusals) {
  OnlineFolder online;
  const QString path = QStringLiteral("php-lib/livre-compte-ajouter.php");
  // Neither article 7 nor article 9 has a percent row here, so both have to be named in the
  // message about missing percentages.
  invoice(2, words::invoiceSale(), QStringLiteral("1402/01/05-10:00:00"), 7, 2, 50000);
  invoice(3, words::invoiceSale(), QStringLiteral("1402/01/05-11:00:00"), 9, 1, 1000);
  ScriptedMessages messages;
  // Without a data kind nothing is sent.
  startLedgerUpload(db());
  // The data kind is checked before an upload starts: the message comes at once and the running
  // state stays false.
  EXPECT_EQ(messages.last(), chooseDataKind());
  EXPECT_FALSE(ledgerUploadRunning());
  setLedgerDataKind(db(), LedgerDataKind::Shop);

  // The 400 ms delay keeps the first upload running long enough for the two further calls to
  // arrive during it.
  FakeRoute slow;
  slow.body = R"({"status":"OK","mess":""})";
  slow.delayMs = 400;
  online.server.route(path, slow);
  messages.clear();
  startLedgerUpload(db());
  // The missing percentages are told once, naming every article.
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.last(), missingPercent() + QStringLiteral("7، 9"));
  EXPECT_TRUE(ledgerUploadRunning());
  // Calls made during an upload are not queued one by one: they are merged into a single repeat.
  // Three starts therefore give two requests, the second sent after the first has finished.
  startLedgerUpload(db());  // asked for while the first one runs
  startLedgerUpload(db());
  ASSERT_TRUE(settleUntil([&] { return online.server.requestsTo(path).size() == 1; }));
  EXPECT_TRUE(ledgerUploadRunning());
  // Both conditions are needed, because the second request is already counted while its reply is
  // still on the way.
  ASSERT_TRUE(settleUntil([&] { return online.server.requestsTo(path).size() == 2 && !ledgerUploadRunning(); }));
  // The wait is longer than the 400 ms delay, which gives an unwanted third request time to show
  // itself before the count is checked.
  QDeadlineTimer settle(600);
  while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(online.server.requestsTo(path).size(), 2);  // one more, not two
  const FakeRequest r = online.server.requestsTo(path).value(0);
  EXPECT_EQ(r.fieldNames(), (QStringList{"p", "activeDB", "l"}));
  // The report is built again here and must equal what was sent, so it has to stay the same after
  // two accepted uploads.
  EXPECT_EQ(r.field(QStringLiteral("p")), QString::fromUtf8(ledgerJson(buildLedgerReport(db()).rows)));
  EXPECT_EQ(r.field(QStringLiteral("activeDB")), QStringLiteral("VENDRE_ACHTER"));
  EXPECT_EQ(r.field(QStringLiteral("l")), ledgerCode());
  // Each of the two uploads shows its own message about missing percentages; an accepted reply
  // adds none.
  EXPECT_EQ(messages.shown().size(), 2);  // no reply was refused

  // A refusal shows its message and the whole reply.
  const QByteArray refusal = R"({"status":"ERR","mess":"bad"})";
  online.server.route(path, refusal);
  messages.clear();
  startLedgerUpload(db());
  ASSERT_TRUE(settleUntil([&] { return !ledgerUploadRunning(); }));
  // The first message is again the one about missing percentages, and the second is the refusal.
  // It consists of the error heading, the reply's `mess` text, a line break and the raw reply.
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_EQ(messages.last(), errorColonLine() + QStringLiteral("bad\r\n") + QString::fromUtf8(refusal));

  // Off while LIVRE_COMPTE is: nothing is sent.
  online.server.clearRequests();
  // uploadData obeys this preference. The request log was cleared before the switch, so the final
  // count of 1 covers both calls: none while it is off, one after it is on again.
  PrefMngStore(db()).writeBoolean(QStringLiteral("LIVRE_COMPTE"), false);
  uploadData(db());
  EXPECT_FALSE(ledgerUploadRunning());
  PrefMngStore(db()).writeBoolean(QStringLiteral("LIVRE_COMPTE"), true);
  messages.clear();
  uploadData(db());
  ASSERT_TRUE(settleUntil([&] { return !ledgerUploadRunning(); }));
  EXPECT_EQ(online.server.requestsTo(path).size(), 1);
}

// `DB_ACTIVE` holds one of the two words the window writes, or nothing. Any
// other text is no kind chosen, for the window's ticks and for the upload.
TEST_P(LedgerUploadTest, AStoredKindOtherThanTheTwoWordsIsNoKind) {
  OnlineFolder online;
  const QString path = QStringLiteral("php-lib/livre-compte-ajouter.php");
  online.server.route(path, R"({"status":"OK","mess":""})");
  // The match must be exact. A difference in case, a trailing space or a number gives None, just
  // as an empty value does.
  const std::pair<const char*, LedgerDataKind> cases[] = {{"VENDRE_ACHTER", LedgerDataKind::Shop},
                                                           {"INSURANCE", LedgerDataKind::Insurance},
                                                           {"", LedgerDataKind::None},
                                                           {"insurance", LedgerDataKind::None},
                                                           {"VENDRE_ACHTER ", LedgerDataKind::None},
                                                           {"-1", LedgerDataKind::None}};
  for (const auto& [stored, kind] : cases) {
    SCOPED_TRACE(stored);
    // The text is written straight to the preference and not through setLedgerDataKind, because
    // that function takes only the enum and could not store the invalid words.
    PrefMngStore(db()).writeString(QStringLiteral("DB_ACTIVE"), QString::fromUtf8(stored));
    EXPECT_EQ(ledgerDataKind(db()), kind);
    online.server.clearRequests();
    ScriptedMessages messages;
    startLedgerUpload(db());
    // For an invalid kind no upload starts, so the wait ends at once and the check for an empty
    // request list follows directly.
    ASSERT_TRUE(settleUntil([&] { return !ledgerUploadRunning(); }));
    if (kind == LedgerDataKind::None) {
      EXPECT_EQ(messages.last(), chooseDataKind());
      EXPECT_TRUE(online.server.requestsTo(path).isEmpty());
    } else {
      // No invoice is planted in this test, yet one request is expected: an empty report does not
      // stop the upload, and its activeDB field carries the stored word unchanged.
      ASSERT_EQ(online.server.requestsTo(path).size(), 1);
      EXPECT_EQ(online.server.requestsTo(path).value(0).field(QStringLiteral("activeDB")), QString::fromUtf8(stored));
    }
  }
  // The choice is stored as its word.
  setLedgerDataKind(db(), LedgerDataKind::Insurance);
  // The default for reading is an empty text, so a choice that was never stored would fail here
  // and not pass by accident.
  EXPECT_EQ(PrefMngStore(db()).readString(QStringLiteral("DB_ACTIVE"), QString()), QStringLiteral("INSURANCE"));
}

INSTANTIATE_ENGINES(OnlineEngineTest);
INSTANTIATE_ENGINES(LedgerUploadTest);
