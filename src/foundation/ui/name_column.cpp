#include "foundation/ui/name_column.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

QHeaderView* columnsHeader(QAbstractItemView* view) {
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  return nullptr;
}

// Gives the name column the room the others leave, at least its widest name.
class NameTakesTheRest : public QObject {
 public:
  NameTakesTheRest(QAbstractItemView* view, QHeaderView* header, int column)
      : QObject(view), view_(view), header_(header), column_(column) {
    header_->setStretchLastSection(false);
    for (int c = 0; c < header_->count(); ++c)
      if (c != column_) header_->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    view_->viewport()->installEventFilter(this);
    connect(header_, &QHeaderView::sectionResized, this, [this](int section) {
      if (section != column_) fit();
    });
    connect(header_, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
    if (QAbstractItemModel* model = view_->model()) {
      connect(model, &QAbstractItemModel::modelReset, this, [this] { fit(); });
      connect(model, &QAbstractItemModel::rowsInserted, this, [this] { fit(); });
      connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fit(); });
      connect(model, &QAbstractItemModel::dataChanged, this, [this] { fit(); });
      connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fit(); });
    }
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fit();
    return false;
  }

 private:
  void fit() {
    if (fitting_ || column_ >= header_->count()) return;
    fitting_ = true;
    int others = 0;
    for (int c = 0; c < header_->count(); ++c)
      if (c != column_ && !header_->isSectionHidden(c)) others += header_->sectionSize(c);
    const int names = std::max(view_->sizeHintForColumn(column_), header_->sectionSizeHint(column_));
    header_->resizeSection(column_, std::max(names, view_->viewport()->width() - others));
    fitting_ = false;
  }

  QAbstractItemView* view_;
  QHeaderView* header_;
  int column_;
  bool fitting_ = false;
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
