#include "fiscal/ui/fiscal_installer.h"

#include <QAction>
#include <QMenu>

#include "banking/banking_windows.h"
#include "banking/ui/cheque_register_window.h"
#include "books/action_rules.h"
#include "books/archive_window.h"
#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "expenses/expense_windows.h"
#include "fiscal/backup_rules.h"
#include "fiscal/backup_windows.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/expense_archive.h"
#include "fiscal/ui/archive_window.h"
#include "fiscal/ui/backup_window.h"
#include "fiscal/ui/compaction_window.h"
#include "fiscal/ui/container_window.h"
#include "fiscal/ui/new_year_hint_window.h"
#include "fiscal/ui/new_year_window.h"
#include "fiscal/ui/row_archive_commands.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/wait_window.h"

namespace {

// The backup window with saving or restoring only, after the backup
// password; its exit button ends the program.
void openBackupWindow(ActionHost& host, bool save) {
  if (askBackupPassword(host.settingsDatabase(), false) != BackupPasswordAnswer::Right) return;
  bool exit = false;
  {
    BackupWindow window(host.database(), host.dialogParent());
    window.allowSave(save);
    window.allowRestore(!save);
    window.exec();
    exit = window.exitChosen();
  }
  if (exit) WindowRegistry::open(kEndProgramCommand);
}

// The container window with saving or restoring only; the restore first
// asks whether the user is alone, then both ask the backup password.
void openContainerWindow(ActionHost& host, ContainerWindow::Mode mode) {
  if (startupSettings().isClient) return;
  if (mode == ContainerWindow::Mode::Restore &&
      showDlg(1, QStringLiteral("ذخیره و بازیابی"),
              QStringLiteral("هنگام بازیابی اطلاعات هیچ كاربری به جز خود شما نباید برنامه را اجرا كرده باشد\r\nدر "
                             "صورتی كه چنین می باشد دكمه «تایید» را بزنید"),
              MB_OK | MB_CANCEL) != MR_OK)
    return;
  if (askBackupPassword(host.settingsDatabase(), false) != BackupPasswordAnswer::Right) return;
  ContainerWindow window(host.database(), mode, host.dialogParent());
  window.exec();
}

// The compaction window, after the main computer, the administrator, no open
// window and the two questions.
void openCompactionWindow(ActionHost& host) {
  const QString caption = fiscaltext::compactionCaption();
  if (startupSettings().isClient) {
    inform(caption, fiscaltext::compactionOnlyMainComputer());
    return;
  }
  if (!administratorRule()) return;
  if (!closedWindowsRule(host.childWindowsOpen(),
                         {.caption = caption, .text = fiscaltext::compactionCloseWindows(), .infoDialog = true}))
    return;
  const MsgOptions bold{.fontSize = 11};
  if (!ask(caption, fiscaltext::compactionAloneQuestion(), DefaultAnswer::No, bold)) return;
  if (!ask(caption, fiscaltext::compactionNetworkQuestion(), DefaultAnswer::No, bold)) return;
  CompactionWindow window(host.database(), host.dialogParent());
  window.exec();
}

}  // namespace

void installFiscal(ActionHost& host) {
  // The file menu begins with the backup's two commands.
  host.bindAction(QStringLiteral("actcopy"), [&host] { openBackupWindow(host, true); });
  host.bindAction(QStringLiteral("actloadcopy"), [&host] { openBackupWindow(host, false); });
  QMenu* file = host.menu(menutext::fileMenu());
  QAction* first = file->actions().value(0);
  file->insertAction(first, host.action(QStringLiteral("actcopy")));
  file->insertAction(first, host.action(QStringLiteral("actloadcopy")));
  if (first) file->insertSeparator(first);
  WindowRegistry::provide(kClosingBackupWindow, [&host] {
    BackupWindow window(host.database(), host.dialogParent());
    window.allowRestore(false);
    window.exec();
    return window.exitChosen();
  });
  // Then the container's two, in a group of their own.
  host.bindAction(QStringLiteral("actsave"), [&host] { openContainerWindow(host, ContainerWindow::Mode::Save); });
  host.bindAction(QStringLiteral("actload"), [&host] { openContainerWindow(host, ContainerWindow::Mode::Restore); });
  file->insertAction(first, host.action(QStringLiteral("actsave")));
  file->insertAction(first, host.action(QStringLiteral("actload")));
  if (first) file->insertSeparator(first);
  // Then the fiscal years' commands: the new year, then the compaction.
  host.bindAction(QStringLiteral("actNewYear"),
                  [&host] { showNewYearCreation(host.database(), host.dialogParent()); });
  host.bindAction(QStringLiteral("Action12"), [&host] { openCompactionWindow(host); });
  file->insertAction(first, host.action(QStringLiteral("actNewYear")));
  file->insertAction(first, host.action(QStringLiteral("Action12")));
  WindowRegistry::provide(kNewYearHintWindow, [&host] {
    NewYearHintWindow hint(host.database(), host.dialogParent());
    hint.exec();
  });
  if (first) file->insertSeparator(first);
  WindowRegistry::provide(kExpenseArchiveCommand, [&host](const QList<ExpenseRecord>& rows) {
    const Session& s = Session::instance();
    PostingContext ctx{host.database(), s.currentUser(), s.workingDate()};
    QWidget* over = host.dialogParent();
    bool waiting = false;
    const bool archived = archiveExpenseRows(ctx, rows, startupSettings().isClient, [&](int done) {
      if (!waiting) {
        beginWaitProgress(static_cast<int>(rows.size()), over);
        waiting = true;
      }
      return waitStep(done);
    });
    if (waiting) endWait(over);
    return archived;
  });
  // The statement's and the cheque register's archive commands.
  provideRowArchiveCommands(host);
  // The archive window, for every list that archives, and the register's
  // archive row.
  WindowRegistry::provide(kArchiveWindow,
                          [&host](ArchiveKind kind, QWidget* opener) { return openArchiveWindow(host, kind, opener); });
  WindowRegistry::provide(kChequeArchiveWindow, [&host] {
    openArchiveWindow(host, ArchiveKind::Cheques, ChequeRegisterWindow::instance());
  });
}
