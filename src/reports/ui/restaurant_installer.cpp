/*
 * Binds the restaurant's actions to the kitchen windows, the report windows and the profit dialog.
 * The lookup functions build a window at its first use and return the same one afterwards, from
 * pointers shared by the whole file. The actions are bound in every mode; only the menu depends on
 * restaurant mode.
 */
#include "reports/ui/restaurant_installer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "books/menu_texts.h"
#include "books/startup_settings.h"
#include "foundation/ui/action_host.h"
#include "goods/ui/kitchen_window.h"
#include "reports/ui/restaurant_windows.h"

namespace {

// Slot 0 holds the transfers and slot 1 the waste, here and in the accessors below. A QPointer
// turns null when its window is deleted, so the next use builds a new one.
QPointer<KitchenWindow> gKitchenWindows[2];
QPointer<RestaurantReportWindow> gRestaurantReports[2];

KitchenWindow* kitchenWindowOf(ActionHost& host, KitchenBook book) {
  // A reference to the slot, so that the assignment below stores the new window for later calls.
  QPointer<KitchenWindow>& w = gKitchenWindows[book == KitchenBook::Waste ? 1 : 0];
  if (!w) w = new KitchenWindow(host.database(), book, host.dialogParent());
  return w;
}

RestaurantReportWindow* reportWindowOf(ActionHost& host, KitchenBook book) {
  QPointer<RestaurantReportWindow>& w = gRestaurantReports[book == KitchenBook::Waste ? 1 : 0];
  if (!w) w = new RestaurantReportWindow(host.database(), book, host.dialogParent());
  return w;
}

// The window is shown before the dates are asked, so the question appears over it. Cancelling
// leaves the window open with the rows it had.
void showReportWindow(RestaurantReportWindow* w) {
  w->show();
  w->raise();
  w->activateWindow();
  w->btnokClick();
}

}  // namespace

KitchenWindow* restaurantKitchenWindow(bool waste) { return gKitchenWindows[waste ? 1 : 0]; }
RestaurantReportWindow* restaurantReportWindow(bool waste) { return gRestaurantReports[waste ? 1 : 0]; }

void installRestaurant(ActionHost& host) {
  host.bindAction(QStringLiteral("RActTrans"), [&host] { kitchenWindowOf(host, KitchenBook::Transfers)->showEntry(); });
  host.bindAction(QStringLiteral("RActRepRiz"), [&host] { kitchenWindowOf(host, KitchenBook::Transfers)->showReport(); });
  host.bindAction(QStringLiteral("RActRepKol"), [&host] { showReportWindow(reportWindowOf(host, KitchenBook::Transfers)); });
  host.bindAction(QStringLiteral("RActSood"), [&host] {
    RestaurantProfitDialog dialog(host.database(), host.dialogParent());
    // The range is asked before the dialog appears. If it is cancelled, the dialog still opens,
    // with empty lists, and its search button can ask again.
    dialog.BtnSearchClick();
    dialog.exec();
  });
  host.bindAction(QStringLiteral("RacNewZ"), [&host] { kitchenWindowOf(host, KitchenBook::Waste)->showEntry(); });
  host.bindAction(QStringLiteral("RActRepRizz"), [&host] { kitchenWindowOf(host, KitchenBook::Waste)->showReport(); });
  host.bindAction(QStringLiteral("RActRepZ"), [&host] { showReportWindow(reportWindowOf(host, KitchenBook::Waste)); });
  // Leaves after the bindings, so outside restaurant mode the actions still have their handlers
  // and only the menu goes unfilled.
  if (!startupSettings().restaurantMode) return;
  QMenu* menu = host.menu(menutext::restaurantMenu());
  for (const char* name : {"RActTrans", "RActRepRiz", "RActRepKol", "RActSood", "RacNewZ", "RActRepRizz", "RActRepZ"})
    menu->addAction(host.action(QString::fromLatin1(name)));
}
