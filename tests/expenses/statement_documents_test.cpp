// The person statement's delete over every kind of entry: each entry posted
// through its own service as its dialog or document posts it, then deleted
// from the statement; afterwards the cash box, the banks, the persons'
// balances and the stock are where they started and the reversing "حذف" rows
// are in the day book.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>
#include <tuple>

#include "banking/cheque_postings.h"
#include "banking/cheque_writers.h"
#include "banking/paid_transfers.h"
#include "banking/statement_deletes.h"
#include "banking/cheque_texts.h"
#include "banking/banking_texts.h"
#include "banking/vouchers.h"
#include "invoicing/settlement_texts.h"
#include "books/cash_box.h"
#include "books/first_year_fixture.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_store.h"
#include "expenses/expense_texts.h"
#include "expenses/statement_expenses.h"
#include "foundation/db/db_texts.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/save_fixture.h"
#include "invoicing/statement_invoices.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/person_transfer.h"
#include "persons/statement_delete.h"
#include "persons/statement_lines.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// These names double as lookup keys: SetUp() inserts the persons under them, and books(),
// lastRow() and postCashInvoice() find rows by the same text. customer() is also the default
// person of book(), lastRow() and deleteFromStatement(), so an entry on the supplier must name the
// supplier at each step.
inline QString customer() { return QStringLiteral("مشتری نمونه"); }
inline QString supplier() { return QStringLiteral("تأمین کننده"); }
// Cheques and transfers carry the bank as this text, not as a code, so renaming the bank row is
// enough to make a posted transfer lose its bank.
inline QString mellat() { return QStringLiteral("ملت"); }

// What an entry may have moved.
struct Books {
  double cash = 0;
  // A sum over all bank rows, so money moved from one bank to another would not show here.
  double banks = 0;
  // The balance stored with the person, not one worked out from the ledger rows. A delete that
  // removes the row but leaves the balance is therefore caught by comparing this with ledgerRows.
  double customer = 0;
  double supplier = 0;
  // One sum over goods and services together. Opposite errors on two items would cancel out, which
  // is why some tests also read a single item through stock().
  double stock = 0;
  int ledgerRows = 0;
};

}  // namespace

