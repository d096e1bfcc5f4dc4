// The register's commands on both engines: each status change and delete with
// its cheque row, money and journal rows, and its reversal back to where the
// books started; the run's questions, re-read, failing rows and summary.

#include <gtest/gtest.h>

#include <functional>

#include "banking/cheque_actions.h"
#include "banking/cheque_fixture.h"
#include "banking/cheque_texts.h"
#include "books/books_fixture.h"
#include "books/cash_box.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Printed through QString::arg this becomes "1000", so the expected journal strings end in 1000 or
// -1000.
constexpr double A = 1000;

// Measures an action by difference: a test takes a snapshot and a journal mark, calls act(), then
// compares moved() and journalSince() with what it expects. spentCheque() and paidTransfer() build
// starting states directly from rows, without going through the register's commands.
class ChequeActionsTest : public ChequeTest {
 protected:
  // Must be read before the action whose rows are wanted. An empty journal gives 0, which still
  // works as a mark because journalSince() asks for keys greater than it.
  qint64 lastJournalKey() { return db().scalar(QStringLiteral("SELECT COALESCE(max(keylid),0) FROM sandoogh")).toLongLong(); }
  // "amal nov karkard amount" of each journal row after `mark`, in order.
  QStringList journalSince(qint64 mark) {
    QStringList rows;
    // Ordering by key keeps the rows in the order they were written, so the tests check the
    // sequence of a pair as well as its contents.
    QSqlQuery q = db().query(
        QStringLiteral("SELECT amal,nov,karkard,Bestankar_bdehkar FROM sandoogh WHERE keylid>? ORDER BY keylid"), {mark});
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 %4")
                  .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                  .arg(q.value(3).toDouble());
    return rows;
  }
  // What moved between two snapshots: balances, cash, banks and ledger sums.
  QMap<QString, double> moved(const QMap<QString, double>& before, const QMap<QString, double>& after) {
    QMap<QString, double> d;
    for (auto it = after.begin(); it != after.end(); ++it) {
      // This loop passes over these two prefixes, so a change under them need not be listed in a
      // case's `moved` map.
      if (it.key().startsWith(QLatin1String("book:")) || it.key().startsWith(QLatin1String("rows:"))) continue;
      // A key absent from `before` reads as 0, so a balance that first appears at 1000 counts as a
      // move of 1000.
      const double delta = it.value() - before.value(it.key());
      if (delta != 0) d.insert(it.key(), delta);
    }
    // The first loop cannot see keys that vanished. One that stood at 1000 and is gone afterwards
    // is entered here as -1000, while one that stood at 0 is no movement.
    for (auto it = before.begin(); it != before.end(); ++it)
      if (!after.contains(it.key()) && it.value() != 0 && !it.key().startsWith(QLatin1String("book:")))
        d.insert(it.key(), -it.value());
    return d;
  }
  // Runs one action on one cheque, read again at the call so that the row handed over is current.
  // An empty `menuBank` means that no bank came from the menu, which leaves the action to the
  // cheque's own bank or to `chooseBank`.
  ChequeActionResult act(ChequeAction action, qint64 code, const QString& menuBank = QString(),
                         const std::function<std::optional<QString>(const ChequeRecord&)>& chooseBank = {}) {
    ChequeActionRequest r;
    r.action = action;
    r.bankFromMenu = !menuBank.isEmpty();
    r.bank = menuBank;
    ChequeActionHooks hooks;
    hooks.chooseBank = chooseBank;
    return runChequeAction(ctx(), r, {{cheque(code), 2}}, hooks);
  }

