#pragma once
// MainWindow: the main window, a right-to-left frame of MDI child windows with
// the program's menus, toolbar, status bar and named actions. It owns the
// three connections for as long as the program runs.
//
// It is the ActionHost of the subsystems' installers. Actions are created by
// name from the action table (shell/action_table.h) the first time anyone
// asks for them, so that a subsystem can bind its handler and place its
// action in a menu whenever its windows exist; the user's rights are applied
// to every action, also to those made later.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

#include "books/startup_settings.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"
#include "shell/connections.h"
#include "shell/maintenance.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class ShellTools;
class OnlineServices;
class SmsServices;
class ChequeReminderTimer;
class BalanceAlarmTimer;
class ShellActions;
class HelpWindow;
class MainBackground;
class UsersStore;

class MainWindow : public QMainWindow, public ActionHost {
  Q_OBJECT
 public:
  MainWindow(AppConnections& connections, UsersStore& users, QWidget* parent = nullptr);
  ~MainWindow() override;

  // ---- ActionHost
  QAction* action(const QString& name) override;
  void bindAction(const QString& name, std::function<void()> handler) override;
  QMenu* menu(const QString& caption) override;
  void addToToolBar(const QString& name, const QString& caption) override;
  // Refreshes the caption's date, then adds the child.
  QMdiSubWindow* openChild(QWidget* window, const QPoint& at) override;
  // Lists, statements and documents must all be closed first.
  bool childWindowsOpen() override;
  bool requireNoChildWindows(const QString& caption) override;
  QWidget* dialogParent() override { return this; }
  Database& database() override { return *connections_.adc; }
  Database* settingsDatabase() override { return connections_.adc_pref.get(); }

  QToolBar* toolBar() const { return toolBar_; }
  // The edition's shape, once the subsystems are installed
  // (edition_layout.cpp): its menu bar (the photo studio's own), its toolbar
  // with the popups of its buttons, its shortcuts, and the menus and actions
  // of the other editions and modes hidden.
  void applyEditionLayout();
  // Puts the edition's toolbar buttons in their designed order (the general
  // edition's purchase, sale, warehouse, persons, ... settings, exit); there,
  // buttons of no designed place go before settings.
  void arrangeToolBar();
  // The menu bar of the main window's design (`ActionMainMenuBar1`), also
  // while the photo studio's bar (`menuBarPhoto`) stands in its place.
  QMenuBar* mainMenuBar() const { return mainBar_; }
  // Whether a handler is bound to the action (bindAction).
  bool isBound(const QString& name) const { return bound_.contains(name); }
  // The toolbar's own short caption of an action's button.
  void setToolBarCaption(const QString& actionName, const QString& caption);
  // Sets every action's enabled state from the logged-in user's rights.
  void applyRights();

  QMdiArea* mdiArea() const { return mdi_; }
  AppConnections& connections() { return connections_; }

  // ---- life cycle
  // Menus, status bar, caption, login, login row and the new-year hint. False
  // when the login ended the program.
  bool formShow();
  bool loggedIn() const { return loggedIn_; }
  // The login window; false when the user left or failed four times. Every
  // window of the program but the login is out of sight meanwhile.
  bool runLogin();

  void showVersionInStatusBar();
  void titleRefresh();
  // The main connection is SQLite (the embedded database).
  bool isEmbeddedDatabase() const;

  // ---- actions of this window
  void actchguserExecute();
  void actvirtualdateExecute();
  void actRealDateExecute();
  // The maintenance commands; each gives whether it did its work.
  bool structureCommand();
  bool deleteAllCommand();
  // What follows a deletion of all data: the first fiscal year and the
  // switches the emptied data no longer holds.
  void afterDeleteAll();
  // The settings are read again (after the preferences window).
  void reloadSettings();
  // The check marks of the feature switches, the per-row VAT and the barcode
  // format follow the settings (after every settings load and switch).
  void applySettingsToMenus();
  // The hooks a settings load needs of this window.
  StartupHooks startupHooks();
  // The maintenance context of this window: the Yeh/Kaf conversion runs in
  // its window.
  MaintenanceContext maintenanceHere(bool childWindowsOpen);

  // The one help window of the run.
  HelpWindow* helpWindow() const { return help_.get(); }
  // Draws the background picture the settings chose (startupSettings()), or none.
  void showBackground();
  MainBackground* background() const { return background_; }
  // Preferences, reminders, consumables, query tool and wizard.
  ShellTools* tools() const { return tools_; }
  // The update, feedback, news and sales upload.
  OnlineServices* online() const { return online_; }
  SmsServices* sms() const { return sms_; }

  // The due-cheque check (`tmrReminderCheck`), run as the settings say.
  ChequeReminderTimer* chequeReminderTimer() const { return chequeReminder_; }
  // The cash and bank balance alarm (`tmrsanbank`), run as the settings say.
  BalanceAlarmTimer* balanceAlarm() const { return balanceAlarm_; }
  // The window's own commands (cash balance, programs, switches).
  ShellActions* shellActions() const { return shellActions_; }

  QWidget* warningBar() const { return pnlWarnDateTop_; }
  QLabel* warningLabel() const { return lblWarntop_; }
  QLabel* versionPanel() const { return versionPanel_; }

  // Used by --screenshot: a login that needs no typing (a user without a
  // password) logs in by itself, and the first run's wizard closes at once.
  void setAutoLoginForScreenshot(bool on) { autoLogin_ = on; }

 signals:
  void loginShown(QWidget* dialog);
  void wizardShown(QWidget* dialog);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildMenus();
  void buildFeatureMenu(QMenu* settings);
  // Parts of the edition's shape (edition_layout.cpp).
  void buildPhotoMenuBar();
  void buildToolBarPopups();
  void setEditionShortcuts();
  void hideOtherEditions();
  bool actionEnabled(const QString& name) const;
  void setPerRowVat(bool on);
  void setCaptionWorkingDate();
  void onSessionChanged();
  void maintenance(const std::function<void()>& work);
  bool closingBackupRefusesClose();
  void hideWindowsForLogin();
  void showWindowsAfterLogin();

  AppConnections& connections_;
  UsersStore& users_;
  QMdiArea* mdi_;
  QToolBar* toolBar_;
  QWidget* pnlWarnDateTop_;
  QLabel* lblWarntop_;
  QLabel* hintPanel_;
  QLabel* versionPanel_;
  std::unique_ptr<HelpWindow> help_;
  MainBackground* background_ = nullptr;
  ShellTools* tools_ = nullptr;
  OnlineServices* online_ = nullptr;
  SmsServices* sms_ = nullptr;
  ChequeReminderTimer* chequeReminder_ = nullptr;
  BalanceAlarmTimer* balanceAlarm_ = nullptr;
  ShellActions* shellActions_ = nullptr;
  QHash<QString, QAction*> actions_;
  QSet<QString> bound_;
  QMenuBar* mainBar_ = nullptr;
  QObject* shortcutGate_ = nullptr;  // the actions' shortcuts wait while a modal window is open
  MenuActions menus_{this};
  // The windows the login hid, given back to the user who logs in.
  QList<QPointer<QWidget>> hiddenForLogin_;
  bool loggedIn_ = false;
  bool autoLogin_ = false;
  bool endWithoutBackup_ = false;
};
