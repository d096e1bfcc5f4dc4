#include "invoicing/ui/invoicing_installer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/startup_settings.h"
#include "books/tax_state.h"
#include "foundation/ui/action_host.h"
#include "foundation/window_registry.h"
#include "invoicing/stored_invoice.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/settlement_window.h"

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

bool openStoredInvoice(Database& db, qint64 fakcode, QWidget* owner, bool viewOnly) {
  auto invoice = loadStoredInvoice(db, fakcode, startupSettings().currencyWord);
  if (!invoice) return false;
  if (viewOnly) invoice->viewOnly = true;
  auto* window = new TForm2(db, invoice->kind, DocChange, QString::number(fakcode), owner);
  window->setWindowFlag(Qt::Window);
  window->setWindowModality(Qt::ApplicationModal);
  window->loadStored(*invoice);
  if (owner) window->move(owner->mapToGlobal(QPoint(20, 30)));
  QEventLoop loop;
  QObject::connect(window, &TForm2::closed, &loop, &QEventLoop::quit);
  window->show();
  window->activateWindow();
  loop.exec();
  const bool saved = window->savedChange();
  window->hide();
  window->deleteLater();
  return saved;
}

void installInvoicing(ActionHost& host) {
  // The checks hand a passed invoice to the settlement: its window, or the
  // quick roads' one line and the save.
  WindowRegistry::provide(kSettlementWindow, [&host](const SettlementRequest& request) {
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : host.dialogParent();
    return settleInvoiceRequest(host.database(), request, parent);
  });
  QMenu* invoices = host.menu(menutext::accountingMenu())->addMenu(menutext::invoiceSubmenu());
  for (const InvoiceAction& a : kActions) {
    const QString name = QString::fromLatin1(a.name);
    const InvoiceKind kind = a.kind;
    host.bindAction(name, [&host, kind] { openInvoiceWindow(host, kind); });
    invoices->addAction(host.action(name));
    if (a.onToolBar) host.addToToolBar(name, host.action(name)->text());
  }
}
