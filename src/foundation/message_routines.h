#pragma once
// The message box routine behind the typed messages of foundation/messages.h:
// the box of a kind letter ('e' error, 'i' information, 'w' warning) with the
// caption, text, font size, button bits, placement offsets and default
// button. Only the message layer and its tests call it; every other caller
// says what it means through inform, warn, fail, ask and confirm.

#include "foundation/messages.h"

int showMsgBox(QChar kind, const QString& caption, const QString& text, int fontSize = 10,
               int buttons = MB_OK, int dy = 0, int dx = 0, bool noAsDefault = false);