  // A received cheque of Ali spent on `payee`'s account (the "j" row in the
  // payee's book), as a statement's spend writes it.
  qint64 spentCheque(const QString& payee, const QString& ledgerTable, qint64 faknum = 0) {
    // Starts as an ordinary received cheque posted for Ali, so his own entries stay in place. The
    // steps below add the second half, the spending on `payee`.
    const qint64 code = postCheque(false, A);
    // The spending is marked on the cheque row itself: `bankhesab` now holds the payee's name
    // instead of a bank. A `faknum` other than 0 ties the cheque to an invoice, and the refusal
    // test passes 5 to have the return to open turned down.
    db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab=?, faknum=? WHERE code=?"),
              {words::chequeSpent(), payee, faknum, code});
    LedgerRow j;
    // Links the payee's ledger row to the cheque by its code.
    j.fchcode = code;
    j.kind = words::entrySpentCheque();
    j.esmcode = payee;
    j.sharh = QStringLiteral("خرج چك");
    j.amount = A;
    TestTransaction tx(db());
    insertLedgerRow(db(), ledgerTable, testMoment(books::dateTime()), j);
    // The balance table's name is the ledger table's with an "m" in front, so the same code serves
    // persons and the capital book. Ledger row and balance move by the same 1000 in one
    // transaction; with one of them alone the books would not balance.
    updateBalance(db(), QLatin1Char('m') + ledgerTable, payee, A, testMoment(books::dateTime()));
    tx.commit();
    return code;
  }
  // A transfer paid to Ali from the cash box (empty bank) or a bank account.
  qint64 paidTransfer(const QString& bank) {
    // Writes the whole transfer in one transaction: the cheque row, Ali's ledger row and balance,
    // the money taken out and its journal row. Each is needed because deleting the transfer is
    // later checked against all of these amounts.
    ChequeRow r;
    r.esmcode = kAli;
    r.kind = words::paid();
    r.shoomarehch = QStringLiteral("71");
    r.bank = bank;
    r.tarikh = kToday;
    r.mablaghch = A;
    r.status = words::chequeTransfer();
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(books::dateTime()), r).toLongLong();
    LedgerRow l;
    l.fchcode = code;
    // The entry kind has to agree with the source of the money, which is chosen by the same
    // empty-bank test further down.
    l.kind = bank.isEmpty() ? words::entryTransferFromCash() : words::entryTransferFromBank();
    l.esmcode = kAli;
    l.amount = A;
    insertLedgerRow(db(), words::ledgerPersons(), testMoment(books::dateTime()), l);
    updateBalance(db(), QStringLiteral("mashkhas"), kAli, A, testMoment(books::dateTime()));
    // Ali's side rises by 1000 while the source falls by 1000. Deleting the transfer must turn
    // both around: -1000 on Ali's balance and ledger, +1000 in the cash box or the bank.
    if (bank.isEmpty()) {
      addCashBalance(db(), -A);
      insertCashRow(db(), testMoment(books::dateTime()), {words::opAdd(), QString(), -A, words::bookCash(), words::paid(), kUserName(), {}});
    } else {
      db().exec(planted, QStringLiteral("UPDATE bank SET moojodi=moojodi-? WHERE Esmbank=?"), {A, bank});
      // Unlike the cash row, this one carries the bank's name in its last field, so the journal
      // tells which account paid.
      insertCashRow(db(), testMoment(books::dateTime()), {words::opAdd(), QString(), -A, words::bookBank(), words::paid(), kUserName(), bank});
    }
    tx.commit();
    return code;
  }
  static QString kUserName() { return sessiontext::administrator(); }
};

// One action and the state expected right after it. The cases fill it by position, so the order of
// the fields matters.
struct Step {
  ChequeAction action;
  QString menuBank;  // the bank of the menu item, or empty
  QString status;  // the cheque's status afterwards; empty: the row is gone
  // Compared while the cheque row still exists; a step that deletes the row leaves it empty and it
  // is not looked at.
  QString bankhesab;
  QMap<QString, double> moved;  // balances, cash, banks and ledgers that moved
  // The complete list of rows the step adds, in written order. Empty means the step must add none,
  // as with a deposit, which moves no money.
  QStringList journal;  // "amal nov karkard amount"
};

struct Case {
  const char* name;
  // Called inside the loop just before its own case, and returns the code of the cheque to act on.
  // It is a std::function so that a case can capture the fixture.
  std::function<qint64()> setup;
  Step action;
  std::optional<Step> reversal;  // back to where the setup left the books
};

