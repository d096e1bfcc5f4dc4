// The archive window's restore on both engines, one test per kind: a few
// archived rows with their marker, some restored, then the rest. Restoring
// some lowers the marker by exactly their stored amounts, the last removes
// it; each row comes back whole (precision, entry time, tax columns), and
// nothing else moves (balances, cash box, banks, stock). A row gone from the
// archive, a missing marker or a key already live undo the whole restore;
// a cancel keeps the rows done; without the user's word nothing is written;
// the success follows the commit.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "books/column_values.h"
#include "books/column_values_texts.h"
#include "books/postings.h"
#include "banking/cheques.h"
#include "books/stored_words.h"
#include "expenses/carry_forward.h"
#include "expenses/expense_list.h"
#include "expenses/expense_texts.h"
#include "fiscal/archive_restore.h"
#include "fiscal/archive_texts.h"
#include "fiscal/cheque_archive.h"
#include "fiscal/expense_archive.h"
#include "fiscal/row_archive_texts.h"
#include "fiscal/statement_archive.h"
#include "persons/statement.h"
#include "persons/statement_filter.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kRestorePerson = QStringLiteral("علی رضایی");
const QString kOtherRestorePerson = QStringLiteral("رضا");

// The helpers plant archived rows directly, so a test controls each amount. Except for the
// journal, they leave the marker in the live table to the test, which must give it a value that
// fits the rows. Then restore() runs the command under scripted answers, and balances(), taken
// before and after, shows whether anything else moved.
class ArchiveRestoreTest : public EngineTest {
 protected:
  // Gives each of the three tables that balances() sums a figure of its own, so a restore that
  // posted to any of them would change the text.
  void SetUp() override {
    EngineTest::SetUp();
    // What the restore must leave as it is.
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh) VALUES (901, ?, 5000)"), {kRestorePerson});
    db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, moojodi) VALUES (?, 7000)"), {QStringLiteral("ملت")});
    db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 900 WHERE akey = 1"));
  }
  // The three questions that come before the command's own one, in the order they are asked. A run
  // that is refused or declined earlier must not use this helper.
  void expectAlone(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
  // Runs the command, the user alone and saying yes; gives what it said last.
  QString restore(const ArchiveRestoreRequest& r, bool expected = true, const std::function<bool(int)>& step = {}) {
    // Each run gets its own script, so the text returned at the end is the last one of this run
    // and not of an earlier one.
    ScriptedMessages m;
    expectAlone(m);
    m.expect(archivetext::restoreQuestion(), MR_YES);
    // The false marks a run that is not on a network client. The step callback, when given,
    // receives the number of rows done and answers whether to go on.
    EXPECT_EQ(runArchiveRestore(db(), r, false, step), expected);
    return m.last();
  }
  // For the kinds whose rows have a single numeric key. A person's account is asked for by person
  // and (fchcode, kind) pairs instead, so those tests fill the request themselves.
  ArchiveRestoreRequest keyed(ArchiveKind kind, const QList<qint64>& keys) {
    ArchiveRestoreRequest r;
    r.kind = kind;
    r.keys = keys;
    return r;
  }
  // An empty QVariant becomes 0 here, so a result of 0 does not by itself prove that a row exists;
  // where that matters the tests count the rows as well.
  double number(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  // The balances nothing in a restore may change.
  QString balances() {
    // One text for the three sums, so a single comparison covers them. QString::arg writes a
    // double with six significant digits, enough for the short figures SetUp plants.
    return QStringLiteral("%1/%2/%3")
        .arg(number(QStringLiteral("SELECT SUM(mondeh) FROM mashkhas")))
        .arg(number(QStringLiteral("SELECT SUM(moojodi) FROM bank")))
        .arg(number(QStringLiteral("SELECT SUM(sanMj) FROM asandooghs")));
  }

  // Only the archive side. The person's summary row has to be planted with addSummaryRow, holding
  // the sum of the amounts given here, or the lowering will not come out at the expected net.
  void archiveLedgerRow(const QString& person, qint64 fchcode, const QString& kind, double amount) {
    db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                             "VALUES (?,?,?,'1403/01/05-10:00:00','شرح',?,-1,'o','1403/01/05')"),
              {fchcode, kind, person, amount});
  }
  // The marker of a person's archive: a row of kind 'y' with fchcode 0 in the live ledger, one for
  // each person.
  void addSummaryRow(const QString& person, double amount) {
    db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                             "VALUES (0,'y',?,'1403/01/01-00:00:00','بایگانی',?,-1,'o','1403/01/01')"),
              {person, amount});
  }
  // The cheque number is ten times the code, so code 21 must come back as "210". The entry time
  // has odd seconds so that a restore which stamped its own time would show.
  void archiveCheque(qint64 code, double amount) {
    db().exec(planted, QStringLiteral("INSERT INTO bcheckk (code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,"
                             "shhesab,mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                             "VALUES (?,0,0,?,?,?,?,'1403/03/01','چك',?,?,'1403/01/02-11:12:13','-',?,"
                             "'ashkhas','اشخاص',0)"),
              {code, kRestorePerson, QStringLiteral("دریافتی"), QString::number(code * 10), QStringLiteral("ملت"),
               QStringLiteral("123"), amount, QStringLiteral("پاس نشده")});
  }
  // The tax identifier is derived from the code, 31 giving 31000, so a mix-up between invoices
  // would show. The whole total is paid in cash, which leaves a remainder of 0.
  void archiveInvoice(qint64 fakcode, double total) {
    db().exec(planted, QStringLiteral("INSERT INTO bfaktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,"
                             "tozihat,gn,invIden,taxStatus,billType) VALUES (?,?,?,?,'1403/01/03-09:00:00',?,?,0,'',0,"
                             "?,2,1)"),
              {fakcode, QStringLiteral("فروش"), fakcode, kRestorePerson, total, total, fakcode * 1000});
  }
  // Unlike the other helpers this one also keeps the marker in step: the archived row and the
  // carry-forward amount of its book are written by the same call.
  void archiveJournalRow(qint64 keylid, const QString& book, double amount) {
    db().exec(planted, QStringLiteral("INSERT INTO bsandoogh (keylid,moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                             "code_karbar,B_darsad_other) VALUES (?,0,'1403/01/04-08:00:00','اضافه','شرح',?,?,'-',"
                             "'مدیر سیستم','0')"),
              {keylid, amount, book});
    // Uses the program's own carry-forward function, not a planted row, so the rows to be lowered
    // have the form the archive gives them. That function takes an ExclusiveTransaction, hence the
    // wrapper.
    whileHeldAlone(db(), [&](ExclusiveTransaction& tx) {
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), book, amount, QStringLiteral("مدیر سیستم"));
    });
  }
  // The row key is set by hand, so that two lines can be equal in all else and still be told
  // apart. The marker for these lines holds sums of quantity × price, one for cost and one for
  // sale, and the test plants it.
  void archiveLine(qint64 mrowid, double quantity, double cost, double sale) {
    db().exec(planted, QStringLiteral("INSERT INTO bfaktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,"
                             "anbarnum,kalacode,esm,gooroh,mrowid,rowDiscount,rowDesc,rowWage,rowWagePercent) "
                             "VALUES (70,70,'فروش','پیچ',?,?,?,'1403/01/06-08:00:00',1,'عدد','مرکزی',9,?,'',?,0,'',0,0)"),
              {quantity, cost, sale, kRestorePerson, mrowid});
  }
  // Every row of a table, every column, ordered by `order`.
  QList<QStringList> rowsOf(const QString& table, const QString& order) {
    // SELECT * takes in whatever columns the table has, so a column added later is compared too.
    // The order has to be by a unique key, or two equal tables could give their rows in a
    // different sequence.
    QList<QStringList> rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order);
    while (q.next()) {
      QStringList row;
      for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
      rows << row;
    }
    return rows;
  }
  // The user and day handed to the archive functions in the test that goes through the real
  // archiving.
  PostingContext ctx() { return PostingContext{db(), QStringLiteral("مدیر سیستم"), QStringLiteral("1403/02/10")}; }
  // The amount on one carry-forward row, chosen by its negative keylid.
  double carried(qint64 keylid) {
    return number(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE keylid=?"), {keylid});
  }
};

