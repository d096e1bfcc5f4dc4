// Saves of one person from several computers at once: construction deals,
// sales and cash receipts all post to the person's balance and to the cash
// box. Each writer takes the two in the same order, so on a server they wait
// for each other instead of deadlocking; and a save the server still cancels
// for another computer (a deadlock, a busy file) tells the user to try again,
// in Persian, with nothing of the server's text, and writes nothing.
//
// The race runs the test program again as children (the shared child-test
// starter), each saving through the same services the windows call.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "books/cash_box.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/land_deals.h"
#include "foundation/db/db_texts.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "invoicing/settlement_texts.h"
#include "persons/account_entry.h"
#include "reports/report_books.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;

const char* kWriterKindVar = "DAFTAR_SHARED_ROWS_KIND";
const char* kWriterProjectVar = "DAFTAR_SHARED_ROWS_PROJECT";
constexpr int kSavesEach = 12;
const QString kSharedRowsDay = QStringLiteral("1403/02/10");

// The articles the sales sell, made once per database.
qint64 sharedRowsArticle(Database& db, const QString& name = QStringLiteral("آجر")) {
  const qint64 found = db.scalar(QStringLiteral("SELECT coalesce(min(cod), 0) FROM anbar WHERE kala = ?"), {name}).toLongLong();
  return found ? found : reportbooks::addGood(db, name, QStringLiteral("x"), 1'000'000, 100);
}

// How a sale of the race is paid: 1,000 in cash and the rest on the account
// (the question that offers it answered Yes), or wholly by a transfer into
// the bank.
enum class SharedRowsPay { CashAndAccount, Transfer };

// A sale to the person of one of each article named, 3 of them at 1,000
// (each line 3,000), its rows in the order given.
bool saveSharedRowsSale(const PostingContext& ctx, ScriptedMessages& m,
                        const QStringList& articles = {QStringLiteral("آجر")},
                        SharedRowsPay pay = SharedRowsPay::CashAndAccount) {
  Database& db = ctx.db;
  InvoiceToSave invoice;
  SettlementRequest& r = invoice.request;
  for (const QString& name : articles) {
    InvoiceLine line;
    line.name = name;
    line.warehouse = QStringLiteral("1");
    line.group = QStringLiteral("x");
    line.code = sharedRowsArticle(db, name);
    line.number = static_cast<int>(r.rows.size()) + 1;
    line.quantity = 3;
    line.price = 1'000;
    line.ratio = 1;
    line.unit = QStringLiteral("u");
    line.amount = 3'000;
    r.rows.push_back(line);
    r.total += line.amount;
  }
  r.kind = InvoiceKind::Sale;
  r.number = QStringLiteral("1");
  if (articles.size() > 1) {
    // Numbers typed by hand, apart for every computer: the sales take no
    // shared counter before their rows.
    static int typed = 0;
    r.manualNumber = true;
    r.number = QString::number(QCoreApplication::applicationPid() % 100000 * 100 + ++typed);
  }
  r.date = kSharedRowsDay;
  r.person = person();
  r.personCode =
      db.scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {person()}).toString();
  r.personDefined = true;
  r.choices.stockPriceRule = StockPriceRule::NoChange;
  Settlement s(SettlementDirection::Received);
  if (pay == SharedRowsPay::Transfer) {
    formcheckh t;
    t.tarikhcheck = kSharedRowsDay;
    t.bank = books::bankName();
    t.shoomarehch = QStringLiteral("71");
    t.sharh = QStringLiteral("حواله");
    t.mablagh = QString::number(r.total, 'f', 0);
    s.addTransfer(t, t.sharh);
  } else {
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("1000"));
    m.expect(settletext::remainderToAccountLead(), MR_YES);
  }
  return saveInvoice(ctx, invoice, s, QStringLiteral("فروش")).has_value();
}

// A cash receipt of 700 from the person.
bool saveSharedRowsReceipt(const PostingContext& ctx, ScriptedMessages&) {
  AccountEntry e;
  e.kind = EntryKind::Cash;
  e.book.person = person();
  e.received = true;
  e.amount = 700;
  e.sharh = QStringLiteral("دریافت");
  e.tarikh = kSharedRowsDay;
  return saveAccountEntry(ctx, e, QStringLiteral("دریافت نقد")) == EntrySave::Saved;
}

