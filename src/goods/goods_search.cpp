/*
 * Keeps the goods rows in memory and answers the picker's typing and sorting without going back to
 * the database. load() reads each row together with a case-folded copy at the same index;
 * applyFilter() then fills visible_ with indexes into those rows, and the table model reads
 * through visible_. setSearchText() and sort() leave the rows as they are and only rework that
 * index list, so open() must come first for them to have rows to work on. The search text and the
 * sort column outlive close(), so a set opened again comes back filtered and sorted as before.
 */
#include "goods/goods_search.h"

#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

#include "foundation/db/database.h"
#include "foundation/grid_utils.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/goods_texts.h"

namespace {
// Keeps a typed text from matching across two columns: group "ab" beside warehouse "cd" must not
// be found by "bc".
const QChar kSeparator(0x1F);
}

GoodsSearchSet::GoodsSearchSet(QObject* parent) : QAbstractTableModel(parent) {}

GoodsSearchSet& GoodsSearchSet::shared() {
  static GoodsSearchSet set;
  return set;
}

void GoodsSearchSet::open(Database& db) {
  db_ = &db;
  connection_ = db.connectionName();
  load();
}

bool GoodsSearchSet::isOpen() const { return db_ && QSqlDatabase::contains(connection_); }

bool GoodsSearchSet::isOpenOn(const Database& db) const {
  return isOpen() && connection_ == db.connectionName();
}

void GoodsSearchSet::reopen() {
  if (isOpen())
    load();
  else if (db_)
    close();
}

void GoodsSearchSet::close() {
  beginResetModel();
  db_ = nullptr;
  connection_.clear();
  rows_.clear();
  folded_.clear();
  visible_.clear();
  endResetModel();
}

void GoodsSearchSet::load() {
  QSqlQuery q = db_->query(articleRowSelect() + QStringLiteral("ORDER BY kala, cod"));
  std::vector<ArticleRow> rows;
  std::vector<Folded> folded;
  while (q.next()) {
    ArticleRow r = readArticleRow(q);
    Folded f;
    f.name = r.kala.toCaseFolded();
    f.others = (r.gooroh + kSeparator + r.anbarnum + kSeparator + r.barcode + kSeparator + r.userCode).toCaseFolded();
    // The order here is free, since matches() only asks whether one of the seven equals the typed
    // number. The code becomes a double to share that comparison, which is exact up to 2^53.
    const double numbers[7] = {static_cast<double>(r.cod), r.ghymatf, r.tedad, r.joz, r.p2, r.p3, r.p4};
    std::copy(numbers, numbers + 7, f.numbers);
    rows.push_back(std::move(r));
    folded.push_back(std::move(f));
  }
  beginResetModel();
  rows_ = std::move(rows);
  folded_ = std::move(folded);
  endResetModel();
  applyFilter(false);
}

void GoodsSearchSet::setSearchText(const QString& text) {
  const QString t = latinDigits(text);
  const QString foldedNew = t.toCaseFolded();
  // A longer text keeps a subset of the rows: every word and the whole text
  // still hold what the shorter one held. A digits-only text can also match a
  // number exactly, which the shorter text did not, so it scans every row.
  const bool numeric = isDigits(t) && t.size() < 10;
  const bool narrow = !foldedText_.isEmpty() && foldedNew.startsWith(foldedText_) && !numeric;
  text_ = t;
  foldedText_ = foldedNew;
  applyFilter(narrow);
}

bool GoodsSearchSet::matches(size_t row, const QStringList& words, const QString& whole, bool numeric,
                             double number) const {
  const Folded& f = folded_[row];
  // Without this test a text of spaces only would leave `all` true and match every row.
  if (!words.isEmpty()) {
    bool all = true;
    for (const QString& w : words)
      if (!f.name.contains(w)) {
        all = false;
        break;
      }
    if (all) return true;
  }
  if (f.others.contains(whole)) return true;
  // Fewer than ten digits are exact in a double, so == can be used: 150 finds a price of 150 but
  // not one of 150.5.
  if (numeric)
    for (double v : f.numbers)
      if (v == number) return true;
  return false;
}

