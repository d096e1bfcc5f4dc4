/*
 * Remembers the goods list's filter, turns it into one SELECT on `anbar`, holds the rows read for
 * a table view and finds a row from typed text. A filter is loaded from the settings database,
 * passed to buildGoodsQuery, and the resulting text and bound values go to GoodsListModel::fill.
 * The model keeps numbers in its rows and texts in a shared store the rows point into, and formats
 * a cell only when the view asks for it. Whether there are several warehouses is decided outside
 * the model and handed to fill; it changes the totals as well as how typed text is matched.
 */
#include "goods/goods_list.h"

#include <QColor>
#include <QSqlQuery>
#include <cmath>

#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/list_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/goods_texts.h"

namespace {

// Same order as goodsSortFieldCaptions: the index chosen there is saved and picks the column here.
// buildGoodsQuery also relies on `cod` being at index 3.
const char* const kSortColumns[] = {"anbarnum", "tedad", "saghf", "cod", "gooroh", "kala"};
// Same order as goodsTextFieldCaptions; moving an entry in one list alone would make the filter
// search another column than the one shown.
const char* const kTextColumns[] = {"gooroh", "kala", "vahed1", "vahed2"};
// Same order as goodsNumberFieldCaptions. `anbarnum` stands among the numbers here, but
// buildGoodsQuery compares it as text.
const char* const kNumberColumns[] = {"tedad", "joz", "saghf", "anbarnum", "ghymat", "ghymatf", "cod"};
// Shown to the user by goodsOperators and put into the SQL as they stand, so each entry must be a
// valid SQL operator. Saved filters hold the index, so a new one belongs at the end.
const char* const kOperators[] = {"<", "<=", "<>", "=", ">", ">="};

const QString kGroup = QStringLiteral("anbar");

bool prefBool(Database& prefDb, int n) { return readPrefBool(prefDb, kGroup, n); }
int prefInt(Database& prefDb, int n) { return readPrefInt(prefDb, kGroup, n); }

}  // namespace

QStringList goodsSortFieldCaptions() {
  return {gtext::bookWarehouse(), gtext::colCount(), gtext::colSaghf(), gtext::colCode(), gtext::colGroup(),
          gtext::fieldName()};
}
// Index 1 is what buildGoodsQuery takes as descending; any other value sorts ascending.
QStringList goodsSortDirectionCaptions() { return {gtext::ascending(), gtext::descending()}; }
QStringList goodsTextFieldCaptions() {
  return {gtext::colGroup(), gtext::fieldName(), gtext::colUnit(), gtext::colUnit2()};
}
// Index 1 is what buildGoodsQuery turns into NOT.
QStringList goodsLikeCaptions() { return {gtext::likeWord(), gtext::notLike()}; }
QStringList goodsOperators() {
  QStringList ops;
  for (const char* op : kOperators) ops << QString::fromLatin1(op);
  return ops;
}
QStringList goodsNumberFieldCaptions() {
  return {gtext::colCount(), gtext::colJoz(), gtext::colSaghf(), gtext::fieldWarehouseNo(), gtext::fieldBuyPrice(),
          gtext::fieldSalePrice(), gtext::colCode()};
}

// The numbers 0 to 16 are the positions of the values in saveGoodsFilter's list; both must change
// together, or old settings are read into the wrong fields.
GoodsFilterChoices loadGoodsFilter(Database& prefDb) {
  GoodsFilterChoices c;
  c.sortField = prefInt(prefDb, 0);
  c.sortDirection = prefInt(prefDb, 1);
  c.groupOn = prefBool(prefDb, 2);
  c.group = readPref(prefDb, kGroup, 3);
  c.autoShow = prefBool(prefDb, 4);
  c.advancedOpen = prefBool(prefDb, 5);
  c.textField = prefInt(prefDb, 6);
  c.likeIndex = prefInt(prefDb, 7);
  c.pattern = readPref(prefDb, kGroup, 8);
  c.operatorIndex = prefInt(prefDb, 9);
  c.compareValue = readPref(prefDb, kGroup, 10);
  c.warehouseOn = prefBool(prefDb, 11);
  c.warehouse = readPref(prefDb, kGroup, 12);
  c.numberField = prefInt(prefDb, 13);
  c.reorder = prefBool(prefDb, 14);
  c.available = prefBool(prefDb, 15);
  c.zero = prefBool(prefDb, 16);
  // A missing record reads "0": an unticked box has no text to keep.
  if (!c.groupOn && c.group == QLatin1String("0")) c.group.clear();
  if (!c.warehouseOn && c.warehouse == QLatin1String("0")) c.warehouse.clear();
  // With the advanced part open a "0" may have been typed, so it is kept; with it closed it is
  // taken for a missing record.
  if (c.pattern == QLatin1String("0") && !c.advancedOpen) c.pattern.clear();
  if (c.compareValue == QLatin1String("0") && !c.advancedOpen) c.compareValue.clear();
  return c;
}

