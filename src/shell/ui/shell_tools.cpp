/*
 * Wires the main window's side tools to its actions and menus and runs two background checks, one
 * for reminder notes and one for open installments. install() binds the actions and builds the
 * menus; the saved-query actions live in one menu, mnuq_, which the other menus show or copy from.
 * Both timers are created stopped and are switched by afterSettingsChanged(), which runs after the
 * preferences window and the wizard. Each check returns early while nobody is logged in or a modal
 * window is open.
 */
#include "shell/ui/shell_tools.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/entry_guard.h"
#include "foundation/text/dates.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/modal_wait.h"
#include "foundation/window_registry.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "shell/app_services.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/reminder_texts.h"
#include "shell/reminders.h"
#include "shell/shell_texts.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/consumables_register_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/preferences_window.h"
#include "shell/ui/query_window.h"
#include "shell/ui/reminders_window.h"
#include "shell/ui/wizard_window.h"

ShellTools::ShellTools(MainWindow& form, UsersStore& users)
    : QObject(&form),
      form_(form),
      users_(users),
      mnuq_(new QMenu(&form)),
      timer1_(new QTimer(this)),
      tmrChkGhest_(new QTimer(this)) {
  mnuq_->setObjectName(QStringLiteral("mnuq"));
  mnuq_->setLayoutDirection(Qt::RightToLeft);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(reminders::kDueCheckIntervalMs);
  connect(timer1_, &QTimer::timeout, this, &ShellTools::dueCheck);
  tmrChkGhest_->setObjectName(QStringLiteral("tmrChkGhest"));
  // The member initializers have already run here, so this is the default 30 * 1000 ms.
  tmrChkGhest_->setInterval(installmentFirstMs_);
  connect(tmrChkGhest_, &QTimer::timeout, this, [this] { installmentTick(); });
  // The installment book's automatic check switches the timer at once.
  WindowRegistry::provide(kInstallmentTimerSwitch, [this](bool on) { setInstallmentTimer(on); });
}

// The registered callback captures this, so it has to be withdrawn before the object goes away.
ShellTools::~ShellTools() { WindowRegistry::provide(kInstallmentTimerSwitch, nullptr); }

void ShellTools::install() {
  form_.bindAction(QStringLiteral("actpref"), [this] { openPreferences(); });
  form_.bindAction(QStringLiteral("actmess"), [this] { openReminders(); });
  form_.bindAction(QStringLiteral("actquery"), [this] { openQueryEditor(); });
  form_.bindAction(QStringLiteral("actLstQuery"), [this] { openQueryChooser(); });
  form_.bindAction(QStringLiteral("ActWizard"), [this] {
    // The check for open child windows sits here and not in openWizard(), so showWizardIfNeeded()
    // opens the wizard without it.
    if (form_.requireNoChildWindows(shelltext::settingsCaption())) openWizard();
  });
  form_.bindAction(QStringLiteral("actafzayesh"), [this] { runConsumablesAction(form_, ConsumableDirection::Take); });
  form_.bindAction(QStringLiteral("actkahesh"), [this] { runConsumablesAction(form_, ConsumableDirection::Return); });
  form_.bindAction(QStringLiteral("actmasraf"), [this] { ConsumablesRegisterWindow::showFor(form_).chooseRange(); });
  // Every saved-query item runs through `actnewq`, which carries the right.
  form_.action(QStringLiteral("actnewq"));

  QMenu* professional = form_.menu(menutext::otherOptionsMenu())->addMenu(menutext::professionalSubmenu());
  professional->addAction(form_.action(QStringLiteral("actmess")));
  professional->addSeparator();
  professional->addAction(form_.action(QStringLiteral("actLstQuery")));
  professional->addAction(form_.action(QStringLiteral("actquery")));
  QMenu* saved = professional->addMenu(querytext::caption());
  // The submenu is filled each time it opens, because extractQueries() replaces the actions.
  // clear() only detaches them: their parent is mnuq_, so they are not deleted with the submenu's
  // contents.
  connect(saved, &QMenu::aboutToShow, this, [this, saved] {
    saved->clear();
    saved->addActions(mnuq_->actions());
  });
  form_.menu(shelltext::helpMenu())->addAction(form_.action(QStringLiteral("ActWizard")));
  // The studio's consumables; their menu is the photo-studio edition's.
  if (startupSettings().photoStudioMode) {
    QMenu* studio = form_.menu(menutext::studioMenu());
    studio->addAction(form_.action(QStringLiteral("actafzayesh")));
    studio->addAction(form_.action(QStringLiteral("actkahesh")));
    studio->addAction(form_.action(QStringLiteral("actmasraf")));
  }
  extractQueries();
  // The construction toolbar opens the saved queries below its button.
  if (startupSettings().edition == Edition::Construction) {
    QAction* queries = captioned(form_.action(QStringLiteral("actprjqueries")), QStringLiteral("برنامه هاي &جديد"));
    // The button shares mnuq_ itself, so a rebuilt query list shows up here without further work.
    queries->setMenu(mnuq_);
    form_.addToToolBar(QStringLiteral("actprjqueries"), queries->text());
  }
}

