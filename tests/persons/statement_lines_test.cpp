// What the statement posts by itself: description lines added beside a row,
// changed and deleted (no money, no day-book row, the right and the fiscal
// year checked by the service), and received cheques handed over to the
// person, each cheque in its own transaction.

#include <gtest/gtest.h>

#include "books/rights.h"
#include "foundation/change_notifier.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "persons/statement_lines.h"
#include "statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

class StatementLinesTest : public StatementTest {
 protected:
  // Takes the first row of kind 'a' without any ordering, so a test must keep at most one such
  // line when it calls this. With none the result is empty, and callers that dereference it
  // directly rely on a line having been posted before.
  std::optional<StatementRow> descriptionRow() {
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                             QStringLiteral(" FROM ashkhas WHERE kind='a'"));
    if (!q.next()) return std::nullopt;
    return readStatementRow(q);
  }
  // Counts the whole day book, so the number means something only against one taken earlier in the
  // same test.
  int journalRows() { return count(QStringLiteral("SELECT count(*) FROM sandoogh")); }
  // A received cheque of the register, open unless told otherwise.
  qint64 addReceivedCheque(double amount, const QString& number, const QString& status = words::chequeNotPassed()) {
    // Bank and due date are fixed because the refusal message and the ledger description checked
    // later are built from them. The bankhesab column starts empty, so finding the person there
    // afterwards proves that the hand-over wrote it.
    db().exec(planted, QStringLiteral("INSERT INTO checkk (fakcode, faknum, esmcode, kind, shoomarehch, bank, tarikh, sharh, "
                             "shhesab, mablaghch, tarikhvoorod, bankhesab, status, ashkhas_table, f_ashkhas_table, "
                             "kfakcode) VALUES (0, 0, ?, ?, ?, ?, ?, '', '', ?, ?, '', ?, 'ashkhas', ?, 0)"),
              {QStringLiteral("مشتری"), words::received(), number, QStringLiteral("ملت"), QStringLiteral("1403/05/01"),
               amount, QStringLiteral("1403/02/01-09:00:00"), status, words::bookPersons()});
    // Reads back the new cheque's key as the highest code, which holds as long as codes rise and
    // nothing else inserts in between.
    return db().scalar(QStringLiteral("SELECT max(code) FROM checkk")).toLongLong();
  }
};

TEST_P(StatementLinesTest, ADescriptionLineIsAddedBesideTheRowAndRefusedBesideTheArchiveRow) {
  const QString when = QStringLiteral("1403/02/01-10:00:00");
  const qint64 cash = addRow(QStringLiteral("n"), 100, when);
  const int journal0 = journalRows();
  const StatementRow beside = shown(cash, QStringLiteral("n"), when);

  struct Case {
    const char* name;
    QString typed;
    QString stored;
  };
  // The first text lacks the word and is stored with "-شرح" added; its quotation marks must
  // survive the trip to the database. The second already has the word as the start of "شرحی", so a
  // match inside a longer word is enough and nothing is added.
  const Case cases[] = {
      {"without the word", QStringLiteral("تحویل \"فوری\""), QStringLiteral("تحویل \"فوری\"-شرح")},
      {"with the word", QStringLiteral("شرحی کوتاه"), QStringLiteral("شرحی کوتاه")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages msgs;
    msgs.expectInput(persontext::descriptionPrompt(), c.typed);
    const std::optional<qint64> key = addDescriptionLine(ctx(), book(), {beside});
    // Stops the test here when no key came back, since the query below dereferences it.
    ASSERT_TRUE(key);
    QSqlQuery q = db().query(QStringLiteral("SELECT sharh, tarikh, st, mondehf FROM ashkhas WHERE fchcode=?"), {*key});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), c.stored);
    EXPECT_EQ(q.value(1).toString(), when);
    EXPECT_EQ(q.value(2).toString(), when.left(10));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
  }
  // Two lines were added by now, yet the balance is still the 100 that addRow posted.
  EXPECT_EQ(journalRows(), journal0);
  EXPECT_DOUBLE_EQ(balance(), 100);

  // Refusals ask nothing and write nothing.
  StatementRow summary = shown(7, QStringLiteral("y"), words::dateMask());
  summary.st = words::dateMask();
  const int rows0 = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
  ScriptedMessages msgs;
  // Of the three refusals, the one for several rows gets a scripted answer, Retry. Even then the
  // call returns without a key and does not go on to ask for a text.
  msgs.expect(persontext::descriptionMoreThanOne(), MR_RETRY);
  EXPECT_FALSE(addDescriptionLine(ctx(), book(), {}));
  EXPECT_FALSE(addDescriptionLine(ctx(), book(), {beside, beside}));
  EXPECT_FALSE(addDescriptionLine(ctx(), book(), {summary}));
  EXPECT_EQ(msgs.shown(), (QStringList{persontext::noRowSelected(), persontext::descriptionMoreThanOne(),
                                       persontext::descriptionNotBesideArchive()}));
  // Cancel in the input box.
  msgs.expectInput(persontext::descriptionPrompt(), QString());
  EXPECT_FALSE(addDescriptionLine(ctx(), book(), {beside}));
  // The count taken before the refusals covers the cancelled input as well, so one comparison
  // shows that none of the four calls left a row.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), rows0);
}

