#pragma once
// Every caption with an access key ("ت&غيير", "چ&اپ") is set through these,
// so that its Persian letters are drawn joined (foundation/text/captions.h):
// the "&" of a Persian letter is dropped from the drawn text and the key is
// registered apart, so it still works as the caption asked:
// Alt + the letter clicks a button, focuses a label's buddy or a group box;
// the letter alone chooses an item of an open menu.

#include <QString>

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QObject;
class QWidget;

void setCaption(QAbstractButton* button, const QString& caption);
// A label's key focuses its buddy; set the buddy before or after.
void setCaption(QLabel* label, const QString& caption);
void setCaption(QGroupBox* box, const QString& caption);
// A label of `buddy` whose access key moves the focus to it.
QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent);
// An action's key works in the menus it stands in (installMenuAccessKeys).
void setCaption(QAction* action, const QString& caption);

// The keys dropped from the drawn text of menu items still choose their item
// while the menu is open. Installed once on the application at start.
void installMenuAccessKeys(QObject* application);

// The widget or action with the caption set, for use where it is made:
// captioned(new QPushButton(parent), gtext::printButton()).
template <typename W>
W* captioned(W* widget, const QString& caption) {
  setCaption(widget, caption);
  return widget;
}
