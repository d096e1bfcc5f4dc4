#include "persons/ui/persons_installer.h"

#include <QDialog>

#include "books/session.h"
#include "foundation/ui/action_host.h"
#include "persons/account_entry.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_entry_dialog.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"

Tfrmashkhas* openPersonStatement(ActionHost& host, const StatementBook& book) {
  if (Tfrmashkhas* open = Tfrmashkhas::instance()) open->close();
  auto* statement = new Tfrmashkhas(host.database(), host.settingsDatabase(), book);
  host.openChild(statement, QPoint(30, 20));
  statement->filterDialog()->openOrApply();
  return statement;
}

void installPersons(ActionHost& host) {
  WindowRegistry::provide(kPersonStatementWindow, [&host](const StatementBook& book) { openPersonStatement(host, book); });
  // A cash, non-cash or miscellaneous row opens its entry for change, or
  // read-only when it was archived.
  for (EntryKind kind : {EntryKind::Cash, EntryKind::NonCash, EntryKind::Misc}) {
    WindowRegistry::provide(*statementRowWindow(entryKindLetter(kind)),
                            [&host](const StatementBook& book, const StatementRow& row) {
                              PostingContext ctx{host.database(), Session::instance().currentUser(),
                                                 Session::instance().workingDate()};
                              const EntryToOpen open = openStatementEntry(ctx.db, book, row);
                              Tfrmdpn dialog(ctx, open.entry, open.viewOnly, false, host.dialogParent());
                              return dialog.exec() == QDialog::Accepted;
                            });
  }
}
