#include "shell/ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

#include "banking/ui/cheque_reminder_window.h"
#include "books/action_rules.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "fiscal/backup_rules.h"
#include "fiscal/backup_windows.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "persons/person_texts.h"
#include "photo/photo_defaults.h"
#include "foundation/ui/menu_actions.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "goods/ui/price_check_window.h"
#include "invoicing/invoice_print.h"
#include "printing/ui/paper_size_dialog.h"
#include "shell/action_table.h"
#include "shell/app_services.h"
#include "shell/balance_alarm.h"
#include "shell/help.h"
#include "shell/login.h"
#include "shell/maintenance.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/timer_pause.h"
#include "shell/ui/balance_alarm_window.h"
#include "shell/ui/held_books_wait.h"
#include "shell/ui/help_window.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_background.h"
#include "shell/ui/online_services.h"
#include "shell/ui/sms_services.h"
#include "shell/ui/shell_actions.h"
#include "shell/ui/shell_tools.h"
#include "shell/ui/yeh_kaf_window.h"

using namespace shelltext;

namespace {
// The program-wide shortcuts of the main window's actions act only while no
// modal window is open: over a dialog (or the list it dropped down) the
// dialog has the keys.
class ModalShortcutGate : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::Shortcut && QApplication::activeModalWidget() != nullptr;
  }
};
}  // namespace

MainWindow::MainWindow(AppConnections& connections, UsersStore& users, QWidget* parent)
    : QMainWindow(parent), connections_(connections), users_(users) {
  setObjectName(QStringLiteral("Form1"));
  setLayoutDirection(Qt::RightToLeft);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The bar shown while a working date is fixed.
  pnlWarnDateTop_ = new QWidget(central);
  pnlWarnDateTop_->setObjectName(QStringLiteral("pnlWarnDateTop"));
  pnlWarnDateTop_->setStyleSheet(QStringLiteral("#pnlWarnDateTop { background: #fff3b0; }"));
  auto* bar = new QHBoxLayout(pnlWarnDateTop_);
  lblWarntop_ = new QLabel(pnlWarnDateTop_);
  lblWarntop_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
  auto* realButton = captioned(new QPushButton(pnlWarnDateTop_), backToRealDate());
  auto* againButton = captioned(new QPushButton(pnlWarnDateTop_), changeDateAgain());
  bar->addWidget(lblWarntop_, 1);
  bar->addWidget(realButton);
  bar->addWidget(againButton);
  pnlWarnDateTop_->hide();
  connect(realButton, &QPushButton::clicked, this, [this] { actRealDateExecute(); });
  connect(againButton, &QPushButton::clicked, this, [this] { actvirtualdateExecute(); });

  mdi_ = new QMdiArea(central);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  background_ = new MainBackground(mdi_);
  layout->addWidget(pnlWarnDateTop_);
  layout->addWidget(mdi_, 1);
  setCentralWidget(central);

  // The menu bar of the design; the photo studio's takes its place in that
  // edition (applyEditionLayout).
  mainBar_ = menuBar();
  mainBar_->setObjectName(QStringLiteral("ActionMainMenuBar1"));

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("CoolBar3"));
  toolBar_->setOrientation(Qt::Vertical);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar_->setMovable(false);
  addToolBar(Qt::RightToolBarArea, toolBar_);

  hintPanel_ = new QLabel(this);
  versionPanel_ = new QLabel(this);
  versionPanel_->setFixedWidth(150);
  statusBar()->addWidget(hintPanel_, 1);
  statusBar()->addPermanentWidget(versionPanel_);

  // The one help window of the run, owned by no window. A child window the
  // user turns to finds it clear of its commands and columns.
  help_ = std::make_unique<HelpWindow>();
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub) help_->keepClearOf(sub);
  });

  buildMenus();
  tools_ = new ShellTools(*this, users_);
  tools_->install();
  online_ = new OnlineServices(*this);
  online_->install();
  sms_ = new SmsServices(*this);
  sms_->install();
  // It checks nothing before a user has logged in.
  chequeReminder_ = new ChequeReminderTimer(*this, [this] { return loggedIn_; }, this);
  balanceAlarm_ = new BalanceAlarmTimer(*this, this);
  shellActions_ = new ShellActions(*this);
  shellActions_->install();
  // The screenshot run closes the first run's wizard as soon as it shows.
  connect(tools_, &ShellTools::wizardShown, this, [this](QWidget* wizard) {
    emit wizardShown(wizard);
    if (autoLogin_) QMetaObject::invokeMethod(wizard, [wizard] { static_cast<QDialog*>(wizard)->accept(); }, Qt::QueuedConnection);
  });
  Session::instance().addListener([this] { onSessionChanged(); });
  // A switch set anywhere (the goods dialog's menu too) is ticked here.
  setFeatureSwitchListener([this] { applySettingsToMenus(); });
  applyRights();
  // New documents ask for a working date through this window's action.
  WindowRegistry::provide(kWorkingDateWindow, [this] { actvirtualdateExecute(); });
  // The users and the print settings are the shell's; lists and printouts ask for them.
  WindowRegistry::provide(kUserNamesList, [this] { return users_.names(); });
  WindowRegistry::provide(kPrintSettingsSource, [] { return printSettings(); });
  // The paper chosen at a print holds for the rest of the run.
  providePaperSizeDialog();
  WindowRegistry::provide(kKeepPaperSize, [](PaperSize size) { keepPaperSize(size); });
  // The help a window opens by itself stays beside it; the focus stays there.
  WindowRegistry::provide(kHelpTopicWindow, [this](const QString& topic) { help_->showHlp(topic); });
  WindowRegistry::provide(kAutoHelpTopicWindow, [this](const QString& topic) { help_->showBeside(topic); });
  WindowRegistry::provide(kInvoiceHeaderFooter, [] { return invoiceHeaderFooter(); });
  // The backup window's exit button ends the program without offering it again.
  WindowRegistry::provide(kEndProgramCommand, [this] {
    endWithoutBackup_ = true;
    if (!close()) endWithoutBackup_ = false;
  });
}

