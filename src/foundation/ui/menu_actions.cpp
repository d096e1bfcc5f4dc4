#include "foundation/ui/menu_actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QMenu* MenuActions::menu(const QString& caption) {
  if (QMenu* m = menus_.value(caption)) return m;
  QMenu* m = window_->menuBar()->addMenu(caption);
  menus_.insert(caption, m);
  return m;
}

void MenuActions::bind(QAction* action, QObject* context, std::function<void()> handler) {
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  QObject::connect(action, &QAction::triggered, context, [handler = std::move(handler)] { handler(); });
}
