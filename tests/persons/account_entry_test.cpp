// The person account entry: every mode and direction posted and checked as a
// whole set of rows, then deleted from the statement; its change; the
// refusals that write nothing; and the opening balance whose two sides move
// together.

#include <gtest/gtest.h>


#include "books/opening_balances.h"
#include "books/session_texts.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/values.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// One sandoogh row as the tests compare it. The defaulted equality covers all six fields, so a
// whole list of rows is checked by one EXPECT_EQ. The amounts are compared exactly, which works
// because the lists compared here hold whole numbers.
struct JournalRow {
  QString tarikh;
  QString amal;
  QString sharh;
  double amount = 0;
  QString nov;
  QString karkard;
  bool operator==(const JournalRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JournalRow. Without it a failed list comparison would print raw bytes instead of the fields.
std::ostream& operator<<(std::ostream& os, const JournalRow& r) {
  return os << r.tarikh.toStdString() << " " << r.amal.toStdString() << " " << r.sharh.toStdString() << " "
            << r.amount << " " << r.nov.toStdString() << " " << r.karkard.toStdString();
}

}  // namespace

class AccountEntryTest : public StatementTest {
 protected:
  // Marks a place in the journal: a test takes the key before an action and hands it to
  // journalAfter to see just the rows that action wrote. An empty table gives 0 through coalesce,
  // so the mark then covers everything posted later.
  qint64 lastJournalKey() {
    return db().scalar(QStringLiteral("SELECT coalesce(max(keylid),0) FROM sandoogh")).toLongLong();
  }
  // Returns the rows above the key in key order, so tests can compare them by position. The user
  // code is checked here against the session user and is not part of JournalRow, so a caller gets
  // that check without asking for it.
  QList<JournalRow> journalAfter(qint64 key) {
    QSqlQuery q = db().query(QStringLiteral("SELECT tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar "
                                            "FROM sandoogh WHERE keylid>? ORDER BY keylid"),
                             {key});
    QList<JournalRow> rows;
    while (q.next()) {
      EXPECT_EQ(q.value(6).toString(), Session::instance().currentUser());
      rows << JournalRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString()};
    }
    return rows;
  }
  // Reads the ledger the way the statement window does, through fillStatement, with every kind
  // switched on and the summary row off. An empty list therefore means that the person has no
  // listed entry. The rows are copied out because the model dies with the call.
  QList<StatementRow> ledger(const QString& table = QStringLiteral("ashkhas"), const QString& name = person()) {
    StatementFilterChoices c;
    c.kinds.fill(true);
    c.summaryRow = false;
    StatementModel model;
    fillStatement(db(), nullptr, book(name, table), c, QStringLiteral("1403/02/10"), model);
    return QList<StatementRow>(model.rows().begin(), model.rows().end());
  }
  // The amount is handed over as given and the direction travels in the received flag; the sign is
  // worked out when the entry is posted. The description is fixed, and the tests build their
  // expected journal and ledger texts from it.
  AccountEntry entry(EntryKind kind, bool received, double amount, const StatementBook& b) {
    AccountEntry e;
    e.kind = kind;
    e.book = b;
    e.received = received;
    e.amount = amount;
    e.sharh = QStringLiteral("بابت تست");
    e.tarikh = ctx().today();
    return e;
  }
  // Deletes rows from the statement, answering its question.
  StatementDeleteResult deleteRows(const QList<StatementRow>& rows, const StatementBook& b) {
    // The Yes has to be scripted before the delete runs, because the question is asked inside
    // deleteStatementRows.
    ScriptedMessages msgs;
    msgs.expect(persontext::deleteQuestion(), MR_YES);
    return deleteStatementRows(ctx(), b, rows, b.bookWord + QStringLiteral("-") + b.person);
  }
  int journalCount() { return count(QStringLiteral("SELECT count(*) FROM sandoogh")); }
  // Sums the whole journal, not one person's rows. Postings write two rows of opposite sign, so
  // the total should return to 0, and coalesce gives 0 for an empty table too.
  double journalSum() { return db().scalar(QStringLiteral("SELECT coalesce(sum(Bestankar_bdehkar),0) FROM sandoogh")).toDouble(); }
};

