// Where the help stands on a 1366x768 screen: beside the window in use when a
// side has room, else at an edge and smaller, clear of the window's commands
// and columns; when nothing is clear, the smallest place covering least.

#include <gtest/gtest.h>

#include "shell/help_placement.h"

namespace {

const QRect kScreen(0, 0, 1366, 728);  // a taskbar below
const QSize kPreferred(640, 520);
const QSize kSmallest(300, 220);

HelpPlacementRequest request(const QRect& window, const QList<QRect>& avoid) {
  return {kScreen, window, avoid, kPreferred, kSmallest};
}

void expectInside(const QRect& help) {
  EXPECT_TRUE(kScreen.contains(help)) << help.x() << "," << help.y() << " " << help.width() << "x" << help.height();
}

TEST(HelpPlacement, BesideTheWindowWhenASideHasRoom) {
  // A dialog at the right: the help at its left, as large as it is, at its top.
  const QRect dialog(700, 100, 500, 400);
  const QRect help = placeHelp(request(dialog, {QRect(720, 450, 200, 30)}));
  expectInside(help);
  EXPECT_EQ(help.size(), kPreferred);
  EXPECT_EQ(help.right(), dialog.left() - 1);
  EXPECT_EQ(help.top(), dialog.top());
  // A narrower room beside it: narrower, still beside.
  const QRect wide(400, 50, 900, 600);
  const QRect narrow = placeHelp(request(wide, {}));
  EXPECT_EQ(narrow, QRect(0, 50, 400, 520));
}

TEST(HelpPlacement, BesideButClearOfWhatTheWindowStandsUnder) {
  // An MDI child at the right of the main window, whose toolbar runs down the
  // right edge and whose menu bar is at the top: the help stands below the
  // menus, left of the child.
  const QRect child(500, 60, 760, 500);
  const QList<QRect> avoid = {QRect(0, 20, 1366, 25), QRect(1270, 45, 96, 600), QRect(520, 500, 100, 30)};
  const QRect help = placeHelp(request(child, avoid));
  expectInside(help);
  EXPECT_FALSE(helpCovers(help, avoid));
  EXPECT_EQ(help.right(), child.left() - 1);
}

TEST(HelpPlacement, AtAnEdgeAndSmallerWhenNoSideHasRoomClearOfCommandsAndColumns) {
  // A list filling the main window: its buttons down its left side, its
  // columns from the right across most of it, the menus at the top.
  const QRect list(0, 45, 1270, 640);
  QList<QRect> avoid = {QRect(0, 20, 1366, 25), QRect(1270, 45, 96, 600)};
  for (int y = 80; y < 400; y += 40) avoid << QRect(10, y, 150, 30);  // the command buttons
  for (int x = 700; x < 1260; x += 140) avoid << QRect(x, 80, 140, 560);  // the columns
  const QRect help = placeHelp(request(list, avoid));
  expectInside(help);
  EXPECT_FALSE(helpCovers(help, avoid));
  EXPECT_GE(help.width(), kSmallest.width());
  EXPECT_GE(help.height(), kSmallest.height());
  EXPECT_LT(help.width() * help.height(), kPreferred.width() * kPreferred.height());
}

TEST(HelpPlacement, TheSmallestPlaceCoveringLeastWhenNothingIsClear) {
  const QRect full(0, 0, 1366, 728);
  // Columns everywhere but a strip at the bottom left, too small for the help.
  const QList<QRect> avoid = {QRect(0, 0, 1366, 600), QRect(200, 600, 1166, 128)};
  const QRect help = placeHelp(request(full, avoid));
  expectInside(help);
  EXPECT_EQ(help.size(), kSmallest);
  EXPECT_EQ(help.bottomLeft(), kScreen.bottomLeft());
}

// The help the user asked for is read first: its own size beside the window
// when a side has room, else against the screen's edge over part of the
// window, on the side where it covers less of the window's commands.
TEST(HelpPlacement, TheHelpAskedForKeepsItsOwnSizeBesideTheWindow) {
  const QRect dialog(700, 100, 500, 400);
  const QRect beside = placeAskedHelp(request(dialog, {}));
  EXPECT_EQ(beside, QRect(QPoint(dialog.left() - kPreferred.width(), dialog.top()), kPreferred));

  // A list across the screen, its command buttons down its left side: the
  // help at the right edge, over its first columns, not over its buttons.
  const QRect list(0, 45, 1366, 640);
  QList<QRect> buttons;
  for (int y = 80; y < 400; y += 40) buttons << QRect(10, y, 150, 30);
  const QRect help = placeAskedHelp(request(list, buttons));
  expectInside(help);
  EXPECT_EQ(help.size(), kPreferred);
  EXPECT_EQ(help.right(), kScreen.right());
  EXPECT_EQ(help.top(), list.top());
  EXPECT_FALSE(helpCovers(help, buttons));

  // Low on the screen: as high as it must stand to show whole.
  const QRect low(100, 500, 400, 200);
  const QRect lifted = placeAskedHelp(request(low, {}));
  expectInside(lifted);
  EXPECT_EQ(lifted.size(), kPreferred);
  EXPECT_EQ(lifted.bottom(), kScreen.bottom());

  // A screen smaller than the help: as much of it as the screen holds.
  HelpPlacementRequest small = request(QRect(0, 0, 500, 400), {});
  small.screen = QRect(0, 0, 600, 450);
  EXPECT_EQ(placeAskedHelp(small).size(), QSize(600, 450));
}

}  // namespace
