/*
 * Binds the main window's report actions to the code that opens each report, captions them, and
 * places them in the accounting menu's submenus and on the toolbar. installReports is the entry:
 * it runs the VAT, tax export and restaurant installers first and then adds its own actions. The
 * handlers keep a reference to the host and ask it for the database when they run, so the host
 * must outlive the actions and the registry entries. Some windows are built on the stack and run
 * with exec, others are left open with show, and the hub is kept and shown again.
 */
#include "reports/ui/reports_installer.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/vat_rates.h"
#include "expenses/ui/day_book_report_page.h"
#include "expenses/ui/day_book_window.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/messages.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/menu_actions.h"
#include "foundation/window_registry.h"
#include "reports/monthly_reports.h"
#include "reports/report_windows.h"
#include "reports/reports_texts.h"
#include "reports/ui/profit_loss_window.h"
#include "reports/ui/report_page.h"
#include "reports/ui/reports_hub.h"
#include "reports/ui/restaurant_installer.h"
#include "reports/ui/tax_export_window.h"
#include "reports/ui/tax_parties_windows.h"
#include "reports/ui/tax_report_switch_dialog.h"
#include "reports/ui/vat_report_windows.h"
#include "reports/ui/vat_goods_window.h"
#include "reports/ui/vat_settings_dialog.h"
#include "reports/vat_report_texts.h"
#include "reports/vat_settings.h"
#include "reports/vat_texts.h"

// Makes a new window at every call and hands back its pointer; nothing here looks for one already
// open.
ProfitLossWindow* openProfitLoss(ActionHost& host) {
  auto* window = new ProfitLossWindow(host.database());
  host.openChild(window, QPoint(20, 20));
  window->show();
  return window;
}

