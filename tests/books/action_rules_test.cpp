// The rules the main window's actions check, as each shows its refusal.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "books/action_rules.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "support/scripted_messages.h"

namespace {

TEST(ActionRules, EachRuleShowsItsOwnOrTheGivenRefusal) {
  ScriptedMessages m;
  // The flag alone decides: with false the rule passes and shows nothing, even though a caption
  // was given.
  EXPECT_TRUE(closedWindowsRule(false, {.caption = QStringLiteral("c")}));
  EXPECT_TRUE(m.shown().isEmpty());
  // The reply is scripted before the call that shows the message. Answering MR_RETRY does not let
  // the action through, as the rule still returns false.
  m.expect(ruletext::closedWindows(), MR_RETRY);
  EXPECT_FALSE(closedWindowsRule(true, {.caption = QStringLiteral("c")}));
  m.expect(QStringLiteral("other text"), MR_RETRY);
  EXPECT_FALSE(closedWindowsRule(true, {.text = QStringLiteral("other text"), .infoDialog = true}));
  EXPECT_EQ(m.shown(), QStringList({ruletext::closedWindows(), QStringLiteral("other text")}));

  // Both logins get full rights, so what separates the refused clerk from the administrator is the
  // user name.
  Session::instance().logIn(QStringLiteral("clerk"), fullRights());
  m.clear();
  EXPECT_FALSE(administratorRule());
  EXPECT_FALSE(administratorRule({.text = QStringLiteral("own")}));
  EXPECT_EQ(m.shown(), QStringList({sessiontext::onlyAdminAction(), QStringLiteral("own")}));
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  m.clear();
  EXPECT_TRUE(administratorRule());
  EXPECT_TRUE(m.shown().isEmpty());
  // The session is one shared instance, so the administrator's login would otherwise last into
  // later tests.
  Session::instance().reset();
}

TEST(ActionRules, TheListOpeningReadsTheStoredBoolean) {
  QTemporaryDir dir;
  auto prefs = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  // This must run before the loop's first write, while the key is still absent.
  EXPECT_FALSE(listFilterShowsFirst(*prefs, QStringLiteral("faktor"), 2));  // nothing stored
  // Text that is no boolean, such as "x", reads as false, just like a missing value.
  const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"FALSE", false}, {"-1", true}, {"0", false}, {"x", false}};
  for (const auto& [stored, shows] : cases) {
    SCOPED_TRACE(stored);
    writePref(*prefs, QString::fromLatin1(stored), QStringLiteral("faktor"), 2);
    EXPECT_EQ(listFilterShowsFirst(*prefs, QStringLiteral("faktor"), 2), shows);
  }
}

}  // namespace
