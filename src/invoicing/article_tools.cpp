/*
 * Does the reading, calculating and storing behind the invoice window's article tools, without
 * touching its widgets. A scanned text goes through readBarcode, whose `lookup` is meant for
 * articlesByBarcode and whose quantity scaleQuantityText turns into text. Most functions work from
 * their arguments and the database alone. ArticleHistoryModel is the exception: it keeps the rows
 * last read and forms their texts when a view asks for them.
 */
#include "invoicing/article_tools.h"

#include <QSqlQuery>
#include <QVariant>

#include "books/books_writer.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_item.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_rows.h"
#include "persons/statement.h"
#include "persons/statement_tools.h"

// ---------------------------------------------------------------- barcodes

BarcodeReading readBarcode(const QString& text, int format) {
  BarcodeReading r;
  // Spaces go and Persian digits become Latin before the prefix is compared, otherwise a scale
  // barcode typed in Persian digits would pass as plain.
  const QString code = latinDigits(text.trimmed());
  // The whole code stays the lookup value unless a scale barcode is read successfully further
  // down.
  r.lookup = code;
  const QString prefix = code.left(2);
  const bool scale = format == 1 && (prefix == QLatin1String("20") || prefix == QLatin1String("25") ||
                                     prefix == QLatin1String("27") || prefix == QLatin1String("29"));
  if (!scale) return r;
  if (prefix == QLatin1String("25")) {
    r.kind = BarcodeReading::Kind::ByHand;
    return r;
  }
  // Positions from 1: a count in 8-9 when 10-12 are not "000" (prefix 29),
  // else the quantity in 8-12.
  const bool count = prefix == QLatin1String("29") && code.mid(9, 3) != QLatin1String("000");
  // mid() counts from 0, so mid(7, 5) is positions 8-12. With prefix 29, 2912345030015 has "001"
  // in 10-12 and gives the count 03, that is 3, while 2912345030005 has "000" there and gives
  // 03000, that is 3000.
  const QString digits = count ? code.mid(7, 2) : code.mid(7, 5);
  // A letter among these characters gives Unreadable, with the quantity left at 0.
  if (!isDigits(digits)) {
    r.kind = BarcodeReading::Kind::Unreadable;
    return r;
  }
  r.kind = BarcodeReading::Kind::Scale;
  r.quantity = digits.toDouble();
  r.weighed = prefix == QLatin1String("20") || prefix == QLatin1String("27");
  // The lookup is shortened to the article's part only now that the quantity has proved readable.
  r.lookup = scaleBarcode(code, format);
  return r;
}

// For 2012345012505 the quantity is 1250: "1.25" by kilogram, otherwise "1250". A reading with
// prefix 29 is not weighed, so it is left undivided even when byKilogram is set.
QString scaleQuantityText(const BarcodeReading& reading, bool byKilogram) {
  if (byKilogram && reading.weighed) return shortestDecimal(roundTo(reading.quantity / 1000, 3));
  return shortestDecimal(reading.quantity);
}

// Several articles may carry one barcode; all come back in order of code, and an unknown barcode
// gives an empty list.
QList<ArticleRow> articlesByBarcode(Database& db, const QString& barcode) {
  QList<ArticleRow> rows;
  QSqlQuery q = db.query(articleRowSelect() + QStringLiteral("WHERE barcode = ? ORDER BY cod"), {barcode});
  while (q.next()) rows << readArticleRow(q);
  return rows;
}

void saveStoreBarcode(const QString& barcode) {
  IniFile::write(programIniPath(), QStringLiteral("form2"), QStringLiteral("storeBarcode"), barcode);
}

// ---------------------------------------------------------------- sale prices

std::optional<SalePrices> salePricesOf(Database& db, qint64 code) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ghymatf, p2, p3, p4 FROM anbar WHERE cod = ?"), {code});
  // No value means that there is no such article, which is different from an article whose prices
  // are 0. A price that is NULL in the table also reads as 0.
  if (!q.next()) return std::nullopt;
  return SalePrices{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
}

void writeSalePrices(Database& db, qint64 code, const SalePrices& p) {
  writeBooks(db, [&](TableWriter& w) {
    w.update(QStringLiteral("anbar"),
             {setTo(QStringLiteral("ghymatf"), p.p1), setTo(QStringLiteral("p2"), p.p2),
              setTo(QStringLiteral("p3"), p.p3), setTo(QStringLiteral("p4"), p.p4)},
             {eq(QStringLiteral("cod"), code)}, NoRow::ChangedByOthers);
  });
  // Reached only when the write succeeded; an exception from writeBooks leaves before listeners
  // are told of a change.
  ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
}

// ---------------------------------------------------------------- consumer and installment prices

QString consumerPriceMessage(std::optional<double> price, const QString& articleName) {
  return tooltext::consumerPriceLead() + formatAmount(price.value_or(0)) + QStringLiteral("\r\n") + articleName;
}

// With first-unit pricing a ratio of 12 gives 12, without it 1. Turning 0 into 1 keeps
// installmentRowPrice from dividing by zero.
double installmentFactor(double ratio, bool firstUnitPricing) {
  const double q = firstUnitPricing ? ratio : 1;
  return q == 0 ? 1 : q;
}

// A term amount of 1200000 for quantity 4 and factor 12 gives 25000. Because the price is whole,
// the row can miss the term amount slightly: 100000 for quantity 3 gives 33333, which makes 99999.
double installmentRowPrice(double termAmount, double quantity, double factor) {
  return roundTo(termAmount / quantity / factor, 0);
}

