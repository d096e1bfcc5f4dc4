// The statement's archive command on both engines, rows checked as whole
// sets: the chosen rows move into the ledger's archive twin with their stored
// values, the person's summary row carries their total so that no balance
// moves, construction rows stay, and any failure (a row gone, another session
// connected) leaves the books as they were.

#include <gtest/gtest.h>

#include <QThread>

#include "fiscal/exclusive_access.h"
#include "fiscal/row_archive_texts.h"
#include "fiscal/statement_archive.h"
#include "foundation/db/sql_builders.h"
#include "persons/statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// A ledger row as a set compares it.
struct ArchivedLedgerRow {
  qint64 fchcode;
  QString kind;
  QString tarikh;
  QString sharh;
  double amount;
  qint64 pid;
  QString pk;
  QString st;
  // Compares all the fields, the double exactly. That works because the amounts in these tests are
  // whole numbers, which a double holds without rounding.
  bool operator==(const ArchivedLedgerRow&) const = default;
};
void PrintTo(const ArchivedLedgerRow& r, std::ostream* os) {
  *os << r.fchcode << ' ' << r.kind.toStdString() << ' ' << r.tarikh.toStdString() << ' ' << r.sharh.toStdString()
      << ' ' << r.amount << ' ' << r.pid << ' ' << r.pk.toStdString() << ' ' << r.st.toStdString();
}

class StatementArchiveTest : public StatementTest {
 protected:
  static QString partner() { return QStringLiteral("حسن"); }
  // The confirmations that open the command, all answered Yes. Tests script the question about the
  // rows after them, because that is the order in which they come.
  void expectAlone(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
  // The person's rows of a table, by key.
  QList<ArchivedLedgerRow> rowsOf(const QString& table, const QString& name = person()) {
    // The selected columns stand in the order of the struct's fields, which are filled by
    // position. The rows come sorted by fchcode, and the tests rely on that when they pick live[1]
    // or before.mid(0, 3).
    QList<ArchivedLedgerRow> rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT fchcode,kind,tarikh,sharh,mondehf,PID,PK,st FROM ") + table +
                                 QStringLiteral(" WHERE esmcode=? ORDER BY fchcode"),
                             {name});
    while (q.next())
      rows << ArchivedLedgerRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toDouble(), q.value(5).toLongLong(),
                                q.value(6).toString(), q.value(7).toString()};
    return rows;
  }
  // The statement as the window fills it: its last balance.
  double statementBalance(const StatementBook& b) {
    // With all kinds switched on no row is filtered out by its kind, so the balance can be
    // compared before and after rows turn into a summary row of kind 'y'.
    StatementFilterChoices c;
    c.kinds.fill(true);
    StatementModel model;
    fillStatement(db(), nullptr, b, c, QStringLiteral("1403/02/10"), model);
    return model.balance();
  }
  // Copies the key, kind, person, date and amount, but not the description or the other stored
  // fields. The archive is compared in all of them, so the command has to take the rest from the
  // ledger and not from this row.
  StatementRow listed(const StatementBook& b, qint64 key) {
    for (const ArchivedLedgerRow& r : rowsOf(b.ledgerTable, b.person))
      if (r.fchcode == key) {
        StatementRow s;
        s.fchcode = r.fchcode;
        s.kind = r.kind;
        s.esmcode = b.person;
        s.tarikh = r.tarikh;
        s.amount = r.amount;
        return s;
      }
    ADD_FAILURE() << "no row " << key;
    return {};
  }
  // The false says that this is not a network client; the refusals test passes true there. An
  // empty step means that nothing cancels the run.
  bool archive(const StatementBook& b, const QList<StatementRow>& rows, const std::function<bool(int)>& step = {}) {
    return archiveStatementRows(ctx(), b, rows, false, QStringLiteral("اشخاص-") + b.person, step);
  }
  // A connection as another computer would hold it.
  std::unique_ptr<Database> otherComputer() {
    // On PostgreSQL the session carries the program's application name, as a second running copy
    // would. On SQLite it waits at most 300 ms for a lock.
    ConnectionInfo info = fresh().info();
    info.options = info.engine == Engine::PostgreSQL ? QStringLiteral("application_name=") + Database::applicationName()
                                                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
    return Database::open(info);
  }
};

// Gives the fields of a row, as the summary row of a person is compared.
ArchivedLedgerRow withoutKey(ArchivedLedgerRow r) {
  // The row is taken by value, so the caller's own keeps its key. The key of a summary row is
  // given during the archive and cannot be written into the expected row.
  r.fchcode = 0;
  return r;
}

