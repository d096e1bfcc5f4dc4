#include "persons/ui/persons_installer.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QScreen>

#include "books/menu_texts.h"
#include "books/owner_info.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/window_helpers.h"
#include "persons/account_entry.h"
#include "persons/person_picker.h"
#include "persons/person_texts.h"
#include "persons/person_transfer.h"
#include "persons/statement_lines.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_entry_dialog.h"
#include "persons/ui/owner_info_dialog.h"
#include "persons/ui/person_accounts_window.h"
#include "persons/ui/person_dialog.h"
#include "persons/ui/person_transfer_dialog.h"
#include "persons/ui/persons_filter_dialog.h"
#include "persons/ui/persons_list_window.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"

namespace {

// A posting context on the main window's connection for the logged-in user.
PostingContext hostContext(ActionHost& host) {
  return PostingContext{host.database(), Session::instance().currentUser(), Session::instance().workingDate()};
}

}  // namespace

StatementWindow* openPersonStatement(ActionHost& host, const StatementBook& book) {
  if (StatementWindow* open = StatementWindow::instance()) open->close();
  auto* statement = new StatementWindow(host.database(), host.settingsDatabase(), book);
  if (book.isProjectStatement()) {
    // A construction project's statement of one person: a window of its own
    // over the window that asked, listing the person's rows of the project,
    // the partnership rows ("s") or the deal rows.
    statement->setParent(host.dialogParent(), Qt::Window);
    statement->setAttribute(Qt::WA_DeleteOnClose);
    statement->setWindowModality(Qt::ApplicationModal);
    if (statement->btnbarhesab) statement->btnbarhesab->hide();
    if (statement->btntakhfif) statement->btntakhfif->hide();
    StatementFilterChoices c = statement->filterDialog()->choices();
    c.projectCodeOn = true;
    c.projectCode = QString::number(book.projectId);
    c.partnershipOn = true;
    c.partnership = book.pk == words::sourcePartnership() ? 0 : 1;
    c.save = false;
    statement->filterDialog()->setChoices(c);
    statement->filterDialog()->btnokClick();
    statement->resize(900, 560);
    if (const QScreen* screen = statement->screen()) {
      const QRect free = screen->availableGeometry();
      statement->move(free.center() - QPoint(statement->width() / 2, statement->height() / 2));
    }
    statement->show();
    return statement;
  }
  host.openChild(statement, QPoint(30, 20));
  statement->filterDialog()->openOrApply();
  return statement;
}

PersonsListWindow* openPersonsList(ActionHost& host, const PersonBook& book) {
  if (PersonsListWindow* open = PersonsListWindow::instance()) open->close();
  auto* list = new PersonsListWindow(host.database(), host.settingsDatabase(), book);
  host.openChild(list, QPoint(0, 0));
  list->filterDialog()->openOrApply();
  return list;
}

void installPersons(ActionHost& host) {
  const QString persons = QStringLiteral("actpersons");
  const QString capital = QStringLiteral("actpossesion");
  const QString accounts = QStringLiteral("actAccounts");
  host.bindAction(persons, [&host] { openPersonsList(host, PersonBook::persons()); });
  host.bindAction(capital, [&host] { openPersonsList(host, PersonBook::capital()); });
  host.bindAction(accounts, [&host] { PersonAccountsWindow::shared(host.database(), host.dialogParent()).showWindow(); });
  QMenu* menu = host.menu(menutext::personsMenu());
  for (const QString& name : {persons, capital, accounts}) menu->addAction(host.action(name));
  host.addToToolBar(persons, PersonBook::persons().bookWord);

  WindowRegistry::provide(kPersonStatementWindow, [&host](const StatementBook& book) { openPersonStatement(host, book); });
  // A cash, non-cash or miscellaneous row opens its entry for change, or
  // read-only when it was archived.
  for (EntryKind kind : {EntryKind::Cash, EntryKind::NonCash, EntryKind::Misc}) {
    WindowRegistry::provide(*statementRowWindow(entryKindLetter(kind)),
                            [&host](const StatementBook& book, const StatementRow& row) {
                              const PostingContext ctx = hostContext(host);
                              const EntryToOpen open = openStatementEntry(ctx.db, book, row);
                              AccountEntryDialog dialog(ctx, open.entry, open.viewOnly, false, host.dialogParent());
                              return dialog.exec() == QDialog::Accepted;
                            });
  }

  // Person to person on the statement's person, and its rows opened again.
  WindowRegistry::provide(kPersonToPersonEntryWindow, [&host](const StatementBook& book, bool creditor) {
    PersonTransferDialog dialog(hostContext(host), host.dialogParent());
    dialog.prepareNew(book, creditor);
    return dialog.exec() == QDialog::Accepted && dialog.posted();
  });
  WindowRegistry::provide(*statementRowWindow(QStringLiteral("s")),
                          [&host](const StatementBook& book, const StatementRow& row) {
                            const PostingContext ctx = hostContext(host);
                            PersonTransferDialog dialog(ctx, host.dialogParent());
                            dialog.prepareChange(openPersonTransfer(ctx.db, book, row));
                            return dialog.exec() == QDialog::Accepted && dialog.posted();
                          });

  // A person typed in the picker or an invoice that is not in the list yet.
  WindowRegistry::provide(kNewPersonWindow, [&host](const QString& name) {
    try {
      Database& db = host.database();
      PersonDialog dialog(hostContext(host), PersonBook::persons(), host.dialogParent());
      dialog.prepareNew(persontext::newPersonFormCaption(), nextPersonCodeShown(db, false), name, false);
      dialog.exec();
    } catch (const std::exception& e) {
      failWith(persontext::errorCaption(), persontext::processErrorCr(), e);
    }
  });

  // A description row: its text changed in the input box.
  WindowRegistry::provide(*statementRowWindow(words::entryDescription()),
                          [&host](const StatementBook& book, const StatementRow& row) {
                            PostingContext ctx{host.database(), Session::instance().currentUser(),
                                               Session::instance().workingDate()};
                            return changeDescriptionLine(ctx, book, row);
                          });

  // The business owner's details, from the preferences and the report
  // windows: over the window that asked, which may be kept in front of the
  // main window (the tax export).
  WindowRegistry::provide(kOwnerInfoWindow, [&host] {
    OwnerInfoDialog dialog(host.database(), askingWindow(host.dialogParent()));
    return dialog.exec() == QDialog::Accepted;
  });
}
