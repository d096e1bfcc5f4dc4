/*
 * Turns the filter dialog's choices into a select with bound values, runs it, and keeps the result
 * as a table model with running totals. fillInvoiceLines is the main path: it builds the query,
 * empties the model and appends the rows, each read by position, stored and added to the totals in
 * one pass. Texts go to a shared store and the lines keep references to them, so the two are
 * cleared together. Cells, profits and footers are then worked out from the stored lines without
 * another query. The column lists, the select heads and the readers depend on each other's order
 * and must change together.
 */
#include "invoicing/invoice_line_list.h"

#include <QSqlQuery>

#include "books/action_rules.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_texts.h"

namespace {

const QString kLineListGroup = QStringLiteral("kalalist");
// The dialog's sort field is an index into this list, so the order here must match the order of
// the dialog's items. Column names cannot be bound as values, which is why they come from fixed
// lists.
const char* const kLineSortColumns[] = {"anbarnum", "tarikh", "mrowid", "tedad", "faknum",
                                    "esm",      "kala",   "kind",   "vahed"};
const char* const kTextColumns[] = {"esm", "kala", "vahed"};
const char* const kValueColumns[] = {"tarikh", "tedad", "joz", "anbarnum", "faknum", "ghymat", "ghymat_2"};
// The index of "anbarnum" in kValueColumns; it must move with that entry, because the warehouse is
// compared as text and not as a number.
constexpr int kValueFieldWarehouse = 3;
// readPlain takes these 22 columns by position, 0 for fakcode up to 21 for mrowid, so a column
// added in the middle shifts the reads after it.
const QString kPlainColumns = QStringLiteral(
    "fakcode,kind,esm,anbarnum,kala,vahed,rowDesc,gooroh,tarikh,faknum,kalacode,tedad,joz,ghymat,ghymat_2,"
    "rowDiscount,rowWage,rowWagePercent,VATPercentL,VATIncludedL,VATVal,mrowid");
// The sums follow the group keys in the order buy, sale, quantity, discount. Both readGroup and
// the numbered sort columns in orderOf count on that order.
const QString kSums =
    QStringLiteral("sum(ghymat*tedad),sum(ghymat_2*tedad),sum(tedad*joz),sum(rowDiscount) as srowdis");

// Record numbers inside the settings group, a flag followed by its value. Saved filters are found
// by these numbers, so renumbering would make old settings read as other choices.
enum LineListRecord {
  kGroupOn = 22,
  kGroupIndex = 23,
  kGoodsOn = 24,
  kGoods = 25,
  kPersonOn = 26,
  kPerson = 27,
  kPersonGroupOn = 28,
  kPersonGroup = 29,
  kGoodsGroupOn = 30,
  kGoodsGroup = 31,
  kWarehouseOn = 32,
  kWarehouse = 33,
};

// The select's head and its group keys by view.
QString headOf(InvoiceLineView view, const QString& table) {
  switch (view) {
    case InvoiceLineView::ByWarehouse:
      return QStringLiteral("SELECT kind,anbarnum,") + kSums + QStringLiteral(" FROM ") + table;
    case InvoiceLineView::ByPersonAndGoods:
      return QStringLiteral("SELECT kind,esm,kala,") + kSums + QStringLiteral(" FROM ") + table;
    case InvoiceLineView::ByGoods:
      return QStringLiteral("SELECT kind,kala,") + kSums + QStringLiteral(" FROM ") + table;
    case InvoiceLineView::Plain:
      break;
  }
  return QStringLiteral("SELECT ") + kPlainColumns + QStringLiteral(" FROM ") + table;
}

// The kind is part of each grouping, so sales and returns of the same goods stay on separate
// lines. The totals need this, since the kind decides a discount's sign and whether units count as
// in or out.
QString groupByOf(InvoiceLineView view) {
  switch (view) {
    case InvoiceLineView::ByWarehouse: return QStringLiteral(" group by kind,anbarnum");
    case InvoiceLineView::ByPersonAndGoods: return QStringLiteral(" group by kind,esm,kala");
    case InvoiceLineView::ByGoods: return QStringLiteral(" group by kind,kala");
    case InvoiceLineView::Plain: break;
  }
  return QString();
}

// Groups by their quantity sum, largest first, then by their name in the
// chosen direction (and the kind, so that equal sums keep one order); rows
// by the sort field, then in the order they were entered.
QString orderOf(const InvoiceLineChoices& c) {
  const QString dir = c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc");
  // The number is the place of the quantity sum in the select. With one key after the kind it is
  // column 5 (kind, key, buy, sale, quantity); person and goods are two keys, which makes it 6.
  switch (c.view()) {
    case InvoiceLineView::ByWarehouse: return QStringLiteral(" order by 5 desc, anbarnum") + dir + QStringLiteral(", kind");
    case InvoiceLineView::ByPersonAndGoods:
      return QStringLiteral(" order by 6 desc, esm") + dir + QStringLiteral(", kala") + dir + QStringLiteral(", kind");
    case InvoiceLineView::ByGoods: return QStringLiteral(" order by 5 desc, kala") + dir + QStringLiteral(", kind");
    case InvoiceLineView::Plain: break;
  }
  const QString column = pickFixed(kLineSortColumns, c.sortField);
  // Rows with equal sort values fall back to mrowid, so the order stays the same from one fill to
  // the next. When mrowid is itself the sort column, a second mention would add nothing.
  return QStringLiteral(" order by ") + column + dir +
         (column == QLatin1String("mrowid") ? QString() : QStringLiteral(", mrowid asc"));
}

// Builds the select for one table. The conditions must come before the grouping and the order, and
// each condition adds its values along with its placeholders, so the bound list stays in the order
// of the question marks.
SqlFilter lineSelect(const InvoiceLineChoices& c, const QString& table) {
  const InvoiceLineView view = c.view();
  SqlFilter f(headOf(view, table));
  f.appendWhere(QStringLiteral("fakcode<>-1"));
  if (!c.showVat) f.appendWhere(QStringLiteral("kala<>?"), {words::articleVat()});
  appendFilterBasics(f, c);
  // The goods item may carry its warehouse after the name, so the name alone is compared with
  // kala. The warehouse restricts the rows through its own choice below.
  if (c.goodsOn) f.appendWhereEquals(QStringLiteral("kala"), goodsNameOfItem(c.goods));
  if (c.goodsGroupOn) f.appendWhereEquals(QStringLiteral("gooroh"), c.goodsGroup);
  if (c.warehouseOn) f.appendWhereEquals(QStringLiteral("anbarnum"), c.warehouse);
  if (c.personOn) f.appendWhereEquals(QStringLiteral("esm"), c.person);
  // The invoice rows are matched by the person's name, so the group is resolved through the names
  // that mashkhas lists under it.
  if (c.personGroupOn)
    f.appendWhere(QStringLiteral("esm in (select esm from mashkhas where gooroh=?)"), {c.personGroup});
  // Pattern and value conditions count while the advanced part is open; closing it leaves their
  // texts in the choices but out of the select.
  if (c.advancedOpen) {
    if (!c.pattern.isEmpty()) f.appendWhereLike(pickFixed(kTextColumns, c.textField), c.pattern, c.likeIndex == 1);
    if (hasFilterValue(c)) {
      const QString op = filterOperator(c.operatorIndex);
      const QString column = pickFixed(kValueColumns, c.valueField);
      // A date goes through its own comparison, a warehouse is bound as trimmed text, and the
      // other fields are bound as numbers, where unreadable digits raise an error before any query
      // runs.
      if (c.comparesDate())
        appendDateComparison(f, column, op, c.valueText);
      else if (c.valueField == kValueFieldWarehouse)
        f.appendWhere(column + op + QLatin1Char('?'), {c.valueText.trimmed()});
      else
        f.appendWhere(column + op + QLatin1Char('?'), {filterNumber(c.valueText)});
    }
  }
  f.appendText(groupByOf(view));
  f.appendText(orderOf(c));
  return f;
}

QString dash() { return QStringLiteral("-"); }

}  // namespace

