#pragma once
// The VAT reports of a date range.
//
// The report by VAT type of goods serves the older VAT model: the VAT of a
// row is worked out from its article's `VATType` (0 exempt, 1 included in the
// price, 2 added) and the year's percents, on five pages (taxable rows,
// taxable returns, exempt rows, exempt returns and the totals). One report
// serves sales with sales returns, another purchases with purchase returns.
// It reads the live rows only, so a range that holds archived rows is refused.
//
// The per-row VAT reports serve the newer model, where each invoice row keeps
// its VAT (`faktorl.VATVal`): the rows of sales and sales returns, or of
// purchases and purchase returns, with their sums. Every amount of a row, of
// a selection and of the totals is worked out from the one price the row
// shows, so the selection of every row adds up to the totals.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <vector>

class Database;

// The two sides a VAT report shows.
enum class VatReportSide { Sales, Purchases };

// ---------------------------------------------------------------- by VAT type

// The pages of the report by VAT type.
enum VatTypePage { kVatPageTaxable = 0, kVatPageTaxableReturns, kVatPageExempt, kVatPageExemptReturns, kVatPageTotals };

// The texts the report is made with.
struct VatTypeReportTexts {
  QString caption;
  QString pages[5];
  QString totalTaxCaption;  // the sum caption of each page
  QString totalTaxReturnCaption;
  QString totalFreeCaption;
  QString totalFreeReturnCaption;
  QString pageKinds[4];  // the invoice kind of pages 0 to 3
  // The totals page's labels: taxable, "less returns", exempt, "less returns".
  QString totalsLabels[4];
  bool purchase = false;  // shown yellow with the purchase labels
};
VatTypeReportTexts vatTypeReportTexts(VatReportSide side);
// The sum caption of a page (0 to 3).
QString vatTypePageSumCaption(const VatTypeReportTexts& texts, int page);

// Refuses a range that holds archived invoice rows (`bfaktorl`), its whole
// last day included: AppError with the system's message.
void checkVatReportArchive(Database& db, const QString& from, const QString& to);

// One row of a page.
struct VatTypeRow {
  QString tarikh;
  qint64 faknum = 0;
  QString esm;
  qint64 kalacode = 0;
  QString kala;
  QString anbarnum;
  double tedad = 0;
  QString vahed;
  double unitPrice = 0;  // `ghymat_2`, or `ghymat` on the return pages
  double rowDiscount = 0;
  double total = 0;  // without tax ("DisplytotalPrice")
  double vat = 0;
  double muni = 0;
  double totalVat = 0;  // with tax
  QString gooroh;
  int vatType = 0;
};

// The VAT percents of a date's year.
struct VatPercents {
  double vat = 0;
  double muni = 0;
  double total() const { return vat + muni; }
};
VatPercents vatPercentsOf(Database& db, const QString& date);

// The rows of a page (0 to 3) of `kind` from `from` to `to` (dates, whole
// days), at the percents of `from`'s year: the taxable pages list the rows
// whose goods add the tax (their price is the net) and then those whose price
// includes it (split into net and tax), each by article; the exempt pages the
// rows of exempt goods. The VAT pseudo-article never shows, nor rows of goods
// no longer in the goods table.
std::vector<VatTypeRow> loadVatTypeRows(Database& db, int page, const QString& kind, const QString& from,
                                        const QString& to);

// The sums of a page (0 to 3): net, VAT, levy and gross of the taxable pages,
// the net of the exempt ones (in `net`); each rounded.
struct VatPageSums {
  double net = 0;
  double vat = 0;
  double muni = 0;
  double gross = 0;
};
VatPageSums vatTypePageSums(Database& db, int page, const QString& kind, const QString& from, const QString& to);

// The totals page: sales (or purchases) less their returns.
struct VatTypeTotals {
  double net = 0;
  double vat = 0;
  double muni = 0;
  double exempt = 0;
};
VatTypeTotals vatTypeTotals(Database& db, const VatTypeReportTexts& texts, const QString& from, const QString& to);

