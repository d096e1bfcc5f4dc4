// Land deals on both engines: the settlement's rows checked whole for a
// purchase and a sale with every kind of payment, the change under the same
// key, the reversal from the hub, the refusals that write nothing and the
// document numbers.

#include <gtest/gtest.h>

#include "books/keys.h"
#include "fiscal/new_year.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

const QString kHub = QStringLiteral("ليست خرج كردها");

// Adds helpers that answer the one question of a save or a delete with Yes. Tests of a refusal, a
// No or work done while the question is open call settleLandDeal or deleteProjectDeal directly
// with their own script.
class LandDealTest : public ConstructionTest {
 protected:
  // The whole save of the settlement window, its confirmation answered Yes.
  DealSaveResult settle(const LandDealSave& request) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    return settleLandDeal(ctx(), request, ct::landSettlementCaption());
  }
  bool deleteFromHub(qint64 key) {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    const bool done = deleteProjectDeal(ctx(), landDealLetter(), key, projectName(), kHub);
    // Copied out while the script still exists, so that a test can look at the refusal's text
    // after this method has returned.
    lastShown_ = messages.shown();
    return done;
  }
  // Every row of the deal in the deal and posting tables.
  qint64 dealRows(qint64 key) {
    // The key is bound once for each of the four subqueries. A deal paid in cash by a defined
    // person counts 2: its uzamin row and its ledger row. Rows moved to the archive tables are not
    // counted.
    return count(QStringLiteral("SELECT (SELECT count(*) FROM uzamin WHERE fakcode = ?) + (SELECT count(*) FROM "
                                "ashkhas WHERE fchcode = ?) + (SELECT count(*) FROM checkk WHERE fakcode = ?) + "
                                "(SELECT count(*) FROM hazineh WHERE fakcode = ?)"),
                 {key, key, key, key});
  }
  // The form holds its amount as text, hence the conversion. The bank named here is not the
  // fixture's bank.
  static formcheckh cheque(double amount) {
    return formcheckh{QStringLiteral("1403/05/01"), QStringLiteral("صادرات"), QStringLiteral("3344"),
                      QStringLiteral("چك زمین"), QStringLiteral("55-1"), shortestDecimal(amount)};
  }
  // Names the fixture's bank, so the amount shows up in bankBalance().
  static formcheckh bankTransfer(double amount) {
    return formcheckh{QStringLiteral("1403/02/10"), books::bankName(), QStringLiteral("901"), QStringLiteral("حواله"),
                      QStringLiteral("123-456"), shortestDecimal(amount)};
  }
  // The texts shown during the latest deleteFromHub call; each call replaces them.
  QStringList lastShown_;
};

