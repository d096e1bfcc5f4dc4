/*
 * Loads, sums and shows the rows of two VAT reports. In the report by VAT type, the rows come from
 * a database view and get their tax here from the goods' type and the percents, while the page
 * sums come separately from VatCalculator; both paths have to use the same kind, view and day
 * bounds to agree. In the per-row report, the VAT is read as stored, the price is chosen once
 * while loading, and the sums are added up from the loaded rows without the database. The models
 * keep their own rows and replace them as a whole. The loaders do not look for archived rows;
 * checkVatReportArchive() is a separate call.
 */
#include "reports/vat_reports.h"

#include <QSqlQuery>

#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/text/values.h"
#include "reports/vat_report_texts.h"

namespace {

// VAT types of goods (anbar.VATType).
constexpr int kVatTypeExempt = 0;
// The price already holds the tax, so the net has to be divided out of it.
constexpr int kVatTypeIncluded = 1;
// The price is the net, and the tax comes on top.
constexpr int kVatTypeAdded = 2;

// Expects a bare date, since the time is simply appended. The bounds have the form of a date, a
// hyphen and a time, and are compared directly with `tarikh`.
QString dayStart(const QString& date) { return date + QStringLiteral("-00:00:00"); }
// The last second of the day, so that a `<=` comparison takes in the whole final day.
QString dayEnd(const QString& date) { return date + QStringLiteral("-23:59:59"); }

// This test and the next know pages 0 to 3. The totals page is neither a return nor an exempt page
// and would pass for the taxable one.
bool isReturnPage(int page) { return page == kVatPageTaxableReturns || page == kVatPageExemptReturns; }
// Rows, sums and footer all branch on this test, which keeps them agreed on which pages carry tax.
bool isExemptPage(int page) { return page == kVatPageExempt || page == kVatPageExemptReturns; }

// The view of a page's rows: the row price of sales and purchases, or the
// `ghymat` of the return pages.
VatCalculator::View vatPageView(int page) {
  return isReturnPage(page) ? VatCalculator::View::SalesReturn : VatCalculator::View::PurchaseSaleAndPurchaseReturn;
}
// Chooses by the same test as vatPageView(). The rows are read through this name and the sums
// through that value, so the two functions must change together.
QString vatPageViewName(int page) {
  return isReturnPage(page) ? QStringLiteral("vFaktorlTotalSR") : QStringLiteral("vFaktorlTotalB_S_BR");
}

// The rows of one VAT type of goods on a page, by article.
void appendVatTypeRows(Database& db, std::vector<VatTypeRow>& out, int page, const QString& kind, const QString& from,
                       const QString& to, int vatType, const VatPercents& p) {
  // Only the view's name is put into the text, because a table name cannot be bound; the values
  // are bound. The type is looked up in `anbar` at the time of the query, so changing the VAT type
  // of goods also moves their older invoice rows to another page or calculation.
  const QString sql = QStringLiteral(
                          "SELECT tarikh, faknum, esm, kalacode, kala, anbarnum, tedad, vahed, ghymat, ghymat_2, "
                          "rowDiscount, totalPrice, gooroh FROM %1 WHERE tarikh >= ? AND tarikh <= ? AND kala <> ? "
                          "AND kind = ? AND kalacode IN (SELECT cod FROM anbar WHERE VATType = ?) "
                          "ORDER BY kala, tarikh, faknum")
                          .arg(vatPageViewName(page));
  // The values are bound by position and must keep the order of the question marks.
  QSqlQuery q = db.query(sql, {dayStart(from), dayEnd(to), words::articleVat(), kind, vatType});
  // Percents become fractions here: 9 turns into 0.09.
  const double v = p.vat / 100;
  const double m = p.muni / 100;
  const double t = p.total() / 100;
  while (q.next()) {
    VatTypeRow r;
    r.tarikh = q.value(0).toString();
    r.faknum = q.value(1).toLongLong();
    r.esm = q.value(2).toString();
    r.kalacode = q.value(3).toLongLong();
    r.kala = q.value(4).toString();
    r.anbarnum = q.value(5).toString();
    r.tedad = q.value(6).toDouble();
    r.vahed = q.value(7).toString();
    // Column 8 is `ghymat` and column 9 `ghymat_2`. This price is for display only; the amounts
    // below start from the view's totalPrice.
    r.unitPrice = isReturnPage(page) ? q.value(8).toDouble() : q.value(9).toDouble();
    r.rowDiscount = q.value(10).toDouble();
    const double totalPrice = q.value(11).toDouble();
    r.gooroh = q.value(12).toString();
    r.vatType = vatType;
    // Tax on top of the price: with 9 and 1 percent, a totalPrice of 1000 gives 90 VAT, 10 levy
    // and 1100 with tax. Nothing is rounded in the row.
    if (vatType == kVatTypeAdded) {
      r.total = totalPrice;
      r.vat = totalPrice * v;
      r.muni = totalPrice * m;
      r.totalVat = totalPrice * t + totalPrice;
    } else if (vatType == kVatTypeIncluded) {
      // Tax taken out of the price: with 9 and 1 percent, 1100 / 1.10 gives a net of 1000, then 90
      // VAT and 10 levy, which add up to the 1100 again. Both taxes are worked out from the net;
      // taking them from totalPrice would make them too large.
      r.total = totalPrice / (1 + t);
      r.vat = r.total * v;
      r.muni = r.total * m;
      r.totalVat = totalPrice;
    } else {
      // Exempt rows leave vat, muni and totalVat at 0, so the amount must be read from total. The
      // exempt model has no column for the other three.
      r.total = totalPrice;
    }
    out.push_back(std::move(r));
  }
}

// Rounds before formatting, so the footer shows rounded amounts while the cells format the row's
// own value.
QString amountWithCurrency(double value) {
  return formatAmount(roundHalfEven(value)) + QLatin1Char(' ') + startupSettings().currencyWord;
}

}  // namespace

