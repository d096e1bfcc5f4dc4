#include "shell/ui/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>

#include "banking/ui/cheque_reminder_window.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "fiscal/database_backup.h"
#include "foundation/db/connection_failure.h"
#include "foundation/failures.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/ui/dialog_message_handler.h"
#include "foundation/ui/guarded_application.h"
#include "foundation/ui/program_look.h"
#include "foundation/window_registry.h"
#include "reports/restaurant_reports.h"
#include "shell/app_services.h"
#include "shell/balance_alarm.h"
#include "shell/connections.h"
#include "shell/main_connection.h"
#include "shell/shared_data.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/ui/balance_alarm_window.h"
#include "shell/ui/held_books_wait.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_actions.h"
#include "shell/ui/startup_update.h"
#include "shell/ui/update_windows.h"
#include "shell/users.h"

using namespace shelltext;

namespace {

// A platform that needs a display (the X or Wayland one Qt picks by default)
// without a display to reach: Qt would abort with a long trace of its own.
bool desktopSessionMissing() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return false;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString optionValue(const QStringList& args, const QString& option) {
  const int i = args.indexOf(option);
  return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// Errors of a step that ends the program: the message, then the end.
int endWith(const QString& text) {
  fail(programCaption(), text);
  return 1;
}

}  // namespace

int runProgram(int argc, char** argv, const std::function<void(ActionHost&)>& installSubsystems) {
  if (desktopSessionMissing()) {
    QTextStream(stderr) << noDesktopSession() << '\n';
    return 1;
  }
  GuardedApplication app(argc, argv);
  setUpProgramLook(app);
  QApplication::setApplicationName(QStringLiteral("daftar"));
  // Numbers are written with "." and "," whatever the system's locale says.
  QLocale::setDefault(QLocale::c());
  DialogMessageHandler messages;
  setMessageHandler(&messages);

  const QStringList args = QApplication::arguments();
  const QString screenshotDir = optionValue(args, QStringLiteral("--screenshot"));
  QString error;
  if (!setDataFolder(resolveDataFolder(args), &error)) {
    QTextStream(stderr) << dataFolderError(resolveDataFolder(args)) << ' ' << error << '\n';
    return 1;
  }
  const QString folder = dataFolder();
  const QString programFolder = QApplication::applicationDirPath();
  FiscalYearGuard::setClock([] { return todayShamsi(); }, [] { return nowTime(); });

  // ---- entry
  startup::restoreHeaderFooterFiles(folder);
  // A backup or restore killed at work leaves its work files.
  removeBackupLeftovers(folder);
  startup::PersianFonts fonts;
  const QString family = fonts.install();
  if (!family.isEmpty()) QApplication::setFont(QFont(family, 10));
  if (!startup::checkPersianSupport(startup::fontFamiliesToCheck())) {
    fonts.remove();
    return 1;
  }
  if (!startup::versionMarkerOk(programFolder)) return endWith(incompleteUpdate());
  if (startup::updateWaiting(folder, programFolder) && InstallUpdateWindow::askInstall()) {
    startup::startUpdater(programFolder, folder);
    return 0;
  }
  QApplication::setApplicationDisplayName(programCaption());

  // ---- the main window's creation
  StartupSettings& settings = startupSettings();
  AppConnections connections;
  std::unique_ptr<UsersStore> users;
  try {
    loadFeatureToggles(settings);
  } catch (const std::exception& e) {
    return endWith(connectError() + QLatin1Char('\r') + exceptionText(e));
  }
  // The file being opened, named when it cannot be.
  QString opening = settingsDatabaseFile();
  try {
    bool prefCreated = false;
    connections.adc_pref = openSettingsDatabase(opening, &prefCreated);
    if (prefCreated) startup::copyOldSettings(*connections.adc_pref, folder, true, true);
    ensureDefaultPrintMargins(*connections.adc_pref);
    opening = usersDatabaseFile();
    const bool usersExisted = QFile::exists(opening);
    connections.adc_users = openLocalDatabase(opening);
    // A users file lost from an installation that has its settings: the users
    // must be defined again. A new installation only has its administrator.
    if (!usersExisted && !prefCreated) showDlg(1, programCaption(), usersRedefine());
    users = std::make_unique<UsersStore>(*connections.adc_users);
    users->upgradeUsersTable();
  } catch (const DbError& e) {
    return endWith(connectError() + QLatin1Char('\r') + connectionFailureText(ConnectionInfo::sqliteFile(opening), e));
  }
  loadNewPrefs(settings.photoStudioMode);

  const QString connectionString = startup::readConnectionString(folder, settings.isClient);
  if (connectionString.isEmpty()) return 1;
  // Another computer holding the books makes the start wait: a window says
  // so. One bound for the connection's waits and the start's writes after it
  // (the login's row waits under a window of its own, within what is left).
  auto startWait = std::make_unique<HeldBooksWait>();
  MainConnectResult main = connectMainDatabase(connectionString, settings.photoStudioMode);
  // The user chose to end the start rather than wait on: nothing to tell.
  const auto gaveUp = [&] { return keyCounterWaits().startGivenUp; };
  if (main.givenUp) {
    fonts.remove();
    return 0;
  }
  if (!main.db) return endWith(main.error);
  connections.adc = std::move(main.db);
  PrefMngStore::setMainConnection(connections.adc.get());
  setMainDatabase(connections.adc.get());

  MainWindow form(connections, *users);
  // The subsystems bind their actions and place them in the menus and toolbar.
  installSubsystems(form);
  form.shellActions()->placeInMenus();
  form.applyEditionLayout();
  try {
    set_const(settings, *connections.adc, *connections.adc_pref, form.startupHooks());
    loadPrintSettings(settings, *connections.adc, *connections.adc_pref, folder);
  } catch (const BooksHeldAtStart&) {
  } catch (const DbError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e), MB_OK, 8, QStringLiteral("tahoma"));
  } catch (const AppError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e), MB_OK, 8, QStringLiteral("tahoma"));
  }
  form.applySettingsToMenus();
  form.showBackground();
  form.chequeReminderTimer()->setRunning(settings.chequeReminderTimer);
  form.balanceAlarm()->setRunning(balanceAlarmWanted(settings));
  setAutoRefreshLists(settings.autoRefreshLists);
  for (const char* name : {"actsave", "actload", "actcopy", "actloadcopy", "actb"})
    form.action(QString::fromLatin1(name))->setVisible(!settings.isClient);

  try {
    if (!gaveUp())
      startup::runVersionGates(*connections.adc, folder, [&] {
        runStartupStructureUpdate(form.maintenanceHere(false), main.created, &form);
      });
  } catch (const BooksHeldAtStart&) {
  } catch (const DbError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e));
  } catch (const AppError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e));
  }
  if (!gaveUp()) startup::createFirstYear(*connections.adc);
  startWait.reset();
  std::unique_ptr<SharedData> kdm;
  const auto endRun = [&] {
    SharedData::setInstance(nullptr);
    kdm.reset();
    WindowRegistry::clear();
    setMainDatabase(nullptr);
  };
  if (gaveUp()) {
    endRun();
    fonts.remove();
    return 0;
  }
  writeSharedAppFolder();

  // ---- the main window's show
  if (!screenshotDir.isEmpty()) {
    QDir().mkpath(screenshotDir);
    form.setAutoLoginForScreenshot(true);
    QObject::connect(&form, &MainWindow::loginShown, &form, [screenshotDir](QWidget* login) {
      login->grab().save(QDir(screenshotDir).filePath(QStringLiteral("login.png")));
    });
    QObject::connect(&form, &MainWindow::wizardShown, &form, [screenshotDir](QWidget* wizard) {
      wizard->grab().save(QDir(screenshotDir).filePath(QStringLiteral("wizard.png")));
    });
  }
  // The whole screen: the lists and their status bar fit a 1366x768 one.
  form.showMaximized();
  if (!form.formShow()) {
    endRun();
    fonts.remove();
    return 0;
  }
  // The shared data module, made after the main window has shown itself.
  kdm = std::make_unique<SharedData>(*connections.adc, folder, settings.restaurantMode);
  SharedData::setInstance(kdm.get());
  // The restaurant's reports read its program's database through the module.
  WindowRegistry::provide(kRestaurantDatabase, [] { return SharedData::instance() ? SharedData::instance()->RAdc() : nullptr; });
  if (!screenshotDir.isEmpty()) {
    QTimer::singleShot(800, &form, [&form, screenshotDir] {
      const QDir dir(screenshotDir);
      form.grab().save(dir.filePath(QStringLiteral("main.png")));
      // Every menu of the menu bar, as it opens.
      int n = 0;
      for (QAction* item : form.menuBar()->actions()) {
        if (QMenu* m = item->menu()) {
          m->adjustSize();
          m->grab().save(dir.filePath(QStringLiteral("menu-%1.png").arg(++n)));
        }
      }
      if (form.helpWindow()->isVisible())
        form.helpWindow()->grab().save(dir.filePath(QStringLiteral("help.png")));
      form.close();
    });
  }
  const int result = QApplication::exec();
  endRun();
  connections.adc.reset();
  fonts.remove();
  setMessageHandler(nullptr);
  return result;
}
