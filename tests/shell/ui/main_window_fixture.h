/*
 * SetUp opens three connections, points the process-wide settings and session at them, and
 * TearDown undoes this in reverse dependency order. The window is not built until a test calls
 * mainWindow, so a test can log in or change settings first.
 */
#pragma once
// The connections, users and session a main window runs on, in a data folder
// of the test's own; the start-up settings come back as they were.

#include <QTemporaryDir>
#include <memory>

#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/app_services.h"
#include "shell/connections.h"
#include "shell/ui/main_window.h"
#include "shell/users.h"
#include "support/test_db.h"

class MainWindowFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp only returns from that function, so the rest must be stopped here.
    if (IsSkipped()) return;
    ASSERT_TRUE(setDataFolder(dir.path()));
    connections.adc = openAnother();
    connections.adc_pref = openSettingsDatabase(settingsDatabaseFile());
    connections.adc_users = openLocalDatabase(usersDatabaseFile());
    users = std::make_unique<UsersStore>(*connections.adc_users);
    users->upgradeUsersTable();
    Session::instance().reset();
    setMainDatabase(connections.adc.get());
    PrefMngStore::setMainConnection(connections.adc.get());
    loadNewPrefs(false);
    // Copied last, so anything loadNewPrefs changes is part of what TearDown puts back.
    saved_ = startupSettings();
  }
  void TearDown() override {
    // The window goes first, as it was built on the connections and users released below.
    form.reset();
    startupSettings() = saved_;
    // Both globals were given the raw adc pointer, so they are cleared before the connections are
    // dropped.
    setMainDatabase(nullptr);
    PrefMngStore::setMainConnection(nullptr);
    users.reset();
    connections = AppConnections();
    Session::instance().reset();
    EngineTest::TearDown();
  }
  // The main window, made and shown.
  MainWindow& mainWindow() {
    // A second call destroys the earlier window, leaving references to it dangling.
    form = std::make_unique<MainWindow>(connections, *users);
    form->show();
    return *form;
  }
  void logInAs(const QString& name, const Rights& rights = fullRights()) { Session::instance().logIn(name, rights); }

  QTemporaryDir dir;
  AppConnections connections;
  std::unique_ptr<UsersStore> users;
  std::unique_ptr<MainWindow> form;

 private:
  StartupSettings saved_;
};