// ---------------------------------------------------------------- by VAT type

VatTypeReportTexts vatTypeReportTexts(VatReportSide side) {
  using namespace vrtext;
  VatTypeReportTexts t;
  const bool sales = side == VatReportSide::Sales;
  t.purchase = !sales;
  t.caption = sales ? salesCaption() : purchaseCaption();
  // The plain indexes in this function are the values of VatTypePage; reordering that enum would
  // put titles and kinds on the wrong pages.
  t.pages[0] = sales ? salesTaxable() : purchaseTaxable();
  t.pages[1] = sales ? salesReturnTaxable() : purchaseReturnTaxable();
  t.pages[2] = sales ? salesExempt() : purchaseExempt();
  t.pages[3] = sales ? salesReturnExempt() : purchaseReturnExempt();
  t.pages[4] = sales ? salesTotal() : purchaseTotal();
  t.totalTaxCaption = sales ? salesTotal() : purchaseTotal();
  t.totalTaxReturnCaption = sales ? salesReturnTotal() : purchaseReturnTotal();
  t.totalFreeCaption = sales ? salesExemptTotal() : purchaseExemptTotal();
  t.totalFreeReturnCaption = sales ? salesReturnExemptTotal() : purchaseReturnExemptTotal();
  // These words are more than labels: vatTypeTotals() passes them on through pageKinds as the
  // invoice kind to sum, so they must equal the stored ones.
  const QString main = sales ? words::invoiceSale() : words::invoicePurchase();
  const QString back = sales ? words::invoiceSalesReturn() : words::invoicePurchaseReturn();
  t.pageKinds[0] = main;
  t.pageKinds[1] = back;
  t.pageKinds[2] = main;
  t.pageKinds[3] = back;
  t.totalsLabels[0] = sales ? salesTaxableAll() : purchaseTaxableAll();
  t.totalsLabels[1] = sales ? salesLessReturns() : purchaseLessReturns();
  t.totalsLabels[2] = sales ? salesExemptAll() : purchaseExemptAll();
  // Copies the label set two lines above, so it has to come after it.
  t.totalsLabels[3] = t.totalsLabels[1];
  return t;
}