// ---------------------------------------------------------------- instant profit

double instantProfit(const InvoiceRows& rows, double discountLines) {
  double profit = 0;
  // The VAT row is recognised by its name. A row of amount 500 with cost price 80 and quantity 5
  // adds 100; a row sold below cost lowers the sum.
  for (const InvoiceLine& l : rows.lines())
    if (l.name != words::articleVat()) profit += l.amount - l.costPrice * l.quantity;
  // The discount lines are taken off once for the whole invoice: a profit of 100 with 30 of them
  // leaves 70.
  return profit - discountLines;
}

QString instantProfitMessage(double profit) {
  return tooltext::profitLead() + formatAmount(profit) + QStringLiteral("\r\n") + tooltext::profitNote();
}

// ---------------------------------------------------------------- article history

std::vector<ArticleHistoryRow> readArticleHistory(Database& db, const QString& person, qint64 code) {
  std::vector<ArticleHistoryRow> rows;
  // Rows of the same date are ordered by mrowid, the higher first. The kind of invoice is not
  // filtered, which is why it is read as a column of its own.
  QSqlQuery q = db.query(QStringLiteral("SELECT tarikh, tedad, vahed, joz, ghymat_2, rowDiscount, kind FROM faktorl "
                                        "WHERE esm = ? AND kalacode = ? ORDER BY tarikh DESC, mrowid DESC"),
                         {person, code});
  // The fields are filled by position, so the SELECT list and the members of ArticleHistoryRow
  // must keep the same order.
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString(), q.value(3).toDouble(),
                    q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toString()});
  return rows;
}

// A price of 2000, a quantity of 5 and a discount of 1500 give 1500 / 10000, shown as "15%". A
// gross of 0 is caught before the division.
QString historyDiscountText(const ArticleHistoryRow& row, bool percent) {
  if (!percent) return formatAmount(row.discount);
  const double base = row.price * row.quantity;
  const double value = base == 0 ? 0 : roundTo(row.discount / base * 100, 0);
  return shortestDecimal(value) + QLatin1Char('%');
}

ArticleHistoryModel::ArticleHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

// The rows are replaced whole between the two reset calls, so that attached views drop the indexes
// they hold on the old rows.
void ArticleHistoryModel::fill(Database& db, const QString& person, qint64 code) {
  beginResetModel();
  rows_ = readArticleHistory(db, person, code);
  endResetModel();
}

void ArticleHistoryModel::setPercentDiscount(bool percent) {
  if (percent_ == percent) return;
  percent_ = percent;
  // The other columns do not depend on the flag, so only the discount column is announced. An
  // empty model has no last row to build an index from.
  if (!rows_.empty()) emit dataChanged(index(0, kHistDiscount), index(rowCount() - 1, kHistDiscount));
}

int ArticleHistoryModel::rowCount(const QModelIndex& parent) const {
  // A table has no rows below a cell, hence 0 for a valid parent.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArticleHistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kHistColumnCount; }

// The discount is formatted at each call from the stored amount, so switching to percent needs no
// new reading. row() does not check its range; the index must belong to the rows now held.
QVariant ArticleHistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const ArticleHistoryRow& r = row(index.row());
  switch (index.column()) {
    case kHistDate: return r.date;
    case kHistQuantity: return ltrNumberText(shortestDecimal(r.quantity));
    case kHistUnit: return r.unit;
    case kHistRatio: return ltrNumberText(shortestDecimal(r.ratio));
    case kHistPrice: return ltrNumberText(formatAmount(r.price));
    case kHistDiscount: return ltrNumberText(historyDiscountText(r, percent_));
    case kHistKind: return r.kind;
    default: return {};
  }
}

QVariant ArticleHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Nothing is given for the vertical header, so a view shows no row numbers in place of Qt's
  // default ones.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kHistDate: return tooltext::historyDate();
    case kHistQuantity: return tooltext::historyQuantity();
    case kHistUnit: return tooltext::historyUnit();
    case kHistRatio: return tooltext::historyRatio();
    case kHistPrice: return tooltext::historyPrice();
    case kHistDiscount: return tooltext::historyDiscount();
    case kHistKind: return tooltext::historyKind();
    default: return {};
  }
}

// ---------------------------------------------------------------- the person's documents

std::optional<DocumentsNotice> openDocumentsNotice(Database& db, InvoiceKind kind, const QString& person,
                                                   const QString& from, const QString& currencyWord) {
  // Both sides are read at once; the kind of invoice then decides which of them is tested and
  // shown.
  const OpenChequeSums sums = readOpenChequeSumsFrom(db, person, from);
  // A sale and a return to a supplier: the person pays the business.
  if (kind == InvoiceKind::Sale || kind == InvoiceKind::PurchaseReturn) {
    if (sums.received == 0) return std::nullopt;
    return DocumentsNotice{tooltext::receivedSummaryTitle() + QLatin1Char(' ') + from + QLatin1Char(' ') +
                               tooltext::summaryTitleTail(),
                           reviewReceivedText(sums, currencyWord)};
  }
  // Cheques passed on to the person count with the paid ones: with nothing paid and 500 passed on,
  // the notice still appears.
  if (sums.paid + sums.spentToPerson == 0) return std::nullopt;
  return DocumentsNotice{tooltext::paidSummaryTitle() + QLatin1Char(' ') + from + QLatin1Char(' ') +
                             tooltext::summaryTitleTail(),
                         reviewPaidText(sums, currencyWord)};
}