// Each case runs a full circle: save, check cash box, balance, journal and ledger, delete, then
// check that all of it is back. The cases reuse the same two people, so a row left behind by one
// case would break the single-row check of the next.
TEST_P(AccountEntryTest, EveryModeAndDirectionPostsItsRowsAndIsDeletedFromTheStatement) {
  addPerson(QStringLiteral("mashkhas2"), QStringLiteral("شریک"));
  struct Case {
    EntryKind kind;
    bool received;
    QString table;
    QString name;
  };
  const QList<Case> cases = {
      {EntryKind::Cash, false, QStringLiteral("ashkhas"), person()},
      {EntryKind::Cash, true, QStringLiteral("ashkhas"), person()},
      {EntryKind::NonCash, false, QStringLiteral("ashkhas"), person()},
      {EntryKind::NonCash, true, QStringLiteral("ashkhas2"), QStringLiteral("شریک")},
      {EntryKind::Misc, false, QStringLiteral("ashkhas2"), QStringLiteral("شریک")},
      {EntryKind::Misc, true, QStringLiteral("ashkhas"), person()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(entryKindLetter(c.kind).toStdString() + (c.received ? " received " : " paid ") + c.table.toStdString());
    // The person is looked up in two tables: c.table holds the ledger rows, and the master table
    // named by the book holds the balance and the date of the last posting.
    const StatementBook b = book(c.name, c.table);
    const QString master = b.masterTable();
    const double box0 = cashBox();
    const double balance0 = balance(c.name, master);
    const qint64 key0 = lastJournalKey();

    EXPECT_EQ(saveAccountEntry(ctx(), entry(c.kind, c.received, 1000, b), entryCaption(c.kind)), EntrySave::Saved);

    // The signed change of the person's balance: paying 1000 gives +1000, receiving 1000 gives
    // -1000. From here to the end of the loop body this local hides the fixture's person(), so the
    // checks below use c.name.
    const double person = c.received ? -1000 : 1000;
    const QString nov = entryBookWord(c.kind);
    // Just the cash kind touches the box, and it moves against the person: 1000 paid takes the box
    // down by 1000 and the balance up by 1000. The other kinds must leave the box where it was.
    EXPECT_DOUBLE_EQ(cashBox() - box0, c.kind == EntryKind::Cash ? -person : 0);
    EXPECT_DOUBLE_EQ(balance(c.name, master) - balance0, person);
    const QList<JournalRow> posted = journalAfter(key0);
    ASSERT_EQ(posted.size(), 2);
    // The clock time can't be known beforehand, so the moment is taken from the first row after
    // its form is checked: ten characters of date, a dash and eight of time make 19. The same
    // value is then required in the second row, the ledger and the master row.
    const QString when = posted[0].tarikh;
    EXPECT_EQ(when.left(11), ctx().today() + QLatin1Char('-'));
    EXPECT_EQ(when.size(), 19);
    const QString text = QStringLiteral("بابت تست-") + c.name;
    // The first row is the side of the entry's own book and carries the direction word; the second
    // is the person's side without a direction. For 1000 received in cash they hold +1000 and
    // -1000.
    EXPECT_EQ(posted, (QList<JournalRow>{
                          {when, words::opAdd(), text, -person, nov, c.received ? words::received() : words::paid()},
                          {when, words::opAdd(), text, person, bookWordOf(c.table), words::noDirection()}}));
    const QList<StatementRow> rows = ledger(c.table, c.name);
    ASSERT_EQ(rows.size(), 1);
    const StatementRow& r = rows[0];
    EXPECT_EQ(r.kind, entryKindLetter(c.kind));
    EXPECT_EQ(r.esmcode, c.name);
    EXPECT_EQ(r.tarikh, when);
    // The two descriptions name opposite sides: the ledger row ends in the word of the entry's
    // book, while the journal text ends in the person's name.
    EXPECT_EQ(r.sharh, QStringLiteral("بابت تست-") + nov);
    EXPECT_DOUBLE_EQ(r.amount, person);
    EXPECT_EQ(r.pid, -1);
    EXPECT_EQ(r.pk, QStringLiteral("o"));
    EXPECT_EQ(r.st, when.left(10));
    // Posting also stamps the person's master row with the same moment, so that date must agree
    // with the journal and the ledger to the second.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikh FROM ") + master + QStringLiteral(" WHERE esm=?"), {c.name})
                  .toString(),
              when);

    // A fresh mark, so that the list read after the delete holds the reversal alone and not the
    // two rows of the original posting.
    const qint64 key1 = lastJournalKey();
    const StatementDeleteResult done = deleteRows(rows, b);
    EXPECT_EQ(done.deleted, 1);
    EXPECT_EQ(done.kept, 0);
    EXPECT_DOUBLE_EQ(cashBox(), box0);
    EXPECT_DOUBLE_EQ(balance(c.name, master), balance0);
    EXPECT_TRUE(ledger(c.table, c.name).isEmpty());
    const QList<JournalRow> reversed = journalAfter(key1);
    ASSERT_EQ(reversed.size(), 2);
    const QString del = reversed[0].tarikh;
    // The reversal takes its text from the ledger row, which already ends in the book's word, and
    // appends the name. The result has both: description, book word, person.
    const QString rowText = r.sharh + QLatin1Char('-') + c.name;
    // The original rows stay in the journal, and two more cancel them. The order of the sides and
    // the direction word are those of the posting; just the signs are turned and the operation
    // word is the one for a delete.
    EXPECT_EQ(reversed, (QList<JournalRow>{
                            {del, words::opDelete(), rowText, person, nov, c.received ? words::received() : words::paid()},
                            {del, words::opDelete(), rowText, -person, bookWordOf(c.table), words::noDirection()}}));
    // The deletion leaves a trace identified by ledger table, entry key and kind letter. The key
    // is bound as text here, hence QString::number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName=? AND FKey=? AND SKey=?"),
                    {c.table, QString::number(r.fchcode), r.kind}),
              1);
  }
  // Six cases with two posted and two reversing rows each make 24 rows that must cancel out. A
  // single wrong sign or amount would show here.
  EXPECT_DOUBLE_EQ(journalSum(), 0);
}