void saveGoodsFilter(Database& prefDb, const GoodsFilterChoices& c) {
  auto b = [](bool v) { return settingBoolText(v); };
  auto i = [](int v) { return QString::number(v); };
  // The position in this list is the record number loadGoodsFilter reads, for example c.warehouse
  // at 12. New values go at the end.
  const QStringList values = {i(c.sortField),  i(c.sortDirection), b(c.groupOn),      c.group,
                              b(c.autoShow),   b(c.advancedOpen),  i(c.textField),    i(c.likeIndex),
                              c.pattern,       i(c.operatorIndex), c.compareValue,    b(c.warehouseOn),
                              c.warehouse,     i(c.numberField),   b(c.reorder),      b(c.available),
                              b(c.zero)};
  writePrefGroup(prefDb, kGroup, values);
}

// Joins the chosen conditions with AND. What the user typed goes into `values`, in the order of
// the question marks; column names and operators cannot be bound, so they come from the fixed
// tables by index. With `available` on and warehouse "2" the result ends in "WHERE tedad>0 AND
// anbarnum=? ORDER BY ..." with "2" bound. Throws AppError when the compared value is not a
// number.
GoodsQuery buildGoodsQuery(Database& db, const GoodsFilterChoices& c) {
  GoodsQuery q;
  QStringList where;
  if (c.reorder) where << QStringLiteral("tedad<=saghf");
  if (c.available) where << QStringLiteral("tedad>0");
  if (c.zero) where << QStringLiteral("tedad<=0");
  if (c.groupOn) {
    where << QStringLiteral("gooroh=?");
    q.values << c.group;
  }
  if (c.warehouseOn) {
    where << QStringLiteral("anbarnum=?");
    q.values << c.warehouse;
  }
  if (c.advancedOpen) {
    if (!c.pattern.isEmpty()) {
      // The user's own pattern: "%" and "_" are wildcards here, as the
      // dialog's help says, and nothing else is special (a backslash is a
      // backslash); the pattern is still only a bound value.
      where << pickFixed(kTextColumns, c.textField) + (c.likeIndex == 1 ? QStringLiteral(" NOT ") : QStringLiteral(" ")) +
                   db.dialect().like();
      q.values << userPattern(c.pattern);
    }
    if (!c.compareValue.isEmpty()) {
      const QString column = pickFixed(kNumberColumns, c.numberField);
      where << column + pickFixed(kOperators, c.operatorIndex) + QStringLiteral("?");
      // Warehouse names need not be numbers, so this value skips toFloat and only has its digits
      // made Latin.
      if (column == QLatin1String("anbarnum")) {
        q.values << latinDigits(c.compareValue.trimmed());
      } else {
        try {
          q.values << toFloat(c.compareValue.trimmed());
        } catch (const ConversionError&) {
          throw AppError(digitConversionErrorText());
        }
      }
    }
  }
  q.sql = QStringLiteral("SELECT cod, kala, tedad, ghymat, ghymatf, joz, saghf, p2, p3, p4, vahed1, vahed2, gooroh, "
                         "anbarnum, barcode FROM anbar");
  if (!where.isEmpty()) q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // The code breaks ties, so both engines list equal keys alike.
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  q.sql += QStringLiteral(" ORDER BY ") + pickFixed(kSortColumns, c.sortField) + dir;
  // Index 3 already sorts by `cod`, which needs no second key. Sorting by name downwards gives
  // "ORDER BY kala DESC, cod DESC".
  if (c.sortField != 3) q.sql += QStringLiteral(", cod") + dir;
  return q;
}

// Two different values are enough to answer, so the query stops at two.
bool hasSeveralWarehouses(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar LIMIT 2"));
  int n = 0;
  while (q.next()) ++n;
  return n >= 2;
}

