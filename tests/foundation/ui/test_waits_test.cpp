// The window tests' waits: a check waits, with a bound, for what the event
// loop brings (a window activated, a timer's effect) instead of reading it
// before it has come.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "support/ui/widget_test_helper.h"

namespace {

TEST(TestWaits, ACheckWaitsForTheFocusATimerMoves) {
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  focusOn(first);
  QTimer::singleShot(50, second, [second] { second->setFocus(); });
  EXPECT_EQ(QApplication::focusWidget(), first);  // not yet
  TRY_EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST(TestWaits, AStateThatNeverComesEndsTheWaitAtItsBound) {
  QWidget window;
  window.show();
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(waitUntil([&] { return window.isHidden(); }, 200));
  EXPECT_GE(clock.elapsed(), 200);
  EXPECT_TRUE(waitUntil([&] { return window.isVisible(); }, 0));  // one that holds needs no time
}

TEST(TestWaits, AWindowIsActiveOnceTheWindowSystemSaysSo) {
  QWidget below;
  QWidget above;
  below.show();
  ASSERT_TRUE(activate(&below));
  // An activation of the window below that the window system still holds
  // comes first; the window asked for is the active one after it.
  below.activateWindow();
  above.show();
  ASSERT_TRUE(activate(&above));
  EXPECT_TRUE(above.isActiveWindow());
  EXPECT_FALSE(waitUntil([&] { return below.isActiveWindow(); }, 100));
}

TEST(TestWaits, ADriverOfAWindowThatNeverOpenedEndsWithItsTest) {
  bool driven = false;
  onNextModal([&](QWidget*) { driven = true; });
  dropPendingModalDrivers();  // as at the end of a test that failed before its window opened
  QDialog next;
  QTimer::singleShot(300, &next, &QDialog::reject);
  next.exec();
  EXPECT_FALSE(driven);
}

}  // namespace
