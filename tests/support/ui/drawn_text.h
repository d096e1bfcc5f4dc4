#pragma once
// What a widget draws, as its paint sends it to the device: each run of text
// with its font, and how many pictures. A label that reads its text as markup
// draws the runs between the tags (a bold one for "<b>") and a picture for
// "<img>"; one that shows it as typed draws the tags' characters themselves.

#include <gtest/gtest.h>

#include <QFont>
#include <QList>
#include <QString>

class QWidget;

struct DrawnRun {
  QString text;
  QFont font;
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
