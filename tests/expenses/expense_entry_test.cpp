// The expense and income save on both engines, checked as whole sets of rows:
// each kind of settlement part with its day-book rows and balances, both
// directions; the refusals that write nothing; the change under a new code
// with the stored date-time; the list's delete reversing every part; and the
// stored document read back into the values it was saved from.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "banking/sample_banks.h"
#include "books/books_fixture.h"
#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_texts.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// One day-book row reduced to the four columns the tests compare. The defaulted equality compares
// every field, the amount exactly, so a whole list of rows can be checked in one expectation,
// order included.
struct StoredJournalRow {
  QString amal;
  QString sharh;
  double amount = 0;
  QString nov;
  bool operator==(const StoredJournalRow&) const = default;
};

// Lets the test library print the rows of a failed comparison as readable text. It has to stay in
// the same namespace as the struct, or argument-dependent lookup does not find it.
std::ostream& operator<<(std::ostream& os, const StoredJournalRow& r) {
  return os << r.amal.toStdString() << " | " << r.sharh.toStdString() << " | " << r.amount << " | "
            << r.nov.toStdString();
}

const QString kPerson = QStringLiteral("علی رضایی");
const QString kType = QStringLiteral("اجاره");
const QString kSharh = QStringLiteral("اجاره دفتر");

// Settlement lines as the entry's line entry makes them, each part with its
// numbered line.
void cash(SettlementValues& v, double amount) { v.lines << SettlementLine{QLatin1Char('n'), shortestDecimal(amount), QString()}; }
// Like cash, this kind has no entry in the parts: the line alone carries the amount, as text, and
// no number.
void nonCash(SettlementValues& v, double amount) {
  v.lines << SettlementLine{QLatin1Char('g'), shortestDecimal(amount), QString()};
}
// The fifth field names the person whose account takes the amount. The number before it stays 0,
// as there is no part to point to.
void onAccount(SettlementValues& v, const QString& name, double amount) {
  v.lines << SettlementLine{QLatin1Char('s'), shortestDecimal(amount), QString(), 0, name};
}
// The part is appended first, because the line's number is the list's size afterwards: the first
// cheque gets 1, not 0. Swapping the two steps would leave each line pointing one part too low.
void ownChequeLine(SettlementValues& v, const formcheckh& c) {
  v.parts.cheques << c;
  v.lines << SettlementLine{QLatin1Char('c'), c.mablagh, QString(), int(v.parts.cheques.size())};
}
// Spent cheques are kept in a list of their own and numbered apart from own cheques, so a document
// can hold both c1 and j1.
void spentCheque(SettlementValues& v, const formcheckh& c) {
  v.parts.spentCheques << c;
  v.lines << SettlementLine{QLatin1Char('j'), c.mablagh, QString(), int(v.parts.spentCheques.size())};
}
void transfer(SettlementValues& v, const formcheckh& t) {
  v.parts.transfers << t;
  v.lines << SettlementLine{QLatin1Char('v'), t.mablagh, QString(), int(v.parts.transfers.size())};
}
// The line takes the voucher's final amount, not its face. In bons{1000, -10, 900} the middle
// value is a percentage: 1000 less 10% is 900, and 900 is what settles the document.
void voucher(SettlementValues& v, const bons& b) {
  v.parts.vouchers << b;
  v.lines << SettlementLine{QLatin1Char('b'), b.chmablagh, QString(), int(v.parts.vouchers.size())};
}