TEST_P(AccountEntryTest, AChangeReplacesTheEntryUnderANewKeyKeepingItsLedgerDate) {
  const double box0 = cashBox();
  ASSERT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, true, 1000, book()), entryCaption(EntryKind::Cash)),
            EntrySave::Saved);
  // Keep this copy from before the change: its key and date are compared with the new row below,
  // and by then the old row is no longer in the ledger.
  const StatementRow old = ledger().at(0);

  // The form's values are recovered from the signed ledger row: -1000 becomes received with amount
  // 1000. The description comes back with the book's word at its end, so saving must not append it
  // a second time.
  AccountEntry change = entryForChange(book(), old);
  EXPECT_TRUE(change.received);
  EXPECT_DOUBLE_EQ(change.amount, 1000);
  EXPECT_EQ(change.sharh, QStringLiteral("بابت تست-صندوق"));
  change.received = false;
  change.amount = 700;
  // A later working date separates the dates a change deals with: the ledger row keeps its
  // original tarikh, while st, the journal and the master row take the new date.
  PostingContext later = ctx();
  later.workingDate = QStringLiteral("1403/09/01");
  const qint64 key0 = lastJournalKey();
  ASSERT_EQ(saveAccountEntry(later, change, entryCaption(EntryKind::Cash)), EntrySave::Saved);

  const QList<StatementRow> rows = ledger();
  ASSERT_EQ(rows.size(), 1);
  const StatementRow& now = rows[0];
  EXPECT_NE(now.fchcode, old.fchcode);
  EXPECT_EQ(now.tarikh, old.tarikh);
  EXPECT_EQ(now.st, QStringLiteral("1403/09/01"));
  EXPECT_EQ(now.sharh, QStringLiteral("بابت تست-صندوق"));  // the book's word only once
  EXPECT_DOUBLE_EQ(now.amount, 700);
  // The old entry is undone before the new one counts: the balance goes from -1000 back to 0 and
  // then to 700. If the old side were left in, it would be -300.
  EXPECT_DOUBLE_EQ(balance(), 700);
  EXPECT_DOUBLE_EQ(cashBox(), box0 - 700);
  const QList<JournalRow> journal = journalAfter(key0);
  // Two rows reverse the old entry and two post the new one. All four carry the same moment and
  // the change word, so the journal shows a single operation.
  ASSERT_EQ(journal.size(), 4);
  const QString when = journal[0].tarikh;
  EXPECT_TRUE(when.startsWith(QStringLiteral("1403/09/01-")));
  for (const JournalRow& j : journal) {
    EXPECT_EQ(j.tarikh, when);
    EXPECT_EQ(j.amal, words::opChange());
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikh FROM mashkhas WHERE esm=?"), {person()}).toString(), when);
  // The replaced entry is recorded as deleted under its old key, although the user only changed
  // it.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE FKey=? AND SKey='n'"),
                  {QString::number(old.fchcode)}),
            1);
}