// Fixture that plants two persons, a bank, a good and a service, and offers one posting helper per
// document family. A test takes a books() snapshot, posts through a helper, which returns the
// statement row read back from the ledger, passes that row to deleteFromStatement() and compares a
// second snapshot. The helpers commit, so the database carries the state from step to step; the
// only result kept in memory is `shown`, the messages of the last delete.
class StatementDocumentsTest : public FirstYearTest {
 public:
  // The base fixture goes first because everything below needs its open database. The three
  // registrations must come before any delete from the statement, since statementDeleter() finds
  // the deleter by the row's kind.
  void SetUp() override {
    FirstYearTest::SetUp();
    registerBankingStatementDeletes();
    registerInvoiceStatementDeletes();
    registerExpenseStatementDeletes();
    // The planted rows are committed before the test body runs, because the postings open
    // transactions of their own and one test also works over a second connection.
    TestTransaction tx(db());
    for (const QString& name : {customer(), supplier()}) {
      PersonRow p;
      p.esm = name;
      p.tarikh = words::defaultPersonDateTime();
      insertPerson(db(), QStringLiteral("mashkhas"), p);
    }
    insertBank(db(), QStringLiteral("bank"), mellat(), QStringLiteral("123-456"), 5000, QStringLiteral("0"));
    // Both items start with 50 units; what sets the service apart is its group,
    // words::goodsServices().
    goods = addGoods(QStringLiteral("کالا"), QStringLiteral("لوازم"));
    service = addGoods(QStringLiteral("نصب"), words::goodsServices());
    tx.commit();
  }
  // Built anew for each call on the fixture's own database. The working date is fixed at
  // 1403/02/10, so ctx().today() does not depend on the day the tests run.
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QStringLiteral("1403/02/10")}; }
  StatementBook book(const QString& person = customer()) {
    StatementBook b;
    b.person = person;
    return b;
  }
  // An SQL NULL reads as 0. Keys are read through this too and turned back into qint64, which is
  // exact for whole numbers up to 2^53.
  double number(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  // Reads everything from the database again, so two calls around an operation show exactly what
  // that operation committed.
  Books books() {
    Books b;
    b.cash = readCashBalance(db());
    b.banks = number(QStringLiteral("SELECT sum(moojodi) FROM bank"));
    b.customer = number(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {customer()});
    b.supplier = number(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {supplier()});
    // sum() over an empty table is NULL in SQL; coalesce makes it 0.
    b.stock = number(QStringLiteral("SELECT coalesce(sum(tedad), 0) FROM anbar"));
    b.ledgerRows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
    return b;
  }
  // The statement row of the person's last ledger row of `kind`.
  StatementRow lastRow(const QString& kind, const QString& person = customer()) {
    // The highest fchcode counts as the latest, which holds only for kinds whose codes grow.
    // Expense codes run downwards: after -1 and -2 this order would return -1, the older one, so
    // postExpense() looks its row up by the exact code instead.
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                                 QStringLiteral(" FROM ashkhas WHERE kind=? AND esmcode=? ORDER BY fchcode DESC"),
                             {kind, person});
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
    // functions that return void.
    EXPECT_TRUE(q.next()) << kind.toStdString();
    return readStatementRow(q);
  }
  // Posts as the program does, in the kind of transaction it posts in.
  void inTransaction(const std::function<void(BooksTransaction& tx)>& post) {
    // The commit follows whatever `post` did. An ASSERT inside the lambda returns from the lambda
    // alone, so control still comes back here and reaches the commit.
    BooksTransaction tx(db());
    post(tx);
    tx.commit();
  }
  ChequeEntry chequeEntry(bool paid, double amount) {
    ChequeEntry e;
    e.paid = paid;
    e.person = customer();
    e.due = QStringLiteral("1403/05/01");
    e.bank = mellat();
    // The number depends on the direction, 4001 for a paid cheque and 5001 for a received one, so
    // the two can be told apart in the register.
    e.number = paid ? QStringLiteral("4001") : QStringLiteral("5001");
    e.amount = amount;
    return e;
  }
  // Returns the cheque's code in checkk, which the ledger row carries as its fchcode.
  qint64 postCheque(const ChequeEntry& e) {
    qint64 code = 0;
    inTransaction([&](BooksTransaction& tx) { 
      // The posting functions take a PostingMoment, not a plain date text. It comes from
      // tx.check(), so it has to be obtained inside the transaction that then does the posting.
      const PostingMoment now = tx.check(ctx().nowDateTime());
      code = postChequeEntry(ctx(), e, words::opAdd(), now, now);
    });
    return code;
  }
  // Besides the ledger row of kind "h", the transfer has a record in checkk under the row's
  // fchcode; the archive and missing-bank tests rely on that link. Its own date is one day after
  // the working date.
  StatementRow postReceivedTransferRow(double amount) {
    TransferEntry e;
    e.person = customer();
    e.date = QStringLiteral("1403/02/11");
    e.bank = mellat();
    e.number = QStringLiteral("7001");
    e.amount = amount;
    inTransaction([&](BooksTransaction& tx) {
      const PostingMoment now = tx.check(ctx().nowDateTime());
      postReceivedTransfer(ctx(), e, words::opAdd(), now, now, now.date());
    });
    return lastRow(QStringLiteral("h"));
  }
  // Puts an open cheque straight into the register without going through postChequeEntry(), so no
  // person's account is posted. Its issuer is neither of the two planted persons, which keeps the
  // customer's and supplier's balances out of it. The code is committed and ready for
  // handOverCheque().
  qint64 openReceivedCheque(double amount) {
    ChequeRow r;
    r.esmcode = QStringLiteral("صادر کننده");
    r.kind = words::received();
    r.status = words::chequeNotPassed();
    r.bank = QStringLiteral("ملی");
    r.tarikh = QStringLiteral("1403/06/01");
    r.shoomarehch = QStringLiteral("6001");
    r.mablaghch = amount;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    qint64 code = 0;
    TestTransaction tx(db());
    code = insertChequeRecord(db(), testMoment(ctx().nowDateTime()), r).toLongLong();
    tx.commit();
    return code;
  }
  // Gives an empty text when the value is NULL, so a comparison with a status word then fails
  // instead of passing by accident.
  QString chequeStatus(qint64 code) {
    return db().scalar(QStringLiteral("SELECT status FROM checkk WHERE code=?"), {code}).toString();
  }
  // Deletes the rows from the statement of `person`; gives the counts.
  StatementDeleteResult deleteFromStatement(const QList<StatementRow>& rows, const QString& person = customer()) {
    // The message script must exist before the delete runs, because the delete asks its question
    // at once and the script answers yes.
    ScriptedMessages msgs;
    msgs.expect(persontext::deleteQuestion(), MR_YES);
    const StatementDeleteResult r = deleteStatementRows(ctx(), book(person), rows, QStringLiteral("اشخاص"));
    // Copied out because `msgs` ends with this function. Each call overwrites the previous
    // messages, so a test that checks the text of several deletes has to look after each one.
    shown = msgs.shown();
    return r;
  }
  // Each item starts with tedad 50 and the function returns its `cod`, the key used by invoice
  // rows and by stock().
  qint64 addGoods(const QString& name, const QString& group) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala,anbarnum,tedad,ghymat,ghymatf,gooroh,saghf,joz,vahed1,vahed2,kharab,"
                       "p2,p3,p4,barcode) VALUES (?,'1',50,1,0,?,0,0,'عدد','',0,0,0,0,'')"),
        {name, group}, QStringLiteral("cod"));
  }
  // An invoice of `kind` to the customer paid in cash: 4 x 200 of the goods
  // and 1 x 200 of the service.
  StatementRow postCashInvoice(InvoiceKind kind) {
    const QString code = db().scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm=?"), {customer()}).toString();
    // The lines come to 4 x 200 + 1 x 200 = 1000, the same as the cash line below, so the invoice
    // is settled in full and leaves nothing open on the customer.
    SettlementRequest r = save::request(kind, customer(), code, {save::row(db(), goods, 4, 200), save::row(db(), service, 1, 200)});
    r.date = ctx().today();
    // The settlement's direction must match the invoice kind: for a sale money comes in, for a
    // purchase it goes out.
    Settlement s(save::directionOf(kind));
    // The amount is given as text with its thousands separator, as a form field holds it.
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000"));
    InvoiceToSave invoice;
    invoice.request = r;
    ScriptedMessages msgs;
    // Unlike the other helpers this one passes no transaction: saveInvoice() gets just the
    // context, so it is not wrapped in inTransaction().
    const auto saved = saveInvoice(ctx(), invoice, s, kindInfo(kind).word);
    // The failure text joins the messages shown, since a refused save gives its reason there and
    // not in the return value.
    EXPECT_TRUE(saved.has_value()) << msgs.shown().join(QStringLiteral(" | ")).toStdString();
    return lastRow(QStringLiteral("k"));
  }
  // An expense of `amount` paid `cash` in cash and the rest on the supplier's
  // account, its ledger rows of `kind` ("t" from a statement, "z" from the
  // main window). Gives the supplier's row.
  StatementRow postExpense(const QString& kind, double amount, double cash) {
    ExpenseSaveRequest r;
    r.document.direction = words::paid();
    r.document.kind = QStringLiteral("اجاره");
    r.document.amount = amount;
    r.document.sharh = QStringLiteral("اجاره انبار");
    r.ledgerKind = kind;
    r.entryDate = ctx().today();
    // QString::number() on a double keeps six significant digits, so 999999 stays plain but
    // 1000000 becomes "1e+06". Amounts passed to this helper should stay below a million.
    r.settlement.lines << SettlementLine{QLatin1Char('n'), QString::number(cash), QStringLiteral("نقد")};
    // The remainder goes to the supplier: 500 with 200 in cash gives a line of 300, and 800 with
    // no cash puts the whole 800 here beside a cash line of 0.
    r.settlement.lines << SettlementLine{QLatin1Char('s'), QString::number(amount - cash),
                                         QStringLiteral("به حساب ") + supplier(), 0, supplier()};
    qint64 code = 0;
    inTransaction([&](BooksTransaction& tx) {
      const ExpenseWriteResult w = writeExpense(ctx(), tx, r, ctx().nowDateTime());
      // A refusal comes back as a value, not as an exception, so it must be checked here;
      // otherwise the code below would belong to no saved expense.
      EXPECT_FALSE(w.refusal.has_value());
      code = w.saved.code;
    });
    // Expense codes run down from -1.
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                                 QStringLiteral(" FROM ashkhas WHERE kind=? AND fchcode=?"),
                             {kind, code});
    EXPECT_TRUE(q.next());
    return readStatementRow(q);
  }
  double stock(qint64 code) { return number(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {code}); }
  // Filled by deleteFromStatement() alone. A test that sets up its own ScriptedMessages must read
  // that object instead.
  QStringList shown;
  qint64 goods = 0;
  qint64 service = 0;
};

