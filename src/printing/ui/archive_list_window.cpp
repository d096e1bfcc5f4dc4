/*
 * Keeps at most one registered window per name in a shared hash. The constructor closes the window
 * already registered under its name, then registers itself and builds the view over the model it
 * adopts. Closing unregisters at once, while deletion follows later.
 */
#include "printing/ui/archive_list_window.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>

#include "printing/ui/list_window.h"

namespace {
QHash<QString, ArchiveListWindow*>& openWindows() {
  static QHash<QString, ArchiveListWindow*> open;
  return open;
}
}  // namespace

ArchiveListWindow* ArchiveListWindow::instance(const QString& name) { return openWindows().value(name); }

ArchiveListWindow::ArchiveListWindow(const QString& name, const QString& caption, QAbstractItemModel* model,
                                     const QTableView* like, QWidget* parent)
    : QWidget(parent), name_(name), model_(model) {
  if (ArchiveListWindow* open = instance(name)) open->close();
  // Must follow the close above, whose forget() would otherwise find the new entry in place of its
  // own.
  openWindows().insert(name, this);
  setObjectName(name);
  setWindowTitle(caption);
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  model_->setParent(this);
  auto* layout = new QVBoxLayout(this);
  view_ = makeListView(this, model_);
  // A stretched last column would not hold the width copied from the other list.
  view_->horizontalHeader()->setStretchLastSection(false);
  if (like)
    for (int c = 0; c < model_->columnCount(); ++c) view_->setColumnWidth(c, like->columnWidth(c));
  layout->addWidget(view_);
  resize(like ? like->width() + 40 : 760, 420);
}

ArchiveListWindow::~ArchiveListWindow() { forget(); }

void ArchiveListWindow::forget() {
  // The destructor of a replaced window can run after its successor has registered; the comparison
  // keeps the successor's entry.
  if (openWindows().value(name_) == this) openWindows().remove(name_);
}

void ArchiveListWindow::selectRow(int row) {
  // Out-of-range rows, such as -1 or any row of an empty model, leave the selection unchanged.
  if (row < 0 || row >= model_->rowCount()) return;
  view_->selectRow(row);
  view_->scrollTo(model_->index(row, 0));
}

void ArchiveListWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ArchiveListWindow::closeEvent(QCloseEvent* event) {
  forget();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
  QWidget::closeEvent(event);
}