// ---------------------------------------------------------------- saved queries

void ShellTools::extractQueries() {
  // Safe to call repeatedly: the old actions go first, so no query is listed twice. deleteLater()
  // lets an action that is still delivering its signal finish before it is destroyed.
  for (QAction* a : mnuq_->actions()) {
    mnuq_->removeAction(a);
    a->deleteLater();
  }
  for (const SavedQueryItem& item : savedQueryMenu()) {
    auto* a = new QAction(item.caption, mnuq_);
    a->setData(item.number);
    // The number is captured by value, since item ends with the loop pass. The right is tested at
    // the click, so a change of rights needs no rebuilt menu.
    connect(a, &QAction::triggered, this, [this, number = item.number] {
      // The right of the new programs governs every item.
      if (form_.action(QStringLiteral("actnewq"))->isEnabled()) runSavedQuery(number);
    });
    mnuq_->addAction(a);
  }
}

void ShellTools::runSavedQuery(int number) {
  // The current query window is closed before a new one is made. The query runs only if its file
  // could be loaded; otherwise the new window stays open without a result.
  QueryWindow::closeCurrent();
  auto* window = new QueryWindow(form_.database(), false);
  window->becomeResultWindow();
  sizeChildWindow(form_.openChild(window, QPoint(0, 0)), QSize(900, 520));
  if (window->loadFile(savedQueryPath(number))) window->runQuery();
}

void ShellTools::openQueryEditor() {
  QueryWindow::closeCurrent();
  {
    // The inner block destroys the editor before the menu is rebuilt from the query files, which
    // may have changed while it was open.
    QueryWindow editor(form_.database(), true, &form_);
    editor.exec();
  }
  extractQueries();
}

void ShellTools::openQueryChooser() {
  auto* chooser = new SavedQueryList(mnuq_);
  chooser->show();
  chooser->raise();
  chooser->activateWindow();
}

// ---------------------------------------------------------------- reminders

void ShellTools::setReminderTimer(bool on) {
  if (on)
    timer1_->start();
  else
    timer1_->stop();
}

// Only stores the values. The first takes effect at the next setInstallmentTimer(), the second at
// the end of the next completed installmentCheck().
void ShellTools::setInstallmentCheckIntervals(int first, int later) {
  installmentFirstMs_ = first;
  installmentLaterMs_ = later;
}

void ShellTools::setInstallmentTimer(bool on) {
  // Switching on always restarts the cycle with the short wait. With the default values the first
  // check comes after 30 seconds and the following ones every 15 minutes.
  tmrChkGhest_->stop();
  tmrChkGhest_->setInterval(installmentFirstMs_);
  if (on) tmrChkGhest_->start();
}

void ShellTools::installmentTick() { guard(shelltext::programCaption(), [this] { installmentCheck(); }); }

