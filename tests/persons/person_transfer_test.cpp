// Person to person: the two ledger rows with one key, the balances and the
// day-book rows of a debtor and a creditor transfer, its change and removal,
// and the refusal of a pair with an archived row.

#include <gtest/gtest.h>


#include "foundation/db/database.h"
#include "persons/person_texts.h"
#include "persons/person_transfer.h"
#include "persons/statement_delete.h"
#include "persons/persons_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Saves, opens, changes and deletes transfers between two persons, "p" and "q", and checks both
// ledger rows, both balances and the day-book after each step. A transfer is stored as two rows of
// kind 's' in ashkhas with opposite amounts and a shared fchcode, and that key is how a later
// change or delete finds the pair. A change removes the old pair and posts a new one under a new
// key, so a key read earlier goes stale. The refusal tests count day-book rows before and after to
// show that nothing was written.
class PersonTransferTest : public PersonsTest {
 protected:
  void SetUp() override {
    PersonsTest::SetUp();
    newPerson("p");
    newPerson("q");
  }
  // The book's person is the first party and the amount's side is told from there: with creditor
  // false, p gains the amount and q loses it. No changingKey is set, so saving it posts a new
  // transfer.
  PersonTransfer transfer(double amount, bool creditor, const QString& sharh = "loan") {
    PersonTransfer t;
    t.book.person = "p";
    t.other = "q";
    t.amount = amount;
    t.creditor = creditor;
    t.sharh = sharh;
    t.tarikh = ctx().today();
    return t;
  }
  static StatementBook bookOf(const QString& person) {
    StatementBook b;
    b.person = person;
    return b;
  }
  // Stands in for a line of a statement already on screen. It is built from given values and not
  // read from the table, so it can be older than the books.
  static StatementRow rowOf(qint64 key, const QString& sharh, double amount, const QString& tarikh) {
    StatementRow r;
    r.fchcode = key;
    r.kind = "s";
    r.sharh = sharh;
    r.amount = amount;
    r.tarikh = tarikh;
    return r;
  }
  // The amount carries its sign, so a row posted to the wrong side is not counted.
  int journalRows(const QString& sharh, double amount) {
    return count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND Bestankar_bdehkar = ? AND karkard = ? AND nov = ?",
                 {sharh, amount, words::noDirection(), words::bookPersons()});
  }
};

TEST_P(PersonTransferTest, DebtorAndCreditorTransfersPostBothSides) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, false), "c"), TransferSave::Saved);
  // Ordering by name puts p's row before q's whatever order they were written in.
  QSqlQuery rows = db().query("SELECT esmcode, sharh, mondehf, fchcode FROM ashkhas WHERE kind = 's' ORDER BY esmcode");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), "p");
  // The first party's row puts the other's name before the typed text; the other party's row puts
  // the typed text first and the first party's name last.
  EXPECT_EQ(rows.value(1).toString(), "به حساب q-loan");
  EXPECT_EQ(rows.value(2).toDouble(), 500);
  const qint64 key = rows.value(3).toLongLong();
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), "q");
  EXPECT_EQ(rows.value(1).toString(), "loan-به حساب p");
  EXPECT_EQ(rows.value(2).toDouble(), -500);
  EXPECT_EQ(rows.value(3).toLongLong(), key);
  // Closes the result before the connection is used for more statements.
  rows.finish();
  EXPECT_EQ(balance("p"), 500);
  EXPECT_EQ(balance("q"), -500);
  // The day-book text is the ledger text with "-" and the name of that row's person added.
  EXPECT_EQ(journalRows("به حساب q-loan-p", 500), 1);
  EXPECT_EQ(journalRows("loan-به حساب p-q", -500), 1);

  // A creditor transfer writes −A and +A; a description naming the first
  // party is written unchanged on the other's row.
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(200, true, "به حساب p"), "c"), TransferSave::Saved);
  // p goes down by 200 from 500 to 300, and q mirrors it from -500 to -300.
  EXPECT_EQ(balance("p"), 300);
  EXPECT_EQ(balance("q"), -300);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND esmcode = 'q' AND sharh = 'به حساب p' "
                  "AND mondehf = 200"),
            1);
  EXPECT_EQ(journalRows("به حساب p-q", 200), 1);
}

