#pragma once
// The rows of an invoice being entered, held as numbers. Every reader of the
// rows (the save, printing, the marketer's wage, the customer display) reads
// them here; the window shows them through this model in the printed order.
//
// A row renders the 18 texts of the row record (recordTexts) and the 19
// columns of the printed list (printedTexts). Invariants: a row's amount is
// quantity x price - discount + VAT (before the net amount is rounded when
// decimals are off); the invoice total is the sum of the amounts; rows are
// numbered 1..n without gaps.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class Database;

struct InvoiceLine {
  double amount = 0;  // quantity x price - discount + VAT
  double price = 0;  // price of one chosen unit
  double quantity = 0;  // in the chosen unit
  double ratio = 1;  // first units in the chosen unit
  QString unit;
  QString warehouse;
  QString name;
  qint64 code = 0;  // anbar.cod
  int number = 0;  // 1..n
  double costPrice = 0;  // of one chosen unit
  QString group;
  double discount = 0;  // of the whole row
  QString description;
  double wageAmount = 0;
  double wagePercent = 0;
  double vatPercent = 0;
  bool vatIncluded = false;
  double vat = 0;  // 0 for a VAT-inclusive article
  // Not stored with the invoice: the article's second-unit ratio (0 when it
  // has one unit), for printing both units.
  double secondUnitRatio = 0;
};

// Positions in the row record (the texts every reader parses).
enum RecordColumn : int {
  kRecAmount = 0,
  kRecPrice,
  kRecQuantity,
  kRecRatio,
  kRecUnit,
  kRecWarehouse,
  kRecName,
  kRecCode,
  kRecNumber,
  kRecCost,
  kRecGroup,
  kRecDiscount,
  kRecDescription,
  kRecWageAmount,
  kRecWagePercent,
  kRecVatPercent,
  kRecVatIncluded,
  kRecVat,
  kRecordColumns,
};

// Columns of the printed list, the order the window shows.
enum PrintedColumn : int {
  kPrnCaption = 0,
  kPrnAmount,
  kPrnVat,
  kPrnDiscount,
  kPrnPrice,
  kPrnWarehouse,
  kPrnRatio,
  kPrnUnit,
  kPrnQuantity,
  kPrnDescription,
  kPrnWagePercent,
  kPrnWageAmount,
  kPrnName,
  kPrnCode,
  kPrnNumber,
  kPrnCost,
  kPrnGroup,
  kPrnVatIncluded,
  kPrnVatPercent,
  kPrintedColumns,
};

// Row discount modes: 1 percent asked for every row, 2 none, 3 percent asked
// only when the article has none remembered, 4 amount asked for every row, 5
// amount asked only when none is remembered.
inline bool isPercentDiscountMode(int mode) { return mode == 1 || mode == 3; }

struct RowDisplayOptions {
  int rowDiscountMode = 2;
  bool firstUnitPricing = false;  // the price box holds the price of one first unit
  bool decimalsAllowed = true;
  bool printBothUnits = false;
};

class InvoiceRows : public QAbstractTableModel {
 public:
  explicit InvoiceRows(QObject* parent = nullptr);

  void setDisplayOptions(const RowDisplayOptions& options);
  const RowDisplayOptions& displayOptions() const { return options_; }

  int count() const { return static_cast<int>(lines_.size()); }
  bool isEmpty() const { return lines_.empty(); }
  const InvoiceLine& line(int row) const { return lines_[static_cast<size_t>(row)]; }
  const std::vector<InvoiceLine>& lines() const { return lines_; }

  double total() const;
  double vatTotal() const;
  double discountTotal() const;

  // Appends the row with the next number; gives its index.
  int append(InvoiceLine line);
  // Replaces a row's values; its number stays.
  void replace(int row, InvoiceLine line);
  // The marketer's wage of a row and its percent.
  void setWage(int row, double amount, double percent);
  // The row an article merges into: same code, unit and shown price; -1 for none.
  int mergeTarget(qint64 code, const QString& unit, double price) const;
  // Removes a row; the following rows are numbered one lower.
  void removeAt(int row);
  // Removes the given rows (any order, duplicates ignored).
  void removeRowsAt(QList<int> rows);
  void clear();

  // The quantity of the article, in first units, in this invoice beyond what
  // the stored invoice being changed already held (its stock already moved).
  double pendingQuantity(qint64 code) const;
  // The first-unit quantities of the stored invoice being changed, by article.
  void setStoredQuantities(const QHash<qint64, double>& quantities) { stored_ = quantities; }

  QStringList recordTexts(int row) const;
  QStringList printedTexts(int row) const;
  static QStringList recordCaptions();
  static QStringList printedCaptions();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void renumberFrom(int row);
  std::vector<InvoiceLine> lines_;
  RowDisplayOptions options_;
  QHash<qint64, double> stored_;
};

// The rows of a stored invoice (`faktorl` or `bfaktorl`) in row order, as the
// window holds them: a VAT-inclusive row's prices gross again.
std::vector<InvoiceLine> storedInvoiceLines(Database& db, const QString& table, qint64 fakcode, int invoiceKind);

// The 18 texts of a row as a stored invoice's row list shows them.
QStringList storedRecordTexts(const InvoiceLine& line);

// The 18 column texts of every row of a stored invoice, in row order, as the
// invoice window's row list shows them; `invoiceKind` is 0 purchase, 1 sale,
// 2 sales return, 3 purchase return. `archived` is set when the rows came from
// `bfaktorl`.
QList<QStringList> invoiceListRows(Database& db, const QString& table, qint64 fakcode, int invoiceKind,
                                   bool* archived = nullptr);