// One line of the table that drives the tests over every kind. `post` creates the entry and
// returns its ledger row; the test then deletes that row and, if `after` is set, lets it look for
// traces outside the Books snapshot.
struct KindCase {
  // Must equal the kind of the row that `post` returns; the round-trip test asserts this before it
  // deletes anything.
  const char* kind;
  // Posts the entry; gives its statement row.
  std::function<StatementRow(StatementDocumentsTest&)> post;
  // The cases are initialised by position, so one that supplies `after` has to spell out this
  // value first, even when it is the default.
  bool journal = true;  // the delete writes reversing day-book rows
  // Checks what else the delete left, given the row.
  std::function<void(StatementDocumentsTest&, const StatementRow&)> after = {};
};

// Every kind of entry the statement deletes.
QList<KindCase> everyKind() {
  return {
      {"a",
       [](StatementDocumentsTest& t) {
         // A description line moves no money, hence `journal` false: its delete must leave no
         // reversing rows. The date in `beside` is the only thing known about the row it is placed
         // next to.
         t.inTransaction([&](BooksTransaction& tx) {
           StatementRow beside;
           beside.tarikh = QStringLiteral("1403/02/10-09:00:00");
           postDescriptionLine(t.ctx(), tx, t.book(), beside, QStringLiteral("یادداشت"));
         });
         return t.lastRow(QStringLiteral("a"));
       },
       false},
      {"b",
       [](StatementDocumentsTest& t) {
         // No amount is asserted for the voucher itself. The test only requires the delete to undo
         // whatever the face value, percentage and subtraction led to.
         Voucher v;
         v.book = t.book();
         v.received = true;
         v.face = 100;
         v.percent = 10;
         v.subtract = true;
         v.sharh = QStringLiteral("بن");
         v.tarikh = t.ctx().today();
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postVoucher(t.ctx(), v, words::opAdd(), now, now, false);
         });
         return t.lastRow(QStringLiteral("b"));
       }},
      {"g",
       [](StatementDocumentsTest& t) {
         AccountEntry e;
         e.kind = EntryKind::NonCash;
         e.book = t.book();
         e.amount = 250;
         e.sharh = QStringLiteral("غیر نقد");
         e.tarikh = t.ctx().today();
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postAccountEntry(t.ctx(), e, words::opAdd(), now, now);
         });
         return t.lastRow(QStringLiteral("g"));
       }},
      {"c",
       [](StatementDocumentsTest& t) {
         t.postCheque(t.chequeEntry(false, 900));
         return t.lastRow(QStringLiteral("c"));
       },
       true,
       [](StatementDocumentsTest& t, const StatementRow& row) {
         // A cheque that was received through the statement leaves the register with its ledger
         // row, whereas the handed-over cheque of kind "j" stays there and is opened again.
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM checkk WHERE code=?"), {row.fchcode}), 0);
       }},
      {"h", [](StatementDocumentsTest& t) { return t.postReceivedTransferRow(650); }},
      {"j",
       [](StatementDocumentsTest& t) {
         // A received cheque of the register handed over to the supplier.
         const qint64 code = t.openReceivedCheque(300);
         // The ledger row belongs to the supplier who gets the cheque, so both the search for it
         // and the later delete run on the supplier's statement.
         t.inTransaction([&](BooksTransaction& tx) {
           handOverCheque(t.ctx(), t.book(supplier()), code, tx.check(t.ctx().nowDateTime()));
         });
         return t.lastRow(QStringLiteral("j"), supplier());
       },
       true,
       [](StatementDocumentsTest& t, const StatementRow& row) {
         // The row's fchcode is the cheque's own code. Undoing the hand-over must put the cheque
         // back to not passed, with bankhesab empty as well, so that it can be used again.
         EXPECT_EQ(t.chequeStatus(row.fchcode), words::chequeNotPassed());
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM checkk WHERE code=? AND bankhesab=''"), {row.fchcode}), 1);
       }},
      {"v",
       [](StatementDocumentsTest& t) {
         // fromBankAccount keeps its default and no bank code is given; the entry of kind "l"
         // below sets both and goes through postBankTransfer().
         PaidTransfer p;
         p.book = t.book();
         p.entryDateTime = t.ctx().nowDateTime();
         p.date = QStringLiteral("1403/02/12");
         p.number = QStringLiteral("9002");
         p.amount = 350;
         p.sharh = QStringLiteral("کرایه");
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postCashTransfer(t.ctx(), p, words::opAdd(), now, now);
         });
         return t.lastRow(QStringLiteral("v"));
       }},
      {"s",
       [](StatementDocumentsTest& t) {
         // One transfer writes a ledger row for each of the two persons under the same fchcode.
         // The test deletes the customer's row, and the supplier's row and balance must be
         // restored with it.
         PersonTransfer p;
         p.book = t.book();
         p.other = supplier();
         p.amount = 120;
         p.sharh = QStringLiteral("انتقال");
         p.tarikh = t.ctx().today();
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postPersonTransfer(t.ctx(), p, words::opAdd(), now, now);
         });
         return t.lastRow(QStringLiteral("s"));
       },
       true,
       [](StatementDocumentsTest& t, const StatementRow& row) {
         // Both persons' rows go.
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=? AND kind='s'"), {row.fchcode}), 0);
       }},
      {"t", [](StatementDocumentsTest& t) { return t.postExpense(QStringLiteral("t"), 500, 200); }},
      {"z", [](StatementDocumentsTest& t) { return t.postExpense(QStringLiteral("z"), 800, 0); }},
      {"k",
       [](StatementDocumentsTest& t) { return t.postCashInvoice(InvoiceKind::Sale); },
       true,
       [](StatementDocumentsTest& t, const StatementRow& row) {
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode=?"), {row.fchcode}), 0);
         EXPECT_EQ(t.count(QStringLiteral("SELECT count(*) FROM faktorl WHERE fakcode=?"), {row.fchcode}), 0);
         // Checked on its own because Books sums all items: one unit too many here and one too few
         // on the goods would leave that sum unchanged.
         EXPECT_DOUBLE_EQ(t.stock(t.service), 50);
       }},
      {"l",
       [](StatementDocumentsTest& t) {
         PaidTransfer p;
         p.book = t.book();
         p.date = QStringLiteral("1403/02/12");
         p.number = QStringLiteral("9001");
         p.amount = 400;
         p.sharh = QStringLiteral("اجاره");
         // This flag and the bank's code below make it a transfer out of the bank account, so the
         // delete must bring the banks' total back.
         p.fromBankAccount = true;
         p.entryDateTime = t.ctx().nowDateTime();
         p.bankCode = t.number(QStringLiteral("SELECT code FROM bank WHERE Esmbank=?"), {mellat()});
         t.inTransaction([&](BooksTransaction& tx) {
           postBankTransfer(t.ctx(), p, words::opAdd(), tx.check(p.entryDateTime));
         });
         return t.lastRow(QStringLiteral("l"));
       }},
      {"n",
       [](StatementDocumentsTest& t) {
         AccountEntry e;
         e.kind = EntryKind::Cash;
         e.book = t.book();
         // Received cash raises the cash box by 1000, which the delete has to take out again.
         e.received = true;
         e.amount = 1000;
         e.sharh = QStringLiteral("نقد");
         e.tarikh = t.ctx().today();
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postAccountEntry(t.ctx(), e, words::opAdd(), now, now);
         });
         return t.lastRow(QStringLiteral("n"));
       }},
      {"u",
       [](StatementDocumentsTest& t) {
         AccountEntry e;
         e.kind = EntryKind::Misc;
         e.book = t.book();
         e.amount = 75;
         e.sharh = QStringLiteral("متفرقه");
         e.tarikh = t.ctx().today();
         t.inTransaction([&](BooksTransaction& tx) {
           const PostingMoment now = tx.check(t.ctx().nowDateTime());
           postAccountEntry(t.ctx(), e, words::opAdd(), now, now);
         });
         return t.lastRow(QStringLiteral("u"));
       }},
  };
}

