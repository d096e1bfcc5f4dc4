/*
 * Checks in two ways whether a table cell's text fits its column. One works it out from the
 * column's width and the font's metrics without painting; the other paints the viewport and
 * compares the characters drawn in the cell. A scoped font change lets either check run at another
 * text size.
 */
#include "support/ui/whole_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "support/ui/drawn_text.h"

::testing::AssertionResult showsWholeText(const QTableView* view, int row, int column) {
  const QString text = view->model()->index(row, column).data().toString();
  // The room the view gives a cell's text: the column less its margins.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int width = view->columnWidth(column);
  // The margin is lost on both sides: at a margin of 3, a column 100 wide leaves 94.
  const int room = width - 2 * margin;
  const QString shown = QFontMetrics(view->font()).elidedText(text, view->textElideMode(), room);
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "column " << column << " of width " << width << " (room " << room
                                       << ") shows \"" << shown.toStdString() << "\" of \"" << text.toStdString()
                                       << "\"";
}

::testing::AssertionResult drawsWholeText(QTableView* view, int row, int column) {
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  const QString text = index.data().toString();
  // The rectangle is asked for after scrolling, since it is the cell's place in the viewport as it
  // stands now.
  const QString drawn = drawnText(view->viewport(), view->visualRect(index));
  // The characters as the screen shows them (a right-to-left run turned
  // round): the same characters, in whatever order, and no "…".
  QString want = text;
  QString got = drawn;
  want.remove(QLatin1Char(' '));
  got.remove(QLatin1Char(' '));
  // Sorting makes the order drop out: "ab 12" and "12 ab" both become "12ab".
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  if (want == got && !drawn.contains(QChar(0x2026))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "column " << column << " of width " << view->columnWidth(column)
                                       << " draws \"" << drawn.toStdString() << "\" of \"" << text.toStdString()
                                       << "\"";
}

// Only the size changes; family and weight are copied from the font before.
ApplicationFontSize::ApplicationFontSize(int points) : before_(QApplication::font()) {
  QFont large = before_;
  large.setPointSize(points);
  QApplication::setFont(large);
}

ApplicationFontSize::~ApplicationFontSize() { QApplication::setFont(before_); }
