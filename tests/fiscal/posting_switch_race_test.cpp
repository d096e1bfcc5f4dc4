// A new fiscal year switched while other computers post what is not a sale:
// cheque cash passes, fund transfers from the cash box to a bank, kitchen
// transfers, transfers between warehouses and the opening cash. The test
// program runs itself as five children, one for each kind, each posting on a
// working date in the year being closed until it is refused; meanwhile this
// process switches the year. Every posting must land wholly before the
// switch's snapshot or be refused as belonging to a closed year: the new year
// opens with exactly the cash, bank balances and stock the closed year ended
// with, in every round.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <memory>
#include <vector>

#include "banking/bank_accounts.h"
#include "banking/cheque_actions.h"
#include "banking/cheque_writers.h"
#include "banking/fund_transfers.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/new_year.h"
#include "fiscal/switch_beside_writers.h"
#include "foundation/entry_guard.h"
#include "goods/goods_item.h"
#include "goods/goods_transfer.h"
#include "goods/kitchen.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kWriterClosingDay = QStringLiteral("1403/12/20");
const QString kWriterNewYearStart = QStringLiteral("1404/01/15-10:00:00");
const QString kRaceArticle = QStringLiteral("pen");
const QString kRaceFirstWarehouse = QStringLiteral("a");
const QString kRaceSecondWarehouse = QStringLiteral("b");
const QString kRaceBank = QStringLiteral("mellat");
const QString kClosedYearWords = QStringLiteral("سال های مالی قبل");
// The environment entry that tells a child what it posts.
const char* const kWriterVar = "DAFTAR_SWITCH_WRITER";
const QStringList kWriters = {QStringLiteral("cash pass"), QStringLiteral("fund transfer"), QStringLiteral("kitchen"),
                              QStringLiteral("warehouse transfer"), QStringLiteral("opening cash")};
constexpr int kOpenCheques = 1500;

qint64 raceArticleIn(Database& db, const QString& warehouse) {
  return db.scalar(QStringLiteral("SELECT cod FROM anbar WHERE kala = ? AND anbarnum = ?"), {kRaceArticle, warehouse})
      .toLongLong();
}

// One posting of the writer's kind; true when it went through.
bool postOnceBesideSwitch(const PostingContext& ctx, ScriptedMessages& messages, const QString& writer, int round) {
  Database& db = ctx.db;
  if (writer == QLatin1String("cash pass")) {
    const QVariant code = db.scalar(QStringLiteral("SELECT min(code) FROM checkk WHERE status = ? AND kind = ?"),
                                    {words::chequeNotPassed(), words::received()});
    if (code.isNull()) return false;
    const std::optional<ChequeRecord> cheque = readCheque(db, QStringLiteral("checkk"), code.toLongLong());
    if (!cheque) return false;
    messages.expect(QStringLiteral("آیا"), MR_YES);
    ChequeActionRequest r;
    r.action = ChequeAction::CashPass;
    return runChequeAction(ctx, r, {{*cheque, 1}}).done == 1;
  }
  if (writer == QLatin1String("fund transfer")) {
    FundTransfer t;
    t.direction = BankIn;
    t.otherIsCashBox = true;
    t.bankCode = db.scalar(QStringLiteral("SELECT code FROM bank WHERE Esmbank = ?"), {kRaceBank}).toLongLong();
    t.amount = 300;
    t.docNum = QString::number(round);
    return runFundTransfer(ctx, t, QStringLiteral("transfer"));
  }
  if (writer == QLatin1String("kitchen")) {
    KitchenEntry e;
    e.kid = raceArticleIn(db, kRaceFirstWarehouse);
    e.tarikh = kWriterClosingDay;
    e.quantity = 7;
    e.price = 10;
    return saveKitchenEntry(ctx, e);
  }
  if (writer == QLatin1String("warehouse transfer")) {
    TransferRequest r;
    r.sourceCode = raceArticleIn(db, kRaceFirstWarehouse);
    r.kala = kRaceArticle;
    r.sourceWarehouse = kRaceFirstWarehouse;
    r.destination = kRaceSecondWarehouse;
    r.quantity = QStringLiteral("3");
    r.sourceStock = 1000000;
    r.sourcePrice = 10;
    return transferBetweenWarehouses(ctx, r) == TransferOutcome::Done;
  }
  // The opening cash, set to another amount each time; far above what the
  // fund transfers can take out in the writers' time, so the switch never
  // meets a negative cash box however the children are scheduled.
  bool posted = false;
  guard(QStringLiteral("cash"), [&] { posted = postInitialCash(ctx, 1e9 + 1000 * (round % 2)); });
  return posted;
}

// Runs only as a child: postings of the kind its environment names, on a
// working date in the year being closed, until one is refused (the year was
// switched) or the test that started it has gone. Succeeds only when the
// year's refusal ended it.
TEST(YearSwitchWriter, DISABLED_PostUntilRefused) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  const QString writer = qEnvironmentVariable(kWriterVar);
  ScriptedMessages messages;
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  PostingContext ctx{*db, QStringLiteral("writer"), kWriterClosingDay};
  bool refused = false;
  for (int round = 0; parentRuns(); ++round) {
    messages.clear();
    if (postOnceBesideSwitch(ctx, messages, writer, round) || toldToTryAgain(messages)) continue;
    refused = messages.wasShown(kClosedYearWords);
    break;
  }
  EXPECT_TRUE(refused) << qPrintable(writer) << ": not ended by the closed year: "
                       << qPrintable(messages.shown().join(QStringLiteral(" / ")));
}