InvoiceLineView InvoiceLineChoices::view() const {
  // The group index has no effect while grouping is off. Index 0 and any index outside the list
  // give the warehouse view.
  if (!groupOn) return InvoiceLineView::Plain;
  switch (groupIndex) {
    case 1: return InvoiceLineView::ByPersonAndGoods;
    case 2: return InvoiceLineView::ByGoods;
    default: return InvoiceLineView::ByWarehouse;
  }
}

// Reads the same record numbers that saveInvoiceLineFilter writes, so a new stored choice needs a
// line in both functions. Each text is asked for together with its flag.
InvoiceLineChoices loadInvoiceLineFilter(Database& prefDb) {
  const PrefGroup g(prefDb, kLineListGroup);
  InvoiceLineChoices c;
  loadFilterBasics(g, c, todayShamsi());
  c.groupOn = g.flag(kGroupOn);
  c.groupIndex = g.index(kGroupIndex);
  c.goodsOn = g.flag(kGoodsOn);
  c.goods = g.textIf(kGoods, c.goodsOn);
  c.personOn = g.flag(kPersonOn);
  c.person = g.textIf(kPerson, c.personOn);
  c.personGroupOn = g.flag(kPersonGroupOn);
  c.personGroup = g.textIf(kPersonGroup, c.personGroupOn);
  c.goodsGroupOn = g.flag(kGoodsGroupOn);
  c.goodsGroup = g.textIf(kGoodsGroup, c.goodsGroupOn);
  c.warehouseOn = g.flag(kWarehouseOn);
  c.warehouse = g.textIf(kWarehouse, c.warehouseOn);
  return c;
}