QString vatTypePageSumCaption(const VatTypeReportTexts& texts, int page) {
  switch (page) {
    case kVatPageTaxable: return texts.totalTaxCaption;
    case kVatPageTaxableReturns: return texts.totalTaxReturnCaption;
    case kVatPageExempt: return texts.totalFreeCaption;
    case kVatPageExemptReturns: return texts.totalFreeReturnCaption;
    // Any page outside 0 to 3 gets the title of the totals page, so the caption is never missing.
    default: return texts.pages[kVatPageTotals];
  }
}

// One matching row is enough to refuse the range, so only the first is fetched. The query does not
// look at the invoice kind: an archived purchase also stops the sales report.
void checkVatReportArchive(Database& db, const QString& from, const QString& to) {
  QSqlQuery q = db.query(QStringLiteral("SELECT fakcode FROM bfaktorl WHERE tarikh >= ? AND tarikh <= ?"),
                         {dayStart(from), dayEnd(to)});
  if (q.next()) throw AppError(vrtext::archivedRange());
}

VatPercents vatPercentsOf(Database& db, const QString& date) {
  VatPercents p;
  p.vat = getVATPercent(db, date);
  p.muni = getMuniPercent(db, date);
  return p;
}

std::vector<VatTypeRow> loadVatTypeRows(Database& db, int page, const QString& kind, const QString& from,
                                        const QString& to) {
  std::vector<VatTypeRow> rows;
  if (isExemptPage(page)) {
    // The empty percents are all 0 and are not used for this type, so the lookup is spared.
    appendVatTypeRows(db, rows, page, kind, from, to, kVatTypeExempt, VatPercents{});
    return rows;
  }
  // One pair of percents, taken at the first day, serves all rows of the range, including those
  // dated in a later year.
  const VatPercents p = vatPercentsOf(db, dayStart(from));
  // The two calls append to the same list. Each part is sorted by article, but the parts are not
  // merged, so an article name can appear in both.
  appendVatTypeRows(db, rows, page, kind, from, to, kVatTypeAdded, p);
  appendVatTypeRows(db, rows, page, kind, from, to, kVatTypeIncluded, p);
  return rows;
}

VatPageSums vatTypePageSums(Database& db, int page, const QString& kind, const QString& from, const QString& to) {
  VatPageSums s;
  if (isExemptPage(page)) {
    // Only net is filled; VAT, levy and gross stay 0 on exempt pages.
    s.net = VatCalculator::getTotalFree(db, kind, vatPageView(page), dayStart(from), dayEnd(to));
    return s;
  }
  // The sums are asked for afresh and not added up from the rows of loadVatTypeRows(), so they can
  // be had without loading the page.
  const VATTotals t = VatCalculator::getTotal(db, kind, vatPageView(page), dayStart(from), dayEnd(to));
  s.net = t.totalPrice;
  s.vat = t.vat;
  s.muni = t.muni;
  s.gross = t.finalPrice;
  return s;
}

VatTypeTotals vatTypeTotals(Database& db, const VatTypeReportTexts& texts, const QString& from, const QString& to) {
  // The index of pageKinds must match the page in the same call: the page picks the view and the
  // exempt or taxable path, the kind picks the invoices.
  const VatPageSums taxable = vatTypePageSums(db, kVatPageTaxable, texts.pageKinds[0], from, to);
  const VatPageSums taxableReturns = vatTypePageSums(db, kVatPageTaxableReturns, texts.pageKinds[1], from, to);
  const VatPageSums exempt = vatTypePageSums(db, kVatPageExempt, texts.pageKinds[2], from, to);
  const VatPageSums exemptReturns = vatTypePageSums(db, kVatPageExemptReturns, texts.pageKinds[3], from, to);
  VatTypeTotals t;
  // Returns are subtracted: 5000 of sales and 800 of returns give 4200. A range with more returns
  // than sales gives a negative number, which is kept.
  t.net = taxable.net - taxableReturns.net;
  t.vat = taxable.vat - taxableReturns.vat;
  t.muni = taxable.muni - taxableReturns.muni;
  t.exempt = exempt.net - exemptReturns.net;
  return t;
}