MainWindow::~MainWindow() {
  setFeatureSwitchListener(nullptr);
  WindowRegistry::provide(kWorkingDateWindow, nullptr);
  WindowRegistry::provide(kUserNamesList, nullptr);
  WindowRegistry::provide(kPrintSettingsSource, nullptr);
  WindowRegistry::provide(kPaperSizeDialog, nullptr);
  WindowRegistry::provide(kKeepPaperSize, nullptr);
  WindowRegistry::provide(kHelpTopicWindow, nullptr);
  WindowRegistry::provide(kAutoHelpTopicWindow, nullptr);
  WindowRegistry::provide(kInvoiceHeaderFooter, nullptr);
  WindowRegistry::provide(kEndProgramCommand, nullptr);
  Session::instance().clearListeners();
}

QAction* MainWindow::action(const QString& name) {
  if (QAction* a = actions_.value(name)) return a;
  auto* a = new QAction(this);
  a->setObjectName(name);
  if (const ActionSpec* spec = findActionSpec(name)) {
    setCaption(a, spec->caption);
    if (*spec->shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(spec->shortcut)));
  } else {
    a->setText(name);
  }
  a->setShortcutContext(Qt::ApplicationShortcut);
  if (!shortcutGate_) shortcutGate_ = new ModalShortcutGate(this);
  a->installEventFilter(shortcutGate_);
  addAction(a);  // shortcuts work also for actions in no menu
  a->setEnabled(actionEnabled(name));
  actions_.insert(name, a);
  return a;
}

// Every handler shows today's date (the working date while one is fixed) in
// the caption before it opens anything.
void MainWindow::bindAction(const QString& name, std::function<void()> handler) {
  bound_.insert(name);
  MenuActions::bind(action(name), this, [this, handler = std::move(handler)] {
    titleRefresh();
    handler();
  });
}

QMenu* MainWindow::menu(const QString& caption) { return menus_.menu(caption); }

void MainWindow::addToToolBar(const QString& name, const QString& caption) {
  toolBar_->addAction(action(name));
  setToolBarCaption(name, caption);
}

