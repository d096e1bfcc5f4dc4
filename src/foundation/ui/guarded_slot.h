#pragma once
// Slots of windows that run through guard() (foundation/entry_guard.h):
//
//   connect(button, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
//
// An error that escapes the slot is shown under the window's caption at the
// moment it happens, and the window stays open.

#include <QString>
#include <QWidget>
#include <utility>

#include "foundation/entry_guard.h"

// The caption a guarded slot shows its errors under: that of the nearest
// widget with a title (a list inside the main window has its own), without
// the ampersand of a mnemonic.
inline QString guardCaption(const QWidget* window) {
  QString caption;
  for (const QWidget* w = window; w && caption.isEmpty(); w = w->parentWidget()) caption = w->windowTitle();
  return caption.remove(QLatin1Char('&'));
}

// A slot of no arguments (the signal's are dropped). A slot that needs the
// signal's values calls guard(guardCaption(this), ...) itself.
template <typename F>
auto guarded(QWidget* window, F work) {
  return [window, work = std::move(work)]() mutable { guard(guardCaption(window), [&] { work(); }); };
}
