// The register's archive command on both engines, rows checked as whole sets:
// finished cheques and transfers move into `bcheckk` with their code and
// stored values (the entry date cut to the date), a row still open refuses
// the whole selection before anything is written, the placeholder row is
// written once, a cancel keeps the rows moved so far, and the success message
// follows the commit only.

#include <gtest/gtest.h>

#include <QThread>

#include "banking/cheques.h"
#include "books/stored_words.h"
#include "fiscal/cheque_archive.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/row_archive_texts.h"
#include "foundation/db/sql_builders.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// The stored values of a cheque row, in the table's order.
QStringList chequeArchiveValues(const ChequeRecord& r) {
  // Every field becomes text, so a whole row compares in one step and a mismatch prints all its
  // values. Both tables go through this same order, which lets a `checkk` row be compared with its
  // `bcheckk` copy.
  return {QString::number(r.code), QString::number(r.fakcode), QString::number(r.faknum), r.esmcode, r.kind,
          r.shoomarehch, r.bank, r.tarikh, r.sharh, r.shhesab, QString::number(r.mablaghch), r.tarikhvoorod,
          r.bankhesab, r.status, r.ashkhasTable, r.fAshkhasTable, QString::number(r.kfakcode)};
}

// Shared by the posting context, the due date and the entry moment of the added rows, so the tests
// can foretell the date the placeholder is stamped with.
const QString kArchiveToday = QStringLiteral("1403/02/10");
const QString kArchiveParty = QStringLiteral("علی");

// Each test adds committed rows, scripts the answers, calls `archive` and then reads both tables
// back. The records handed over are copies read earlier, so a test can let them go stale on
// purpose.
class ChequeArchiveTest : public EngineTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), QStringLiteral("مدیر سیستم"), kArchiveToday}; }
  // `where` is joined in only when given, and `values` fill its question marks in order. The table
  // name goes into the text as it is.
  int count(const QString& table, const QString& where = QString(), const QVariantList& values = {}) {
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                values)
        .toInt();
  }
  // A missing row is recorded as a failure, but a default record is still returned, because a
  // fatal assertion can't be used in a function that returns a value.
  ChequeRecord cheque(qint64 code) {
    const std::optional<ChequeRecord> r = readCheque(db(), QStringLiteral("checkk"), code);
    EXPECT_TRUE(r.has_value()) << "cheque " << code;
    return r.value_or(ChequeRecord{});
  }
  // A row as the cheque dialogs leave it, in the given status.
  qint64 addRow(const QString& kind, const QString& status, double amount, const QString& number = QString()) {
    ChequeRow r;
    r.esmcode = kArchiveParty;
    r.kind = kind;
    r.shoomarehch = number;
    r.bank = QStringLiteral("ملت");
    r.tarikh = kArchiveToday;
    r.sharh = QStringLiteral("شرح");
    r.mablaghch = amount;
    r.bankhesab = QStringLiteral("ملی");
    r.status = status;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    // The moment is 10 characters of date, a dash and 8 of time, 19 in all; the archive is
    // expected to keep the first 10.
    const qint64 code =
        insertChequeRecord(db(), testMoment(kArchiveToday + QStringLiteral("-08:00:00")), r).toLongLong();
    // Committed before the code is handed out, so that another connection can see the row too, as
    // `byAnotherComputer` needs.
    tx.commit();
    return code;
  }
  // The three confirmations that come before the selection is even looked at: the refusal cases
  // need them too. Call it before `archive`, and script the archive question after it.
  void expectAlone(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
  // The rows as the list hands them over, numbered from 2 (the placeholder is row 1).
  QList<ChequeActionRow> chosen(const QList<qint64>& codes) {
    QList<ChequeActionRow> rows;
    // The size is taken before the row is added, so the first row gets 2 and the second 3. Refusal
    // texts end in these numbers. The record is read now and doesn't follow later changes to the
    // table.
    for (qint64 code : codes) rows << ChequeActionRow{cheque(code), static_cast<int>(rows.size()) + 2};
    return rows;
  }
  // The `false` marks a run that is not from a network client. `step` gets the number of rows
  // done, and returning false cancels the rest.
  bool archive(const QList<ChequeActionRow>& rows, const std::function<bool(int)>& step = {}) {
    return archiveChequeRows(ctx(), rows, false, QStringLiteral("ليست چك ها و حواله ها"), step);
  }
  QList<QStringList> tableRows(const QString& table) {
    QList<QStringList> rows;
    // Sorting by code puts the placeholder, code -1, ahead of the real cheques.
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + chequeSelectColumns() + QStringLiteral(" FROM ") + table +
                             QStringLiteral(" ORDER BY code"));
    while (q.next()) rows << chequeArchiveValues(readChequeRecord(q));
    return rows;
  }
  // A change another computer made and committed; the server lets go of
  // its closed session a moment later, and only then is this one alone.
  void byAnotherComputer(const std::function<void(Database&)>& change) {
    // The wait that follows matters because the archive refuses to run while another session is
    // connected.
    onAnotherConnection([&](Database& other, BooksTransaction&) { change(other); });
    while (othersConnected(db())) QThread::msleep(100);
  }
  std::unique_ptr<Database> otherComputer() {
    ConnectionInfo info = fresh().info();
    // On PostgreSQL the connection carries the program's own application name; on SQLite it waits
    // at most 300 milliseconds for a lock. It counts as connected for as long as the caller holds
    // the pointer.
    info.options = info.engine == Engine::PostgreSQL ? QStringLiteral("application_name=") + Database::applicationName()
                                                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
    return Database::open(info);
  }
};