void saveInvoiceLineFilter(Database& prefDb, const InvoiceLineChoices& c) {
  PrefGroup g(prefDb, kLineListGroup);
  saveFilterBasics(g, c);
  g.setFlag(kGroupOn, c.groupOn);
  g.setIndex(kGroupIndex, c.groupIndex);
  g.setFlag(kGoodsOn, c.goodsOn);
  g.setText(kGoods, c.goods);
  g.setFlag(kPersonOn, c.personOn);
  g.setText(kPerson, c.person);
  g.setFlag(kPersonGroupOn, c.personGroupOn);
  g.setText(kPersonGroup, c.personGroup);
  g.setFlag(kGoodsGroupOn, c.goodsGroupOn);
  g.setText(kGoodsGroup, c.goodsGroup);
  g.setFlag(kWarehouseOn, c.warehouseOn);
  g.setText(kWarehouse, c.warehouse);
}

bool invoiceLineAutoShow(Database& prefDb) { return listFilterShowsFirst(prefDb, kLineListGroup, kFilterAutoShowRecord); }

QString goodsNameOfItem(const QString& item) {
  // Cutting at the last "-" keeps a hyphen inside the name: "A-4-انبار2" gives "A-4". Without a
  // "-" the index is -1 and the whole text is returned.
  const int at = static_cast<int>(item.lastIndexOf(QLatin1Char('-')));
  return at < 0 ? item : item.left(at);
}

InvoiceLineQuery buildInvoiceLineQuery(const InvoiceLineChoices& c, InvoiceLineTarget target) {
  // The archive window reads bfaktorl alone, whatever the archive option says.
  if (target == InvoiceLineTarget::Archive) {
    const SqlFilter f = lineSelect(c, QStringLiteral("bfaktorl"));
    return {f.sql(), f.values()};
  }
  const SqlFilter live = lineSelect(c, QStringLiteral("faktorl"));
  if (!c.archive) return {live.sql(), live.values()};
  // The archived part's order orders the whole union; UNION ALL keeps equal
  // lines of the two tables apart.
  const SqlFilter archived = lineSelect(c, QStringLiteral("bfaktorl"));
  // A union takes one ORDER BY at its end, so the live part gives up its own. Both parts hold the
  // same placeholders, so the values are bound twice, first the live part's and then the archived
  // part's.
  return {removeOrderBy(live.sql()) + QStringLiteral(" union all ") + archived.sql(), live.values() + archived.values()};
}

