// The day book's list: carry-forward rows first and the running total from
// their sum, the tabs' opening rows, the columns, the sum box and the balance
// colours.

#include <gtest/gtest.h>

#include "day_book_fixture.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_model.h"
#include "expenses/day_book_texts.h"
#include "support/test_transactions.h"

namespace {

using daybook::DayBookTest;

class DayBookModelTest : public DayBookTest {
 protected:
  // The three totals add up to 1000 - 300 + 50 = 750, the sum the journal's running total
  // continues from in the tests below.
  void archiveTotals() {
    whileHeldAlone(db(), [](ExclusiveTransaction& tx) {
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), 1000, daybook::user1());
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookCash(), -300, daybook::user1());
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookReceipt(), 50, daybook::user1());
    });
  }
  // Builds a list from the scope's default choices for the fixed day, so the results do not depend
  // on the real date. The set callback runs after the defaults and before the fill, so a test
  // states just the choices it alters.
  std::unique_ptr<DayBookModel> fill(const DayBookScope& scope,
                                     const std::function<void(DayBookFilterChoices&)>& set = {}) {
    DayBookFilterChoices c;
    prepareDayBookFilter(c, scope, daybook::today());
    if (set) set(c);
    auto m = std::make_unique<DayBookModel>();
    fillDayBook(db(), *m, c, scope);
    return m;
  }
};

TEST_P(DayBookModelTest, JournalOpensWithTheCarryForwardRowsAndTotalsFromThem) {
  addJournal();
  // Without carry-forward rows the total starts at the first row.
  const auto plainP = fill({});
  DayBookModel& plain = *plainP;
  // In date order, with both ends of the window included: k5 at 00:00:00 on the first day and k3
  // at 23:59:59 on the last. k6 and k4 are left out.
  EXPECT_EQ(keys(plain), (QList<qint64>{k5, k1, k7, k8, k2, k3}));
  EXPECT_DOUBLE_EQ(plain.runningTotal(0), 1000);
  EXPECT_DOUBLE_EQ(plain.runningTotal(5), 1000 + 100 + 700 + 0 + 500 - 200);

  archiveTotals();
  const auto mP = fill({});
  DayBookModel& m = *mP;
  // Ten carry-forward rows and the six journal rows. All ten come although totals were written for
  // three books.
  ASSERT_EQ(m.rowCount(), 16);
  // Carry-forward rows carry the keys -1 to -10 in list order.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m.row(i).keylid, -(i + 1));
  // Row 9 is the last carry-forward row and holds their sum, 750. The first journal row, k5 with
  // 1000, brings it to 1750, and the six journal rows together add 2100.
  EXPECT_DOUBLE_EQ(m.runningTotal(9), 750);
  EXPECT_DOUBLE_EQ(m.runningTotal(10), 1750);
  EXPECT_DOUBLE_EQ(m.runningTotal(15), 750 + 2100);

  // Columns of a credit row and a debit row.
  const int credit = 15;  // k3, -200
  // The sign of the amount picks the column: -200 shows as 200 under credit with 0 under debit,
  // while k5 in row 10 does the reverse. The total, 750 + 2100, is shown with a thousands
  // separator.
  EXPECT_EQ(m.cellText(credit, kDbColKey), QString::number(k3));
  EXPECT_EQ(m.cellText(credit, kDbColCredit), QStringLiteral("200"));
  EXPECT_EQ(m.cellText(credit, kDbColDebit), QStringLiteral("0"));
  EXPECT_EQ(m.cellText(credit, kDbColTotal), QStringLiteral("2,850"));
  EXPECT_EQ(m.cellText(credit, kDbColSharh), QStringLiteral("برداشت ملی"));
  EXPECT_EQ(m.cellText(credit, kDbColDate), QStringLiteral("1403/01/05-23:59:59"));
  EXPECT_EQ(m.cellText(credit, kDbColBook), words::bookBank());
  EXPECT_EQ(m.cellText(credit, kDbColKarkard), words::paid());
  EXPECT_EQ(m.cellText(credit, kDbColAmal), words::opDelete());
  EXPECT_EQ(m.cellText(credit, kDbColUser), daybook::user2());
  EXPECT_EQ(m.cellText(credit, kDbColRow), QStringLiteral("16"));
  EXPECT_EQ(m.cellText(credit, kDbColOther), daybook::bank2());
  EXPECT_EQ(m.cellText(10, kDbColDebit), QStringLiteral("1,000"));
  EXPECT_EQ(m.cellText(10, kDbColCredit), QStringLiteral("0"));
  EXPECT_EQ(m.cellText(0, kDbColCredit), QStringLiteral("300"));  // the cash row, -300

  // Appending goes on from the last row's total and number.
  m.appendRows({JournalRow{999, 0, "1403/01/07-00:00:00", words::opAdd(), "x", 10, words::bookCash(), "", "", ""}});
  // 2850 from the row before plus 10. The row with key 999 was never stored, so the model works
  // from the rows it is handed.
  EXPECT_DOUBLE_EQ(m.runningTotal(16), 2860);
  EXPECT_EQ(m.cellText(16, kDbColRow), QStringLiteral("17"));
}