TEST_P(ChequeArchiveTest, FinishedRowsMoveWithTheirValuesAndThePlaceholderIsWrittenOnce) {
  const QStringList finished = {words::chequePassed(), words::chequeCashPassed(), words::chequeSpent(),
                                words::chequeVoid(), words::chequeTransfer()};
  QList<qint64> codes;
  QList<QStringList> expected;
  for (const QString& status : finished) {
    // Amounts run from 100 to 104 and the numbers differ by status, so values swapped between two
    // rows would show.
    codes << addRow(words::received(), status, 100 + codes.size(), QStringLiteral("77") + status);
    // Read back from the table, so the expectation holds what was stored and not what was passed
    // in.
    ChequeRecord r = cheque(codes.last());
    EXPECT_EQ(r.tarikhvoorod.size(), 19);
    r.tarikhvoorod = r.tarikhvoorod.left(10);
    expected << chequeArchiveValues(r);
  }
  const qint64 open = addRow(words::paid(), words::chequeNotPassed(), 900);
  const QStringList openRow = chequeArchiveValues(cheque(open));

  ScriptedMessages m;
  expectAlone(m);
  m.expect(rowarchivetext::question(), MR_YES);
  ASSERT_TRUE(archive(chosen(codes)));
  EXPECT_EQ(m.last(), rowarchivetext::done());
  EXPECT_EQ(tableRows(QStringLiteral("bcheckk")), expected);
  const QList<QStringList> live = tableRows(QStringLiteral("checkk"));
  ASSERT_EQ(live.size(), 2);
  // Index 0 is the placeholder, so the untouched open cheque is at 1.
  EXPECT_EQ(live[1], openRow);
  const ChequeRecord placeholder = cheque(-1);
  EXPECT_EQ(placeholder.status, QStringLiteral("بایگانی"));
  EXPECT_EQ(placeholder.sharh, QStringLiteral("بایگانی"));
  EXPECT_EQ(placeholder.tarikh, QStringLiteral("____/__/__"));
  // Unlike the archived rows, the placeholder keeps the full moment, date and time.
  EXPECT_TRUE(placeholder.tarikhvoorod.startsWith(kArchiveToday + QLatin1Char('-')));
  EXPECT_EQ(placeholder.tarikhvoorod.size(), 19);
  EXPECT_EQ(placeholder.mablaghch, 0);

  // The last live rows leave: the placeholder stays the only row, still once.
  byAnotherComputer([&](Database& other) {
    // Gives the open cheque a finished status, so it may go. `chosen` reads it only after this, so
    // the record matches the table.
    other.exec(planted, QStringLiteral("UPDATE checkk SET status=? WHERE code=?"), {words::chequePassed(), open});
  });
  ScriptedMessages again;
  expectAlone(again);
  again.expect(rowarchivetext::question(), MR_YES);
  ASSERT_TRUE(archive(chosen({open})));
  EXPECT_EQ(count(QStringLiteral("checkk")), 1);
  EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=-1")), 1);
  // Five from the first run and one from the second: the placeholder itself never moves.
  EXPECT_EQ(count(QStringLiteral("bcheckk")), 6);
}

TEST_P(ChequeArchiveTest, ATransferOfTheAllTabIsStoredAsItIsNotAsShown) {
  // Built by hand and not with `addRow`, which would fill in `bank` and `bankhesab`; both must
  // stay unset here.
  ChequeRow r;
  r.esmcode = kArchiveParty;
  r.kind = words::received();
  r.shoomarehch = QStringLiteral("555");
  r.tarikh = kArchiveToday;
  r.mablaghch = 300;
  r.status = words::chequeTransfer();
  r.ashkhasTable = words::ledgerPersons();
  r.fAshkhasTable = words::bookPersons();
  TestTransaction tx(db());
  const qint64 code = insertChequeRecord(db(), testMoment(kArchiveToday + QStringLiteral("-08:00:00")), r).toLongLong();
  tx.commit();
  ChequeListModel model;
  model.setAllTab(true);
  model.appendRecord(cheque(code));
  // These two checks make sure the list really shows something other than what is stored;
  // otherwise the comparisons at the end would prove nothing.
  ASSERT_EQ(model.cellText(0, kChqStatus), QStringLiteral("حواله"));
  ASSERT_EQ(model.cellText(0, kChqBank), QStringLiteral("ـ"));

  ScriptedMessages m;
  expectAlone(m);
  m.expect(rowarchivetext::question(), MR_YES);
  // The record comes from the model, as the list would hand it over, and not from a fresh read.
  ASSERT_TRUE(archive({ChequeActionRow{model.record(0), 2}}));
  const std::optional<ChequeRecord> archived = readCheque(db(), QStringLiteral("bcheckk"), code);
  ASSERT_TRUE(archived);
  EXPECT_EQ(archived->status, QStringLiteral("h"));
  EXPECT_EQ(archived->bank, QString());
  EXPECT_EQ(archived->bankhesab, QString());
}

