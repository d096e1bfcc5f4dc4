/*
 * Keeps the rows of an invoice as numbers and renders them to text only on demand, in one column
 * order for the row record and another for the printed list. Edits go through the model's own
 * methods, which notify attached views and keep the row numbers gapless. Stored invoices take a
 * separate path: the free functions at the end read them from a table into the same line type and
 * render them in the record order. Amounts are taken as the caller supplies them; nothing in the
 * model recomputes them when a price, quantity or wage changes.
 */
#include "invoicing/invoice_rows.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/values.h"

namespace {

QString plain(double v) { return shortestDecimal(v); }

// A quantity with a fraction prints with three decimals.
QString printedQuantity(double q) {
  // Rounding comes before the whole-number test, so 2.0004 prints as "2" while 2.5 prints as
  // "2.500".
  const double r = roundTo(q, 3);
  return r == std::trunc(r) ? plain(r) : QString::number(r, 'f', 3);
}

}  // namespace

InvoiceRows::InvoiceRows(QObject* parent) : QAbstractTableModel(parent) {}

void InvoiceRows::setDisplayOptions(const RowDisplayOptions& options) {
  // The options alter the text of existing cells in every row, so views are told to read
  // everything again.
  beginResetModel();
  options_ = options;
  endResetModel();
}

double InvoiceRows::total() const {
  double sum = 0;
  for (const InvoiceLine& l : lines_) sum += l.amount;
  return sum;
}

// Rows whose price already includes VAT carry 0 here, so this can be less than the tax contained
// in the total.
double InvoiceRows::vatTotal() const {
  double sum = 0;
  for (const InvoiceLine& l : lines_) sum += l.vat;
  return sum;
}

double InvoiceRows::discountTotal() const {
  double sum = 0;
  for (const InvoiceLine& l : lines_) sum += l.discount;
  return sum;
}

int InvoiceRows::append(InvoiceLine line) {
  const int row = count();
  // Whatever number the caller put in the line is overwritten by its position.
  line.number = row + 1;
  beginInsertRows(QModelIndex(), row, row);
  lines_.push_back(std::move(line));
  endInsertRows();
  return row;
}

void InvoiceRows::replace(int row, InvoiceLine line) {
  // The old number has to be copied before the assignment below overwrites the row.
  line.number = lines_[static_cast<size_t>(row)].number;
  lines_[static_cast<size_t>(row)] = std::move(line);
  emit dataChanged(index(row, 0), index(row, kPrintedColumns - 1));
}

void InvoiceRows::setWage(int row, double amount, double percent) {
  InvoiceLine& l = lines_[static_cast<size_t>(row)];
  l.wageAmount = amount;
  l.wagePercent = percent;
  emit dataChanged(index(row, 0), index(row, kPrintedColumns - 1));
}

// Prices are compared as formatted text, so two prices that look the same to the user match even
// if their doubles differ slightly. The first matching row wins.
int InvoiceRows::mergeTarget(qint64 code, const QString& unit, double price) const {
  const QString shown = formatAmount(price);
  for (int i = 0; i < count(); ++i) {
    const InvoiceLine& l = line(i);
    if (l.code == code && l.unit == unit && formatAmount(l.price) == shown) return i;
  }
  return -1;
}

void InvoiceRows::renumberFrom(int row) {
  for (int i = row; i < count(); ++i) lines_[static_cast<size_t>(i)].number = i + 1;
  // After the last row is removed there is nothing left to renumber, and index(row, 0) would be
  // invalid.
  if (row < count()) emit dataChanged(index(row, 0), index(count() - 1, kPrintedColumns - 1));
}

void InvoiceRows::removeAt(int row) {
  if (row < 0 || row >= count()) return;
  beginRemoveRows(QModelIndex(), row, row);
  lines_.erase(lines_.begin() + row);
  endRemoveRows();
  // Renumbering waits until endRemoveRows, because dataChanged must refer to rows as they stand
  // after the removal.
  renumberFrom(row);
}

void InvoiceRows::removeRowsAt(QList<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // Removal runs from the highest index down so the remaining indexes stay valid: for 3, 1, 3 the
  // list becomes 1, 3, then row 3 goes before row 1. Duplicates had to go first, or a second
  // removal of 3 would take the row that moved up.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) removeAt(*it);
}

// The stored quantities and display options survive a clear.
void InvoiceRows::clear() {
  beginResetModel();
  lines_.clear();
  endResetModel();
}

double InvoiceRows::pendingQuantity(qint64 code) const {
  double q = 0;
  for (const InvoiceLine& l : lines_)
    if (l.code == code) q += l.quantity * l.ratio;
  // With 2 boxes of 12 entered and 10 first units already stored, the result is 14. It is negative
  // when the invoice now holds less than before.
  return q - stored_.value(code, 0);
}