namespace {

// The old-style VAT settings, the VAT type of goods and the tax report switch,
// in the old tax reports' submenu.
void installVatSettings(ActionHost& host) {
  const QString settings = QStringLiteral("actFinDep_actvVAT");
  const QString goods = QStringLiteral("actVATMonitor");
  const QString taxSwitch = QStringLiteral("actFinDep_actvTTMS");
  setCaption(host.action(settings), vattext::settingsCaption());
  setCaption(host.action(goods), vattext::goodsAction());
  setCaption(host.action(taxSwitch), vattext::switchAction());

  // The goods name is copied into the handler because the local string is gone by the time the
  // action runs. The administrator check comes first, so a refused user causes no read of the
  // fiscal year.
  host.bindAction(settings, [&host, goods] {
    if (!Session::instance().requireAdministrator()) return;
    if (FiscalYearGuard::isOneYearPassed(host.database())) {
      fail(QString(), vattext::newYearFirst());
      return;
    }
    VatSettingsDialog dialog(host.database(), host.dialogParent());
    // Going through the goods action, not straight to its window, applies the same checkVATReady
    // test as a click in the menu. The review follows only an accepted dialog that asks for it.
    if (dialog.exec() == QDialog::Accepted && dialog.reviewGoods()) host.action(goods)->trigger();
  });
  host.bindAction(goods, [&host] {
    Database& db = host.database();
    // The callback leaves it to checkVATReady whether disableOldStyleVAT runs on this database. A
    // false answer ends in a message and no window is built.
    if (!checkVATReady(db, FiscalYearGuard::today(), [&db] { disableOldStyleVAT(db); })) {
      inform(QString(), vattext::notReady());
      return;
    }
    VatGoodsWindow window(db, host.dialogParent());
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
  });
  host.bindAction(taxSwitch, [&host] {
    // A refusal ends the handler without a message from here.
    if (!mayOpenTaxReportSwitch(host.database(), FiscalYearGuard::today())) return;
    TaxReportSwitchDialog dialog(host.database(), host.dialogParent());
    dialog.exec();
  });

  // The submenu is found by its parent menu and title. installVatReports passes the same pair for
  // its own items, so both must keep using oldTaxMenu().
  QMenu* old = MenuActions::submenu(host.menu(menutext::accountingMenu()), vattext::oldTaxMenu());
  old->addAction(host.action(settings));
  old->addAction(host.action(goods));
  old->addAction(host.action(taxSwitch));
}

// The report by VAT type of goods: its range first, refused when it holds
// archived rows.
void openVatTypeReport(ActionHost& host, VatReportSide side) {
  QString from;
  QString to;
  // This report needs a range. Cancelling ends silently, while an answer that is neither a cancel
  // nor a chosen range gets a message; the restaurant reports read that same answer as every row.
  const int result = getDateRangeFrom(from, to, QString(), QString(), host.dialogParent());
  if (result == kDateRangeCancelled) return;
  if (result != kDateRangeChosen) {
    inform(QString(), vrtext::chooseRange());
    return;
  }
  // The archive check runs before the window is built, so a refused range never shows an empty
  // report. Only AppError is turned into a message here; other exceptions pass to the caller.
  try {
    checkVatReportArchive(host.database(), from, to);
  } catch (const AppError& e) {
    fail(QString(), e.text());
    return;
  }
  VatTypeReportWindow window(host.database(), side, from, to, host.dialogParent());
  window.exec();
}

// The window asks for its own range, and does so before exec, so the question comes ahead of the
// report. Unlike openVatTypeReport, no archive check is made here.
void openVat3Report(ActionHost& host, VatReportSide side) {
  Vat3ReportWindow window(host.database(), side, host.dialogParent());
  window.chooseRange(true);
  window.exec();
}

// Returns with the window still open, and makes another one at every call. The search is set
// before show, so the window first appears with it in place.
TaxPartiesWindow* openTaxParties(ActionHost& host, const QString& search) {
  auto* window = new TaxPartiesWindow(host.database(), host.dialogParent());
  window->setSearch(search);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// The VAT reports and the parties' tax identity windows: the per-row reports
// in the VAT reports' submenu, the others in the old tax reports' submenu.
void installVatReports(ActionHost& host) {
  const QString sell = QStringLiteral("actFinDep_Sell");
  const QString buy = QStringLiteral("actFinDep_buy");
  const QString vat3Sell = QStringLiteral("actVAT3Sell");
  const QString vat3Buy = QStringLiteral("actVAT3Buy");
  const QString parties = QStringLiteral("actFinDep_personDetails");
  setCaption(host.action(sell), vrtext::sellAction());
  setCaption(host.action(buy), vrtext::buyAction());
  setCaption(host.action(vat3Sell), vrtext::vat3SellAction());
  setCaption(host.action(vat3Buy), vrtext::vat3BuyAction());
  setCaption(host.action(parties), vrtext::partiesAction());
  // Sales and purchases share one function per report; the side fixed in each binding is the only
  // difference.
  host.bindAction(sell, [&host] { openVatTypeReport(host, VatReportSide::Sales); });
  host.bindAction(buy, [&host] { openVatTypeReport(host, VatReportSide::Purchases); });
  host.bindAction(vat3Sell, [&host] { openVat3Report(host, VatReportSide::Sales); });
  host.bindAction(vat3Buy, [&host] { openVat3Report(host, VatReportSide::Purchases); });
  host.bindAction(parties, [&host] { openTaxParties(host, QString()); });

  // Registry entries let other code open these windows by key without including their headers. The
  // parties entry also carries a search text, which the menu action leaves empty.
  WindowRegistry::provide(kTaxMandatoryPartiesWindow, [&host] {
    auto* window = new MandatoryPartiesWindow(host.database(), QString(), QString(), host.dialogParent());
    window->show();
    window->raise();
    window->activateWindow();
  });
  WindowRegistry::provide(kTaxPartiesWindow, [&host](const QString& search) { openTaxParties(host, search); });

  QMenu* accounting = host.menu(menutext::accountingMenu());
  QMenu* vat = MenuActions::submenu(accounting, vrtext::vatReportMenu());
  vat->addAction(host.action(vat3Sell));
  vat->addAction(host.action(vat3Buy));
  QMenu* old = MenuActions::submenu(accounting, vattext::oldTaxMenu());
  old->addAction(host.action(sell));
  old->addAction(host.action(buy));
  old->addAction(host.action(parties));
}

}  // namespace

void installReports(ActionHost& host) {
  installVatSettings(host);
  installVatReports(host);
  installTaxExportWindows(host);
  installRestaurant(host);

  const QString profitLoss = QStringLiteral("actProfitLoss");
  // Taken from hubactions so that the hub's button and this binding cannot drift apart in
  // spelling.
  const QString monthly = QLatin1String(hubactions::monthly());
  const QString gross = QStringLiteral("actGrossProfitMonthly");
  const QString net = QStringLiteral("actNetProfitMonthly");
  const QString hub = QStringLiteral("actReportsHub");
  const QString profitMenu = QStringLiteral("actProfitLossMenu");

  host.bindAction(profitLoss, [&host] { openProfitLoss(host); });
  // The three actions open the day book on the same page; only the report kind, passed as an int,
  // tells them apart.
  host.bindAction(monthly, [&host] { openDayBook(host, kDayBookReports, int(ReportKind::SellInvoices)); });
  host.bindAction(gross, [&host] { openDayBook(host, kDayBookReports, int(ReportKind::GrossProfit)); });
  host.bindAction(net, [&host] { openDayBook(host, kDayBookReports, int(ReportKind::NetProfit)); });
  setCaption(host.action(monthly), reptext::hubMonthly());
  setCaption(host.action(gross), reptext::grossProfitItem());
  setCaption(host.action(net), reptext::netProfitItem());
  setCaption(host.action(hub), reptext::hubCaption());
  setCaption(host.action(profitMenu), reptext::profitLossMenu());

  // The hub: one for the run, shown again at every call.
  auto shown = std::make_shared<QPointer<ReportsHub>>();
  // The handler and its copies share one QPointer through the shared_ptr. The QPointer turns null
  // when the hub is destroyed, for instance with its parent, and the next call then builds a new
  // hub instead of using a dead one.
  host.bindAction(hub, [&host, shown] {
    if (!*shown) *shown = new ReportsHub(host, host.dialogParent());
    ReportsHub* h = *shown;
    h->show();
    h->raise();
    h->activateWindow();
  });

  // The toolbar's profit menu: the daily sale with instant profit, the exact
  // statement and the monthly profits.
  auto* profitItems = new QMenu(host.dialogParent());
  profitItems->setObjectName(QStringLiteral("mnuProfitLoss"));
  profitItems->addAction(host.action(QStringLiteral("actkalalist")));
  // A separate action, so that this menu can show its own caption while a click still triggers the
  // profit-and-loss action.
  QAction* exact = profitItems->addAction(QString(), host.action(profitLoss), &QAction::trigger);
  setCaption(exact, reptext::profitLossExact());
  // Being a separate action, the item does not follow the enabled state by itself; it is copied at
  // each change. With the item as context object, the connection ends when the item is deleted.
  QObject::connect(host.action(profitLoss), &QAction::changed, exact,
                   [exact, &host, profitLoss] { exact->setEnabled(host.action(profitLoss)->isEnabled()); });
  profitItems->addAction(host.action(gross));
  profitItems->addAction(host.action(net));
  // Opens at the mouse pointer, which is on the toolbar button after a click there.
  host.bindAction(profitMenu, [profitItems] { profitItems->exec(QCursor::pos()); });

  QMenu* reports = MenuActions::submenu(host.menu(menutext::accountingMenu()), reptext::reportsMenu());
  reports->addAction(host.action(profitLoss));
  reports->addAction(host.action(monthly));
  reports->addAction(host.action(gross));
  reports->addAction(host.action(net));
  reports->addSeparator();
  reports->addAction(host.action(hub));
  // The toolbar texts are given apart from the captions: the hub is hubCaption() in the menu but
  // otherReports() here.
  host.addToToolBar(profitMenu, reptext::profitLossMenu());
  host.addToToolBar(hub, reptext::otherReports());

  // The day book's report page.
  WindowRegistry::provide(kDayBookReportPage, [&host](QWidget* parent, int defaultReport) -> DayBookReportPage* {
    // The page receives the opening of the profit-and-loss window as a callback, so it needs no
    // host of its own. The caller's parent widget is passed on to the page.
    return new ReportPage(host.database(), defaultReport, [&host] { openProfitLoss(host); }, parent);
  });
}
