#pragma once
// Small aids shared by the entry windows: keys that never count as typing, the
// fade-in of a window, the working-date question of new documents and the
// confirmation of amounts that are zero or negative.

#include <QString>
#include <functional>

#include "foundation/window_registry.h"

// Backspace, Tab, Enter, Shift, Ctrl, Alt, Caps Lock, Esc, the arrows, Delete,
// F1 to F12 and Num Lock (Qt key codes).
bool isControlKey(int qtKey);

// The fade-in of a window: from 150, +5 a tick while at most 250; then 255,
// and the fade is done.
constexpr int kFadeStart = 150;
struct FadeStep {
  int alpha = 255;
  bool done = false;
};
FadeStep fadeInNext(int alpha);

// How the user fixes a working date (the main window's "new date" action),
// provided by the main window.
inline const WindowKey<void()> kWorkingDateWindow{"shell.workingDate"};
// With `ask` set, asks whether the date should change; on Yes opens the
// working date window. `focus` runs either way. Gives whether the date was changed.
bool askChangeWorkingDate(bool ask, const std::function<void()>& focus = {});
void showDateChangeHint();

// True for a positive amount; otherwise asks `message` and "go on?" and gives
// true only on Yes.
bool confirmNonPositive(const QString& amountText, const QString& message);
