#pragma once
// Captions as Qt draws them: a caption whose access-key mark splits joined
// Persian letters is drawn differently from the same caption without the
// underline. The checks compare the two drawings pixel by pixel outside the
// underline's rows, so they catch what a reader of the window would see.

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// True when the caption with its "&" is drawn with the same letters as
// without the underline (a caption without "&" always is).
bool drawnJoined(const QString& caption, const QFont& font);

// Every caption of the window, of its child widgets and of the actions of
// their menus (menu bar, tool buttons, popups made of actions) that is drawn
// split, or shows a literal "&" (a label without buddy); each as
// "caption — object name".
QStringList splitCaptions(QWidget* window);
