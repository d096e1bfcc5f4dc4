// The shape of the main window in each edition of the installation: the menu
// bar (the photo studio has its own), the toolbar with its buttons and the
// popups they drop, the photo studio's shortcuts, and the menus and actions
// of the other editions and of the restaurant mode kept out of reach. The
// edition is fixed at start; this runs once the subsystems are installed.

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "books/menu_texts.h"
#include "books/startup_settings.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "foundation/text/captions.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/menu_actions.h"
#include "shell/action_table.h"
#include "shell/edition_texts.h"
#include "shell/online_texts.h"
#include "shell/shell_texts.h"
#include "shell/sms_texts.h"
#include "shell/ui/main_window.h"

namespace et = editiontext;

namespace {

// One item of the photo studio's menu bar: the menu, the submenu (empty for
// none), the action (null for a separator) and the item's own caption where
// it differs from the action's.
struct PhotoBarItem {
  QString menu;
  QString submenu;
  const char* action;
  QString caption;
};

const std::vector<PhotoBarItem>& photoBarItems() {
  using namespace shelltext;
  const QString accounting = menutext::accountingMenu();
  const QString other = menutext::otherOptionsMenu();
  static const std::vector<PhotoBarItem> items = {
      {fileMenu(), {}, "actcopy", {}},
      {fileMenu(), {}, "actloadcopy", {}},
      {fileMenu(), {}, nullptr, {}},
      {fileMenu(), {}, "actchguser", {}},
      {fileMenu(), {}, nullptr, {}},
      {fileMenu(), {}, "actexit", {}},
      {et::receiptsMenu(), {}, "actkhadamat", {}},
      {et::receiptsMenu(), {}, "actsell", {}},
      {et::receiptsMenu(), {}, "actPhotoBuy", {}},
      {et::receiptsMenu(), {}, "actPhotoRetSell", {}},
      {et::receiptsMenu(), {}, "actPhotoRetBuy", {}},
      {et::receiptsMenu(), {}, nullptr, {}},
      {et::receiptsMenu(), {}, "Action5", {}},
      {et::receiptsMenu(), {}, "Action4", {}},
      {et::receiptReportsMenu(), {}, "actrepfish", {}},
      {et::receiptReportsMenu(), {}, "actIncommingWorks", {}},
      {et::receiptReportsMenu(), {}, "actrepriz", {}},
      {et::consumablesMenu(), {}, "actafzayesh", {}},
      {et::consumablesMenu(), {}, "actkahesh", {}},
      {et::consumablesMenu(), {}, "actmasraf", et::consumablesReportItem()},
      {et::partiesMenu(), {}, "actpersons", {}},
      {et::partiesMenu(), {}, "actAccounts", {}},
      {et::partiesMenu(), {}, "actiongoorohashkhas", {}},
      {et::servicesMenu(), {}, "actanbar", {}},
      {et::servicesMenu(), {}, "actgoorohkala", {}},
      {accounting, exptext::expensesSubmenu(), "actnewexpense", {}},
      {accounting, exptext::expensesSubmenu(), "actnewIncome", {}},
      {accounting, exptext::expensesSubmenu(), "actexpenselist", {}},
      {accounting, exptext::expensesSubmenu(), "actIncomeList", {}},
      {accounting, exptext::expensesSubmenu(), "acthazineh", {}},
      {accounting, menutext::bankSubmenu(), "actbank", {}},
      {accounting, menutext::bankSubmenu(), "actcheckd", {}},
      {accounting, menutext::bankSubmenu(), "actcheckp", {}},
      {accounting, menutext::bankSubmenu(), "actcheckj", {}},
      {accounting, menutext::bankSubmenu(), "actcheckhd", {}},
      {accounting, menutext::bankSubmenu(), "actcheckhp", {}},
      {accounting, menutext::bankSubmenu(), "actcheckall", {}},
      {accounting, menutext::bankSubmenu(), "actCheckReminder", {}},
      {accounting, menutext::bankSubmenu(), "actPreChecks", {}},
      {accounting, daybooktext::cashSubmenu(), "actCashReport", {}},
      {accounting, daybooktext::cashSubmenu(), "ActSanBalance", {}},
      {accounting, daybooktext::cashSubmenu(), "actInitializeCash", {}},
      {accounting, daybooktext::booksMenu(), "actdaily", {}},
      {accounting, daybooktext::booksMenu(), "actkol", {}},
      {other, smstext::smsSubmenu(), "Action18", {}},
      {other, smstext::smsSubmenu(), "Action19", {}},
      {other, menutext::professionalSubmenu(), "actmess", {}},
      {other, menutext::professionalSubmenu(), "actcalculator", {}},
      {other, menutext::professionalSubmenu(), "Action3", {}},
      {other, menutext::professionalSubmenu(), "actpossesion", {}},
      {other, menutext::professionalSubmenu(), nullptr, {}},
      {other, menutext::professionalSubmenu(), "actLstQuery", {}},
      {other, menutext::professionalSubmenu(), "actquery", {}},
      {settingsMenu(), {}, "actpref", {}},
      {settingsMenu(), featuresMenu(), "actBarCode_mnu", {}},
      {settingsMenu(), featuresMenu(), "actActiveSms", {}},
      {settingsMenu(), featuresMenu(), "actVAT3", {}},
      {settingsMenu(), {}, nullptr, {}},
      {settingsMenu(), {}, "actvirtualdate", {}},
      {settingsMenu(), {}, "actRealDate", {}},
      {updateMenu(), {}, "Action7", {}},
      {updateMenu(), {}, "Action6", {}},
      {updateMenu(), {}, "actY", {}},
      {updateMenu(), {}, nullptr, {}},
      {updateMenu(), {}, "acthlpdelall", {}},
      {updateMenu(), {}, nullptr, {}},
      {updateMenu(), {}, "Action11", {}},
      {updateMenu(), {}, "Action25", {}},
      {onlinetext::commentCaption(), {}, "actComment", {}},
      {helpMenu(), {}, "Action16", {}},
      {helpMenu(), {}, "Action1", {}},
      {helpMenu(), {}, "ActWizard", {}},
      {helpMenu(), {}, "Action17", {}},
      {helpMenu(), {}, nullptr, {}},
      {helpMenu(), {}, "actabout", {}},
  };
  return items;
}

// A button of an edition's toolbar: its action and its caption there (empty:
// the one its subsystem gave it).
struct ToolBarButton {
  const char* action;
  QString caption;
};

const std::vector<ToolBarButton>& toolBarButtons(Edition edition) {
  // The general edition's; buttons its subsystems add and that stand in no
  // place here go before the settings.
  static const std::vector<ToolBarButton> general = {
      {"actkharid", {}},         {"actfooroosh", {}},   {"actanbar", {}},
      {"actpersons", {}},        {"actkalalist", {}},   {"actbank", {}},
      {"actCashReport", {}},     {"actExpenseIncomeMenu", et::expenseIncomeButton()},
      {"actProfitLossMenu", {}}, {"actReportsHub", {}}, {"actpref", {}},
      {"actexit", {}},
  };
  static const std::vector<ToolBarButton> construction = {
      {"actprj", {}},           {"actprjkharj", {}},   {"actprjashkhas", {}}, {"actprjlsthazineh", {}},
      {"actprjlstmasaleh", {}}, {"actprjmondeh", {}},  {"actprjcheques", {}}, {"actprjbooks", {}},
      {"actprjqueries", {}},    {"actbank", {}},       {"actexit", {}},
  };
  static const std::vector<ToolBarButton> photo = {
      {"actkhadamat", et::personnelReceiptButton()},
      {"actPhotoReceiptMenu", et::photoReceiptButton()},
      {"actrepfish", et::receiptsListButton()},
      {"actanbar", et::servicesButton()},
      {"actIncommingWorks", et::upcomingWorksButton()},
      {"actmasraf", et::consumablesButton()},
      {"actnewexpense", et::newExpenseButton()},
      {"actpersons", et::partiesButton()},
      {"actCashReport", et::cashButton()},
      {"actbank", et::bankButton()},
      {"actPhotoProfitMenu", et::photoProfitButton()},
      {"actReportsHub", {}},
      {"actexit", {}},
  };
  switch (edition) {
    case Edition::Construction:
      return construction;
    case Edition::PhotoStudio:
      return photo;
    case Edition::General:
      break;
  }
  return general;
}

// The toolbar of each edition by its name in the design.
QString toolBarName(Edition edition) {
  switch (edition) {
    case Edition::Construction:
      return QStringLiteral("CoolBar2");
    case Edition::PhotoStudio:
      return QStringLiteral("CoolBar1");
    case Edition::General:
      break;
  }
  return QStringLiteral("CoolBar3");
}

// The photo studio's shortcuts, in place of the design's; the actions listed
// with none lose theirs. The whole edition's table: the photo installer sets
// the keys of its own receipt actions as well, for its windows alone.
struct EditionShortcut {
  const char* action;
  const char* key;
};

constexpr EditionShortcut kPhotoShortcuts[] = {
    {"actkhadamat", "F1"},       {"actsell", "F2"},           {"actPhotoBuy", "F3"},       {"actrepfish", "F4"},
    {"actrepriz", "F6"},         {"actpersons", "F8"},        {"actIncommingWorks", "F10"}, {"actPhotoRetSell", "Shift+F2"},
    {"actPhotoRetBuy", "Shift+F3"}, {"actfooroosh", ""},      {"actkharid", ""},           {"actAccounts", ""},
    {"actmarjoeeas", ""},        {"actmarjoeebe", ""},        {"actLstGhest", ""},         {"actUnpaidGhests", ""},
    {"actkalalist", ""},         {"actfaktors", ""},          {"actProfitLoss", ""},
};

// The actions of the photo studio and of the restaurant, out of reach (menus
// and shortcuts) in the other editions and modes.
constexpr const char* kPhotoActions[] = {"actkhadamat", "actsell",     "actPhotoBuy", "actPhotoRetSell", "actPhotoRetBuy",
                                         "actrepfish",  "actIncommingWorks", "actrepriz", "actrepstdio", "actmasraf",
                                         "actafzayesh", "actkahesh",   "Action4",     "Action5"};
constexpr const char* kRestaurantActions[] = {"RActTrans", "RActRepRiz", "RActRepKol", "RActSood",
                                              "RacNewZ",   "RActRepRizz", "RActRepZ"};

// An item of a popup with a caption of its own: it runs `target` and is
// enabled and shown as `target` is.
QAction* itemFor(QMenu* menu, QAction* target, const QString& caption) {
  auto* item = captioned(new QAction(menu), caption);
  item->setObjectName(target->objectName() + QStringLiteral("Item"));
  const auto follow = [item, target] {
    item->setEnabled(target->isEnabled());
    item->setVisible(target->isVisible());
  };
  follow();
  QObject::connect(target, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, target, [target] { target->trigger(); });
  menu->addAction(item);
  return item;
}

QMenu* popupMenu(QWidget* parent, const QString& name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(name);
  menu->setLayoutDirection(Qt::RightToLeft);
  return menu;
}

}  // namespace