TEST_P(ChequeArchiveTest, OneRowThatMayNotGoRefusesTheWholeSelectionBeforeAnyWrite) {
  const qint64 passed = addRow(words::received(), words::chequePassed(), 100);
  const qint64 open = addRow(words::received(), words::chequeNotPassed(), 200);
  const qint64 deposited = addRow(words::received(), words::chequeDeposited(), 300);
  ChequeRecord placeholder;
  placeholder.code = -1;
  struct Case {
    const char* name;
    QList<ChequeActionRow> rows;
    QString refusal;
  };
  // The finished row stands before the open one in the first case and after the deposited one in
  // the second, so the refusal must not depend on order. The number is that of the offending row:
  // 3, then 2.
  const QList<Case> cases = {
      {"open", chosen({passed, open}), rowarchivetext::notFinishedRefused() + QStringLiteral("3)")},
      {"deposited", chosen({deposited, passed}), rowarchivetext::notFinishedRefused() + QStringLiteral("2)")},
      {"placeholder", QList<ChequeActionRow>{{placeholder, 1}} + chosen({passed}),
       rowarchivetext::placeholderRefused() + QStringLiteral("1)")},
      {"nothing chosen", {}, rowarchivetext::noChequeSelected()},
  };
  // One snapshot serves all the cases, since each must leave the table as it was.
  const QList<QStringList> before = tableRows(QStringLiteral("checkk"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages m;  // no question comes
    expectAlone(m);
    EXPECT_FALSE(archive(c.rows));
    EXPECT_EQ(m.last(), c.refusal);
    EXPECT_EQ(tableRows(QStringLiteral("checkk")), before);
    EXPECT_EQ(count(QStringLiteral("bcheckk")), 0);
  }
}

// The blocks build on each other: after the first, `bcheckk` holds one row and `second` is still
// live, and every later block must leave it so.
TEST_P(ChequeArchiveTest, ACancelKeepsTheRowsMovedAndAFailureRollsBackWithoutSuccess) {
  const qint64 first = addRow(words::received(), words::chequePassed(), 100);
  const qint64 second = addRow(words::paid(), words::chequeVoid(), 200);
  {
    SCOPED_TRACE("cancel after the first row");
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    // True at 0 and false at 1, so the run stops after one row. A cancel still returns true and
    // shows the success text.
    ASSERT_TRUE(archive(chosen({first, second}), [](int done) { return done < 1; }));
    EXPECT_EQ(m.last(), rowarchivetext::done());
    EXPECT_EQ(count(QStringLiteral("bcheckk"), QStringLiteral("code=?"), {first}), 1);
    EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {second}), 1);
    EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=-1")), 1);
  }
  const qint64 third = addRow(words::paid(), words::chequePassed(), 300);
  // Read before the delete below, so the list still holds `third` when its row is gone.
  const QList<ChequeActionRow> rows = chosen({second, third});
  {
    SCOPED_TRACE("a row gone since the list was read");
    byAnotherComputer([&](Database& other) {
      other.exec(planted, QStringLiteral("DELETE FROM checkk WHERE code=?"), {third});
    });
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    // Retry is answered, yet the call returns false and this stays the last message.
    m.expect(rowarchivetext::changedRetry(), MR_RETRY);
    EXPECT_FALSE(archive(rows));
    EXPECT_EQ(m.last(), rowarchivetext::changedRetry());
    EXPECT_FALSE(m.shown().contains(rowarchivetext::done()));
    // `second` comes ahead of the missing row in the selection, so its move must be undone with
    // the failure, unlike the rows kept by a cancel.
    EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {second}), 1);
    EXPECT_EQ(count(QStringLiteral("bcheckk")), 1);
  }
  {
    SCOPED_TRACE("another session connected");
    // Held open to the end of the block, so it is still connected when the archive looks for
    // others.
    auto other = otherComputer();
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(archive(chosen({second})));
    EXPECT_EQ(m.last(), QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند"));
    EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {second}), 1);
    EXPECT_EQ(count(QStringLiteral("bcheckk")), 1);
  }
  {
    SCOPED_TRACE("a network client");
    ScriptedMessages m;
    // Called directly because the helper passes false for the network client. No answers are
    // scripted, as the refusal must come before any question.
    EXPECT_FALSE(archiveChequeRows(ctx(), chosen({second}), true, QString()));
    EXPECT_EQ(count(QStringLiteral("bcheckk")), 1);
  }
}

INSTANTIATE_ENGINES(ChequeArchiveTest);

}  // namespace
