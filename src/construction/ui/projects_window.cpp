/*
 * Shows the projects in a grid beside a column of command buttons, and opens the dialogs and
 * windows that work on the current row. fillList reads the records into rows_ and builds model_ in
 * the same order, so one row number finds a project in both. The search hides rows instead of
 * removing them, which keeps that match. Commands on one project take it from currentProject,
 * which gives nothing for a hidden row, and those that change the list's data end in another
 * fillList.
 */
#include "construction/ui/projects_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "construction/construction_texts.h"
#include "construction/ui/project_dialogs.h"
#include "construction/ui/partners_window.h"
#include "construction/ui/project_hub_window.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "printing/print_settings.h"

namespace ct = constructiontext;

namespace {
// Set by the constructor and cleared by the destructor, so instance() gives null when no list is
// open.
ProjectsWindow* gOpenProjectsWindow = nullptr;
// The order must match both the header labels and the cells built in fillList; kProjectColumns
// stays last because it serves as the column count.
enum ProjectColumn { kProjectCode, kProjectMark, kProjectDate, kProjectName, kProjectNotes, kProjectColumns };
}  // namespace

ProjectsWindow* ProjectsWindow::instance() { return gOpenProjectsWindow; }

ProjectsWindow::ProjectsWindow(Database& db, QWidget* parent)
    : ListWindow({QStringLiteral("uprj")}, Remember::Selected, parent), db_(db) {
  // With WA_DeleteOnClose the old window is destroyed later, from the event loop, so its
  // destructor may run when the pointer already names this window.
  if (gOpenProjectsWindow) gOpenProjectsWindow->close();
  gOpenProjectsWindow = this;
  setObjectName(QStringLiteral("bfrmprj"));
  setWindowTitle(QStringLiteral("ليست پروژها"));
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("نام پروژه"), this));
  search->addWidget(searchBox(), 1);
  searchBox()->setEditable(true);
  left->addLayout(search);
  model_ = new QStandardItemModel(0, kProjectColumns, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("كد"), QStringLiteral("مشخصه"), QStringLiteral("تاريخ"),
                                     QStringLiteral("نام پروژه"), QStringLiteral("توضيحات")});
  QTableView* table = view();
  table->setModel(model_);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(kProjectName, 220);
  setCurrentColumn(kProjectName);
  left->addWidget(table, 1);
  connect(table, &QTableView::doubleClicked, this, guarded(this, [this] { openHub(); }));
  connect(searchBox(), &QComboBox::editTextChanged, this, [this] { applySearch(); });

  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  // Buttons stand from top to bottom in the order of these calls, and each slot runs through
  // guarded.
  auto button = [this, buttons](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    buttons->addWidget(b);
    return b;
  };
  BitBtn1 = button(QStringLiteral("پروژه جديد"), [this] { newProject(); });
  BitBtn2 = button(QStringLiteral("تغيير"), [this] { changeProject(); });
  BitBtn3 = button(QStringLiteral("حذف"), [this] { deleteProject(); });
  BitBtn4 = button(QStringLiteral("ليست خرج كردها"), [this] { openHub(); });
  BitBtn8 = button(QStringLiteral("شركا/كارفرما"), [this] { openPartners(); });
  BitBtn9 = button(QStringLiteral("اشخاص"), [this] { openPersons(); });
  BitBtn5 = button(QStringLiteral("مرتب سازي"), [this] { sortList(); });
  BitBtn6 = button(QStringLiteral("چاپ"), [this] { printList(); });
  BitBtn7 = button(QStringLiteral("بازگشت"), [this] { close(); });
  buttons->addStretch(1);

  auto* menu = new QMenu(this);
  captioned(menu->addAction(QString(), table, &QTableView::selectAll), QStringLiteral("انتخاب همه"));
  captioned(menu->addAction(QString(), table, &QTableView::clearSelection), QStringLiteral("انتخاب هيچكدام"));
  captioned(menu->addAction(QString(), this, [this] { exportRows(); }), QStringLiteral("خروجی اکسل"));
  setListMenu(menu);

  // Must exist before the first fillList, which asks it for the order.
  sortDialog = new ProjectSortDialog(this);
  fillList();
}

ProjectsWindow::~ProjectsWindow() {
  // A window that was replaced by a newer one must not clear the newer one's pointer.
  if (gOpenProjectsWindow == this) gOpenProjectsWindow = nullptr;
}

void ProjectsWindow::fillList() {
  // Taken as a copy before rows_ is replaced; the id finds the project again even when a new order
  // moves it to another row.
  const auto keep = currentProject();
  rows_ = listProjects(db_, sortDialog->order());
  // Drops the rows but keeps the header labels, which clear() would remove too.
  model_->setRowCount(0);
  for (const ProjectRecord& p : rows_) {
    QList<QStandardItem*> items;
    for (const QString& cell : {QString::number(p.proId), p.prMo, p.tarikh, p.pname, p.tozihat}) {
      auto* item = new QStandardItem(cell);
      item->setEditable(false);
      items << item;
    }
    items.first()->setData(p.proId, kListRowKeyRole);
    model_->appendRow(items);
  }
  // The new rows start out visible, so the search text has to be applied again after each fill.
  applySearch();
  if (keep) selectProject(keep->proId);
  // Covers the first fill and a project that is gone after a delete: no row is current then, so
  // the first one becomes it.
  if (view()->currentIndex().row() < 0 && model_->rowCount() > 0) view()->setCurrentIndex(model_->index(0, kProjectName));
}

