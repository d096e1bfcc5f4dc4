#pragma once
// What a widget draws, as its paint sends it to the device: each run of text
// with its font and where it stands, and how many pictures. A label that
// reads its text as markup draws the runs between the tags (a bold one for
// "<b>") and a picture for "<img>"; one that shows it as typed draws the
// tags' characters themselves. Where the runs stand tells the order a reader
// sees, after the bidi algorithm, which the text given to the widget does not
// tell ("a%" in a right-to-left list may be drawn "%a").

#include <gtest/gtest.h>

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

class QWidget;

struct DrawnRun {
  QString text;
  QFont font;
  // Where the run is drawn, in the widget's own coordinates.
  QPointF at;
  // Drawn right to left: its characters stand on the screen in the reverse
  // of their order in `text`.
  bool rightToLeft = false;
};

struct DrawnText {
  QList<DrawnRun> runs;
  int pictures = 0;
  // Every run's text, one after another in the order drawn.
  QString joined() const;
};

// Paints `widget` (and its children) as it shows on the screen.
DrawnText drawnBy(QWidget* widget);

// `widget` draws `typed` as typed: each of its "<", ">" and "/" is drawn, the
// text between its tags is drawn in no bolder a font than the widget's own,
// and no picture is drawn. The runs drawn name the failure.
::testing::AssertionResult drawsAsTyped(QWidget* widget, const QString& typed);

// Shows the hint of `widget` as a pause of the mouse over it does, and gives
// the label Qt shows it in (none when none shows that hint).
QWidget* showHintOf(QWidget* widget);

// The characters `widget` draws inside `area` (in its own coordinates), left
// to right as they stand on the screen: the runs in the order of where they
// are drawn, a right-to-left run turned round, line by line ("\n" between
// them); format characters (isolates, marks) left out.
QString drawnText(QWidget* widget, const QRect& area);

// The same of a message as the program's message box shows it.
QString drawnMessage(const QString& text);
