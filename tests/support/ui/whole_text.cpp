#include "support/ui/whole_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

::testing::AssertionResult showsWholeText(const QTableView* view, int row, int column) {
  const QString text = view->model()->index(row, column).data().toString();
  // The room the view gives a cell's text: the column less its margins.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int width = view->columnWidth(column);
  const int room = width - 2 * margin;
  const QString shown = QFontMetrics(view->font()).elidedText(text, view->textElideMode(), room);
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "column " << column << " of width " << width << " (room " << room
                                       << ") shows \"" << shown.toStdString() << "\" of \"" << text.toStdString()
                                       << "\"";
}

ApplicationFontSize::ApplicationFontSize(int points) : before_(QApplication::font()) {
  QFont large = before_;
  large.setPointSize(points);
  QApplication::setFont(large);
}

ApplicationFontSize::~ApplicationFontSize() { QApplication::setFont(before_); }