QString vatTypePageFooter(const VatTypeReportTexts& texts, int page, const VatPageSums& sums,
                          const VatPercents& percents) {
  const QString caption = vatTypePageSumCaption(texts, page);
  // Exempt pages end after one line, and the percents passed in are ignored.
  if (isExemptPage(page)) return caption + QStringLiteral(": ") + amountWithCurrency(sums.net);
  // Net, VAT and levy each get a line, followed by the percents. The gross sum is not printed.
  return caption + QStringLiteral(": ") + amountWithCurrency(sums.net) + QStringLiteral("\r\n") + vrtext::vatWord() +
         QStringLiteral(": ") + amountWithCurrency(sums.vat) + QStringLiteral("\r\n") + vrtext::muniWord() +
         QStringLiteral(": ") + amountWithCurrency(sums.muni) + QStringLiteral("\r\n") +
         vrtext::percentLine(shortestDecimal(percents.vat), shortestDecimal(percents.muni),
                             shortestDecimal(percents.total()));
}

VatTypeModel::VatTypeModel(bool exempt, QObject* parent) : QAbstractTableModel(parent) {
  // The position in this list is the model's column number, so it can differ from the
  // VatTypeColumn value: the group stands at 12 on exempt pages and at 15 on taxable ones. Use
  // columnAt() and columnOf() to convert.
  columns_ = {kVtRow, kVtDate, kVtNumber, kVtPerson, kVtCode, kVtArticle, kVtWarehouse, kVtQuantity, kVtUnit,
              kVtUnitPrice, kVtDiscount, kVtTotal};
  if (!exempt) columns_ << kVtVat << kVtMuni << kVtFinal;
  columns_ << kVtGroup;
}

void VatTypeModel::setRows(std::vector<VatTypeRow> rows) {
  // The swap happens between the two reset calls, so that attached views drop their indexes to the
  // old rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int VatTypeModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so any valid parent gives 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int VatTypeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant VatTypeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const VatTypeRow& r = rows_[static_cast<size_t>(index.row())];
  // Translates the model column into a report column first; the switches below work on the latter
  // and so serve both page layouts.
  const VatTypeColumn c = columns_[index.column()];
  if (role == Qt::TextAlignmentRole) {
    switch (c) {
      case kVtQuantity: case kVtUnitPrice: case kVtDiscount: case kVtTotal: case kVtVat: case kVtMuni: case kVtFinal:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
      default: return {};
    }
  }
  const bool edit = role == Qt::EditRole;
  if (role != Qt::DisplayRole && !edit) return {};
  // The edit role gives the bare number, so code that sorts or calculates need not parse the
  // formatted text of the display role.
  auto amount = [edit](double v) -> QVariant { return edit ? QVariant(v) : QVariant(formatAmount(v)); };
  switch (c) {
    // The row number is the position in the list and is not stored with the row.
    case kVtRow: return index.row() + 1;
    case kVtDate: return r.tarikh;
    case kVtNumber: return r.faknum;
    case kVtPerson: return r.esm;
    case kVtCode: return r.kalacode;
    case kVtArticle: return r.kala;
    case kVtWarehouse: return r.anbarnum;
    case kVtQuantity: return amount(r.tedad);
    case kVtUnit: return r.vahed;
    case kVtUnitPrice: return amount(r.unitPrice);
    case kVtDiscount: return amount(r.rowDiscount);
    case kVtTotal: return amount(r.total);
    case kVtVat: return amount(r.vat);
    case kVtMuni: return amount(r.muni);
    case kVtFinal: return amount(r.totalVat);
    case kVtGroup: return r.gooroh;
    default: return {};
  }
}