QList<int> invoiceLineDefaultWidths() {
  // One width for each InvoiceLineColumn in the order of that enum, 23 in all; the 150, for
  // example, belongs to the article, column 12. A new column needs its width at the same place.
  return {0, 80, 0, 80, 80, 120, 0, 0, 46, 45, 0, 65, 150, 50, 50, 85, 0, 0, 0, 0, 0, 0, 0};
}

int rowDiscountSign(QStringView kind) {
  if (kind == words::invoiceSale()) return 1;
  if (kind == words::invoiceSalesReturn()) return -1;
  return 0;
}

// Groups are left out because their buy value is a sum and not a price. readPlain applies the same
// test to the stored line, so the two must stay alike.
bool LineListEntry::zeroBuyPrice() const { return !group && buy <= 0 && !isNonStockGroup(goodsGroup); }

void InvoiceLineTotals::add(const LineListEntry& l) {
  add(l.group, l.kind, l.quantity, l.ratio, l.buy, l.sale, l.discount);
}

void InvoiceLineTotals::add(bool group, QStringView kind, double quantity, double ratio, double rowBuy,
                            double rowSale, double rowDiscount) {
  // A group's amounts are already multiplied by the quantity in the select; multiplying again
  // would count it twice. A sale row of quantity 3, ratio 2, buy 10, sale 15 and discount 5 adds
  // 45 to sale, 30 to buy, 5 to discount and 6 units to out, for a profit of 10.
  if (group) {
    sale += rowSale;
    buy += rowBuy;
  } else {
    sale += rowSale * quantity;
    buy += rowBuy * quantity;
  }
  discount += rowDiscount * rowDiscountSign(kind);
  const double units = group ? quantity : quantity * ratio;
  // Purchases and sales returns bring units in, sales and purchase returns take them out. Any
  // other kind leaves both unit counts as they were.
  if (kind == words::invoicePurchase() || kind == words::invoiceSalesReturn()) in += units;
  else if (kind == words::invoiceSale() || kind == words::invoicePurchaseReturn()) out += units;
}

QColor zeroBuyPriceColour() { return QColor(255, 130, 130); }

InvoiceLineModel::InvoiceLineModel(QObject* parent) : QAbstractTableModel(parent) {}

void InvoiceLineModel::clear() {
  beginResetModel();
  // The lines hold references into the text store, so both are emptied within one reset and no
  // view can read a line whose texts are gone. The view is kept here; the next append sets it,
  // since the list is then empty.
  lines_.clear();
  texts_.clear();
  totals_ = {};
  zeroBuyPrice_ = false;
  endResetModel();
}

InvoiceLineModel::StoredLine InvoiceLineModel::readPlain(const QSqlQuery& q) {
  StoredLine l;
  l.fakcode = q.value(0).toLongLong();
  l.kind = texts_.add(q.value(1));
  l.person = texts_.add(q.value(2));
  l.warehouse = texts_.add(q.value(3));
  l.article = texts_.add(q.value(4));
  l.unit = texts_.add(q.value(5));
  l.description = texts_.add(q.value(6));
  l.goodsGroup = texts_.add(q.value(7));
  l.dateTime = texts_.add(q.value(8));
  // The invoice number is read as a double and cut to its whole part, so 125.0 gives 125.
  l.number = static_cast<qint64>(q.value(9).toDouble());
  l.articleCode = q.value(10).toLongLong();
  l.quantity = q.value(11).toDouble();
  l.ratio = q.value(12).toDouble();
  l.buy = q.value(13).toDouble();
  l.sale = q.value(14).toDouble();
  l.discount = q.value(15).toDouble();
  l.wage = q.value(16).toDouble();
  l.wagePercent = q.value(17).toDouble();
  l.vatPercent = q.value(18).toDouble();
  l.vatIncluded = q.value(19).toInt();
  l.vat = q.value(20).toDouble();
  l.rowKey = q.value(21).toLongLong();
  // Decided once while reading, so that painting a row can test a flag without looking at its
  // goods group again.
  l.zeroBuyPrice = l.buy <= 0 && !isNonStockGroup(texts_.view(l.goodsGroup));
  return l;
}