// A person's rows are found by fchcode, kind and person together. The other person has a row with
// the same fchcode 11 and the same kind, so a restore that ignored the person would take it along.
TEST_P(ArchiveRestoreTest, PersonRowsComeBackAndLowerTheSummaryRowByTheirNet) {
  archiveLedgerRow(kRestorePerson, 11, QStringLiteral("n"), 1000.125);
  archiveLedgerRow(kRestorePerson, 12, QStringLiteral("c"), -400.5);
  archiveLedgerRow(kRestorePerson, 13, QStringLiteral("k"), 250);
  // The net of the three rows above: 1000.125 - 400.5 + 250 = 849.625.
  addSummaryRow(kRestorePerson, 849.625);
  archiveLedgerRow(kOtherRestorePerson, 11, QStringLiteral("n"), 70);
  addSummaryRow(kOtherRestorePerson, 70);
  const QString before = balances();

  ArchiveRestoreRequest r;
  r.kind = ArchiveKind::PersonAccount;
  r.person = kRestorePerson;
  // Only one of the three rows. The summary row must stay, lowered to 849.625 - 1000.125 = -150.5,
  // which is the net of the two rows left, -400.5 + 250. A negative value is a valid one here, and
  // not a reason to remove the row.
  r.ledgerRows = {{11, QStringLiteral("n")}};
  restore(r);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT mondehf FROM ashkhas WHERE fchcode=11 AND kind='n' AND esmcode=?"),
                          {kRestorePerson}),
                   1000.125);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind='y' AND esmcode=?"), {kRestorePerson}),
                   -150.5);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bashkhas WHERE esmcode=?"), {kRestorePerson}), 2);

  // With the last rows restored the summary row has to be deleted, not left behind at 0.
  r.ledgerRows = {{12, QStringLiteral("c")}, {13, QStringLiteral("k")}};
  restore(r);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ashkhas WHERE kind='y' AND esmcode=?"), {kRestorePerson}), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ashkhas WHERE kind<>'y' AND esmcode=?"), {kRestorePerson}), 3);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bashkhas WHERE esmcode=?"), {kRestorePerson}), 0);
  // The other person's archive and summary row stay.
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind='y' AND esmcode=?"),
                          {kOtherRestorePerson}),
                   70);
  // The one row left is the other person's.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bashkhas")), 1);
  EXPECT_EQ(balances(), before);
}

