#pragma once
// Where the help window stands beside the window the user works in. The help
// a window opens by itself stands clear of that window's commands (its
// buttons, its menus and toolbars) and of its data columns, so that a click
// meant for them never lands in it; the help the user asked for is read
// first, at its own size. Rectangles are in screen coordinates, the help's
// with its frame.

#include <QList>
#include <QRect>
#include <QSize>

struct HelpPlacementRequest {
  QRect screen;         // the screen's room for windows
  QRect window;         // the window in use
  QList<QRect> avoid;   // its commands and data columns
  QSize preferred;      // the help's own size
  QSize smallest;       // the least it shrinks to
};

// Beside the window (the side with more room first) when a side has room for
// the help at least `smallest` wide, at the window's height; else at an edge
// of the screen, as large as it fits clear of `avoid`, down to `smallest`;
// else, when nothing is clear, the smallest place that covers least.
QRect placeHelp(const HelpPlacementRequest& r);

// The help the user asked for: its own size (as much of it as the screen
// holds), at the window's top, beside the window on the side with more room;
// where neither side has room for it whole, against the edge of the screen
// on the side where it covers less of `avoid`, over part of the window.
QRect placeAskedHelp(const HelpPlacementRequest& r);

// Whether `help` covers any of `avoid`.
bool helpCovers(const QRect& help, const QList<QRect>& avoid);
