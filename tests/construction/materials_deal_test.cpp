// Materials deals on both engines: a purchase paid by a bank transfer, part
// on another person's account and the rest on the party, its rows checked
// whole; the change under the same key with its lines written again and its
// to-account line brought back; the delete that returns every balance; the
// returns posted like a purchase and a sale.

#include <gtest/gtest.h>

#include "books/keys.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/deal_reversal.h"
#include "construction/materials_deals.h"
#include "foundation/text/values.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Both the fixture and the expected texts use this name, so the person defined in the set-up and
// the one looked up in journal and ledger rows stay the same.
QString materialsOtherPerson() { return QStringLiteral("رضا مقدم"); }

// Drives the tests through the same save and delete calls, each wrapped with the answers its
// message boxes need. The tests then read the balances and rows back from the database. The suite
// is parameterized, so each TEST_P runs once per engine.
class MaterialsDealTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    // Comes after the base set-up. The to-account lines post to this person, and balanceOf reads
    // the balance from their row in mashkhas.
    definePerson(materialsOtherPerson());
  }
  // Settles a new deal or a changed one; the last member of the request tells them apart, true
  // meaning a change. The final confirmation is answered with Yes, so the outcome depends on the
  // save itself.
  DealSaveResult settle(const MaterialsDealSave& request) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    return settleMaterialsDeal(ctx(), request, ct::materialsSettlementCaption());
  }
  // Covers the delete that goes through with a single question. A delete that is refused shows a
  // second message, so that test scripts its own answers.
  bool deleteFromHub(qint64 key) {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    return deleteProjectDeal(ctx(), materialsDealLetter(), key, projectName(), QStringLiteral("hub"));
  }
  // Builds an unsaved deal in which only the kind varies, so one total of 1,800 serves purchases,
  // sales and returns alike. The three additions leave two lines, because the second cement entry
  // has the unit and price of the first.
  MaterialsDeal deal(const QString& kind) {
    MaterialsDeal d;
    d.pid = projectId_;
    d.kind = kind;
    d.faknum = 12;
    d.esm = person();
    d.tarikh = QStringLiteral("1403/03/04");
    d.bakhsh = QStringLiteral("اسكلت");
    addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
    addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 5, 100, QStringLiteral("كیسه")});  // merged
    addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 2, 150, QStringLiteral("كیسه")});  // another price
    return d;  // 15 × 100 + 2 × 150 = 1,800
  }
  // The amount is held as text, like the other fields of the payment form. The date and the number
  // 77 turn up again in the bank's journal row as "1403/03/04-77".
  static formcheckh bankTransfer(double amount) {
    return formcheckh{QStringLiteral("1403/03/04"), books::bankName(), QStringLiteral("77"), QStringLiteral("حواله"),
                      QStringLiteral("123-456"), shortestDecimal(amount)};
  }
  double balanceOf(const QString& name) {
    return scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {name});
  }
  // Adds up the rows that five tables hold under one deal key, so zero proves that none of them
  // kept anything. The key column has different names across the tables, and the key is bound once
  // per placeholder.
  qint64 dealRows(qint64 key) {
    return count(QStringLiteral("SELECT (SELECT count(*) FROM umasaleh WHERE fakcode = ?) + (SELECT count(*) FROM "
                                "UMsList WHERE fcode = ?) + (SELECT count(*) FROM ashkhas WHERE fchcode = ?) + "
                                "(SELECT count(*) FROM checkk WHERE fakcode = ?) + "
                                "(SELECT count(*) FROM hazineh WHERE fakcode = ?)"),
                 {key, key, key, key, key});
  }
};

TEST(MaterialsLines, TheSameMaterialUnitAndPriceMergeAnyOtherLineIsAppended) {
  struct Case {
    const char* what;
    MaterialsLine added;
    // Index that addMaterialsLine must return: 0 for the line already there, 1 for a newly
    // appended one.
    int row;
    // Size of the line at that index afterwards: 2 + 3 = 5 when merged, the added 3 alone when
    // appended.
    double size;
  };
  const Case cases[] = {
      {"same material, unit and price", {QStringLiteral("آجر"), 3, 10, QStringLiteral("عدد")}, 0, 5},
      {"another price", {QStringLiteral("آجر"), 3, 11, QStringLiteral("عدد")}, 1, 3},
      {"another unit", {QStringLiteral("آجر"), 3, 10, QStringLiteral("پالت")}, 1, 3},
      {"another material", {QStringLiteral("گچ"), 3, 10, QStringLiteral("عدد")}, 1, 3},
  };
  for (const Case& c : cases) {
    // The list is built anew for each case, so a line appended by one case can't become a merge
    // target for the next.
    QList<MaterialsLine> lines{{QStringLiteral("آجر"), 2, 10, QStringLiteral("عدد")}};
    EXPECT_EQ(addMaterialsLine(lines, c.added), c.row) << c.what;
    EXPECT_DOUBLE_EQ(lines.at(c.row).s_ize, c.size) << c.what;
    // The total must grow by the added line whether it merged or not: 20 + 3 × 10 = 50, or 20 + 3
    // × 11 = 53 at the other price.
    EXPECT_DOUBLE_EQ(materialsTotal(lines), 20 + c.added.total()) << c.what;
  }
}

