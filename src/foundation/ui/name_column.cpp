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

// Gives the name column the room the others leave, at least its widest name.
// A change of the rows, of the other columns or of the list's size fits it
// again once the event loop comes back: after a fill of many rows, once; and
// never while the list is being destroyed (its model's last reset), since the
// fitter goes with the list.
class NameTakesTheRest : public QObject {
 public:
  NameTakesTheRest(QAbstractItemView* view, QHeaderView* header, int column)
      : QObject(view), view_(view), header_(header), column_(column) {
    header_->setStretchLastSection(false);
    for (int c = 0; c < header_->count(); ++c)
      if (c != column_) header_->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, [this] { fit(); });
    view_->viewport()->installEventFilter(this);
    connect(header_, &QHeaderView::sectionResized, this, [this](int section) {
      if (section != column_) later_.start();
    });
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
    if (watched == view_->viewport() && event->type() == QEvent::Resize) later_.start();
    return false;
  }

 private:
  void fit() {
    if (column_ >= header_->count()) return;
    int others = 0;
    for (int c = 0; c < header_->count(); ++c)
      if (c != column_ && !header_->isSectionHidden(c)) others += header_->sectionSize(c);
    const int names = std::max(view_->sizeHintForColumn(column_), header_->sectionSizeHint(column_));
    header_->resizeSection(column_, std::max(names, view_->viewport()->width() - others));
  }

  QAbstractItemView* view_;
  QHeaderView* header_;
  int column_;
  QTimer later_;
};

}  // namespace

void keepNamesWhole(QAbstractItemView* view, int column, NameRoom room) {
  QHeaderView* header = columnsHeader(view);
  if (!header) return;
  if (room == NameRoom::ItsNames) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return;
  }
  new NameTakesTheRest(view, header, column);
}