// This marker has an amount of 0, so there is nothing to lower: it stays while any cheque is
// archived and goes with the last one.
TEST_P(ArchiveRestoreTest, ChequesComeBackWholeAndTheSuccessFollowsTheCommit) {
  archiveCheque(21, 1500.125);
  archiveCheque(22, 10);
  archiveCheque(23, 20);
  db().exec(planted, QStringLiteral("INSERT INTO checkk (code, status, mablaghch) VALUES (-1, ?, 0)"),
            {words::chequeArchivePlaceholder()});
  const QString before = balances();

  // The success box, and whether a transaction was still open when it showed.
  struct CommitWatch : ScriptedMessages {
    Database* db = nullptr;
    // -1 means the success box never appeared, 1 that it appeared inside an open transaction, 0
    // that the transaction had ended by then. Starting at -1 keeps a missing box from passing as a
    // correct one.
    int openAtSuccess = -1;
    // Looks at the transaction at the moment the box is asked for, then lets the script answer as
    // usual.
    int msgBox(const MsgBoxRequest& r) override {
      if (r.text == archivetext::restoreDone()) openAtSuccess = db->inTransaction() ? 1 : 0;
      return ScriptedMessages::msgBox(r);
    }
  };
  {
    // Does what restore() does, but with the watching script. The block ends its life before
    // restore() below makes a script of its own.
    CommitWatch m;
    m.db = &db();
    expectAlone(m);
    m.expect(archivetext::restoreQuestion(), MR_YES);
    EXPECT_TRUE(runArchiveRestore(db(), keyed(ArchiveKind::Cheques, {21}), false));
    EXPECT_EQ(m.last(), archivetext::restoreDone());
    EXPECT_EQ(m.openAtSuccess, 0);
  }
  QSqlQuery q = db().query(QStringLiteral("SELECT mablaghch, tarikhvoorod, shoomarehch FROM checkk WHERE code=21"));
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1500.125);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("1403/01/02-11:12:13"));
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("210"));
  // Ends the SELECT, of which only one row was read, so that it is not still active when the next
  // restore begins its transaction.
  q.finish();
  // Cheques 22 and 23 are still archived, so the marker must still be there.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM checkk WHERE code=-1")), 1);

  restore(keyed(ArchiveKind::Cheques, {22, 23}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM checkk WHERE code=-1")), 0);
  // Exactly the three cheques: a marker left over would make it 4.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM checkk")), 3);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bcheckk")), 0);
  EXPECT_EQ(balances(), before);
}

// Here the rows are written and archived by the program's own functions, so the marker is the one
// the expense archive makes, with code 0.
TEST_P(ArchiveRestoreTest, ExpensesArchivedByTheListComeBackToTheThousandth) {
  TestTransaction tx(db());
  // Ordinary expenses have negative codes. A negative key is therefore no sign of a marker in this
  // table, as it is for cheques, invoices and the journal.
  for (qint64 code : {-1, -2, -3}) {
    ExpenseRow e;
    e.code = code;
    e.kind = QStringLiteral("اجاره");
    e.mablagh = 1234.567;
    e.naghd = 1234.567;
    e.sharh = QStringLiteral("شرح");
    e.pardar = words::paid();
    insertExpenseRow(db(), QStringLiteral("hazineh"), testMoment(QStringLiteral("1403/02/01-10:00:00")), e);
  }
  // Committed before archiving, which needs a transaction of its own.
  tx.commit();
  {
    QList<ExpenseRecord> rows;
    // The dereference counts on the rows inserted just above being there.
    for (qint64 code : {-1, -2, -3}) rows << *readExpense(db(), code);
    ScriptedMessages m;
    expectAlone(m);
    m.expect(exptext::archiveQuestion(), MR_YES);
    ASSERT_TRUE(archiveExpenseRows(PostingContext{db(), QStringLiteral("مدیر سیستم"), QStringLiteral("1403/02/10")},
                                   rows, false));
  }
  // The marker must exist before the restores, or its absence at the end would prove nothing.
  ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hazineh WHERE code=0")), 1);
  const QString before = balances();

  // The middle row first, while two others stay archived, so the marker has to remain.
  restore(keyed(ArchiveKind::Expenses, {-2}));
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT mablagh FROM hazineh WHERE code=-2")), 1234.567);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hazineh WHERE code=0")), 1);
  restore(keyed(ArchiveKind::Expenses, {-1, -3}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hazineh WHERE code=0")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hazineh")), 3);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bhazineh")), 0);
  EXPECT_EQ(balances(), before);
}