QMdiSubWindow* MainWindow::openChild(QWidget* window, const QPoint& at) {
  titleRefresh();
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  keepChildWindowState(sub, at);
  return sub;
}

void MainWindow::applyRights() {
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) it.value()->setEnabled(actionEnabled(it.key()));
  // The programs this computer lacks stay greyed whatever the rights.
  if (shellActions_) shellActions_->refreshProgramItems();
}

// Nothing while nobody is logged in; then the user's right, and never an
// action whose window the program has not yet.
bool MainWindow::actionEnabled(const QString& name) const {
  const Session& s = Session::instance();
  return s.loggedIn() && s.actionAllowed(name) && !findPendingAction(name);
}

bool MainWindow::isEmbeddedDatabase() const { return !connections_.adc || connections_.adc->isSQLite(); }

void MainWindow::buildMenus() {
  // File
  bindAction(QStringLiteral("actchguser"), [this] { actchguserExecute(); });
  bindAction(QStringLiteral("actexit"), [this] { close(); });
  QMenu* file = menu(fileMenu());
  file->addAction(action(QStringLiteral("actchguser")));
  file->addSeparator();
  file->addAction(action(QStringLiteral("actexit")));

  // Accounting, persons and warehouse: the subsystems' installers put their actions in.
  menu(menutext::accountingMenu());
  menu(personsMenu());
  menu(warehouseMenu());
  // The restaurant's menu follows the warehouse in restaurant mode.
  if (startupSettings().restaurantMode) menu(menutext::restaurantMenu());
  // The studio's menu stands with the others in the photo-studio edition.
  if (startupSettings().photoStudioMode) menu(menutext::studioMenu());
  menu(otherOptionsMenu());

  // Settings; the preferences window is the shell tools' (shell_tools.h).
  bindAction(QStringLiteral("actvirtualdate"), [this] { actvirtualdateExecute(); });
  bindAction(QStringLiteral("actRealDate"), [this] { actRealDateExecute(); });
  QMenu* settings = menu(settingsMenu());
  settings->addAction(action(QStringLiteral("actpref")));
  buildFeatureMenu(settings);
  settings->addSeparator();
  settings->addAction(action(QStringLiteral("actvirtualdate")));
  settings->addAction(action(QStringLiteral("actRealDate")));

  // Maintenance of the data: the commands refuse anyone but the administrator.
  bindAction(QStringLiteral("Action7"), [this] { structureCommand(); });
  bindAction(QStringLiteral("Action6"), [this] {
    if (connections_.adc) runRebuildRowsCommand(maintenanceContext(*connections_.adc, false));
  });
  bindAction(QStringLiteral("actY"), [this] {
    if (connections_.adc) runYehKafCommand(maintenanceHere(false));
  });
  bindAction(QStringLiteral("actImportTaxLocations"), [this] {
    if (!connections_.adc || !Session::instance().requireAdministrator()) return;
    const QString path = chooseOpenFile(this, persontext::taxImportCaption(), persontext::taxImportFileFilter());
    if (!path.isEmpty()) runTaxLocationImportCommand(maintenanceHere(false), path);
  });
  bindAction(QStringLiteral("actRebuildRefNO"), [this] {
    if (connections_.adc) runRebuildBracesCommand(maintenanceContext(*connections_.adc, false));
  });
  bindAction(QStringLiteral("acthlpdelall"), [this] { deleteAllCommand(); });
  bindAction(QStringLiteral("Action28"), [this] {
    maintenance([this] { startup::copyOldSettings(*connections_.adc_pref, dataFolder(), true); });
  });
  QMenu* update = menu(updateMenu());
  update->addAction(action(QStringLiteral("Action7")));
  update->addAction(action(QStringLiteral("Action6")));
  update->addAction(action(QStringLiteral("actY")));
  update->addAction(action(QStringLiteral("actRebuildRefNO")));
  update->addAction(action(QStringLiteral("actImportTaxLocations")));
  update->addAction(action(QStringLiteral("Action28")));
  update->addSeparator();
  update->addAction(action(QStringLiteral("acthlpdelall")));

  // Help
  bindAction(QStringLiteral("Action16"), [this] { help_->showHlp(helpIndexTopic()); });
  menu(helpMenu())->addAction(action(QStringLiteral("Action16")));

  bindAction(QStringLiteral("actsortwndow"), [this] { mdi_->cascadeSubWindows(); });
  // Carries the right to change and delete documents; it does nothing itself.
  action(QStringLiteral("actdelall"));

  // The general edition's toolbar: the buttons of the windows that exist.
  toolBar_->addAction(action(QStringLiteral("actpref")));
  toolBar_->addAction(action(QStringLiteral("actexit")));
  setToolBarCaption(QStringLiteral("actpref"), settingsMenu());
  setToolBarCaption(QStringLiteral("actexit"), exitCaption());
}