class ExpenseEntryTest : public EngineTest {
 protected:
  // The tests start from an open fiscal year, an administrator with full rights, one person and
  // one bank, with the day book still empty. The person and bank are committed here so that the
  // saves under test find them stored.
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    TestTransaction tx(db());
    books::addPerson(db(), kPerson);
    books::addBank(db());
    tx.commit();
  }
  void TearDown() override {
    // The session is shared by the whole process, so a login left in place would carry over into
    // the next test.
    Session::instance().reset();
    EngineTest::TearDown();
  }
  // Built anew on each call, so that a login changed in the middle of a test, as in the refusals,
  // is the user the next save runs under.
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }
  // Reads every value through double, which is exact for whole numbers up to 2^53, so counts and
  // codes can be compared with plain integers.
  double scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  // Returns 0 for an empty day book, so that journalAfter() then gives every row. Take it just
  // before the step under test.
  qint64 lastJournalKey() { return db().scalar(QStringLiteral("SELECT coalesce(max(keylid),0) FROM sandoogh")).toLongLong(); }
  // Gives the rows written since the given key in the order they were written, which lets the
  // tests check the posting order as well as the contents.
  QList<StoredJournalRow> journalAfter(qint64 key) {
    QSqlQuery q = db().query(
        QStringLiteral("SELECT amal,sharh,Bestankar_bdehkar,nov FROM sandoogh WHERE keylid>? ORDER BY keylid"), {key});
    QList<StoredJournalRow> rows;
    while (q.next())
      rows << StoredJournalRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toString()};
    return rows;
  }
  double personBalance() { return scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {kPerson}); }
  double bankBalance() { return scalar(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {books::bankName()}); }

  // A new document with no settlement and no change set. The caller adds the lines, and the save
  // is refused unless they come to the amount.
  static ExpenseSaveRequest request(const QString& direction, double amount) {
    ExpenseSaveRequest r;
    r.document = ExpenseDocument{direction, kType, amount, kSharh};
    r.entryDate = QStringLiteral("1403/02/10");
    return r;
  }
  // A received cheque of a customer, open and ready to be spent.
  qint64 addReceivedCheque(double amount, const QString& status = words::chequeNotPassed()) {
    ChequeRow c;
    c.esmcode = kPerson;
    c.kind = words::received();
    c.shoomarehch = QStringLiteral("7788");
    c.bank = QStringLiteral("صادرات");
    c.tarikh = QStringLiteral("1403/03/01");
    c.mablaghch = amount;
    c.status = status;
    c.ashkhasTable = words::ledgerPersons();
    c.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(books::dateTime()), c).toLongLong();
    // Committed before returning, so the save under test meets the cheque as stored data and not
    // as part of its own transaction.
    tx.commit();
    return code;
  }
  // For a spent cheque the fifth field holds the code of the stored cheque record, where
  // ownCheque() holds an account number. That code is how the save finds the cheque to mark.
  static formcheckh spent(qint64 code, double amount) {
    return formcheckh{QStringLiteral("1403/03/01"), QStringLiteral("صادرات"), QStringLiteral("7788"), QString(),
                      QString::number(code), shortestDecimal(amount)};
  }
  static formcheckh ownCheque(double amount) {
    return formcheckh{QStringLiteral("1403/04/01"), books::bankName(), QStringLiteral("5001"), QString(),
                      QStringLiteral("123-456"), shortestDecimal(amount)};
  }
  // Gives an empty optional when the save is refused. The same word is passed for both directions,
  // so the texts in the day book do not differ between paid and received.
  std::optional<SavedExpense> save(const ExpenseSaveRequest& r) { return saveExpense(ctx(), r, exptext::expenseWord()); }
  // Each journal book adds up to 0 and every balance matches its rows.
  void expectBooksSquare() {
    // A book sums to 0 when a test's documents cancel out, either by a delete or by saving the
    // same document once paid and once received. A test that leaves documents standing calls
    // expectBooksBalanced alone.
    QSqlQuery q = db().query(QStringLiteral("SELECT nov, sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
    while (q.next()) EXPECT_NEAR(q.value(1).toDouble(), 0, 1e-6) << q.value(0).toString().toStdString();
    books::expectBooksBalanced(db());
  }
};

TEST_P(ExpenseEntryTest, CashAndOnAccountPostWithTheDirectionsSigns) {
  // Both directions run in one database with the same amounts, so the second pass undoes the first
  // and the books come out square at the end.
  for (const QString& direction : {words::paid(), words::received()}) {
    SCOPED_TRACE(direction.toStdString());
    // Money going out is negative in the cash box and on the person's account, and the document's
    // own row has the opposite sign. Paid gives 1000 - 600 - 400 = 0 and received gives -1000 +
    // 600 + 400 = 0.
    const double s = direction == words::paid() ? -1 : 1;
    const double cashBefore = readCashBalance(db());
    const double personBefore = personBalance();
    const qint64 key = lastJournalKey();
    ExpenseSaveRequest r = request(direction, 1000);
    cash(r.settlement, 600);
    onAccount(r.settlement, kPerson, 400);
    const auto saved = save(r);
    ASSERT_TRUE(saved);
    // Saved documents get negative codes.
    EXPECT_LT(saved->code, 0);

    const QString lead = exptext::expenseLead() + kType;
    // The document's row comes first, then one row per settlement line. The on-account row names
    // the person in its text where the cash row carries the description.
    EXPECT_EQ(journalAfter(key),
              (QList<StoredJournalRow>{{words::opAdd(), kType + QStringLiteral("-") + kSharh, -s * 1000, words::bookExpense()},
                                 {words::opAdd(), lead + QStringLiteral("-") + kSharh, s * 600, words::bookCash()},
                                 {words::opAdd(), lead + QStringLiteral("-به حساب ") + kPerson, s * 400,
                                  words::bookPersons()}}));
    EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, s * 600);
    EXPECT_DOUBLE_EQ(personBalance() - personBefore, s * 400);
    // The document itself stores plain positive amounts in both directions; the direction stands
    // in pardar. The sign shows up in the day book, the balances and the person's ledger.
    QSqlQuery h = db().query(QStringLiteral("SELECT naghd, gn, mablagh, pardar, kind, fakcode, tarikh FROM hazineh "
                                            "WHERE code=?"),
                             {saved->code});
    ASSERT_TRUE(h.next());
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 600);
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 1000);
    EXPECT_EQ(h.value(3).toString(), direction);
    EXPECT_EQ(h.value(4).toString(), kType);
    EXPECT_EQ(h.value(5).toLongLong(), 0);
    EXPECT_EQ(h.value(6).toString(), saved->dateTime);
    // The ledger row is tied to the document by fchcode. Its amount is signed, and its text
    // carries the description, unlike the day-book row of the same part.
    QSqlQuery l = db().query(QStringLiteral("SELECT kind, mondehf, sharh FROM ashkhas WHERE fchcode=?"), {saved->code});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), QStringLiteral("z"));
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), s * 400);
    EXPECT_EQ(l.value(2).toString(), lead + QStringLiteral("-") + kSharh);
  }
  expectBooksSquare();
}