InvoiceLineModel::StoredLine InvoiceLineModel::readGroup(const QSqlQuery& q, InvoiceLineView view) {
  StoredLine l;
  l.group = true;
  l.kind = texts_.add(q.value(0));
  // Steps over the keys of the view, so the sums are found right behind them: from column 2 with
  // one key, from column 3 for person and goods. Fields that are not keys keep their empty
  // defaults, and the ratio stays 0 because the quantity sum already includes it.
  int next = 1;
  switch (view) {
    case InvoiceLineView::ByWarehouse: l.warehouse = texts_.add(q.value(next++)); break;
    case InvoiceLineView::ByPersonAndGoods:
      l.person = texts_.add(q.value(next++));
      l.article = texts_.add(q.value(next++));
      break;
    case InvoiceLineView::ByGoods: l.article = texts_.add(q.value(next++)); break;
    case InvoiceLineView::Plain: break;
  }
  l.buy = q.value(next).toDouble();
  l.sale = q.value(next + 1).toDouble();
  l.quantity = q.value(next + 2).toDouble();
  l.discount = q.value(next + 3).toDouble();
  return l;
}

void InvoiceLineModel::append(Database& db, const InvoiceLineQuery& query, InvoiceLineView view,
                              const std::function<bool(int)>& step) {
  // The view is taken when the list is empty; a later append to a filled list keeps the first one.
  // The group cells depend on it, so lines of different views should not be mixed.
  if (lines_.empty()) view_ = view;
  // The select runs before the reset begins, so an error raised here leaves no reset open.
  QSqlQuery q = db.query(query.sql, query.values);
  // The lines go straight into the list, which the views take up at the
  // reset's end; the step's events see the list as it was.
  beginResetModel();
  int n = 0;
  while (q.next()) {
    const StoredLine l = view == InvoiceLineView::Plain ? readPlain(q) : readGroup(q, view);
    // Each row enters the totals before the stop test below, so a fill that is broken off still
    // has totals that match the lines it kept.
    totals_.add(l.group, texts_.view(l.kind), l.quantity, l.ratio, l.buy, l.sale, l.discount);
    zeroBuyPrice_ = zeroBuyPrice_ || l.zeroBuyPrice;
    lines_.push_back(l);
    ++n;
    // The low eight bits are 0 at 256, 512 and so on, so a result of fewer than 256 rows does not
    // call the step. The count is that of this append, without lines already in the list.
    if (step && (n & 255) == 0 && !step(n)) break;
  }
  endResetModel();
}

LineListEntry InvoiceLineModel::line(int i) const {
  // The index is not checked, so the caller must pass one from 0 to rowCount() - 1. The same holds
  // for addTo, profit and cellText.
  const StoredLine& s = lines_[i];
  LineListEntry l;
  l.group = s.group;
  l.fakcode = s.fakcode;
  l.kind = texts_.text(s.kind);
  l.person = texts_.text(s.person);
  l.warehouse = texts_.text(s.warehouse);
  l.article = texts_.text(s.article);
  l.unit = texts_.text(s.unit);
  l.description = texts_.text(s.description);
  l.goodsGroup = texts_.text(s.goodsGroup);
  l.dateTime = texts_.text(s.dateTime);
  l.number = s.number;
  l.articleCode = s.articleCode;
  l.rowKey = s.rowKey;
  l.quantity = s.quantity;
  l.ratio = s.ratio;
  l.buy = s.buy;
  l.sale = s.sale;
  l.discount = s.discount;
  l.wage = s.wage;
  l.wagePercent = s.wagePercent;
  l.vatPercent = s.vatPercent;
  l.vatIncluded = s.vatIncluded;
  l.vat = s.vat;
  return l;
}

void InvoiceLineModel::addTo(InvoiceLineTotals& totals, int i) const {
  const StoredLine& l = lines_[i];
  totals.add(l.group, texts_.view(l.kind), l.quantity, l.ratio, l.buy, l.sale, l.discount);
}

