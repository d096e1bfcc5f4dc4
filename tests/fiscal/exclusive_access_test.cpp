#include <gtest/gtest.h>

#include <QThread>

#include "fiscal/exclusive_access.h"
#include "foundation/db/database.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {
const QString kOthersUsing = QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند");
}

class ExclusiveAccessTest : public EngineTest {
 protected:
  // A connection as another computer would hold it; one whose process has
  // the same id as ours is another session all the same.
  std::unique_ptr<Database> otherComputer() {
    ConnectionInfo info = fresh().info();
    info.options = fresh().info().engine == Engine::PostgreSQL
                       ? QStringLiteral("application_name=") + Database::applicationName()
                       : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
    return Database::open(info);
  }
  void expectThreeYes(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
};

TEST_P(ExclusiveAccessTest, NetworkClientIsToldAndRefused) {
  ScriptedMessages m;
  EXPECT_FALSE(confirmExclusiveAccess(db(), true));
  ASSERT_EQ(m.shown().size(), 1);
  EXPECT_EQ(m.last(), QStringLiteral("عمل بایگانی فقط از طریق کامپیوتر مرکزی امکان پییر می باشد"));
}

TEST_P(ExclusiveAccessTest, AnyAnswerButYesStops) {
  ScriptedMessages m;
  m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
  m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_NO);
  EXPECT_FALSE(confirmExclusiveAccess(db(), false));
}

TEST_P(ExclusiveAccessTest, AloneIsConfirmedAndTheConnectionStaysUsable) {
  ScriptedMessages m;
  expectThreeYes(m);
  auto alone = confirmExclusiveAccess(db(), false);
  EXPECT_TRUE(alone);
  TestTransaction tx(db());
  db().exec(planted, QStringLiteral("UPDATE WFakNums SET kharid = kharid + 1"));
  tx.commit();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kharid FROM WFakNums")).toInt(), 1);
}

TEST_P(ExclusiveAccessTest, AnotherComputerConnectedIsRefused) {
  auto other = otherComputer();
  ScriptedMessages m;
  expectThreeYes(m);
  try {
    confirmExclusiveAccess(db(), false);
    FAIL() << "not refused";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), kOthersUsing);
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  other.reset();
  // The server ends a closed session's process, and lets go of its hold, a
  // moment later.
  bool alone = false;
  for (int i = 0; i < 50 && !alone; ++i) {
    alone = !othersConnected(db());
    if (!alone) QThread::msleep(100);
  }
  EXPECT_TRUE(alone);
}

// The hold lasts for the whole work: while the first connection holds it, a
// second is refused, cannot connect and cannot write; once it is let go, the
// second connects and works.
TEST_P(ExclusiveAccessTest, HoldLastsUntilItIsLetGo) {
  auto hold = takeExclusiveAccess(db());
  ASSERT_TRUE(hold);
  EXPECT_THROW(otherComputer(), DbError);
  // Work goes on under the hold.
  db().exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = foorosh + 5"));
  hold.reset();
  auto other = otherComputer();
  EXPECT_EQ(other->scalar(QStringLiteral("SELECT foorosh FROM WFakNums")).toInt(), 5);
  // The other session now holds the database shared: this one is refused.
  EXPECT_THROW(takeExclusiveAccess(db()), AppError);
  EXPECT_TRUE(othersConnected(db()));
  TestTransaction tx(*other);
  other->exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = foorosh + 1"));
  tx.commit();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums")).toInt(), 6);
}

INSTANTIATE_ENGINES(ExclusiveAccessTest);
