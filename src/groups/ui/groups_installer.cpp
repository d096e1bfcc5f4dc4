/*
 * Binds two menu actions to one function that opens the groups window on the matching kind. The
 * posting context and the user's right are read at each opening, not at installation.
 */
#include "groups/ui/groups_installer.h"

#include <QAction>
#include <QMenu>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "groups/groups_texts.h"
#include "groups/ui/groups_window.h"

void openGroupsWindow(ActionHost& host, GroupKind kind) {
  if (!host.requireNoChildWindows(grouptext::defineGroupCaption())) return;
  try {
    // The window fills its list while it is constructed, so a database error from that first
    // reading is reported by the handlers below.
    GroupsWindow window(currentPostingContext(), kind, Session::instance().mayChangeDelete(), host.dialogParent());
    window.exec();
  } catch (const DbError& e) {
    failWith(sessiontext::programCaption(), QString(), e);
  } catch (const AppError& e) {
    fail(sessiontext::programCaption(), e.text());
  }
}

void installGroups(ActionHost& host) {
  const QString persons = QStringLiteral("actiongoorohashkhas");
  const QString goods = QStringLiteral("actgoorohkala");
  // The action keeps a reference to the host, which must therefore outlive it.
  host.bindAction(persons, [&host] { openGroupsWindow(host, GroupKind::Persons); });
  host.bindAction(goods, [&host] { openGroupsWindow(host, GroupKind::Goods); });
  host.menu(menutext::personsMenu())->addAction(host.action(persons));
  host.menu(menutext::warehouseMenu())->addAction(host.action(goods));
}