double InvoiceLineModel::profit(int i) const {
  const StoredLine& l = lines_[i];
  // A row of quantity 3, buy 10 and sale 15 gives 15; a group with the sums 45 and 30 gives the
  // same 15. Discounts are not taken off here, unlike in InvoiceLineTotals::profit.
  return l.group ? l.sale - l.buy : l.quantity * (l.sale - l.buy);
}

QString InvoiceLineModel::cellText(int i, int column) const {
  const StoredLine& l = lines_[i];
  // A group has no single value for a field it does not group by, so such cells show a dash, while
  // the code, wage and VAT cells stay blank. The discount falls to the dash too, although the
  // group's discount sum is kept and counts in the totals.
  if (l.group) {
    switch (column) {
      case kLnColCode: return QString();
      case kLnColProfit: return formatAmount(profit(i));
      case kLnColSale: return formatAmount(l.sale);
      case kLnColBuy: return formatAmount(l.buy);
      case kLnColPerson: return view_ == InvoiceLineView::ByPersonAndGoods ? texts_.text(l.person) : dash();
      case kLnColWarehouse: return view_ == InvoiceLineView::ByWarehouse ? texts_.text(l.warehouse) : dash();
      case kLnColQuantity: return shortestDecimal(l.quantity);
      // The article is a key in both other group views, so the warehouse view is the one that
      // shows a dash here.
      case kLnColArticle: return view_ == InvoiceLineView::ByWarehouse ? dash() : texts_.text(l.article);
      case kLnColKind: return texts_.text(l.kind);
      case kLnColRow: return QString::number(i + 1);
      case kLnColGroup: return listtext::groupMark();
      case kLnColWage:
      case kLnColWagePercent:
      case kLnColVatPercent:
      case kLnColVatIncluded:
      case kLnColVat: return QString();
      default: return dash();
    }
  }
  switch (column) {
    case kLnColCode: return QString::number(l.fakcode);
    case kLnColProfit: return formatAmount(profit(i));
    case kLnColDiscount: return shortestDecimal(l.discount);
    case kLnColSale: return formatAmount(l.sale);
    case kLnColBuy: return formatAmount(l.buy);
    case kLnColPerson: return texts_.text(l.person);
    case kLnColWarehouse: return texts_.text(l.warehouse);
    case kLnColRatio: return shortestDecimal(l.ratio);
    case kLnColUnit: return texts_.text(l.unit);
    case kLnColQuantity: return shortestDecimal(l.quantity);
    case kLnColArticleCode: return QString::number(l.articleCode);
    case kLnColDescription: return texts_.text(l.description);
    case kLnColArticle: return texts_.text(l.article);
    case kLnColNumber: return QString::number(l.number);
    case kLnColKind: return texts_.text(l.kind);
    case kLnColDate: return texts_.text(l.dateTime);
    // The row number is the line's place in the current order and not a stored value, so it
    // changes with the sort.
    case kLnColRow: return QString::number(i + 1);
    case kLnColGroup: return texts_.text(l.goodsGroup);
    case kLnColWage: return shortestDecimal(l.wage);
    case kLnColWagePercent: return shortestDecimal(l.wagePercent);
    case kLnColVatPercent: return shortestDecimal(l.vatPercent);
    case kLnColVatIncluded: return QString::number(l.vatIncluded);
    case kLnColVat: return shortestDecimal(l.vat);
    default: return QString();
  }
}

int InvoiceLineModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent must give 0; views and proxies that walk the
  // model rely on it.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int InvoiceLineModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kInvoiceLineColumnCount;
}