TEST_P(PersonTransferTest, AChangeReturnsBothBalancesExactly) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, false), "c"), TransferSave::Saved);
  // Key, text and date are taken from q's row, so that the transfer can be opened from the side
  // that did not enter it.
  const qint64 key = db().scalar("SELECT fchcode FROM ashkhas WHERE kind = 's' AND esmcode = 'q'").toLongLong();
  const QString qSharh = db().scalar("SELECT sharh FROM ashkhas WHERE kind = 's' AND esmcode = 'q'").toString();
  const QString qDate = db().scalar("SELECT tarikh FROM ashkhas WHERE kind = 's' AND esmcode = 'q'").toString();

  // Opened from q's statement: q is the first party, p the other; the
  // description comes back as it was typed.
  TransferToOpen open = openPersonTransfer(db(), bookOf("q"), rowOf(key, qSharh, -500, qDate));
  EXPECT_FALSE(open.viewOnly);
  EXPECT_EQ(open.transfer.other, "p");
  // The sign of the opened row gives the side: -500 on q's row reads as a creditor transfer of
  // 500.
  EXPECT_TRUE(open.transfer.creditor);
  EXPECT_EQ(open.transfer.amount, 500);
  EXPECT_EQ(open.transfer.sharh, "loan");
  open.transfer.amount = 120;
  ASSERT_EQ(savePersonTransfer(ctx(), open.transfer, "c"), TransferSave::Saved);
  // The old pair is taken back before the new one counts: p goes 500 - 500 + 120 = 120. A change
  // that only added would leave 620.
  EXPECT_EQ(balance("p"), 120);
  EXPECT_EQ(balance("q"), -120);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's'"), 2);
  // The new pair has its own key; no row keeps the old one.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND fchcode = ?", {key}), 0);
  // Both new rows carry the original date and time, not the moment of the change.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND tarikh = ?", {qDate}), 2);
  // Posted again from q's side: q is now the first party.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND esmcode = 'q' AND sharh = 'به حساب p-loan'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND esmcode = 'p' AND sharh = 'loan-به حساب q'"), 1);
  // The pair leaves one entry in the deletion log, not one for each of its rows, with the key
  // stored as text.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'ashkhas' AND FKey = ? AND SKey = 's'",
                  {QString::number(key)}),
            1);
  // The change writes a day-book row for each side of the old 500 pair, marked as a change.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE amal = ? AND Bestankar_bdehkar IN (500, -500)",
                  {words::opChange()}),
            2);

  // Deleting the pair returns both balances to 0.
  const qint64 now = db().scalar("SELECT fchcode FROM ashkhas WHERE kind = 's' AND esmcode = 'p'").toLongLong();
  {
    // deletePersonTransfer works inside the caller's transaction and takes the result of its
    // removal check, so the removal lasts only through the commit here.
    BooksTransaction tx(db());
    deletePersonTransfer(ctx(), bookOf("p"), now, "x", words::opDelete(), tx.checkRemoval(ctx().nowDateTime()));
    tx.commit();
  }
  EXPECT_EQ(balance("p"), 0);
  EXPECT_EQ(balance("q"), 0);
}

TEST_P(PersonTransferTest, APairWithAnArchivedRowIsRefusedAndNothingIsWritten) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, false), "c"), TransferSave::Saved);
  const qint64 key = db().scalar("SELECT fchcode FROM ashkhas WHERE kind = 's' AND esmcode = 'q'").toLongLong();
  // Moves q's row to the archive table by hand: copied first, then deleted, since the copy reads
  // from the live row. p's row stays live, which leaves the pair split.
  db().exec(planted, "INSERT INTO bashkhas SELECT * FROM ashkhas WHERE kind = 's' AND esmcode = 'q'");
  db().exec(planted, "DELETE FROM ashkhas WHERE kind = 's' AND esmcode = 'q'");
  const int journal = count("SELECT count(*) FROM sandoogh");

  const TransferToOpen open =
      openPersonTransfer(db(), bookOf("p"), rowOf(key, "به حساب q-loan", 500, ctx().nowDateTime()));
  // The pair can still be shown, with the other party's name and the typed description recovered,
  // but not edited.
  EXPECT_TRUE(open.viewOnly);
  EXPECT_EQ(open.transfer.other, "q");
  EXPECT_EQ(open.transfer.sharh, "loan");
  PersonTransfer change = open.transfer;
  change.amount = 10;
  // The save checks the archive itself and does not rely on the caller having respected viewOnly.
  EXPECT_EQ(savePersonTransfer(ctx(), change, "c"), TransferSave::NotSaved);
  EXPECT_TRUE(m.wasShown(persontext::transferArchived()));
  EXPECT_EQ(balance("p"), 500);
  EXPECT_EQ(balance("q"), -500);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's'"), 1);
}