TEST_P(ExpenseEntryTest, EveryPartKindPostsAndTheDeleteGivesEverythingBack) {
  // One settlement part for a document of 900, with the moves expected of the cash box and the
  // bank and the one day-book row it should produce.
  struct Case {
    const char* name;
    QString direction;
    std::function<void(SettlementValues&)> settle;
    double cash;  // the cash box's move
    double bank;  // the bank's move
    QString book;  // the book of the part's day-book row
    double bookAmount;
  };
  // The voucher moves two different amounts: the cash box pays the face of 1000 while the day book
  // records the final 900. The own cheque and the non-cash part move neither the cash box nor the
  // bank when they are saved.
  const QList<Case> cases = {
      {"voucher: cash box by its face, journal by its final amount", words::paid(),
       [](SettlementValues& s) { voucher(s, bons{QStringLiteral("1000"), QStringLiteral("-10"), QStringLiteral("900")}); },
       -1000, 0, words::bookVoucher(), -900},
      {"transfer paid without a bank goes through the cash box", words::paid(),
       [](SettlementValues& s) {
         // The second field, the bank, is empty, and that sends the amount through the cash box
         // and the cash book.
         transfer(s, formcheckh{QStringLiteral("1403/02/10"), QString(), QStringLiteral("88"), QStringLiteral("کارت"),
                                QString(), QStringLiteral("900")});
       },
       -900, 0, words::bookCash(), -900},
      {"transfer paid from a bank", words::paid(),
       [](SettlementValues& s) {
         // With a bank named, the same transfer leaves the cash box alone and lowers that bank's
         // balance.
         transfer(s, formcheckh{QStringLiteral("1403/02/10"), books::bankName(), QStringLiteral("88"), QString(),
                                QStringLiteral("123-456"), QStringLiteral("900")});
       },
       0, -900, words::bookBank(), -900},
      {"transfer received into a bank", words::received(),
       [](SettlementValues& s) {
         transfer(s, formcheckh{QStringLiteral("1403/02/10"), books::bankName(), QStringLiteral("88"), QString(),
                                QStringLiteral("123-456"), QStringLiteral("900")});
       },
       0, 900, words::bookBank(), 900},
      {"own cheque", words::paid(), [](SettlementValues& s) { ownChequeLine(s, ownCheque(900)); }, 0, 0,
       words::bookCheque(), -900},
      {"non-cash", words::received(), [](SettlementValues& s) { nonCash(s, 900); }, 0, 0, words::bookNonCash(), 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, before the save, as the state the delete has to restore.
    const auto before = books::snapshot(db());
    const double cashBefore = readCashBalance(db());
    const double bankBefore = bankBalance();
    const qint64 key = lastJournalKey();
    ExpenseSaveRequest r = request(c.direction, 900);
    c.settle(r.settlement);
    const auto saved = save(r);
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, c.cash);
    EXPECT_DOUBLE_EQ(bankBalance() - bankBefore, c.bank);
    const QList<StoredJournalRow> rows = journalAfter(key);
    // Row 0 is the document's own row and row 1 the part's. A part that posted twice, or not at
    // all, fails here before the indexing below.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].nov, c.book);
    EXPECT_DOUBLE_EQ(rows[1].amount, c.bookAmount);

    // Deleted from the list: every balance back, the parts' rows gone.
    const auto record = readExpense(db(), saved->code);
    // The delete works from the record as read back from the database, not from the request that
    // was saved.
    ASSERT_TRUE(record);
    ScriptedMessages m;
    // The delete asks before it acts, so the answer has to be scripted before the call.
    m.expect(exptext::deleteQuestion(), MR_YES);
    const ExpenseDeleteResult d = deleteExpenseRows(ctx(), {*record});
    EXPECT_EQ(d.deleted, 1) << m.shown().join(QLatin1Char('|')).toStdString();
    // Balances alone would not show a leftover part, so the cheque, voucher and document rows are
    // counted separately below.
    EXPECT_EQ(books::snapshot(db()), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM checkk WHERE fakcode=?"), {saved->code}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM bon WHERE fakcode=?"), {saved->code}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM hazineh")), 0);
  }
  expectBooksSquare();
}