void MainWindow::applyEditionLayout() {
  buildToolBarPopups();
  arrangeToolBar();
  if (startupSettings().edition == Edition::PhotoStudio) buildPhotoMenuBar();
  setEditionShortcuts();
  hideOtherEditions();
}

void MainWindow::buildToolBarPopups() {
  const auto button = [this](const char* name, QMenu* menu) {
    QAction* a = action(QLatin1String(name));
    a->setMenu(menu);
    return a;
  };
  switch (startupSettings().edition) {
    case Edition::General: {
      QMenu* expenses = popupMenu(this, QStringLiteral("mnuExpenseIncome"));
      expenses->addAction(action(QStringLiteral("actnewexpense")));
      expenses->addAction(action(QStringLiteral("actnewIncome")));
      button("actExpenseIncomeMenu", expenses);
      // The profit popup is the reports'; the button drops it.
      if (auto* profit = findChild<QMenu*>(QStringLiteral("mnuProfitLoss"))) button("actProfitLossMenu", profit);
      break;
    }
    case Edition::PhotoStudio: {
      QMenu* receipts = popupMenu(this, QStringLiteral("mnuPhotoReceipt"));
      itemFor(receipts, action(QStringLiteral("actsell")), et::saleReceiptItem());
      itemFor(receipts, action(QStringLiteral("actPhotoBuy")), et::purchaseReceiptItem());
      itemFor(receipts, action(QStringLiteral("actPhotoRetSell")), et::saleReturnReceiptItem());
      itemFor(receipts, action(QStringLiteral("actPhotoRetBuy")), et::purchaseReturnReceiptItem());
      button("actPhotoReceiptMenu", receipts);
      QMenu* profit = popupMenu(this, QStringLiteral("mnuPhotoProfit"));
      itemFor(profit, action(QStringLiteral("actrepriz")), et::dailySaleItem());
      profit->addAction(action(QStringLiteral("actrepstdio")));
      itemFor(profit, action(QStringLiteral("actNetProfitMonthly")), et::netProfitItem());
      itemFor(profit, action(QStringLiteral("actGrossProfitMonthly")), et::grossProfitItem());
      button("actPhotoProfitMenu", profit);
      break;
    }
    case Edition::Construction:
      // The construction's own popups: the cheque lists and the books.
      for (const auto& [name, menuName] : {std::pair{"actprjcheques", "PopupMenu1"}, std::pair{"actprjbooks", "PopupMenu2"}})
        if (QAction* a = actions_.value(QLatin1String(name)); a && a->menu()) a->menu()->setObjectName(QLatin1String(menuName));
      break;
  }
}