// Hides the rows whose name lacks the typed text, ignoring case: "ab" keeps "Cab 2" and hides
// "Box". Empty text shows every row. It needs model_ and rows_ to be filled alike.
void ProjectsWindow::applySearch() {
  const QString text = asciiDigits(searchBox()->currentText());
  for (int r = 0; r < rows_.size(); ++r)
    view()->setRowHidden(r, !text.isEmpty() && !rows_.at(r).pname.contains(text, Qt::CaseInsensitive));
}

// An id that is not in rows_ leaves the current row as it was.
void ProjectsWindow::selectProject(qint64 id) {
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_.at(r).proId == id) {
      view()->setCurrentIndex(model_->index(r, kProjectName));
      return;
    }
}

// The result is a copy, so it stays valid when a later fillList replaces rows_.
std::optional<ProjectRecord> ProjectsWindow::currentProject() const {
  const int r = view()->currentIndex().row();
  if (r < 0 || r >= rows_.size() || view()->isRowHidden(r)) return std::nullopt;
  return rows_.at(r);
}

void ProjectsWindow::newProject() {
  ProjectDialog dialog(db_, ProjectRecord{}, this);
  dialog.exec();
  // The new row exists only after the refill, so selecting it by its saved id comes second. Other
  // outcomes leave the list untouched.
  if (dialog.outcome() == -3) {
    fillList();
    selectProject(dialog.savedId());
  }
}

void ProjectsWindow::changeProject() {
  const auto p = currentProject();
  if (!p) return;
  ProjectDialog dialog(db_, *p, this);
  dialog.exec();
  if (dialog.outcome() == -3) fillList();
}

void ProjectsWindow::deleteProject() {
  const auto p = currentProject();
  // The right is tested before the row, so a user without it gets the refusal even when no project
  // is current.
  if (!Session::instance().mayChangeDelete()) {
    inform(ct::deleteCaption(), sessiontext::changeDeleteRefused());
    return;
  }
  if (!p) {
    inform(ct::deleteCaption(), ct::nothingToDelete());
    return;
  }
  // The leading :: picks the free function; without it the name would find this method.
  if (::deleteProject(currentPostingContext(db_), p->proId, ct::deleteCaption())) fillList();
}

void ProjectsWindow::sortList() {
  if (sortDialog->exec() == QDialog::Accepted) fillList();
}

void ProjectsWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  GridPrintOptions options;
  // Limits the print to the selected rows, which is why an empty selection is turned away above.
  options.printAllRows = false;
  options.dateColumn = kProjectDate;
  const PrintSettings settings = currentPrintSettings();
  printListRows(QStringLiteral("لیست پروژه ها"), QString(), options, settings);
}

namespace {

// A window of its own beside the list, freed when closed; centred on the
// screen unless `restorePlace` puts it where it was kept.
void showPeopleWindow(QWidget* w, const std::function<void()>& restorePlace = {}) {
  // The widget has a parent, so without this flag it would be drawn inside the list.
  w->setWindowFlag(Qt::Window);
  w->setAttribute(Qt::WA_DeleteOnClose);
  const QScreen* screen = w->screen();
  if (screen) {
    const QRect free = screen->availableGeometry();
    // The size is cut to the free area first because the centring uses it: 800 wide on a free
    // width of 1920 from 0 gives x = 959 - 400 = 559.
    w->resize(w->size().boundedTo(free.size()));
    w->move(free.center() - QPoint(w->width() / 2, w->height() / 2));
  }
  if (restorePlace) {
    restorePlace();
    // Whole on this screen, whatever the screen was when the place was kept.
    if (screen) {
      const QRect free = screen->availableGeometry();
      w->resize(w->size().boundedTo(free.size()));
      // right() is the last pixel inside, hence the + 1: a kept x of 1500 for an 800 wide window
      // on 0..1919 becomes 1120. The std::max keeps the upper bound from falling below the lower,
      // which std::clamp does not allow.
      w->move(std::clamp(w->x(), free.left(), std::max(free.left(), free.right() + 1 - w->width())),
              std::clamp(w->y(), free.top(), std::max(free.top(), free.bottom() + 1 - w->height())));
    }
  }
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

QWidget* ProjectsWindow::openPartners() {
  const auto p = currentProject();
  if (!p) return nullptr;
  // The window frees itself on closing, so the returned pointer must not be used after that.
  auto* w = new PartnersWindow(db_, p->proId,
                               QStringLiteral("لیست شرکا/کارفرما - ") + p->pname + QStringLiteral(" - ") + p->prMo, this);
  showPeopleWindow(w);
  return w;
}

QWidget* ProjectsWindow::openPersons() {
  const auto p = currentProject();
  if (!p) return nullptr;
  auto* w = new ProjectPersonsWindow(db_, p->proId, QStringLiteral("اشخاص-") + p->pname + QStringLiteral(" - ") + p->prMo,
                                     this);
  showPeopleWindow(w, [w] { w->restorePlace(); });
  return w;
}

void ProjectsWindow::openHub() {
  const auto p = currentProject();
  if (!p) return;
  // Lives on the stack and is modal: exec returns when the hub closes, and the list is not
  // refilled.
  ProjectHubWindow hub(db_, p->proId, p->pname, this);
  hub.exec();
}
