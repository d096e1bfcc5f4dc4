/*
 * Connects the goods windows to the main window: it binds two actions to their windows and places
 * them in the menus, the goods list also in the toolbar. It also has the shared search set read
 * the goods again when their tables change. The handlers hold host by reference, so host must
 * outlive the actions.
 */
#include "goods/ui/goods_installer.h"

#include <QAction>
#include <QMenu>

#include "books/menu_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods/ui/consumer_price_window.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_list_window.h"

GoodsListWindow* openGoodsList(ActionHost& host) {
  // An open list is closed before the new one is made.
  if (GoodsListWindow* open = GoodsListWindow::instance()) open->close();
  auto* list = new GoodsListWindow(host.database(), host.settingsDatabase());
  host.openChild(list, QPoint(40, 30));
  // After openChild(), because this may show the filter dialog and wait for its answer.
  list->filterDialog()->openOrApply();
  return list;
}

void installGoods(ActionHost& host) {
  const QString goods = QStringLiteral("actanbar");
  host.bindAction(goods, [&host] { openGoodsList(host); });
  host.menu(menutext::warehouseMenu())->addAction(host.action(goods));
  host.addToToolBar(goods, gtext::bookWarehouse());
  const QString consumerPrices = QStringLiteral("Action8");
  host.bindAction(consumerPrices, [&host] {
    ConsumerPriceWindow window(host.database(), host.dialogParent());
    window.exec();
  });
  MenuActions::submenu(host.menu(menutext::otherOptionsMenu()), menutext::consumerPriceSubmenu())
      ->addAction(host.action(consumerPrices));
  // Goods changed anywhere: the search set reads them again when it is open.
  static ChangeSubscription searchSet;
  searchSet = ChangeSubscription(goodsListTables(), [](const Change&) {
    // A set that is not open stays closed.
    if (GoodsSearchSet::shared().isOpen()) GoodsSearchSet::shared().reopen();
  });
}
