// The expense list's archive command on both engines: only after the user
// confirmed being alone, the marker row refuses the whole selection, the
// chosen rows move into the archive with the marker row left in the live
// table, the database stays held alone for the whole work, and the success
// message follows the commit.

#include <gtest/gtest.h>

#include "books/postings.h"
#include "books/stored_words.h"
#include "expenses/expense_list.h"
#include "expenses/expense_texts.h"
#include "fiscal/expense_archive.h"
#include "foundation/db/database.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class ExpenseArchiveTest : public EngineTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), QStringLiteral("مدیر سیستم"), QStringLiteral("1403/02/10")}; }
  ExpenseRecord addExpense(qint64 code) {
    ExpenseRow r;
    r.code = code;
    r.kind = QStringLiteral("اجاره");
    r.mablagh = 100;
    r.naghd = 100;
    r.sharh = QStringLiteral("شرح");
    r.pardar = words::paid();
    TestTransaction tx(db());
    insertExpenseRow(db(), QStringLiteral("hazineh"), testMoment(QStringLiteral("1403/02/01-10:00:00")), r);
    tx.commit();
    return *readExpense(db(), code);
  }
  void expectAlone(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
  int count(const QString& sql) { return db().scalar(sql).toInt(); }
  // A connection as another computer would open it.
  std::unique_ptr<Database> otherComputer() {
    ConnectionInfo info = fresh().info();
    info.options = info.engine == Engine::PostgreSQL ? QStringLiteral("application_name=") + Database::applicationName()
                                                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
    return Database::open(info);
  }
};

TEST_P(ExpenseArchiveTest, RowsMoveWithTheMarkerWhileTheDatabaseIsHeldAlone) {
  const QList<ExpenseRecord> rows = {addExpense(-1), addExpense(-2)};
  addExpense(-3);
  ScriptedMessages m;
  expectAlone(m);
  m.expect(exptext::archiveQuestion(), MR_YES);
  bool heldAlone = true;
  const bool archived = archiveExpenseRows(ctx(), rows, false, [&](int) {
    // Another computer cannot connect while the rows move.
    try {
      otherComputer();
      heldAlone = false;
    } catch (const DbError&) {
    }
    return true;
  });
  EXPECT_TRUE(archived);
  EXPECT_TRUE(heldAlone);
  EXPECT_EQ(m.last(), exptext::archiveDone());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bhazineh WHERE code IN (-1, -2)")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE code IN (-1, -2)")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE code = -3")), 1);
  const auto marker = readExpense(db(), 0);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->kind, exptext::archiveWord());
  EXPECT_EQ(marker->pardar, exptext::archiveWord());

  // Once done, the database is shared again.
  EXPECT_NO_THROW(otherComputer());
}

TEST_P(ExpenseArchiveTest, NothingMovesWithoutConfirmationOrWithTheMarkerChosen) {
  const ExpenseRecord row = addExpense(-1);
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_NO);
    EXPECT_FALSE(archiveExpenseRows(ctx(), {row}, false));
  }
  {
    ScriptedMessages m;
    EXPECT_FALSE(archiveExpenseRows(ctx(), {row}, true));
  }
  ExpenseRecord marker = row;
  marker.code = 0;
  marker.number = 1;
  {
    ScriptedMessages m;
    expectAlone(m);
    EXPECT_FALSE(archiveExpenseRows(ctx(), {row, marker}, false));
    EXPECT_EQ(m.last(), exptext::archiveMarkerRefused() + QStringLiteral("1)"));
  }
  {
    // Stopped half way: nothing is archived.
    ScriptedMessages m;
    expectAlone(m);
    m.expect(exptext::archiveQuestion(), MR_YES);
    EXPECT_FALSE(archiveExpenseRows(ctx(), {row}, false, [](int) { return false; }));
  }
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bhazineh")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh")), 1);
}

INSTANTIATE_ENGINES(ExpenseArchiveTest);

}  // namespace
