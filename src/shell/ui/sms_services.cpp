/*
 * Ties the two SMS actions of the main window and two window-registry entries to the SMS windows.
 * Both actions pass smsActionAllowed first, which may switch SMS on along the way. The member-list
 * entry tests the user's right itself and makes no offer to switch SMS on. The registered
 * callbacks use this object, so they live no longer than it does.
 */
#include "shell/ui/sms_services.h"

#include <QAction>
#include <QMenu>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/messages.h"
#include "foundation/ui/menu_actions.h"
#include "foundation/window_registry.h"
#include "persons/persons_list.h"
#include "shell/shell_texts.h"
#include "shell/sms_texts.h"
#include "shell/ui/main_window.h"
#include "shell/ui/sms_member_windows.h"
#include "shell/ui/sms_send_window.h"

SmsServices::SmsServices(MainWindow& form) : QObject(&form), form_(form) {
  // Made once at start; closing it only hides it.
  SmsSendWindow::shared(&form_);
}

SmsServices::~SmsServices() {
  // The registered callbacks capture this; emptying both entries keeps a later call through the
  // registry from reaching a destroyed object.
  WindowRegistry::provide(kSmsToPersonsWindow, nullptr);
  WindowRegistry::provide(kSmsMemberListWindow, nullptr);
  if (SmsMembersWindow* open = SmsMembersWindow::instance()) delete open;
}

bool SmsServices::smsActionAllowed() {
  if (!Session::instance().userMaySendSms()) {
    inform(QString(), shelltext::smsRefused());
    return false;
  }
  if (!startupSettings().useSMS) {
    if (!ask(QString(), smstext::enableAsk())) return false;
    QAction* on = form_.action(QStringLiteral("actActiveSms"));
    // trigger() is used because setChecked() would not emit triggered(). An action that is checked
    // already is left alone, since triggering it would switch it off again.
    if (!on->isChecked()) on->trigger();
  }
  return true;
}

void SmsServices::install() {
  QMenu* sms = MenuActions::submenu(form_.menu(menutext::otherOptionsMenu()), smstext::smsSubmenu());
  sms->addAction(form_.action(QStringLiteral("Action18")));
  sms->addAction(form_.action(QStringLiteral("Action19")));
  form_.bindAction(QStringLiteral("Action18"), [this] {
    if (smsActionAllowed()) SmsMembersWindow::showMemberForm(form_.database(), &form_);
  });
  form_.bindAction(QStringLiteral("Action19"), [this] {
    if (smsActionAllowed()) inform(QString(), smstext::personsHint());
  });
  WindowRegistry::provide(kSmsToPersonsWindow, [this](const SmsPersonsHandOver& handOver) {
    offerRowsToSms(&form_, handOver.captions, handOver.rows, -1);
  });
  WindowRegistry::provide(kSmsMemberListWindow, [this] {
    if (!Session::instance().userMaySendSms()) {
      inform(QString(), shelltext::smsRefused());
      return;
    }
    SmsMembersWindow::showMemberForm(form_.database(), &form_);
  });
}
