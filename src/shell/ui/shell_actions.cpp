/*
 * Connects the main window's named actions with the code that runs them, and puts the same actions
 * into its menus. An action is known by its name alone, so the names in install, placeInMenus and
 * refreshProgramItems must agree. The two switches take their new value from the tick of their
 * action, which must be set before they run. Programs are looked up again whenever their items are
 * refreshed or started, since they can come and go while the application runs.
 */
#include "shell/ui/shell_actions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/menu_actions.h"
#include "shell/help.h"
#include "shell/online_service.h"
#include "shell/shell_action_texts.h"
#include "shell/shell_commands.h"
#include "shell/shell_texts.h"
#include "shell/ui/about_window.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"

namespace {

// The hourglass for as long as the object lives.
struct BusyCursor {
  // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
  // destructor gives it even when an exception leaves the block.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time and take away one that somebody else had set.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The actions refreshProgramItems enables or disables: two desktop tools, then two companion
// programs. A name added here needs its own case there, or it is tested as the barcode program.
const char* const kProgramItems[] = {"actcalculator", "Action3", "Action14", "Action15"};

}  // namespace

// The main window is the QObject parent and so frees this object. The program folder is only a
// starting value, which setProgramFolder can replace.
ShellActions::ShellActions(MainWindow& form)
    : QObject(&form), form_(form), programFolder_(QCoreApplication::applicationDirPath()) {}

void ShellActions::install() {
  MainWindow& f = form_;
  f.bindAction(QStringLiteral("ActSanBalance"), [this] { showCashBalance(); });
  f.bindAction(QStringLiteral("actInitializeCash"), [this] { initialCash(); });
  f.bindAction(QStringLiteral("Action17"), [this] { reconnect(); });
  f.bindAction(QStringLiteral("actabout"), [this] { showAbout(); });
  f.bindAction(QStringLiteral("actcalculator"), [this] { startDesktopTool(DesktopTool::Calculator); });
  f.bindAction(QStringLiteral("Action3"), [this] { startDesktopTool(DesktopTool::TextEditor); });
  f.bindAction(QStringLiteral("Action1"), [this] { helpInBrowser(); });
  // The films page is not shipped: the help window's index stands for it.
  f.bindAction(QStringLiteral("acthelp"), [this] { form_.helpWindow()->showHlp(helpIndexTopic()); });
  f.bindAction(QStringLiteral("Action14"), [this] { startCompanion(CompanionProgram::ChequePrinting); });
  f.bindAction(QStringLiteral("Action15"), [this] { startCompanion(CompanionProgram::BarcodePrinting); });
  f.bindAction(QStringLiteral("actRunMoadian"), [this] { runTaxPlugin(); });
  f.bindAction(QStringLiteral("Action4"), [this] { openContract(); });
  f.bindAction(QStringLiteral("Action5"), [this] { chooseContract(); });
  // A click flips the tick of a checkable action before its command runs, so switchConsumerPrice
  // reads the state the user has just chosen.
  QAction* consumer = f.action(QStringLiteral("actConsumerShow"));
  consumer->setCheckable(true);
  consumer->setChecked(startupSettings().showConsumerPrice);
  f.bindAction(QStringLiteral("actConsumerShow"), [this] { switchConsumerPrice(); });
  // The old-style VAT switch is in no menu: its callers tick it and run it.
  QAction* vat = f.action(QStringLiteral("actVAT"));
  vat->setCheckable(true);
  vat->setVisible(false);
  f.bindAction(QStringLiteral("actVAT"), [this] { switchOldStyleVat(); });
  // The main window greys the missing programs each time it applies the
  // user's rights (at start and at every login).
}

// The menus share the QAction objects bound in install; enabling, ticking or hiding an action
// therefore shows wherever it is placed.
void ShellActions::placeInMenus() {
  MainWindow& f = form_;
  QAction* consumer = f.action(QStringLiteral("actConsumerShow"));
  // The cash box's commands in the accounting menu's "صندوق".
  QMenu* accounting = f.menu(menutext::accountingMenu());
  QMenu* cash = MenuActions::submenu(accounting, daybooktext::cashSubmenu());
  cash->addAction(f.action(QStringLiteral("ActSanBalance")));
  cash->addAction(f.action(QStringLiteral("actInitializeCash")));
  MenuActions::submenu(accounting, acttext::taxSystemMenu())->addAction(f.action(QStringLiteral("actRunMoadian")));

  QMenu* other = f.menu(menutext::otherOptionsMenu());
  // The companion programs, shown with a server database only.
  QMenu* related = MenuActions::submenu(other, acttext::relatedProgramsMenu());
  related->addAction(f.action(QStringLiteral("Action14")));
  related->addAction(f.action(QStringLiteral("Action15")));
  // Decided once, when the menus are built; refreshProgramItems changes the items inside but not
  // the submenu's visibility.
  related->menuAction()->setVisible(!f.isEmbeddedDatabase());
  QMenu* consumerMenu = MenuActions::submenu(other, menutext::consumerPriceSubmenu());
  consumerMenu->addAction(consumer);
  // The setting is read again each time the menu opens, so the tick is right even if the setting
  // was changed elsewhere. setChecked does not emit triggered, the signal of a click.
  connect(consumerMenu, &QMenu::aboutToShow, this, [consumer] { consumer->setChecked(startupSettings().showConsumerPrice); });
  QMenu* professional = MenuActions::submenu(other, menutext::professionalSubmenu());
  professional->addAction(f.action(QStringLiteral("actcalculator")));
  professional->addAction(f.action(QStringLiteral("Action3")));
  // Checked just before the menu shows, so a program installed or removed meanwhile is noticed
  // without a restart.
  for (QMenu* menu : {related, professional}) connect(menu, &QMenu::aboutToShow, this, [this] { refreshProgramItems(); });

  // Only the menu items depend on this mode; install binds the two contract actions in either
  // case.
  if (startupSettings().photoStudioMode) {
    QMenu* studio = f.menu(menutext::studioMenu());
    studio->addAction(f.action(QStringLiteral("Action4")));
    studio->addAction(f.action(QStringLiteral("Action5")));
  }
  f.menu(shelltext::updateMenu())->addAction(f.action(QStringLiteral("Action17")));
  QMenu* help = f.menu(shelltext::helpMenu());
  help->addAction(f.action(QStringLiteral("Action1")));
  help->addAction(f.action(QStringLiteral("actabout")));
}

// An item is enabled only if its program is found, a user is logged in and that user has the right
// to the action. A calculator that is present thus stays grey before login, and for a user without
// the right "actcalculator".
void ShellActions::refreshProgramItems() {
  const Session& s = Session::instance();
  for (const char* name : kProgramItems) {
    const QString action = QLatin1String(name);
    bool present = false;
    if (action == QLatin1String("actcalculator"))
      present = desktopToolCommand(DesktopTool::Calculator).has_value();
    else if (action == QLatin1String("Action3"))
      present = desktopToolCommand(DesktopTool::TextEditor).has_value();
    else
      present = !existingExecutable(companionProgramPath(programFolder_, action == QLatin1String("Action14")
                                                                            ? CompanionProgram::ChequePrinting
                                                                            : CompanionProgram::BarcodePrinting))
                     .isEmpty();
    form_.action(action)->setEnabled(present && s.loggedIn() && s.actionAllowed(action));
  }
}

void ShellActions::showCashBalance() {
  showDlg(1, QString(), cashBalanceText(form_.database()), MB_OK, 10, QStringLiteral("arial"), 1, false, 0);
}

void ShellActions::initialCash() { runInitialCash(currentPostingContext(form_.database()), form_.childWindowsOpen()); }

// The inner block ends the hourglass before the message is shown; otherwise the user would have to
// answer it under a wait cursor. If reconnecting throws, the cursor is restored and no success is
// reported.
void ShellActions::reconnect() {
  {
    BusyCursor busy;
    form_.database().reconnect([] {});
  }
  showDlg(1, QString(), acttext::operationDone());
}

void ShellActions::showAbout() {
  AboutWindow about(startupSettings().photoStudioMode, &form_);
  about.exec();
}

// The tool is looked up again here, as it may have gone since the menu was refreshed, and the
// command can also be run from elsewhere.
void ShellActions::startDesktopTool(DesktopTool tool) {
  const std::optional<ProgramCommand> command = desktopToolCommand(tool);
  if (!command) {
    inform(acttext::programCaption(), acttext::noToolFound());
    return;
  }
  launchProgram(desktopToolKey(tool), *command);
}

// The help pages are exported into the data folder on each call, before the browser is sent to
// them.
void ShellActions::helpInBrowser() {
  openDocument(QUrl::fromLocalFile(exportHelpPages(dataPath(QStringLiteral("help")))));
}

// The path is worked out at each start, so a folder given to setProgramFolder counts from the next
// start on.
void ShellActions::startCompanion(CompanionProgram which) {
  launchProgram(companionPurpose(which), ProgramCommand{companionProgramPath(programFolder_, which), {}});
}

// With an empty plug-in path the user is offered the plug-in's page instead; it opens only when
// the answer is OK.
void ShellActions::runTaxPlugin() {
  const QString path = taxPluginPath(form_.database());
  if (!path.isEmpty()) {
    launchProgram(QStringLiteral("TAX_PATH"), ProgramCommand{path, {}});
    return;
  }
  if (showDlg(1, acttext::programCaption(), acttext::taxPluginMissing()) == MR_OK)
    openDocument(serviceUrl(acttext::taxPluginPage()));
}

// The stored path passes two tests before it is opened: that a contract was chosen at all, and
// that fileRefusal has nothing against reading it.
void ShellActions::openContract() {
  const QString stored = contractFile();
  if (!contractFileChosen(stored)) {
    showDlg(0, QString(), acttext::contractFirst());
    return;
  }
  // A contract that is one of the books' files, or no plain file, is no
  // contract: the choice is cleared, to be made again.
  const QString refusal = fileRefusal(stored, FileUse::Read);
  if (!refusal.isEmpty()) {
    // With the choice cleared, the next attempt already stops at the first test and asks for a
    // contract, instead of repeating this refusal.
    clearContractFile();
    showDlg(0, QString(), refusal + QStringLiteral("\r\n") + acttext::contractFirst());
    return;
  }
  openDocument(QUrl::fromLocalFile(stored));
}

// The dialog takes the action's own caption as its title. An empty path changes nothing, so the
// contract chosen earlier stays.
void ShellActions::chooseContract() {
  const QString path = chooseOpenFile(&form_, form_.action(QStringLiteral("Action5"))->text(), acttext::contractFilter());
  if (!path.isEmpty()) setContractFile(path);
}

// Stores the tick as it stands and does not flip it; code that runs this directly must set the
// action's tick first.
void ShellActions::switchConsumerPrice() {
  setConsumerPriceShown(startupSettings(), form_.action(QStringLiteral("actConsumerShow"))->isChecked());
}

// The leading :: calls the free function of the same name, which this member would otherwise hide.
void ShellActions::switchOldStyleVat() {
  ::switchOldStyleVat(form_.database(), form_.action(QStringLiteral("actVAT"))->isChecked());
}
