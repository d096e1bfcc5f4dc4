// The updater: installs the update the program downloaded and unpacked into
// the data folder (updateInfo.ini), into the program's own folder, then
// starts the program again. It checks the archive's signature against the
// key built into the program, and that every unpacked file is the archive's
// own, before it copies anything; it runs nothing of the update but the
// program it installed.
//
//   daftar-updater --data DATA_FOLDER

#include <QApplication>
#include <QDir>
#include <QProcess>

#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/dialog_message_handler.h"
#include "foundation/ui/program_look.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"
#include "shell/update_check.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setUpProgramLook(app);
  DialogMessageHandler messages;
  setMessageHandler(&messages);
  const QString data = resolveDataFolder(QApplication::arguments());
  const QString programFolder = QApplication::applicationDirPath();
  const InstallOutcome outcome = installDownloadedUpdate(data, programFolder, updatePublicKey());
  if (!outcome.ok) {
    fail(onlinetext::updaterCaption(), outcome.message);
  } else {
    inform(onlinetext::updaterCaption(), outcome.message);
  }
  QProcess::startDetached(QDir(programFolder).filePath(QStringLiteral("daftar")), {QStringLiteral("--data"), data},
                          programFolder);
  return outcome.ok ? 0 : 1;
}