// The cases share one database and leave their rows behind, so the expectations are differences
// and not absolute balances.
TEST_P(ChequeActionsTest, EachActionAndItsReversal) {
  ScriptedMessages messages;
  const QString add = words::opAdd(), del = words::opDelete();
  const QString received = words::received(), paid = words::paid(), none = words::noDirection();
  // Must format exactly as journalSince() does, since the two are compared as plain strings.
  auto row = [](const QString& amal, const QString& nov, const QString& karkard, double amount) {
    return QStringLiteral("%1 %2 %3 %4").arg(amal, nov, karkard).arg(amount);
  };
  // A person's stored balance and the sum of his ledger rows are separate snapshot entries. Where
  // a case moves a person, both must move by the same amount.
  const QString person = QStringLiteral("person:") + kAli, ledger = QStringLiteral("ledger:") + kAli;
  const QString cashKey = QStringLiteral("cash:1");
  const QString mellat = QStringLiteral("bank:") + kMellat, melli = QStringLiteral("bank:") + kMelli;
  const QString open = words::chequeNotPassed();
  auto receivedCheque = [this] { return postCheque(false, A); };
  auto paidCheque = [this] { return postCheque(true, A); };

  // Each expected journal pair nets to zero: a cash pass writes +1000 for the cash book and -1000
  // for the cheque book. Taking a received cheque back to open writes delete rows with the signs
  // turned, while taking a paid one back writes further add rows. With deletes in place of those
  // adds, the paid cases would fail.
  const std::vector<Case> cases = {
      {"cash pass",
       receivedCheque,
       {ChequeAction::CashPass, {}, words::chequeCashPassed(), words::bankhesabCashBox(), {{cashKey, A}},
        {row(add, words::bookCash(), received, A), row(add, words::bookCheque(), received, -A)}},
       Step{ChequeAction::ReceivedBackToOpen, {}, open, {}, {{cashKey, -A}},
            {row(del, words::bookCheque(), received, A), row(del, words::bookCash(), received, -A)}}},
      {"deposit in a bank of the menu",
       receivedCheque,
       {ChequeAction::Deposit, kMellat, words::chequeDeposited(), kMellat, {}, {}},
       Step{ChequeAction::ReceivedBackToOpen, {}, open, {}, {}, {}}},
      {"deposit and pass in a bank of the menu",
       receivedCheque,
       {ChequeAction::Pass, kMelli, words::chequePassed(), kMelli, {{melli, A}},
        {row(add, words::bookBank(), received, A), row(add, words::bookCheque(), received, -A)}},
       Step{ChequeAction::ReceivedBackToOpen, {}, open, {}, {{melli, -A}},
            {row(del, words::bookCheque(), received, A), row(del, words::bookBank(), received, -A)}}},
      {"pass of a deposited cheque",
       [this] {
         const qint64 code = postCheque(false, A);
         {
           // The inner scope ends the deposit's transaction before the action opens its own. The
           // pass that follows names no menu bank, so its 1000 has to reach Mellat, the bank set
           // by this deposit.
           TestTransaction tx(db());
           depositCheque(db(), cheque(code), kMellat);
           tx.commit();
         }
         return code;
       },
       {ChequeAction::Pass, {}, words::chequePassed(), kMellat, {{mellat, A}},
        {row(add, words::bookBank(), received, A), row(add, words::bookCheque(), received, -A)}},
       Step{ChequeAction::ReceivedBackToOpen, {}, open, {}, {{mellat, -A}},
            {row(del, words::bookCheque(), received, A), row(del, words::bookBank(), received, -A)}}},
      {"pass of a paid cheque",
       paidCheque,
       {ChequeAction::PaidPass, {}, words::chequePassed(), kMellat, {{mellat, -A}},
        {row(add, words::bookBank(), paid, -A), row(add, words::bookCheque(), paid, A)}},
       Step{ChequeAction::PaidBackToOpen, {}, open, {}, {{mellat, A}},
            {row(add, words::bookCheque(), paid, -A), row(add, words::bookBank(), received, A)}}},
      {"void",
       paidCheque,
       {ChequeAction::Void, {}, words::chequeVoid(), {}, {{person, -A}, {ledger, -A}},
        {row(add, words::bookPersons(), none, -A), row(add, words::bookCheque(), paid, A)}},
       Step{ChequeAction::PaidBackToOpen, {}, open, {}, {{person, A}, {ledger, A}},
            {row(add, words::bookCheque(), paid, -A), row(add, words::bookPersons(), none, A)}}},
      {"delete an open received cheque",
       receivedCheque,
       {ChequeAction::DeleteCheque, {}, {}, {}, {{person, A}, {ledger, A}},
        {row(del, words::bookPersons(), none, A), row(del, words::bookCheque(), received, -A)}},
       std::nullopt},
      {"delete an open paid cheque",
       paidCheque,
       {ChequeAction::DeleteCheque, {}, {}, {}, {{person, -A}, {ledger, -A}},
        {row(del, words::bookPersons(), none, -A), row(del, words::bookCheque(), paid, A)}},
       std::nullopt},
      {"back to open of a cheque spent on a person",
       [this] { return spentCheque(kReza, words::ledgerPersons()); },
       {ChequeAction::ReceivedBackToOpen, {}, open, {},
        {{QStringLiteral("person:") + kReza, -A}, {QStringLiteral("ledger:") + kReza, -A}},
        {row(del, words::bookCheque(), paid, A), row(del, words::bookPersons(), none, -A)}},
       std::nullopt},
      {"back to open of a cheque spent on a person of the capital book",
       [this] { return spentCheque(kPartner, words::ledgerCapital()); },
       {ChequeAction::ReceivedBackToOpen, {}, open, {}, {{QStringLiteral("capital:") + kPartner, -A}},
        {row(del, words::bookCheque(), paid, A), row(del, words::bookCapital(), none, -A)}},
       std::nullopt},
      {"delete a received transfer",
       [this] {
         // Deleting this transfer must take 1000 out of Mellat and add 1000 to both Ali's balance
         // and his ledger.
         TransferEntry e;
         e.person = kAli;
         e.date = kToday;
         e.bank = kMellat;
         e.number = QStringLiteral("9");
         e.amount = A;
         const PostingMoment now = testMoment(books::dateTime());
         TestTransaction tx(db());
         const qint64 code = postReceivedTransfer(ctx(), e, words::opAdd(), now, now, kToday);
         tx.commit();
         return code;
       },
       {ChequeAction::DeleteReceivedTransfer, {}, {}, {}, {{person, A}, {ledger, A}, {mellat, -A}},
        {row(del, words::bookBank(), received, -A), row(del, words::bookPersons(), none, A)}},
       std::nullopt},
      {"delete a transfer paid from the cash box",
       [this] { return paidTransfer(QString()); },
       {ChequeAction::DeletePaidTransfer, {}, {}, {}, {{person, -A}, {ledger, -A}, {cashKey, A}},
        {row(del, words::bookCash(), paid, A), row(del, words::bookPersons(), none, -A)}},
       std::nullopt},
      {"delete a transfer paid from a bank",
       [this] { return paidTransfer(kMellat); },
       {ChequeAction::DeletePaidTransfer, {}, {}, {}, {{person, -A}, {ledger, -A}, {mellat, A}},
        {row(del, words::bookBank(), received, A), row(del, words::bookPersons(), none, -A)}},
       std::nullopt},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 code = c.setup();
    // Taken after the setup, so the setup's own postings do not count as movement when the case is
    // compared with its end.
    const auto start = books::snapshot(db());
    // Used for the action and again for its reversal. Each call takes its own snapshot and mark,
    // so the reversal is measured from where the action left the books.
    auto run = [&](const Step& s) {
      const auto before = books::snapshot(db());
      const qint64 mark = lastJournalKey();
      // The answer has to be scripted before the action runs. The text is built from the cheque as
      // it stands now, because the previous step may have changed its row.
      messages.expect(chequeLine(cheque(code)), MR_YES);
      const ChequeActionResult r = act(s.action, code, s.menuBank);
      EXPECT_EQ(r.done, 1);
      const std::optional<ChequeRecord> now = readCheque(db(), QStringLiteral("checkk"), code);
      if (s.status.isEmpty()) {
        EXPECT_FALSE(now.has_value());
        // A deleted cheque or transfer must take its own ledger rows with it. The list of kinds is
        // shared by the delete cases, whether they remove a cheque or a transfer.
        EXPECT_EQ(count(QStringLiteral("ashkhas"), QStringLiteral("fchcode=? AND kind IN ('c','h','v','l')"), {code}), 0);
      } else {
        // ASSERT guards the dereferences below. Inside a lambda it leaves just the lambda, so the
        // outer loop goes on.
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(now->status, s.status);
        EXPECT_EQ(now->bankhesab, s.bankhesab);
      }
      // The maps must be equal in full, so a movement the case did not list fails the test just as
      // a missing one does.
      EXPECT_EQ(moved(before, books::snapshot(db())), s.moved);
      EXPECT_EQ(journalSince(mark), s.journal);
      books::expectBooksBalanced(db());
    };
    run(c.action);
    if (c.reversal) {
      run(*c.reversal);
      auto end = books::snapshot(db());
      // Action and reversal must cancel out, for example +1000 and then -1000 in the cash box,
      // which leaves an empty map.
      EXPECT_EQ(moved(start, end), (QMap<QString, double>{}));
    }
  }
}

