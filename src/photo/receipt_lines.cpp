/*
 * Builds one select over the receipt lines from the search dialog's choices and holds its result
 * as a table model for the list, its totals and its printed footer. The choices pass through
 * receiptLineRefusal, buildReceiptLineQuery and ReceiptLineModel::fill, which reads each record
 * into a compact stored line and adds it to the totals. The texts of the lines lie in one shared
 * text store, and a line keeps only references into it, so lines, texts and totals are emptied and
 * refilled together. Display, sorting, lookups by key and sums over chosen rows then work from
 * memory, without another query.
 */
#include "photo/receipt_lines.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/list_routines.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "photo/photo_report_texts.h"
#include "photo/photo_texts.h"

namespace {

// The orders of the sort box: the dates with their times, then the line key.
const char* const kReceiptLineOrders[] = {" ORDER BY tarikhv, saatv, fdid", " ORDER BY tanjam, sanjam, fdid",
                                          " ORDER BY tarikht, saatt, fdid"};

// The column name goes into the SQL text itself, so callers pass literals only; the two dates
// travel as values. A range that is off adds no condition, whatever dates it still holds.
void appendReceiptLineDates(SqlFilter& f, const char* column, const ReceiptLineDates& d) {
  if (d.on) f.appendWhereBetween(QLatin1String(column), d.from, d.to);
}

// Purchases and sales returns bring items in.
bool receiptLineKindIn(QStringView kind) {
  // The answer is yes or no, so a kind that is neither of these two, even an unknown or empty one,
  // counts as going out in ReceiptLineTotals::add.
  return kind == photowords::photoPurchase() || kind == photowords::photoSaleReturn();
}

}  // namespace

ReceiptLineChoices defaultReceiptLineChoices(const QString& today) {
  ReceiptLineChoices c;
  // Only the entry range is switched on; the action and delivery ranges stay off, as their
  // defaults have it.
  c.enter = {true, shamsiMinusDays(today, 93), shamsiPlusDays(today, 62)};
  return c;
}

QString receiptLineRefusal(const ReceiptLineChoices& c) {
  using namespace photoreporttext;
  // The trim serves this test only: a name of blanks is refused, but a name with blanks around it
  // goes into the query as typed. The group has no such test, so an empty group that is switched
  // on is searched for as it is.
  if (c.articleOn && c.article.trimmed().isEmpty()) return noArticle();
  if (c.typeOn && c.type.isEmpty()) return noType();
  if (c.sizeOn && c.size.isEmpty()) return noSize();
  if (!c.buy && !c.sell && !c.buyReturn && !c.sellReturn) return noKind();
  return QString();
}

