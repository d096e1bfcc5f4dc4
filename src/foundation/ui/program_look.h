#pragma once
// What every window of the program shares before the first one is made: the
// right-to-left direction, Qt's own texts (file dialogs, the print preview,
// standard buttons) in Persian from Qt's translation with their letters drawn
// joined, the program's own icon on every window and child window, dialogs
// as wide as their captions, the access keys of menu items whose mark had
// to leave the drawn caption, how fields take the keyboard (field_entry.h),
// the keyboard given back when a modal window closes (keyboard_return.h), the
// windows kept on top stepping back while a modal window is open
// (modal_wait.h), the user's texts shown as typed, never as markup
// (plain_texts.h), the texts of lists and combo boxes that hold no Persian
// letter drawn as typed, and no settings file of Qt's own
// (keepQtSettingsOffTheDisk, file_dialogs.h).

#include <QIcon>

class QApplication;

// The program's icon, drawn here: a green ledger with ruled lines.
QIcon programIcon();

// Loads Qt's Persian translation (qtbase_fa.qm of Qt's translations folder);
// false when it is not installed (Qt then speaks English).
bool loadQtPersianTexts(QApplication& app);

// All of the above, once, on the application.
void setUpProgramLook(QApplication& app);