// A delete adds rows to the day book instead of removing the old ones. The save wrote 1000, -600
// and -400; the delete writes the same rows with the signs turned round.
TEST_P(ExpenseEntryTest, DeleteOfCashAndOwnChequeWritesItsReversal) {
  ExpenseSaveRequest r = request(words::paid(), 1000);
  cash(r.settlement, 600);
  ownChequeLine(r.settlement, ownCheque(400));
  const auto saved = save(r);
  ASSERT_TRUE(saved);
  const double cashBefore = readCashBalance(db());
  // Taken after the save, so that journalAfter() returns the rows of the delete alone.
  const qint64 key = lastJournalKey();
  ScriptedMessages m;
  m.expect(exptext::deleteQuestion(), MR_YES);
  EXPECT_EQ(deleteExpenseRows(ctx(), {*readExpense(db(), saved->code)}).deleted, 1);
  EXPECT_TRUE(m.wasShown(exptext::deleteDone()));
  QList<double> amounts;
  QStringList books;
  for (const StoredJournalRow& j : journalAfter(key)) {
    EXPECT_EQ(j.amal, words::opDelete());
    amounts << j.amount;
    books << j.nov;
  }
  // The reversal keeps the order of the original posting: the document first, then cash, then the
  // cheque.
  EXPECT_EQ(amounts, (QList<double>{-1000, 600, 400}));
  EXPECT_EQ(books, (QStringList{words::bookExpense(), words::bookCash(), words::bookCheque()}));
  // The cash box gets back the 600 it paid. The 400 went by cheque and never touched it.
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, 600);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM checkk")), 0);
  expectBooksSquare();
}

