#include "photo/ui/receipt_line_models.h"

#include <algorithm>

#include "foundation/text/values.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

QVariant photoAmountCell(double v) { return ltrNumberText(formatAmount(v)); }

}  // namespace

void PhotoLinesModel::setLines(const QList<PhotoReceiptLine>& lines) {
  beginResetModel();
  lines_ = lines;
  endResetModel();
}

void PhotoLinesModel::append(const PhotoReceiptLine& line) {
  beginInsertRows({}, lines_.size(), lines_.size());
  lines_.append(line);
  endInsertRows();
}

void PhotoLinesModel::removeAt(int row) {
  if (row < 0 || row >= lines_.size()) return;
  beginRemoveRows({}, row, row);
  lines_.removeAt(row);
  endRemoveRows();
}

double PhotoLinesModel::total() const {
  double sum = 0;
  for (const PhotoReceiptLine& l : lines_) sum += l.total();
  return sum;
}

int PhotoLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lines_.size(); }
int PhotoLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PhotoLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  const PhotoReceiptLine& l = lines_.at(index.row());
  if (role == Qt::TextAlignmentRole)
    return index.column() >= Count && index.column() != Unit ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Code: return QString::number(l.kalaid);
    case Name: return l.kala;
    case Type: return l.bw;
    case Size: return QStringLiteral("\u2066") + l.andazeh + QStringLiteral("\u2069");  // 3*4 reads as typed
    case Count: return photoAmountCell(l.tedad);
    case Unit: return l.vahed;
    case Joz: return photoAmountCell(l.joz);
    case Price: return photoAmountCell(l.ghymat);
    case Vat: return photoAmountCell(l.vatVal);
    case VatPercent: return photoAmountCell(l.vatPercent);
    case Total: return photoAmountCell(l.total());
    case Group: return l.gooroh;
    default: return {};
  }
}

QVariant PhotoLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Code: return receipttext::colCode();
    case Name: return receipttext::colName();
    case Type: return receipttext::colType();
    case Size: return receipttext::colSize();
    case Count: return receipttext::colCount();
    case Unit: return receipttext::colUnit();
    case Joz: return receipttext::colJoz();
    case Price: return receipttext::colPrice();
    case Vat: return receipttext::colVat();
    case VatPercent: return receipttext::colVatPercent();
    case Total: return receipttext::colTotal();
    case Group: return receipttext::colGroup();
    default: return {};
  }
}

void PhotoLinesModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  std::stable_sort(lines_.begin(), lines_.end(), [&](const PhotoReceiptLine& a, const PhotoReceiptLine& b) {
    auto key = [&](const PhotoReceiptLine& l) -> QVariant {
      switch (column) {
        case Code: return l.kalaid;
        case Count: return l.tedad;
        case Joz: return l.joz;
        case Price: return l.ghymat;
        case Vat: return l.vatVal;
        case VatPercent: return l.vatPercent;
        case Total: return l.total();
        default: return QVariant();
      }
    };
    if (column == Name) return order == Qt::AscendingOrder ? a.kala < b.kala : b.kala < a.kala;
    if (column == Type) return order == Qt::AscendingOrder ? a.bw < b.bw : b.bw < a.bw;
    if (column == Size) return order == Qt::AscendingOrder ? a.andazeh < b.andazeh : b.andazeh < a.andazeh;
    if (column == Unit) return order == Qt::AscendingOrder ? a.vahed < b.vahed : b.vahed < a.vahed;
    if (column == Group) return order == Qt::AscendingOrder ? a.gooroh < b.gooroh : b.gooroh < a.gooroh;
    const double x = key(a).toDouble(), y = key(b).toDouble();
    return order == Qt::AscendingOrder ? x < y : y < x;
  });
  endResetModel();
}

void PhotoGiftsModel::setGifts(const QList<PhotoGiftLine>& gifts) {
  beginResetModel();
  gifts_ = gifts;
  endResetModel();
}

void PhotoGiftsModel::append(const PhotoGiftLine& gift) {
  beginInsertRows({}, gifts_.size(), gifts_.size());
  gifts_.append(gift);
  endInsertRows();
}

void PhotoGiftsModel::removeAt(int row) {
  if (row < 0 || row >= gifts_.size()) return;
  beginRemoveRows({}, row, row);
  gifts_.removeAt(row);
  endRemoveRows();
}

double PhotoGiftsModel::total() const {
  double sum = 0;
  for (const PhotoGiftLine& g : gifts_) sum += g.total();
  return sum;
}

int PhotoGiftsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gifts_.size(); }
int PhotoGiftsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PhotoGiftsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= gifts_.size() || role != Qt::DisplayRole) return {};
  const PhotoGiftLine& g = gifts_.at(index.row());
  switch (index.column()) {
    case Name: return g.kala;
    case Count: return photoAmountCell(g.tedad);
    case Unit: return g.vahed;
    case Value: return photoAmountCell(g.ghymat);
    case LineValue: return photoAmountCell(g.total());
    case Description: return g.sharh;
    default: return {};
  }
}

QVariant PhotoGiftsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Name: return receipttext::colName();
    case Count: return receipttext::colCount();
    case Unit: return receipttext::colUnit();
    case Value: return receipttext::colAmount();
    case LineValue: return receipttext::colTotal();
    case Description: return receipttext::colDescription();
    default: return {};
  }
}