// All kinds run one after another in the same database. Each takes its own baseline, so a
// difference left by one kind is reported for that kind and is not carried into the next.
TEST_P(StatementDocumentsTest, EveryKindPostedAndDeletedLeavesTheBooksAsTheyWere) {
  for (const KindCase& c : everyKind()) {
    SCOPED_TRACE(c.kind);
    const Books before = books();
    const StatementRow row = c.post(*this);
    // Taken after the posting and before the delete, so rows with a higher keylid are the delete's
    // own. coalesce covers a day book that is still empty.
    const qint64 lastJournal = number(QStringLiteral("SELECT coalesce(max(keylid), 0) FROM sandoogh"));
    // Fatal on purpose: with a row of another kind the checks below would exercise the wrong
    // deleter.
    ASSERT_EQ(row.kind, QLatin1String(c.kind));
    // The statement is that of the row's own person, which is the supplier for kinds "j", "t" and
    // "z".
    const StatementDeleteResult r = deleteFromStatement({row}, row.esmcode);
    EXPECT_EQ(r.deleted, 1) << shown.join(QStringLiteral(" | ")).toStdString();
    // Runs with the row as it was read before the delete, so its fchcode can still be used to
    // search for leftovers.
    if (c.after) c.after(*this, row);
    const Books after = books();
    EXPECT_DOUBLE_EQ(after.cash, before.cash);
    EXPECT_DOUBLE_EQ(after.banks, before.banks);
    EXPECT_DOUBLE_EQ(after.customer, before.customer);
    EXPECT_DOUBLE_EQ(after.supplier, before.supplier);
    EXPECT_DOUBLE_EQ(after.stock, before.stock);
    EXPECT_EQ(after.ledgerRows, before.ledgerRows);
    const QVariantList newDeletes{words::opDelete(), lastJournal};
    const int deletes = count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=? AND keylid>?"), newDeletes);
    if (c.journal) {
      // A lower bound, because the number of rows depends on the entry: an expense has one for the
      // document and one for each settled part.
      EXPECT_GE(deletes, 2);
      // Every reversal is double-entry: its rows sum to nothing.
      EXPECT_NEAR(number(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE amal=? AND keylid>?"),
                         newDeletes),
                  0, 0.001);
    } else {
      EXPECT_EQ(deletes, 0);
    }
  }
}

