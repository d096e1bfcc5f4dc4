#include "shell/help_placement.h"

#include <algorithm>
#include <limits>

namespace {

// Steps of the search along an edge and of the shrinking.
constexpr int kHelpSlideStep = 16;
constexpr int kHelpShrinkSteps = 6;

long long coveredArea(const QRect& help, const QList<QRect>& avoid) {
  long long area = 0;
  for (const QRect& a : avoid) {
    const QRect common = help.intersected(a);
    if (!common.isEmpty()) area += static_cast<long long>(common.width()) * common.height();
  }
  return area;
}

// The sizes tried, from the preferred one down to the smallest, none larger
// than the screen.
QList<QSize> helpSizes(const HelpPlacementRequest& r) {
  const QSize most = r.preferred.boundedTo(r.screen.size());
  const QSize least = r.smallest.boundedTo(most);
  QList<QSize> sizes;
  for (int step = 0; step <= kHelpShrinkSteps; ++step) {
    const int w = most.width() - (most.width() - least.width()) * step / kHelpShrinkSteps;
    const int h = most.height() - (most.height() - least.height()) * step / kHelpShrinkSteps;
    if (sizes.isEmpty() || sizes.last() != QSize(w, h)) sizes << QSize(w, h);
  }
  return sizes;
}

// Every place of `size` against an edge of the screen: the left and right
// edges from the bottom up, then the bottom and top edges from the left.
QList<QRect> edgePlaces(const QRect& screen, const QSize& size) {
  QList<QRect> places;
  const int lowest = screen.bottom() - size.height() + 1;
  const int rightmost = screen.right() - size.width() + 1;
  for (int x : {screen.left(), rightmost})
    for (int y = lowest; y >= screen.top(); y -= kHelpSlideStep) places << QRect(QPoint(x, y), size);
  for (int y : {lowest, screen.top()})
    for (int x = screen.left(); x <= rightmost; x += kHelpSlideStep) places << QRect(QPoint(x, y), size);
  return places;
}

}  // namespace

bool helpCovers(const QRect& help, const QList<QRect>& avoid) {
  return std::any_of(avoid.cbegin(), avoid.cend(), [&help](const QRect& a) { return help.intersects(a); });
}

QRect placeAskedHelp(const HelpPlacementRequest& r) {
  const QRect& screen = r.screen;
  const QSize size = r.preferred.boundedTo(screen.size());
  const int top = std::clamp(r.window.top(), screen.top(), screen.bottom() - size.height() + 1);
  const QRect left(QPoint(std::max(screen.left(), r.window.left() - size.width()), top), size);
  const QRect right(QPoint(std::min(screen.right() - size.width() + 1, r.window.right() + 1), top), size);
  const bool leftFirst = r.window.left() - screen.left() >= screen.right() - r.window.right();
  const QRect& roomier = leftFirst ? left : right;
  const QRect& other = leftFirst ? right : left;
  for (const QRect& place : {roomier, other})
    if (!place.intersects(r.window)) return place;
  return coveredArea(other, r.avoid) < coveredArea(roomier, r.avoid) ? other : roomier;
}

QRect placeHelp(const HelpPlacementRequest& r) {
  const QRect screen = r.screen;
  // Beside the window, at its top (or lower, clear of what the window
  // itself stands under, such as the main window's toolbar).
  const int roomLeft = r.window.left() - screen.left();
  const int roomRight = screen.right() - r.window.right();
  const int height = std::min(r.preferred.height(), screen.height());
  for (const bool left : {roomLeft >= roomRight, roomLeft < roomRight}) {
    const int room = left ? roomLeft : roomRight;
    if (room < r.smallest.width()) continue;
    const int width = std::min(r.preferred.width(), room);
    const int x = left ? r.window.left() - width : r.window.right() + 1;
    const int highest = std::clamp(r.window.top(), screen.top(), screen.bottom() - height + 1);
    for (int y = highest; y + height - 1 <= screen.bottom(); y += kHelpSlideStep) {
      const QRect place(x, y, width, height);
      if (!helpCovers(place, r.avoid)) return place;
    }
  }
  // At an edge of the screen, smaller as it must.
  const QList<QSize> sizes = helpSizes(r);
  for (const QSize& size : sizes)
    for (const QRect& place : edgePlaces(screen, size))
      if (!helpCovers(place, r.avoid)) return place;
  // Nothing is clear: the smallest place that covers least.
  QRect best;
  long long least = std::numeric_limits<long long>::max();
  for (const QRect& place : edgePlaces(screen, sizes.last())) {
    const long long area = coveredArea(place, r.avoid);
    if (area < least) {
      least = area;
      best = place;
    }
  }
  return best;
}
