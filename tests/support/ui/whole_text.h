#pragma once
// Whether a list shows a cell's text whole, as its reader sees it, in a font
// as large as a shop sets the program's font.

#include <gtest/gtest.h>

#include <QFont>

class QTableView;

// The cell's text is drawn whole: the text the list elides within the room
// its column gives it (the column's width less the margins a cell's text is
// drawn within), in the list's font, is the text itself. A failure names the
// text, the column's width and the room.
::testing::AssertionResult showsWholeText(const QTableView* view, int row, int column);

// The cell's text as the list paints it, scrolled into sight: every character
// of it drawn, none left out for a "…" (drawn_text.h). A failure names what
// was drawn.
::testing::AssertionResult drawsWholeText(QTableView* view, int row, int column);

// The program's font at `points` while it lives; the font before comes back
// after.
class ApplicationFontSize {
 public:
  explicit ApplicationFontSize(int points);
  ~ApplicationFontSize();
  ApplicationFontSize(const ApplicationFontSize&) = delete;
  ApplicationFontSize& operator=(const ApplicationFontSize&) = delete;

 private:
  QFont before_;
};