TEST_P(ChequeActionsTest, VoidThenBackToOpenLeavesFourAddRowsAndTheLedgerRow) {
  ScriptedMessages messages;
  const qint64 code = postCheque(true, A);
  const qint64 mark = lastJournalKey();
  messages.expect(QStringLiteral("باطل شود؟"), MR_YES);
  act(ChequeAction::Void, code);
  // Voiding removes the cheque's ledger row, so the row found after the reopening below is a newly
  // written one.
  EXPECT_EQ(count(QStringLiteral("ashkhas"), QStringLiteral("fchcode=? AND kind='c'"), {code}), 0);
  messages.expect(QStringLiteral("تغییر پیدا كند؟"), MR_YES);
  act(ChequeAction::PaidBackToOpen, code);
  // Two rows come from the void and two from the reopening. Counting add rows after the mark shows
  // that the reopening adds to the journal and does not remove the void's pair.
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("keylid>? AND amal=?"), {mark, words::opAdd()}), 4);
  QSqlQuery q = db().query(QStringLiteral("SELECT mondehf, sharh FROM ashkhas WHERE fchcode=? AND kind='c'"), {code});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toDouble(), A);
  // The description is composed again on reopening, with the bank, the amount and the date in it,
  // since the row that held the earlier text was deleted.
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("پرداخت چك-ملت-1000-1403/02/10"));
  // Ali's balance goes from 1000 at posting to 0 at the void and back to 1000.
  EXPECT_EQ(balance(kAli), A);
}

