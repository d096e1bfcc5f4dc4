// The program's pieces as the start-up and the main window connect them: the
// maintenance commands, the update prompt, the groups and users windows, the
// working date of new documents and the print settings, offscreen, on real
// databases.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "books/fiscal_year.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "goods/ui/goods_print.h"
#include "groups/groups.h"
#include "groups/groups_texts.h"
#include "groups/ui/groups_installer.h"
#include "groups/ui/groups_window.h"
#include "shell/app_services.h"
#include "shell/connections.h"
#include "shell/db_update_prompt.h"
#include "shell/maintenance.h"
#include "shell/maintenance_texts.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/ui/db_update_prompt_window.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/preferences_window.h"
#include "shell/ui/query_window.h"
#include "shell/ui/startup_update.h"
#include "shell/ui/yeh_kaf_window.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

using namespace shelltext;

namespace {

void setDataVersion(Database& db, int version) {
  db.exec(planted, QStringLiteral("DELETE FROM Pref_Mng WHERE akey = ?"), {dataVersionKey()});
  if (version > 0) recordDataVersion(db, version);
}

int count(Database& db, const QString& table) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

}  // namespace

class WiringTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    installGroups(mainWindow());
  }
  void trigger(const char* name) { form->action(QString::fromLatin1(name))->trigger(); }
  void openChildWindow() { form->mdiArea()->addSubWindow(new QWidget)->show(); }
};

TEST_P(WiringTest, StructureCommandIsTheAdministratorsAndRecordsTheDataVersion) {
  ScriptedMessages messages;
  logInAs(QStringLiteral("reza"));
  trigger("Action7");
  EXPECT_TRUE(messages.wasShown(mtext::adminOnly()));
  EXPECT_EQ(readDataVersion(db()), 0);
  EXPECT_EQ(recordedSchemaVersion(db()), 0);

  logInAs(administrator());
  trigger("Action7");
  EXPECT_TRUE(messages.wasShown(mtext::operationDone()));
  EXPECT_EQ(readDataVersion(db()), programVersionNumber());
  EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  EXPECT_FALSE(databaseUpdatePromptDue(db()));
  // The start-up's gates read the same record.
  EXPECT_FALSE(startup::runVersionGates(db(), dir.path(), {}).structureUpdateOffered);
}

TEST_P(WiringTest, StartUpShowsTheUpdatePromptOnlyWhenDue) {
  struct Case {
    int recorded;
    bool newDatabase;
    bool prompt;
    int layout = kSchemaVersion;
  };
  // The last case: a database of this version from a build before the latest
  // layout gets it at the start without a prompt.
  const Case cases[] = {{0, false, true}, {126300, false, true}, {126400, false, false}, {0, true, false},
                        {126400, false, false, kSchemaVersion - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("recorded %1, new %2").arg(c.recorded).arg(c.newDatabase).toStdString());
    setDataVersion(db(), c.recorded);
    PrefMngStore(db()).writeInt(schemaVersionKey(), c.layout);
    ScriptedMessages messages;
    ModalWatcher watcher([](QWidget* w) {
      auto* prompt = qobject_cast<DbUpdatePromptWindow*>(w);
      ASSERT_TRUE(prompt);
      prompt->btnNow()->click();
    });
    startup::runVersionGates(db(), dir.path(),
                             [&] { EXPECT_TRUE(runStartupStructureUpdate(db(), c.newDatabase, form.get())); });
    EXPECT_EQ(watcher.seen(), c.prompt ? 1 : 0);
    EXPECT_EQ(readDataVersion(db()), programVersionNumber());
    EXPECT_FALSE(databaseUpdatePromptDue(db()));
    EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
  }
}

TEST_P(WiringTest, DeleteAllLeavesAWorkingDatabaseWithItsFirstYear) {
  recordDataVersion(db(), programVersionNumber());
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('a', '0')"));
  logInAs(administrator());
  ScriptedMessages messages;

  openChildWindow();
  trigger("acthlpdelall");
  EXPECT_TRUE(messages.wasShown(mtext::closeAllWindows()));
  EXPECT_EQ(count(db(), QStringLiteral("anbar")), 1);
  form->mdiArea()->closeAllSubWindows();

  messages.expect(mtext::continueQuestion(), MR_YES);
  messages.expectInput(mtext::typePassword(), defaultDeleteAllPassword());
  messages.expect(mtext::continueQuestion(), MR_YES);
  messages.expect(mtext::continueQuestion(), MR_YES);
  trigger("acthlpdelall");
  EXPECT_TRUE(messages.wasShown(mtext::allDeleted()));
  EXPECT_EQ(count(db(), QStringLiteral("anbar")), 0);
  EXPECT_NE(FiscalYearGuard::getActiveYearId(db()), QStringLiteral("-1"));
  // The emptied database is not taken for an old one at the next start.
  EXPECT_FALSE(databaseUpdatePromptDue(db()));

  // Documents save again: a group through the posting context of the run.
  messages.expectInput(grouptext::groupNamePrompt(), QStringLiteral("پوشاک"));
  PostingContext ctx = currentPostingContext();
  ASSERT_TRUE(newGroup(ctx, GroupKind::Goods));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ?"), {QStringLiteral("پوشاک")}).toInt(),
            1);
}

