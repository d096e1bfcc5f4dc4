/*
 * Turns the receipt lines and gifts held in memory into the cells and headings of two grids.
 * PhotoRowsModel owns the rows and announces their changes; the code here only reads them, except
 * sort(), which reorders the receipt lines in place. The Column enums tie the parts together: a
 * new column needs its case in data() and headerData(), and for the lines in sort() too.
 */
#include "photo/ui/receipt_line_models.h"

#include <algorithm>

#include "foundation/text/values.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

// Amounts reach the view as formatted text, so sort() compares the fields of the rows and not the
// cells.
QVariant photoAmountCell(double v) { return ltrNumberText(formatAmount(v)); }

}  // namespace

int PhotoLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PhotoLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const PhotoReceiptLine& l = rows_.at(index.row());
  // This leans on the enum order: Count and what follows, Group included, are aligned left, while
  // Unit and the four columns before Count keep the view's default.
  if (role == Qt::TextAlignmentRole)
    return index.column() >= Count && index.column() != Unit ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Code: return QString::number(l.kalaid);
    case Name: return l.kala;
    case Type: return l.bw;
    // The two marks are Unicode's left-to-right isolate and its end; without them right-to-left
    // text could show the numbers swapped. They exist only in the cell, not in the stored size.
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

// Reorders the stored rows themselves, so lines() returns the new order afterwards and row numbers
// taken earlier may point to other lines. The reset also makes attached views drop their
// selection.
void PhotoLinesModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  // Being stable, it keeps the earlier order among equal keys: sorting by name and then by type
  // leaves the names in order within each type. Descending swaps the operands instead of negating
  // the result, so equal rows still compare as equal.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const PhotoReceiptLine& a, const PhotoReceiptLine& b) {
    auto key = [&](const PhotoReceiptLine& l) -> QVariant {
      switch (column) {
        case Code: return l.kalaid;
        case Count: return l.tedad;
        case Joz: return l.joz;
        case Price: return l.ghymat;
        case Vat: return l.vatVal;
        case VatPercent: return l.vatPercent;
        case Total: return l.total();
        // An unknown column, such as -1, gives 0 for every row, so the order stays as it was.
        default: return QVariant();
      }
    };
    if (column == Name) return order == Qt::AscendingOrder ? a.kala < b.kala : b.kala < a.kala;
    if (column == Type) return order == Qt::AscendingOrder ? a.bw < b.bw : b.bw < a.bw;
    // Sizes compare as text, not by measure: "10*15" comes before "3*4".
    if (column == Size) return order == Qt::AscendingOrder ? a.andazeh < b.andazeh : b.andazeh < a.andazeh;
    if (column == Unit) return order == Qt::AscendingOrder ? a.vahed < b.vahed : b.vahed < a.vahed;
    if (column == Group) return order == Qt::AscendingOrder ? a.gooroh < b.gooroh : b.gooroh < a.gooroh;
    const double x = key(a).toDouble(), y = key(b).toDouble();
    return order == Qt::AscendingOrder ? x < y : y < x;
  });
  endResetModel();
}

int PhotoGiftsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Answers the display role only, so gift amounts get no alignment of their own, unlike those of
// the receipt lines.
QVariant PhotoGiftsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole) return {};
  const PhotoGiftLine& g = rows_.at(index.row());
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