QVariant VatTypeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The section is checked against the column list because it indexes that list below. Vertical
  // headers get no text, as the rows have a number column of their own.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size()) return {};
  using namespace vrtext;
  switch (columns_[section]) {
    case kVtRow: return colRow();
    case kVtDate: return colDate();
    case kVtNumber: return colNumber();
    case kVtPerson: return colPerson();
    case kVtCode: return colCode();
    case kVtArticle: return colArticle();
    case kVtWarehouse: return colWarehouse();
    case kVtQuantity: return colQuantity();
    case kVtUnit: return colUnit();
    case kVtUnitPrice: return colUnitPrice();
    case kVtDiscount: return colDiscount();
    case kVtTotal: return colTotal();
    case kVtVat: return colVat();
    case kVtMuni: return colMuni();
    case kVtFinal: return colFinal();
    case kVtGroup: return colGroup();
    default: return {};
  }
}

// ---------------------------------------------------------------- per row

double vat3RowPrice(VatReportSide side, const QString& kind, double ghymat, double ghymat2) {
  // Only a sale in the sales report uses `ghymat_2`. With ghymat 70 and ghymat2 100, a sale gives
  // 100, while a sales return or a purchase gives 70.
  if (side == VatReportSide::Sales && kind == words::invoiceSale()) return ghymat2;
  return ghymat;
}

std::vector<Vat3Row> loadVat3Rows(Database& db, VatReportSide side, const QString& from, const QString& to) {
  const bool sales = side == VatReportSide::Sales;
  const QString main = sales ? words::invoiceSale() : words::invoicePurchase();
  const QString back = sales ? words::invoiceSalesReturn() : words::invoicePurchaseReturn();
  // Reads the two kinds of the side with the VAT stored in each row, so no percents are needed.
  // `mrowid` settles the order of rows with the same date and time.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT fakcode, faknum, kind, tarikh, esm, kalacode, kala, anbarnum, tedad, vahed, ghymat, "
                     "ghymat_2, rowDiscount, VATVal, gooroh, rowDesc FROM faktorl WHERE tarikh >= ? AND tarikh <= ? "
                     "AND kind IN (?, ?) AND esm <> ? AND esm <> ? ORDER BY tarikh, mrowid"),
      {dayStart(from), dayEnd(to), main, back, words::personOpeningStock(), words::personNewFiscalYear()});
  std::vector<Vat3Row> rows;
  using R = Vat3Row;
  while (q.next()) {
    Vat3Row r;
    // The members are matched to the selected columns by position: a column added to the SELECT
    // needs its member at the same place here.
    readRow(q, r, &R::fakcode, &R::faknum, &R::kind, &R::tarikh, &R::esm, &R::kalacode, &R::kala, &R::anbarnum,
            &R::tedad, &R::vahed, &R::ghymat, &R::ghymat2, &R::rowDiscount, &R::vatVal, &R::gooroh, &R::rowDesc);
    // Must follow readRow(), since it needs the kind and both prices. amount() and finalPrice()
    // rest on this field; while it is 0, they would leave only the discount and the VAT.
    r.price = vat3RowPrice(side, r.kind, r.ghymat, r.ghymat2);
    rows.push_back(std::move(r));
  }
  return rows;
}

Vat3Sums vat3Sums(VatReportSide side, const std::vector<Vat3Row>& all, const QList<int>* rows) {
  // The side must be the one the rows were loaded for. A row that is not of the main kind counts
  // as a return, so with the wrong side even sales would land among the returns.
  const QString main = side == VatReportSide::Sales ? words::invoiceSale() : words::invoicePurchase();
  Vat3Sums s;
  auto add = [&](const Vat3Row& r) {
    if (r.kind == main) {
      // For example, 3 units at 100 with a discount of 20 add 280, and the stored VAT goes into
      // its own sum.
      s.amount += r.amount();
      s.vat += r.vatVal;
    } else {
      s.returnAmount += r.amount();
      s.returnVat += r.vatVal;
    }
  };
  // A null list means all rows, while an empty list means none and gives sums of 0.
  if (!rows) {
    for (const Vat3Row& r : all) add(r);
  } else {
    // Indexes outside the rows are skipped. An index that appears twice is counted twice, so a
    // selection should name each row once.
    for (int i : *rows)
      if (i >= 0 && i < static_cast<int>(all.size())) add(all[static_cast<size_t>(i)]);
  }
  return s;
}

