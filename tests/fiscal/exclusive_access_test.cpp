#include <gtest/gtest.h>

#include <QThread>

#include "fiscal/exclusive_access.h"
#include "foundation/db/database.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

class ExclusiveAccessTest : public EngineTest {
 protected:
  // A connection as another computer would hold it.
  std::unique_ptr<Database> otherComputer() {
    ConnectionInfo info = fresh().info();
    info.options = QStringLiteral("application_name=other-computer");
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
  EXPECT_TRUE(confirmExclusiveAccess(db(), false));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
}

TEST_P(ExclusiveAccessTest, AnotherComputerConnectedIsRefused) {
  auto other = otherComputer();
  ScriptedMessages m;
  expectThreeYes(m);
  try {
    confirmExclusiveAccess(db(), false);
    FAIL() << "not refused";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند"));
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  other.reset();
  // The server ends a closed session's process a moment later.
  bool alone = false;
  for (int i = 0; i < 50 && !alone; ++i) {
    alone = !othersConnected(db());
    if (!alone) QThread::msleep(100);
  }
  EXPECT_TRUE(alone);
}

INSTANTIATE_ENGINES(ExclusiveAccessTest);