QStringList InvoiceRows::recordTexts(int row) const {
  const InvoiceLine& l = line(row);
  QStringList t;
  t.reserve(kRecordColumns);
  // The order must follow RecordColumn, since readers pick the texts by position.
  t << formatAmount(l.amount) << formatAmount(l.price) << plain(l.quantity) << plain(l.ratio) << l.unit << l.warehouse
    << l.name << QString::number(l.code) << QString::number(l.number) << plain(l.costPrice) << l.group
    << formatAmount(l.discount) << l.description << formatAmount(l.wageAmount) << formatAmount(l.wagePercent)
    << plain(l.vatPercent) << (l.vatIncluded ? QStringLiteral("1") : QStringLiteral("0")) << formatAmount(l.vat);
  return t;
}

QStringList InvoiceRows::printedTexts(int row) const {
  const InvoiceLine& l = line(row);
  QString discount;
  if (isPercentDiscountMode(options_.rowDiscountMode)) {
    // The percent of the gross amount the discount took.
    const double base = l.amount + l.discount - l.vat;
    // A row of gross 1000, discount 100 and VAT 90 has amount 990; the base is 990 + 100 - 90 =
    // 1000, which prints "10.00%". A zero base would divide by zero, so it prints "0%".
    discount = base == 0 ? QStringLiteral("0%")
                         : QString::number(roundTo(l.discount / base * 100, 2), 'f', 2) + QLatin1Char('%');
  } else {
    discount = formatAmount(l.discount);
  }
  double price = l.price;
  // A box of 12 priced 1000 prints 83 per first unit when decimals are off. A ratio of 0 leaves
  // the price undivided, and the amount column is unaffected either way.
  if (options_.firstUnitPricing && l.ratio != 0) {
    price = l.price / l.ratio;
    if (!options_.decimalsAllowed) price = roundTo(price, 0);
  }
  QString name = l.name;
  if (options_.printBothUnits && l.secondUnitRatio != 0) {
    // A row sold in a larger unit gets its first-unit count after the name: 2 with ratio 12 adds
    // 24. A row in first units gets the whole second units it fills: 30 with a second-unit ratio
    // of 12 adds 2, and 11 adds nothing.
    if (l.ratio != 1) {
      name += QStringLiteral("- ") + plain(l.quantity * l.ratio) + QStringLiteral(" ع");
    } else {
      const double whole = std::trunc(l.quantity / l.secondUnitRatio);
      if (whole != 0) name += QStringLiteral("- ") + plain(whole) + QStringLiteral(" ك");
    }
  }
  QStringList t;
  t.reserve(kPrintedColumns);
  // The order must follow PrintedColumn, which alignment and captions also rely on; column 0 is
  // left empty.
  t << QString() << formatAmount(l.amount) << formatAmount(l.vat) << discount << formatAmount(price) << l.warehouse
    << plain(l.ratio) << l.unit << printedQuantity(l.quantity) << l.description << formatAmount(l.wagePercent)
    << formatAmount(l.wageAmount) << name << QString::number(l.code) << QString::number(l.number)
    << plain(l.costPrice) << l.group << (l.vatIncluded ? QStringLiteral("1") : QStringLiteral("0"))
    << plain(l.vatPercent);
  return t;
}

QStringList InvoiceRows::recordCaptions() {
  return {QStringLiteral("قيمت كل"),     QStringLiteral("قيمت"),       QStringLiteral("تعداد"),
          QStringLiteral("جز"),          QStringLiteral("واحد"),       QStringLiteral("انبار"),
          QStringLiteral("اسم كالا"),    QStringLiteral("كد"),         QStringLiteral("رديف"),
          QStringLiteral("ghymat2"),     QStringLiteral("gooroh"),     QStringLiteral("rowDiscount"),
          QStringLiteral("rowDesc"),     QStringLiteral("wageAmount"), QStringLiteral("wagePercent"),
          QStringLiteral("VATPercent"),  QStringLiteral("VATIncluded"), QStringLiteral("VATVal")};
}

QStringList InvoiceRows::printedCaptions() {
  return {QStringLiteral("a"),           QStringLiteral("قيمت كل"),      QStringLiteral("مالیات"),
          QStringLiteral("تخفيف"),       QStringLiteral("قيمت"),         QStringLiteral("انبار"),
          QStringLiteral("جز"),          QStringLiteral("واحد"),         QStringLiteral("تعداد"),
          QStringLiteral("توضيحات"),     QStringLiteral("درصد پورسانت"), QStringLiteral("مبلغ پورسانت"),
          QStringLiteral("اسم كالا"),    QStringLiteral("كد"),           QStringLiteral("رديف"),
          QStringLiteral("ghymat2"),     QStringLiteral("gooroh"),       QStringLiteral("شامل مالیات"),
          QStringLiteral("درصد مالیات")};
}