TEST_P(ExpenseEntryTest, SelectionWithACompactedRowRefusesOnlyThatRow) {
  QList<ExpenseRecord> rows;
  for (double amount : {100.0, 200.0}) {
    ExpenseSaveRequest r = request(words::paid(), amount);
    cash(r.settlement, amount);
    rows << *readExpense(db(), save(r)->code);
  }
  // Stands for a row that a compaction left behind. The compaction's name in sharh is what marks
  // it; the amounts are those of an ordinary cash expense.
  ExpenseRow compacted;
  compacted.code = -900;
  compacted.kind = kType;
  compacted.mablagh = 50;
  compacted.naghd = 50;
  compacted.sharh = exptext::compactionName();
  compacted.pardar = words::paid();
  {
    TestTransaction tx(db());
    // Planted straight into the table, since a normal save would also write day-book rows and
    // choose the code itself.
    insertExpenseRow(db(), QStringLiteral("hazineh"), testMoment(QStringLiteral("1403/01/01-00:00:00")), compacted);
    tx.commit();
  }
  // Placed between the two ordinary rows, so the test also shows that the delete goes on after a
  // refusal.
  rows.insert(1, *readExpense(db(), -900));

  ScriptedMessages m;
  m.expect(exptext::deleteQuestion(), MR_YES);
  const ExpenseDeleteResult d = deleteExpenseRows(ctx(), rows);
  EXPECT_EQ(d.deleted, 2);
  EXPECT_EQ(d.refused, 1);
  EXPECT_TRUE(m.wasShown(exptext::compactedNotDeleted()));
  // A mixed result ends with the counts, two deleted and one refused, in place of the plain
  // success message.
  EXPECT_EQ(m.last(), persontext::deleteCounts(2, 1));
  EXPECT_FALSE(m.wasShown(exptext::deleteDone()));
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM hazineh")), 1);

  // Every row refused: no success and no counts.
  m.clear();
  m.expect(exptext::deleteQuestion(), MR_YES);
  EXPECT_EQ(deleteExpenseRows(ctx(), {*readExpense(db(), -900)}).deleted, 0);
  // Just the question and the refusal: with nothing deleted, neither a success nor a count
  // follows.
  EXPECT_EQ(m.shown().size(), 2);
  EXPECT_EQ(m.last(), exptext::compactedNotDeleted());
}

TEST_P(ExpenseEntryTest, SpentChequeIsTakenOnlyWhileOpenAndGivenBackByTheDelete) {
  const qint64 cheque = addReceivedCheque(500);
  ExpenseSaveRequest r = request(words::paid(), 500);
  spentCheque(r.settlement, spent(cheque, 500));
  const auto saved = save(r);
  ASSERT_TRUE(saved);
  // Spending marks the cheque's own record: its status, the code of the expense in faknum, and the
  // word for expenses in bankhesab. The delete at the end has to undo all three.
  QSqlQuery q = db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {cheque});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), words::chequeSpent());
  EXPECT_EQ(q.value(1).toLongLong(), saved->code);
  EXPECT_EQ(q.value(2).toString(), words::bankhesabExpense());
  // Ends the select here, as one left open may hold a read lock while the saves below write.
  q.finish();

  // The same cheque spent again, as a second computer would after the first
  // save: refused inside the transaction, nothing written.
  {
    const auto before = books::snapshot(db());
    const double journalRows = scalar(QStringLiteral("SELECT count(*) FROM sandoogh"));
    ScriptedMessages m;
    // The request still holds the cheque as it was when open, so the refusal has to come from the
    // status stored in the database.
    EXPECT_FALSE(save(r));
    // The message names the cheque by bank and number and then gives the status that blocks it.
    EXPECT_TRUE(m.wasShown(exptext::chequeCannotBeSpent() + QStringLiteral("صادرات 7788\r") +
                           exptext::chequeAlreadyLead() + words::chequeSpent() + exptext::chequeAlreadyTail()))
        << m.last().toStdString();
    EXPECT_EQ(books::snapshot(db()), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sandoogh")), journalRows);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM hazineh")), 1);
  }

  // An income whose cheque went on to pay this expense cannot be deleted.
  {
    // On a received document the cheque line stands for a cheque taken in, which can then be spent
    // like any other received cheque.
    ExpenseSaveRequest income = request(words::received(), 300);
    ownChequeLine(income.settlement, ownCheque(300));
    const auto in = save(income);
    ASSERT_TRUE(in);
    // The save returns the document's code but not the cheque's, so it is looked up through
    // fakcode.
    const qint64 received = scalar(QStringLiteral("SELECT code FROM checkk WHERE fakcode=?"), {in->code});
    ExpenseSaveRequest pay = request(words::paid(), 300);
    spentCheque(pay.settlement, spent(received, 300));
    ASSERT_TRUE(save(pay));
    ScriptedMessages m;
    m.expect(exptext::deleteQuestion(), MR_YES);
    // Deleting the income would remove a cheque that the second expense was paid with, so the
    // delete is refused as a whole.
    EXPECT_EQ(deleteExpenseRows(ctx(), {*readExpense(db(), in->code)}).deleted, 0);
    EXPECT_TRUE(m.wasShown(exptext::chequesMovedOn()));
    EXPECT_FALSE(m.wasShown(exptext::deleteDone()));
  }

  ScriptedMessages m;
  m.expect(exptext::deleteQuestion(), MR_YES);
  // The first expense can still be deleted, since nothing was built on it. Its cheque was received
  // earlier, so its record stays and goes back to open, with faknum and bankhesab cleared, ready
  // to be spent again.
  EXPECT_EQ(deleteExpenseRows(ctx(), {*readExpense(db(), saved->code)}).deleted, 1);
  QSqlQuery back = db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {cheque});
  ASSERT_TRUE(back.next());
  EXPECT_EQ(back.value(0).toString(), words::chequeNotPassed());
  EXPECT_EQ(back.value(1).toLongLong(), 0);
  EXPECT_EQ(back.value(2).toString(), QString());
}