bool MainWindow::structureCommand() {
  if (!connections_.adc) return false;
  return runStructureCommand(maintenanceHere(!mdi_->subWindowList().isEmpty()));
}

MaintenanceContext MainWindow::maintenanceHere(bool childWindowsOpen) {
  MaintenanceContext ctx = maintenanceContext(*connections_.adc, childWindowsOpen);
  Database* db = connections_.adc.get();
  const QString folder = ctx.dataFolder;
  ctx.runYehKaf = [this, db, folder](const YehKafOptions& options) {
    return YehKafWindow::run(*db, folder, options, this);
  };
  return ctx;
}

void MainWindow::buildFeatureMenu(QMenu* settings) {
  QMenu* features = settings->addMenu(featuresMenu());
  struct Item {
    const char* name;
    FeatureSwitch which;
  };
  for (const Item& item : {Item{"actBarCode_mnu", FeatureSwitch::Barcode}, Item{"actGhesti_mnu", FeatureSwitch::Installments},
                           Item{"actMultiPrice_mnu", FeatureSwitch::MultiPrice}, Item{"actActiveSms", FeatureSwitch::SMS},
                           Item{"actClient_mnu", FeatureSwitch::Client}}) {
    QAction* a = action(QLatin1String(item.name));
    a->setCheckable(true);
    const FeatureSwitch which = item.which;
    bindAction(a->objectName(), [this, a, which] {
      setFeatureSwitch(startupSettings(), which, a->isChecked());
      // The network role is read at start: the program ends and the next
      // start takes it.
      if (which == FeatureSwitch::Client) close();
    });
    features->addAction(a);
  }
  action(QStringLiteral("actClient_mnu"))->setVisible(false);
  QAction* vat3 = action(QStringLiteral("actVAT3"));
  vat3->setCheckable(true);
  bindAction(QStringLiteral("actVAT3"), [this, vat3] { setPerRowVat(vat3->isChecked()); });
  features->addAction(vat3);
  QMenu* formats = features->addMenu(barcodeFormatMenu());
  auto* group = new QActionGroup(formats);
  for (const auto& [name, format] : {std::pair{"mnuStandardBr", 0}, std::pair{"mnuSadrBr", 1}}) {
    QAction* a = action(QLatin1String(name));
    a->setCheckable(true);
    group->addAction(a);
    formats->addAction(a);
    const int chosen = format;
    bindAction(a->objectName(), [this, a, chosen] {
      chooseBarcodeFormat(a->text(), chosen);
      applySettingsToMenus();  // a declined scale format ticks the stored one again
    });
  }
}

void MainWindow::setPerRowVat(bool on) {
  if (!connections_.adc) return;
  PrefMngStore(*connections_.adc).writeBoolean(QStringLiteral("C_USE_VAT_3"), on);
  startupSettings().useVat3 = on;
  if (on)
    showDlg(1, vat3OnCaption(), vat3OnText());
  else
    showDlg(1, QString(), vat3OffText());
}

