// The statement's delete command: one transaction per row, a failing row
// rolled back alone with its error shown, refusals that write nothing, and the
// closing counts.

#include <gtest/gtest.h>

#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

// Runs the delete command on planted ledger rows and reads the outcome back from its result, the
// message boxes and the tables. Each test hands over the rows as the statement would show them, by
// code, kind, date and description. The answer to the question is scripted before the call that
// asks it, as the command runs through to its end in one go. Ledger and journal rows are counted
// around the call, so a refusal that left a trace would show as a changed count.
class StatementDeleteTest : public StatementTest {
 protected:
  int ledgerRows() { return count(QStringLiteral("SELECT count(*) FROM ashkhas")); }
  // Matches on the opening words alone, so an error box counts whatever detail follows them.
  int errorBoxes(const ScriptedMessages& msgs) {
    int n = 0;
    for (const QString& text : msgs.shown()) n += text.startsWith(persontext::processError()) ? 1 : 0;
    return n;
  }
};

// The refused row stands between two good ones, which shows that the work goes on after it: 100
// and -50 disappear and 30 stays as the person's balance.
TEST_P(StatementDeleteTest, AFailingRowIsRolledBackAloneAndTheOthersGo) {
  // The active year starts in 1403: a row of 1402 may not be deleted.
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive=0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1403b"), QStringLiteral("1403/01/01-00:00:00"), QStringLiteral("1"));
  const QString first = QStringLiteral("1403/02/01-10:00:00");
  const QString old = QStringLiteral("1402/12/20-10:00:00");
  const QString third = QStringLiteral("1403/02/03-10:00:00");
  const qint64 a = addRow(QStringLiteral("n"), 100, first);
  const qint64 b = addRow(QStringLiteral("u"), 30, old);
  const qint64 c = addRow(QStringLiteral("g"), -50, third);
  const int journal0 = count(QStringLiteral("SELECT count(*) FROM sandoogh"));

  ScriptedMessages msgs;
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  QList<int> steps;
  const StatementDeleteResult r =
      deleteStatementRows(ctx(), book(), {shown(a, QStringLiteral("n"), first), shown(b, QStringLiteral("u"), old),
                                          shown(c, QStringLiteral("g"), third)},
                          QStringLiteral("اشخاص-") + person(), [&](int done) {
                            // Receives the number of rows handled so far, the refused one
                            // included: 1, 2, 3 although only two are deleted.
                            steps << done;
                            return true;
                          });
  EXPECT_TRUE(r.asked);
  EXPECT_EQ(r.deleted, 2);
  EXPECT_EQ(r.kept, 1);
  EXPECT_EQ(steps, (QList<int>{1, 2, 3}));
  // The row of the closed year is refused with the year's message alone,
  // not as a program error.
  EXPECT_EQ(errorBoxes(msgs), 0);
  EXPECT_TRUE(msgs.shown().contains(
      QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد")));
  EXPECT_EQ(msgs.last(), persontext::deleteCounts(2, 1));
  EXPECT_EQ(ledgerRows(), 1);
  EXPECT_DOUBLE_EQ(balance(), 30);
  // The two deletions account for all four new journal rows; the refused row adds none.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal0 + 4);
}

TEST_P(StatementDeleteTest, RefusedKindsWriteNothingAndNoneLeavesTheRowAsItIs) {
  const QString when = QStringLiteral("1403/02/01-10:00:00");
  addRow(QStringLiteral("m"), 10, when);
  // An entry the archive holds.
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf) "
                           "VALUES (901, 'n', ?, ?, 'بایگانی شده', 5)"),
            {person(), when});
  const int rows0 = ledgerRows();
  const int journal0 = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  ScriptedMessages msgs;
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  // Each reference stands for another ground of refusal: a row found in the archive, the two kinds
  // that belong to an invoice, the archive summary and kind "m". One question covers all five.
  const StatementDeleteResult r = deleteStatementRows(
      ctx(), book(),
      {shown(901, QStringLiteral("n"), when, QStringLiteral("بایگانی شده")), shown(1, QStringLiteral("d"), when, QStringLiteral("دستمزد")),
       shown(1, QStringLiteral("*"), when, QStringLiteral("کالا")), shown(2, QStringLiteral("y"), when),
       shown(3, QStringLiteral("m"), when)},
      QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 0);
  EXPECT_EQ(r.kept, 5);
  EXPECT_TRUE(msgs.wasShown(persontext::archivedRowNotDeleted(QStringLiteral("بایگانی شده"))));
  EXPECT_TRUE(msgs.wasShown(persontext::deleteThroughInvoice() + QStringLiteral("\rدستمزد")));
  EXPECT_TRUE(msgs.wasShown(persontext::deleteThroughInvoice() + QStringLiteral("\rکالا")));
  EXPECT_TRUE(msgs.wasShown(persontext::archiveSummaryNotDeleted()));
  EXPECT_EQ(errorBoxes(msgs), 0);
  EXPECT_EQ(ledgerRows(), rows0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal0);
  // Compared with 0 and not with an earlier count, so the setup of this test must not log a
  // deletion itself.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords")), 0);
}

// Both ways out report asked as false, so the flag alone does not tell an empty selection from the
// answer No; the message does.
TEST_P(StatementDeleteTest, NoSelectionOrNoStopsBeforeAnything) {
  const qint64 a = addRow(QStringLiteral("n"), 100, QStringLiteral("1403/02/01-10:00:00"));
  ScriptedMessages msgs;
  EXPECT_FALSE(deleteStatementRows(ctx(), book(), {}, QStringLiteral("اشخاص")).asked);
  EXPECT_EQ(msgs.last(), persontext::noRowSelected());
  msgs.expect(persontext::deleteQuestion(), MR_NO);
  EXPECT_FALSE(
      deleteStatementRows(ctx(), book(), {shown(a, QStringLiteral("n"), QStringLiteral("1403/02/01-10:00:00"))},
                          QStringLiteral("اشخاص"))
          .asked);
  EXPECT_EQ(ledgerRows(), 1);
}

// TEST_P bodies run only through an instantiation, so a new suite needs its own line like this
// one.
INSTANTIATE_ENGINES(StatementDeleteTest);
