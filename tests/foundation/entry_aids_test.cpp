/*
 * Checks two questions asked during data entry, changing the working date and accepting an amount
 * that is not positive, with scripted answers, and which keys count as control keys.
 */
#include <gtest/gtest.h>

#include "foundation/entry_aids.h"
#include "support/scripted_messages.h"

namespace {

TEST(EntryAids, WorkingDateQuestionRunsTheActionOnlyOnYes) {
  ScriptedMessages messages;
  int actions = 0, focused = 0;
  WindowRegistry::provide(kWorkingDateWindow, [&] { ++actions; });
  // With false nothing is asked and neither callback runs.
  EXPECT_FALSE(askChangeWorkingDate(false, [&] { ++focused; }));
  EXPECT_TRUE(messages.shown().isEmpty());
  messages.expect(QStringLiteral("آیا تاریخ تغییر نماید؟"), MR_NO);
  EXPECT_FALSE(askChangeWorkingDate(true, [&] { ++focused; }));
  messages.expect(QStringLiteral("آیا تاریخ تغییر نماید؟"), MR_YES);
  EXPECT_TRUE(askChangeWorkingDate(true, [&] { ++focused; }));
  EXPECT_EQ(actions, 1);
  // The focus callback runs after No as well as after Yes; the window's action runs after Yes
  // alone.
  EXPECT_EQ(focused, 2);
  // The registry outlives this test, and the action refers to a local counter, so it must be
  // withdrawn.
  WindowRegistry::provide(kWorkingDateWindow, nullptr);
}

TEST(EntryAids, NonPositiveAmountsAskFirst) {
  ScriptedMessages messages;
  EXPECT_TRUE(confirmNonPositive(QStringLiteral("۱,۰۰۰"), QStringLiteral("m")));
  messages.expect(QStringLiteral("m\r\n"), MR_YES);
  EXPECT_TRUE(confirmNonPositive(QStringLiteral("0"), QStringLiteral("m")));
  messages.expect(QStringLiteral("m\r\n"), MR_NO);
  EXPECT_FALSE(confirmNonPositive(QStringLiteral("-3"), QStringLiteral("m")));
  EXPECT_TRUE(isControlKey(Qt::Key_F5));
  EXPECT_FALSE(isControlKey(Qt::Key_A));
}

}  // namespace
