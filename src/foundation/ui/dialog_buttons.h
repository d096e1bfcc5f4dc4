#pragma once
// The buttons of the two message dialogs, created from the button bits in a
// fixed order: OK, Yes, No, Retry, All, Cancel.

#include <QRect>
#include <QString>
#include <vector>

class QDialog;
class QPushButton;
class QWidget;

struct DialogButtonLayout {
  int left = 8;  // of the first button, from the edge where reading starts
  int top = 120;
  int gap = 0;   // between two buttons
  // The dialog's width: in a right-to-left dialog the first button stands at
  // the right, the others follow to its left in reading order.
  int dialogWidth = 0;
};

// A rectangle given from the left edge, put where it belongs in a dialog of
// `width`: mirrored in a right-to-left one.
QRect placed(const QWidget* dialog, int width, const QRect& fromLeft);

// Creates the requested buttons on the dialog; a click closes it with the
// button's result. The first button gets the focus, or the one of the bit
// `defaultButton` (MB_NO, MB_CANCEL, ...) when it is among them.
std::vector<QPushButton*> createDialogButtons(QDialog* dialog, int buttons, const DialogButtonLayout& layout,
                                              int defaultButton = 0);
// The caption of a button bit ("&تایید" for OK ...).
QString dialogButtonCaption(int bit);
