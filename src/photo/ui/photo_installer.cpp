/*
 * Wires the receipt actions, the article form and the statement's receipt rows into the program at
 * start. The edition flag is read once and copied into the action handlers, which do nothing
 * outside the studio edition. Handlers, the choice of article form and the opening of statement
 * rows are set up in every edition; after the early return come the studio's own parts: hints, the
 * report window, the menu and last the shortcuts.
 */
#include "photo/ui/photo_installer.h"

#include <QAction>
#include <QMenu>
#include <QSqlQuery>

#include "books/menu_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/ui/action_host.h"
#include "foundation/window_registry.h"
#include "goods/ui/goods_item_dialog.h"
#include "persons/statement_windows.h"
#include "photo/receipt_delete.h"
#include "photo/ui/photo_article_dialog.h"
#include "photo/photo_report_texts.h"
#include "photo/receipt_list_texts.h"
#include "photo/ui/personnel_receipt_window.h"
#include "photo/ui/receipt_lines_window.h"
#include "photo/ui/receipt_list_window.h"
#include "photo/ui/service_receipt_window.h"
#include "photo/ui/studio_report_window.h"
#include "reports/report_windows.h"

namespace {

// The photo-studio edition's shortcuts of the receipt actions; the actions
// whose keys they take lose theirs.
void setPhotoShortcuts(ActionHost& host) {
  // The old keys go before the new ones are set: Qt treats one key on two enabled actions as
  // ambiguous and triggers neither. A name the host does not know is skipped.
  for (const char* name : {"actfooroosh", "actkharid", "actAccounts", "actmarjoeeas", "actmarjoeebe", "actLstGhest",
                           "actUnpaidGhests", "actkalalist", "actfaktors", "actProfitLoss"})
    if (QAction* a = host.action(QLatin1String(name))) a->setShortcut(QKeySequence());
  const std::pair<const char*, QKeySequence> keys[] = {
      {"actkhadamat", QKeySequence(Qt::Key_F1)},
      {"actsell", QKeySequence(Qt::Key_F2)},
      {"actPhotoBuy", QKeySequence(Qt::Key_F3)},
      {"actPhotoRetSell", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
      {"actPhotoRetBuy", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      {"actrepfish", QKeySequence(Qt::Key_F4)},
      {"actIncommingWorks", QKeySequence(Qt::Key_F10)},
      {"actrepriz", QKeySequence(Qt::Key_F6)},
  };
  for (const auto& [name, key] : keys)
    if (QAction* a = host.action(QLatin1String(name))) a->setShortcut(key);
}

}  // namespace

void installPhoto(ActionHost& host) {
  registerPhotoStatementDeletes();
  // A snapshot: the handlers below hold this value by copy, so a setting changed later does not
  // reach them until installPhoto() runs again.
  const bool studio = startupSettings().photoStudioMode;
  // The studio defines its services and articles in its own form; the other
  // editions in the goods item dialog.
  if (studio)
    usePhotoArticleDialog();
  else
    setGoodsItemDialogMaker(nullptr);
  // The position in this array is the kind handed to openNew(): actsell is 0, actPhotoBuy 1,
  // actPhotoRetSell 2, actPhotoRetBuy 3. The menu below takes its order from the same array, so a
  // reordering for the menu's sake would also change which kind an action opens.
  const char* serviceActions[] = {"actsell", "actPhotoBuy", "actPhotoRetSell", "actPhotoRetBuy"};
  // `kind` is captured by value, so each handler keeps its own number after the loop ends; `host`
  // is captured by reference and must outlive the bound actions.
  for (int kind = 0; kind < 4; ++kind)
    host.bindAction(QLatin1String(serviceActions[kind]), [&host, studio, kind] {
      if (studio) ServiceReceiptWindow::shared(host.database(), host.dialogParent()).openNew(kind);
    });
  host.bindAction(QStringLiteral("actkhadamat"), [&host, studio] {
    if (studio) PersonnelReceiptWindow::shared(host.database(), host.dialogParent()).openNew();
  });
  // The receipts list and the upcoming works: one window, in the mode of
  // the action that shows it.
  host.bindAction(QStringLiteral("actrepfish"), [&host, studio] {
    if (studio) ReceiptListWindow::showFor(host).showReceipts();
  });
  host.bindAction(QStringLiteral("actIncommingWorks"), [&host, studio] {
    if (studio) ReceiptListWindow::showFor(host).showUpcomingWorks();
  });
  host.bindAction(QStringLiteral("actrepriz"), [&host, studio] {
    if (studio) ReceiptLinesWindow::showFor(host).btnsortClick();
  });
  host.bindAction(QStringLiteral("actrepstdio"), [&host, studio] {
    if (studio) StudioReportWindow::open(host);
  });
  // A receipt's row of a person's statement opens it in its own window.
  WindowRegistry::provide(*statementRowWindow(words::entryPhotoReceipt()),
                          [&host](const StatementBook&, const StatementRow& row) {
                            // The row's fchcode is the receipt's FID, and the stored perother word
                            // decides the window. Only the personnel word leads to the personnel
                            // loader; whatever else is stored there goes to the service one.
                            Database& db = host.database();
                            const QString family =
                                db.scalar(QStringLiteral("SELECT perother FROM AFish WHERE FID = ?"), {row.fchcode})
                                    .toString();
                            if (family == words::receiptPersonnel())
                              loadPersonnelReceipt(db, host.dialogParent(), row.fchcode);
                            else
                              loadPhotoReceipt(db, host.dialogParent(), row.fchcode);
                            return false;
                          });
  // What has to work in every edition stands above this line; the menu, hints and keys below are
  // for the studio alone.
  if (!studio) return;
  // The reports: the receipt lines (one window for the run) and the studio's
  // performance, which the day book's report list offers too.
  if (QAction* a = host.action(QStringLiteral("actrepriz"))) {
    a->setToolTip(photoreporttext::linesActionHint());
    a->setStatusTip(photoreporttext::linesActionHint());
  }
  WindowRegistry::provide(kStudioReportWindow, [&host] { StudioReportWindow::open(host); });
  QMenu* menu = host.menu(menutext::studioMenu());
  // The menu may already hold entries of others; an empty one gets no separator at its top.
  if (!menu->actions().isEmpty()) menu->addSeparator();
  menu->addAction(host.action(QStringLiteral("actkhadamat")));
  for (const char* name : serviceActions) menu->addAction(host.action(QLatin1String(name)));
  menu->addSeparator();
  // The hints are set here together with the menu entry, as tooltip and as status bar text.
  const std::pair<const char*, QString> lists[] = {{"actrepfish", receiptlisttext::listActionHint()},
                                                   {"actIncommingWorks", receiptlisttext::upcomingActionHint()}};
  for (const auto& [name, hint] : lists) {
    QAction* a = host.action(QLatin1String(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    menu->addAction(a);
  }
  for (const char* name : {"actrepriz", "actrepstdio"})
    if (QAction* a = host.action(QLatin1String(name))) menu->addAction(a);
  setPhotoShortcuts(host);
}