// The three tax columns have values different from one another, 31000, 2 and 1, so that a swapped
// or dropped column cannot go unnoticed.
TEST_P(ArchiveRestoreTest, InvoiceHeadersKeepTheirTaxColumns) {
  archiveInvoice(31, 1000.005);
  archiveInvoice(32, 20);
  archiveInvoice(33, 30);
  // The marker of archived invoices is one header with fakcode -1 and no amount.
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, esmcode, tozihat) VALUES (-1, '-', ?)"),
            {QStringLiteral("فاكتورهای بایگانی شده")});
  const QString before = balances();

  restore(keyed(ArchiveKind::Invoices, {31}));
  QSqlQuery q = db().query(QStringLiteral("SELECT ghymatkolyfkh, invIden, taxStatus, billType FROM faktor01 WHERE fakcode=31"));
  ASSERT_TRUE(q.next());
  // The half-hundredth in 1000.005 would be lost if the amount passed through a column or text of
  // two decimals.
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1000.005);
  EXPECT_EQ(q.value(1).toLongLong(), 31000);
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(3).toInt(), 1);
  q.finish();
  // Invoices 32 and 33 are still in the archive, so the marker stays.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktor01 WHERE fakcode=-1")), 1);

  restore(keyed(ArchiveKind::Invoices, {32, 33}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktor01 WHERE fakcode=-1")), 0);
  // Three invoices and no marker.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktor01")), 3);
  EXPECT_EQ(balances(), before);
}

// The carry-forward is a set of rows with negative keylid in sandoogh. In the figures below cash
// is carried on -1, capital on -7 and receipts on -10.
TEST_P(ArchiveRestoreTest, JournalRowsLowerTheCarryForwardRowOfTheirOwnBook) {
  archiveJournalRow(41, words::bookCash(), 300);
  archiveJournalRow(42, words::bookCapital(), -120.25);
  archiveJournalRow(43, words::bookReceipt(), 80);
  archiveJournalRow(44, words::bookMisc(), 55);  // carried by no row
  const QString before = balances();

  // Restoring 42 takes -120.25 off row -7, which brings it to 0. Rows -1 and -10 keep their
  // amounts, since 41 and 43 are still archived.
  restore(keyed(ArchiveKind::DayBook, {42, 44}));
  EXPECT_DOUBLE_EQ(carried(-7), 0);
  EXPECT_DOUBLE_EQ(carried(-1), 300);
  EXPECT_DOUBLE_EQ(carried(-10), 80);
  // A row that has come down to 0 is not removed alone: all ten stay until the journal archive is
  // empty.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sandoogh WHERE keylid<0")), 10);
  // 300 + 80 = 380. Row 44 was restored in the same run, so this sum also shows that its 55 was
  // taken off no row.
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Bestankar_bdehkar) FROM sandoogh WHERE keylid<0")), 380);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE keylid=42")), -120.25);

  // The last two archived rows; after them the whole carry-forward set has to go at once, leaving
  // the four journal rows.
  restore(keyed(ArchiveKind::DayBook, {41, 43}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sandoogh WHERE keylid<0")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sandoogh")), 4);
  EXPECT_EQ(balances(), before);
}