// A row another user deleted since the statement was read, of every kind:
// refused as changed or deleted by another user (never as archived, never as
// a program error), and nothing is written.
TEST_P(StatementDocumentsTest, EveryKindAnotherUserDeletedIsRefusedAsChangedOrDeleted) {
  // The posting is committed by the time the second connection starts, so the other side can see
  // and delete the entry while `row` stays as the outdated copy.
  for (const KindCase& c : everyKind()) {
    SCOPED_TRACE(c.kind);
    const StatementRow row = c.post(*this);
    // Another computer deletes it first.
    onAnotherConnection([&](Database& other, BooksTransaction& tx) {
      // The context must carry the other connection's database; ctx() would run the delete on the
      // fixture's own.
      const PostingContext there{other, Session::instance().currentUser(), QStringLiteral("1403/02/10")};
      // The entry's own date is checked first; the deleter then receives the moment of the
      // removal, which is a separate check on the present time.
      tx.checkRemoval(row.tarikh);
      // Calls the registered deleter directly, without the question and messages of
      // deleteStatementRows(). An empty result means it was not refused.
      ASSERT_FALSE(statementDeleter(row.kind)(there, tx, book(row.esmcode), row, tx.checkRemoval(there.nowDateTime()))
                       .has_value());
    });
    // The snapshot comes after the other side's delete, because from here on nothing at all may
    // change.
    const Books before = books();
    const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
    const StatementDeleteResult r = deleteFromStatement({row}, row.esmcode);
    EXPECT_EQ(r.deleted, 0);
    EXPECT_EQ(r.kept, 1);
    // The deleters word this refusal differently, some with the row's description added. A message
    // equal to any one of the four is accepted.
    const QStringList changedTexts = {persontext::rowChangedOrDeleted(row.sharh), chqtext::rowChanged() + row.sharh,
                                      dbtext::rowChangedOrDeleted(), banktext::transferChangedOrDeleted()};
    bool told = false;
    for (const QString& text : shown) {
      // A message that starts with the program-error text would mean the missing row surfaced as a
      // failure and not as a refusal.
      EXPECT_FALSE(text.startsWith(persontext::processError())) << text.toStdString();
      EXPECT_FALSE(text.contains(QStringLiteral("بایگانی"))) << text.toStdString();
      told = told || changedTexts.contains(text);
    }
    EXPECT_TRUE(told) << shown.join(QStringLiteral(" | ")).toStdString();
    const Books after = books();
    EXPECT_DOUBLE_EQ(after.cash, before.cash);
    EXPECT_DOUBLE_EQ(after.banks, before.banks);
    EXPECT_DOUBLE_EQ(after.customer, before.customer);
    EXPECT_DOUBLE_EQ(after.supplier, before.supplier);
    EXPECT_DOUBLE_EQ(after.stock, before.stock);
    EXPECT_EQ(after.ledgerRows, before.ledgerRows);
    // Counts the whole day book, not just its delete rows, so a stray row of any operation would
    // be noticed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
  }
}

TEST_P(StatementDocumentsTest, AnInvoiceRowIsReversedByTheFactorsOfItsKind) {
  struct Case {
    InvoiceKind kind;
    double moneyFactor;  // R: the cash row of the delete
    double invoiceFactor;  // R': the invoice's row of the delete
  };
  // For a sale the delete writes -1000 on the cash side and +1000 on the invoice side; for a
  // purchase the signs are swapped. The two factors of a case are opposite, so each reversal sums
  // to zero.
  const Case cases[] = {{InvoiceKind::Purchase, 1, -1},
                        {InvoiceKind::Sale, -1, 1},
                        {InvoiceKind::SalesReturn, 1, -1},
                        {InvoiceKind::PurchaseReturn, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kindInfo(c.kind).word.toStdString());
    const double stock0 = stock(goods);
    const double service0 = stock(service);
    const double cash0 = readCashBalance(db());
    const StatementRow row = postCashInvoice(c.kind);
    // Read after the invoice is saved, so the invoice's own day-book rows are left out of the
    // counts below.
    const qint64 last = number(QStringLiteral("SELECT max(keylid) FROM sandoogh"));
    EXPECT_EQ(deleteFromStatement({row}).deleted, 1) << shown.join(QStringLiteral(" | ")).toStdString();
    // The word in karkard follows the sign: a factor of -1 gives received on the cash row and paid
    // on the invoice row, and +1 gives the reverse.
    const QString money = c.moneyFactor < 0 ? words::received() : words::paid();
    const QString invoice = c.moneyFactor < 0 ? words::paid() : words::received();
    // Exactly one row must match in sign, amount, book and word together; a second match would
    // mean the amount was reversed twice.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE keylid>? AND amal=? AND nov=? AND "
                                   "Bestankar_bdehkar=? AND karkard=?"),
                    {last, words::opDelete(), words::bookCash(), c.moneyFactor * 1000, money}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE keylid>? AND amal=? AND nov=? AND "
                                   "Bestankar_bdehkar=? AND karkard=?"),
                    {last, words::opDelete(), words::bookInvoice(), c.invoiceFactor * 1000, invoice}),
              1);
    EXPECT_DOUBLE_EQ(readCashBalance(db()), cash0);
    // Goods and service are compared separately, since the four kinds move stock in different
    // directions.
    EXPECT_DOUBLE_EQ(stock(goods), stock0);
    EXPECT_DOUBLE_EQ(stock(service), service0);
  }
}