ReceiptLineQuery buildReceiptLineQuery(const ReceiptLineChoices& c) {
  // ReceiptLineModel::read takes these columns by position, 0 to 24. A column added, dropped or
  // moved here must change there too.
  SqlFilter f(QStringLiteral(
      "SELECT fdid, fid, fnum, tarikhv, saatv, perother, khf, shakhs, kalaid, kala, bw, andazeh, tedad, vahed, joz, "
      "ghymat, ghymat2, sood, VATVal, VATPercentL, gooroh, tanjam, sanjam, tarikht, saatt FROM VTranskala"));
  appendReceiptLineDates(f, "tarikhv", c.enter);
  appendReceiptLineDates(f, "tanjam", c.action);
  appendReceiptLineDates(f, "tarikht", c.deliver);
  if (c.articleOn) f.appendWhereEquals(QStringLiteral("kala"), c.article);
  if (c.typeOn) f.appendWhereEquals(QStringLiteral("bw"), c.type);
  if (c.sizeOn) f.appendWhereEquals(QStringLiteral("andazeh"), c.size);
  if (c.groupOn) f.appendWhereEquals(QStringLiteral("gooroh"), c.group);
  // With all four ticked the condition is left out, so lines whose KHF is none of the four words
  // are listed too; unticking one kind drops them as well.
  if (!(c.buy && c.sell && c.buyReturn && c.sellReturn)) {
    QVariantList kinds;
    if (c.buy) kinds << photowords::photoPurchase();
    if (c.sell) kinds << photowords::photoSale();
    if (c.sellReturn) kinds << photowords::photoSaleReturn();
    if (c.buyReturn) kinds << photowords::photoPurchaseReturn();
    QStringList marks;
    // One mark for each bound value: with only purchases and sales ticked the condition reads KHF
    // IN (?,?) and carries two values.
    for (qsizetype i = 0; i < kinds.size(); ++i) marks << QStringLiteral("?");
    // No kind at all selects nothing (the dialog refuses it before).
    if (kinds.isEmpty())
      f.appendWhere(QStringLiteral("1 = 0"));
    else
      f.appendWhere(QStringLiteral("KHF IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), kinds);
  }
  // An order can't be bound as a value, so the index picks one of the fixed texts. It comes last
  // because ORDER BY must follow every condition.
  f.appendText(pickFixed(kReceiptLineOrders, c.sortIndex));
  return {f.sql(), f.values()};
}

QList<int> receiptLineHiddenColumns() {
  return {kRlColFamily, kRlColArticleCode, kRlColParts, kRlColGroup, kRlColDeliverDate, kRlColDeliverTime};
}

// A sale of 3 items with joz 2 adds 6 to out; the return of the same line adds 6 to in, and net()
// is back at 0.
void ReceiptLineTotals::add(QStringView kind, double tedad, double joz, double sood) {
  if (receiptLineKindIn(kind))
    in += tedad * joz;
  else
    out += tedad * joz;
  profit += sood;
}

QString receiptLineVatText(const ReceiptLineVatSums& s) {
  using namespace photoreporttext;
  const QString nl = QStringLiteral("\r\n");
  return vatSaleLead() + formatAmount(s.sale) + nl + vatSaleReturnLead() + formatAmount(s.saleReturn) + nl +
         vatRule() + nl + vatPurchaseLead() + formatAmount(s.purchase) + nl + vatPurchaseReturnLead() +
         formatAmount(s.purchaseReturn);
}

// The colour value 10461183 of the books.
QColor lossColour() { return QColor(0xFF, 0x9F, 0x9F); }

ReceiptLineModel::ReceiptLineModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReceiptLineModel::clear() {
  beginResetModel();
  // The stored lines refer into texts_, so neither may be cleared without the other.
  lines_.clear();
  texts_.clear();
  totals_ = {};
  endResetModel();
}

// Each text is added to texts_ and only its reference kept, so the line returned is meaningful
// only together with this model's store, until the next clear or fill.
ReceiptLineModel::StoredLine ReceiptLineModel::read(const QSqlQuery& q) {
  StoredLine l;
  l.fdid = q.value(0).toLongLong();
  l.fid = q.value(1).toLongLong();
  l.fnum = texts_.add(q.value(2));
  l.tarikhv = texts_.add(q.value(3));
  l.saatv = texts_.add(q.value(4));
  l.perother = texts_.add(q.value(5));
  l.khf = texts_.add(q.value(6));
  l.shakhs = texts_.add(q.value(7));
  l.kalaid = q.value(8).toLongLong();
  l.kala = texts_.add(q.value(9));
  l.bw = texts_.add(q.value(10));
  l.andazeh = texts_.add(q.value(11));
  l.tedad = q.value(12).toDouble();
  l.vahed = texts_.add(q.value(13));
  l.joz = q.value(14).toDouble();
  l.ghymat = q.value(15).toDouble();
  l.ghymat2 = q.value(16).toDouble();
  l.sood = q.value(17).toDouble();
  l.vatVal = q.value(18).toDouble();
  l.vatPercent = q.value(19).toDouble();
  l.gooroh = texts_.add(q.value(20));
  l.tanjam = texts_.add(q.value(21));
  l.sanjam = texts_.add(q.value(22));
  l.tarikht = texts_.add(q.value(23));
  l.saatt = texts_.add(q.value(24));
  return l;
}

void ReceiptLineModel::fill(Database& db, const ReceiptLineQuery& query) {
  // The query runs before the reset begins: if it raises, the model keeps its former lines and no
  // reset is left open.
  QSqlQuery q = db.query(query.sql, query.values);
  beginResetModel();
  lines_.clear();
  texts_.clear();
  totals_ = {};
  while (q.next()) {
    const StoredLine l = read(q);
    totals_.add(texts_.view(l.khf), l.tedad, l.joz, l.sood);
    lines_.push_back(l);
  }
  endResetModel();
}

// The index isn't checked here; callers pass a row from 0 to rowCount() - 1.
ReceiptLineEntry ReceiptLineModel::line(int i) const {
  const StoredLine& s = lines_[i];
  ReceiptLineEntry e;
  e.fdid = s.fdid;
  e.fid = s.fid;
  e.fnum = texts_.text(s.fnum);
  e.tarikhv = texts_.text(s.tarikhv);
  e.saatv = texts_.text(s.saatv);
  e.perother = texts_.text(s.perother);
  e.khf = texts_.text(s.khf);
  e.shakhs = texts_.text(s.shakhs);
  e.kalaid = s.kalaid;
  e.kala = texts_.text(s.kala);
  e.bw = texts_.text(s.bw);
  e.andazeh = texts_.text(s.andazeh);
  e.tedad = s.tedad;
  e.vahed = texts_.text(s.vahed);
  e.joz = s.joz;
  e.ghymat = s.ghymat;
  e.ghymat2 = s.ghymat2;
  e.sood = s.sood;
  e.vatVal = s.vatVal;
  e.vatPercent = s.vatPercent;
  e.gooroh = texts_.text(s.gooroh);
  e.tanjam = texts_.text(s.tanjam);
  e.sanjam = texts_.text(s.sanjam);
  e.tarikht = texts_.text(s.tarikht);
  e.saatt = texts_.text(s.saatt);
  return e;
}

// Searches from the first line on, so the cost grows with the list. A row found earlier may not
// hold after a new fill, while the key still finds its line.
int ReceiptLineModel::rowOfKey(qint64 fdid) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].fdid == fdid) return static_cast<int>(i);
  return -1;
}

