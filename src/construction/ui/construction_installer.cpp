/*
 * Connects the construction windows to the host's actions, menu and toolbar, and registers the
 * openers that other windows reach through WindowRegistry. installConstruction does the part
 * shared by all editions first and returns early unless the edition is Construction. The project
 * buttons work on the current project of the single open ProjectsWindow, which projectsFirst finds
 * or opens. The callbacks hold `host` by reference and run long after the installer has returned,
 * so the host must outlive them.
 */
#include "construction/ui/construction_installer.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/deal_windows.h"
#include "construction/projects.h"
#include "construction/ui/deal_change.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/materials_transfer_window.h"
#include "construction/ui/project_dialogs.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/project_list_windows.h"
#include "construction/ui/projects_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/window_registry.h"
#include "persons/statement_windows.h"

namespace ct = constructiontext;

namespace {

// The project buttons: without an open list they open it and ask for a
// project first.
ProjectsWindow* projectsFirst(ActionHost& host) {
  // Returns null even though it has just opened the list, so the button's action stops there and
  // the user can pick a project before pressing again.
  ProjectsWindow* list = ProjectsWindow::instance();
  if (!list) {
    openProjectsWindow(host);
    inform(QString(), ct::chooseProjectFirst());
    return nullptr;
  }
  // The list may sit inside an MDI subwindow, which is then the widget to raise; the cast gives
  // null for any other parent or none, and the raise is skipped.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) sub->raise();
  list->activateWindow();
  return list;
}

// The caption is put on the action before a->text() is read for the toolbar. The action is
// returned so that the cheque and book buttons can hang a menu on it.
QAction* toolButton(ActionHost& host, const char* name, const QString& caption) {
  QAction* a = host.action(QLatin1String(name));
  captioned(a, caption);
  host.addToToolBar(QLatin1String(name), a->text());
  return a;
}

}  // namespace

// Keeps to one projects window: an open one is brought to the front, and a new one is made only
// when there is none.
void openProjectsWindow(ActionHost& host) {
  if (ProjectsWindow* open = ProjectsWindow::instance()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) sub->raise();
    open->activateWindow();
    return;
  }
  host.openChild(new ProjectsWindow(host.database()), QPoint(15, 15));
}