TEST_P(StatementDocumentsTest, AnInvoiceRefusedFromTheStatementKeepsEveryRow) {
  const StatementRow row = postCashInvoice(InvoiceKind::Sale);
  // Copies the invoice's lines into bfaktorl under the same fakcode while the originals stay in
  // faktorl. That is enough for the delete to treat the invoice as having archived rows.
  db().exec(planted, QStringLiteral("INSERT INTO bfaktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,"
                           "anbarnum,kalacode,esm,gooroh) SELECT fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,"
                           "tarikh,joz,vahed,anbarnum,kalacode,esm,gooroh FROM faktorl WHERE fakcode=?"),
            {row.fchcode});
  const Books before = books();
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  EXPECT_EQ(deleteFromStatement({row}).deleted, 0);
  // The message ends with the row's description, so a refusal within a larger selection still
  // tells which row it concerns.
  EXPECT_TRUE(shown.contains(settletext::archivedRows() + row.sharh)) << shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(books().ledgerRows, before.ledgerRows);
  EXPECT_DOUBLE_EQ(books().cash, before.cash);
  EXPECT_DOUBLE_EQ(books().stock, before.stock);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode=?"), {row.fchcode}), 1);
}

TEST_P(StatementDocumentsTest, AnExpenseOnASupplierIsReversedPartByPart) {
  // Of 1000, 600 is paid in cash and 400 stands on the supplier's account.
  const StatementRow row = postExpense(QStringLiteral("z"), 1000, 600);
  const qint64 code = row.fchcode;
  // Taken after the posting, so the differences below are the effect of the delete alone: +600 in
  // the cash box and +400 on the supplier.
  const Books before = books();
  const qint64 last = number(QStringLiteral("SELECT max(keylid) FROM sandoogh"));
  EXPECT_EQ(deleteFromStatement({row}, supplier()).deleted, 1) << shown.join(QStringLiteral(" | ")).toStdString();
  const Books after = books();
  EXPECT_DOUBLE_EQ(after.cash - before.cash, 600);
  EXPECT_DOUBLE_EQ(after.supplier - before.supplier, 400);
  QList<double> amounts;
  QSqlQuery q = db().query(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE keylid>? AND amal=? ORDER BY keylid"),
                           {last, words::opDelete()});
  while (q.next()) amounts << q.value(0).toDouble();
  // In keylid order the document comes first with -1000, then its parts, cash 600 and supplier
  // 400, which together bring the sum to zero. Exact comparison works because whole numbers of
  // this size are exact in a double.
  EXPECT_EQ(amounts, (QList<double>{-1000, 600, 400}));
  // The expense record and its ledger rows must both be gone; either one left alone would point to
  // a document that no longer exists.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE code=?"), {code}), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=?"), {code}), 0);
}

TEST_P(StatementDocumentsTest, TwoExpensesDeletedInOneCommandEachReverseOnlyTheirOwnParts) {
  // The parts are 600 cash and 400 on account here, and 100 and 200 in the second expense.
  // Deleting both must return 700 in cash and 600 to the supplier; counting the first one's parts
  // again with the second would give more.
  const StatementRow first = postExpense(QStringLiteral("t"), 1000, 600);
  const StatementRow second = postExpense(QStringLiteral("t"), 300, 100);
  const Books before = books();
  EXPECT_EQ(deleteFromStatement({first, second}, supplier()).deleted, 2) << shown.join(QStringLiteral(" | ")).toStdString();
  const Books after = books();
  EXPECT_DOUBLE_EQ(after.cash - before.cash, 700);
  EXPECT_DOUBLE_EQ(after.supplier - before.supplier, 600);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh")), 0);
}

TEST_P(StatementDocumentsTest, AReceivedTransferWhoseBankIsGoneRollsBackWhole) {
  const StatementRow row = postReceivedTransferRow(650);
  // The transfer names its bank by text, so after the rename no bank row matches it. The sum of
  // the bank balances is unaffected by the rename itself.
  db().exec(planted, QStringLiteral("UPDATE bank SET Esmbank=? WHERE Esmbank=?"), {QStringLiteral("ملت۲"), mellat()});
  const Books before = books();
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  // The row has to be counted as kept, and whatever was done before the bank was missed must be
  // undone with it: balance, ledger row, day book and register record.
  const StatementDeleteResult r = deleteFromStatement({row});
  EXPECT_EQ(r.deleted, 0);
  EXPECT_EQ(r.kept, 1);
  const Books after = books();
  EXPECT_DOUBLE_EQ(after.customer, before.customer);
  EXPECT_DOUBLE_EQ(after.banks, before.banks);
  EXPECT_EQ(after.ledgerRows, before.ledgerRows);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk WHERE code=?"), {row.fchcode}), 1);
}