void GoodsSearchSet::applyFilter(bool narrow) {
  beginResetModel();
  if (foldedText_.isEmpty()) {
    visible_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) visible_[i] = i;
  } else {
    const QStringList words = foldedText_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool numeric = isDigits(text_) && text_.size() < 10;
    const double number = numeric ? text_.toDouble() : 0;
    std::vector<size_t> next;
    if (narrow) {
      for (size_t i : visible_)
        if (matches(i, words, foldedText_, numeric, number)) next.push_back(i);
    } else {
      for (size_t i = 0; i < rows_.size(); ++i)
        if (matches(i, words, foldedText_, numeric, number)) next.push_back(i);
    }
    visible_ = std::move(next);
  }
  // A narrowed list is picked out of visible_ in its present order and so is still sorted. A full
  // scan starts again from the order of the query and needs the sort once more.
  if (!narrow) applySort();
  endResetModel();
}

void GoodsSearchSet::applySort() {
  if (sortColumn_ < 0) return;
  const int column = sortColumn_;
  const bool desc = sortOrder_ == Qt::DescendingOrder;
  // Codes and amounts are compared as numbers, so 9 comes before 10, although data() shows them as
  // text.
  auto key = [this, column](size_t i) -> QVariant {
    const ArticleRow& r = rows_[i];
    switch (column) {
      case kSrchCod: return r.cod;
      case kSrchKala: return r.kala;
      case kSrchSale: return r.ghymatf;
      case kSrchStock: return r.tedad;
      case kSrchJoz: return r.joz;
      case kSrchGroup: return r.gooroh;
      case kSrchWarehouse: return r.anbarnum;
      case kSrchBarcode: return r.barcode;
      case kSrchP2: return r.p2;
      case kSrchP3: return r.p3;
      case kSrchP4: return r.p4;
      default: return r.userCode;
    }
  };
  // Rows that compare equal keep the order they had: name order after a full scan, the previous
  // sort's order when sort() runs on a sorted list. Equal values must give false both ways, so
  // descending asks for Greater instead of negating Less.
  std::stable_sort(visible_.begin(), visible_.end(), [&](size_t a, size_t b) {
    const QVariant ka = key(a);
    const QVariant kb = key(b);
    const auto c = QVariant::compare(ka, kb);
    return desc ? c == QPartialOrdering::Greater : c == QPartialOrdering::Less;
  });
}

void GoodsSearchSet::sort(int column, Qt::SortOrder order) {
  // A column of -1 is ignored too, so a sort once chosen can be replaced but not taken back here.
  if (column < 0 || column >= kGoodsSearchColumnCount) return;
  sortColumn_ = column;
  sortOrder_ = order;
  beginResetModel();
  applySort();
  endResetModel();
}

int GoodsSearchSet::stockColour(int i) const {
  const ArticleRow& r = visibleRow(i);
  // Tested first, so a row of a non-stock group with stock 0 gets 1 and not 2.
  if (isNonStockGroup(r.gooroh)) return 1;
  return r.tedad <= 0 ? 2 : 0;
}

int GoodsSearchSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : visibleCount(); }

int GoodsSearchSet::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGoodsSearchColumnCount;
}

QVariant GoodsSearchSet::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= visibleCount()) return QVariant();
  const ArticleRow& r = visibleRow(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kSrchCod: return QString::number(r.cod);
      case kSrchKala: return r.kala;
      case kSrchSale: return formatAmount(r.ghymatf);
      case kSrchStock: return goods::numberText(r.tedad);
      case kSrchJoz: return goods::numberText(r.joz);
      case kSrchGroup: return r.gooroh;
      case kSrchWarehouse: return r.anbarnum;
      case kSrchBarcode: return r.barcode;
      case kSrchP2: return formatAmount(r.p2);
      case kSrchP3: return formatAmount(r.p3);
      case kSrchP4: return formatAmount(r.p4);
      case kSrchUserCode: return r.userCode;
      default: return QVariant();
    }
  }
  if (role == Qt::BackgroundRole && index.column() == kSrchStock) {
    switch (stockColour(index.row())) {
      case 1: return QColor(209, 174, 139);
      case 2: return QColor(Qt::red);
      default: return QVariant();
    }
  }
  return QVariant();
}

QVariant GoodsSearchSet::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kGoodsSearchColumnCount)
    return goodsSearchCaptions().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// The order and the count must follow GoodsSearchColumn, because headerData() takes the caption by
// column number. A caption left out would shift the later ones and put the last column past the
// end of the list.
QStringList goodsSearchCaptions() {
  return {gtext::pickCode(),      gtext::pickName(),  gtext::colSale(),   gtext::pickStock(),
          gtext::colJoz(),        gtext::colGroup(),  gtext::pickWarehouse(), gtext::pickBarcode(),
          gtext::pickSale2(),     gtext::pickSale3(), gtext::pickSale4(), gtext::pickUserCode()};
}