// Compares complete snapshots and not moved(), so the entries which moved() passes over must stay
// unchanged too.
TEST_P(ChequeActionsTest, RefusalsWriteNothing) {
  ScriptedMessages messages;
  struct Case {
    const char* name;
    std::function<qint64()> setup;
    ChequeAction action;
    QString message;
  };
  // Each setup brings about one condition that blocks its action. The first two cheques fall due
  // on 1403/02/11, one day after the posting day of 1403/02/10, which is the nearest date that
  // must be refused.
  const std::vector<Case> cases = {
      {"pass due after today", [&] { return postCheque(false, A, kAli, QStringLiteral("1403/02/11")); },
       ChequeAction::Pass, chqtext::notDueYet()},
      {"paid pass due after today", [&] { return postCheque(true, A, kAli, QStringLiteral("1403/02/11")); },
       ChequeAction::PaidPass, chqtext::notDueYet()},
      {"cash pass of a spent cheque", [&] { return spentCheque(kReza, words::ledgerPersons()); }, ChequeAction::CashPass,
       chqtext::reasonSpent()},
      {"back to open of a cheque an invoice spent", [&] { return spentCheque(kReza, words::ledgerPersons(), 5); },
       ChequeAction::ReceivedBackToOpen, chqtext::changeThroughDocuments()},
      {"void of an invoice's cheque",
       [&] {
         const qint64 code = addRow(words::paid(), words::chequeNotPassed(), A);
         // A `fakcode` other than 0 ties the cheque to a document, so this void must be refused
         // with the text about documents. The next case adds the same kind of row without it and
         // must get a different reason.
         db().exec(planted, QStringLiteral("UPDATE checkk SET fakcode=7 WHERE code=?"), {code});
         return code;
       },
       ChequeAction::Void, chqtext::voidThroughDocuments()},
      {"void of a cheque whose ledger row was archived", [&] { return addRow(words::paid(), words::chequeNotPassed(), A); },
       ChequeAction::Void, chqtext::archivedOnPersons()},
      {"delete of a passed cheque",
       [&] {
         const qint64 code = postCheque(true, A);
         // Changes the status and nothing else, so the refusal has to come from the status and not
         // from money that moved.
         db().exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE code=?"), {words::chequePassed(), code});
         return code;
       },
       ChequeAction::DeleteCheque, chqtext::deleteNotOpen()},
      {"delete of a settlement's transfer", [&] {
         const qint64 code = addRow(words::received(), words::chequeTransfer(), A);
         db().exec(planted, QStringLiteral("UPDATE checkk SET fakcode=9 WHERE code=?"), {code});
         return code;
       },
       ChequeAction::DeleteReceivedTransfer, chqtext::transferOfDocument()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 code = c.setup();
    const auto before = books::snapshot(db());
    const QString status = cheque(code).status;
    // Drops the messages of earlier cases. No answer is scripted, and the first message shown must
    // already be the refusal.
    messages.clear();
    const ChequeActionResult r = act(c.action, code);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(r.refused, 1);
    // Has to stop the test on an empty list, because first() below needs an element.
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.shown().first().contains(c.message)) << messages.shown().first().toStdString();
    EXPECT_EQ(books::snapshot(db()), before);
    EXPECT_EQ(cheque(code).status, status);
  }
}

