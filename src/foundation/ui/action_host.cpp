#include "foundation/ui/action_host.h"

#include <QMdiSubWindow>
#include <QWidget>

QMdiSubWindow* openSized(ActionHost& host, QWidget* window, const QPoint& at) {
  // The child window keeps the size the window took (its stored width).
  const QSize wanted = window->size();
  QMdiSubWindow* sub = host.openChild(window, at);
  if (sub) sub->resize(wanted + (sub->size() - window->size()));
  return sub;
}