// Of 100,000,000 the cash covers 40,000,000, which leaves 60,000,000 owed to the person. The test
// follows these three amounts through the journal, the ledger row and the deal row, and then
// through the delete.
TEST_P(LandDealTest, PurchaseWithCashAndTheRestOnThePersonAndItsDeleteFromTheHub) {
  const double cashBefore = readCashBalance(db());
  // Taken before the save, so the comparison below sees this deal's rows and nothing the fixture
  // posted.
  const qint64 start = lastJournalKey();
  DealPayment pay;
  pay.naghd = 40'000'000;
  const DealSaveResult saved = settle(saveOf(landDeal(words::invoicePurchase(), 100'000'000), pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  const qint64 key = saved.key;
  const QString at = db().scalar(QStringLiteral("SELECT tarikhv FROM uzamin WHERE fakcode = ?"), {key}).toString();
  // The entry moment has the form 1403/02/10-10:00:00: ten characters of date, a dash and eight of
  // time.
  ASSERT_EQ(at.size(), 19);

  const QString s = QStringLiteral("خرید زمین");
  const QString p = s + QStringLiteral("-") + person();
  // The order of the rows is checked along with their content: the invoice, the person, the cash.
  // For a purchase the invoice is positive and what settles it negative.
  EXPECT_EQ(journalAfter(start),
            (QList<JournalLine>{
                {words::opAdd(), s + QStringLiteral("-1403/02/10-سند 7-پروژه ") + projectName() + QStringLiteral("-") +
                                     person(),
                 100'000'000, words::bookInvoice(), words::received(), QString()},
                {words::opAdd(), p, -60'000'000, words::bookPersons(), words::noDirection(), QString()},
                {words::opAdd(), p + QStringLiteral("-نقدی"), -40'000'000, words::bookCash(), words::paid(), QString()}}));
  // 100,000,000 - 60,000,000 - 40,000,000 = 0: the rows of one deal cancel out.
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE keylid > ?"), {start}), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, -40'000'000);
  EXPECT_DOUBLE_EQ(personBalance(), -60'000'000);
  // The ledger row has two dates: tarikh is the moment of entry, the same text as the deal's
  // tarikhv, and st is the date written on the deal.
  QSqlQuery l = db().query(QStringLiteral("SELECT kind, esmcode, tarikh, sharh, mondehf, PID, PK, st FROM ashkhas "
                                          "WHERE fchcode = ?"),
                           {key});
  ASSERT_TRUE(l.next());
  EXPECT_EQ(l.value(0).toString(), QStringLiteral("i"));
  EXPECT_EQ(l.value(1).toString(), person());
  EXPECT_EQ(l.value(2).toString(), at);
  EXPECT_EQ(l.value(3).toString(), s + QStringLiteral("-سند 7-پروژه ") + projectName());
  EXPECT_DOUBLE_EQ(l.value(4).toDouble(), -60'000'000);
  EXPECT_EQ(l.value(5).toLongLong(), projectId_);
  EXPECT_EQ(l.value(6).toString(), QStringLiteral("p"));
  EXPECT_EQ(l.value(7).toString(), QStringLiteral("1403/02/10"));
  // One deal leaves a single row on the person's ledger.
  EXPECT_FALSE(l.next());
  QSqlQuery z = db().query(QStringLiteral("SELECT sizel, naghd, gn, takhfif, mondeh, code, faknum, pid FROM uzamin "
                                          "WHERE fakcode = ?"),
                           {key});
  ASSERT_TRUE(z.next());
  EXPECT_DOUBLE_EQ(z.value(0).toDouble(), 1);
  EXPECT_DOUBLE_EQ(z.value(1).toDouble(), 40'000'000);
  // The deal keeps its remainder as a positive amount, while the ledger row for the same debt is
  // -60,000,000.
  EXPECT_DOUBLE_EQ(z.value(4).toDouble(), 60'000'000);
  // A code of -1 marks a name that is no defined person, so anything else means the person was
  // found.
  EXPECT_NE(z.value(5).toLongLong(), -1);
  EXPECT_EQ(z.value(6).toLongLong(), 7);
  EXPECT_EQ(z.value(7).toLongLong(), projectId_);
  // Cash alone writes no line here; the table is for cheques and transfers.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), 0);

  // Deleting it from the hub.
  const qint64 beforeDelete = lastJournalKey();
  ASSERT_TRUE(deleteFromHub(key)) << lastShown_.join('\n').toStdString();
  const QList<JournalLine> undone = journalAfter(beforeDelete);
  // The delete leaves the deal's journal rows in place and appends three opposite ones, in the
  // order of the save, so the journal keeps both and their sum is 0.
  ASSERT_EQ(undone.size(), 3);
  for (const JournalLine& r : undone) EXPECT_EQ(r.amal, words::opDelete());
  EXPECT_DOUBLE_EQ(undone.at(0).amount, -100'000'000);
  EXPECT_DOUBLE_EQ(undone.at(1).amount, 60'000'000);
  EXPECT_DOUBLE_EQ(undone.at(2).amount, 40'000'000);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_EQ(dealRows(key), 0);
  // The deal row itself is gone, but one record of the delete stays under its table name and key,
  // which is bound as text.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'uzamin' AND FKey = ?"),
                  {QString::number(key)}),
            1);
  books::expectBooksBalanced(db());
}