// In the order of the model's columns: headerData indexes this list by section, so it needs at
// least kGoodsColumnCount entries.
QStringList goodsColumnCaptions() {
  return {QString(),          gtext::saleTotal(), gtext::buyTotal(),   gtext::colSale(),   gtext::colBuy(),
          gtext::colGroup(),  gtext::colSaghf(),  gtext::colJoz(),     gtext::colUnit2(),  gtext::colUnit(),
          gtext::bookWarehouse(), gtext::colCode(), gtext::colCount(), gtext::colName(),   gtext::colNumber(),
          gtext::colBarcode(), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")};
}

// One width per entry of goodsColumnCaptions, by position: the 190 belongs to the name, the 70 to
// the group.
QList<int> goodsDefaultColumnWidths() { return {0, 0, 0, 0, 0, 70, 35, 35, 50, 50, 35, 35, 50, 190, 40, 1, 0, 0, 0}; }

GoodsListModel::GoodsListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows and texts are emptied together, because the rows hold references into `texts_`.
void GoodsListModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  saleTotal_ = buyTotal_ = 0;
  endResetModel();
}

// Replaces the whole content and adds up the totals while reading. `step` runs after every 256th
// row with the count so far (256, 512, ...); when it returns false the reading stops, and the rows
// read until then stay, with totals that cover just them. The query runs before the reset begins,
// so an exception from it leaves the old rows in place.
void GoodsListModel::fill(Database& db, const GoodsQuery& query, bool severalWarehouses,
                          const std::function<bool(int)>& step) {
  QSqlQuery q = db.query(query.sql, query.values);
  beginResetModel();
  rows_.clear();
  texts_.clear();
  // Set before the loop, since saleValue and buyValue read it for each row's share of the totals.
  several_ = severalWarehouses;
  saleTotal_ = buyTotal_ = 0;
  while (q.next()) {
    StoredRow r;
    r.cod = q.value(0).toLongLong();
    r.kala = texts_.add(q.value(1));
    r.tedad = q.value(2).toDouble();
    r.ghymat = q.value(3).toDouble();
    r.ghymatf = q.value(4).toDouble();
    r.joz = q.value(5).toDouble();
    r.saghf = q.value(6).toDouble();
    r.p2 = q.value(7).toDouble();
    r.p3 = q.value(8).toDouble();
    r.p4 = q.value(9).toDouble();
    r.vahed1 = texts_.add(q.value(10));
    r.vahed2 = texts_.add(q.value(11));
    r.gooroh = texts_.add(q.value(12));
    r.anbarnum = texts_.add(q.value(13));
    r.barcode = texts_.add(q.value(14));
    // Worked out once here, so that colourKind need not look at the group's text each time a cell
    // is painted.
    r.nonStock = isNonStockGroup(texts_.view(r.gooroh));
    // Must come before the totals, which read the row back from `rows_` by its index.
    rows_.push_back(r);
    const int i = static_cast<int>(rows_.size()) - 1;
    saleTotal_ += saleValue(i);
    buyTotal_ += buyValue(i);
    if (step && (i & 255) == 255 && !step(i + 1)) break;
  }
  endResetModel();
}

// Builds a row with texts of its own from the compact one. The index is not checked: it must be
// from 0 to rowCount() - 1.
GoodsRow GoodsListModel::row(int i) const {
  const StoredRow& s = rows_[i];
  GoodsRow r;
  r.cod = s.cod;
  r.kala = texts_.text(s.kala);
  r.tedad = s.tedad;
  r.ghymat = s.ghymat;
  r.ghymatf = s.ghymatf;
  r.joz = s.joz;
  r.saghf = s.saghf;
  r.p2 = s.p2;
  r.p3 = s.p3;
  r.p4 = s.p4;
  r.vahed1 = texts_.text(s.vahed1);
  r.vahed2 = texts_.text(s.vahed2);
  r.gooroh = texts_.text(s.gooroh);
  r.anbarnum = texts_.text(s.anbarnum);
  r.barcode = texts_.text(s.barcode);
  return r;
}

// With one warehouse a negative stock counts as nothing; with several it keeps its sign and lowers
// the total. A price of 500 and a stock of -3 give 0 or -1500.
double GoodsListModel::saleValue(int i) const {
  const StoredRow& r = rows_[i];
  const double v = r.ghymatf * r.tedad;
  return !several_ && v < 0 ? 0 : v;
}