void MainWindow::arrangeToolBar() {
  const Edition edition = startupSettings().edition;
  toolBar_->setObjectName(toolBarName(edition));
  QList<QAction*> present = toolBar_->actions();
  QList<QAction*> ordered;
  int settingsAt = -1;
  for (const ToolBarButton& b : toolBarButtons(edition)) {
    const QString name = QLatin1String(b.action);
    // A button stands for what its edition has: a bound action, one still to
    // come (greyed), or a popup.
    QAction* a = findPendingAction(name) ? action(name) : actions_.value(name);
    if (!a || !(bound_.contains(name) || findPendingAction(name) || a->menu())) continue;
    present.removeOne(a);
    if (!b.caption.isEmpty()) setToolBarCaption(name, drawnCaption(b.caption).text);
    if (name == QLatin1String("actpref")) settingsAt = ordered.size();
    ordered << a;
  }
  // The general edition keeps the other buttons its subsystems added, before
  // the settings and exit.
  if (edition == Edition::General) {
    int at = settingsAt >= 0 ? settingsAt : ordered.size();
    for (QAction* a : std::as_const(present)) ordered.insert(at++, a);
  }
  toolBar_->clear();
  toolBar_->addActions(ordered);
  // A button with a popup drops it at a click.
  for (QAction* a : std::as_const(ordered))
    if (a->menu())
      if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a))) b->setPopupMode(QToolButton::InstantPopup);
}

