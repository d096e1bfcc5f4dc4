// The compaction window offscreen on a real SQLite database, used through
// the focus widget: the main window's command asks its two questions first;
// the window proposes the limit date, refuses a later one and focuses it,
// proposes the backup's name in the remembered folder, compacts after the
// backup and remembers the folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/compaction.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/compaction_window.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "support/scripted_messages.h"
#include "fiscal/ui/fiscal_window_fixture.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Exercises compaction from the menu command down to the row it leaves in the database. The
// fixture fixes the clock, logs in the administrator, and plants two fiscal years and one person
// with one dated record. The first test goes through the host's menu action and its two questions;
// the second builds the window directly and gives it a chooser function that returns a fixed path.
// In both, answers and choosers are set before the action that needs them, since the action runs
// to its end inside the trigger or button press.
const QString kToday = QStringLiteral("1407/01/10");

class CompactionWindowTest : public FiscalWindowTest {
 protected:
  void SetUp() override {
    FiscalWindowTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The limit date is computed from today, so a fixed clock keeps the dates typed below on the
    // same side of it whenever the test runs.
    FiscalYearGuard::setClock([] { return kToday; }, [] { return QStringLiteral("10:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    FiscalYearGuard::createYear(db(), QStringLiteral("1400"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("0"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1405"), QStringLiteral("1405/01/01-00:00:00"), QStringLiteral("1"));
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh) VALUES (5, ?, 10)"), {QStringLiteral("علی")});
    // Dated 1403/02/01, before 1405 begins and before the 1403/12/29 typed later, so the
    // compaction has this row to work on.
    db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, mondehf) VALUES (1, 'f', ?, ?, 10)"),
              {QStringLiteral("علی"), QStringLiteral("1403/02/01-10:00:00")});
    IniFile::write(programIniPath(), QStringLiteral("app"), QStringLiteral("baypath_newYear"), folder.path());
  }
};

TEST_F(CompactionWindowTest, TheCommandAsksTwiceBeforeTheWindowOpens) {
  host = std::make_unique<TestHost>(db(), nullptr);
  installFiscal(*host);
  EXPECT_TRUE(host->menu(menutext::fileMenu())->actions().contains(host->action(QStringLiteral("Action12"))));
  ScriptedMessages m;
  m.expect(fiscaltext::compactionAloneQuestion(), MR_YES);
  m.expect(fiscaltext::compactionNetworkQuestion(), MR_NO);
  host->action(QStringLiteral("Action12"))->trigger();
  // No on the second question ends the command: two messages and no window, so no modal handler is
  // registered for this run.
  EXPECT_EQ(m.shown().size(), 2);

  // Both answered Yes: the window opens.
  bool opened = false;
  m.expect(fiscaltext::compactionAloneQuestion(), MR_YES);
  m.expect(fiscaltext::compactionNetworkQuestion(), MR_YES);
  // Registered before the trigger, which does not return while the modal window is up; the
  // reject() inside is what lets it return.
  onNextModal([&](QWidget* shown) {
    auto* w = qobject_cast<CompactionWindow*>(shown);
    // A failed ASSERT leaves only the lambda, so the flag checked after the trigger also catches a
    // window that never came.
    ASSERT_NE(w, nullptr);
    opened = w->windowTitle() == fiscaltext::compactionCaption();
    w->reject();
  });
  host->action(QStringLiteral("Action12"))->trigger();
  EXPECT_TRUE(opened);

  // Only the administrator.
  Session::instance().logIn(QStringLiteral("clerk"), Rights{});
  // Drops the earlier messages. No question is scripted for the clerk, who is to be turned away
  // before either one.
  m.clear();
  host->action(QStringLiteral("Action12"))->trigger();
  EXPECT_EQ(m.last(), sessiontext::onlyAdminAction());
}

TEST_F(CompactionWindowTest, RefusesALaterDateThenCompactsAfterTheBackup) {
  CompactionWindow w(db());
  QString proposed;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("mine"));
  // Stands in for choosing a file: it records the path the window proposes and answers with a name
  // that has no extension.
  w.setBackupChooser([&](const QString& path) {
    proposed = path;
    return file;
  });
  showActive(&w);
  const QString limit = compactionLimitDate(kToday);
  EXPECT_EQ(w.edttarikh->text(), limit);
  EXPECT_EQ(w.Label9->text(), fiscaltext::compactionLimitLabel(limit));

  ScriptedMessages m;
  focusOn(w.edttarikh);
  // Only digits are typed; the next check expects the slashes back, so the date box puts them in
  // itself. One day past the limit is the smallest date that must be refused.
  typeText(QString(shamsiPlusDays(limit, 1)).remove(QLatin1Char('/')));
  EXPECT_EQ(w.edttarikh->text(), shamsiPlusDays(limit, 1));
  pressButton(w.BitBtn1);
  TRY_EXPECT_EQ(m.last(), fiscaltext::compactionTooRecent(limit));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.edttarikh);
  // Still empty, so the refusal came before a backup file was asked for.
  EXPECT_TRUE(proposed.isEmpty());

  focusOn(w.edttarikh);
  typeText(QStringLiteral("14031229"));
  pressButton(w.BitBtn1);
  TRY_EXPECT_EQ(m.last(), fiscaltext::compactionDone());
  // The proposed name carries the typed date without slashes, 1403/12/29 giving baygani_14031229,
  // plus the engine's own extension.
  EXPECT_EQ(proposed, QDir(folder.path()).filePath(QStringLiteral("baygani_14031229") + backupExtension(db())));
  // The chooser returned "mine" without an extension, and the window added it.
  EXPECT_TRUE(QFileInfo::exists(file + backupExtension(db())));
  EXPECT_EQ(w.pb1->value(), kCompactionStages);
  EXPECT_EQ(w.Label6->text(), QLatin1Char('[') + fiscaltext::stageExpenseSums() + QLatin1Char(']'));
  EXPECT_TRUE(w.isEnabled());
  // The planted balance of 10 must survive the compaction, now in a row of kind 'u' for the same
  // person.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind = 'u' AND esmcode = ?"),
                        {QStringLiteral("علی")}).toDouble(),
            10);
  EXPECT_EQ(IniFile(programIniPath()).readString(QStringLiteral("app"), QStringLiteral("baypath_newYear")),
            QDir(folder.path()).absolutePath());
}

}  // namespace