TEST_P(StatementArchiveTest, RowsMoveWithTheirValuesAndTheSummaryRowKeepsEveryBalanceInBothBooks) {
  for (const QString& table : {QStringLiteral("ashkhas"), QStringLiteral("ashkhas2")}) {
    SCOPED_TRACE(table.toStdString());
    // The second ledger has its own master table, where the person has to be added before rows can
    // be posted.
    if (table == QStringLiteral("ashkhas2")) addPerson(QStringLiteral("mashkhas2"), person());
    const StatementBook b = book(person(), table);
    const qint64 a = addRow(QStringLiteral("n"), 100, QStringLiteral("1403/02/01-10:00:00"), QStringLiteral("اول"),
                            person(), table);
    const qint64 c = addRow(QStringLiteral("b"), -30, QStringLiteral("1403/02/02-11:00:00"), QStringLiteral("دوم"),
                            person(), table);
    const qint64 d = addRow(QStringLiteral("u"), 50, QStringLiteral("1403/02/03-12:00:00"), QStringLiteral("سوم"),
                            person(), table);
    const qint64 kept = addRow(QStringLiteral("n"), -20, QStringLiteral("1403/02/04-13:00:00"),
                               QStringLiteral("چهارم"), person(), table);
    const QList<ArchivedLedgerRow> before = rowsOf(table);
    const double master = balance(person(), b.masterTable());
    const double shownBalance = statementBalance(b);
    // 100 - 30 + 50 - 20 = 100.
    ASSERT_EQ(master, 100);

    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    ASSERT_TRUE(archive(b, {listed(b, a), listed(b, c), listed(b, d)}));

    // The first three rows by key are the three chosen ones, and they must arrive with the same
    // keys and values.
    EXPECT_EQ(rowsOf(b.archiveTable()), before.mid(0, 3));
    const QList<ArchivedLedgerRow> live = rowsOf(table);
    ASSERT_EQ(live.size(), 2);
    EXPECT_EQ(live[0], before[3]);
    // The summary row: its description names the date and time of the archive.
    const QString dateMask = QStringLiteral("____/__/__");
    const QString lead = rowarchivetext::summaryDescription() + ctx().today() + QLatin1Char('-');
    EXPECT_TRUE(live[1].sharh.startsWith(lead)) << live[1].sharh.toStdString();
    // The 8 characters after the lead are the length of a time such as 10:00:00.
    EXPECT_EQ(live[1].sharh.size(), lead.size() + 8);
    // The amount is 100 - 30 + 50 = 120, which with the -20 left in the ledger still makes 100.
    // The description is compared with itself, since its time is not known beforehand; the lines
    // above have checked it.
    EXPECT_EQ(withoutKey(live[1]),
              (ArchivedLedgerRow{0, QStringLiteral("y"), dateMask, live[1].sharh, 120, -1, QStringLiteral("o"), dateMask}));
    EXPECT_GT(live[1].fchcode, kept);
    EXPECT_EQ(balance(person(), b.masterTable()), master);
    EXPECT_EQ(statementBalance(b), shownBalance);

    // A later archive of -20 adds to the same summary row.
    ScriptedMessages again;
    expectAlone(again);
    again.expect(rowarchivetext::question(), MR_YES);
    ASSERT_TRUE(archive(b, {listed(b, kept)}));
    const QList<ArchivedLedgerRow> after = rowsOf(table);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].kind, QStringLiteral("y"));
    // The same key shows that the existing summary row was changed and no second one made. Its
    // amount is now 120 - 20 = 100, all that is left in the ledger.
    EXPECT_EQ(after[0].fchcode, live[1].fchcode);
    EXPECT_EQ(after[0].amount, 100);
    EXPECT_EQ(rowsOf(b.archiveTable()).size(), 4);
    EXPECT_EQ(statementBalance(b), shownBalance);
  }
}

TEST_P(StatementArchiveTest, OnlyThisPersonsHalfMovesAndConstructionRowsStay) {
  addPerson(QStringLiteral("mashkhas"), partner());
  // A person-to-person posting: one key, a half on each account.
  const qint64 shared = addRow(QStringLiteral("s"), 70, QStringLiteral("1403/02/01-10:00:00"));
  {
    // The second half is inserted by hand under the key addRow gave the first. Deleting by fchcode
    // alone would therefore take the partner's row too, so the archive must match the person as
    // well.
    TestTransaction tx(db());
    LedgerRow other;
    other.fchcode = shared;
    other.kind = QStringLiteral("s");
    other.esmcode = partner();
    other.amount = -70;
    insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(QStringLiteral("1403/02/01-10:00:00")), other);
    tx.commit();
  }
  const qint64 deal = addRow(QStringLiteral("i"), 500, QStringLiteral("1403/02/02-10:00:00"));
  const StatementBook b = book();
  ScriptedMessages m;
  expectAlone(m);
  m.expect(rowarchivetext::question(), MR_YES);
  // This message comes after the question about the rows has been answered. The skipped row does
  // not stop the command, which still returns true.
  m.expect(rowarchivetext::constructionRowSkipped(), MR_OK);
  ASSERT_TRUE(archive(b, {listed(b, shared), listed(b, deal)}));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas WHERE fchcode=? AND esmcode=?"), {shared, person()}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=? AND esmcode=?"), {shared, partner()}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas WHERE esmcode=?"), {partner()}), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=?"), {deal}), 1);
  // Only the 70 is in the total; the 500 of the construction row stays in the ledger and would
  // otherwise count twice.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind='y' AND esmcode=?"), {person()}).toDouble(),
            70);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind='y' AND esmcode=?"), {partner()}), 0);
}