void MainWindow::applySettingsToMenus() {
  const StartupSettings& s = startupSettings();
  for (const auto& [name, which] :
       {std::pair{"actBarCode_mnu", FeatureSwitch::Barcode}, std::pair{"actGhesti_mnu", FeatureSwitch::Installments},
        std::pair{"actMultiPrice_mnu", FeatureSwitch::MultiPrice}, std::pair{"actActiveSms", FeatureSwitch::SMS},
        std::pair{"actClient_mnu", FeatureSwitch::Client}})
    action(QLatin1String(name))->setChecked(featureSwitch(s, which));
  action(QStringLiteral("actVAT3"))->setChecked(s.useVat3);
  const int format = getBarcodeFormat();
  action(QStringLiteral("mnuStandardBr"))->setChecked(format == 0);
  action(QStringLiteral("mnuSadrBr"))->setChecked(format == 1);
}

void MainWindow::showBackground() { background_->show(startupSettings().backgroundPicture); }

StartupHooks MainWindow::startupHooks() {
  StartupHooks hooks;
  hooks.mainWindowCaption = windowTitle();
  return hooks;
}

bool MainWindow::deleteAllCommand() {
  if (!connections_.adc) return false;
  // The reminder notes and the balance alarm wait while the data goes.
  const TimersPaused paused({tools_->reminderTimer(), balanceAlarm_->timer()});
  if (!runDeleteAllCommand(maintenanceContext(*connections_.adc, !mdi_->subWindowList().isEmpty()))) return false;
  afterDeleteAll();
  return true;
}

void MainWindow::afterDeleteAll() {
  // No list is open (the command refuses while a child window is), and lists
  // read the database afresh when they open, so none needs reopening; the
  // main window runs no timer that reads the data.
  startupSettings().useVat3 = false;  // the emptied settings hold no VAT switch
  if (QAction* vat = actions_.value(QStringLiteral("actVAT3"))) vat->setChecked(false);
  startup::createFirstYear(*connections_.adc);
}

void MainWindow::reloadSettings() {
  if (!connections_.adc || !connections_.adc_pref) return;
  try {
    set_const(startupSettings(), *connections_.adc, *connections_.adc_pref, startupHooks());
    loadPrintSettings(startupSettings(), *connections_.adc, *connections_.adc_pref, dataFolder());
  } catch (const DbError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e), MB_OK, 8, QStringLiteral("tahoma"));
  } catch (const AppError& e) {
    showDlg(0, programCaption(), failureText(errorLine(), e), MB_OK, 8, QStringLiteral("tahoma"));
  }
  applySettingsToMenus();
  showBackground();
  // Settings read again start the due-cheque check afresh.
  chequeReminder_->setRunning(startupSettings().chequeReminderTimer);
  balanceAlarm_->setRunning(balanceAlarmWanted(startupSettings()));
}

void MainWindow::setToolBarCaption(const QString& actionName, const QString& caption) {
  // A text-only tool button shows the action's icon text; menus show its text.
  action(actionName)->setIconText(caption);
}

void MainWindow::maintenance(const std::function<void()>& work) {
  if (!Session::instance().requireAdministrator()) return;
  try {
    work();
  } catch (const DbError& e) {
    failWith(programCaption(), QString(), e);
  } catch (const AppError& e) {
    fail(programCaption(), e.text());
  }
}

void MainWindow::showVersionInStatusBar() {
  versionPanel_->setText(editionWord() + startup::programVersionText() +
                         (isEmbeddedDatabase() ? QStringLiteral("A") : QStringLiteral("S")));
}

namespace {
// The caption's end: the user logged in, none while nobody is.
QString captionUser() {
  const QString user = Session::instance().currentUser();
  return user.isEmpty() ? QString() : QStringLiteral("  -  ") + user;
}
}  // namespace

void MainWindow::titleRefresh() { setWindowTitle(captionPrefix() + todayShamsi() + captionUser()); }

void MainWindow::setCaptionWorkingDate() { setWindowTitle(captionPrefixDate() + todayShamsi() + captionUser()); }

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  showVersionInStatusBar();
}

void MainWindow::onSessionChanged() {
  applyRights();
  const QString date = Session::instance().workingDate();
  if (!date.isEmpty()) {
    lblWarntop_->setText(softwareDatePrefix() + date + QLatin1Char(' ') + softwareDateSuffix());
    pnlWarnDateTop_->show();
  } else {
    pnlWarnDateTop_->hide();
  }
}

