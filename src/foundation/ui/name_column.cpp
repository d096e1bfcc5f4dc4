#include "foundation/ui/name_column.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

QHeaderView* columnsHeader(QAbstractItemView* view) {
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  return nullptr;
}

// Keeps the name column's names whole. With NameRoom::TheRest the column
// takes the room the others leave, and never less than its widest name; with
// NameRoom::ItsNames it is widened to its widest name and never narrowed, so
// that a width the user kept that is wide enough stays. A change of the rows
// (and with TheRest of the other columns or of the list's size) fits it again
// once the event loop comes back: after a fill of many rows, once; and never
// while the list is being destroyed (its model's last reset), since the
// fitter goes with the list.
class NameColumnFit : public QObject {
 public:
  NameColumnFit(QAbstractItemView* view, QHeaderView* header, int column, NameRoom room)
      : QObject(view), view_(view), viewport_(view->viewport()), header_(header), column_(column), room_(room) {
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, [this] { fit(); });
    if (room_ == NameRoom::TheRest) {
      header_->setStretchLastSection(false);
      for (int c = 0; c < header_->count(); ++c)
        if (c != column_) header_->setSectionResizeMode(c, QHeaderView::ResizeToContents);
      viewport_->installEventFilter(this);
      connect(header_, &QHeaderView::sectionResized, this, [this](int section) {
        if (section != column_) later_.start();
      });
    }
    connect(header_, &QHeaderView::sectionCountChanged, this, [this] { later_.start(); });
    if (QAbstractItemModel* model = view_->model()) {
      const auto fitLater = [this] { later_.start(); };
      connect(model, &QAbstractItemModel::modelReset, this, fitLater);
      connect(model, &QAbstractItemModel::layoutChanged, this, fitLater);
      connect(model, &QAbstractItemModel::rowsInserted, this, fitLater);
      connect(model, &QAbstractItemModel::rowsRemoved, this, fitLater);
      connect(model, &QAbstractItemModel::dataChanged, this, fitLater);
    }
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Resize) later_.start();
    return false;
  }

 private:
  void fit() {
    if (column_ >= header_->count() || header_->isSectionHidden(column_)) return;
    const int names = std::max(view_->sizeHintForColumn(column_), header_->sectionSizeHint(column_));
    if (room_ == NameRoom::ItsNames) {
      if (header_->sectionSize(column_) < names) header_->resizeSection(column_, names);
      return;
    }
    int others = 0;
    for (int c = 0; c < header_->count(); ++c)
      if (c != column_ && !header_->isSectionHidden(c)) others += header_->sectionSize(c);
    header_->resizeSection(column_, std::max(names, viewport_->width() - others));
  }

  QAbstractItemView* view_;
  QWidget* viewport_;
  QHeaderView* header_;
  int column_;
  NameRoom room_;
  QTimer later_;
};

}  // namespace

void keepNamesWhole(QAbstractItemView* view, int column, NameRoom room) {
  QHeaderView* header = columnsHeader(view);
  if (!header) return;
  new NameColumnFit(view, header, column, room);
}