TEST_P(AccountEntryTest, AnArchivedRowOpensViewOnly) {
  // The stored sign decides the direction: a row of -500 opens as received with amount 500.
  addRow(QStringLiteral("g"), -500, QStringLiteral("1403/02/01-10:00:00"), QStringLiteral("رسید"));
  const StatementRow row = ledger().at(0);
  {
    const EntryToOpen open = openStatementEntry(db(), book(), row);
    EXPECT_FALSE(open.viewOnly);
    EXPECT_EQ(open.entry.kind, EntryKind::NonCash);
    EXPECT_TRUE(open.entry.received);
    EXPECT_DOUBLE_EQ(open.entry.amount, 500);
    EXPECT_EQ(open.entry.tarikh, QStringLiteral("1403/02/01-10:00:00"));
  }
  // Moves the row to the archive table by hand. The copy relies on both tables having the same
  // columns in the same order. The statement row read earlier is kept and opened again below, as a
  // window with an old list would do.
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas"));
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas"));
  ScriptedMessages msgs;
  EXPECT_TRUE(openStatementEntry(db(), book(), row).viewOnly);
  EXPECT_EQ(msgs.last(), persontext::archivedEntryViewOnly());
}

// Another user deleted the entry since the statement was read: its delete and
// its change are refused as changed or deleted by another user (never as
// archived, never as a program error) and nothing is written.
TEST_P(AccountEntryTest, AnEntryAnotherUserDeletedIsRefusedAsChangedOrDeleted) {
  ASSERT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, false, 700, book()), persontext::cashCaption()),
            EntrySave::Saved);
  const StatementRow row = ledger().at(0);
  onAnotherConnection([&](Database& other, BooksTransaction& tx) {
    // The context must carry the other connection; with the fixture's own ctx() the delete would
    // not come from a second user of the database.
    const PostingContext there{other, Session::instance().currentUser(), QString()};
    // An empty result means the delete went through; a refusal would be returned as a value.
    // ASSERT leaves just this lambda, not the test.
    ASSERT_FALSE(deleteAccountEntry(there, book(), row, words::opDelete(), tx.checkRemoval(there.nowDateTime())));
  });
  // Taken after the other connection's delete, so the reversal it wrote is already counted and any
  // further row would come from the refused attempts.
  const int journal0 = journalCount();
  const double box0 = cashBox();
  const QString refusal = persontext::rowChangedOrDeleted(row.sharh);
  {
    ScriptedMessages msgs;
    msgs.expect(persontext::deleteQuestion(), MR_YES);
    const StatementDeleteResult r = deleteStatementRows(ctx(), book(), {row}, QStringLiteral("اشخاص"));
    EXPECT_EQ(r.deleted, 0);
    EXPECT_EQ(r.kept, 1);
    // The whole list of shown messages is searched because the delete question is shown in the
    // same run. The archive text is excluded explicitly, since both causes look alike from here:
    // the row is missing from the ledger.
    EXPECT_TRUE(msgs.shown().contains(refusal)) << msgs.shown().join('|').toStdString();
    EXPECT_FALSE(msgs.wasShown(persontext::archivedRowNotDeleted(row.sharh)));
  }
  {
    ScriptedMessages msgs;
    AccountEntry change = entryForChange(book(), row);
    change.amount = 5;
    EXPECT_EQ(saveAccountEntry(ctx(), change, persontext::cashCaption()), EntrySave::NotSaved);
    EXPECT_EQ(msgs.last(), refusal);
  }
  EXPECT_EQ(journalCount(), journal0);
  EXPECT_DOUBLE_EQ(cashBox(), box0);
  EXPECT_DOUBLE_EQ(balance(), 0);

  // An entry that went to the archive is still refused as archived.
  addRow(QStringLiteral("g"), -500, QStringLiteral("1403/02/01-10:00:00"), QStringLiteral("رسید"));
  // The first entry is gone from the ledger, so row 0 is the one just added.
  const StatementRow archived = ledger().at(0);
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas SELECT * FROM ashkhas"));
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas"));
  ScriptedMessages msgs;
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  deleteStatementRows(ctx(), book(), {archived}, QStringLiteral("اشخاص"));
  EXPECT_TRUE(msgs.shown().contains(persontext::archivedRowNotDeleted(archived.sharh)));
}