// A table has no child rows, so a valid parent gives 0.
int InvoiceRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int InvoiceRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPrintedColumns; }

QVariant InvoiceRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  // Each displayed cell renders its whole row; value() gives an empty text for a column out of
  // range.
  if (role == Qt::DisplayRole) return printedTexts(index.row()).value(index.column());
  if (role == Qt::TextAlignmentRole) {
    switch (index.column()) {
      case kPrnAmount:
      case kPrnVat:
      case kPrnDiscount:
      case kPrnPrice:
      case kPrnQuantity:
      case kPrnWageAmount:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
      default:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  return {};
}

QVariant InvoiceRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return printedCaptions().value(section);
}

std::vector<InvoiceLine> storedInvoiceLines(Database& db, const QString& table, qint64 fakcode, int invoiceKind) {
  // The columns are read below by their position in this list, so a change of order must be
  // carried into the q.value indexes. The table name cannot be a bound parameter, hence
  // checkedIdentifier.
  QSqlQuery q = db.query(QStringLiteral("SELECT tedad,ghymat,ghymat_2,joz,vahed,anbarnum,kala,kalacode,gooroh,"
                                        "rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,VATVal "
                                        "FROM ") +
                             checkedIdentifier(table) + QStringLiteral(" WHERE fakcode=? ORDER BY mrowid ASC"),
                         {fakcode});
  // Purchases show and keep ghymat; sales returns show ghymat and keep
  // ghymat_2; sales and purchase returns show ghymat_2 and keep ghymat.
  const int shownCol = (invoiceKind == 0 || invoiceKind == 2) ? 1 : 2;
  const int keptCol = invoiceKind == 0 ? 1 : (invoiceKind == 2 ? 2 : 1);
  std::vector<InvoiceLine> lines;
  while (q.next()) {
    InvoiceLine l;
    l.quantity = q.value(0).toDouble();
    const double shown = q.value(shownCol).toDouble();
    const double kept = q.value(keptCol).toDouble();
    l.discount = q.value(9).toDouble();
    l.vatPercent = q.value(13).toDouble();
    l.vatIncluded = q.value(14).toInt() != 0;
    const double vatVal = q.value(15).toDouble();
    // A VAT-inclusive row is stored net; it is shown gross again.
    auto withVat = [&](double price) { return roundHalfEven(l.vatPercent * price / 100 + price); };
    // Uses the net price, because the VAT is added separately. For 2 units at net 1000 with 9
    // percent included and VAT 180, the amount is 2180 while the price becomes 1090; multiplying
    // the gross price would count the VAT twice.
    l.amount = l.quantity * shown - l.discount + vatVal;
    l.price = l.vatIncluded ? withVat(shown) : shown;
    l.ratio = q.value(3).toDouble();
    l.unit = q.value(4).toString();
    l.warehouse = q.value(5).toString();
    l.name = q.value(6).toString();
    l.code = q.value(7).toLongLong();
    // Numbers come from the mrowid order, so they run from 1 without gaps.
    l.number = static_cast<int>(lines.size()) + 1;
    l.costPrice = l.vatIncluded ? withVat(kept) : kept;
    l.group = q.value(8).toString();
    l.description = q.value(10).toString();
    l.wageAmount = q.value(11).toDouble();
    l.wagePercent = q.value(12).toDouble();
    // An inclusive row already shows its VAT inside the price, so its separate VAT is 0.
    l.vat = l.vatIncluded ? 0 : vatVal;
    lines.push_back(std::move(l));
  }
  return lines;
}

// Same column order as InvoiceRows::recordTexts, but the wage, wage percent and VAT are plain
// decimals here instead of formatted amounts.
QStringList storedRecordTexts(const InvoiceLine& l) {
  QStringList cols;
  cols << formatAmount(l.amount) << formatAmount(l.price) << plain(l.quantity) << plain(l.ratio) << l.unit
       << l.warehouse << l.name << QString::number(l.code) << QString::number(l.number) << plain(l.costPrice)
       << l.group << formatAmount(l.discount) << l.description << plain(l.wageAmount) << plain(l.wagePercent)
       << plain(l.vatPercent) << QString::number(l.vatIncluded ? 1 : 0) << plain(l.vat);
  return cols;
}

QList<QStringList> invoiceListRows(Database& db, const QString& table, qint64 fakcode, int invoiceKind,
                                   bool* archived) {
  QList<QStringList> rows;
  for (const InvoiceLine& l : storedInvoiceLines(db, table, fakcode, invoiceKind)) rows << storedRecordTexts(l);
  // An invoice with no rows in the archive table reports false, so a caller cannot take an empty
  // result as archived.
  if (archived) *archived = !rows.isEmpty() && table.compare(QLatin1String("bfaktorl"), Qt::CaseInsensitive) == 0;
  return rows;
}