void ShellTools::installmentCheck() {
  // The timer keeps running here, so the check is repeated at the same interval until someone has
  // logged in.
  if (!form_.loggedIn()) return;
  if (!startupSettings().useInstallments) {
    tmrChkGhest_->stop();
    return;
  }
  // The warning and its question wait for the dialog the user is in.
  if (!noModalWindowOpen(tmrChkGhest_, [this] { installmentTick(); })) return;
  // Remembered before stopping, so that a direct call with the timer off does not turn it on. The
  // stop keeps further ticks away while the messages are open.
  bool running = tmrChkGhest_->isActive();
  tmrChkGhest_->stop();
  if (openInstallmentsDue(form_.database(), todayShamsi()) > 0) {
    fail(insttext::unpaidCaption(), insttext::unpaidText());
    // A No only prevents the restart below; the unpaid installments are opened after either
    // answer.
    if (!ask(insttext::unpaidCaption(), insttext::unpaidAgain())) running = false;
    form_.action(QStringLiteral("actUnpaidGhests"))->trigger();
  }
  tmrChkGhest_->setInterval(installmentLaterMs_);
  if (running) tmrChkGhest_->start();
}

void ShellTools::dueCheck() {
  // dueBusy_ turns away a tick that arrives while a note is still on screen. It is reset after the
  // catch, so a failed read does not block later ticks.
  if (dueBusy_ || !form_.loggedIn()) return;
  // A note due is taken once shown: it waits for the dialog the user is in.
  if (!noModalWindowOpen(timer1_, [this] { dueCheck(); })) return;
  dueBusy_ = true;
  try {
    if (const std::optional<ReminderNote> note = reminders::takeDue(form_.database(), todayShamsi(), nowTime()))
      inform(remtext::messageCaption(), reminders::displayText(note->message));
  } catch (const std::exception&) {
    // The next tick tries again.
  }
  dueBusy_ = false;
}

void ShellTools::openReminders() {
  RemindersWindow window(
      form_.database(), form_.settingsDatabase(), [this] { return timer1_->isActive(); },
      [this](bool on) { setReminderTimer(on); }, &form_);
  window.exec();
}

// ---------------------------------------------------------------- preferences and wizard

void ShellTools::openPreferences() {
  if (!form_.requireNoChildWindows(shelltext::settingsCaption())) return;
  Database* pref = form_.settingsDatabase();
  if (!pref) return;
  {
    // The unique_ptr destroys the window at the end of the block, before the settings are read
    // again.
    std::unique_ptr<PreferencesWindow> window(PreferencesWindow::getInstance(form_.database(), *pref, users_, &form_));
    window->exec();
  }
  afterSettingsChanged();
}

void ShellTools::openWizard() {
  {
    WizardWindow wizard(form_.database(), startupSettings().photoStudioMode, invoiceHeaderFooter().header, &form_);
    QPointer<WizardWindow> alive(&wizard);
    // The zero timer fires once exec() runs its event loop, so listeners receive wizardShown while
    // the wizard is open. With the wizard as context, the call is dropped if the wizard is gone
    // first.
    QTimer::singleShot(0, &wizard, [this, alive] {
      if (alive) emit wizardShown(alive);
    });
    wizard.exec();
  }
  // A failure to load the toggles is reported, and the settings and timers are still refreshed
  // afterwards.
  try {
    loadFeatureToggles(startupSettings());
  } catch (const std::exception& e) {
    failWith(shelltext::programCaption(), QString(), e);
  }
  afterSettingsChanged();
}

bool ShellTools::showWizardIfNeeded() {
  if (!getShowWizard()) return false;
  openWizard();
  return true;
}

void ShellTools::afterSettingsChanged() {
  // The settings are reloaded first because both timer switches read them. This also restarts an
  // installment check that a No had stopped, if the setting is on.
  form_.reloadSettings();
  setReminderTimer(startupSettings().dueReminderTimer);
  setInstallmentTimer(startupSettings().installmentTimer);
}