TEST_P(StatementDocumentsTest, ChequeRowsRefuseWhatMovedOnOrWasArchived) {
  // A cheque received and then deposited may not be deleted.
  const qint64 deposited = postCheque(chequeEntry(false, 200));
  // Changes the register directly, leaving the ledger row as posted, so the statement still offers
  // a cheque that is no longer open.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab=? WHERE code=?"),
            {words::chequeDeposited(), mellat(), deposited});
  const StatementRow depositedRow = lastRow(QStringLiteral("c"));
  // A cheque handed over and handed back by another computer meanwhile.
  const qint64 spent = openReceivedCheque(300);
  inTransaction([&](BooksTransaction& tx) { handOverCheque(ctx(), book(supplier()), spent, tx.check(ctx().nowDateTime())); });
  // Read while the cheque is still handed over. The next statement reopens it in the register, so
  // this row now describes a hand-over that no longer applies.
  const StatementRow spentRow = lastRow(QStringLiteral("j"), supplier());
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab='' WHERE code=?"), {words::chequeNotPassed(), spent});
  // A received transfer the register archived.
  const StatementRow archivedRow = postReceivedTransferRow(120);
  // SELECT * needs bcheckk to have the same columns in the same order as checkk. The copy must be
  // made before the original is deleted below.
  db().exec(planted, QStringLiteral("INSERT INTO bcheckk SELECT * FROM checkk WHERE code=?"), {archivedRow.fchcode});
  db().exec(planted, QStringLiteral("DELETE FROM checkk WHERE code=?"), {archivedRow.fchcode});
  const Books before = books();

  // Each row is deleted in a call of its own, because `shown` holds the messages of one call and
  // each refusal has a different text.
  deleteFromStatement({archivedRow});
  EXPECT_TRUE(shown.contains(chqtext::statementTransferArchivedInRegister() + archivedRow.sharh));
  deleteFromStatement({depositedRow});
  EXPECT_TRUE(shown.contains(chqtext::statementChequeNotOpen() + depositedRow.sharh));
  deleteFromStatement({spentRow}, supplier());
  EXPECT_TRUE(shown.contains(chqtext::statementSpentChequeChanged() + spentRow.sharh));
  const Books after = books();
  EXPECT_EQ(after.ledgerRows, before.ledgerRows);
  EXPECT_DOUBLE_EQ(after.customer, before.customer);
  EXPECT_DOUBLE_EQ(after.supplier, before.supplier);
  // The refused delete must also leave the register alone: the cheque is still deposited.
  EXPECT_EQ(chequeStatus(deposited), words::chequeDeposited());
}