bool MainWindow::childWindowsOpen() { return !mdi_->subWindowList().isEmpty(); }

bool MainWindow::requireNoChildWindows(const QString& caption) {
  return closedWindowsRule(childWindowsOpen(), {.caption = caption});
}

// Until someone logs in, nothing of the books is in sight: the child windows
// and every window of its own the program shows (the help, a list such as
// the photo studio's receipts) are hidden, and come back for the user who
// logs in. A window hidden by an earlier login that was left stays in the
// list, so a login that comes back gives it back too.
void MainWindow::hideWindowsForLogin() {
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->isVisible()) {
      hiddenForLogin_ << QPointer<QWidget>(sub);
      sub->hide();
    }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible()) continue;
    // A popup menu or a tip closes by itself as the login takes the keyboard.
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    hiddenForLogin_ << QPointer<QWidget>(w);
    w->hide();
  }
}

void MainWindow::showWindowsAfterLogin() {
  const QList<QPointer<QWidget>> hidden = std::exchange(hiddenForLogin_, {});
  for (const QPointer<QWidget>& w : hidden) {
    if (!w) continue;
    // A window of its own comes back without taking the keyboard from the
    // main window.
    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
    if (w->isWindow()) w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    if (w->isWindow()) w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  }
}

bool MainWindow::runLogin() {
  loggedIn_ = false;
  hideWindowsForLogin();
  toolBar_->setEnabled(false);
  // The reminder notes and the balance alarm wait while the login window is
  // open, and run again after it as they ran before.
  TimersPaused paused({tools_->reminderTimer(), balanceAlarm_->timer()});
  LoginDialog login(users_, dataPath(QStringLiteral("user_pictures")), this);
  if (autoLogin_) {
    QMetaObject::invokeMethod(
        &login,
        [&login, this] {
          emit loginShown(&login);
          if (login.userList()->count() >= 1) {
            login.userList()->setCurrentRow(0);
            login.clickUser(0);
          }
        },
        Qt::QueuedConnection);
  }
  login.exec();
  if (login.result() != QDialog::Accepted || login.endProgram()) return false;
  loggedIn_ = true;
  toolBar_->setEnabled(true);
  showWindowsAfterLogin();
  tools_->setReminderTimer(startupSettings().dueReminderTimer);
  tools_->setInstallmentTimer(startupSettings().installmentTimer);
  online_->afterLogin();
  return true;
}

bool MainWindow::formShow() {
  showVersionInStatusBar();
  titleRefresh();
  // A price-check station runs the customers' price check alone; closing it
  // ends the program.
  if (startupSettings().priceCheckStation && connections_.adc) {
    hide();
    PriceCheckWindow priceCheck(*connections_.adc, startup::programVersionText());
    priceCheck.setWindowState(Qt::WindowFullScreen);
    priceCheck.exec();
    return false;
  }
  if (!runLogin()) return false;
  titleRefresh();
  if (connections_.adc) {
    try {
      {
        // The last write of the start: it waits for books another computer
        // holds under the start's window, within what is left of its bound.
        HeldBooksWait wait;
        writeLoginRow(*connections_.adc, Session::instance().currentUser());
      }
      if (FiscalYearGuard::isOneYearPassed(*connections_.adc)) FiscalYearGuard::showNewYearHint();
    } catch (const BooksHeldAtStart&) {
      return false;  // the user chose to end the start
    } catch (const DbError& e) {
      failWith(programCaption(), QString(), e);
    } catch (const AppError& e) {
      fail(programCaption(), e.text());
    }
  }
  // The photo studio starts with its services and print kinds.
  if (connections_.adc && startupSettings().photoStudioMode) {
    try {
      ensurePhotoStudioDefaults(*connections_.adc);
    } catch (const DbError& e) {
      failWith(programCaption(), QString(), e);
    } catch (const AppError& e) {
      fail(programCaption(), e.text());
    }
  }
  if (connections_.adc && tools_->showWizardIfNeeded()) {
    try {
      reloadHeaderFooterTexts(dataFolder());
    } catch (const AppError& e) {
      fail(programCaption(), e.text());
    }
  }
  if (getAutoShowHlp()) help_->showBeside(helpIndexTopic());
  return true;
}

