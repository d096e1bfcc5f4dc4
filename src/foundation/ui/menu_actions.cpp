#include "foundation/ui/menu_actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "foundation/entry_guard.h"

QMenu* MenuActions::menu(const QString& caption) {
  if (QMenu* m = menus_.value(caption)) return m;
  // The bar the menus were first made in, also when another bar stands in
  // its place later.
  if (!bar_) bar_ = window_->menuBar();
  QMenu* m = bar_->addMenu(caption);
  menus_.insert(caption, m);
  return m;
}

QMenu* MenuActions::submenu(QMenu* parent, const QString& title) {
  for (QAction* a : parent->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return parent->addMenu(title);
}

void MenuActions::bind(QAction* action, QObject* context, std::function<void()> handler) {
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  // Every action is an entry point: an error that escapes its handler is
  // shown under the action's caption and the program goes on.
  QObject::connect(action, &QAction::triggered, context, [action, handler = std::move(handler)] {
    guard(action->text().remove(QLatin1Char('&')), handler);
  });
}
