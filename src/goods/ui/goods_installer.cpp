#include "goods/ui/goods_installer.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "foundation/list_routines.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_list_window.h"
#include "shell/ui/main_window.h"

Tfrmanbar* openGoodsList(TForm1& form) {
  form.titleRefresh();
  if (Tfrmanbar* open = Tfrmanbar::instance()) open->close();
  AppConnections& c = form.connections();
  auto* list = new Tfrmanbar(*c.adc, c.adc_pref.get());
  QMdiSubWindow* sub = form.mdiArea()->addSubWindow(list);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->installEventFilter(list);
  sub->move(40, 30);
  sub->show();
  list->filterDialog()->openOrApply();
  return list;
}

void installGoodsActions(TForm1& form) {
  const QString goods = QStringLiteral("actanbar");
  form.bindAction(goods, [&form] { openGoodsList(form); });
  form.menu(gtext::bookWarehouse())->addAction(form.action(goods));
  form.toolBar()->addAction(form.action(goods));
  form.setToolBarCaption(goods, gtext::bookWarehouse());
  // Goods changed anywhere: the search set reads them again when it is open.
  setGoodsSearchReopen([] {
    if (GoodsSearchSet::shared().isOpen()) GoodsSearchSet::shared().reopen();
  });
}