TEST_P(MaterialsDealTest, PurchaseByBankTransferOnAnotherAccountAndTheRestItsChangeAndItsDelete) {
  const double cashBefore = readCashBalance(db());
  // Marks the end of the journal before the save, so that journalAfter returns just the rows this
  // deal posts.
  const qint64 start = lastJournalKey();
  const MaterialsDeal d = deal(words::invoicePurchase());
  ASSERT_EQ(d.lines.size(), 2);
  DealPaymentEntry entry(materialsTotal(d.lines));
  entry.addTransfer(bankTransfer(1'000));
  const QString toAccountSharh = dealLineText(d.header(), projectName(), DealLineKind::ToAccount);
  entry.addToAccount(materialsOtherPerson(), 300, toAccountSharh);
  // 1,800 less the transfer of 1,000 and the 300 on the other person's account leaves 500, which
  // the save must put on the party.
  ASSERT_DOUBLE_EQ(entry.remainder(), 500);
  const DealSaveResult saved = settle(MaterialsDealSave{d, entry.payment(), projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  const qint64 key = saved.key;
  // The entry date-time is set during the save, so it is read back rather than written as a
  // literal. The ledger rows, the material lines and the later change are all compared with it.
  const QString at = db().scalar(QStringLiteral("SELECT tarikhv FROM umasaleh WHERE fakcode = ?"), {key}).toString();
  ASSERT_EQ(at.size(), 19);

  const QString s = QStringLiteral("خرید مصالح");
  const QString bank = books::bankName();
  // The order matters as well as the content: the deal's own row, the payment lines as entered,
  // then the remainder. The amounts cancel out: 1,800 - 1,000 - 300 - 500 = 0.
  EXPECT_EQ(journalAfter(start),
            (QList<JournalLine>{
                {words::opAdd(), s + QStringLiteral("-1403/03/04-سند 12-پروژه ") + projectName() + QStringLiteral("-") +
                                     person(),
                 1'800, words::bookInvoice(), words::received(), QString()},
                {words::opAdd(), QStringLiteral("حواله پرداختی ") + bank + QStringLiteral("1403/03/04-77"), -1'000,
                 words::bookBank(), words::paid(), bank},
                {words::opAdd(), QStringLiteral("به حساب ") + materialsOtherPerson() + QStringLiteral("-") + s +
                                     QStringLiteral("-") + person(),
                 -300, words::bookPersons(), words::noDirection(), QString()},
                {words::opAdd(), s + QStringLiteral("-") + person(), -500, words::bookPersons(), words::noDirection(),
                 QString()}}));
  EXPECT_DOUBLE_EQ(bankBalance(), -1'000);
  EXPECT_DOUBLE_EQ(balanceOf(materialsOtherPerson()), -300);
  EXPECT_DOUBLE_EQ(personBalance(), -500);
  // No part was paid in cash, so the cash balance must not move.
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);

  // The ledger rows: the other person's "x" and the party's "p".
  QSqlQuery l = db().query(QStringLiteral("SELECT kind, esmcode, tarikh, sharh, mondehf, PID, PK, st FROM ashkhas "
                                          "WHERE fchcode = ? ORDER BY kind DESC"),
                           {key});
  // Descending kind puts "x" before "p". In these rows tarikh holds the entry date-time, while st
  // holds the deal's own date.
  const QList<QVariantList> expectedLedger{
      {QStringLiteral("x"), materialsOtherPerson(), at, toAccountSharh, -300.0, projectId_, QStringLiteral("p"),
       QStringLiteral("1403/03/04")},
      {QStringLiteral("p"), person(), at, s + QStringLiteral("-سند 12-پروژه ") + projectName(), -500.0, projectId_,
       QStringLiteral("p"), QStringLiteral("1403/03/04")}};
  for (const QVariantList& row : expectedLedger) {
    ASSERT_TRUE(l.next());
    // Values are compared as text, so a number matches even if the column comes back in another
    // type.
    for (int c = 0; c < row.size(); ++c) EXPECT_EQ(l.value(c).toString(), row.at(c).toString()) << c;
  }
  EXPECT_FALSE(l.next());
  // The ledger check above used the helper's own output as the expected text, so the wording is
  // pinned here against a literal.
  EXPECT_EQ(toAccountSharh, QStringLiteral("خرید مصالح-سند 12-پروژه ") + projectName() + QStringLiteral(" ") + person());

  // The transfer's row names the bank; the header and the lines.
  QSqlQuery c = db().query(QStringLiteral("SELECT status, bank, kind, mablaghch FROM checkk WHERE fakcode = ?"), {key});
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toString(), words::chequeTransfer());
  EXPECT_EQ(c.value(1).toString(), bank);
  EXPECT_EQ(c.value(2).toString(), words::paid());
  EXPECT_FALSE(c.next());
  QSqlQuery h = db().query(QStringLiteral("SELECT ghymatkoly, naghd, gn, takhfif, mondeh, code, faknum, bakhsh, kind "
                                          "FROM umasaleh WHERE fakcode = ?"),
                           {key});
  ASSERT_TRUE(h.next());
  EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 1'800);
  // The header keeps the remainder as a positive 500, although the party's balance shows it as
  // -500.
  EXPECT_DOUBLE_EQ(h.value(4).toDouble(), 500);
  EXPECT_NE(h.value(5).toLongLong(), -1);
  EXPECT_DOUBLE_EQ(h.value(6).toDouble(), 12);
  EXPECT_EQ(h.value(7).toString(), QStringLiteral("اسكلت"));
  // Reads the whole table without filtering on the key, so a leftover or doubled line would show
  // up too. It is called again after the change, and ordering by price keeps the comparison
  // stable.
  auto linesOf = [&] {
    QList<QVariantList> rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT fcode, pid, faknun, kind, mname, s_ize, price, tarikhv, tarikh, "
                                            "vahed FROM UMsList ORDER BY price"));
    while (q.next()) {
      QVariantList r;
      for (int i = 0; i < 10; ++i) r << q.value(i).toString();
      rows << r;
    }
    return rows;
  };
  // Builds an expected row in the column order of the query in linesOf, with numbers as text. Only
  // size and price differ between the lines.
  const auto line = [&](double size, double price) {
    return QVariantList{QString::number(key), QString::number(projectId_), QStringLiteral("12"),
                        words::invoicePurchase(), QStringLiteral("سیمان"), shortestDecimal(size),
                        shortestDecimal(price), at, QStringLiteral("1403/03/04"), QStringLiteral("كیسه")};
  };
  EXPECT_EQ(linesOf(), (QList<QVariantList>{line(15, 100), line(2, 150)}));
  books::expectBooksBalanced(db());

  // The change: the stored payment comes back with the to-account line's
  // amount as entered; one line less, saved under the same key and entry
  // date-time with its lines written again.
  MaterialsDeal stored = *readMaterialsDeal(db(), key);
  ASSERT_EQ(stored.lines.size(), 2);
  // Rebuilds the payment entry from what the save stored, with the transfer first and the
  // to-account line second, as they were entered.
  DealPaymentEntry reopened = storedDealPayment(db(), stored.header());
  ASSERT_EQ(reopened.lines().size(), 2);
  EXPECT_TRUE(reopened.lines().at(1).toAccount);
  EXPECT_EQ(reopened.lines().at(1).person, materialsOtherPerson());
  // The amount comes back without the sign it has in the ledger, where the same line stands as
  // -300.
  EXPECT_EQ(reopened.lines().at(1).part.mablagh, QStringLiteral("300"));
  EXPECT_EQ(reopened.lines().at(1).part.bank, QStringLiteral("به حساب ") + materialsOtherPerson());
  EXPECT_DOUBLE_EQ(reopened.remainder(), 500);
  stored.lines.removeLast();  // 1,500
  // The entry still holds the old total of 1,800. With the new one the remainder becomes 1,500 -
  // 1,300 = 200, which is what the party's balance must show after the save.
  reopened.setTotal(materialsTotal(stored.lines));
  const DealSaveResult changed = settle(MaterialsDealSave{stored, reopened.payment(), projectName(), true});
  ASSERT_EQ(changed.outcome, DealSaveOutcome::Saved);
  EXPECT_EQ(changed.key, key);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikhv FROM umasaleh WHERE fakcode = ?"), {key}).toString(), at);
  EXPECT_EQ(linesOf(), (QList<QVariantList>{line(15, 100)}));
  // The first posting of -500 must be taken back before the new one counts; otherwise the balance
  // would end at -700.
  EXPECT_DOUBLE_EQ(personBalance(), -200);
  EXPECT_DOUBLE_EQ(balanceOf(materialsOtherPerson()), -300);
  EXPECT_DOUBLE_EQ(bankBalance(), -1'000);
  // Still one "x" and one "p" row: the change replaces the ledger rows instead of adding a second
  // pair.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {key}), 2);
  books::expectBooksBalanced(db());

  // The delete returns every balance and leaves nothing of the deal.
  ASSERT_TRUE(deleteFromHub(key));
  EXPECT_DOUBLE_EQ(bankBalance(), 0);
  EXPECT_DOUBLE_EQ(balanceOf(materialsOtherPerson()), 0);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  EXPECT_EQ(dealRows(key), 0);
  // dealRows doesn't count the journal table, so it is judged by its sums: each nov must net to
  // zero, within a small tolerance for floating-point rounding.
  QSqlQuery q = db().query(QStringLiteral("SELECT nov, sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
  while (q.next()) EXPECT_NEAR(q.value(1).toDouble(), 0, 1e-6) << q.value(0).toString().toStdString();
  books::expectBooksBalanced(db());
}

// Saves and deletes one deal of each kind in turn. The deal's row and the party's row always carry
// opposite signs, and the direction word follows the sign of the deal's row.
TEST_P(MaterialsDealTest, AReturnFromThePersonPostsLikeAPurchaseAReturnToItLikeASale) {
  struct Case {
    QString kind;
    double documentRow;  // the deal's own journal row
    double partyRow;  // the remainder on the party
  };
  const Case cases[] = {{words::invoicePurchase(), 1'800, -1'800},
                        {words::invoiceSalesReturn(), 1'800, -1'800},
                        {words::invoiceSale(), -1'800, 1'800},
                        {words::invoicePurchaseReturn(), -1'800, 1'800}};
  for (const Case& c : cases) {
    const qint64 start = lastJournalKey();
    // With an empty payment the whole 1,800 falls on the party, which leaves exactly two journal
    // rows.
    const DealSaveResult saved = settle(MaterialsDealSave{deal(c.kind), DealPayment{}, projectName(), false});
    ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved) << c.kind.toStdString();
    const QList<JournalLine> rows = journalAfter(start);
    ASSERT_EQ(rows.size(), 2) << c.kind.toStdString();
    EXPECT_DOUBLE_EQ(rows.at(0).amount, c.documentRow) << c.kind.toStdString();
    EXPECT_EQ(rows.at(0).karkard, c.documentRow > 0 ? words::received() : words::paid()) << c.kind.toStdString();
    EXPECT_DOUBLE_EQ(rows.at(1).amount, c.partyRow) << c.kind.toStdString();
    EXPECT_DOUBLE_EQ(personBalance(), c.partyRow) << c.kind.toStdString();
    // The delete also prepares the next case, whose balance check expects the party to start from
    // zero.
    ASSERT_TRUE(deleteFromHub(saved.key)) << c.kind.toStdString();
    EXPECT_DOUBLE_EQ(personBalance(), 0) << c.kind.toStdString();
    EXPECT_EQ(dealRows(saved.key), 0) << c.kind.toStdString();
  }
}

TEST_P(MaterialsDealTest, AnArchivedToAccountRowRefusesTheChangeAndTheDelete) {
  const MaterialsDeal d = deal(words::invoiceSale());
  DealPaymentEntry entry(materialsTotal(d.lines));
  // The line covers the full total, so nothing is left for the party. On a sale the other person's
  // balance rises by 1,800, where the purchase lowered it.
  entry.addToAccount(materialsOtherPerson(), 1'800, QStringLiteral("به حساب"));
  const DealSaveResult saved = settle(MaterialsDealSave{d, entry.payment(), projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  EXPECT_DOUBLE_EQ(balanceOf(materialsOtherPerson()), 1'800);
  // Moves only the "x" row into the archive table. The copy has to come before the delete, which
  // removes its source.
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas WHERE fchcode = ? AND kind = 'x'"), {saved.key});
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas WHERE fchcode = ? AND kind = 'x'"), {saved.key});
  // Taken after the row was moved, so the comparison below covers only what the refused delete
  // might have changed.
  const auto before = books::snapshot(db());
  ScriptedMessages messages;
  messages.expect(ct::deleteQuestion(), MR_YES);
  // The refusal comes after the user has already confirmed the delete, so the messages are
  // scripted in that order.
  messages.expect(QStringLiteral("مبالغ به حساب گذاشته شده در حساب اشخاص بایگانی شده اند"), MR_OK);
  EXPECT_FALSE(deleteProjectDeal(ctx(), materialsDealLetter(), saved.key, projectName(), QStringLiteral("hub")));
  EXPECT_EQ(books::snapshot(db()), before);
  // The material lines are counted on their own: both must still be there after the refusal.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UMsList WHERE fcode = ?"), {saved.key}), 2);
}

INSTANTIATE_ENGINES(MaterialsDealTest);

}  // namespace