TEST_P(StatementLinesTest, ChangingADescriptionNeedsTheRightAndAnOpenYearAndGivesItANewKey) {
  const QString when = QStringLiteral("1403/02/01-10:00:00");
  const qint64 cash = addRow(QStringLiteral("n"), 100, when);
  {
    BooksTransaction tx(db());
    // Posts through the service directly, with no input box, so the line exists before any of the
    // dialog paths is tried.
    postDescriptionLine(ctx(), tx, book(), shown(cash, QStringLiteral("n"), when), QStringLiteral("قدیم"));
    tx.commit();
  }
  // This copy is kept on purpose after the line is replaced: further down it plays the part of a
  // list row that has gone stale on screen.
  const StatementRow line = *descriptionRow();
  const int journal0 = journalRows();

  // Without the right nothing is asked; the service refuses on its own too.
  logInClerk(false);
  {
    ScriptedMessages msgs;
    EXPECT_FALSE(changeDescriptionLine(ctx(), book(), line));
    EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
    BooksTransaction tx(db());
    // Calling the service without the dialog in front shows that the right is checked in both
    // places; a caller that forgets to ask first still gets an AppError.
    EXPECT_THROW(replaceDescriptionLine(ctx(), tx, book(), line, QStringLiteral("نو")), AppError);
  }
  // Full rights come back before the next steps, otherwise they would be refused for the missing
  // right and prove nothing about the text or the year.
  Session::instance().logIn(sessiontext::administrator(), fullRights());

  // The same text, or Cancel, changes nothing.
  {
    ScriptedMessages msgs;
    msgs.expectInput(persontext::descriptionPrompt(), line.sharh);
    EXPECT_FALSE(changeDescriptionLine(ctx(), book(), line));
    msgs.expectInput(persontext::descriptionPrompt(), QString());
    EXPECT_FALSE(changeDescriptionLine(ctx(), book(), line));
  }
  // An unchanged key is the evidence here: a real change gives the line a new one, so even
  // rewriting the same text would show.
  EXPECT_EQ(descriptionRow()->fchcode, line.fchcode);

  {
    ScriptedMessages msgs;
    msgs.expectInput(persontext::descriptionPrompt(), QStringLiteral("نو"));
    EXPECT_TRUE(changeDescriptionLine(ctx(), book(), line));
  }
  const StatementRow changed = *descriptionRow();
  EXPECT_NE(changed.fchcode, line.fchcode);
  EXPECT_EQ(changed.sharh, QStringLiteral("نو-شرح"));
  EXPECT_EQ(changed.tarikh, when);
  EXPECT_EQ(journalRows(), journal0);
  // The change is kept as a deletion plus a new line: the old version leaves one record under 'a'
  // among the deleted ones, while the new line keeps the old date and the day book does not grow.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE SKey='a'")), 1);

  // The old key is gone: opening it again is the archived row's warning.
  {
    ScriptedMessages msgs;
    EXPECT_FALSE(changeDescriptionLine(ctx(), book(), line));
    EXPECT_EQ(msgs.last(), persontext::archivedDescriptionNotChanged(line.sharh));
  }

  // A closed year: refused before the question.
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive=0"));
  // With 1403 inactive and 1404 starting on 1404/01/01, the line dated 1403/02/01 lies in the
  // closed year.
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"), QStringLiteral("1"));
  {
    ScriptedMessages msgs;
    EXPECT_FALSE(changeDescriptionLine(ctx(), book(), changed));
    // The message list is new in this block, so a size of one means the refusal alone was shown.
    EXPECT_EQ(msgs.shown().size(), 1);
  }
  EXPECT_EQ(descriptionRow()->fchcode, changed.fchcode);
}