double GoodsListModel::buyValue(int i) const {
  const StoredRow& r = rows_[i];
  const double v = r.ghymat * r.tedad;
  return !several_ && v < 0 ? 0 : v;
}

QString GoodsListModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kColSaleValue: return formatAmount(saleValue(i));
    case kColBuyValue: return formatAmount(buyValue(i));
    case kColSale: return formatAmount(r.ghymatf);
    case kColBuy: return formatAmount(r.ghymat);
    case kColGroup: return texts_.text(r.gooroh);
    case kColSaghf: return goods::numberText(r.saghf);
    case kColJoz: return goods::numberText(r.joz);
    case kColUnit2: {
      const QString unit = texts_.text(r.vahed2);
      if (unit.isEmpty()) return unit;
      // A ratio of 0 gives no count of second units; the unit shows alone.
      if (r.joz == 0) return unit;
      // Whole second units only, cut towards zero: a stock of 30 with a ratio of 12 shows 2 after
      // the unit's name, and -30 shows -2.
      return unit + QLatin1Char(' ') + goods::numberText(std::trunc(r.tedad / r.joz));
    }
    case kColUnit: return texts_.text(r.vahed1);
    case kColWarehouse: return texts_.text(r.anbarnum);
    case kColCode: return QString::number(r.cod);
    case kColCount: return goods::numberText(r.tedad);
    case kColName: return texts_.text(r.kala);
    case kColNumber: return QString::number(i + 1);
    case kColBarcode: return texts_.text(r.barcode);
    case kColP2: return formatAmount(r.p2);
    case kColP3: return formatAmount(r.p3);
    case kColP4: return formatAmount(r.p4);
    default: return QString();
  }
}

// The order matters: a group without stock gets 1 whatever its count. Then 2 is a stock from 0 up
// to and including the reorder level, so 5 with a level of 5 is 2, as is 0 with a level of 0. A
// stock below zero is 3, the rest 0. data() turns these into background colours.
int GoodsListModel::colourKind(int i) const {
  const StoredRow& r = rows_[i];
  if (r.nonStock) return 1;
  if (r.tedad >= 0 && r.tedad <= r.saghf) return 2;
  if (r.tedad < 0) return 3;
  return 0;
}

int GoodsListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GoodsListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kGoodsColumnCount; }

QVariant GoodsListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // The code identifies the row whatever the sort order, which its position does not.
  if (role == kListRowKeyRole) return rows_[index.row()].cod;
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::BackgroundRole) {
    switch (colourKind(index.row())) {
      case 1: return QColor(183, 183, 255);
      case 2: return QColor(255, 255, 151);
      case 3: return QColor(255, 130, 130);
      default: return QVariant();
    }
  }
  // A range test: a column placed between these two would be aligned left as well.
  if (role == Qt::TextAlignmentRole && index.column() >= kColSaleValue && index.column() <= kColBuy)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant GoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kGoodsColumnCount)
    return goodsColumnCaptions().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Returns the first row that matches, or -1 for empty text or no match. A code matches in both
// modes. A name alone matches only with one warehouse; with several, the text is split into name
// and warehouse unless it is all digits, which can then only be a code.
int findGoodsRow(const GoodsListModel& model, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return -1;
  const bool several = model.severalWarehouses();
  QString name;
  QString warehouse;
  bool split = false;
  if (several && !isDigits(text)) {
    splitArticleInWarehouse(text, &name, &warehouse);
    split = true;
  }
  const QString code = latinDigits(text);
  for (int i = 0; i < model.rowCount(); ++i) {
    const QStringView kala = model.name(i);
    if (!several && kala == text) return i;
    // Compared as text after the digits are made Latin: "۱۲" finds code 12, but "012" does not.
    if (QString::number(model.code(i)) == code) return i;
    if (split && kala == name && model.warehouse(i).compare(warehouse, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// Gives the text in the form findGoodsRow expects for the same `severalWarehouses`; with several,
// the name alone would not be matched there.
QString goodsSearchEntry(const GoodsRow& row, bool severalWarehouses) {
  return severalWarehouses ? articleInWarehouse(row.kala, row.anbarnum) : row.kala;
}