// The two equal lines have the same invoice, goods, quantity and prices, so a delete or copy that
// matched on those columns would move both.
TEST_P(ArchiveRestoreTest, InvoiceLinesComeBackOneByTheirRowKey) {
  // Two lines alike in every column but their row key.
  archiveLine(51, 2, 100, 150);
  archiveLine(52, 2, 100, 150);
  archiveLine(53, 1, 40, 60.5);
  // The marker holds quantity × price over the three lines. Cost: 2 × 100 + 2 × 100 + 1 × 40 =
  // 440. Sale: 2 × 150 + 2 × 150 + 1 × 60.5 = 660.5.
  db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode,kind,tedad,ghymat,ghymat_2,vahed,kalacode,rowDiscount,rowWage,"
                           "rowWagePercent) VALUES (-1,'-',0,440,660.5,'-',0,0,0,0)"));
  const QString before = balances();

  restore(keyed(ArchiveKind::InvoiceLines, {52}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktorl WHERE mrowid=52")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bfaktorl WHERE mrowid=51")), 1);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ghymat FROM faktorl WHERE fakcode=-1")), 240);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ghymat_2 FROM faktorl WHERE fakcode=-1")), 360.5);

  restore(keyed(ArchiveKind::InvoiceLines, {51, 53}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktorl WHERE fakcode=-1")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktorl WHERE fakcode=70")), 3);
  EXPECT_EQ(balances(), before);
}