// A land sale of 5,000 to the person in `project`: 2,000 in cash, the rest on
// the account; or 2,000 by a transfer into the bank, the rest on the account.
// With `thenDelete` the deal is deleted again from the project's hub.
bool saveSharedRowsDeal(const PostingContext& ctx, ScriptedMessages& m, qint64 project, bool byTransfer = false,
                        bool thenDelete = false) {
  LandDeal d;
  d.pid = project;
  d.kind = words::invoiceSale();
  d.faknum = 7;
  d.esmcode = person();
  d.tarikh = kSharedRowsDay;
  d.price = 5'000;
  d.vahed = QStringLiteral("متر");
  d.sizew = 1;
  DealPayment pay;
  if (byTransfer) {
    formcheckh t;
    t.tarikhcheck = kSharedRowsDay;
    t.bank = books::bankName();
    t.shoomarehch = QStringLiteral("72");
    t.sharh = QStringLiteral("حواله");
    t.mablagh = QStringLiteral("2000");
    pay.parts.transfers << t;
  } else {
    pay.naghd = 2'000;
  }
  m.expect(constructiontext::confirmSave(), MR_YES);
  const DealSaveResult saved = settleLandDeal(ctx, LandDealSave{d, pay, projectName(), false}, QStringLiteral("تسويه"));
  if (saved.outcome != DealSaveOutcome::Saved) return false;
  if (!thenDelete) return true;
  m.expect(constructiontext::deleteQuestion(), MR_YES);
  return deleteProjectDeal(ctx, landDealLetter(), saved.key, projectName(), QStringLiteral("حذف"));
}

// What one save of each kind adds to the cash box and to the person's balance.
struct SharedRowsKind {
  const char* name;
  double cash;
  double person;
};
const SharedRowsKind kSharedRowsKinds[] = {{"deal", 2'000, 3'000}, {"sale", 1'000, 2'000}, {"receipt", 700, -700}};

// Runs only as a child: waits for the parent's start, then saves `kSavesEach`
// documents of its kind one after another; every save must go through.
TEST(SharedRowsWriter, DISABLED_SaveOneKindInALoop) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  const QString kind = QString::fromLocal8Bit(qgetenv(kWriterKindVar));
  const qint64 project = qgetenv(kWriterProjectVar).toLongLong();
  Session::instance().logIn(sessiontext::administrator(), Rights{});
  const PostingContext ctx{*db, QStringLiteral("writer-") + kind, QString()};
  ScriptedMessages m;
  waitAtStartLine();
  QStringList failures;
  for (int i = 0; i < kSavesEach; ++i) {
    m.clear();
    bool saved = false;
    if (kind == QLatin1String("deal"))
      saved = saveSharedRowsDeal(ctx, m, project);
    else if (kind == QLatin1String("deal-transfer"))
      saved = saveSharedRowsDeal(ctx, m, project, true);
    else if (kind == QLatin1String("deal-transfer-deleted"))
      saved = saveSharedRowsDeal(ctx, m, project, true, true);
    else if (kind == QLatin1String("sale"))
      saved = saveSharedRowsSale(ctx, m);
    else if (kind == QLatin1String("sale-transfer"))
      saved = saveSharedRowsSale(ctx, m, {QStringLiteral("آجر")}, SharedRowsPay::Transfer);
    else if (kind == QLatin1String("sale-ab"))
      saved = saveSharedRowsSale(ctx, m, {QStringLiteral("آجر"), QStringLiteral("سیمان")});
    else if (kind == QLatin1String("sale-ba"))
      saved = saveSharedRowsSale(ctx, m, {QStringLiteral("سیمان"), QStringLiteral("آجر")});
    else
      saved = saveSharedRowsReceipt(ctx, m);
    if (!saved) failures << m.last();
  }
  EXPECT_TRUE(failures.isEmpty()) << kind.toStdString() << ": " << failures.size() << " of " << kSavesEach
                                  << " not saved:\n"
                                  << failures.join(QLatin1Char('\n')).toStdString();
}

class SharedRowsRaceTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    sharedRowsArticle(db());
    sharedRowsArticle(db(), QStringLiteral("سیمان"));
  }
  double bankBalanceNow() {
    return db().scalar(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank = ?"), {books::bankName()}).toDouble();
  }
  double stockOf(const QString& name) {
    return db().scalar(QStringLiteral("SELECT tedad FROM anbar WHERE kala = ?"), {name}).toDouble();
  }
  // Runs two children of each kind at once, twelve saves each; every save
  // must go through.
  void raceKinds(const QStringList& kinds) {
    StartLine line;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int copy = 0; copy < 2; ++copy)
      for (const QString& kind : kinds) {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kWriterKindVar), kind);
        env.insert(QString::fromLatin1(kWriterProjectVar), QString::number(projectId_));
        writers.push_back(startChildTest(QStringLiteral("SharedRowsWriter.DISABLED_SaveOneKindInALoop"),
                                         fresh().info().toString(), line.environment(env)));
      }
    ASSERT_TRUE(line.go(writers));
    for (auto& w : writers) {
      ASSERT_TRUE(w->waitForFinished(-1));
      EXPECT_EQ(w->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardOutput().toStdString();
    }
  }
  double cashBox() { return readCashBalance(db()); }
  qint64 journalRows() { return count(QStringLiteral("SELECT count(*) FROM sandoogh")); }
  qint64 ledgerRows() { return count(QStringLiteral("SELECT count(*) FROM ashkhas")); }
};

// Two computers of each kind save at once, twelve documents each: none is
// cancelled, and the books agree with what was saved.
TEST_P(SharedRowsRaceTest, DealsSalesAndReceiptsOfOnePersonAtOnceAllSave) {
  const double cash0 = cashBox();
  const double balance0 = personBalance();
  QStringList kinds;
  for (const SharedRowsKind& k : kSharedRowsKinds) kinds << QString::fromLatin1(k.name);
  raceKinds(kinds);
  // Every save landed whole, once.
  double cash = 0, balance = 0;
  for (const SharedRowsKind& k : kSharedRowsKinds) {
    cash += 2 * kSavesEach * k.cash;
    balance += 2 * kSavesEach * k.person;
  }
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 2 * kSavesEach);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01")), 2 * kSavesEach);
  EXPECT_DOUBLE_EQ(cashBox() - cash0, cash);
  EXPECT_DOUBLE_EQ(personBalance() - balance0, balance);
  books::expectBooksBalanced(db());
}

// Deals paid by a transfer into the bank beside sales paid by a transfer into
// the same bank: both take the cash box before the bank, so on a server they
// wait for each other and every save goes through.
TEST_P(SharedRowsRaceTest, DealsAndSalesPaidByTransferIntoOneBankAllSave) {
  const double bank0 = bankBalanceNow();
  const double cash0 = cashBox();
  raceKinds({QStringLiteral("deal-transfer"), QStringLiteral("sale-transfer")});
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 2 * kSavesEach);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01")), 2 * kSavesEach);
  EXPECT_DOUBLE_EQ(bankBalanceNow() - bank0, 2 * kSavesEach * (2'000 + 3'000));
  EXPECT_DOUBLE_EQ(cashBox(), cash0);
  books::expectBooksBalanced(db());
}