TEST_P(StatementLinesTest, DeletingADescriptionRowWritesNoMoneyAndRefusesAnArchivedOne) {
  const QString when = QStringLiteral("1403/02/01-10:00:00");
  const qint64 cash = addRow(QStringLiteral("n"), 100, when);
  {
    BooksTransaction tx(db());
    postDescriptionLine(ctx(), tx, book(), shown(cash, QStringLiteral("n"), when), QStringLiteral("یادداشت"));
    tx.commit();
  }
  const StatementRow line = *descriptionRow();
  const int journal0 = journalRows();
  const double cash0 = cashBox();
  ScriptedMessages msgs;
  // One Yes for each of the two deletions that follow; the second call asks as well, because it
  // learns that the row is gone only after the question.
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  const StatementDeleteResult r = deleteStatementRows(ctx(), book(), {line}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 1);
  EXPECT_FALSE(descriptionRow());
  EXPECT_EQ(journalRows(), journal0);
  EXPECT_DOUBLE_EQ(balance(), 100);
  EXPECT_DOUBLE_EQ(cashBox(), cash0);
  // Once more: the row is no longer there, nor in the archive; deleted by
  // another user, not archived.
  const StatementDeleteResult again = deleteStatementRows(ctx(), book(), {line}, QStringLiteral("اشخاص"));
  EXPECT_EQ(again.deleted, 0);
  EXPECT_TRUE(msgs.shown().contains(persontext::rowChangedOrDeleted(line.sharh)));
  EXPECT_FALSE(msgs.wasShown(persontext::archivedDescriptionNotDeleted(line.sharh)));
  // A line the archive holds is refused as archived.
  {
    BooksTransaction tx(db());
    postDescriptionLine(ctx(), tx, book(), shown(cash, QStringLiteral("n"), when), QStringLiteral("یادداشت"));
    tx.commit();
  }
  // Read before the move below, since descriptionRow looks in ashkhas alone and would find nothing
  // afterwards.
  const StatementRow archived = *descriptionRow();
  // Copies the line into bashkhas first and deletes it second; the other way round there would be
  // nothing left to copy.
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas WHERE kind='a'"));
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas WHERE kind='a'"));
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  EXPECT_EQ(deleteStatementRows(ctx(), book(), {archived}, QStringLiteral("اشخاص")).deleted, 0);
  EXPECT_TRUE(msgs.shown().contains(persontext::archivedDescriptionNotDeleted(archived.sharh)));
}

TEST_P(StatementLinesTest, HandingOverPostsEachOpenChequeAndRefusesOneThatMovedOnMeanwhile) {
  const qint64 first = addReceivedCheque(700, QStringLiteral("1111"));
  const qint64 second = addReceivedCheque(300, QStringLiteral("2222"));
  // Another computer passes the second one before the hand-over runs.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE code=?"), {words::chequePassed(), second});
  const int journal0 = journalRows();
  int announced = 0;
  ChangeSubscription watch({QStringLiteral("checkk")}, [&](const Change&) { ++announced; });

  ScriptedMessages msgs;
  const HandOverResult r = handOverCheques(ctx(), book(), {first, second}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.posted, 1);
  EXPECT_EQ(r.failed, 1);
  // Checked straight after the call with no event loop in between, so the announcement must have
  // arrived by the time handOverCheques returns.
  EXPECT_EQ(announced, 1);
  ASSERT_EQ(msgs.shown().size(), 1);
  EXPECT_TRUE(msgs.last().contains(
      persontext::handOverRefused(QStringLiteral("ملت"), QStringLiteral("2222"), words::chequePassed())));

  QSqlQuery c = db().query(QStringLiteral("SELECT status, bankhesab FROM checkk WHERE code=?"), {first});
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toString(), words::chequeSpent());
  EXPECT_EQ(c.value(1).toString(), person());
  // The ledger row of kind 'j' carries the cheque's own code as its fchcode, which ties the two
  // together.
  QSqlQuery l = db().query(QStringLiteral("SELECT mondehf, sharh FROM ashkhas WHERE kind='j' AND fchcode=?"), {first});
  ASSERT_TRUE(l.next());
  EXPECT_DOUBLE_EQ(l.value(0).toDouble(), 700);
  EXPECT_EQ(l.value(1).toString(), QStringLiteral("خرج چك ملت1403/05/01-1111"));
  EXPECT_DOUBLE_EQ(balance(), 700);
  EXPECT_EQ(journalRows(), journal0 + 2);
  // A sum over no rows also reads as 0, so this check counts only together with its neighbours:
  // two new day-book rows, one of them -700 in the cheque book, balanced out to zero.
  EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE amal=?"),
                               {words::opAdd()}).toDouble(), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov=? AND karkard=? AND Bestankar_bdehkar=-700"),
                  {words::bookCheque(), words::paid()}),
            1);
  // The second cheque stays as the other computer left it.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT status FROM checkk WHERE code=?"), {second}).toString(),
            words::chequePassed());

  // Nothing picked: nothing happens and nothing is announced.
  handOverCheques(ctx(), book(), {}, QStringLiteral("اشخاص"));
  EXPECT_EQ(announced, 1);
}

INSTANTIATE_ENGINES(StatementLinesTest);