// The request asks for 31 and 32, and the fault lies on 32 or on the marker. Invoice 31 is good in
// each case, so finding it still archived afterwards shows that the restore was undone as a whole
// and not row by row.
TEST_P(ArchiveRestoreTest, AFaultUndoesTheWholeRestore) {
  struct Case {
    const char* name;
    // Run after the clean data has been planted and before the counts are taken.
    std::function<void()> spoil;
    QString message;
    bool toldAlone;  // a refusal, told without the head
  };
  // Two ways of being told: a refusal appears as its own message, a database error after the
  // restore's general heading. The duplicate key is the one case here of the second sort.
  QList<Case> cases = {
      {"row gone from the archive",
       [&] { db().exec(planted, QStringLiteral("DELETE FROM bfaktor01 WHERE fakcode=32")); }, deletedFirstText(), true},
      {"key already live",
       [&] {
         db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, esmcode) VALUES (32, ?)"), {kRestorePerson});
       },
       dbtext::duplicateData(), false},
      {"marker missing", [&] { db().exec(planted, QStringLiteral("DELETE FROM faktor01 WHERE fakcode=-1")); },
       deletedFirstText(), true},
  };
  // A value its live column cannot hold, which only an SQLite file written
  // by hand holds (the server's column refuses it): never copied back.
  if (GetParam() == Engine::SQLite)
    cases << Case{"a description longer than its column",
                  [&] {
                    // One character over the column's 200. SQLite does not enforce a declared text
                    // length, so the value can be stored there and the restore itself has to
                    // refuse it.
                    db().exec(planted, QStringLiteral("UPDATE bfaktor01 SET tozihat = ? WHERE fakcode=32"),
                              {QString(201, QLatin1Char('x'))});
                  },
                  valuetext::textTooLong(columnFieldText(QStringLiteral("faktor01"), QStringLiteral("tozihat")), 201,
                                         200),
                  true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so both tables are emptied first; otherwise the leftovers of
    // one case would spoil the next.
    db().exec(planted, QStringLiteral("DELETE FROM faktor01"));
    db().exec(planted, QStringLiteral("DELETE FROM bfaktor01"));
    archiveInvoice(31, 10);
    archiveInvoice(32, 20);
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, esmcode) VALUES (-1, '-')"));
    c.spoil();
    // Counted after the fault is planted, since the fault itself changes the counts. With the key
    // already live there are 2 live rows, with the marker missing 0, and the restore must leave
    // just that.
    const int live = count(QStringLiteral("SELECT COUNT(*) FROM faktor01"));
    const int archived = count(QStringLiteral("SELECT COUNT(*) FROM bfaktor01"));
    // The false is the expected result: the command must report that it did not succeed.
    const QString shown = restore(keyed(ArchiveKind::Invoices, {31, 32}), false);
    // A row gone is a refusal, told alone; any other fault after the head.
    if (c.toldAlone) {
      EXPECT_EQ(shown, c.message);
    } else {
      // The details follow the heading, so the test looks for the message anywhere in the text,
      // trimmed of the blanks around it.
      EXPECT_TRUE(shown.startsWith(archivetext::restoreError())) << shown.toStdString();
      EXPECT_TRUE(shown.contains(c.message.trimmed())) << shown.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktor01")), live);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bfaktor01")), archived);
  }
  // A journal archive whose carry-forward row to lower is gone.
  archiveJournalRow(41, words::bookCash(), 300);
  archiveJournalRow(42, words::bookCash(), 5);
  // The cash amounts are on row -1, not on -3. The loss of one row of the carry-forward set is
  // thus enough to refuse the restore.
  db().exec(planted, QStringLiteral("DELETE FROM sandoogh WHERE keylid=-3"));
  const QString shown = restore(keyed(ArchiveKind::DayBook, {41}), false);
  EXPECT_EQ(shown, dbtext::rowChangedOrDeleted());
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bsandoogh")), 2);
  // 300 + 5, untouched: row 41 must not have been taken off before the refusal.
  EXPECT_DOUBLE_EQ(carried(-1), 305);
}