class PostingSwitchRaceTest : public EngineTest {
 protected:
  void TearDown() override {
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  double number(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }

  // The first year, the article in two warehouses, a bank, and open
  // received cheques for the cash passes.
  void makeBooks() {
    FiscalYearGuard::setClock([] { return QStringLiteral("1403/01/10"); }, [] { return QStringLiteral("09:00:00"); });
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    FiscalYearGuard::resetClock();
    TestTransaction tx(db());
    for (const QString& warehouse : {kRaceFirstWarehouse, kRaceSecondWarehouse}) {
      GoodsItem g;
      g.kala = kRaceArticle;
      g.anbarnum = warehouse;
      g.tedad = warehouse == kRaceFirstWarehouse ? 1000000 : 0;
      g.ghymat = 10;
      g.ghymatf = 12;
      g.vahed1 = QStringLiteral("u");
      g.gooroh = words::groupAll();
      insertGoodsItem(db(), g);
    }
    insertBank(db(), QStringLiteral("bank"), kRaceBank, QStringLiteral("1-1"), 0, QStringLiteral("0"));
    for (int i = 0; i < kOpenCheques; ++i) {
      ChequeRow r;
      r.esmcode = words::personDefault();
      r.kind = words::received();
      r.shoomarehch = QString::number(i + 1);
      r.bank = QStringLiteral("other");
      r.tarikh = QStringLiteral("1403/01/10");
      r.mablaghch = 1000;
      r.status = words::chequeNotPassed();
      r.ashkhasTable = words::ledgerPersons();
      r.fAshkhasTable = words::bookPersons();
      insertChequeRecord(db(), testMoment(QStringLiteral("1403/01/10-09:00:00")), r);
    }
    tx.commit();
  }

  // Whether every writer has posted at least once.
  bool everyWriterPosted() {
    return number(QStringLiteral("SELECT count(*) FROM checkk WHERE status = ?"), {words::chequeCashPassed()}) > 0 &&
           number(QStringLiteral("SELECT count(*) FROM BankBalanceChg")) > 0 &&
           number(QStringLiteral("SELECT count(*) FROM RTrans")) > 0 &&
           number(QStringLiteral("SELECT tedad FROM anbar WHERE anbarnum = ?"), {kRaceSecondWarehouse}) > 0 &&
           number(QStringLiteral("SELECT initBalance FROM asandooghs WHERE akey = 1")) != 0;
  }
};

}  // namespace

// Three rounds on a fresh database each: the five writers, the switch once
// each has posted; the new year's opening cash, banks and stock equal the
// live ones after every writer stopped (nothing can be posted into the
// closed year after the switch, and the new year has no posting of its own).
TEST_P(PostingSwitchRaceTest, NewYearOpensWithTheClosedYearsEnd) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      TearDown();
      SetUp();
    }
    makeBooks();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& writer : kWriters) {
      QProcessEnvironment env;
      env.insert(QString::fromLatin1(kWriterVar), writer);
      writers.push_back(startChildTest(QStringLiteral("YearSwitchWriter.DISABLED_PostUntilRefused"),
                                       fresh().info().toString(), env, false));
    }
    for (auto& w : writers) ASSERT_TRUE(w->waitForStarted(-1));
    // Switched while postings flow: some have landed, more are on their way.
    EXPECT_TRUE(waitWhileHelpersRun([this] { return everyWriterPosted(); }, writers)) << "a writer never posted";
    const QString opened = switchBesideWriters(db(), QStringLiteral("1404"), kWriterNewYearStart);
    for (std::size_t i = 0; i < writers.size(); ++i) {
      SCOPED_TRACE(kWriters.at(static_cast<int>(i)).toStdString());
      ASSERT_TRUE(writers[i]->waitForFinished(-1));
      EXPECT_EQ(writers[i]->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(writers[i]->exitCode(), 0);
    }

    // The new year opens with what the closed year ended with: each cash
    // box, bank and article of the new year's opening against its live figure.
    const qint64 year = opened.toLongLong();
    const struct {
      const char* what;
      QString live;
      QString opening;
    } figures[] = {
        {"cash box", QStringLiteral("SELECT akey, sanMj FROM asandooghs ORDER BY akey"),
         QStringLiteral("SELECT amount FROM NYCashHolders WHERE yearId = ? AND holderId = ?")},
        {"bank", QStringLiteral("SELECT code, moojodi FROM bank ORDER BY code"),
         QStringLiteral("SELECT amount FROM NYBanks WHERE yearId = ? AND bankId = ?")},
        {"article", QStringLiteral("SELECT cod, tedad FROM anbar ORDER BY cod"),
         QStringLiteral("SELECT theCount FROM NYInvenVal WHERE yearId = ? AND kalaId = ?")},
    };
    for (const auto& f : figures) {
      QList<std::pair<qint64, double>> live;
      {
        QSqlQuery q = db().query(f.live);
        while (q.next()) live.append({q.value(0).toLongLong(), q.value(1).toDouble()});
      }
      for (const auto& [key, amount] : live)
        EXPECT_DOUBLE_EQ(number(f.opening, {year, key}), amount) << f.what << " " << key;
    }
  }
}

INSTANTIATE_ENGINES(PostingSwitchRaceTest);
