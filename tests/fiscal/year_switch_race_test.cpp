// A new fiscal year switched while other computers save sales. The test
// program runs itself three times as children that save cash sales dated in
// the year being closed, through the settlement's save (its checks, its
// transaction), until one is refused; meanwhile this process switches the
// year. Every sale must land wholly before the switch's snapshot or be
// refused as belonging to a closed year: the new year opens with exactly the
// stock and cash the closed year ended with.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <vector>

#include "banking/banking_texts.h"
#include "banking/vouchers.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/new_year.h"
#include "fiscal/switch_beside_writers.h"
#include "foundation/text/dates.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "invoicing/settlement_texts.h"
#include "persons/account_entry.h"
#include "persons/person_transfer.h"
#include "reports/profit_calc.h"
#include "reports/report_books.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kClosingDay = QStringLiteral("1403/12/20");
constexpr int kSellers = 3;
constexpr double kSaleQuantity = 2;
constexpr double kSalePrice = 1500;

// The sale's one line: `quantity` of the article at `price`.
InvoiceLine saleLine(Database& db, qint64 article, double quantity, double price) {
  QSqlQuery q = db.query(QStringLiteral("SELECT kala, anbarnum, gooroh FROM anbar WHERE cod = ?"), {article});
  InvoiceLine line;
  if (q.next()) {
    line.name = q.value(0).toString();
    line.warehouse = q.value(1).toString();
    line.group = q.value(2).toString();
  }
  line.code = article;
  line.number = 1;
  line.quantity = quantity;
  line.price = price;
  line.ratio = 1;
  line.unit = QStringLiteral("u");
  line.amount = quantity * price;
  return line;
}

// Runs only as a child: cash sales of the one article, dated in the year
// being closed, until the save refuses one (the year was switched) or the
// test that started it has gone. Exits 0 only when a refusal ended it.
TEST(YearSwitchSeller, DISABLED_SellUntilRefused) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  ScriptedMessages messages;
  Session::instance().logIn(sessiontext::administrator(), Rights{});
  PostingContext ctx{*db, QStringLiteral("seller"), QString()};
  const qint64 article = db->scalar(QStringLiteral("SELECT min(cod) FROM anbar")).toLongLong();
  const InvoiceLine line = saleLine(*db, article, kSaleQuantity, kSalePrice);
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
  while (parentRuns()) {
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QString::number(line.amount));
    if (saveInvoice(ctx, invoice, s, QStringLiteral("seller"))) continue;
    if (!toldToTryAgain(messages)) break;
    messages.clear();
  }
  ASSERT_FALSE(messages.shown().isEmpty()) << "no sale was refused";
  EXPECT_TRUE(messages.last().contains(QStringLiteral("سال های مالی قبل"))) << qPrintable(messages.last());
}

// Scripted answers that run `onQuestion` once, when the first box comes up,
// before it is answered: what another computer does while a user reads a
// save's question.
class MessagesWithInterlude : public ScriptedMessages {
 public:
  std::function<void()> onQuestion;
  int msgBox(const MsgBoxRequest& r) override {
    interlude();
    return ScriptedMessages::msgBox(r);
  }
  int dlg(const DlgRequest& r) override {
    interlude();
    return ScriptedMessages::dlg(r);
  }

