// The installment book's quick settle on both engines: the payment its
// dialog posts (cash, cheque, transfer received, transfer paid from a bank)
// and the installment's settled mark are one transaction. An installment
// settled or removed by another computer while the dialog was open refuses
// the payment whole; several computers settling one installment at once take
// one receipt; a program killed between the steps never leaves money taken
// with the installment still open.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "banking/cheque_entry.h"
#include "banking/cheque_writers.h"
#include "banking/paid_transfers.h"
#include "books/books_fixture.h"
#include "books/cash_box.h"
#include "books/stored_words.h"
#include "foundation/db/db_texts.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "persons/account_entry.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

const QString kSettleDay = QStringLiteral("1402/05/10");
const char* kSettleIdVar = "DAFTAR_INSTALLMENT_ID";
const char* kSettleGoVar = "DAFTAR_INSTALLMENT_GO";

QString settlePerson() { return QStringLiteral("علی"); }

// The ways the quick settle's menu pays an installment, each through the save
// its dialog calls.
enum class SettleWay { Cash, Cheque, TransferIn, BankTransferOut };

// Pays an installment of `amount` the way given, with the context `ctx` the
// installment book gives its dialogs; whether the payment was posted.
bool payInstallment(const PostingContext& ctx, SettleWay way, bool received, double amount) {
  Database& db = ctx.db;
  StatementBook book;
  book.person = settlePerson();
  const QString sharh = insttext::installmentFor() + QStringLiteral("1402/05/01");
  switch (way) {
    case SettleWay::Cash: {
      AccountEntry e;
      e.kind = EntryKind::Cash;
      e.book = book;
      e.received = received;
      e.amount = amount;
      e.sharh = sharh;
      e.tarikh = kSettleDay;
      return saveAccountEntry(ctx, e, QStringLiteral("c")) == EntrySave::Saved;
    }
    case SettleWay::Cheque: {
      ChequeEntry e;
      e.person = settlePerson();
      e.bank = QStringLiteral("ملت");
      e.number = QStringLiteral("4411");
      e.sharh = sharh;
      e.amount = amount;
      e.paid = !received;
      e.due = QStringLiteral("1402/06/01");
      return saveNewCheque(ctx, e).has_value();
    }
    case SettleWay::TransferIn: {
      TransferEntry e;
      e.person = settlePerson();
      e.bank = QStringLiteral("ملت");
      e.number = QStringLiteral("5566");
      e.sharh = sharh;
      e.amount = amount;
      e.date = kSettleDay;
      return saveNewTransfer(ctx, e, false).has_value();
    }
    case SettleWay::BankTransferOut: {
      PaidTransfer t;
      t.book = book;
      t.date = kSettleDay;
      t.number = QStringLiteral("9001");
      t.amount = amount;
      t.sharh = sharh;
      t.fromBankAccount = true;
      t.bankCode = db.scalar(QStringLiteral("SELECT code FROM bank WHERE Esmbank = ?"), {QStringLiteral("ملت")})
                       .toLongLong();
      return savePaidTransfer(ctx, t, QStringLiteral("c"));
    }
  }
  return false;
}

bool payInstallment(Database& db, qint64 id, SettleWay way, bool received, double amount) {
  return payInstallment(installmentSettlingContext(PostingContext{db, QStringLiteral("admin"), QString()}, id), way,
                        received, amount);
}

// The child's connection, on the settle day, the administrator logged in.
std::unique_ptr<Database> settleChildDatabase() {
  FiscalYearGuard::setClock([] { return kSettleDay; }, [] { return QStringLiteral("10:20:30"); });
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  return childDatabase();
}

// The books of the tests: Ali with an account, the bank Mellat, and
// installments of 500 added as a test needs them.
void addSettleBooks(InvoiceBooks& books) {
  books.addPerson(12, settlePerson());
  books.addBank();
}

qint64 addOpenInstallment(Database& db, bool received, double amount = 500) {
  return db.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (1,12,'1402/05/01',?,0,?)"),
      {amount, received ? words::installmentReceive() : words::installmentPay()}, QStringLiteral("Id"));
}