// Several computers delete the same entry at once: it is reversed once, and
// every other computer is refused as changed or deleted by another user,
// never with the database driver's words.
TEST_P(AccountEntryTest, OneEntryDeletedOnSeveralComputersAtOnceIsReversedOnce) {
  const double box0 = cashBox();
  ASSERT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, false, 700, book()), persontext::cashCaption()),
            EntrySave::Saved);
  const StatementRow row = ledger().at(0);
  const int journal0 = journalCount();
  // The book and the user are read once before the race, so the racing callbacks use these values
  // instead of calling the fixture or the session.
  const StatementBook b = book();
  const QString user = Session::instance().currentUser();
  // An empty result counts as done and a text as a refusal. Exceptions must not be part of the
  // outcome, which is why the errors are checked first below.
  const RacedChange race = raceOnConnections(fresh().info(), 4, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
    const PostingContext here{conn, user, QString()};
    if (const std::optional<RowRefusal> r = deleteAccountEntry(here, b, row, words::opDelete(), tx.checkRemoval(here.nowDateTime())))
      return r->text;
    return std::nullopt;
  });
  ASSERT_TRUE(race.errors.isEmpty()) << race.errors.join('\n').toStdString();
  EXPECT_EQ(race.done, 1);
  ASSERT_EQ(race.refusals.size(), 3);
  // A losing connection may be told in either of two wordings, so both are accepted; anything
  // else, such as a driver message, fails.
  for (const QString& text : race.refusals)
    EXPECT_TRUE(text == persontext::rowChangedOrDeleted(row.sharh) || text == dbtext::alreadyDeleted().trimmed())
        << text.toStdString();
  // One reversal is two rows. If two connections had both reversed the entry there would be four,
  // and the box would be 700 too high.
  EXPECT_EQ(journalCount(), journal0 + 2);
  EXPECT_DOUBLE_EQ(cashBox(), box0);
  EXPECT_DOUBLE_EQ(balance(), 0);
  EXPECT_TRUE(ledger().isEmpty());
}