void installConstruction(ActionHost& host) {
  registerConstructionStatementDeletes();
  // Registered before the edition check, so unit invoices can be opened for a change in every
  // edition.
  WindowRegistry::provide(kUnitInvoiceChangeWindow, [&host](qint64 fid, const QString& projectName) {
    return editUnitInvoice(host.database(), fid, projectName, host.dialogParent());
  });
  // The projects list is bound in every edition; only the construction
  // edition shows it.
  const QString projects = QStringLiteral("actprj");
  host.bindAction(projects, [&host] { openProjectsWindow(host); });
  // Everything below, the toolbar buttons as well as the deal openers and the project picker,
  // exists only in the construction edition.
  if (startupSettings().edition != Edition::Construction) return;
  host.menu(menutext::accountingMenu())->addAction(host.action(projects));
  host.addToToolBar(projects, host.action(projects)->text());

  toolButton(host, "actprjkharj", QStringLiteral("خرج كردها"));
  host.bindAction(QStringLiteral("actprjkharj"), [&host] {
    if (ProjectsWindow* list = projectsFirst(host)) list->openHub();
  });
  toolButton(host, "actprjashkhas", QStringLiteral("اشخاص پروژه"));
  host.bindAction(QStringLiteral("actprjashkhas"), [&host] {
    if (ProjectsWindow* list = projectsFirst(host)) list->openPersons();
  });
  // The lists of the projects list's current project.
  toolButton(host, "actprjlsthazineh", QStringLiteral("ليست هزينه ها"));
  host.bindAction(QStringLiteral("actprjlsthazineh"), [&host] {
    ProjectsWindow* list = projectsFirst(host);
    if (!list) return;
    // With no current project in the list, the button does nothing.
    if (const auto p = list->currentProject())
      openProjectExpenseList(host.database(), p->proId, p->pname, host.dialogParent());
  });
  toolButton(host, "actprjlstmasaleh", QStringLiteral("ليست مصالح"));
  host.bindAction(QStringLiteral("actprjlstmasaleh"), [&host] {
    ProjectsWindow* list = projectsFirst(host);
    if (!list) return;
    if (const auto p = list->currentProject())
      openProjectMaterialsList(host.database(), p->proId, p->pname, host.dialogParent());
  });
  toolButton(host, "actprjmondeh", QStringLiteral("مانده پروژه"));
  host.bindAction(QStringLiteral("actprjmondeh"), [&host] {
    ProjectsWindow* list = projectsFirst(host);
    if (!list) return;
    const auto p = list->currentProject();
    if (!p) return;
    // The balance is summed from the database at each press, so it includes deals saved since the
    // list was loaded.
    showDlg(1, QStringLiteral("مانده پروژه"), projectBalanceText(projectBalance(host.database(), p->proId)));
  });

  QAction* cheques = toolButton(host, "actprjcheques", QStringLiteral("چك و &حواله"));
  // Given a parent because QAction::setMenu does not take ownership of the menu.
  auto* chequeMenu = new QMenu(host.dialogParent());
  for (const char* name : {"actcheckd", "actcheckp", "actcheckj", "actcheckhd", "actcheckhp", "actcheckall"})
    chequeMenu->addAction(host.action(QLatin1String(name)));
  cheques->setMenu(chequeMenu);
  QAction* books = toolButton(host, "actprjbooks", QStringLiteral("دف&ترها"));
  auto* bookMenu = new QMenu(host.dialogParent());
  for (const char* name : {"actdaily", "actkol"}) bookMenu->addAction(host.action(QLatin1String(name)));
  books->setMenu(bookMenu);

  // A statement row of a deal opens the deal for a change, in the project
  // the row names.
  for (const QChar letter : {landDealLetter(), unitInvoiceLetter(), materialsDealLetter(), expenseDealLetter()})
    WindowRegistry::provide(*statementRowWindow(QString(letter)),
                            [&host, letter](const StatementBook&, const StatementRow& row) {
                              // The row supplies both keys, `fchcode` for the deal and `pid` for
                              // the project. The name is looked up when the row is opened, so a
                              // project renamed since then shows its current name.
                              Database& db = host.database();
                              return openDealForChange(db, letter, row.fchcode, row.pid, getProjectName(db, row.pid),
                                                       host.dialogParent());
                            });
  // A to-account row of a materials deal ("x") or of an expense ("m") opens
  // the deal it was paid from; its key is the deal's.
  const std::pair<QString, QChar> toAccount[] = {{words::entryMaterialsOnAccount(), materialsDealLetter()},
                                                 {words::entryProjectExpenseOnAccount(), expenseDealLetter()}};
  // `letter` is captured by copy, as the array it comes from is gone once the installer returns.
  // The dereference relies on statementRowWindow having a window for each kind in the array.
  for (const auto& [kind, letter] : toAccount)
    WindowRegistry::provide(*statementRowWindow(kind), [&host, letter](const StatementBook&, const StatementRow& row) {
      Database& db = host.database();
      return openDealForChange(db, letter, row.fchcode, row.pid, getProjectName(db, row.pid), host.dialogParent());
    });
  // The deal windows other windows open (the project's lists, the statement).
  WindowRegistry::provide(kMaterialsDealWindow, [&host](qint64 projectId, qint64 key) {
    // This opener is given ids only, so the project name goes on as an empty string; the expense
    // and transfer openers below do the same.
    return openMaterialsDeal(host.database(), projectId, QString(), key, host.dialogParent());
  });
  WindowRegistry::provide(kProjectExpenseWindow, [&host](qint64 projectId, qint64 key) {
    return openProjectExpense(host.database(), projectId, QString(), key, host.dialogParent());
  });
  WindowRegistry::provide(kMaterialsTransferWindow, [&host](qint64 projectId) {
    return openMaterialsTransfer(host.database(), projectId, QString(), host.dialogParent());
  });

  // A cancelled dialog and an accepted one without a choice both give nullopt, so callers have one
  // empty case to handle. The return type is written out because the returns differ in type.
  WindowRegistry::provide(kProjectPicker, [&host]() -> std::optional<PickedProject> {
    ProjectPickerDialog picker(host.database(), host.dialogParent());
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    const auto p = picker.chosen();
    if (!p) return std::nullopt;
    return PickedProject{p->proId, p->pname};
  });
}
