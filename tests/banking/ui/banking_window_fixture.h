#pragma once
// The banking windows on a main window of their own, over the books that
// `Books` (a fixture of tests/banking) sets up: a data folder, the books on a
// second connection, the settings database, and the persons' and banking
// installers. The register and the list of codes it shows.

#include <QAction>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>

#include "banking/ui/banking_installer.h"
#include "banking/ui/cheque_register_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "persons/ui/persons_installer.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

template <class Books>
class BankingWindowTest : public Books {
 protected:
  void SetUp() override {
    Books::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    main = this->openAnother();
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    host = std::make_unique<TestHost>(*main, prefs.get());
    installPersons(*host);
    installBanking(*host);
    host->show();
  }
  void TearDown() override {
    closeHost(host);
    prefs.reset();
    main.reset();
    Books::TearDown();
  }
  // The register as the action opens it, its child window made the active one.
  ChequeRegisterWindow* open(const QString& action) {
    host->action(action)->trigger();
    ChequeRegisterWindow* r = ChequeRegisterWindow::instance();
    if (r) host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().last());
    return r;
  }
  QList<qint64> listed(ChequeRegisterWindow* r) {
    QList<qint64> codes;
    for (int i = 0; i < r->model()->rowCount(); ++i) codes << r->model()->record(i).code;
    return codes;
  }

  QTemporaryDir dir;
  std::unique_ptr<Database> main;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};