// The payments add up to 20 + 30 + 5 + 10 + 15 = 80 million of a total of 50 x 2,000,000. The same
// deal is then saved again as a change and at last deleted, so the later balances depend on the
// earlier steps.
TEST_P(LandDealTest, SaleWithEveryPaymentKindItsChangeAndItsReversal) {
  const double cashBefore = readCashBalance(db());
  const qint64 start = lastJournalKey();
  DealPayment pay;
  pay.parts.cheques << cheque(20'000'000);
  pay.parts.transfers << bankTransfer(30'000'000);
  pay.takhfif = 5'000'000;
  pay.gn = 10'000'000;
  pay.naghd = 15'000'000;
  LandDeal deal = landDeal(words::invoiceSale(), 2'000'000);
  deal.sizew = 50;  // 100,000,000: a remainder of 20,000,000 on the person
  const DealSaveResult saved = settle(saveOf(deal, pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  const qint64 key = saved.key;
  const QString s = QStringLiteral("فروش زمین");
  const QString p = s + QStringLiteral("-") + person();
  const QString bank = books::bankName();
  // A sale has the opposite signs of a purchase: -100 + 20 + 30 + 20 + 15 + 10 + 5 million is 0.
  // The rows follow the order of posting, with the lines before the person and the amounts, and
  // not the order in which the payment was filled. Only the transfer's row names a bank in its
  // last member.
  const QList<JournalLine> expected{
      {words::opAdd(), s + QStringLiteral("-1403/02/10-سند 7-پروژه ") + projectName() + QStringLiteral("-") + person(),
       -100'000'000, words::bookInvoice(), words::paid(), QString()},
      {words::opAdd(), QStringLiteral("چك دریافتی صادرات1403/05/01-3344"), 20'000'000, words::bookCheque(),
       words::received(), QString()},
      {words::opAdd(), QStringLiteral("حواله دریافتی ") + bank + QStringLiteral("1403/02/10-901"), 30'000'000,
       words::bookBank(), words::received(), bank},
      {words::opAdd(), p, 20'000'000, words::bookPersons(), words::noDirection(), QString()},
      {words::opAdd(), p + QStringLiteral("-نقدی"), 15'000'000, words::bookCash(), words::received(), QString()},
      {words::opAdd(), p, 10'000'000, words::bookNonCash(), words::received(), QString()},
      {words::opAdd(), QStringLiteral("تخفیف ") + p, 5'000'000, words::bookExpense(), words::noDirection(), QString()}};
  EXPECT_EQ(journalAfter(start), expected);
  // The cheque was written before the transfer, so ordering by code gives the cheque first.
  QSqlQuery c = db().query(QStringLiteral("SELECT status, fakcode, faknum, kind, bank, mablaghch, esmcode FROM checkk "
                                          "ORDER BY code"));
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toString(), words::chequeNotPassed());
  EXPECT_EQ(c.value(1).toLongLong(), key);
  EXPECT_EQ(c.value(2).toLongLong(), 0);
  EXPECT_EQ(c.value(3).toString(), words::received());
  EXPECT_DOUBLE_EQ(c.value(5).toDouble(), 20'000'000);
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toString(), words::chequeTransfer());
  EXPECT_EQ(c.value(4).toString(), bank);
  EXPECT_FALSE(c.next());
  // Only the transfer reaches the bank; the cheque has not passed and its 20,000,000 is not in
  // this balance.
  EXPECT_DOUBLE_EQ(bankBalance(), 30'000'000);
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, 15'000'000);
  EXPECT_DOUBLE_EQ(personBalance(), 20'000'000);
  // The discount of a sale is kept as an expense of its own, marked as paid and tied to the deal
  // by fakcode.
  QSqlQuery h = db().query(QStringLiteral("SELECT kind, fakcode, mablagh, pardar, sharh FROM hazineh WHERE fakcode = ?"),
                           {key});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), words::expenseDiscount());
  EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 5'000'000);
  EXPECT_EQ(h.value(3).toString(), words::paid());
  EXPECT_EQ(h.value(4).toString(), QStringLiteral("تخفیف ") + p);
  // The state after one clean save, which the change further down has to reproduce.
  const auto books = books::snapshot(db());
  const QString at = db().scalar(QStringLiteral("SELECT tarikhv FROM uzamin WHERE fakcode = ?"), {key}).toString();
  // The second value, the highest code so far, is what tells the lines written by the change from
  // the old ones.
  const QList<qint64> codesBefore{db().scalar(QStringLiteral("SELECT min(code) FROM checkk")).toLongLong(),
                                  db().scalar(QStringLiteral("SELECT max(code) FROM checkk")).toLongLong()};

  // The change, saved with the same payment: key and entry date-time stay,
  // the lines get new codes and every balance is as one fresh save left it.
  LandDeal stored = *readLandDeal(db(), key);
  // Rebuilds the payment from the stored rows, as a window that opens the deal again would. The
  // cheque and the transfer come back as lines and the cash, non-cash and discount as amounts, so
  // there are two lines and again a remainder of 100 - 80 = 20 million.
  const DealPaymentEntry reopened = storedLandPayment(db(), stored);
  EXPECT_DOUBLE_EQ(reopened.remainder(), 20'000'000);
  ASSERT_EQ(reopened.lines().size(), 2);
  const DealSaveResult changed = settle(saveOf(stored, reopened.payment(), true));
  ASSERT_EQ(changed.outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(changed.key, key);
  // The entry moment has to survive a change, because the fiscal year guard judges a deal by it.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikhv FROM uzamin WHERE fakcode = ?"), {key}).toString(), at);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 1);
  // Two lines above the old highest code, and two in the whole table, mean that the old lines were
  // removed and not kept beside the new ones.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk WHERE fakcode = ? AND code > ?"), {key, codesBefore[1]}), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), 2);
  auto after = books::snapshot(db());
  EXPECT_EQ(after, books);
  books::expectBooksBalanced(db());

  // The reversal brings every balance back.
  ASSERT_TRUE(deleteFromHub(key)) << lastShown_.join('\n').toStdString();
  EXPECT_DOUBLE_EQ(bankBalance(), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_EQ(dealRows(key), 0);
  // The sums run over the whole journal, so the save, the change and the delete together must come
  // to 0 in each book and not just in total. The tolerance allows for rounding in the sum of
  // doubles.
  QSqlQuery q = db().query(QStringLiteral("SELECT nov, sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
  while (q.next()) EXPECT_NEAR(q.value(1).toDouble(), 0, 1e-6) << q.value(0).toString().toStdString();
  books::expectBooksBalanced(db());
}

// The rule under test: a name that is no defined person can be saved only when the payment covers
// the whole total, since there is no account to carry a remainder.
TEST_P(LandDealTest, PartiesWithoutARemainderAndUndefinedNames) {
  // A defined person settled in full still gets a ledger row of 0.
  DealPayment all;
  all.naghd = 1'000;
  const DealSaveResult defined = settle(saveOf(landDeal(words::invoicePurchase(), 1'000), all));
  ASSERT_EQ(defined.outcome, DealSaveOutcome::Saved);
  // The row of 0 keeps the deal on the person's statement even though nothing is owed.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ? AND mondehf = 0"), {defined.key}), 1);

  // A name that is no person: only in full, and then journal rows only.
  const qint64 start = lastJournalKey();
  const DealSaveResult undefined =
      settle(saveOf(landDeal(words::invoicePurchase(), 1'000, QStringLiteral("فروشنده ناشناس")), all));
  ASSERT_EQ(undefined.outcome, DealSaveOutcome::Saved);
  // The two rows are the invoice and the cash; the row on the persons' book is absent because
  // there is no person.
  EXPECT_EQ(journalAfter(start).size(), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {undefined.key}), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT code FROM uzamin WHERE fakcode = ?"), {undefined.key}), -1);

  // With a remainder it is refused before anything is written.
  ScriptedMessages messages;
  const qint64 before = lastJournalKey();
  // 5,000 less 1,000 in cash leaves 4,000 with nobody to carry it. The script holds no answer, as
  // the refusal has to come before the confirmation is asked.
  const DealSaveResult refused = settleLandDeal(
      ctx(), saveOf(landDeal(words::invoicePurchase(), 5'000, QStringLiteral("فروشنده ناشناس")), all),
      ct::landSettlementCaption());
  EXPECT_EQ(refused.outcome, DealSaveOutcome::Refused);
  EXPECT_TRUE(messages.wasShown(ct::wholeMustBeSettled()));
  EXPECT_EQ(lastJournalKey(), before);
  // The two are the deals saved above, one for each kind of name.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 2);
  // The save asks again inside its transaction: a person another computer
  // deleted while the confirmation was open is refused there too.
  definePerson(QStringLiteral("x"));
  messages.expect(ct::confirmSave(), MR_YES);
  // The first check passes, because "x" is defined when the save starts. The person is then
  // deleted through a second connection while the question is open, so just the check inside the
  // transaction can find it.
  messages.whileShown(ct::confirmSave(), [this] {
    onAnotherConnection([](Database& other, BooksTransaction&) {
      other.exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE esm = ?"), {QStringLiteral("x")});
    });
  });
  const DealSaveResult gone = settleLandDeal(
      ctx(), saveOf(landDeal(words::invoicePurchase(), 5'000, QStringLiteral("x")), all), ct::landSettlementCaption());
  // The outcome tells the two checks apart: Refused is the one before the question, Failed the one
  // inside the transaction, after Yes.
  EXPECT_EQ(gone.outcome, DealSaveOutcome::Failed);
  EXPECT_TRUE(messages.last().contains(ct::wholeMustBeSettled())) << messages.last().toStdString();
  // The transaction left nothing behind, so the key taken before the first refusal is still the
  // last one.
  EXPECT_EQ(lastJournalKey(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 2);
}

// A person defined after the deal window was opened is found at the save:
// the remainder goes on the person's account.
TEST_P(LandDealTest, APersonDefinedMeanwhileIsPostedWithTheCodeFoundAtTheSave) {
  // Nothing is paid, so the whole 2,000 is a remainder. Had the save relied on the -1 in the
  // request, it would have had to refuse the deal as one of an undefined name.
  const QString late = QStringLiteral("مریم احمدی");
  LandDeal deal = landDeal(words::invoicePurchase(), 2'000, late);
  deal.code = -1;  // as the window saw the name
  definePerson(late);
  const DealSaveResult saved = settle(saveOf(deal, DealPayment{}));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {late}), -2'000);
  EXPECT_NE(scalar(QStringLiteral("SELECT code FROM uzamin WHERE fakcode = ?"), {saved.key}), -1);
}

// Each case saves a deal, alters its stored rows so that it can no longer be undone, and then
// tries the delete and the change. Both must stop with the case's message and write nothing. The
// deals stay in the book, so the values to compare are taken anew in each round.
TEST_P(LandDealTest, RefusedReversalsLeaveEverythingAsItWas) {
  struct Case {
    const char* name;
    // Runs after the deal was saved and before its delete is tried.
    std::function<void(Database&, qint64 key)> arrange;
    QString message;
  };
  const QList<Case> cases = {
      {"a passed cheque",
       [](Database& d, qint64 key) {
         // The condition on status leaves out the transfer, which is stored as 'h', so just the
         // cheque becomes passed.
         d.exec(planted, QStringLiteral("UPDATE checkk SET status = ? WHERE fakcode = ? AND status <> 'h'"),
                {words::chequePassed(), key});
       },
       ct::chequesNotOpen()},
      {"an archived transfer",
       [](Database& d, qint64 key) {
         // The live transfer row stays where it is: an archive row with the deal's key is enough
         // for the refusal.
         d.exec(planted, QStringLiteral("INSERT INTO bcheckk (code, fakcode, faknum, status, mablaghch) VALUES (9999, ?, 0, 'h', 1)"),
                {key});
       },
       ct::chequesArchived()},
      {"the party's row archived",
       [](Database& d, qint64 key) {
         // The copy has to come before the delete, which would otherwise leave nothing to copy.
         // SELECT * also relies on both tables having the same columns in the same order.
         d.exec(planted, QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas WHERE fchcode = ?"), {key});
         d.exec(planted, QStringLiteral("DELETE FROM ashkhas WHERE fchcode = ?"), {key});
       },
       ct::ledgerArchived()},
      {"the discount archived",
       [](Database& d, qint64 key) {
         // Moves the discount's row to the archive in the same two steps.
         d.exec(planted, QStringLiteral("INSERT INTO bhazineh SELECT * FROM hazineh WHERE fakcode = ?"), {key});
         d.exec(planted, QStringLiteral("DELETE FROM hazineh WHERE fakcode = ?"), {key});
       },
       ct::discountArchived()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 100 + 200 + 50 of 1,000 leaves 650 on the person, so the deal has a cheque, a transfer, a
    // discount and a ledger row, and every case finds the row it alters.
    DealPayment pay;
    pay.parts.cheques << cheque(100);
    pay.parts.transfers << bankTransfer(200);
    pay.takhfif = 50;
    const DealSaveResult saved = settle(saveOf(landDeal(words::invoiceSale(), 1'000), pay));
    ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
    c.arrange(db(), saved.key);
    const auto before = books::snapshot(db());
    const qint64 journal = lastJournalKey();
    // Counted after the case has altered the rows, since two of the cases move a row out of the
    // tables counted here.
    const qint64 rows = dealRows(saved.key);
    EXPECT_FALSE(deleteFromHub(saved.key));
    // Has to stop the test when no text was shown, as last() on an empty list is not allowed.
    ASSERT_FALSE(lastShown_.isEmpty());
    EXPECT_TRUE(lastShown_.last().contains(c.message)) << lastShown_.last().toStdString();
    EXPECT_EQ(books::snapshot(db()), before);
    EXPECT_EQ(lastJournalKey(), journal);
    EXPECT_EQ(dealRows(saved.key), rows);
    // The change is refused the same way.
    {
      ScriptedMessages messages;
      messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
      // The deal is read again just before the change, so the refusal comes from the altered rows
      // and not from an outdated read.
      const DealSaveResult changed =
          settleLandDeal(ctx(), saveOf(*readLandDeal(db(), saved.key), pay, true), ct::landSettlementCaption());
      EXPECT_EQ(changed.outcome, DealSaveOutcome::Failed);
      EXPECT_TRUE(messages.last().contains(c.message)) << messages.last().toStdString();
    }
    EXPECT_EQ(books::snapshot(db()), before);
    EXPECT_EQ(lastJournalKey(), journal);
  }
}

// The deal is saved as administrator first, because the second login takes the right away for the
// rest of the test.
TEST_P(LandDealTest, ChangeAndDeleteNeedTheRight) {
  DealPayment pay;
  pay.naghd = 500;
  const DealSaveResult saved = settle(saveOf(landDeal(words::invoicePurchase(), 500), pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  Rights none;
  // Replaces the administrator in the shared session; the ctx() calls below carry this user.
  // TearDown clears it again.
  Session::instance().logIn(QStringLiteral("کاربر"), none);
  const qint64 journal = lastJournalKey();
  {
    ScriptedMessages messages;
    // No answer is scripted: the missing right has to be reported before the delete question comes
    // up.
    EXPECT_FALSE(deleteProjectDeal(ctx(), landDealLetter(), saved.key, projectName(), kHub));
    EXPECT_TRUE(messages.wasShown(sessiontext::changeDeleteRefused()));
  }
  {
    ScriptedMessages messages;
    const DealSaveResult changed =
        settleLandDeal(ctx(), saveOf(*readLandDeal(db(), saved.key), pay, true), ct::landSettlementCaption());
    EXPECT_EQ(changed.outcome, DealSaveOutcome::Refused);
    EXPECT_TRUE(messages.wasShown(sessiontext::changeDeleteRefused()));
  }
  EXPECT_EQ(lastJournalKey(), journal);
  // The deal and its ledger row of 0, both still there.
  EXPECT_EQ(dealRows(saved.key), 2);
}

// A closed fiscal year refuses the deals entered in it, and new ones dated in it.
TEST_P(LandDealTest, TheFiscalYearGuardAsksForTheDealsEntryMoment) {
  // Fixes the entry moment at 1403/02/10-10:00:00, which lies before the start of the year created
  // below.
  FiscalYearGuard::setClock([] { return QStringLiteral("1403/02/10"); }, [] { return QStringLiteral("10:00:00"); });
  DealPayment pay;
  pay.naghd = 500;
  const DealSaveResult saved = settle(saveOf(landDeal(words::invoicePurchase(), 500), pay));
  FiscalYearGuard::resetClock();
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  // Takes the active mark off the year made in SetUp before 1404 is created, so that the deal's
  // year is no longer the active one.
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"), QStringLiteral("1"));
  ScriptedMessages messages;
  messages.expect(ct::deleteQuestion(), MR_YES);
  EXPECT_FALSE(deleteProjectDeal(ctx(), landDealLetter(), saved.key, projectName(), kHub));
  EXPECT_EQ(dealRows(saved.key), 2);
  // This deal is new, but the builder dates it 1403/02/10, which falls before 1404 begins, and so
  // it is refused before any question.
  const DealSaveResult fresh = settleLandDeal(ctx(), saveOf(landDeal(words::invoicePurchase(), 500), pay),
                                              ct::landSettlementCaption());
  EXPECT_EQ(fresh.outcome, DealSaveOutcome::Refused);
}

// A year switched to start a few seconds ahead of the clock: a deal deleted
// in those seconds would write its reversal before the new start, into the
// year just closed. Its delete is refused with the closed year's text, then
// and after the start (the deal was entered in the closed year), and the
// closed year's cash stays what the switch carried into the new year; a deal
// of the new year is deleted as before.
TEST_P(LandDealTest, ADeleteAfterTheSwitchPostsNothingIntoTheClosedYear) {
  // Static, so that the clock's lambda can read it without a capture and it still exists when the
  // clock is called after the test body. Assigning to it moves the time.
  static QString landClockTime;
  landClockTime = QStringLiteral("10:00:00");
  FiscalYearGuard::setClock([] { return QStringLiteral("1403/12/29"); }, [] { return landClockTime; });
  LandDeal deal = landDeal(words::invoiceSale(), 40'000);
  deal.tarikh = QStringLiteral("1403/12/29");
  DealPayment pay;
  // The cash covers the whole sale, so the cash box alone carries the 40,000 from one year into
  // the next.
  pay.naghd = 40'000;
  const DealSaveResult saved = settle(saveOf(deal, pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  // Three seconds after the deal's entry at 10:00:00. The first delete below, at 10:00:01, comes
  // before this start and the second, at 10:00:05, after it.
  const QString start = QStringLiteral("1403/12/29-10:00:03");
  switchFiscalYear(db(), QStringLiteral("1404"), start);
  const QString year1404 = FiscalYearGuard::getActiveYearId(db());
  // The cash which the switch carried over, as stored for the new year.
  const double opening =
      scalar(QStringLiteral("SELECT sum(amount) FROM NYCashHolders WHERE yearId = ?"), {year1404.toLongLong()});
  // The stamps have a fixed width from year down to second, so comparing them as text is comparing
  // them in time. A reversal written at 10:00:01 would be counted here and bring the sum down to
  // 0.
  auto closedYearCash = [&] {
    return scalar(QStringLiteral("SELECT coalesce(sum(Bestankar_bdehkar), 0) FROM sandoogh WHERE nov = ? AND tarikh < ?"),
                  {words::bookCash(), start});
  };
  auto closedYearRows = [&] { return count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE tarikh < ?"), {start}); };
  // Both amounts have to agree before the deletes are tried; otherwise the checks in the loop
  // would prove nothing.
  ASSERT_DOUBLE_EQ(opening, 40'000);
  ASSERT_DOUBLE_EQ(closedYearCash(), opening);
  const qint64 rowsAtClosing = closedYearRows();
  const qint64 lastRow = lastJournalKey();

  for (const char* time : {"10:00:01", "10:00:05"}) {
    SCOPED_TRACE(time);
    landClockTime = QLatin1String(time);
    EXPECT_FALSE(deleteFromHub(saved.key));
    // On a list of texts this looks for an element equal to the whole message, line break
    // included, and not for a part of it.
    EXPECT_TRUE(lastShown_.contains(QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد")))
        << lastShown_.join('\n').toStdString();
    EXPECT_EQ(lastJournalKey(), lastRow);
    EXPECT_EQ(closedYearRows(), rowsAtClosing);
    EXPECT_DOUBLE_EQ(closedYearCash(), opening);
    EXPECT_DOUBLE_EQ(readCashBalance(db()), opening);
    EXPECT_EQ(dealRows(saved.key), 2);
  }

  landClockTime = QStringLiteral("10:00:10");
  deal.tarikh = QStringLiteral("1403/12/29");
  // Entered at 10:00:10, so it belongs to the new year although the date on the deal is the same
  // day as the first deal's. What lets its delete through is the entry moment.
  const DealSaveResult fresh = settle(saveOf(deal, pay));
  ASSERT_EQ(fresh.outcome, DealSaveOutcome::Saved);
  landClockTime = QStringLiteral("10:00:20");
  EXPECT_TRUE(deleteFromHub(fresh.key)) << lastShown_.join('\n').toStdString();
  EXPECT_EQ(closedYearRows(), rowsAtClosing);
  EXPECT_DOUBLE_EQ(closedYearCash(), opening);
  // The new deal put 40,000 into the cash box and its delete took it out again, which leaves the
  // amount carried over.
  EXPECT_DOUBLE_EQ(readCashBalance(db()), opening);
  EXPECT_EQ(dealRows(fresh.key), 0);
}

// The offered number is the stored counter plus one, and asking for it takes nothing. A save
// raises the counter to the deal's number if that is higher: from 6, the saves of 7, 3 and 20
// leave 7, 7 and 20.
TEST_P(LandDealTest, NumbersAreOfferedTakenOnSaveAndNeverGoBack) {
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("1"));
  db().exec(planted, QStringLiteral("UPDATE unos SET czamin = 6 WHERE kno = 1"));
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("7"));
  // A cancelled deal takes no number.
  {
    ScriptedMessages messages;
    // The question is answered No, so the outcome is Declined and the offer below is still 7.
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_NO);
    DealPayment pay;
    pay.naghd = 10;
    EXPECT_EQ(settleLandDeal(ctx(), saveOf(landDeal(words::invoicePurchase(), 10), pay), ct::landSettlementCaption())
                  .outcome,
              DealSaveOutcome::Declined);
  }
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("7"));
  DealPayment pay;
  pay.naghd = 10;
  // The builder's deal has the number 7, the very one on offer, so the next is 8.
  ASSERT_EQ(settle(saveOf(landDeal(words::invoicePurchase(), 10), pay)).outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("8"));
  // A lower number typed by hand does not move the counter back.
  LandDeal low = landDeal(words::invoicePurchase(), 10);
  low.faknum = 3;
  ASSERT_EQ(settle(saveOf(low, pay)).outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("8"));
  LandDeal high = landDeal(words::invoicePurchase(), 10);
  high.faknum = 20;
  ASSERT_EQ(settle(saveOf(high, pay)).outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Land), QStringLiteral("21"));
  // The other counters are their own.
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Materials), QStringLiteral("1"));
}

// The person statement deletes a land deal's row with the same reversal.
TEST_P(LandDealTest, TheStatementDeletesTheDealThroughTheSameReversal) {
  // Connects the construction deals to the statement's delete, and so has to run before the first
  // deleteStatementRows.
  registerConstructionStatementDeletes();
  DealPayment pay;
  pay.naghd = 300;
  const DealSaveResult saved = settle(saveOf(landDeal(words::invoicePurchase(), 1'000), pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  // readStatementRow reads the columns by the list that ledgerSelectColumns gives, so the two are
  // used together.
  QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                               QStringLiteral(" FROM ashkhas WHERE fchcode = ?"),
                           {saved.key});
  ASSERT_TRUE(q.next());
  const StatementRow row = readStatementRow(q);
  // Ends the open read before the saves below write to the same tables.
  q.finish();
  StatementBook book;
  book.person = person();
  // Changed by another computer after this statement read it: refused, and
  // the deal stays as changed.
  DealPayment more;
  more.naghd = 500;
  // Raising the cash from 300 to 500 lowers the remainder from 700 to 500, so the row read above
  // no longer matches the stored one.
  ASSERT_EQ(settle(saveOf(*readLandDeal(db(), saved.key), more, true)).outcome, DealSaveOutcome::Saved);
  const auto changed = books::snapshot(db());
  {
    ScriptedMessages messages;
    messages.expect(persontext::deleteQuestion(), MR_YES);
    // The question is answered Yes, and still the outdated row is kept: the comparison is with
    // what is stored now.
    const StatementDeleteResult stale = deleteStatementRows(ctx(), book, {row}, QStringLiteral("اشخاص"));
    EXPECT_EQ(stale.deleted, 0);
    EXPECT_TRUE(messages.wasShown(dbtext::rowChangedOrDeleted())) << messages.shown().join('\n').toStdString();
  }
  EXPECT_EQ(books::snapshot(db()), changed);
  // Reads the row as the change left it; with this one the same delete goes through.
  q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() + QStringLiteral(" FROM ashkhas WHERE fchcode = ?"),
                 {saved.key});
  ASSERT_TRUE(q.next());
  const StatementRow fresh = readStatementRow(q);
  q.finish();
  ScriptedMessages messages;
  messages.expect(persontext::deleteQuestion(), MR_YES);
  const StatementDeleteResult r = deleteStatementRows(ctx(), book, {fresh}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 1) << messages.shown().join('\n').toStdString();
  EXPECT_EQ(dealRows(saved.key), 0);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  books::expectBooksBalanced(db());
}

// From a statement: the delete returns the person's balance and the cash box;
// a deal whose cheque is archived is refused with the reversal's message and
// nothing changes.
TEST_P(LandDealTest, AStatementDeleteReturnsTheCashAndRefusesAnArchivedDeal) {
  registerConstructionStatementDeletes();
  StatementBook book;
  book.person = person();
  // Reads the deal's ledger row as a statement would. It checks with EXPECT because ASSERT returns
  // without a value and cannot be used in a lambda that returns one.
  auto rowOf = [&](qint64 key) {
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                                 QStringLiteral(" FROM ashkhas WHERE fchcode = ?"),
                             {key});
    EXPECT_TRUE(q.next());
    return readStatementRow(q);
  };
  const double cashBefore = readCashBalance(db());
  DealPayment pay;
  pay.naghd = 300;
  const DealSaveResult saved = settle(saveOf(landDeal(words::invoiceSale(), 1'000), pay));
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, 300);
  // 1,000 less 300 in cash is owed by the person, so the balance is positive.
  EXPECT_DOUBLE_EQ(personBalance(), 700);
  {
    ScriptedMessages messages;
    messages.expect(persontext::deleteQuestion(), MR_YES);
    const StatementDeleteResult r = deleteStatementRows(ctx(), book, {rowOf(saved.key)}, QStringLiteral("اشخاص"));
    EXPECT_EQ(r.deleted, 1) << messages.shown().join('\n').toStdString();
  }
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_EQ(dealRows(saved.key), 0);

  DealPayment byCheque;
  byCheque.parts.cheques << cheque(400);
  const DealSaveResult archived = settle(saveOf(landDeal(words::invoiceSale(), 1'000), byCheque));
  ASSERT_EQ(archived.outcome, DealSaveOutcome::Saved);
  // Moves the cheque to the archive but leaves the ledger row live, so the statement still lists
  // the deal and the delete gets as far as the reversal.
  db().exec(planted, QStringLiteral("INSERT INTO bcheckk SELECT * FROM checkk WHERE fakcode = ?"), {archived.key});
  db().exec(planted, QStringLiteral("DELETE FROM checkk WHERE fakcode = ?"), {archived.key});
  const auto before = books::snapshot(db());
  ScriptedMessages messages;
  messages.expect(persontext::deleteQuestion(), MR_YES);
  const StatementDeleteResult r = deleteStatementRows(ctx(), book, {rowOf(archived.key)}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 0);
  // A refused row is counted as kept, and the reversal's own message is what the user sees.
  EXPECT_EQ(r.kept, 1);
  EXPECT_TRUE(messages.wasShown(ct::chequesArchived())) << messages.shown().join('\n').toStdString();
  EXPECT_EQ(books::snapshot(db()), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin WHERE fakcode = ?"), {archived.key}), 1);
}

INSTANTIATE_ENGINES(LandDealTest);

}  // namespace

namespace {

using namespace construction_test;

// The settlement window's amounts and lines: an amount entered twice keeps
// the second; "حذف" zeroes the selected amount or removes the selected line.
TEST(DealPaymentEntryTest, AmountsAreReplacedAndRemoveActsOnTheSelection) {
  // Works on the entry alone, without a database, for a deal with a total of 1,000.
  DealPaymentEntry e(1000);
  e.setCash(300);
  e.setCash(200);
  EXPECT_DOUBLE_EQ(e.cash(), 200);
  e.setNonCash(100);
  e.setDiscount(50);
  const formcheckh a{QStringLiteral("1403/05/01"), QStringLiteral("ملی"), QStringLiteral("1"), QString(), QString(),
                     QStringLiteral("150")};
  formcheckh b = a;
  b.mablagh = QStringLiteral("250");
  // Cheques and transfers share one list, so the transfer added second gets index 1.
  EXPECT_EQ(e.addCheque(a), 0);
  EXPECT_EQ(e.addTransfer(b), 1);
  EXPECT_DOUBLE_EQ(e.remainder(), 1000 - 200 - 100 - 50 - 150 - 250);
  // The selection says what to remove, and row counts only for a line, which is why the amounts
  // pass -1.
  struct Case {
    PaymentSelection selection;
    int row;
    double remainder;
  };
  // The cases act on one entry in turn, so their order matters. No selection and row 5, which does
  // not exist, leave 250 as it is. Removing the first line gives back 150, then the cash 200, the
  // non-cash 100 and the discount 50, up to 750. The transfer has moved up to row 0 by then, and
  // its 250 brings the remainder back to 1,000.
  for (const Case& c : {Case{PaymentSelection::None, 0, 250}, Case{PaymentSelection::Line, 5, 250},
                        Case{PaymentSelection::Line, 0, 400}, Case{PaymentSelection::Cash, -1, 600},
                        Case{PaymentSelection::NonCash, -1, 700}, Case{PaymentSelection::Discount, -1, 750},
                        Case{PaymentSelection::Line, 0, 1000}}) {
    e.remove(c.selection, c.row);
    EXPECT_DOUBLE_EQ(e.remainder(), c.remainder);
  }
  EXPECT_TRUE(e.lines().isEmpty());
}

}  // namespace