TEST_P(ExpenseEntryTest, RefusalsBeforeTheSaveWriteNothing) {
  // One way to spoil a valid request, with the message and the check result it should lead to.
  // Unsettled is kept apart from the other refusals.
  struct Case {
    const char* name;
    std::function<void(ExpenseSaveRequest&)> change;
    QString message;
    ExpenseCheck check;
  };
  // Each change is applied to an expense of 1000 already settled by 1000 in cash. The first case
  // leaves 0.001 open and the second settles 1001; both have to fail, so neither side of the
  // amount is tolerated.
  const QList<Case> cases = {
      {"a remainder of 0.001", [](ExpenseSaveRequest& r) { r.settlement.lines.clear(); cash(r.settlement, 999.999); }, exptext::wholeMustBeSettled(),
       ExpenseCheck::Unsettled},
      {"settled beyond the amount", [](ExpenseSaveRequest& r) { cash(r.settlement, 1); },
       exptext::wholeMustBeSettled(), ExpenseCheck::Unsettled},
      {"a line on the document's own person, which an expense has not",
       [](ExpenseSaveRequest& r) {
         // 900 and 100 would make the full 1000, but a k line does not count for an expense, so
         // 100 stays open.
         r.settlement.lines.clear();
         cash(r.settlement, 900);
         r.settlement.lines << SettlementLine{QLatin1Char('k'), QStringLiteral("100"), QString()};
       },
       exptext::wholeMustBeSettled(), ExpenseCheck::Unsettled},
      {"row discounts", [](ExpenseSaveRequest& r) { r.document.kind = words::expenseRowDiscount(); },
       exptext::rowDiscountRefused(), ExpenseCheck::Refused},
      {"no type", [](ExpenseSaveRequest& r) { r.document.kind.clear(); }, exptext::noTypeChosen(),
       ExpenseCheck::Refused},
      {"a change without the right",
       [](ExpenseSaveRequest& r) {
         // The login changes the shared session, and the loop restores the administrator after
         // each case. The refusal must be about the missing right, although no stored document is
         // set up for the code -1.
         r.change = ExpenseChange{-1, false, std::nullopt};
         Rights rights = noRights();
         Session::instance().logIn(QStringLiteral("clerk"), rights);
       },
       sessiontext::changeDeleteRefused(), ExpenseCheck::Refused},
  };
  const auto before = books::snapshot(db());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpenseSaveRequest r = request(words::paid(), 1000);
    cash(r.settlement, 1000);
    c.change(r);
    ScriptedMessages m;
    // Starts as Passed, so a refusal that forgot to set the result would be noticed.
    ExpenseCheck check = ExpenseCheck::Passed;
    EXPECT_FALSE(saveExpense(ctx(), r, exptext::expenseWord(), &check));
    EXPECT_EQ(check, c.check);
    EXPECT_EQ(m.last(), c.message);
    EXPECT_EQ(books::snapshot(db()), before);
    // SetUp posts nothing and no case may write, so the day book is still empty after every round.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sandoogh")), 0);
    Session::instance().logIn(sessiontext::administrator(), fullRights());
  }
  // Fractions that add up to the amount settle it.
  ExpenseSaveRequest r = request(words::paid(), 0.3);
  // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3. The settled check has to accept this
  // while still refusing the 0.001 above.
  cash(r.settlement, 0.1);
  nonCash(r.settlement, 0.2);
  EXPECT_TRUE(save(r));
}

