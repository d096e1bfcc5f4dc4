// Project expenses and receipts on both engines: a lump sum stored with
// quantity 1 and no unit under a negative key, its journal row in the
// expense book; a receipt posted with the received signs and its discount
// row paid; a remainder on a name that is no person, shown only in the day
// book; the change and the delete through the same reversal.

#include <gtest/gtest.h>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "construction/project_expenses.h"
#include "foundation/text/values.h"
#include "support/scripted_messages.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Each test takes the last journal key first and compares just the rows posted after it, so what
// the base fixture posts cannot disturb the expected lists.
class ProjectExpenseTest : public ConstructionTest {
 protected:
  // Runs one settlement with its final confirmation answered yes. The script is local to the call,
  // so a first save and a later change each bring their own answer.
  DealSaveResult settle(const ProjectExpenseSave& request) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    return settleProjectExpense(ctx(), request, ct::expenseSettlementCaption());
  }
  // Adds up the rows under one key in the deal table, the persons ledger, the cheques and the
  // expense book. Each subquery has its own placeholder, hence the key bound four times. A sum of
  // 0 after a delete proves that none of the four kept a row.
  qint64 expenseRows(qint64 key) {
    return count(QStringLiteral("SELECT (SELECT count(*) FROM uhazineh WHERE scode = ?) + (SELECT count(*) FROM "
                                "ashkhas WHERE fchcode = ?) + (SELECT count(*) FROM checkk WHERE fakcode = ?) + "
                                "(SELECT count(*) FROM hazineh WHERE fakcode = ?)"),
                 {key, key, key, key});
  }
};