TEST_P(DayBookModelTest, LedgerTabsOpenWithTheirOwnRowAndArchiveListsNone) {
  addJournal();
  archiveTotals();
  const DayBookScope cash{DayBookPage::Ledger, 0, DayBookTarget::List};
  const auto mP = fill(cash);
  DayBookModel& m = *mP;
  EXPECT_EQ(keys(m), (QList<qint64>{-1, k1}));  // all dates on the cash tab
  // The cash book's archived -300 plus the 100 of k1; the totals of the other books do not enter a
  // tab's sum.
  EXPECT_DOUBLE_EQ(m.runningTotal(1), -200);

  const DayBookScope bank{DayBookPage::Ledger, 3, DayBookTarget::List};
  // Tabs count from 0 and their opening rows from -1, so tab 3 opens with row -4.
  EXPECT_EQ(keys(*fill(bank)), (QList<qint64>{-4, k2, k3}));
  // Row -10 belongs to no tab.
  for (int tab = 0; tab < kLedgerTabCount; ++tab) {
    const auto tP = fill({DayBookPage::Ledger, tab, DayBookTarget::List});
  DayBookModel& t = *tP;
    EXPECT_FALSE(keys(t).contains(-10));
    EXPECT_EQ(t.row(0).keylid, -(tab + 1));
  }
  // The other tabs cover the last seven days.
  EXPECT_EQ(keys(*fill({DayBookPage::Ledger, 5, DayBookTarget::List})), (QList<qint64>{-6}));

  // One bank's statement opens with that bank's own archived total: nothing
  // of its own was archived here.
  const auto oneP = fill(bank, [](DayBookFilterChoices& c) {
    c.bankOnly = true;
    c.bankName = daybook::bank1();
  });
  const DayBookModel& one = *oneP;
  EXPECT_EQ(keys(one), (QList<qint64>{-4, k2}));
  // The 1000 was archived for the bank book without naming a bank, so it must not count as this
  // bank's money. The opening row stays in the list, with 0.
  EXPECT_DOUBLE_EQ(one.row(0).amount, 0);

  // With the archive option no carry-forward row shows.
  EXPECT_EQ(keys(*fill({}, [](DayBookFilterChoices& c) { c.archive = true; })),
            (QList<qint64>{k5, k1, k7, k8, k2, k3}));
}