// Documents of a year another computer closed afterwards: their delete from
// the invoice list, the expense list and the person statement is refused
// with the fiscal year's message alone, as a refusal, not run together with
// the program error's "خطایی در روند برنامه پیش آمد"; nothing changes.
TEST_P(StatementDocumentsTest, ADeleteInAClosedYearShowsTheYearsRefusalAlone) {
  // Both documents are posted while their year is still open; once the new year is created below,
  // posting them would no longer be the same case.
  const StatementRow invoice = postCashInvoice(InvoiceKind::Sale);
  const StatementRow expense = postExpense(QStringLiteral("t"), 900, 400);
  // The next year starts after every date these documents carry (the
  // working date's and the real day's).
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1490"), QStringLiteral("1490/01/01-00:00:00"), QStringLiteral("1"));
  // Compared as a whole message, including the line break in the order \n\r, so a refusal joined
  // to any other text does not match.
  const QString refusal = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");
  struct Case {
    const char* name;
    // Receives the message script because the ways of deleting differ: deleteInvoice() is called
    // with no question scripted, while the others expect theirs to be answered yes.
    std::function<void(ScriptedMessages& msgs)> remove;
  };
  // All four cases work on the same two documents, which is possible because each one is refused
  // and leaves them in place.
  const QList<Case> cases = {
      {"the invoice list",
       [&](ScriptedMessages&) { EXPECT_EQ(deleteInvoice(ctx(), invoice.fchcode), DeleteOutcome::Refused); }},
      {"the expense list",
       [&](ScriptedMessages& msgs) {
         msgs.expect(exptext::deleteQuestion(), MR_YES);
         // readExpense() gives an optional that is dereferenced directly, so the expense must
         // still exist at this point.
         EXPECT_EQ(deleteExpenseRows(ctx(), {*readExpense(db(), expense.fchcode)}).deleted, 0);
       }},
      {"the statement's invoice row",
       [&](ScriptedMessages& msgs) {
         msgs.expect(persontext::deleteQuestion(), MR_YES);
         // Calls deleteStatementRows() itself, not deleteFromStatement(), because the loop owns
         // the message script and checks it afterwards.
         EXPECT_EQ(deleteStatementRows(ctx(), book(), {invoice}, QStringLiteral("اشخاص")).deleted, 0);
       }},
      {"the statement's expense row",
       [&](ScriptedMessages& msgs) {
         msgs.expect(persontext::deleteQuestion(), MR_YES);
         EXPECT_EQ(deleteStatementRows(ctx(), book(supplier()), {expense}, QStringLiteral("اشخاص")).deleted, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Books before = books();
    const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
    ScriptedMessages msgs;
    c.remove(msgs);
    EXPECT_TRUE(msgs.shown().contains(refusal)) << msgs.shown().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(msgs.wasShown(QStringLiteral("خطایی در روند برنامه پیش آمد")))
        << msgs.shown().join(QStringLiteral(" | ")).toStdString();
    const Books after = books();
    EXPECT_EQ(std::tuple(after.cash, after.customer, after.supplier, after.stock, after.ledgerRows),
              std::tuple(before.cash, before.customer, before.supplier, before.stock, before.ledgerRows));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
  }
}

// An expense removed from a person's statement, by its delete or as the
// first half of a change opened there, is named in the day book by the
// statement row it was reached from: the row's description E and credit K
// ("E-K" for the document, "هزینه E-K" for its cash, "هزینه E-..." for its
// parts), not by its type and description as the expense list names it.
TEST_P(StatementDocumentsTest, AnExpenseRemovedFromTheStatementIsNamedByItsRow) {
  // The description the ledger row gets from the expense: its type and its text joined by a
  // hyphen. It is asserted on the row before the removal, so a change in that wording fails there
  // and not in the day-book comparison.
  const QString e = QStringLiteral("هزینه اجاره-اجاره انبار");
  const QString lead = QStringLiteral("هزینه ") + e + QLatin1Char('-');
  struct Case {
    const char* name;
    bool change;
  };
  for (const Case& c : {Case{"delete", false}, Case{"change", true}}) {
    SCOPED_TRACE(c.name);
    // 3,000 paid: 1,000 in cash, 600 by a transfer from the bank and 1,400
    // on the supplier's account.
    ExpenseSaveRequest r;
    r.document.direction = words::paid();
    r.document.kind = QStringLiteral("اجاره");
    r.document.amount = 3000;
    r.document.sharh = QStringLiteral("اجاره انبار");
    r.ledgerKind = QStringLiteral("t");
    r.entryDate = ctx().today();
    // The transfer's details go into parts.transfers, while the settlement line 'v' below repeats
    // its amount and passes 1 where the supplier's line passes 0.
    formcheckh transfer;
    transfer.tarikhcheck = QStringLiteral("1403/02/11");
    transfer.bank = mellat();
    transfer.shoomarehch = QStringLiteral("9001");
    transfer.mablagh = QStringLiteral("600");
    r.settlement.lines << SettlementLine{QLatin1Char('n'), QStringLiteral("1000"), QStringLiteral("نقد")};
    r.settlement.parts.transfers << transfer;
    r.settlement.lines << SettlementLine{QLatin1Char('v'), transfer.mablagh, QString(), 1};
    r.settlement.lines << SettlementLine{QLatin1Char('s'), QStringLiteral("1400"), QStringLiteral("به حساب ") + supplier(),
                                         0, supplier()};
    qint64 code = 0;
    inTransaction([&](BooksTransaction& tx) {
      const ExpenseWriteResult w = writeExpense(ctx(), tx, r, ctx().nowDateTime());
      ASSERT_FALSE(w.refusal.has_value());
      code = w.saved.code;
    });
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                                 QStringLiteral(" FROM ashkhas WHERE kind='t' AND fchcode=?"),
                             {code});
    ASSERT_TRUE(q.next());
    const StatementRow row = readStatementRow(q);
    // Ends the query so that its open result does not stand in the way of the writes that follow
    // on the same connection.
    q.finish();
    ASSERT_EQ(row.sharh, e);
    // The credit is the supplier's part alone, 3000 - 1000 - 600 = 1400, and this formatted text
    // is what appears as K in the names.
    ASSERT_EQ(row.creditCell(), QStringLiteral("1,400"));

    const qint64 last = number(QStringLiteral("SELECT max(keylid) FROM sandoogh"));
    // The removal is logged under the word of the command it belongs to, so the rows are searched
    // by delete in one case and by change in the other.
    QString amal = words::opDelete();
    if (c.change) {
      amal = words::opChange();
      ExpenseSaveRequest changed = r;
      // The change carries the row's description and credit as shown on the statement; these cells
      // are what the removal uses to name its rows. The document itself is written again with the
      // same content.
      changed.change = ExpenseChange{code, true, ExpenseStatementCells{row.sharh, row.creditCell()}};
      inTransaction([&](BooksTransaction& tx) {
        ASSERT_FALSE(writeExpense(ctx(), tx, changed, ctx().nowDateTime()).refusal.has_value());
      });
    } else {
      ASSERT_EQ(deleteFromStatement({row}, supplier()).deleted, 1) << shown.join(QStringLiteral(" | ")).toStdString();
    }
    QList<std::pair<QString, double>> rows;
    QSqlQuery j = db().query(QStringLiteral("SELECT sharh, Bestankar_bdehkar FROM sandoogh WHERE keylid>? AND amal=? "
                                            "ORDER BY keylid"),
                             {last, amal});
    // A change writes the document again after its removal: its rows are
    // those of the removal.
    while (j.next() && rows.size() < 4) rows << std::pair{j.value(0).toString(), j.value(1).toDouble()};
    // The document row has the name without the leading word, and the three parts follow in the
    // order of the settlement lines: -3000 + 1000 + 600 + 1400 = 0. The comparison is exact, so
    // the space after the hyphen in the transfer's name counts.
    const QList<std::pair<QString, double>> expected{
        {e + QStringLiteral("-1,400"), -3000},
        {lead + QStringLiteral("1,400"), 1000},
        {lead + QStringLiteral(" حواله پرداختی ") + mellat() + QStringLiteral("-1403/02/11-9001"), 600},
        {lead + QStringLiteral("به حساب ") + supplier(), 1400},
    };
    EXPECT_EQ(rows, expected);
  }
}

// A TEST_P body runs only once its suite is instantiated; without this line none of the tests
// above would run.
INSTANTIATE_ENGINES(StatementDocumentsTest);