// A paid expense of 2,000 with 1,500 in cash leaves 500 on the person. The test follows that split
// through the deal row, the journal and the ledger, then deletes the deal and expects everything
// undone.
TEST_P(ProjectExpenseTest, ALumpSumIsStoredWithQuantityOneUnderANegativeKeyInTheExpenseBook) {
  const qint64 start = lastJournalKey();
  DealPayment pay;
  pay.naghd = 1'500;
  const DealSaveResult saved = settle(ProjectExpenseSave{lumpSumExpense(words::paid()), pay, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  EXPECT_LT(saved.key, 0);
  QSqlQuery r = db().query(QStringLiteral("SELECT s_ize, vahed, price, mondeh, num, pardar FROM uhazineh WHERE scode = ?"),
                           {saved.key});
  ASSERT_TRUE(r.next());
  EXPECT_DOUBLE_EQ(r.value(0).toDouble(), 1);
  EXPECT_EQ(r.value(1).toString(), QString());
  EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 2'000);
  // The remainder, 2,000 - 1,500 = 500, is stored without a sign here; the ledger row checked
  // further down holds the same amount as -500.
  EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 500);
  EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 3);
  const auto stored = readProjectExpense(db(), saved.key);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->lumpSum());
  EXPECT_DOUBLE_EQ(stored->total(), 2'000);

  const QString s = QStringLiteral("هزینه دستمزد بنا");
  const QString part = s + QStringLiteral("-پروژه ") + projectName() + QStringLiteral("-") + person();
  // The three amounts cancel out: 2,000 - 500 - 1,500 = 0. The cash row alone carries a direction,
  // and the document's date and number appear only in the expense row's text.
  EXPECT_EQ(journalAfter(start),
            (QList<JournalLine>{
                {words::opAdd(), s + QStringLiteral("-1403/04/01-سند 3-پروژه ") + projectName() + QStringLiteral("-") +
                                     person(),
                 2'000, words::bookExpense(), words::noDirection(), QString()},
                {words::opAdd(), part, -500, words::bookPersons(), words::noDirection(), QString()},
                {words::opAdd(), part + QStringLiteral("-نقدی"), -1'500, words::bookCash(), words::paid(), QString()}}));
  // Exactly one ledger row is expected, for the part not paid in cash. It is negative because the
  // project still owes the person this money.
  QSqlQuery l = db().query(QStringLiteral("SELECT kind, sharh, mondehf, PK FROM ashkhas WHERE fchcode = ?"), {saved.key});
  ASSERT_TRUE(l.next());
  EXPECT_EQ(l.value(0).toString(), QStringLiteral("q"));
  EXPECT_EQ(l.value(1).toString(), s + QStringLiteral("-سند 3-پروژه ") + projectName());
  EXPECT_DOUBLE_EQ(l.value(2).toDouble(), -500);
  EXPECT_EQ(l.value(3).toString(), QStringLiteral("p"));
  EXPECT_FALSE(l.next());
  EXPECT_DOUBLE_EQ(personBalance(), -500);
  // The deal was saved as number 3, so the counter now offers 4.
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Expense), QStringLiteral("4"));

  // The delete, from the hub: the reversal's rows read S-E.
  const qint64 beforeDelete = lastJournalKey();
  {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    ASSERT_TRUE(deleteProjectDeal(ctx(), expenseDealLetter(), saved.key, projectName(), QStringLiteral("hub")));
  }
  const QString prefix = s + QStringLiteral("-") + person();
  // Every amount comes back with its sign turned, and the cash direction changes from paid to
  // received. The persons and cash texts leave out the project name that the original rows had, so
  // they are built from a shorter prefix.
  EXPECT_EQ(journalAfter(beforeDelete),
            (QList<JournalLine>{
                {words::opDelete(), s + QStringLiteral("-1403/04/01-سند 3-پروژه ") + projectName() +
                                        QStringLiteral("-") + person(),
                 -2'000, words::bookExpense(), words::noDirection(), QString()},
                {words::opDelete(), prefix, 500, words::bookPersons(), words::noDirection(), QString()},
                {words::opDelete(), prefix + QStringLiteral("-نقدی"), 1'500, words::bookCash(), words::received(),
                 QString()}}));
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_EQ(expenseRows(saved.key), 0);
  books::expectBooksBalanced(db());
}

// The receipt is 4 x 500 = 2,000, settled by a discount of 200 and 1,800 in cash. Nothing remains
// for the person, so the balance must stay 0.
TEST_P(ProjectExpenseTest, AReceiptPostsWithTheReceivedSignsAndItsDiscountRowIsPaid) {
  const qint64 start = lastJournalKey();
  ProjectExpense e = lumpSumExpense(words::received());
  e.vahed = QStringLiteral("ساعت");
  e.s_ize = 4;
  e.price = 500;  // 2,000
  DealPayment pay;
  pay.takhfif = 200;
  pay.naghd = 1'800;
  const DealSaveResult saved = settle(ProjectExpenseSave{e, pay, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  const QList<JournalLine> rows = journalAfter(start);
  // Three rows in a fixed order: expense, cash, discount. With no remainder there is no persons
  // row, and -2,000 + 1,800 + 200 = 0.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_DOUBLE_EQ(rows.at(0).amount, -2'000);
  EXPECT_EQ(rows.at(0).nov, words::bookExpense());
  EXPECT_DOUBLE_EQ(rows.at(1).amount, 1'800);
  EXPECT_EQ(rows.at(1).karkard, words::received());
  EXPECT_DOUBLE_EQ(rows.at(2).amount, 200);
  EXPECT_EQ(rows.at(2).nov, words::bookExpense());
  QSqlQuery h = db().query(QStringLiteral("SELECT kind, mablagh, pardar, sharh FROM hazineh WHERE fakcode = ?"),
                           {saved.key});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), words::expenseDiscount());
  EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 200);
  // The discount runs against the deal's direction: money received less 200 counts as 200 paid.
  EXPECT_EQ(h.value(2).toString(), words::paid());
  EXPECT_EQ(h.value(3).toString(), QStringLiteral("تخفیف هزینه دستمزد بنا-") + person());
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  const auto stored = readProjectExpense(db(), saved.key);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->lumpSum());

  // The change keeps the key and entry date-time and posts again.
  const QString at = stored->tarikhv;
  // The snapshot is taken before the change, and the payment is rebuilt from the stored rows
  // instead of reusing the one above. Saving the same values again must give an equal snapshot; a
  // posting left behind or made twice would show as a difference.
  const auto before = books::snapshot(db());
  const DealPaymentEntry reopened = storedDealPayment(db(), stored->header());
  const DealSaveResult changed = settle(ProjectExpenseSave{*stored, reopened.payment(), projectName(), true});
  ASSERT_EQ(changed.outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(changed.key, saved.key);
  EXPECT_EQ(readProjectExpense(db(), saved.key)->tarikhv, at);
  EXPECT_EQ(books::snapshot(db()), before);
  books::expectBooksBalanced(db());
}

// The empty payment leaves the whole 2,000 as remainder, on a name that has no person record.
TEST_P(ProjectExpenseTest, ARemainderOnAnUndefinedNameIsSavedAndShowsOnlyInTheDayBook) {
  const QString stranger = QStringLiteral("کارگر روزمزد");
  const qint64 start = lastJournalKey();
  const DealSaveResult saved =
      settle(ProjectExpenseSave{lumpSumExpense(words::paid(), stranger), DealPayment{}, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {saved.key}), 0);
  // Saving must not create a person for the unknown name either.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM mashkhas WHERE esm = ?"), {stranger}), 0);
  QSqlQuery r = db().query(QStringLiteral("SELECT code, mondeh FROM uhazineh WHERE scode = ?"), {saved.key});
  ASSERT_TRUE(r.next());
  // The deal row marks the missing person with code -1 and still keeps the full remainder.
  EXPECT_EQ(r.value(0).toLongLong(), -1);
  EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 2'000);
  const QList<JournalLine> rows = journalAfter(start);
  // Just the expense row and the persons row: without cash or discount there is nothing more to
  // post. The persons row is written although the ledger has none to match it.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(1).nov, words::bookPersons());
  EXPECT_DOUBLE_EQ(rows.at(1).amount, -2'000);
  // And is deleted the same way.
  ScriptedMessages messages;
  messages.expect(ct::deleteQuestion(), MR_YES);
  // The reversal has to cope with a deal that never had a ledger row, and still leave the books
  // balanced.
  ASSERT_TRUE(deleteProjectDeal(ctx(), expenseDealLetter(), saved.key, projectName(), QStringLiteral("hub")));
  EXPECT_EQ(expenseRows(saved.key), 0);
  books::expectBooksBalanced(db());
}

INSTANTIATE_ENGINES(ProjectExpenseTest);

}  // namespace