TEST_P(DayBookModelTest, FillStopsWhenTheUserCancels) {
  // More than two batches of 256, so a fill that ignored the answer would call back again and read
  // on past row 256.
  for (int i = 0; i < 600; ++i) add("1403/01/05-10:00:00", words::bookCash(), 1, "r");
  DayBookFilterChoices c;
  DayBookModel m;
  int calls = 0;
  // The callback gets the number of rows read so far, and returning false ends the fill. The rows
  // already read stay in the model with correct totals: 256 rows of 1 make 256.
  fillDayBook(db(), m, c, {}, [&](int read) {
    ++calls;
    EXPECT_EQ(read, 256);
    return false;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(m.rowCount(), 256);
  EXPECT_DOUBLE_EQ(m.runningTotal(255), 256);
}

INSTANTIATE_ENGINES(DayBookModelTest);

// Positive amounts add up to the debit and negative ones, without their sign, to the credit: 100 +
// 20 = 120 and 30.5 + 89.5 = 120. These tests need no database, so they are plain tests and run
// once rather than per engine.
TEST(DayBookSums, FewerThanTwoSelectedSumsEveryRow) {
  DayBookModel m;
  m.appendRows({JournalRow{1, 0, "", "", "", 100, "", "", "", ""}, JournalRow{2, 0, "", "", "", -30.5, "", "", "", ""},
                JournalRow{3, 0, "", "", "", 20, "", "", "", ""}, JournalRow{4, 0, "", "", "", -89.5, "", "", "", ""}});
  const DayBookSums all = dayBookSums(m, {});
  EXPECT_DOUBLE_EQ(all.debit, 120);
  EXPECT_DOUBLE_EQ(all.credit, 120);
  // Row 1 is -30.5, so on its own its debit would be 0. The 120 shows that one selected row still
  // sums the whole list.
  EXPECT_DOUBLE_EQ(dayBookSums(m, {1}).debit, 120);
  // Row indexes count from 0: these are the rows of -30.5 and 20.
  const DayBookSums two = dayBookSums(m, {1, 2});
  EXPECT_DOUBLE_EQ(two.debit, 20);
  EXPECT_DOUBLE_EQ(two.credit, 30.5);

  // The line between sums and balance is 75 tatweel characters (U+0640), so the text has to match
  // it character for character.
  const QString rule = QString(75, QChar(0x0640));
  EXPECT_EQ(dayBookSumText(all), QStringLiteral("120 بدهكار\r\n120 بستانكار\r\n") + rule + QStringLiteral("\r\n0"));
  // The balance is the difference without a sign, followed by the word of the larger side: 30.5 -
  // 20 = 10.5 on the credit side. Equal sums, as above, give a bare 0 with no word.
  EXPECT_EQ(dayBookSumText(two), QStringLiteral("20 بدهكار\r\n30.5 بستانكار\r\n") + rule + QStringLiteral("\r\n10.5 بستانكار"));
  EXPECT_TRUE(dayBookSumText({1000, 1}).endsWith(QStringLiteral("999 بدهكار")));
  // Sums that differ below the shown decimals are equal.
  EXPECT_TRUE(dayBookSumText({0.1 + 0.2, 0.3}).endsWith(QStringLiteral("\r\n0")));
}

TEST(DayBookSums, CaptionsAndBalanceColours) {
  // The flag changes the caption of the total column between a running total and a balance.
  EXPECT_EQ(dayBookColumnCaptions(false)[kDbColTotal], daybooktext::colTotal());
  EXPECT_EQ(dayBookColumnCaptions(true)[kDbColTotal], daybooktext::colBalance());
  // Captions and widths are matched to columns by position, so a new column needs an entry in both
  // lists.
  EXPECT_EQ(dayBookColumnCaptions().size(), kDayBookColumnCount);
  EXPECT_EQ(dayBookDefaultColumnWidths().size(), kDayBookColumnCount);
  // Red below zero, blue above it and black at exactly zero.
  EXPECT_EQ(cashBalanceColour(-1), QColor(Qt::red));
  EXPECT_EQ(cashBalanceColour(0.5), QColor(Qt::blue));
  EXPECT_EQ(cashBalanceColour(0), QColor(Qt::black));
}

}  // namespace
