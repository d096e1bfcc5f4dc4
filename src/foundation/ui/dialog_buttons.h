#pragma once
// The buttons of the two message dialogs, created from the button bits in a
// fixed order: OK, Yes, No, Retry, All, Cancel.

#include <QString>
#include <vector>

class QDialog;
class QPushButton;

struct DialogButtonLayout {
  int left = 8;  // of the first button
  int top = 120;
  int gap = 0;   // between two buttons
};

// Creates the requested buttons on the dialog; a click closes it with the
// button's result. The first button gets the focus, or No with `noAsDefault`.
std::vector<QPushButton*> createDialogButtons(QDialog* dialog, int buttons, const DialogButtonLayout& layout,
                                              bool noAsDefault);
// The caption of a button bit ("&تایید" for OK ...).
QString dialogButtonCaption(int bit);