// A cancel is not a fault: the run still returns true and commits the rows done so far.
TEST_P(ArchiveRestoreTest, ACancelKeepsTheRowsDoneAndSetsTheMarkerForThemOnly) {
  archiveJournalRow(41, words::bookCash(), 300);
  archiveJournalRow(42, words::bookCash(), 5);
  archiveJournalRow(43, words::bookCash(), 7);
  // The callback gets 1 after the first row and answers false, so 41 is restored and 42 and 43
  // stay archived. The marker must then hold only what is still archived: 312 - 300 = 12, that is
  // 5 + 7.
  restore(keyed(ArchiveKind::DayBook, {41, 42, 43}), true, [](int done) { return done < 1; });
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sandoogh WHERE keylid=41")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bsandoogh")), 2);
  EXPECT_DOUBLE_EQ(carried(-1), 12);
}

// One archived invoice is put through five refusals in turn, and the counts at the end cover them
// all. That works because none of the runs may write anything.
TEST_P(ArchiveRestoreTest, NothingIsWrittenWithoutTheDatabaseAloneOrWithoutRows) {
  archiveInvoice(31, 10);
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, esmcode) VALUES (-1, '-')"));
  {
    ScriptedMessages m;
    // A no to the very first question ends the run, so no further answers are scripted.
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_NO);
    EXPECT_FALSE(runArchiveRestore(db(), keyed(ArchiveKind::Invoices, {31}), false));
  }
  {
    ScriptedMessages m;  // a network client is refused at once
    EXPECT_FALSE(runArchiveRestore(db(), keyed(ArchiveKind::Invoices, {31}), true));
  }
  {
    ScriptedMessages m;
    expectAlone(m);
    // The user is alone but declines the restore itself.
    m.expect(archivetext::restoreQuestion(), MR_NO);
    EXPECT_FALSE(runArchiveRestore(db(), keyed(ArchiveKind::Invoices, {31}), false));
  }
  {
    ScriptedMessages m;
    expectAlone(m);
    // An empty list of keys is told as no row selected, without the restore question, which is why
    // the script does not expect it.
    EXPECT_FALSE(runArchiveRestore(db(), keyed(ArchiveKind::Invoices, {}), false));
    EXPECT_EQ(m.last(), archivetext::noRowSelected());
  }
  {
    // Another computer holds the database: refused before anything is written.
    ConnectionInfo info = fresh().info();
    // The second connection has to look like another running copy of the program: on PostgreSQL it
    // carries the program's application name, on SQLite it gets a busy timeout of 300
    // milliseconds.
    info.options = info.engine == Engine::PostgreSQL
                       ? QStringLiteral("application_name=") + Database::applicationName()
                       : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
    // Must stay open until the run below has ended; it is the connection that keeps the database
    // from being held alone.
    auto other = Database::open(info);
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(runArchiveRestore(db(), keyed(ArchiveKind::Invoices, {31}), false));
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM bfaktor01")), 1);
  // The one live row is the marker planted at the start.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM faktor01")), 1);
}