TEST_P(ChequeActionsTest, RowByRowQuestionsReReadFailuresAndSummary) {
  ScriptedMessages messages;
  // The amounts differ so that a scripted "-100-" matches the question about one cheque and no
  // other.
  const qint64 a = postCheque(false, 100), b = postCheque(false, 200), c = postCheque(false, 300);
  auto rows = [&](const QList<qint64>& codes) {
    QList<ChequeActionRow> list;
    int n = 1;
    // The counter is raised before use, so the first row gets number 2, as in act().
    for (qint64 code : codes) list << ChequeActionRow{cheque(code), ++n};
    return list;
  };
  ChequeActionRequest cashPass{ChequeAction::CashPass, false, QString(), false};

  // No for the first, All for the second: the third is done without asking.
  messages.expect(QStringLiteral("-100-"), MR_NO);
  messages.expect(QStringLiteral("-200-"), MR_ALL);
  int steps = 0;
  ChequeActionResult r = runChequeAction(ctx(), cashPass, rows({a, b, c}),
                                         {{}, [&](int n) { steps = n; return true; }, {}});
  EXPECT_EQ(r.done, 2);
  // The progress hook reaches 3 although 2 cheques were passed: a row answered with No still
  // counts as a step.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(cheque(a).status, words::chequeNotPassed());
  EXPECT_EQ(cheque(c).status, words::chequeCashPassed());
  EXPECT_EQ(messages.last(), chqtext::actionDone());

  // Cancel stops the run at once; nothing was done, so nothing is reported done.
  const qint64 d = postCheque(false, 400), e = postCheque(false, 500);
  messages.clear();
  messages.expect(QStringLiteral("-400-"), MR_CANCEL);
  r = runChequeAction(ctx(), cashPass, rows({d, e}));
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.done, 0);
  // The one message is the question itself, so a run that ends with nothing done shows no closing
  // summary.
  EXPECT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(cheque(e).status, words::chequeNotPassed());

  // A row another user deposited meanwhile is read again and left.
  QList<ChequeActionRow> listed = rows({d, e});
  {
    // Comes after `listed` was filled, so the list still holds this cheque as open while the
    // database has it deposited. The answer is Yes for both rows, so the changed one is stopped by
    // the fresh read and not by the user.
    TestTransaction tx(db());
    depositCheque(db(), cheque(d), kMellat);
    tx.commit();
  }
  messages.clear();
  messages.expect(QStringLiteral("-400-"), MR_YES);
  messages.expect(QStringLiteral("-500-"), MR_YES);
  r = runChequeAction(ctx(), cashPass, listed);
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(r.refused, 1);
  EXPECT_TRUE(messages.wasShown(chqtext::rowChanged()));
  EXPECT_EQ(cheque(d).status, words::chequeDeposited());
  // The counts stand for done, refused and failed, here 1, 1 and 0. They are added when some row
  // was not carried out; the first run above, with no refusal or failure, ended with the plain
  // text.
  EXPECT_EQ(messages.last(), chqtext::actionDone() + QLatin1Char('\r') + chqtext::actionCounts(1, 1, 0));

  // A failing row rolls back alone: this paid cheque's bank account is gone.
  const qint64 lost = postCheque(true, 600);
  // Names a bank that has no account, so the pass finds no balance to change.
  db().exec(planted, QStringLiteral("UPDATE checkk SET bank=? WHERE code=?"), {QStringLiteral("بانک بسته"), lost});
  const qint64 fine = postCheque(true, 700);
  const double mellatBefore = bank(kMellat);
  messages.clear();
  // All is given on the row that fails, and it must still hold for the next row, which has no
  // scripted answer of its own.
  messages.expect(QStringLiteral("-600-"), MR_ALL);
  r = runChequeAction(ctx(), {ChequeAction::PaidPass, false, QString(), false}, rows({lost, fine}));
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.done, 1);
  // Its bank gone is told as changed or deleted by another user, alone.
  EXPECT_TRUE(messages.shown().contains(dbtext::rowChangedOrDeleted())) << messages.shown().join('\n').toStdString();
  EXPECT_FALSE(messages.wasShown(chqtext::processError()));
  EXPECT_EQ(cheque(lost).status, words::chequeNotPassed());
  EXPECT_EQ(cheque(fine).status, words::chequePassed());
  // Just the 700 of the second cheque leaves Mellat; the failed 600 must not be taken from another
  // account.
  EXPECT_EQ(bank(kMellat), mellatBefore - 700);
  EXPECT_EQ(messages.last(), chqtext::actionDone() + QLatin1Char('\r') + chqtext::actionCounts(1, 0, 1));
  books::expectBooksBalanced(db());
}