QString ReceiptLineModel::cellText(int i, int column) const {
  const StoredLine& l = lines_[i];
  switch (column) {
    // The number shown is the line's place in the model plus 1, not a stored value.
    case kRlColRow: return QString::number(i + 1);
    case kRlColDate: return texts_.text(l.tarikhv);
    case kRlColNumber: return texts_.text(l.fnum);
    case kRlColFamily: return texts_.text(l.perother);
    case kRlColKind: return texts_.text(l.khf);
    case kRlColPerson: return texts_.text(l.shakhs);
    case kRlColArticleCode: return QString::number(l.kalaid);
    case kRlColArticle: return texts_.text(l.kala);
    case kRlColType: return texts_.text(l.bw);
    case kRlColSize: return texts_.text(l.andazeh);
    case kRlColCount: return shortestDecimal(l.tedad);
    case kRlColUnit: return texts_.text(l.vahed);
    case kRlColParts: return shortestDecimal(l.joz);
    case kRlColBuy: return formatAmount(l.ghymat);
    case kRlColSell: return formatAmount(l.ghymat2);
    case kRlColProfit: return formatAmount(l.sood);
    case kRlColVat: return formatAmount(l.vatVal);
    case kRlColVatPercent: return shortestDecimal(l.vatPercent);
    case kRlColGroup: return texts_.text(l.gooroh);
    case kRlColActionDate: return texts_.text(l.tanjam);
    case kRlColActionTime: return texts_.text(l.sanjam);
    case kRlColDeliverDate: return texts_.text(l.tarikht);
    case kRlColDeliverTime: return texts_.text(l.saatt);
    default: return QString();
  }
}

ReceiptLineTotals ReceiptLineModel::totalsOf(const QList<int>& rows) const {
  ReceiptLineTotals t;
  // Rows outside the model are skipped, for instance a -1 from rowOfKey. A row given twice is
  // counted twice.
  for (int i : rows)
    if (i >= 0 && i < rowCount()) t.add(texts_.view(lines_[i].khf), lines_[i].tedad, lines_[i].joz, lines_[i].sood);
  return t;
}

