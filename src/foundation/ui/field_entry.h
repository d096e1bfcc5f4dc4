#pragma once
// How a field takes the keyboard, the same in every window:
// - a field that already holds text selects it when it is entered by key
//   (Tab, Enter along a dialog's chain, an access key) or by the program, so
//   what is typed replaces it ("1" pre-filled and 778899 typed gives 778899);
//   a click puts the caret where it is clicked;
// - a masked field ("__:__") puts the caret at its first place to fill when it
//   is entered or clicked beyond that place, so the digits typed are taken;
// - a character typed into a field (an edit, a box, a list) is the field's,
//   never a shortcut's: Shift+A typed into a combo box is a capital A.
// Installed once on the application at start.

#include <QString>

class QLineEdit;
class QObject;

void installFieldEntryRules(QObject* application);

// The first place to fill of a masked edit: the first blank of its mask in
// the text shown, or -1 when it is full or has no mask.
int firstPlaceToFill(const QLineEdit* edit);