TEST_P(WiringTest, GroupActionsOpenTheGroupsWindowOnTheirKind) {
  logInAs(administrator());
  const std::pair<const char*, GroupKind> cases[] = {{"actgoorohkala", GroupKind::Goods},
                                                     {"actiongoorohashkhas", GroupKind::Persons}};
  for (const auto& [name, kind] : cases) {
    SCOPED_TRACE(name);
    ModalWatcher watcher([kind = kind](QWidget* w) {
      auto* groups = qobject_cast<GroupsWindow*>(w);
      ASSERT_TRUE(groups);
      EXPECT_EQ(groups->kind(), kind);
      EXPECT_FALSE(groups->listedNames().isEmpty());
    });
    trigger(name);
    EXPECT_EQ(watcher.seen(), 1);
  }

  ScriptedMessages messages;
  openChildWindow();
  ModalWatcher none([](QWidget*) {});
  messages.expect(closedWindowsText(), MR_RETRY);
  trigger("actgoorohkala");
  EXPECT_TRUE(messages.wasShown(closedWindowsText()));
  EXPECT_EQ(none.seen(), 0);
}

TEST_P(WiringTest, ChangeOfUserAppliesTheNewUsersRights) {
  Rights some = noRights();
  some[QStringLiteral("bactbank")] = true;
  users->insertUser(QStringLiteral("reza"), QString(), QStringLiteral("3"));
  users->setRights(QStringLiteral("reza"), some);
  logInAs(administrator());

  {  // The administrator reaches the preferences window with its users page.
    ScriptedMessages closing;
    ModalWatcher usersWindow([](QWidget* w) {
      auto* window = qobject_cast<PreferencesWindow*>(w);
      ASSERT_TRUE(window);
      EXPECT_NE(window->usersTab, nullptr);
    });
    trigger("actpref");
    EXPECT_EQ(usersWindow.seen(), 1);
    // Nothing was changed: the window closes without asking to save.
    EXPECT_FALSE(closing.wasShown(QStringLiteral("آیا تغییرات به صورت دائمی ذخیره شوند؟")));
  }
  {
    ModalWatcher login([](QWidget* w) {
      auto* dialog = qobject_cast<LoginDialog*>(w);
      ASSERT_TRUE(dialog);
      const auto found = dialog->userList()->findItems(QStringLiteral("reza"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      dialog->clickUser(dialog->userList()->row(found.first()));
    });
    trigger("actchguser");
  }
  EXPECT_EQ(Session::instance().currentUser(), QStringLiteral("reza"));
  for (const char* name : {"actpref", "actgoorohkala", "actiongoorohashkhas", "actdelall"})
    EXPECT_FALSE(form->action(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_TRUE(form->action(QStringLiteral("actbank"))->isEnabled());

  ScriptedMessages messages;
  trigger("acthlpdelall");  // no right column governs it: the command itself refuses
  EXPECT_TRUE(messages.wasShown(mtext::adminOnly()));
}

// Closing the preferences, or the query editor, leaves the working folder
// where it was: a file dialog that fell back on it would open in the data
// folder.
TEST_P(WiringTest, ClosingThePreferencesOrTheQueryEditorLeavesTheWorkingFolderAlone) {
  logInAs(administrator());
  QTemporaryDir elsewhere;
  const TempWorkingFolder movedTo(elsewhere.path());
  ASSERT_TRUE(movedTo.isSet());
  const QString working = QDir::currentPath();
  const struct {
    const char* action;
    std::function<bool(QWidget*)> isItsWindow;
  } commands[] = {
      {"actpref", [](QWidget* w) { return qobject_cast<PreferencesWindow*>(w) != nullptr; }},
      {"actquery", [](QWidget* w) { return qobject_cast<QueryWindow*>(w) != nullptr; }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.action);
    ScriptedMessages closing;
    ModalWatcher window([&](QWidget* w) { EXPECT_TRUE(c.isItsWindow(w)); });
    trigger(c.action);
    EXPECT_EQ(window.seen(), 1);
    EXPECT_EQ(QDir::currentPath().toStdString(), working.toStdString());
  }
}

TEST_P(WiringTest, NewDocumentsFixTheWorkingDateThroughTheMainWindow) {
  logInAs(administrator());
  ScriptedMessages messages;
  messages.expect(QString(), MR_YES);  // change the date?
  messages.expectInput(datePrompt(), QStringLiteral("1403/12/29"));
  EXPECT_TRUE(askChangeWorkingDate(true));
  TRY_EXPECT_FALSE(form->warningBar()->isHidden());

  const PostingContext ctx = currentPostingContext();
  EXPECT_EQ(&ctx.db, connections.adc.get());
  EXPECT_EQ(ctx.user, administrator());
  EXPECT_EQ(ctx.workingDate, QStringLiteral("1403/12/29"));
  EXPECT_TRUE(ctx.nowDateTime().startsWith(QStringLiteral("1403/12/29-23:59:59")));

  Session::instance().clearWorkingDate();
  form.reset();
  messages.expect(QString(), MR_YES);
  askChangeWorkingDate(true);  // no main window: nothing runs
  EXPECT_TRUE(Session::instance().workingDate().isEmpty());
}

TEST_P(WiringTest, PrintSettingsComeFromTheStoresAndTheHeaderFile) {
  writePref(*connections.adc_pref, QStringLiteral("120"), QStringLiteral("prnpref"), 1);
  writePref(*connections.adc_pref, QStringLiteral("-1"), QStringLiteral("prnpref"), 3);
  writePref(*connections.adc_pref, QStringLiteral("tahoma"), QStringLiteral("prnpref"), 4);
  writePref(*connections.adc_pref, QStringLiteral("0"), QStringLiteral("prnpref"), 6);  // bold
  QFile header(dataPath(QStringLiteral("fheader_U.sad")));
  ASSERT_TRUE(header.open(QIODevice::WriteOnly));
  header.write(QStringLiteral("فروشگاه نمونه\nتلفن ۱۲۳").toUtf8());
  header.close();

  StartupSettings settings;
  loadPrintSettings(settings, db(), *connections.adc_pref, dataFolder());
  const PrintSettings& p = printSettings();
  EXPECT_EQ(p.printRightMargin, 120);
  EXPECT_EQ(p.printLeftMargin, 120);  // the right margin until one of its own is set
  EXPECT_EQ(p.printCopies, -1);
  EXPECT_TRUE(p.printFontName.isEmpty());  // the Persian font stands in for the design's
  EXPECT_TRUE(p.printFont().bold());
  EXPECT_EQ(invoiceHeaderFooter().header, QStringLiteral("فروشگاه نمونه\rتلفن ۱۲۳\r"));
  EXPECT_TRUE(invoiceHeaderFooter().footer.isEmpty());
}

// The print font's record ("prnpref" 4) holds "0" while no font is chosen:
// the goods list prints in the invoices' font whatever text it holds.
TEST_P(WiringTest, TheGoodsListPrintsInTheInvoicesFontWhateverTheFontRecordHolds) {
  const StartupSettings before = startupSettings();
  for (const char* stored : {"0", " 0", "", "Vazirmatn"}) {
    SCOPED_TRACE(stored);
    writePref(*connections.adc_pref, QString::fromUtf8(stored), QStringLiteral("prnpref"), 4);
    set_prnconst(startupSettings(), db(), *connections.adc_pref);
    EXPECT_EQ(goodsPrintSettings().printFontName, printSettingsFrom(startupSettings()).printFontName);
  }
  EXPECT_EQ(goodsPrintSettings().printFontName, QStringLiteral("Vazirmatn"));
  startupSettings() = before;
}

// "بازسازی حرف ی" in the update menu: after its question the conversion runs
// in its window, which shows the system's texts and, after a refusal or a
// failure, its error button, and stays open until that is pressed; the menu
// then says no "done".
TEST_P(WiringTest, YehKafActionRunsTheConversionInItsWindow) {
  logInAs(administrator());  // nothing runs while nobody is logged in
  QAction* actY = form->action(QStringLiteral("actY"));
  bool inMenu = false;
  for (QAction* top : form->menuBar()->actions())
    if (top->menu() && top->menu()->actions().contains(actY)) inMenu = true;
  EXPECT_TRUE(inMenu);
  const QString arabicYeh(QChar(0x064A));
  const QString persianYeh(QChar(0x06CC));
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')"), {QStringLiteral("a") + arabicYeh});
  // A trigger of another's on the goods (it would refuse every change of a
  // goods row): the conversion refuses to run beside it.
  if (db().isSQLite()) {
    db().execRaw(QStringLiteral("CREATE TRIGGER yeh_refused BEFORE UPDATE ON anbar BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  } else {
    db().execRaw(QStringLiteral("CREATE FUNCTION yeh_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
    db().execRaw(QStringLiteral("CREATE TRIGGER yeh_refused BEFORE UPDATE ON anbar FOR EACH ROW EXECUTE FUNCTION yeh_refused()"));
  }
  {
    ScriptedMessages messages;
    messages.expect(mtext::yehTakesLong(), MR_YES);
    bool errorShown = false;
    ModalWatcher watcher([&](QWidget* w) {
      auto* window = qobject_cast<YehKafWindow*>(w);
      ASSERT_TRUE(window);
      EXPECT_EQ(window->lblInfo()->text(), mtext::yehStarting());
      EXPECT_FALSE(window->btnError()->isVisible());
      window->startNow();
      errorShown = window->btnError()->isVisible() && window->lblError()->isVisible();
      TRY_EXPECT_TRUE(window->isVisible());  // a failure keeps it open
      window->btnError()->click();
    });
    trigger("actY");
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(messages.wasShown(mtext::yehOwnObjectsLead())) << messages.shown().join('\n').toStdString();
    EXPECT_FALSE(messages.wasShown(mtext::yehFinished()));
  }
  if (db().isSQLite()) {
    db().execRaw(QStringLiteral("DROP TRIGGER yeh_refused"));
  } else {
    db().execRaw(QStringLiteral("DROP TRIGGER yeh_refused ON anbar"));
    db().execRaw(QStringLiteral("DROP FUNCTION yeh_refused()"));
  }
  // A second goods that differs from the first only by the Yeh: the two are
  // left and told, and the run ends.
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')"), {QStringLiteral("a") + persianYeh});
  ScriptedMessages messages;
  messages.expect(mtext::yehTakesLong(), MR_YES);
  QString finished;
  ModalWatcher watcher([&](QWidget* w) {
    auto* window = qobject_cast<YehKafWindow*>(w);
    ASSERT_TRUE(window);
    window->startNow();
    finished = window->lblInfo()->text();
  });
  trigger("actY");
  EXPECT_EQ(finished, mtext::yehAllDone());
  EXPECT_TRUE(messages.wasShown(mtext::yehLeftTail())) << messages.shown().join('\n').toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala LIKE ?"), {QStringLiteral("%") + arabicYeh + QStringLiteral("%")})
                .toInt(),
            1);
}

// The check marks of the settings menu follow the settings: after a load,
// after a switch set from the menu and after one set from the goods dialog.
TEST_P(WiringTest, FeatureSwitchesAreTickedAsTheSettingsAre) {
  StartupSettings& s = startupSettings();
  const StartupSettings saved = s;
  QFile::remove(activationDataPath());
  IniFile::write(activationDataPath(), QStringLiteral("version"), QStringLiteral("C_Barcode"), QStringLiteral("1"));
  loadFeatureToggles(s);
  PrefMngStore(db()).writeBoolean(QStringLiteral("C_USE_VAT_3"), true);
  ScriptedMessages messages;
  form->reloadSettings();
  EXPECT_TRUE(form->action(QStringLiteral("actBarCode_mnu"))->isChecked());
  EXPECT_FALSE(form->action(QStringLiteral("actMultiPrice_mnu"))->isChecked());
  EXPECT_TRUE(form->action(QStringLiteral("actVAT3"))->isChecked());

  logInAs(administrator());
  trigger("actGhesti_mnu");  // a check item ticks itself, then runs
  EXPECT_TRUE(s.useInstallments);
  EXPECT_EQ(IniFile::read(activationDataPath(), QStringLiteral("version"), QStringLiteral("C_Ghesti"), QString()),
            QStringLiteral("1"));
  setFeatureSwitch(s, FeatureSwitch::MultiPrice, true);  // as the goods dialog's menu does
  EXPECT_TRUE(form->action(QStringLiteral("actMultiPrice_mnu"))->isChecked());
  trigger("actVAT3");
  EXPECT_FALSE(PrefMngStore(db()).readBoolean(QStringLiteral("C_USE_VAT_3"), true));
  EXPECT_TRUE(messages.wasShown(vat3OffText()));
  QFile::remove(activationDataPath());
  s = saved;
}

INSTANTIATE_ENGINES(WiringTest);
