/*
 * Builds a main window around an MDI area and a toolbar and answers the host's calls from them.
 * Binding a handler and adding to the toolbar both go through action(), which makes an action on
 * the first request for its name, so either may come first and both reach the same QAction.
 */
#include "support/ui/test_host.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "books/action_rules.h"
#include "foundation/messages.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"

TestHost::TestHost(Database& main, Database* settings) : main_(main), settings_(settings) {
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  toolBar_ = addToolBar(QStringLiteral("tools"));
}

QAction* TestHost::action(const QString& name) {
  if (QAction* a = actions_.value(name)) return a;
  auto* a = new QAction(name, this);
  a->setObjectName(name);
  addAction(a);
  actions_.insert(name, a);
  return a;
}

void TestHost::bindAction(const QString& name, std::function<void()> handler) {
  MenuActions::bind(action(name), this, std::move(handler));
}

QMenu* TestHost::menu(const QString& caption) { return menus_.menu(caption); }

void TestHost::addToToolBar(const QString& name, const QString& caption) {
  toolBar_->addAction(action(name));
  action(name)->setIconText(caption);
}

QMdiSubWindow* TestHost::openChild(QWidget* window, const QPoint& at) {
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  // A closed child is deleted, not just hidden, so it leaves the list that childWindowsOpen()
  // reads.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  keepChildWindowState(sub, at);
  return sub;
}

bool TestHost::childWindowsOpen() { return !mdi_->subWindowList().isEmpty(); }

bool TestHost::requireNoChildWindows(const QString& caption) {
  return closedWindowsRule(childWindowsOpen(), {.caption = caption});
}

void closeHost(std::unique_ptr<TestHost>& host) {
  WindowRegistry::clear();
  host.reset();
  // Deletions left by deleteLater() wait for an event loop, which may not run again in the test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
