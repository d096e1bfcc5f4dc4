// A new fiscal year switched while other computers save sales. The test
// program runs itself three times as children that save cash sales dated in
// the year being closed, through the settlement's save (its checks, its
// transaction), until one is refused; meanwhile this process switches the
// year. Every sale must land wholly before the switch's snapshot or be
// refused as belonging to a closed year: the new year opens with exactly the
// stock and cash the closed year ended with.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <memory>
#include <vector>

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/new_year.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "reports/profit_calc.h"
#include "reports/report_books.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

const char* kSellerDbVar = "DAFTAR_YEAR_RACE_DB";
const QString kClosingDay = QStringLiteral("1403/12/20");
constexpr int kSellers = 3;
constexpr double kSaleQuantity = 2;
constexpr double kSalePrice = 1500;

// Runs only as a child: cash sales of the one article, dated in the year
// being closed, until the save refuses one (the year was switched) or a
// bounded time has passed. Exits 0 only when a refusal ended it.
TEST(YearSwitchSeller, DISABLED_SellUntilRefused) {
  const auto info = ConnectionInfo::parse(QString::fromLocal8Bit(qgetenv(kSellerDbVar)));
  ASSERT_TRUE(info);
  auto db = Database::open(*info);
  ScriptedMessages messages;
  Session::instance().logIn(sessiontext::administrator(), Rights{});
  PostingContext ctx{*db, QStringLiteral("seller"), QString()};
  QSqlQuery q = db->query(QStringLiteral("SELECT kala, anbarnum, gooroh, cod FROM anbar"));
  ASSERT_TRUE(q.next());
  InvoiceLine line;
  line.name = q.value(0).toString();
  line.warehouse = q.value(1).toString();
  line.group = q.value(2).toString();
  line.code = q.value(3).toLongLong();
  q.finish();
  line.number = 1;
  line.quantity = kSaleQuantity;
  line.price = kSalePrice;
  line.ratio = 1;
  line.unit = QStringLiteral("u");
  line.amount = kSaleQuantity * kSalePrice;
  InvoiceToSave invoice;
  SettlementRequest& r = invoice.request;
  r.kind = InvoiceKind::Sale;
  r.number = QStringLiteral("1");
  r.date = kClosingDay;
  r.person = words::personDefault();
  r.personCode = QStringLiteral("0");
  r.rows = {line};
  r.total = line.amount;
  r.choices.stockPriceRule = StockPriceRule::NoChange;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60000) {
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QString::number(line.amount));
    if (!saveInvoice(ctx, invoice, s, QStringLiteral("seller"))) break;
  }
  ASSERT_FALSE(messages.shown().isEmpty()) << "no sale was refused in a minute";
  EXPECT_TRUE(messages.last().contains(QStringLiteral("سال های مالی قبل"))) << qPrintable(messages.last());
}

class YearSwitchRaceTest : public EngineTest {
 protected:
  void TearDown() override {
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  double number(const QString& sql, const QVariantList& values = {}) {
    return amountOf(db().scalar(sql, values));
  }

  // Starts a seller child on this round's database.
  std::unique_ptr<QProcess> startSeller() {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSellerDbVar), fresh().info().toString());
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->setStandardOutputFile(QProcess::nullDevice());
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=YearSwitchSeller.DISABLED_SellUntilRefused"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    return child;
  }
};

}  // namespace

// Three rounds on a fresh database each: three sellers, the switch once
// sales flow; the new year's opening stock and cash equal the live stock and
// cash after every seller stopped (nothing can be sold into the closed year
// after the switch, and the new year has no sale of its own).
TEST_P(YearSwitchRaceTest, NewYearOpensWithTheClosedYearsEnd) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      TearDown();
      SetUp();
    }
    FiscalYearGuard::setClock([] { return QStringLiteral("1403/01/10"); }, [] { return QStringLiteral("09:00:00"); });
    const QString closing = FiscalYearGuard::createYear(db(), QStringLiteral("1403"),
                                                        QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    FiscalYearGuard::resetClock();
    const qint64 article = reportbooks::addGood(db(), QStringLiteral("pen"), QStringLiteral("x"), 1000000, 900);
    const double cashBefore = number(QStringLiteral("SELECT sum(sanMj) FROM asandooghs"));

    std::vector<std::unique_ptr<QProcess>> sellers;
    for (int i = 0; i < kSellers; ++i) sellers.push_back(startSeller());
    for (auto& s : sellers) ASSERT_TRUE(s->waitForStarted(10000));
    // Switched while sales flow: some have landed, more are on their way.
    QElapsedTimer clock;
    clock.start();
    while (number(QStringLiteral("SELECT count(*) FROM faktor01")) < 3 * kSellers && clock.elapsed() < 30000)
      QThread::msleep(2);
    const QString opened = switchFiscalYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/15-10:00:00"));
    for (auto& s : sellers) {
      ASSERT_TRUE(s->waitForFinished(90000));
      EXPECT_EQ(s->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(s->exitCode(), 0);
    }

    const double sales = number(QStringLiteral("SELECT count(*) FROM faktor01"));
    const double stock = number(QStringLiteral("SELECT tedad FROM anbar WHERE cod = ?"), {article});
    const double cash = number(QStringLiteral("SELECT sum(sanMj) FROM asandooghs"));
    EXPECT_GE(sales, 3 * kSellers);
    EXPECT_DOUBLE_EQ(stock, 1000000 - sales * kSaleQuantity);
    EXPECT_DOUBLE_EQ(cash, cashBefore + sales * kSaleQuantity * kSalePrice);
    // The new year opens with what the closed year ended with.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT theCount FROM NYInvenVal WHERE yearId = ? AND kalaId = ?"),
                            {opened.toLongLong(), article}),
                     stock);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT sum(amount) FROM NYCashHolders WHERE yearId = ?"),
                            {opened.toLongLong()}),
                     cash);
    EXPECT_NE(opened, closing);
  }
}

INSTANTIATE_ENGINES(YearSwitchRaceTest);
