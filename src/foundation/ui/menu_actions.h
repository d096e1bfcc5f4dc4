#pragma once
// What every ActionHost does alike with its named actions: the menus of its
// menu bar found by caption, and one handler per action.

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QObject;

class MenuActions {
 public:
  explicit MenuActions(QMainWindow* window) : window_(window) {}

  // A menu of the window's menu bar by its caption, made (at the end of the
  // bar) when new.
  QMenu* menu(const QString& caption);
  // The submenu of `parent` with this title, made (at its end) when new: the
  // submenus several subsystems share.
  static QMenu* submenu(QMenu* parent, const QString& title);

  // Runs `handler` when the action triggers, for as long as `context` lives;
  // a later binding replaces it. The handler runs through guard()
  // (foundation/entry_guard.h): an error that escapes it is shown.
  static void bind(QAction* action, QObject* context, std::function<void()> handler);

 private:
  QMainWindow* window_;
  QMenuBar* bar_ = nullptr;
  QHash<QString, QMenu*> menus_;
};
