/*
 * Overrides event delivery: what a handler throws is shown under the application's display name,
 * and false is returned for that event.
 */
#include "foundation/ui/guarded_application.h"

#include <stdexcept>

#include "foundation/entry_guard.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    showEscapedError(applicationDisplayName(), e);
  } catch (...) {
    showEscapedError(applicationDisplayName(), std::runtime_error("unknown error"));
  }
  return false;
}
