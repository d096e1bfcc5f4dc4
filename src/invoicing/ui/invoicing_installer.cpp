#include "invoicing/ui/invoicing_installer.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/tax_state.h"
#include "foundation/ui/action_host.h"
#include "invoicing/ui/invoice_window.h"

namespace {

struct InvoiceAction {
  const char* name;
  InvoiceKind kind;
  bool onToolBar;
};
const InvoiceAction kActions[] = {
    {"actkharid", InvoiceKind::Purchase, true},
    {"actfooroosh", InvoiceKind::Sale, true},
    {"actmarjoeeas", InvoiceKind::SalesReturn, false},
    {"actmarjoeebe", InvoiceKind::PurchaseReturn, false},
};

}  // namespace

TForm2* openInvoiceWindow(ActionHost& host, InvoiceKind kind) {
  if (kind == InvoiceKind::Sale && TNY_Lib::isOneYearPassed(host.database())) TNY_Lib::showNewYearHint();
  auto* window = new TForm2(host.database(), kind, DocNew);
  // Returns leave the stock's buy price as it is.
  if (kind == InvoiceKind::SalesReturn || kind == InvoiceKind::PurchaseReturn) window->radnochange->setChecked(true);
  // Each new window a little lower and to the left of the last, within the
  // first 80 by 100 pixels.
  static int opened = 0;
  const int step = 20 * (opened++ % 5);
  QMdiSubWindow* sub = host.openChild(window, QPoint(step % 100, step % 80));
  QSize size(1110, 660);
  if (QMdiArea* area = sub->mdiArea()) size = size.boundedTo(area->size() - QSize(step % 100, step % 80));
  sub->resize(size);
  window->esm->setFocus();
  return window;
}

void installInvoicing(ActionHost& host) {
  QMenu* invoices = host.menu(menutext::accountingMenu())->addMenu(menutext::invoiceSubmenu());
  for (const InvoiceAction& a : kActions) {
    const QString name = QString::fromLatin1(a.name);
    const InvoiceKind kind = a.kind;
    host.bindAction(name, [&host, kind] { openInvoiceWindow(host, kind); });
    invoices->addAction(host.action(name));
    if (a.onToolBar) host.addToToolBar(name, host.action(name)->text());
  }
}