// Another user deleted the pair since the statement was read: its delete and
// its change are refused as changed or deleted by another user, not as
// archived, and nothing is written.
TEST_P(PersonTransferTest, APairAnotherUserDeletedIsRefusedAsChangedOrDeleted) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, false), "c"), TransferSave::Saved);
  const qint64 key = db().scalar("SELECT fchcode FROM ashkhas WHERE kind = 's' AND esmcode = 'p'").toLongLong();
  // Built before the other connection deletes the pair, so it plays the stale line of an open
  // statement.
  const StatementRow row = rowOf(key, "به حساب q-loan", 500, ctx().nowDateTime());
  onAnotherConnection([&](Database& other, BooksTransaction& tx) {
    const PostingContext there{other, Session::instance().currentUser(), QString()};
    deletePersonTransfer(there, bookOf("p"), key, row.sharh, words::opDelete(), tx.checkRemoval(there.nowDateTime()));
  });
  // Counted after the other user's delete, so the day-book rows of that delete are not taken for
  // writes of the refused attempts.
  const int journal = count("SELECT count(*) FROM sandoogh");
  const QString refusal = persontext::rowChangedOrDeleted(row.sharh);
  m.expect(persontext::deleteQuestion(), MR_YES);
  const StatementDeleteResult r = deleteStatementRows(ctx(), bookOf("p"), {row}, "c");
  EXPECT_EQ(r.kept, 1);
  EXPECT_TRUE(m.shown().contains(refusal)) << m.shown().join('|').toStdString();
  EXPECT_FALSE(m.wasShown(persontext::transferArchived()));
  PersonTransfer change = openPersonTransfer(db(), bookOf("p"), row).transfer;
  // The other party is filled in by hand; a save without one would end at NoParty and not reach
  // the check for a deleted pair.
  change.other = "q";
  change.amount = 10;
  EXPECT_EQ(savePersonTransfer(ctx(), change, "c"), TransferSave::NotSaved);
  EXPECT_EQ(m.last(), refusal);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal);
  EXPECT_EQ(balance("p"), 0);
  EXPECT_EQ(balance("q"), 0);
}

// Several computers delete the same pair at once: it goes once, the others
// are refused as changed or deleted, never with the driver's words.
TEST_P(PersonTransferTest, OnePairDeletedOnSeveralComputersAtOnceGoesOnce) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, true), "c"), TransferSave::Saved);
  const qint64 key = db().scalar("SELECT fchcode FROM ashkhas WHERE kind = 's' AND esmcode = 'p'").toLongLong();
  const QString sharh = "به حساب q-loan";
  const int journal = count("SELECT count(*) FROM sandoogh");
  const QString user = Session::instance().currentUser();
  // All four connections try the same key. The callback returns no refusal of its own, so the
  // three expected ones come from the removal itself.
  const RacedChange race = raceOnConnections(fresh().info(), 4, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
    const PostingContext here{conn, user, QString()};
    deletePersonTransfer(here, bookOf("p"), key, sharh, words::opDelete(), tx.checkRemoval(here.nowDateTime()));
    return std::nullopt;
  });
  ASSERT_TRUE(race.errors.isEmpty()) << race.errors.join('\n').toStdString();
  EXPECT_EQ(race.done, 1);
  ASSERT_EQ(race.refusals.size(), 3);
  // Either text is accepted, because which one a loser gets depends on when it meets the winner's
  // delete.
  for (const QString& text : race.refusals)
    EXPECT_TRUE(text == persontext::rowChangedOrDeleted(sharh) || text == dbtext::alreadyDeleted().trimmed())
        << text.toStdString();
  // Only the winner writes to the day-book: one row for each side, two in all.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal + 2);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's'"), 0);
  EXPECT_EQ(balance("p"), 0);
  EXPECT_EQ(balance("q"), 0);
}