TEST_P(AccountEntryTest, WithoutTheRightNoWindowChangesOrDeletes) {
  ASSERT_EQ(saveAccountEntry(ctx(), entry(EntryKind::NonCash, false, 500, book()), entryCaption(EntryKind::NonCash)),
            EntrySave::Saved);
  const StatementRow row = ledger().at(0);
  // The entry is saved and read before the login changes, so the refusals below concern an
  // existing entry and not a missing one.
  logInClerk(false);
  const int journal0 = journalCount();
  {
    ScriptedMessages msgs;
    AccountEntry change = entryForChange(book(), row);
    change.amount = 1;
    EXPECT_EQ(saveAccountEntry(ctx(), change, entryCaption(EntryKind::NonCash)), EntrySave::NotSaved);
    EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
    // The right is checked before the question is asked, so no answer is scripted here and asked
    // stays false.
    EXPECT_FALSE(deleteStatementRows(ctx(), book(), {row}, QStringLiteral("اشخاص")).asked);
    EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
  }
  {
    BooksTransaction tx(db());
    // The posting function guards itself as well: it throws instead of showing a message, so a
    // caller that skips the window's check still can't delete.
    EXPECT_THROW(deleteAccountEntry(ctx(), book(), row, words::opDelete(), tx.checkRemoval(ctx().nowDateTime())), AppError);
  }
  EXPECT_EQ(journalCount(), journal0);
  EXPECT_EQ(ledger().size(), 1);
  EXPECT_DOUBLE_EQ(balance(), 500);
  // A new entry needs no such right.
  EXPECT_EQ(saveAccountEntry(ctx(), entry(EntryKind::NonCash, false, 5, book()), entryCaption(EntryKind::NonCash)),
            EntrySave::Saved);
}

TEST_P(AccountEntryTest, AmountQuestionFiscalYearAndDatabaseErrorsLeaveNothing) {
  const int journal0 = journalCount();
  const double box0 = cashBox();
  {
    ScriptedMessages msgs;
    // A zero amount asks first. Answering No gives AmountDeclined, a result of its own apart from
    // NotSaved, and nothing may have been written by then.
    msgs.expect(QStringLiteral("مساوی با صفر"), MR_NO);
    EXPECT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, false, 0, book()), persontext::cashCaption()),
              EntrySave::AmountDeclined);
  }
  EXPECT_EQ(journalCount(), journal0);
  {
    // Yes posts the amount as typed: a negative payment lowers the balance.
    ScriptedMessages msgs;
    msgs.expect(QStringLiteral("كوچكتر از صفر"), MR_YES);
    EXPECT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, false, -300, book()), persontext::cashCaption()),
              EntrySave::Saved);
  }
  EXPECT_DOUBLE_EQ(balance(), -300);
  // A payment of -300 turns both sides round: the balance falls to -300 and the box gains 300.
  // These figures stay the baseline for the failures that follow.
  EXPECT_DOUBLE_EQ(cashBox(), box0 + 300);

  const int journal1 = journalCount();
  const int keys1 = count(QStringLiteral("SELECT count(*) FROM WAshkhasKeys"));
  {
    // A person without a master row: the balance update fails after the key,
    // the cash box and the day book were written.
    ScriptedMessages msgs;
    EXPECT_EQ(saveAccountEntry(ctx(), entry(EntryKind::Cash, true, 100, book(QStringLiteral("ناشناس"))),
                               persontext::cashCaption()),
              EntrySave::NotSaved);
    // The missing row is told as a row changed or deleted by another user:
    // the refusal alone, no program error.
    EXPECT_EQ(msgs.last(), dbtext::rowChangedByOthers());
  }
  EXPECT_EQ(journalCount(), journal1);
  // The key is written before the balance update fails, so an unchanged count proves that the
  // rollback covers the key table as well as the journal and the box.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WAshkhasKeys")), keys1);
  EXPECT_DOUBLE_EQ(cashBox(), box0 + 300);

  // A new fiscal year: a date before it gets the guard's message.
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive=0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"), QStringLiteral("1"));
  {
    ScriptedMessages msgs;
    AccountEntry e = entry(EntryKind::Cash, true, 100, book());
    e.tarikh = QStringLiteral("1403/12/29");
    EXPECT_EQ(saveAccountEntry(ctx(), e, persontext::cashCaption()), EntrySave::NotSaved);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("امکان ثبت وجود ندارد")));
  }
  EXPECT_EQ(journalCount(), journal1);
}

