// The change notifier and the window registry: what lists and windows of
// different subsystems use to reach each other without including each other.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "foundation/change_notifier.h"
#include "foundation/window_registry.h"

namespace {

TEST(ChangeNotifier, TellsTheWatchersOfTheTablesInTheirOrder) {
  QStringList heard;
  ChangeSubscription goods({QStringLiteral("anbar")}, [&](const Change&) { heard << QStringLiteral("goods"); });
  // An empty table list means every table, so this watcher hears whatever is announced.
  ChangeSubscription all({}, [&](const Change&) { heard << QStringLiteral("all"); });
  // The exception must stay inside announce; if it escaped, the test would end before `heard` is
  // checked.
  auto failing = std::make_unique<ChangeSubscription>(QStringList{QStringLiteral("ANBAR")}, [](const Change&) {
    throw std::runtime_error("the model could not read");
  });
  ChangeSubscription persons({QStringLiteral("mashkhas")}, [&](const Change&) { heard << QStringLiteral("persons"); });

  ChangeNotifier::announce({{QStringLiteral("anbar"), QStringLiteral("sandoogh")}});
  EXPECT_EQ(heard, (QStringList{QStringLiteral("goods"), QStringLiteral("all")}));

  // A watcher that goes while others are told is not told any more.
  heard.clear();
  failing.reset();
  std::unique_ptr<ChangeSubscription> later;
  // Subscribed before `later`, so it is told first and destroys that subscription in the middle of
  // the announcement. The notifier must then skip it instead of calling a watcher that is gone.
  ChangeSubscription closing({QStringLiteral("anbar")}, [&](const Change&) { later.reset(); });
  later = std::make_unique<ChangeSubscription>(QStringList{QStringLiteral("anbar")},
                                               [&](const Change&) { heard << QStringLiteral("later"); });
  ChangeNotifier::announce({{QStringLiteral("anbar")}});
  EXPECT_EQ(heard, (QStringList{QStringLiteral("goods"), QStringLiteral("all")}));
}

TEST(ChangeNotifier, HeldChangesGoOutOnceMergedWhenTheLastHoldEnds) {
  QList<Change> heard;
  ChangeSubscription all({}, [&](const Change& c) { heard << c; });
  {
    ChangeHold outer;
    {
      ChangeHold inner;
      ChangeNotifier::announce({{QStringLiteral("anbar")}});
    }
    // The inner hold has ended, but the outer one still keeps both announcements back.
    ChangeNotifier::announce({{QStringLiteral("sandoogh"), QStringLiteral("ANBAR")}, true});
    EXPECT_TRUE(heard.isEmpty());
  }
  ASSERT_EQ(heard.size(), 1);
  // Merging ignores case and keeps the first spelling and order: "ANBAR" folds into "anbar", and
  // "sandoogh" follows. One announcement that set `appended` is enough here for the merged change
  // to carry it.
  EXPECT_EQ(heard[0].tables, (QStringList{QStringLiteral("anbar"), QStringLiteral("sandoogh")}));
  EXPECT_TRUE(heard[0].appended);
  {
    // A hold during which nothing was announced must not send an empty change.
    ChangeHold nothing;
  }
  EXPECT_EQ(heard.size(), 1);
}

// The signature decides what open returns: a bool for a void opener, an optional holding the
// result for the other.
const WindowKey<void(const QString&)> kNamed{"test.named"};
const WindowKey<int(int)> kDoubled{"test.doubled"};

TEST(WindowRegistry, OpensWhatAnInstallerProvidedAndNothingElse) {
  EXPECT_FALSE(WindowRegistry::has(kNamed));
  EXPECT_FALSE(WindowRegistry::open(kNamed, QStringLiteral("x")));
  EXPECT_FALSE(WindowRegistry::open(kDoubled, 4).has_value());

  QString opened;
  WindowRegistry::provide(kNamed, [&](const QString& name) { opened = name; });
  WindowRegistry::provide(kDoubled, [](int n) { return 2 * n; });
  EXPECT_TRUE(WindowRegistry::open(kNamed, QStringLiteral("رضا")));
  EXPECT_EQ(opened, QStringLiteral("رضا"));
  EXPECT_EQ(WindowRegistry::open(kDoubled, 4), 8);

  // Providing nullptr withdraws the opener. The one for kNamed refers to the local `opened`, so it
  // must not outlive this test in the shared registry.
  WindowRegistry::provide(kNamed, nullptr);
  EXPECT_FALSE(WindowRegistry::has(kNamed));
  WindowRegistry::clear();
  EXPECT_FALSE(WindowRegistry::has(kDoubled));
}

}  // namespace