// The page's print footer: the sums with the currency word, and on the taxable
// pages the line of the percents.
QString vatTypePageFooter(const VatTypeReportTexts& texts, int page, const VatPageSums& sums,
                          const VatPercents& percents);

enum VatTypeColumn {
  kVtRow = 0,
  kVtDate,
  kVtNumber,
  kVtPerson,
  kVtCode,
  kVtArticle,
  kVtWarehouse,
  kVtQuantity,
  kVtUnit,
  kVtUnitPrice,
  kVtDiscount,
  kVtTotal,
  kVtVat,
  kVtMuni,
  kVtFinal,
  kVtGroup,
  kVatTypeColumnCount
};

// The rows of a page. The exempt pages have no tax columns: their group
// column follows the total.
class VatTypeModel : public QAbstractTableModel {
 public:
  explicit VatTypeModel(bool exempt, QObject* parent = nullptr);
  void setRows(std::vector<VatTypeRow> rows);
  const VatTypeRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // The report column shown at a model column.
  VatTypeColumn columnAt(int column) const { return columns_[column]; }
  int columnOf(VatTypeColumn c) const { return static_cast<int>(columns_.indexOf(c)); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QList<VatTypeColumn> columns_;
  std::vector<VatTypeRow> rows_;
};

// ---------------------------------------------------------------- per row

struct Vat3Row {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString kind;
  QString tarikh;
  QString esm;
  qint64 kalacode = 0;
  QString kala;
  QString anbarnum;
  double tedad = 0;
  QString vahed;
  double ghymat = 0;
  double ghymat2 = 0;
  double rowDiscount = 0;
  double vatVal = 0;
  QString gooroh;
  QString rowDesc;
  double price = 0;  // the price the row shows and every sum uses
  double amount() const { return tedad * price - rowDiscount; }
  double finalPrice() const { return amount() + vatVal; }
};

// The price column of a row of `kind` in the report of `side`: a sale shows
// its row price (`ghymat_2`), a sales return its `ghymat`; purchases and
// purchase returns their `ghymat`.
double vat3RowPrice(VatReportSide side, const QString& kind, double ghymat, double ghymat2);

// The rows of `side` from `from` to `to` (dates, whole days), by date, without
// the opening-stock and new-year pseudo-persons.
std::vector<Vat3Row> loadVat3Rows(Database& db, VatReportSide side, const QString& from, const QString& to);

// The report's sums: the main kind's amount and VAT, the returns' amount and
// VAT, and the main kind less the returns.
struct Vat3Sums {
  double amount = 0;
  double vat = 0;
  double returnAmount = 0;
  double returnVat = 0;
  double netAmount() const { return amount - returnAmount; }
  double netVat() const { return vat - returnVat; }
};
// Over the given rows (every row when `rows` is null).
Vat3Sums vat3Sums(VatReportSide side, const std::vector<Vat3Row>& all, const QList<int>* rows = nullptr);

enum Vat3Column {
  kV3Date = 0,
  kV3Kind,
  kV3Article,
  kV3Quantity,
  kV3Unit,
  kV3Price,
  kV3Discount,
  kV3Vat,
  kV3Final,
  kV3Number,
  kV3Person,
  kV3Code,
  kV3Warehouse,
  kV3Group,
  kV3CostPrice,
  kV3RowPrice,
  kV3InvoiceKey,
  kV3RowDesc,
  kVat3ColumnCount
};
// The columns shown when the report opens the first time.
inline constexpr int kVat3FirstVisibleColumns = kV3Number;

class Vat3Model : public QAbstractTableModel {
 public:
  explicit Vat3Model(QObject* parent = nullptr);
  void setRows(VatReportSide side, std::vector<Vat3Row> rows);
  const std::vector<Vat3Row>& rows() const { return rows_; }
  VatReportSide side() const { return side_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  VatReportSide side_ = VatReportSide::Sales;
  std::vector<Vat3Row> rows_;
};
