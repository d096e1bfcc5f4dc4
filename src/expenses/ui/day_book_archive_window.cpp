/*
 * Shows archived journal rows in a read-only list window of which one is open at a time. A
 * file-level pointer holds the current window: the constructor sets it, and closing or destroying
 * that window clears it. Filling runs under a wait window through a helper that does not depend on
 * this class, as does the setting of the column widths.
 */
#include "expenses/ui/day_book_archive_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>

#include "expenses/day_book_model.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/wait_window.h"
#include "printing/ui/list_window.h"

namespace {
DayBookArchiveWindow* gOpenDayBookArchiveWindow = nullptr;
}

bool fillDayBookList(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                     QWidget* over, const QString& caption) {
  // How many rows come is not known before they come: the gauge shows work
  // going on, and the cancel button stops it.
  return fillUnderWait(over, caption, [&](const std::function<bool(int)>& step) {
    fillDayBook(db, model, c, scope, step);
  });
}

void setDayBookColumnWidths(QTableView* view) {
  const QList<int> widths = dayBookDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c) view->setColumnWidth(c, widths[c]);
  // Runs after the loop, which would otherwise put the date column back to its default width.
  widenDateColumn(view, kDbColDate);
}

DayBookArchiveWindow* DayBookArchiveWindow::instance() { return gOpenDayBookArchiveWindow; }

DayBookArchiveWindow::DayBookArchiveWindow(Database& db, QWidget* parent) : QWidget(parent), db_(db) {
  // The old window's closeEvent() clears the pointer before the new one takes it. Because of
  // WA_DeleteOnClose the old object is destroyed later, when the pointer already names its
  // successor.
  if (gOpenDayBookArchiveWindow) gOpenDayBookArchiveWindow->close();
  gOpenDayBookArchiveWindow = this;
  setObjectName(QStringLiteral("frmbaygani"));
  setWindowTitle(dbtext::archiveCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  model_ = new DayBookModel(this);
  view_ = makeListView(this, model_);
  layout->addWidget(view_);
  setDayBookColumnWidths(view_);
  resize(760, 420);
}

DayBookArchiveWindow::~DayBookArchiveWindow() {
  // The comparison keeps a replaced window, destroyed late, from clearing the pointer of the one
  // that took its place.
  if (gOpenDayBookArchiveWindow == this) gOpenDayBookArchiveWindow = nullptr;
}

bool DayBookArchiveWindow::fill(const DayBookFilterChoices& c, const DayBookScope& scope) {
  // After a failed select the selection is left alone. A cancelled fill goes on, and the last row
  // read so far is selected.
  if (!fillDayBookList(db_, *model_, c, scope, window(), windowTitle())) return false;
  if (model_->rowCount() > 0) {
    view_->selectRow(model_->rowCount() - 1);
    view_->scrollToBottom();
  }
  return true;
}

void DayBookArchiveWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DayBookArchiveWindow::closeEvent(QCloseEvent* event) {
  if (gOpenDayBookArchiveWindow == this) gOpenDayBookArchiveWindow = nullptr;
  // Inside the main window's area the parent is the QMdiSubWindow frame, which would stay behind
  // empty if only this widget closed. As a free window the cast gives null and nothing more is
  // needed.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
  QWidget::closeEvent(event);
}