void MainWindow::actchguserExecute() {
  const QString previous = Session::instance().currentUser();
  if (connections_.adc && !previous.isEmpty()) {
    try {
      writeLogoutRow(*connections_.adc, previous);
    } catch (const DbError& e) {
      failWith(programCaption(), QString(), e);
    }
  }
  // Nothing of the previous user stays while the login window is open: no
  // right, no command (every action is greyed while nobody is logged in), and
  // no name in the caption.
  Session::instance().reset();
  titleRefresh();
  // Nor do the reminder and the alarm run between a login left and the
  // program's end.
  const TimersPaused paused({tools_->reminderTimer(), balanceAlarm_->timer()});
  // A login left (Escape, its frame's close button, its exit button, the
  // fourth wrong password) ends the program; when the end is refused on the
  // way (an unsaved invoice kept at its question), the login comes back:
  // the program never stands open with nobody logged in.
  while (!runLogin()) {
    if (close()) return;
  }
  titleRefresh();
  if (connections_.adc) {
    try {
      writeLoginRow(*connections_.adc, Session::instance().currentUser());
    } catch (const DbError& e) {
      failWith(programCaption(), QString(), e);
    }
  }
}

void MainWindow::actvirtualdateExecute() {
  if (!Session::instance().isAdministrator()) {
    Session::instance().setWorkingDate(QString());  // shows the refusal
    return;
  }
  InputBoxRequest r;
  r.caption = dateCaption();
  r.prompt = datePrompt();
  r.format = starikh;
  r.dateYearCheck = true;
  r.defaultText = emptyDateMask();
  const QString date = inputBox(r);
  if (date.isEmpty() || date == emptyDateMask()) return;
  if (Session::instance().setWorkingDate(date)) setCaptionWorkingDate();
}

void MainWindow::actRealDateExecute() {
  if (Session::instance().clearWorkingDate()) setCaptionWorkingDate();
}

// The backup window at closing, when the settings ask for it ("pref" 11) and
// the user may back up: after the backup password, the window with saving
// only. The program then ends only through its exit button; its back button
// keeps the program open. True when the close must not go on.
bool MainWindow::closingBackupRefusesClose() {
  if (endWithoutBackup_ || !loggedIn_ || !connections_.adc_pref) return false;
  bool offered = false;
  try {
    offered = readPrefBool(*connections_.adc_pref, QStringLiteral("pref"), 11);
  } catch (const std::exception& e) {
    qWarning() << "the backup-at-closing setting could not be read:" << e.what();
  }
  if (!offered) return false;
  QAction* copy = action(QStringLiteral("actcopy"));
  if (!copy->isEnabled() || !WindowRegistry::has(kClosingBackupWindow)) return false;
  switch (askBackupPassword(connections_.adc_pref.get(), true)) {
    case BackupPasswordAnswer::Cancelled:
      return false;
    case BackupPasswordAnswer::Wrong:
      return true;
    case BackupPasswordAnswer::Right:
      break;
  }
  const auto ended = WindowRegistry::open(kClosingBackupWindow);
  return !(ended && *ended);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closingBackupRefusesClose()) {
    event->ignore();
    return;
  }
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  if (connections_.adc) {
    if (startup::rollbackLeftOpenTransaction(connections_.adc)) {
      // The connection was opened again: everyone reaches the new one.
      setMainDatabase(connections_.adc.get());
      PrefMngStore::setMainConnection(connections_.adc.get());
    }
    const QString user = Session::instance().currentUser();
    if (connections_.adc && loggedIn_ && !user.isEmpty()) {
      try {
        writeLogoutRow(*connections_.adc, user);
      } catch (const DbError& e) {
        failWith(programCaption(), QString(), e);
      }
    }
  }
  PrefMngStore::freeMemories();
  // The help keeps its check box as the setting, also when the program ends
  // from a login that had hidden it.
  if (help_->isVisible() || hiddenForLogin_.contains(QPointer<QWidget>(help_.get()))) help_->close();
  loggedIn_ = false;
  event->accept();
}
