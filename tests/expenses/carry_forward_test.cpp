// The journal's carry-forward rows: the archive's writer, the keys beside the
// identity, and the readers of the journal page, the ledger tabs and one
// bank's statement.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "books/postings.h"
#include "day_book_fixture.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "support/test_transactions.h"

namespace {

using daybook::DayBookTest;

// Checks the ten rows with the keys -1 to -10 that stand in the journal for what has moved to the
// archive. The first amount added for a book that has such a row creates the ten together, and
// later amounts are added to the row of their book. The readers then pick from them: the journal
// takes the ten, a ledger tab takes its own, and a bank's statement takes the bank row with that
// bank's amount. Writing and removing happen inside whileHeldAlone, and the rows can go once the
// archive table bsandoogh is empty.
class CarryForwardTest : public DayBookTest {
 protected:
  double amountOf(qint64 keylid) {
    return db().scalar(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE keylid=?"), {keylid}).toDouble();
  }
};

TEST_P(CarryForwardTest, ArchiveWriterCreatesTheTenAndAddsSignedAmounts) {
  EXPECT_FALSE(carryForwardRowsExist(db()));
  // A book without a row adds nothing and creates nothing.
  whileHeldAlone(db(), [](ExclusiveTransaction& tx) {
    EXPECT_FALSE(
        addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookGroup(), 5, daybook::user1()));
  });
  EXPECT_FALSE(carryForwardRowsExist(db()));

  // Bank gets 1500 and then -200, which leaves 1300 on row -4; cash gets -300.5 and then 100,
  // which leaves -200.5 on row -1. The first call creates the rows, so they bear user1 even where
  // user2 adds to them later.
  whileHeldAlone(db(), [](ExclusiveTransaction& tx) {
    EXPECT_TRUE(
        addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), 1500, daybook::user1()));
    EXPECT_TRUE(
        addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookCash(), -300.5, daybook::user1()));
    EXPECT_TRUE(
        addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), -200, daybook::user2()));
    EXPECT_TRUE(
        addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookCash(), 100, daybook::user2()));
  });

  QSqlQuery q = db().query(QStringLiteral("SELECT keylid, moojodi, tarikh, amal, sharh, Bestankar_bdehkar, nov, "
                                          "karkard, code_karbar, B_darsad_other FROM sandoogh WHERE keylid<0 "
                                          "ORDER BY keylid DESC"));
  int n = 0;
  while (q.next()) {
    // Descending keys start at -1, so the row read at step n belongs to entry n of
    // carryForwardRows().
    const CarryForwardRow& want = carryForwardRows().at(n);
    SCOPED_TRACE(want.keylid);
    EXPECT_EQ(q.value(0).toLongLong(), -(n + 1));
    EXPECT_EQ(q.value(1).toDouble(), 0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("____/__/__-00:00:00"));
    EXPECT_EQ(q.value(3).toString(), words::opAdd());
    EXPECT_EQ(q.value(4).toString(), want.sharh);
    const double expected = want.keylid == -4 ? 1300 : want.keylid == -1 ? -200.5 : 0;
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), expected);
    EXPECT_EQ(q.value(6).toString(), want.book);
    EXPECT_EQ(q.value(7).toString(), words::noDirection());
    EXPECT_EQ(q.value(8).toString(), daybook::user1());  // the user who created them
    EXPECT_EQ(q.value(9).toString(), QStringLiteral("0"));
    ++n;
  }
  // Without this count an empty result would skip the loop and its checks, and the test would
  // pass.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(carryForwardRows().at(6).book, words::bookCapital());
  EXPECT_EQ(carryForwardRows().at(9).sharh, daybooktext::carryReceipt());

  // Once the archive holds no journal row, the ten go together.
  CashRow archived{words::opAdd(), "x", 10, words::bookCash(), words::received(), daybook::user1(), QString()};
  {
    TestTransaction tx(db());
    insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), 7, 0, testMoment("1401/01/01-10:00:00"), archived);
    tx.commit();
  }
  // One archived row is enough to keep the ten. Once it is gone they are removed although two of
  // them still hold 1300 and -200.5: what decides is the empty archive, not the amounts.
  whileHeldAlone(db(), [this](ExclusiveTransaction&) { EXPECT_FALSE(removeCarryForwardRowsIfArchiveEmpty(db())); });
  db().exec(planted, QStringLiteral("DELETE FROM bsandoogh"));
  whileHeldAlone(db(), [this](ExclusiveTransaction&) { EXPECT_TRUE(removeCarryForwardRowsIfArchiveEmpty(db())); });
  EXPECT_FALSE(carryForwardRowsExist(db()));
}

