#pragma once
// The invoice window's article tools apart from the window: the reading of
// weighing-scale barcodes and the articles of a barcode, the barcode that
// saves the invoice, the four sale prices written from a purchase, the
// consumer price, the installment price of one row, the instant profit of a
// sale, the history of one article with one person, and the summary of the
// person's open documents when the person is chosen.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "goods/article_row.h"
#include "invoicing/invoice_kind.h"

class Database;
class InvoiceRows;

// ---- barcodes

// What the barcode box holds once it is read.
struct BarcodeReading {
  enum class Kind {
    Plain,  // an article's whole barcode
    Scale,  // a scale barcode: the article by its first 7 characters, with a quantity
    ByHand,  // prefix 25: the article is entered by hand
    Unreadable,  // a scale barcode whose quantity is no number
  };
  Kind kind = Kind::Plain;
  QString lookup;  // the barcode the article is looked up by
  double quantity = 0;  // Scale: as read (grams or units)
  bool weighed = false;  // Scale with prefix 20 or 27: the quantity may be read by kilogram
};
// With scale barcodes (`format` 1), by prefix (positions from 1): 25 is
// entered by hand; 29 with characters 10-12 other than "000" counts
// characters 8-9; 20, 27 and 29 otherwise read characters 8-12; the article
// is then the first 7 characters. Anything else, and every barcode without
// scale barcodes, is a plain barcode. Persian digits count as digits.
BarcodeReading readBarcode(const QString& text, int format);
// The quantity box's text of a scale barcode: by kilogram (prefixes 20 and 27
// with the menu ticked) the grams / 1000 to 3 decimals.
QString scaleQuantityText(const BarcodeReading& reading, bool byKilogram);
// The article rows that carry the barcode, matched whole.
QList<ArticleRow> articlesByBarcode(Database& db, const QString& barcode);
// The barcode that saves the invoice in cash ([form2] `storeBarcode`).
void saveStoreBarcode(const QString& barcode);

// ---- sale prices
struct SalePrices {
  double p1 = 0;  // ghymatf
  double p2 = 0;
  double p3 = 0;
  double p4 = 0;
};
std::optional<SalePrices> salePricesOf(Database& db, qint64 code);
// Writes the article's four sale prices (one row); a row another computer
// deleted is refused with the system's message. Announces the goods change.
void writeSalePrices(Database& db, qint64 code, const SalePrices& prices);

// ---- consumer price
// "قیمت مصرف کننده:" and the price (0 when the article has none), then the name.
QString consumerPriceMessage(std::optional<double> price, const QString& articleName);

// ---- installment price of a row
// The factor of the price box: the ratio with first-unit pricing, else 1; a
// factor of 0 counts as 1.
double installmentFactor(double ratio, bool firstUnitPricing);
// The unit price that makes the row worth the term amount: term / quantity /
// factor, whole, ties to even. The quantity is not 0.
double installmentRowPrice(double termAmount, double quantity, double factor);

// ---- instant profit
// The rows' amounts less their cost (cost price x quantity), without the VAT
// row, less `discountLines` (the settlement's "t" lines of a stored invoice).
double instantProfit(const InvoiceRows& rows, double discountLines);
QString instantProfitMessage(double profit);

// ---- article history
struct ArticleHistoryRow {
  QString date;
  double quantity = 0;
  QString unit;
  double ratio = 0;
  double price = 0;  // ghymat_2
  double discount = 0;  // rowDiscount of the whole row
  QString kind;
};
enum ArticleHistoryColumn {
  kHistDate = 0,
  kHistQuantity,
  kHistUnit,
  kHistRatio,
  kHistPrice,
  kHistDiscount,
  kHistKind,
  kHistColumnCount
};
// The person's rows of the article, newest first.
std::vector<ArticleHistoryRow> readArticleHistory(Database& db, const QString& person, qint64 code);
// The discount column: with percent row discounts the whole percent of the
// row's gross (0 for a quantity of 0) with "%", else the amount.
QString historyDiscountText(const ArticleHistoryRow& row, bool percent);

class ArticleHistoryModel : public QAbstractTableModel {
 public:
  explicit ArticleHistoryModel(QObject* parent = nullptr);
  void fill(Database& db, const QString& person, qint64 code);
  void setPercentDiscount(bool percent);
  const ArticleHistoryRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ArticleHistoryRow> rows_;
  bool percent_ = false;
};

// ---- the person's documents
struct DocumentsNotice {
  QString title;
  QString text;
};
// The summary shown when the invoice's person is chosen: for a sale and a
// return to a supplier the received documents still open, else the paid ones
// and those passed on to the person, from `from` on; nothing when they sum
// to 0.
std::optional<DocumentsNotice> openDocumentsNotice(Database& db, InvoiceKind kind, const QString& person,
                                                   const QString& from, const QString& currencyWord);
