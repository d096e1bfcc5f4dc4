#include "construction/ui/construction_installer.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/projects.h"
#include "construction/ui/project_dialogs.h"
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
  ProjectsWindow* list = ProjectsWindow::instance();
  if (!list) {
    openProjectsWindow(host);
    inform(QString(), ct::chooseProjectFirst());
    return nullptr;
  }
  if (auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget())) sub->raise();
  list->activateWindow();
  return list;
}

QAction* toolButton(ActionHost& host, const char* name, const QString& caption) {
  QAction* a = host.action(QLatin1String(name));
  captioned(a, caption);
  host.addToToolBar(QLatin1String(name), a->text());
  return a;
}

}  // namespace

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
  WindowRegistry::provide(kUnitInvoiceChangeWindow, [&host](qint64 fid, const QString& projectName) {
    return editUnitInvoice(host.database(), fid, projectName, host.dialogParent());
  });
  if (startupSettings().edition != Edition::Construction) return;
  const QString projects = QStringLiteral("actprj");
  host.bindAction(projects, [&host] { openProjectsWindow(host); });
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
  // The expense list and materials list come with their own windows.
  QList<QPointer<QAction>> waiting;
  waiting << toolButton(host, "actprjlsthazineh", QStringLiteral("ليست هزينه ها"))
          << toolButton(host, "actprjlstmasaleh", QStringLiteral("ليست مصالح"));
  // Disabled again after every login, which enables the actions by the
  // user's rights.
  auto disableWaiting = [waiting] {
    for (const QPointer<QAction>& a : waiting)
      if (a) a->setEnabled(false);
  };
  disableWaiting();
  Session::instance().addListener(disableWaiting);
  toolButton(host, "actprjmondeh", QStringLiteral("مانده پروژه"));
  host.bindAction(QStringLiteral("actprjmondeh"), [&host] {
    ProjectsWindow* list = projectsFirst(host);
    if (!list) return;
    const auto p = list->currentProject();
    if (!p) return;
    showDlg(1, QStringLiteral("مانده پروژه"), projectBalanceText(projectBalance(host.database(), p->proId)));
  });

  QAction* cheques = toolButton(host, "actprjcheques", QStringLiteral("چك و &حواله"));
  auto* chequeMenu = new QMenu(host.dialogParent());
  for (const char* name : {"actcheckd", "actcheckp", "actcheckj", "actcheckhd", "actcheckhp", "actcheckall"})
    chequeMenu->addAction(host.action(QLatin1String(name)));
  cheques->setMenu(chequeMenu);
  QAction* books = toolButton(host, "actprjbooks", QStringLiteral("دف&ترها"));
  auto* bookMenu = new QMenu(host.dialogParent());
  for (const char* name : {"actdaily", "actkol"}) bookMenu->addAction(host.action(QLatin1String(name)));
  books->setMenu(bookMenu);

  WindowRegistry::provide(kProjectPicker, [&host]() -> std::optional<PickedProject> {
    ProjectPickerDialog picker(host.database(), host.dialogParent());
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    const auto p = picker.chosen();
    if (!p) return std::nullopt;
    return PickedProject{p->proId, p->pname};
  });
}
