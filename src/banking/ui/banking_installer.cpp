#include "banking/ui/banking_installer.h"

#include <QAction>
#include <QMenu>

#include "banking/banking_texts.h"
#include "banking/ui/bank_accounts_window.h"
#include "books/menu_texts.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"

Tfrmbank* openBankAccounts(ActionHost& host) {
  if (Tfrmbank* open = Tfrmbank::instance()) open->close();
  auto* window = new Tfrmbank(host.database());
  host.openChild(window, QPoint(60, 40));
  return window;
}

void installBanking(ActionHost& host) {
  const QString bank = QStringLiteral("actbank");
  host.bindAction(bank, [&host] { openBankAccounts(host); });
  MenuActions::submenu(host.menu(menutext::accountingMenu()), menutext::bankSubmenu())->addAction(host.action(bank));
  host.addToToolBar(bank, banktext::banksCaption());
}