TEST_P(ExpenseEntryTest, ChangeKeepsTheStoredDateTimeUnderANewCodeWithItsReversal) {
  ExpenseSaveRequest first = request(words::paid(), 1000);
  cash(first.settlement, 600);
  onAccount(first.settlement, kPerson, 400);
  const auto saved = save(first);
  ASSERT_TRUE(saved);
  // Another document stands between; the change must use its own row.
  ExpenseSaveRequest other = request(words::paid(), 50);
  cash(other.settlement, 50);
  // Gives the stored document an older date-time than the one its save chose, so keeping it can be
  // told apart from stamping it anew.
  db().exec(planted, QStringLiteral("UPDATE hazineh SET tarikh=? WHERE code=?"), {QStringLiteral("1403/01/05-08:00:00"), saved->code});
  ASSERT_TRUE(save(other));

  // Taken after the other document is saved, so the rows checked below belong to the change alone.
  const qint64 key = lastJournalKey();
  ExpenseSaveRequest change = request(words::paid(), 700);
  cash(change.settlement, 700);
  // The code in the change is what turns a save into the replacement of a stored document.
  change.change = ExpenseChange{saved->code, false, std::nullopt};
  change.entryDate = QStringLiteral("1403/01/05-08:00:00");
  const auto changed = save(change);
  ASSERT_TRUE(changed);
  // The old document is removed and the new one stored under another code, so a caller that keeps
  // the old code finds nothing.
  EXPECT_NE(changed->code, saved->code);
  EXPECT_EQ(changed->dateTime, QStringLiteral("1403/01/05-08:00:00"));
  EXPECT_FALSE(readExpense(db(), saved->code));
  EXPECT_EQ(readExpense(db(), changed->code)->tarikh, QStringLiteral("1403/01/05-08:00:00"));
  QStringList amal;
  QList<double> amounts;
  for (const StoredJournalRow& j : journalAfter(key)) {
    amal << j.amal;
    amounts << j.amount;
  }
  // Reversal and new posting are both marked as a change, neither as a delete or an addition:
  // three rows for the old document and two for the new.
  EXPECT_EQ(amal, QStringList(5, words::opChange()));
  // First the old document turned round, -1000, 600 and 400, and then the new one, 700 for the
  // expense and -700 from cash.
  EXPECT_EQ(amounts, (QList<double>{-1000, 600, 400, 700, -700}));
  // The 400 on account is given back and the new settlement has no such part, so both the balance
  // and the ledger row are gone.
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ashkhas")), 0);
  // The changed document and the other one both stand, so the books do not sum to 0; the balances
  // are compared with their rows instead.
  books::expectBooksBalanced(db());
}

TEST_P(ExpenseEntryTest, ChangeRefusedByTheStoredDocumentWritesNothing) {
  ExpenseSaveRequest first = request(words::received(), 300);
  ownChequeLine(first.settlement, ownCheque(300));
  const auto saved = save(first);
  ASSERT_TRUE(saved);
  // Moves the received cheque on as a later step would. The snapshot is taken after this, so it
  // holds the state the refused change must leave as it was.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE fakcode=?"), {words::chequePassed(), saved->code});
  const auto before = books::snapshot(db());
  const double journalRows = scalar(QStringLiteral("SELECT count(*) FROM sandoogh"));

  ExpenseSaveRequest change = request(words::received(), 300);
  // The new settlement is complete, 300 against 300, so the refusal can come from the stored
  // document alone.
  cash(change.settlement, 300);
  change.change = ExpenseChange{saved->code, false, std::nullopt};
  ScriptedMessages m;
  EXPECT_FALSE(save(change));
  EXPECT_EQ(m.last(), exptext::chequesMovedOn());
  EXPECT_EQ(books::snapshot(db()), before);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sandoogh")), journalRows);
  EXPECT_TRUE(readExpense(db(), saved->code));
}