Vat3Model::Vat3Model(QObject* parent) : QAbstractTableModel(parent) {}

void Vat3Model::setRows(VatReportSide side, std::vector<Vat3Row> rows) {
  beginResetModel();
  // Side and rows change together, so that side() fits rows() when the two are handed to
  // vat3Sums().
  side_ = side;
  rows_ = std::move(rows);
  endResetModel();
}

int Vat3Model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Here the column number is the Vat3Column value itself, so the order of that enum is the order of
// the columns.
int Vat3Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kVat3ColumnCount; }

QVariant Vat3Model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Vat3Row& r = rows_[static_cast<size_t>(index.row())];
  const int c = index.column();
  if (role == Qt::TextAlignmentRole) {
    switch (c) {
      case kV3Quantity: case kV3Price: case kV3Discount: case kV3Vat: case kV3Final: case kV3CostPrice:
      case kV3RowPrice:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
      default: return {};
    }
  }
  const bool edit = role == Qt::EditRole;
  if (role != Qt::DisplayRole && !edit) return {};
  // As in VatTypeModel, numbers stay bare for the edit role and are formatted for display.
  auto amount = [edit](double v) -> QVariant { return edit ? QVariant(v) : QVariant(formatAmount(v)); };
  switch (c) {
    case kV3Date: return r.tarikh;
    case kV3Kind: return r.kind;
    case kV3Article: return r.kala;
    case kV3Quantity: return amount(r.tedad);
    case kV3Unit: return r.vahed;
    // The price chosen by vat3RowPrice(), the same one the sums use. The two stored prices have
    // their own columns further down.
    case kV3Price: return amount(r.price);
    case kV3Discount: return amount(r.rowDiscount);
    case kV3Vat: return amount(r.vatVal);
    // Quantity times price, less the discount, plus the stored VAT; worked out at each call and
    // not kept.
    case kV3Final: return amount(r.finalPrice());
    case kV3Number: return r.faknum;
    case kV3Person: return r.esm;
    case kV3Code: return r.kalacode;
    case kV3Warehouse: return r.anbarnum;
    case kV3Group: return r.gooroh;
    case kV3CostPrice: return amount(r.ghymat);
    case kV3RowPrice: return amount(r.ghymat2);
    case kV3InvoiceKey: return r.fakcode;
    case kV3RowDesc: return r.rowDesc;
    default: return {};
  }
}

QVariant Vat3Model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  using namespace vrtext;
  // Must stay in step with the switch in data(). A section without a case gets an empty title, so
  // no range check is needed.
  switch (section) {
    case kV3Date: return colDate();
    case kV3Kind: return colKind();
    case kV3Article: return colArticle();
    case kV3Quantity: return colQuantity();
    case kV3Unit: return colUnit();
    case kV3Price: return colAmount();
    case kV3Discount: return colDiscount();
    case kV3Vat: return colTax();
    case kV3Final: return colFinalAmount();
    case kV3Number: return colNumber();
    case kV3Person: return colPerson();
    case kV3Code: return colCode();
    case kV3Warehouse: return colWarehouse();
    case kV3Group: return colGroup();
    case kV3CostPrice: return colCostPrice();
    case kV3RowPrice: return colRowPrice();
    case kV3InvoiceKey: return colInvoiceKey();
    case kV3RowDesc: return colRowDesc();
    default: return {};
  }
}