 private:
  void interlude() {
    if (!onQuestion) return;
    const auto f = std::move(onQuestion);
    onQuestion = nullptr;
    f();
  }
};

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
    return startChildTest(QStringLiteral("YearSwitchSeller.DISABLED_SellUntilRefused"), fresh().info().toString(),
                          QProcessEnvironment(), false);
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
    for (auto& s : sellers) ASSERT_TRUE(s->waitForStarted(-1));
    // Switched while sales flow: some have landed, more are on their way.
    EXPECT_TRUE(waitWhileHelpersRun(
        [this] { return number(QStringLiteral("SELECT count(*) FROM faktor01")) >= 3 * kSellers; }, sellers))
        << "the sellers stopped before their sales";
    // The sales are stamped with today's date and time, and the switch
    // refuses a year that starts before a document: the new year starts
    // tomorrow, after every sale.
    const QString opened = switchBesideWriters(db(), QStringLiteral("1404"),
                                               shamsiPlusDays(todayShamsi(), 1) + QStringLiteral("-10:00:00"));
    for (auto& s : sellers) {
      ASSERT_TRUE(s->waitForFinished(-1));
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


// A save that asks its question, and meanwhile another computer closes the
// year the document is dated in: the save is refused whole with the closed
// year's message when the answer comes, instead of writing into the year
// already closed.
TEST_P(YearSwitchRaceTest, SaveAskingWhileTheYearIsSwitchedIsRefusedWhole) {
  struct Case {
    const char* name;
    QString question;  // a part of the question's text
    std::function<bool(Database& db)> save;  // true when it says saved
    QString written;  // counts the document's rows
  };
  const QString person = QStringLiteral("ali");
  const QList<Case> cases = {
      {"a sale with a remainder on the person's account", settletext::remainderToAccountLead(),
       [&](Database& db) {
         InvoiceToSave invoice;
         SettlementRequest& r = invoice.request;
         r.kind = InvoiceKind::Sale;
         r.number = QStringLiteral("1");
         r.date = kClosingDay;
         r.person = person;
         r.personCode = QStringLiteral("10");
         r.personDefined = true;
         r.rows = {saleLine(db, db.scalar(QStringLiteral("SELECT min(cod) FROM anbar")).toLongLong(), 1, 5000)};
         r.total = 5000;
         r.choices.stockPriceRule = StockPriceRule::NoChange;
         Settlement s(SettlementDirection::Received);
         s.setAmountLine(QLatin1Char('n'), QStringLiteral("1000"));
         PostingContext ctx{db, QStringLiteral("tester"), QString()};
         return saveInvoice(ctx, invoice, s, QStringLiteral("sale")).has_value();
       },
       QStringLiteral("SELECT count(*) FROM faktor01")},
      {"a negative cash entry on the person's account", QString(),
       [&](Database& db) {
         AccountEntry e;
         e.kind = EntryKind::Cash;
         e.book.person = person;
         e.received = true;
         e.amount = -500;
         e.sharh = QStringLiteral("x");
         e.tarikh = kClosingDay;
         PostingContext ctx{db, QStringLiteral("tester"), QString()};
         return saveAccountEntry(ctx, e, QStringLiteral("entry")) == EntrySave::Saved;
       },
       QStringLiteral("SELECT count(*) FROM ashkhas")},
      {"a negative transfer between two persons", QString(),
       [&](Database& db) {
         PersonTransfer t;
         t.book.person = person;
         t.other = QStringLiteral("reza");
         t.amount = -500;
         t.sharh = QStringLiteral("x");
         t.tarikh = kClosingDay;
         PostingContext ctx{db, QStringLiteral("tester"), QString()};
         return savePersonTransfer(ctx, t, QStringLiteral("transfer")) == TransferSave::Saved;
       },
       QStringLiteral("SELECT count(*) FROM ashkhas")},
      {"a voucher without a percent", banktext::voucherPercentQuestion(),
       [&](Database& db) {
         Voucher v;
         v.book.person = person;
         v.received = true;
         v.face = 1000;
         v.sharh = QStringLiteral("x");
         v.tarikh = kClosingDay;
         PostingContext ctx{db, QStringLiteral("tester"), QString()};
         return checkVoucher(ctx, v, QStringLiteral("voucher")) == VoucherCheck::Passed &&
                saveVoucher(ctx, v, QStringLiteral("voucher"));
       },
       QStringLiteral("SELECT count(*) FROM bon")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    FiscalYearGuard::setClock([] { return QStringLiteral("1403/01/10"); }, [] { return QStringLiteral("09:00:00"); });
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("1"));
    FiscalYearGuard::resetClock();
    reportbooks::addGood(db(), QStringLiteral("pen"), QStringLiteral("x"), 100, 900);
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, saghf, gooroh) VALUES (10, ?, 0, 0, 'g'), "
                             "(11, 'reza', 0, 0, 'g')"),
              {person});
    const double before = number(c.written);
    MessagesWithInterlude m;
    m.expect(c.question, MR_YES);
    m.onQuestion = [this] {
      auto other = openAnother();
      switchFiscalYear(*other, QStringLiteral("1404"), QStringLiteral("1404/01/15-10:00:00"));
    };
    EXPECT_FALSE(c.save(db()));
    EXPECT_FALSE(m.onQuestion) << "no question was asked";
    EXPECT_TRUE(m.last().contains(QStringLiteral("سال های مالی قبل"))) << qPrintable(m.last());
    EXPECT_EQ(number(c.written), before);
  }
}

INSTANTIATE_ENGINES(YearSwitchRaceTest);
