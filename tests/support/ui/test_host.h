#pragma once
// A main window for the tests of the subsystems' windows: it implements
// ActionHost as the shell's main window does (named actions, menus, toolbar,
// child windows), without the shell's login, rights and start-up.

#include <QHash>
#include <QMainWindow>
#include <memory>

#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"

class QMdiArea;
class QToolBar;

class TestHost : public QMainWindow, public ActionHost {
 public:
  TestHost(Database& main, Database* settings);

  QAction* action(const QString& name) override;
  void bindAction(const QString& name, std::function<void()> handler) override;
  QMenu* menu(const QString& caption) override;
  void addToToolBar(const QString& name, const QString& caption) override;
  QMdiSubWindow* openChild(QWidget* window, const QPoint& at) override;
  bool childWindowsOpen() override;
  bool requireNoChildWindows(const QString& caption) override;
  QWidget* dialogParent() override { return this; }
  Database& database() override { return main_; }
  Database* settingsDatabase() override { return settings_; }

  QMdiArea* mdiArea() const { return mdi_; }
  QToolBar* toolBar() const { return toolBar_; }

 private:
  Database& main_;
  Database* settings_;
  QMdiArea* mdi_;
  QToolBar* toolBar_;
  QHash<QString, QAction*> actions_;
  MenuActions menus_{this};
};

// Ends a test's main window: the openers its installers provided go first
// (they hold it), then the window with its child windows, then what its
// windows left to be deleted later.
void closeHost(std::unique_ptr<TestHost>& host);
