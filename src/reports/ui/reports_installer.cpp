#include "reports/ui/reports_installer.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "books/menu_texts.h"
#include "expenses/ui/day_book_report_page.h"
#include "expenses/ui/day_book_window.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/menu_actions.h"
#include "reports/monthly_reports.h"
#include "reports/reports_texts.h"
#include "reports/ui/profit_loss_window.h"
#include "reports/ui/report_page.h"
#include "reports/ui/reports_hub.h"

ProfitLossWindow* openProfitLoss(ActionHost& host) {
  auto* window = new ProfitLossWindow(host.database());
  host.openChild(window, QPoint(20, 20));
  window->show();
  return window;
}

void installReports(ActionHost& host) {
  const QString profitLoss = QStringLiteral("actProfitLoss");
  const QString monthly = QLatin1String(hubactions::monthly());
  const QString gross = QStringLiteral("actGrossProfitMonthly");
  const QString net = QStringLiteral("actNetProfitMonthly");
  const QString hub = QStringLiteral("actReportsHub");
  const QString profitMenu = QStringLiteral("actProfitLossMenu");

  host.bindAction(profitLoss, [&host] { openProfitLoss(host); });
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
  QAction* exact = profitItems->addAction(QString(), host.action(profitLoss), &QAction::trigger);
  setCaption(exact, reptext::profitLossExact());
  QObject::connect(host.action(profitLoss), &QAction::changed, exact,
                   [exact, &host, profitLoss] { exact->setEnabled(host.action(profitLoss)->isEnabled()); });
  profitItems->addAction(host.action(gross));
  profitItems->addAction(host.action(net));
  host.bindAction(profitMenu, [profitItems] { profitItems->exec(QCursor::pos()); });

  QMenu* reports = MenuActions::submenu(host.menu(menutext::accountingMenu()), reptext::reportsMenu());
  reports->addAction(host.action(profitLoss));
  reports->addAction(host.action(monthly));
  reports->addAction(host.action(gross));
  reports->addAction(host.action(net));
  reports->addSeparator();
  reports->addAction(host.action(hub));
  host.addToToolBar(profitMenu, reptext::profitLossMenu());
  host.addToToolBar(hub, reptext::otherReports());

  // The day book's report page.
  WindowRegistry::provide(kDayBookReportPage, [&host](QWidget* parent, int defaultReport) -> DayBookReportPage* {
    return new ReportPage(host.database(), defaultReport, [&host] { openProfitLoss(host); }, parent);
  });
}