QVariant InvoiceLineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == kListRowKeyRole) {
    // A row by its own key; a group by what it groups.
    const StoredLine& l = lines_[index.row()];
    // A row with mrowid 57 gives "r57" wherever it stands, so the key still names the same row
    // after a refill in another order. The leading letter keeps row keys apart from group keys.
    if (!l.group) return QStringLiteral("r%1").arg(l.rowKey);
    return compositeListKey({QStringLiteral("g"), texts_.text(l.warehouse), texts_.text(l.person),
                             texts_.text(l.article), QString::number(l.articleCode)});
  }
  if (role == Qt::DisplayRole) return ltrNumberText(cellText(index.row(), index.column()));
  if (role == Qt::BackgroundRole && lines_[index.row()].zeroBuyPrice) return zeroBuyPriceColour();
  // The range covers profit, discount, sale and buy, columns 1 to 4, and holds as long as these
  // stay next to each other in the enum. Other columns return nothing and take the view's default
  // alignment.
  if (role == Qt::TextAlignmentRole && index.column() >= kLnColProfit && index.column() <= kLnColBuy)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant InvoiceLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The headings are looked up by section and must follow the order of InvoiceLineColumn. Vertical
  // headers and other roles go to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return listtext::lineListColumns().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void fillInvoiceLines(Database& db, InvoiceLineModel& model, const InvoiceLineChoices& c, InvoiceLineTarget target,
                      const std::function<bool(int)>& step) {
  // Built before the list is emptied, so a compare value with unreadable digits raises its error
  // while the old lines are still there.
  const InvoiceLineQuery query = buildInvoiceLineQuery(c, target);
  model.clear();
  model.append(db, query, c.view(), step);
}

QString profitSumText(const InvoiceLineModel& model, const QList<int>& selected, const QString& currencyWord) {
  double sum = 0;
  // One selected line counts like none: with 1 of 40 lines selected, the sum runs over all 40.
  // From two on, the selected lines are added, positions outside the list are skipped, and a
  // position given twice counts twice.
  if (selected.size() < 2) {
    for (int i = 0; i < model.rowCount(); ++i) sum += model.profit(i);
  } else {
    for (int i : selected)
      if (i >= 0 && i < model.rowCount()) sum += model.profit(i);
  }
  return listtext::profitSumLead() + formatAmount(sum) + QLatin1Char(' ') + currencyWord;
}

// Unlike profitSumText, this takes the given rows as they are, so an empty list gives zero totals
// and not those of the whole list.
InvoiceLineTotals invoiceLineTotals(const InvoiceLineModel& model, const QList<int>& rows) {
  InvoiceLineTotals t;
  for (int i : rows)
    if (i >= 0 && i < model.rowCount()) model.addTo(t, i);
  return t;
}

QString invoiceLinePrintFooter(const InvoiceLineTotals& totals, const QString& currency) {
  // The printed profit already has the discounts taken off. With sale 45, buy 30 and discount 5
  // the footer shows 5 and 10, where profitSumText shows 15 for the same line.
  return listtext::rowDiscountsLabel() + QLatin1Char(':') + formatAmount(totals.discount) + QLatin1Char(' ') +
         currency + QString(5, QLatin1Char(' ')) + listtext::profitLabel() + QLatin1Char(':') +
         formatAmount(totals.profit()) + QLatin1Char(' ') + currency;
}

InvoiceLineFilterLists invoiceLineFilterLists(Database& db) {
  auto names = [&db](const QString& sql, const QVariantList& values) {
    QStringList out;
    QSqlQuery q = db.query(sql, values);
    while (q.next()) {
      const QString name = q.value(0).toString();
      // Keeps the first of equal names, so a name stored twice in gooroh is offered once and the
      // order of the query is preserved. An empty result gives an empty list.
      if (!out.contains(name)) out << name;
    }
    return out;
  };
  InvoiceLineFilterLists l;
  const QString groups = QStringLiteral("SELECT esm FROM gooroh WHERE kind=? ORDER BY esm");
  // The same select serves both group lists; the bound kind alone separates goods groups from
  // person groups.
  l.goodsGroups = names(groups, {words::groupGoods()});
  l.personGroups = names(groups, {words::groupPersons()});
  l.warehouses = names(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar ORDER BY anbarnum"), {});
  return l;
}

// The counterpart of goodsNameOfItem, which gets the name back by cutting at the last "-". This
// works as long as the warehouse text has no "-" of its own.
QString goodsItemText(const QString& name, const QString& warehouse) {
  return articleInWarehouse(name, warehouse);
}