bool isSettled(Database& db, qint64 id) {
  return db.scalar(QStringLiteral("SELECT state FROM tghest WHERE Id = ?"), {id}).toInt() != 0;
}

// Everything a payment moves: balances and stock, and the rows of the tables
// it writes.
QMap<QString, double> settleState(Database& db) {
  QMap<QString, double> m = books::snapshot(db);
  for (const char* t : {"ashkhas", "checkk", "sandoogh"})
    m.insert(QStringLiteral("rows:") + QLatin1String(t),
             db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toDouble());
  return m;
}

class InstallmentSettleTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    addSettleBooks(books());
  }
};

TEST_P(InstallmentSettleTest, ThePaymentAndTheMarkLandTogetherOrNotAtAll) {
  const struct {
    const char* name;
    SettleWay way;
    bool received;
  } cases[] = {
      {"cash_received", SettleWay::Cash, true},
      {"cash_paid", SettleWay::Cash, false},
      {"cheque_received", SettleWay::Cheque, true},
      {"transfer_received", SettleWay::TransferIn, true},
      {"paid_from_a_bank", SettleWay::BankTransferOut, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages msgs;
    // Open: the payment is posted and the installment marked.
    const qint64 id = addOpenInstallment(db(), c.received);
    const int ledgerRows = books().count(QStringLiteral("SELECT count(*) FROM ashkhas"));
    ASSERT_TRUE(payInstallment(db(), id, c.way, c.received, 500)) << msgs.last().toStdString();
    EXPECT_TRUE(isSettled(db(), id));
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas")), ledgerRows + 1);

    // Settled by another computer while this one's dialog was open: the
    // payment is refused whole and the user told the row was settled.
    const qint64 other = addOpenInstallment(db(), c.received);
    books().fresh().openAnother()->exec(planted, QStringLiteral("UPDATE tghest SET state = 1 WHERE Id = ?"), {other});
    QMap<QString, double> before = settleState(db());
    msgs.clear();
    EXPECT_FALSE(payInstallment(db(), other, c.way, c.received, 500));
    EXPECT_EQ(msgs.last(), insttext::alreadySettled());
    EXPECT_EQ(settleState(db()), before);

    // Removed meanwhile (its invoice deleted): refused as changed by others.
    const qint64 gone = addOpenInstallment(db(), c.received);
    books().fresh().openAnother()->exec(planted, QStringLiteral("DELETE FROM tghest WHERE Id = ?"), {gone});
    before = settleState(db());
    msgs.clear();
    EXPECT_FALSE(payInstallment(db(), gone, c.way, c.received, 500));
    EXPECT_EQ(msgs.last(), dbtext::rowChangedOrDeleted());
    EXPECT_EQ(settleState(db()), before);
  }
  books::expectBooksBalanced(db());
}

// Runs only as the child: one computer of the race. It reads the installment
// open (as the book does before its dialog), says "ready", waits for the
// parent's go and settles it in cash; it prints what came of it.
TEST(InstallmentSettleChild, DISABLED_SettleOnce) {
  auto db = settleChildDatabase();
  ASSERT_TRUE(db);
  const qint64 id = qgetenv(kSettleIdVar).toLongLong();
  const QString go = QString::fromLocal8Bit(qgetenv(kSettleGoVar));
  const std::optional<InstallmentBookRow> row = readInstallment(*db, id);
  ASSERT_TRUE(row && !row->settled);
  printf("ready\n");
  fflush(stdout);
  while (!QFile::exists(go) && parentRuns()) QThread::msleep(1);
  ScriptedMessages msgs;
  const bool saved = payInstallment(*db, id, SettleWay::Cash, true, row->amount);
  printf("%s\n", saved ? "saved" : ("refused:" + msgs.last()).toUtf8().constData());
  fflush(stdout);
}

// Several computers had the cash dialog of one installment open and press OK
// at once: one receipt stands, the others are told it was settled meanwhile.
TEST_P(InstallmentSettleTest, SeveralComputersSettlingOneInstallmentTakeOneReceipt) {
  const qint64 id = addOpenInstallment(db(), true);
  QTemporaryDir dir;
  const QString go = dir.filePath(QStringLiteral("go"));
  QProcessEnvironment env;
  env.insert(QString::fromLatin1(kSettleIdVar), QString::number(id));
  env.insert(QString::fromLatin1(kSettleGoVar), go);
  const int computers = 8;
  std::vector<std::unique_ptr<QProcess>> children;
  for (int i = 0; i < computers; ++i)
    children.push_back(
        startChildTest(QStringLiteral("InstallmentSettleChild.DISABLED_SettleOnce"), books().fresh().info().toString(), env));
  QList<QByteArray> outputs;
  for (auto& child : children) {
    ASSERT_TRUE(child->waitForStarted(-1));
    QByteArray out;
    // Until it says so, or has ended without.
    while (!out.contains("ready\n") && child->waitForReadyRead(-1)) out += child->readAllStandardOutput();
    out += child->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.toStdString();
    outputs << out;
  }
  QFile(go).open(QIODevice::WriteOnly);
  int saved = 0;
  QStringList refusals;
  for (size_t i = 0; i < children.size(); ++i) {
    ASSERT_TRUE(children[i]->waitForFinished(-1));
    const QString out = QString::fromUtf8(outputs[static_cast<int>(i)] + children[i]->readAllStandardOutput());
    if (out.contains(QStringLiteral("\nsaved\n"))) ++saved;
    const int at = out.indexOf(QStringLiteral("refused:"));
    if (at >= 0) refusals << out.mid(at + 8).section(QLatin1Char('\n'), 0, 0);
  }
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(refusals, QStringList(computers - 1, insttext::alreadySettled()));
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas")), 1);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 500);
  EXPECT_DOUBLE_EQ(books().number(QStringLiteral("SELECT mondeh FROM mashkhas WHERE code = 12")), -500);
  EXPECT_TRUE(isSettled(db(), id));
  books::expectBooksBalanced(db());
}

// Runs only as the child: settles the open installments one after another
// in cash until it is killed, each held open a moment after its mark so that
// most kills land inside a settle.
TEST(InstallmentSettleChild, DISABLED_SettleLoop) {
  auto db = settleChildDatabase();
  ASSERT_TRUE(db);
  ScriptedMessages msgs;
  while (parentRuns()) {
    const QVariant next = db->scalar(QStringLiteral("SELECT min(Id) FROM tghest WHERE state = 0"));
    if (next.isNull()) break;
    PostingContext ctx = installmentSettlingContext(PostingContext{*db, QStringLiteral("child"), QString()},
                                                    next.toLongLong());
    const auto mark = ctx.alongside;
    ctx.alongside = [mark](Database& d) {
      mark(d);
      QThread::msleep(3);
    };
    ASSERT_TRUE(payInstallment(ctx, SettleWay::Cash, true, 500)) << msgs.last().toStdString();
  }
}

TEST_P(InstallmentSettleTest, AKillBetweenTheStepsNeverLeavesMoneyTakenAndTheInstallmentOpen) {
  {
    TestTransaction tx(db());
    for (int i = 0; i < 400; ++i) addOpenInstallment(db(), true);
    tx.commit();
  }
  const QString target = books().fresh().info().toString();
  int lastSettled = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    killChildMidLoop(QStringLiteral("InstallmentSettleChild.DISABLED_SettleLoop"), target,
                     [&] { return books().count(QStringLiteral("SELECT count(*) FROM tghest WHERE state <> 0")); },
                     lastSettled);
    if (HasFatalFailure()) return;
    auto reopened = Database::open(books().fresh().info());
    Database& d = *reopened;
    const int settled = d.scalar(QStringLiteral("SELECT count(*) FROM tghest WHERE state <> 0")).toInt();
    EXPECT_GT(settled, lastSettled);
    lastSettled = settled;
    // One receipt for every settled installment, none for an open one.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM ashkhas")).toInt(), settled);
    EXPECT_NEAR(readCashBalance(d), 500.0 * settled, 1e-6);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), 2 * settled);
    books::expectBooksBalanced(d);
  }
}

INSTANTIATE_ENGINES(InstallmentSettleTest);

}  // namespace