TEST_P(PersonTransferTest, TheChecksBeforeAnything) {
  ScriptedMessages m;
  PersonTransfer noParty = transfer(500, false);
  noParty.other.clear();
  EXPECT_EQ(savePersonTransfer(ctx(), noParty, "c"), TransferSave::NoParty);
  EXPECT_TRUE(m.wasShown(persontext::noName()));
  // From a person to the same person: nothing would move.
  PersonTransfer self = transfer(500, false);
  self.other = "p";
  EXPECT_EQ(savePersonTransfer(ctx(), self, "c"), TransferSave::NoParty);
  EXPECT_TRUE(m.wasShown(persontext::transferToSelf()));
  m.expect("صفر", MR_NO);
  // A zero amount is asked about; the answer no gives AmountDeclined, which is apart from a
  // refusal.
  EXPECT_EQ(savePersonTransfer(ctx(), transfer(0, false), "c"), TransferSave::AmountDeclined);
  // Here Saved means only that the checks passed: the line is checked and not written, as the
  // count of 0 below shows.
  EXPECT_EQ(checkTransferLine(ctx(), transfer(50, false), "c"), TransferSave::Saved);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's'"), 0);

  QString refusal;
  const QString code = db().scalar("SELECT code FROM mashkhas WHERE esm = 'q'").toString();
  // The party may be typed as a code or as a name. The "?" fallback makes a missing result a
  // failed comparison, not an access to an empty optional.
  EXPECT_EQ(transferPartyName(db(), StatementBook{}, code, &refusal).value_or("?"), "q");
  EXPECT_EQ(transferPartyName(db(), StatementBook{}, "q", &refusal).value_or("?"), "q");
  EXPECT_FALSE(transferPartyName(db(), StatementBook{}, "99999", &refusal).has_value());
  EXPECT_EQ(refusal, persontext::noPersonWithCode("99999"));
  // Names are matched by exact case, so "Q" does not find "q". Text that is not a number gets the
  // refusal about names, while "99999" gets the one about codes.
  EXPECT_FALSE(transferPartyName(db(), StatementBook{}, "Q", &refusal).has_value());
  EXPECT_EQ(refusal, persontext::noPersonWithName("Q"));
  EXPECT_TRUE(transferPartyNames(db(), StatementBook{}).contains("q"));

  // A change needs the right.
  logInClerk(false);
  PersonTransfer change = transfer(5, false);
  // A key that is set turns the save into a change. No transfer has been posted in this test, yet
  // the refusal shown is the missing right.
  change.changingKey = 1;
  EXPECT_EQ(savePersonTransfer(ctx(), change, "c"), TransferSave::NotSaved);
  EXPECT_TRUE(m.wasShown(sessiontext::changeDeleteRefused()));
}

TEST_P(PersonTransferTest, TheStatementsDeleteCommandTakesBothRows) {
  ScriptedMessages m;
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(500, false), "c"), TransferSave::Saved);
  ASSERT_EQ(savePersonTransfer(ctx(), transfer(70, true), "c"), TransferSave::Saved);
  QList<StatementRow> rows;
  // Sorting by amount fixes which pair is which: q has -500 from the first transfer and +70 from
  // the second, so rows[0] is the 500 pair and rows[1] the 70 pair.
  QSqlQuery q = db().query("SELECT fchcode, sharh, mondehf, tarikh FROM ashkhas WHERE kind = 's' AND esmcode = 'q' "
                           "ORDER BY mondehf");
  while (q.next()) rows << rowOf(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toString());
  q.finish();
  ASSERT_EQ(rows.size(), 2);
  // The second pair lost a row to the archive: refused, kept whole.
  db().exec(planted, "INSERT INTO bashkhas SELECT * FROM ashkhas WHERE kind = 's' AND esmcode = 'p' AND fchcode = ?",
            {rows[1].fchcode});
  db().exec(planted, "DELETE FROM ashkhas WHERE kind = 's' AND esmcode = 'p' AND fchcode = ?", {rows[1].fchcode});
  m.expect(persontext::deleteQuestion(), MR_YES);
  // Both lines go in one command, and they are decided separately: the refused pair does not hold
  // back the other.
  const StatementDeleteResult r = deleteStatementRows(ctx(), bookOf("q"), rows, "c");
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.kept, 1);
  EXPECT_TRUE(m.wasShown(persontext::transferArchived()));
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND fchcode = ?", {rows[0].fchcode}), 0);
  // q's live row of the split pair is still there; deleting it alone would leave p's archived half
  // without its counterpart.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 's' AND fchcode = ?", {rows[1].fchcode}), 1);
  // Before the delete p stood at 500 - 70 = 430. Taking back the 500 pair leaves -70, with q at
  // 70.
  EXPECT_EQ(balance("p"), -70);
  EXPECT_EQ(balance("q"), 70);
  // Only the removed pair's two sides are written to the day-book as deletions.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE amal = ? AND Bestankar_bdehkar IN (500, -500)",
                  {words::opDelete()}),
            2);
}

INSTANTIATE_ENGINES(PersonTransferTest);

}  // namespace