// One document with seven kinds of part: 100 + 100 + 200 + 100 + 300 + 500 + 200 = 1500. The
// voucher counts with its final 500, its face of 400 raised by 25%.
TEST_P(ExpenseEntryTest, StoredDocumentReadsBackIntoItsValues) {
  const qint64 cheque = addReceivedCheque(100);
  ExpenseSaveRequest r = request(words::paid(), 1500);
  cash(r.settlement, 100);
  nonCash(r.settlement, 100);
  ownChequeLine(r.settlement, ownCheque(200));
  spentCheque(r.settlement, spent(cheque, 100));
  transfer(r.settlement, formcheckh{QStringLiteral("1403/02/10"), books::bankName(), QStringLiteral("88"), QString(),
                                    QStringLiteral("123-456"), QStringLiteral("300")});
  voucher(r.settlement, bons{QStringLiteral("400"), QStringLiteral("25"), QStringLiteral("500")});
  onAccount(r.settlement, kPerson, 200);
  const auto saved = save(r);
  ASSERT_TRUE(saved);

  const QString currency = QStringLiteral("ریال");
  const auto stored = loadStoredExpense(db(), saved->code, currency);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->document.kind, kType);
  EXPECT_EQ(stored->document.direction, words::paid());
  EXPECT_DOUBLE_EQ(stored->document.amount, 1500);
  EXPECT_EQ(stored->document.sharh, kSharh);
  const SettlementValues& v = stored->settlement;
  // Cheques, transfers and vouchers come back field for field equal to what was entered. For the
  // spent cheque, the code of its record is what has to survive.
  EXPECT_EQ(v.parts.cheques, r.settlement.parts.cheques);
  ASSERT_EQ(v.parts.spentCheques.size(), 1);
  EXPECT_EQ(v.parts.spentCheques[0].shoomarehhesab, QString::number(cheque));
  EXPECT_EQ(v.parts.transfers, r.settlement.parts.transfers);
  EXPECT_EQ(v.parts.vouchers, r.settlement.parts.vouchers);
  // The lines as the entry window shows them, each numbered line on its part.
  QStringList captions;
  for (const SettlementLine& l : v.lines) captions << l.caption() + QLatin1Char(':') + l.amount + QLatin1Char(':') + l.description;
  // The lines come back in a fixed order of kinds, not the order of entry: the transfer was added
  // after the spent cheque but stands before it. The descriptions were empty at the save and are
  // built while reading.
  EXPECT_EQ(captions,
            (QStringList{QStringLiteral("n:100:نقد"), QStringLiteral("g:100:غیر نقدی"),
                         QStringLiteral("c1:200:") + storedChequeLineText(v.parts.cheques[0]),
                         QStringLiteral("v1:300:") + storedTransferLineText(v.parts.transfers[0]),
                         QStringLiteral("j1:100:") + storedSpentChequeLineText(v.parts.spentCheques[0]),
                         QStringLiteral("b1:500:") + storedVoucherLineText(v.parts.vouchers[0], currency),
                         QStringLiteral("s") + kPerson + QStringLiteral(":200:به حساب ") + kPerson}));
  EXPECT_EQ(stored->ledgerKind, QStringLiteral("z"));
  EXPECT_TRUE(stored->viewOnlyReason.isEmpty());
  // With the flag set the lines come to the whole amount; without it the sum is 100 lower.
  EXPECT_DOUBLE_EQ(expenseSettledAmount(v, true), 1500);
  EXPECT_DOUBLE_EQ(expenseSettledAmount(v, false), 1400);

  // Transfers are stored in the same cheque table under a status of their own, so they are left
  // out and the own cheque is marked as passed. A document with such a cheque still loads, but
  // with a reason why it can just be viewed.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE fakcode=? AND status<>?"),
            {words::chequePassed(), saved->code, words::chequeTransfer()});
  EXPECT_EQ(loadStoredExpense(db(), saved->code, currency)->viewOnlyReason, exptext::chequesMovedOnForChange());
  // An unknown code gives an empty result, not an empty document.
  EXPECT_FALSE(loadStoredExpense(db(), -987654, currency));
}

// Runs each of the parameterised tests above once per database engine.
INSTANTIATE_ENGINES(ExpenseEntryTest);

}  // namespace