TEST_P(AccountEntryTest, AnOpeningBalanceMovesWithItsCapitalSide) {
  {
    BooksTransaction tx(db());
    // An opening balance has two sides: +250 for the person and -250 for the capital account. The
    // block ends this transaction before the later calls do their own work.
    postPersonOpeningBalance(ctx(), tx.check(ctx().nowDateTime()), person(), 250, false);
    tx.commit();
  }
  const QString capital = words::personCapital();
  const StatementBook capitalBook = book(capital, QStringLiteral("ashkhas2"));
  EXPECT_DOUBLE_EQ(balance(capital, QStringLiteral("mashkhas2")), -250);
  const StatementRow opening = ledger().at(0);
  EXPECT_EQ(opening.sharh, persontext::openingBalanceMark());

  // Changed from the person's statement: both sides under the new key.
  AccountEntry change = entryForChange(book(), opening);
  // The opening row is changed like an ordinary entry: 250 on the person's side becomes 400
  // received, so the person ends at -400 and the capital account at +400.
  change.kind = EntryKind::Misc;
  change.received = true;
  change.amount = 400;
  ASSERT_EQ(saveAccountEntry(ctx(), change, persontext::miscCaption()), EntrySave::Saved);
  const StatementRow personSide = ledger().at(0);
  const QList<StatementRow> capitalRows = ledger(QStringLiteral("ashkhas2"), capital);
  ASSERT_EQ(capitalRows.size(), 1);
  // The shared key is what ties the two sides together, so the change must give both of them the
  // same new one.
  EXPECT_EQ(capitalRows[0].fchcode, personSide.fchcode);
  EXPECT_NE(personSide.fchcode, opening.fchcode);
  EXPECT_DOUBLE_EQ(personSide.amount, -400);
  EXPECT_DOUBLE_EQ(capitalRows[0].amount, 400);
  EXPECT_EQ(capitalRows[0].sharh, QStringLiteral("مانده از قبل ") + person());
  EXPECT_DOUBLE_EQ(balance(), -400);
  EXPECT_DOUBLE_EQ(balance(capital, QStringLiteral("mashkhas2")), 400);
  // One record for each side under the old key, hence 2 where an ordinary entry leaves 1.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE FKey=? AND SKey='u'"),
                  {QString::number(opening.fchcode)}),
            2);

  // Deleted from the capital account's statement: the person's side goes too.
  const StatementDeleteResult done = deleteRows(capitalRows, capitalBook);
  // The count follows the rows the user picked: one capital row was handed in, so it is 1 even
  // though the person's row disappears with it.
  EXPECT_EQ(done.deleted, 1);
  EXPECT_TRUE(ledger().isEmpty());
  EXPECT_TRUE(ledger(QStringLiteral("ashkhas2"), capital).isEmpty());
  EXPECT_DOUBLE_EQ(balance(), 0);
  EXPECT_DOUBLE_EQ(balance(capital, QStringLiteral("mashkhas2")), 0);
  EXPECT_DOUBLE_EQ(journalSum(), 0);
}

// Parameterized tests run only when instantiated; this line supplies the database engines, and
// each test above runs once for each of them.
INSTANTIATE_ENGINES(AccountEntryTest);
