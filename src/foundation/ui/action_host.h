#pragma once
// The main window as the subsystems see it: its named actions, menus, toolbar
// and child windows, and the connections of the run. The shell's main window
// implements it; each subsystem's installer takes it and puts its own actions
// in place, so that no subsystem includes the main window.

#include <QPoint>
#include <QString>
#include <functional>

class Database;
class QAction;
class QMdiSubWindow;
class QMenu;
class QWidget;

class ActionHost {
 public:
  virtual ~ActionHost() = default;

  // The named action, made the first time anyone asks for it: its caption,
  // shortcut and the user's right come from the program's tables.
  virtual QAction* action(const QString& name) = 0;
  // Runs `handler` when the action triggers; a later binding replaces it.
  virtual void bindAction(const QString& name, std::function<void()> handler) = 0;
  // A menu of the menu bar by its caption. The main window makes its menus in
  // their designed order; a caption it does not know makes a new menu at the
  // end.
  virtual QMenu* menu(const QString& caption) = 0;
  // Puts the action's button on the toolbar with its short caption.
  virtual void addToToolBar(const QString& name, const QString& caption) = 0;

  // Shows `window` as a child of the main window with its corner at `at`.
  // The child window is deleted when it closes.
  virtual QMdiSubWindow* openChild(QWidget* window, const QPoint& at) = 0;
  // Whether any child window is open.
  virtual bool childWindowsOpen() = 0;
  // The rule of commands that need every child window closed first: true when
  // none is open, else the system's message and false (books/action_rules.h).
  virtual bool requireNoChildWindows(const QString& caption) = 0;
  // The parent of the modal dialogs the subsystems open.
  virtual QWidget* dialogParent() = 0;

  // The main database and this computer's settings database (null when none
  // is open).
  virtual Database& database() = 0;
  virtual Database* settingsDatabase() = 0;
};
