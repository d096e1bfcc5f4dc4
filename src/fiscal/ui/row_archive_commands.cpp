/*
 * Registers the commands that archive statement rows and cheque rows, so other windows reach them
 * through WindowRegistry keys. Both pass their archive function to underRowArchiveWait, which
 * hands it a step callback to report progress and learn of a cancel.
 */
#include "fiscal/ui/row_archive_commands.h"

#include "banking/banking_windows.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "fiscal/cheque_archive.h"
#include "fiscal/statement_archive.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/wait_window.h"
#include "persons/statement_windows.h"

namespace {

// Built at each run, so the user and working date are those of the moment, not of registration.
PostingContext rowArchiveContext(ActionHost& host) {
  const Session& s = Session::instance();
  return PostingContext{host.database(), s.currentUser(), s.workingDate()};
}

// Runs an archive with the wait window's bar over `over` from its first row on
// (its maximum is the rows and the closing step) and its cancel.
template <typename Work>
bool underRowArchiveWait(QWidget* over, int rows, Work work) {
  // The wait window opens at the first step, so an archive that ends before it shows none.
  bool waiting = false;
  const bool archived = work([&](int done) {
    if (!waiting) {
      // 12 rows give a maximum of 13.
      beginWaitProgress(rows + 1, over);
      waiting = true;
    }
    return waitStep(done);
  });
  if (waiting) endWait(over);
  return archived;
}

}  // namespace

void provideRowArchiveCommands(ActionHost& host) {
  // host is held by reference, so it must outlive the registered commands.
  WindowRegistry::provide(kStatementArchiveCommand, [&host](const StatementBook& book,
                                                            const QList<StatementRow>& rows, const QString& caption) {
    return underRowArchiveWait(host.dialogParent(), static_cast<int>(rows.size()), [&](const auto& step) {
      return archiveStatementRows(rowArchiveContext(host), book, rows, startupSettings().isClient, caption, step);
    });
  });
  WindowRegistry::provide(kChequeArchiveCommand, [&host](const QList<ChequeActionRow>& rows, const QString& caption) {
    return underRowArchiveWait(host.dialogParent(), static_cast<int>(rows.size()), [&](const auto& step) {
      return archiveChequeRows(rowArchiveContext(host), rows, startupSettings().isClient, caption, step);
    });
  });
}