ReceiptLineVatSums ReceiptLineModel::vatSumsOf(const QList<int>& rows) const {
  ReceiptLineVatSums s;
  for (int i : rows) {
    if (i < 0 || i >= rowCount()) continue;
    const QStringView kind = texts_.view(lines_[i].khf);
    const double vat = lines_[i].vatVal;
    if (kind == photowords::photoSale())
      s.sale += vat;
    else if (kind == photowords::photoSaleReturn())
      s.saleReturn += vat;
    else if (kind == photowords::photoPurchase())
      s.purchase += vat;
    else if (kind == photowords::photoPurchaseReturn())
      s.purchaseReturn += vat;
  }
  return s;
}

double ReceiptLineModel::profitOf(const QList<int>& rows) const {
  double sum = 0;
  for (int i : rows)
    if (i >= 0 && i < rowCount()) sum += lines_[i].sood;
  return sum;
}

int ReceiptLineModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows; the same holds for the
  // columns.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int ReceiptLineModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kReceiptLineColumnCount;
}

QVariant ReceiptLineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  // The line is read before the role is looked at, so the index must be one of the model's present
  // rows.
  const StoredLine& l = lines_[index.row()];
  const int column = index.column();
  // The key is given for every column, so any cell of a row leads to its line.
  if (role == kListRowKeyRole) return l.fdid;
  if (role == Qt::DisplayRole) return ltrNumberText(cellText(index.row(), column));
  if (role == Qt::UserRole) {
    switch (column) {
      case kRlColRow: return index.row();
      case kRlColArticleCode: return l.kalaid;
      case kRlColCount: return l.tedad;
      case kRlColParts: return l.joz;
      case kRlColBuy: return l.ghymat;
      case kRlColSell: return l.ghymat2;
      case kRlColProfit: return l.sood;
      case kRlColVat: return l.vatVal;
      case kRlColVatPercent: return l.vatPercent;
      // Date and time are joined so that lines of one day sort by their time. The action and
      // delivery dates sort by their own text alone.
      case kRlColDate: return texts_.text(l.tarikhv) + texts_.text(l.saatv);
      default: return cellText(index.row(), column);
    }
  }
  if (role == Qt::BackgroundRole && column == kRlColProfit && l.sood < 0) return lossColour();
  // The range relies on the enum keeping buy, sell, profit and VAT side by side; a column put
  // between them would be aligned like an amount.
  if (role == Qt::TextAlignmentRole && column >= kRlColBuy && column <= kRlColVat)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant ReceiptLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The titles are taken by position, so their list must keep the order of ReceiptLineColumn.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return photoreporttext::linesColumns().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void fillReceiptLines(Database& db, ReceiptLineModel& model, const ReceiptLineChoices& c) {
  model.fill(db, buildReceiptLineQuery(c));
}

// Rounding to three places removes the traces of adding doubles: 0.1 + 0.2 is held as
// 0.30000000000000004 and shown as 0.3.
QString receiptLineCountText(double value) { return shortestDecimal(roundTo(value, 3)); }

QString receiptLinePrintFooter(const ReceiptLineTotals& t) {
  using namespace photoreporttext;
  const QString blank = QStringLiteral(" ");
  // The net is in less out, so 10 out and 4 in print as -6.
  return printOutLead() + receiptLineCountText(t.out) + blank + printInLead() + receiptLineCountText(t.in) + blank +
         printNetLead() + receiptLineCountText(t.net()) + QStringLiteral("\r\n") + printProfitLead() +
         formatAmount(t.profit);
}

namespace {

QStringList receiptLineNames(Database& db, const QString& sql, const QVariantList& values = {}) {
  QStringList out;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) out << q.value(0).toString();
  return out;
}

}  // namespace

QStringList receiptLineTypes(Database& db) {
  return receiptLineNames(db, QStringLiteral("SELECT DISTINCT nov FROM ANovAn WHERE nov <> '' ORDER BY nov"));
}

QStringList receiptLineSizes(Database& db) {
  return receiptLineNames(db, QStringLiteral("SELECT DISTINCT andazeh FROM ANovAn WHERE andazeh <> '' ORDER BY andazeh"));
}

QStringList receiptLineGroups(Database& db) {
  // The table is narrowed to one kind of group, so names of other kinds stay out of the box.
  // Unlike the two lists above, empty names aren't filtered out.
  return receiptLineNames(db, QStringLiteral("SELECT DISTINCT esm FROM gooroh WHERE kind = ? ORDER BY esm"),
                          {words::groupGoods()});
}
