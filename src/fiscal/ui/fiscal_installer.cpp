#include "fiscal/ui/fiscal_installer.h"

#include "books/session.h"
#include "books/startup_settings.h"
#include "expenses/expense_windows.h"
#include "fiscal/expense_archive.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/wait_window.h"

void installFiscal(ActionHost& host) {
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
}