void MainWindow::buildPhotoMenuBar() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("menuBarPhoto"));
  QHash<QString, QMenu*> menus;
  for (const PhotoBarItem& item : photoBarItems()) {
    QMenu*& top = menus[item.menu];
    if (!top) top = bar->addMenu(item.menu);
    QMenu* menu = item.submenu.isEmpty() ? top : MenuActions::submenu(top, item.submenu);
    if (!item.action) {
      menu->addSeparator();
      continue;
    }
    const QString name = QLatin1String(item.action);
    // Only what this program binds or will: an action of no handler would do
    // nothing.
    if (!bound_.contains(name) && !findPendingAction(name)) continue;
    if (item.caption.isEmpty())
      menu->addAction(action(name));
    else
      itemFor(menu, action(name), item.caption);
  }
  // The barcode format with the barcode switch.
  QMenu* features = MenuActions::submenu(menus.value(shelltext::settingsMenu()), shelltext::featuresMenu());
  QMenu* formats = features->addMenu(shelltext::barcodeFormatMenu());
  formats->addAction(action(QStringLiteral("mnuStandardBr")));
  formats->addAction(action(QStringLiteral("mnuSadrBr")));
  // The main bar stays (its menus are where the subsystems found them) but
  // out of sight; the photo bar takes its place.
  layout()->setMenuBar(nullptr);
  mainBar_->hide();
  setMenuBar(bar);
}

void MainWindow::setEditionShortcuts() {
  if (startupSettings().edition != Edition::PhotoStudio) return;
  for (const EditionShortcut& s : kPhotoShortcuts)
    action(QLatin1String(s.action))->setShortcut(QKeySequence(QString::fromLatin1(s.key)));
}

void MainWindow::hideOtherEditions() {
  const StartupSettings& s = startupSettings();
  const auto hide = [this](const char* name) {
    if (QAction* a = actions_.value(QLatin1String(name))) a->setVisible(false);
  };
  if (s.edition != Edition::Construction) hide("actprj");
  if (s.edition != Edition::PhotoStudio)
    for (const char* name : kPhotoActions) hide(name);
  if (!s.restaurantMode)
    for (const char* name : kRestaurantActions) hide(name);
  // (The related programs' submenu follows the database: the shell's actions
  // place it, shell/ui/shell_actions.cpp.)
}