TEST_P(StatementArchiveTest, RefusalsAndFailuresLeaveTheBooksAsTheyWere) {
  const StatementBook b = book();
  const qint64 a = addRow(QStringLiteral("n"), 100, QStringLiteral("1403/02/01-10:00:00"));
  const qint64 gone = addRow(QStringLiteral("n"), 40, QStringLiteral("1403/02/02-10:00:00"));
  const StatementRow rowA = listed(b, a);
  const StatementRow rowGone = listed(b, gone);
  // Built by hand, as no summary row exists in the ledger yet. Its kind 'y' is what marks it.
  StatementRow summary;
  summary.kind = QStringLiteral("y");
  summary.esmcode = person();
  const QList<ArchivedLedgerRow> before = rowsOf(QStringLiteral("ashkhas"));
  // Checks the ledger rows, the empty archive and the master balance of 100 + 40 = 140 together,
  // since a half-done archive could leave any one of them wrong.
  auto unchanged = [&] {
    EXPECT_EQ(rowsOf(QStringLiteral("ashkhas")), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas")), 0);
    EXPECT_EQ(balance(), 140);
  };
  {
    SCOPED_TRACE("nothing chosen");
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(archive(b, {}));
    EXPECT_EQ(m.last(), rowarchivetext::noRowSelected());
    unchanged();
  }
  {
    SCOPED_TRACE("the summary row among them: refused before the question");
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(archive(b, {rowA, summary}));
    EXPECT_EQ(m.last(), rowarchivetext::summaryRowRefused());
    unchanged();
  }
  {
    SCOPED_TRACE("the question answered No");
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_NO);
    EXPECT_FALSE(archive(b, {rowA}));
    unchanged();
  }
  {
    SCOPED_TRACE("a network client");
    ScriptedMessages m;
    EXPECT_FALSE(archiveStatementRows(ctx(), b, {rowA}, true, QString()));
    unchanged();
  }
  {
    SCOPED_TRACE("another session connected");
    // The session is open before the command starts. The confirmations are all answered Yes, so
    // the refusal has to come from looking at the sessions and not from the user's word.
    auto other = otherComputer();
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(archive(b, {rowA}));
    EXPECT_EQ(m.last(), QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند"));
    other.reset();
    unchanged();
  }
  // The server lets go of the closed session a moment later.
  while (othersConnected(db())) QThread::msleep(100);
  {
    SCOPED_TRACE("a row gone since the list was read: the whole run rolls back");
    // The row is deleted after rowGone was read, so the command gets a key that is no longer in
    // the ledger.
    onAnotherConnection([&](Database& other, BooksTransaction&) {
      EXPECT_EQ(other.exec(planted, QStringLiteral("DELETE FROM ashkhas WHERE fchcode = ?"), {gone}), 1);
    });
    while (othersConnected(db())) QThread::msleep(100);
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    // The row that still exists comes first, so it may already have moved when the missing one is
    // met. The checks below show that it is back in the ledger and that the archive is empty.
    EXPECT_FALSE(archive(b, {rowA, rowGone}));
    EXPECT_EQ(m.last(), rowarchivetext::notSaved() + QLatin1Char('\r') + deletedFirstText());
    // unchanged() does not fit here: the other connection's delete stands, so only the first row
    // is left.
    EXPECT_EQ(rowsOf(QStringLiteral("ashkhas")), before.mid(0, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas")), 0);
  }
}

TEST_P(StatementArchiveTest, ACancelHalfWayKeepsTheRowsDoneWithTheirTotal) {
  const StatementBook b = book();
  const qint64 a = addRow(QStringLiteral("n"), 100, QStringLiteral("1403/02/01-10:00:00"));
  const qint64 c = addRow(QStringLiteral("n"), 40, QStringLiteral("1403/02/02-10:00:00"));
  ScriptedMessages m;
  expectAlone(m);
  m.expect(rowarchivetext::question(), MR_YES);
  // The step returns false once one row is done, which ends the run before the second. The command
  // still returns true, as the finished part is kept.
  ASSERT_TRUE(archive(b, {listed(b, a), listed(b, c)}, [](int done) { return done < 1; }));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas WHERE fchcode=?"), {a}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=?"), {c}), 1);
  // Just the 100 of the moved row; with the 40 still in the ledger the person's total stays 140.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind='y'")).toDouble(), 100);
}

INSTANTIATE_ENGINES(StatementArchiveTest);

}  // namespace
