#include "shell/ui/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include "foundation/data_folder.h"
#include "foundation/dates.h"
#include "foundation/fiscal_year.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/program_folders.h"
#include "foundation/settings_files.h"
#include "foundation/settings_new_pref.h"
#include "foundation/settings_pref_db.h"
#include "foundation/settings_pref_mng.h"
#include "shell/connections.h"
#include "shell/main_connection.h"
#include "shell/session.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/startup_settings.h"
#include "shell/ui/main_window.h"

#if __has_include("foundation/ui/dialog_message_handler.h")
#include "foundation/ui/dialog_message_handler.h"
#define DAFTAR_HAS_DIALOG_HANDLER 1
#endif

using namespace shelltext;

namespace {

#ifndef DAFTAR_HAS_DIALOG_HANDLER
// Plain dialogs until the program's own message dialogs are in place.
class PlainMessages : public MessageHandler {
 public:
  int msgBox(const MsgBoxRequest& r) override { return ask(r.kind, r.caption, r.text, r.buttons); }
  int dlg(const DlgRequest& r) override {
    const QChar kind = r.kind == 0 ? QLatin1Char('e') : (r.kind == 2 ? QLatin1Char('w') : QLatin1Char('i'));
    return ask(kind, r.caption, r.text, r.buttons);
  }
  QString input(const InputBoxRequest& r) override {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), r.caption, r.prompt,
                                               r.format == spasswprdtext ? QLineEdit::Password : QLineEdit::Normal,
                                               r.defaultText, &ok);
    return ok ? text : QString();
  }

 private:
  static int ask(QChar kind, const QString& caption, const QString& text, int buttons) {
    QMessageBox box(kind == QLatin1Char('e')   ? QMessageBox::Critical
                    : kind == QLatin1Char('w') ? QMessageBox::Warning
                                               : QMessageBox::Information,
                    caption, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    struct B {
      int bit;
      QMessageBox::StandardButton button;
      int result;
    };
    const B all[] = {{MB_OK, QMessageBox::Ok, MR_OK},       {MB_YES, QMessageBox::Yes, MR_YES},
                     {MB_NO, QMessageBox::No, MR_NO},       {MB_RETRY, QMessageBox::Retry, MR_RETRY},
                     {MB_ALL, QMessageBox::YesToAll, MR_ALL}, {MB_CANCEL, QMessageBox::Cancel, MR_CANCEL}};
    for (const B& b : all)
      if (buttons & b.bit) box.addButton(b.button);
    if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : all)
      if (b.button == clicked) return b.result;
    return (buttons & MB_CANCEL) ? MR_CANCEL : MR_NO;
  }
};
#endif

QString optionValue(const QStringList& args, const QString& option) {
  const int i = args.indexOf(option);
  return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// Errors of a step that ends the program: the message, then the end.
int endWith(const QString& text) {
  showMsgBox(QLatin1Char('e'), programCaption(), text);
  return 1;
}

}  // namespace

int runProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QApplication::setApplicationName(QStringLiteral("daftar"));
  // Numbers are written with "." and "," whatever the system's locale says.
  QLocale::setDefault(QLocale::c());
#ifdef DAFTAR_HAS_DIALOG_HANDLER
  DialogMessageHandler messages;
#else
  PlainMessages messages;
#endif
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
  TNY_Lib::setClock([] { return todayShamsi(); }, [] { return nowTime(); });

  // ---- entry
  startup::restoreHeaderFooterFiles(folder);
  startup::PersianFonts fonts;
  const QString family = fonts.install();
  if (!family.isEmpty()) QApplication::setFont(QFont(family, 10));
  if (!startup::versionMarkerOk(programFolder)) return endWith(incompleteUpdate());
  if (startup::updateWaiting(folder, programFolder) && startup::confirmInstallUpdate()) {
    startup::startUpdater(programFolder);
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
    const auto* app = dynamic_cast<const AppError*>(&e);
    return endWith(connectError() + QLatin1Char('\r') + (app ? app->text() : QString::fromUtf8(e.what())));
  }
  try {
    bool prefCreated = false;
    connections.adc_pref = openSettingsDatabase(settingsDatabaseFile(), &prefCreated);
    if (prefCreated) startup::copyOldSettings(*connections.adc_pref, folder, true, true);
    const bool usersExisted = QFile::exists(usersDatabaseFile());
    connections.adc_users = openLocalDatabase(usersDatabaseFile());
    // A users file lost from an installation that has its settings: the users
    // must be defined again. A new installation only has its administrator.
    if (!usersExisted && !prefCreated) showDlg(1, programCaption(), usersRedefine());
    users = std::make_unique<UsersStore>(*connections.adc_users);
    users->upgradeUsersTable();
  } catch (const DbError& e) {
    return endWith(connectError() + QLatin1Char('\r') + e.text());
  }
  loadNewPrefs(settings.photoStudioMode);

  const QString connectionString = startup::readConnectionString(folder, settings.isClient);
  if (connectionString.isEmpty()) return 1;
  MainConnectResult main = connectMainDatabase(connectionString);
  if (!main.db) return endWith(main.error);
  connections.adc = std::move(main.db);
  TPrefMngTbl::setMainConnection(connections.adc.get());

  TForm1 form(connections, *users);
  try {
    set_const(settings, *connections.adc, *connections.adc_pref);
    set_prnconst(settings, *connections.adc, *connections.adc_pref);
  } catch (const DbError& e) {
    showDlg(0, programCaption(), errorLine() + e.text(), MB_OK, 8, QStringLiteral("tahoma"));
  } catch (const AppError& e) {
    showDlg(0, programCaption(), errorLine() + e.text(), MB_OK, 8, QStringLiteral("tahoma"));
  }
  setAutoRefreshLists(settings.autoRefreshLists);
  for (const char* name : {"actsave", "actload", "actcopy", "actloadcopy", "actb"})
    form.action(QString::fromLatin1(name))->setVisible(!settings.isClient);

  try {
    startup::runVersionGates(*connections.adc, folder, {});
  } catch (const DbError& e) {
    showDlg(0, programCaption(), errorLine() + e.text());
  } catch (const AppError& e) {
    showDlg(0, programCaption(), errorLine() + e.text());
  }
  startup::createFirstYear(*connections.adc);
  writeSharedAppFolder();

  // ---- the main window's show
  if (!screenshotDir.isEmpty()) {
    QDir().mkpath(screenshotDir);
    form.setAutoLoginForScreenshot(true);
    QObject::connect(&form, &TForm1::loginShown, &form, [screenshotDir](QWidget* login) {
      login->grab().save(QDir(screenshotDir).filePath(QStringLiteral("login.png")));
    });
  }
  form.resize(1200, 760);
  form.show();
  if (!form.formShow()) {
    fonts.remove();
    return 0;
  }
  if (!screenshotDir.isEmpty()) {
    QTimer::singleShot(800, &form, [&form, screenshotDir] {
      form.grab().save(QDir(screenshotDir).filePath(QStringLiteral("main.png")));
      form.close();
    });
  }
  const int result = QApplication::exec();
  connections.adc.reset();
  fonts.remove();
  setMessageHandler(nullptr);
  return result;
}