// A cheque another computer is deleting at the same moment (its deletion
// logged first): the register refuses it as changed or deleted by another
// user, as its re-read does, not as a program error; nothing is written.
TEST_P(ChequeActionsTest, AChequeDeletedElsewhereMeanwhileIsRefusedAsChanged) {
  ScriptedMessages messages;
  const qint64 code = postCheque(false, A);
  // Plants the log entry alone. The cheque row is still in `checkk`, so a fresh read finds it and
  // the refusal has to come from the deletion log.
  db().exec(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey, SKey, Extra) VALUES ('checkk', ?, '', '')"),
            {QString::number(code)});
  const auto before = books::snapshot(db());
  const qint64 mark = lastJournalKey();
  messages.expect(chqtext::deleteQuestion(), MR_YES);
  const ChequeActionResult r = act(ChequeAction::DeleteCheque, code);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(r.failed, 0);
  // Counted as refused and not as failed, which keeps it apart from a row that broke on an error.
  EXPECT_EQ(r.refused, 1);
  EXPECT_TRUE(messages.wasShown(chqtext::rowChanged() + chequeLine(cheque(code))));
  EXPECT_FALSE(messages.wasShown(chqtext::saveFailed()));
  EXPECT_EQ(books::snapshot(db()), before);
  EXPECT_TRUE(journalSince(mark).isEmpty());
}