// The way there and back: the program's own archive functions move the rows out, the restore
// brings them in, and whole tables are compared, not chosen columns.
TEST_P(ArchiveRestoreTest, RowsTheStatementAndTheRegisterArchivedComeBackAsTheyWere) {
  // A person's ledger rows, two of them archived from the statement.
  const QString ledger = QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                        "VALUES (?,?,?,'1403/01/05-10:11:12',?,?,-1,'o','1403/01/05')");
  db().exec(planted, ledger, {61, QStringLiteral("n"), kRestorePerson, QStringLiteral("نقد"), 1000.125});
  db().exec(planted, ledger, {62, QStringLiteral("c"), kRestorePerson, QStringLiteral("چك"), -250.5});
  // Stays live throughout, to show that neither the archiving nor the restore touches a row that
  // was not chosen.
  db().exec(planted, ledger, {63, QStringLiteral("n"), kRestorePerson, QStringLiteral("نقد"), 40});
  // Taken before archiving. The comparison at the end is over the complete table, so a leftover
  // summary row would show as one row too many.
  const QList<QStringList> ledgerBefore = rowsOf(QStringLiteral("ashkhas"), QStringLiteral("fchcode"));
  StatementBook book;
  book.person = kRestorePerson;
  QList<StatementRow> chosen;
  // readStatementRow reads from the columns that ledgerSelectColumns lists, so the two have to be
  // used together.
  QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                           QStringLiteral(" FROM ashkhas WHERE fchcode IN (61, 62) ORDER BY fchcode"));
  while (q.next()) chosen << readStatementRow(q);
  q.finish();
  {
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    ASSERT_TRUE(archiveStatementRows(ctx(), book, chosen, false, QStringLiteral("صورتحساب")));
  }
  // Makes sure the archiving did leave a summary row, so that its removal is really tested.
  ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ashkhas WHERE kind='y'")), 1);

  // Finished cheques archived from the register.
  db().exec(planted, QStringLiteral("INSERT INTO checkk (code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                           "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                           "VALUES (?,0,0,?,?,?,'ملت','1403/03/01','چك','1',?,'1403/01/02-11:12:13','-',?,"
                           "'ashkhas','اشخاص',0)"),
            {71, kRestorePerson, words::received(), QStringLiteral("710"), 700.375, words::chequePassed()});
  db().exec(planted, QStringLiteral("INSERT INTO checkk (code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                           "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                           "VALUES (?,0,0,?,?,?,'ملت','1403/03/02','چك','1',?,'1403/01/03-08:09:10','-',?,"
                           "'ashkhas','اشخاص',0)"),
            {72, kRestorePerson, words::paid(), QStringLiteral("720"), 20, words::chequePassed()});
  {
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    QList<ChequeActionRow> rows;
    // The dereference needs both cheques to be there; they were inserted just above.
    for (qint64 code : {71, 72}) rows << ChequeActionRow{*readCheque(db(), QStringLiteral("checkk"), code), 1};
    ASSERT_TRUE(archiveChequeRows(ctx(), rows, false, QStringLiteral("چك")));
  }
  ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM checkk WHERE code=-1")), 1);
  // As the register's archive keeps them.
  const QList<QStringList> chequesArchived = rowsOf(QStringLiteral("bcheckk"), QStringLiteral("code"));
  // Taken after both archivings, so the comparison is about the restores alone.
  const QString before = balances();

  ArchiveRestoreRequest r;
  r.kind = ArchiveKind::PersonAccount;
  r.person = kRestorePerson;
  r.ledgerRows = {{61, QStringLiteral("n")}, {62, QStringLiteral("c")}};
  restore(r);
  // Also shows that the summary row is gone, since the snapshot was taken before there was one.
  EXPECT_EQ(rowsOf(QStringLiteral("ashkhas"), QStringLiteral("fchcode")), ledgerBefore);
  restore(keyed(ArchiveKind::Cheques, {71, 72}));
  // Compared with the archive's copy, not with the live rows as first written. The cells are
  // matched by position, so this rests on both tables listing their columns in the same order.
  EXPECT_EQ(rowsOf(QStringLiteral("checkk"), QStringLiteral("code")), chequesArchived);
  EXPECT_EQ(balances(), before);
}

INSTANTIATE_ENGINES(ArchiveRestoreTest);

}  // namespace