TEST_P(CarryForwardTest, NegativeKeysNeverBringBackAnArchivedKey) {
  addJournal();
  const qint64 highest = k8;
  // The whole journal goes to the archive with its keys, and the carry-forward
  // rows stand in for it.
  whileHeldAlone(db(), [this](ExclusiveTransaction& tx) {
    // SELECT * copies by column position, so both tables need the same columns in the same order.
    // After the delete the highest key left in sandoogh is -1, and a new key counted on from it
    // would repeat one that is now in the archive.
    db().exec(planted, QStringLiteral("INSERT INTO bsandoogh SELECT * FROM sandoogh"));
    db().exec(planted, QStringLiteral("DELETE FROM sandoogh"));
    addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), 300, daybook::user1());
  });
  const qint64 next = add("1403/01/07-10:00:00", words::bookCash(), 5, "بعد از بایگانی");
  EXPECT_GT(next, highest);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM bsandoogh WHERE keylid=?"), {next}).toInt(), 0);
}

TEST_P(CarryForwardTest, ReadersGiveEachListItsOpeningRows) {
  EXPECT_TRUE(journalCarryForward(db()).isEmpty());
  EXPECT_TRUE(ledgerCarryForward(db(), 3).isEmpty());
  EXPECT_TRUE(bankStatementCarryForward(db(), daybook::bank1()).isEmpty());

  // The archived bank rows of two banks, and their total on row -4.
  CashRow r{words::opAdd(), "x", 0, words::bookBank(), words::received(), daybook::user1(), daybook::bank1()};
  // Row -4 receives 400 + 1000 - 150 = 1250 for both banks together, and the bank names stay on
  // the archived rows. One bank's share therefore has to be summed from the archive: 400 - 150 =
  // 250 for bank1.
  const QList<std::pair<QString, double>> archived = {
      {daybook::bank1(), 400}, {daybook::bank2(), 1000}, {daybook::bank1(), -150}};
  qint64 key = 100;
  whileHeldAlone(db(), [&](ExclusiveTransaction& tx) {
    for (const auto& [bank, amount] : archived) {
      r.other = bank;
      r.amount = amount;
      insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), ++key, 0, testMoment("1401/01/01-10:00:00"), r);
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), amount, daybook::user1());
    }
  });

  const QList<JournalRow> all = journalCarryForward(db());
  ASSERT_EQ(all.size(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(all[i].keylid, -(i + 1));

  for (int tab = 0; tab < kLedgerTabCount; ++tab) {
    const QList<JournalRow> rows = ledgerCarryForward(db(), tab);
    ASSERT_EQ(rows.size(), 1);
    // Tab 3 opens with the bank row -4 and tab 6 with the capital row -7. Row -10 belongs to no
    // tab and is listed in the journal.
    EXPECT_EQ(rows[0].keylid, -(tab + 1));  // never -10
  }
  EXPECT_EQ(ledgerCarryForward(db(), 6)[0].nov, words::bookCapital());
  EXPECT_DOUBLE_EQ(ledgerCarryForward(db(), 3)[0].amount, 1250);

  const QList<JournalRow> one = bankStatementCarryForward(db(), daybook::bank1());
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].keylid, -4);
  EXPECT_EQ(one[0].sharh, daybooktext::carryBank());
  EXPECT_DOUBLE_EQ(one[0].amount, 250);
  EXPECT_DOUBLE_EQ(bankStatementCarryForward(db(), daybook::bank2())[0].amount, 1000);
  // A bank without archived rows still gets its opening row, holding 0. The list at the start of
  // the test was empty because the carry-forward rows did not exist yet.
  EXPECT_DOUBLE_EQ(bankStatementCarryForward(db(), QStringLiteral("سپه"))[0].amount, 0);
}

INSTANTIATE_ENGINES(CarryForwardTest);

}  // namespace
