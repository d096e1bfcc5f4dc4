#pragma once
// What a widget shows, read from its drawing: every run of text it paints is
// recorded with where it is drawn, so that a test sees the order a reader
// sees, after the bidi algorithm, which the text given to the widget does not
// tell ("a%" in a right-to-left list may be drawn "%a").

#include <QRect>
#include <QString>

class QWidget;

// The characters `widget` draws inside `area` (in its own coordinates), left
// to right as they stand on the screen: the runs in the order of where they
// are drawn, a right-to-left run turned round, line by line ("\n" between
// them); format characters (isolates, marks) left out.
QString drawnText(QWidget* widget, const QRect& area);

// The same of a message as the program's message box shows it.
QString drawnMessage(const QString& text);