// Deals paid by a transfer into the bank and deleted again beside sales paid
// by a transfer into the same bank: the delete too takes the cash box before
// the bank, and every save and delete goes through.
TEST_P(SharedRowsRaceTest, DealsDeletedAndSalesPaidByTransferIntoOneBankAllGoThrough) {
  const double bank0 = bankBalanceNow();
  raceKinds({QStringLiteral("deal-transfer-deleted"), QStringLiteral("sale-transfer")});
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01")), 2 * kSavesEach);
  EXPECT_DOUBLE_EQ(bankBalanceNow() - bank0, 2 * kSavesEach * 3'000);
  books::expectBooksBalanced(db());
}

// Sales of the same two articles, their rows listed in opposite orders: the
// stock rows are taken in one order, so every save goes through.
TEST_P(SharedRowsRaceTest, SalesOfTheSameArticlesInOppositeOrdersAllSave) {
  const double bricks0 = stockOf(QStringLiteral("آجر"));
  const double cement0 = stockOf(QStringLiteral("سیمان"));
  raceKinds({QStringLiteral("sale-ab"), QStringLiteral("sale-ba")});
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01")), 4 * kSavesEach);
  EXPECT_DOUBLE_EQ(bricks0 - stockOf(QStringLiteral("آجر")), 4 * kSavesEach * 3);
  EXPECT_DOUBLE_EQ(cement0 - stockOf(QStringLiteral("سیمان")), 4 * kSavesEach * 3);
  books::expectBooksBalanced(db());
}

// A save the server cancels because another computer held its rows: on the
// server a deadlock (another computer holds the person's row and, once the
// save waits for it, asks for the cash box the save holds), on a file a
// database still busy after the wait. The user reads the Persian "try again"
// alone, and nothing of the save is written.
TEST_P(SharedRowsRaceTest, ASaveCancelledForAnotherComputerSaysTryAgainAlone) {
  struct Saver {
    const char* name;
    std::function<bool(const PostingContext&, ScriptedMessages&)> save;
  };
  const qint64 project = projectId_;
  const Saver savers[] = {
      {"receipt", [](const PostingContext& c, ScriptedMessages& m) { return saveSharedRowsReceipt(c, m); }},
      {"sale", [](const PostingContext& c, ScriptedMessages& m) { return saveSharedRowsSale(c, m); }},
      {"deal", [project](const PostingContext& c, ScriptedMessages& m) { return saveSharedRowsDeal(c, m, project); }},
  };
  const ConnectionInfo info = fresh().info();
  for (const Saver& saver : savers) {
    SCOPED_TRACE(saver.name);
    const double cash = cashBox();
    const double balance = personBalance();
    const qint64 journal = journalRows();
    const qint64 ledger = ledgerRows();
    ScriptedMessages m;
    bool saved = true;
    if (db().isPostgres()) {
      const qint64 victim = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
      std::atomic<bool> held{false}, saveEnded{false};
      QString otherError;
      std::thread other([&] {
        try {
          auto conn = Database::open(info);
          // This side waits long before it looks for a deadlock: the save finds it.
          conn->execRaw(QStringLiteral("SET deadlock_timeout = '30s'"));
          TestTransaction tx(*conn);
          conn->exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = mondeh WHERE esm = ?"), {person()});
          held = true;
          // Until the save waits for this side's row (or has ended without).
          while (conn->scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                              {victim})
                         .toLongLong() == 0 &&
                 !saveEnded)
            QThread::msleep(10);
          conn->exec(planted, QStringLiteral("UPDATE asandooghs SET sanmj = sanmj WHERE akey = 1"));
          tx.rollback();
        } catch (const std::exception& e) {
          otherError = exceptionText(e);
          held = true;
        }
      });
      while (!held) QThread::msleep(5);
      saved = saver.save(ctx(), m);
      saveEnded = true;
      other.join();
      EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    } else {
      // The other computer writes; this one gives up its wait soon.
      auto conn = Database::open(info);
      TestTransaction tx(*conn);
      conn->exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = mondeh WHERE esm = ?"), {person()});
      ConnectionInfo impatient = info;
      impatient.options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=200");
      auto own = Database::open(impatient);
      saved = saver.save(PostingContext{*own, ctx().user, QString()}, m);
      tx.rollback();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(m.last().toStdString(), dbtext::tryAgain().toStdString()) << m.shown().join(QStringLiteral(" | ")).toStdString();
    EXPECT_DOUBLE_EQ(cashBox(), cash);
    EXPECT_DOUBLE_EQ(personBalance(), balance);
    EXPECT_EQ(journalRows(), journal);
    EXPECT_EQ(ledgerRows(), ledger);
  }
  books::expectBooksBalanced(db());
}

}  // namespace

INSTANTIATE_ENGINES(SharedRowsRaceTest);