// Several computers cash-pass the same cheque at once: it is passed once and
// the cash box moves once; the others are refused as changed by another user.
TEST_P(ChequeActionsTest, OneChequeCashPassedOnSeveralComputersAtOnceMovesOnce) {
  const qint64 code = postCheque(false, A);
  const ChequeRecord listed = cheque(code);  // as every computer's list read it
  const double cash0 = cash();
  // Four connections work from the same copy, which shows the cheque as open. Each builds its
  // context on its own connection, since ctx() would tie them to the fixture's. One must win and
  // the other three must end in refusals, making up the four.
  const RacedChange race = raceOnConnections(fresh().info(), 4, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
    const PostingContext here{conn, sessiontext::administrator(), kToday};
    cashPassCheque(here, listed, tx.check(here.nowDateTime()));
    return std::nullopt;
  });
  // Errors are gathered apart from refusals: a connection that loses the race must be told the
  // cheque changed, not end in a database error.
  ASSERT_TRUE(race.errors.isEmpty()) << race.errors.join('\n').toStdString();
  EXPECT_EQ(race.done, 1);
  ASSERT_EQ(race.refusals.size(), 3);
  for (const QString& text : race.refusals) EXPECT_EQ(text, chqtext::rowChanged() + chequeLine(listed));
  // The box rises by 1000 once; a second pass getting through would show as 2000.
  EXPECT_DOUBLE_EQ(cash(), cash0 + A);
  EXPECT_EQ(cheque(code).status, words::chequeCashPassed());
}

TEST_P(ChequeActionsTest, DepositAsksTheBankAndDeletesNeedTheRight) {
  ScriptedMessages messages;
  const qint64 a = postCheque(false, 100), b = postCheque(false, 200);
  messages.expect(QStringLiteral("-100-"), MR_YES);
  messages.expect(QStringLiteral("-200-"), MR_YES);
  int asked = 0;
  // The request names no bank, so the hook is asked once for each confirmed row. A picker closed
  // without a choice leaves that cheque open and the run still finishes the other.
  const ChequeActionResult r = runChequeAction(
      ctx(), {ChequeAction::Deposit, false, QString(), false}, {{cheque(a), 2}, {cheque(b), 3}},
      {[&](const ChequeRecord& c) -> std::optional<QString> {
         ++asked;
         if (c.code == a) return kMelli;
         return std::nullopt;  // the picker closed without OK
       },
       {},
       {}});
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(cheque(a).bankhesab, kMelli);
  EXPECT_EQ(cheque(b).status, words::chequeNotPassed());

  // The login changes the session's current user, so the calls to act() below run without rights.
  Session::instance().logIn(QStringLiteral("کاربر"), noRights());
  messages.clear();
  // `ran` is false because the whole run is turned away, which differs from a run whose rows were
  // refused one by one.
  EXPECT_FALSE(act(ChequeAction::DeleteCheque, b).ran);
  EXPECT_TRUE(messages.last().contains(QStringLiteral("امكان حذف یا تغییر دادن اطلاعات")));
  EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {b}), 1);
  // Passing needs no such right.
  messages.expect(QStringLiteral("-200-"), MR_YES);
  // The same cheque and user as in the blocked delete, so the right to delete is shown not to
  // matter for a pass.
  EXPECT_EQ(act(ChequeAction::Pass, b, kMellat).done, 1);
}

// TEST_P bodies are patterns that need parameters; this supplies the database engines, so each
// test above runs once per engine.
INSTANTIATE_ENGINES(ChequeActionsTest);

}  // namespace
