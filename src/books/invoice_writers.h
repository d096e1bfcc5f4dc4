#pragma once
// Writers of invoice headers and rows, stock moves and new articles. They run
// inside the caller's transaction (the invoice save, the temporary invoice,
// the opening stock, the archive, the new fiscal year) and raise their errors
// to it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

struct InvoiceHeader {
  qint64 fakcode = 0;
  QString kind;  // "خرید", "فروش", "مرجوعی از", "مرجوعی به", "موقت"
  qint64 faknum = 0;
  QString esmcode;
  QString tarikh;
  double total = 0;  // ghymatkolyfkh
  double naghd = 0;
  double mondeh = 0;  // mondehfkh
  QString tozihat;
  double gn = 0;
  QVariant invIden;  // null for none
  int taxStatus = 1;
  int billType = 0;
};

void insertInvoiceHeader(Database& db, const QString& table, const InvoiceHeader& header);

struct InvoiceRow {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString kind;
  QString kala;
  double tedad = 0;
  double ghymat = 0;  // cost price (purchases: the row's price)
  double ghymat_2 = 0;  // row price of sales and purchase returns
  QString tarikh;
  double joz = 1;
  QString vahed;
  QString anbarnum;
  qint64 kalacode = 0;
  QString esm;
  QString gooroh;
  double rowDiscount = 0;
  QString rowDesc;
  double rowWage = 0;
  double rowWagePercent = 0;
  double vatPercent = 0;  // VATPercentL
  int vatIncluded = 0;  // VATIncludedL
  double vatVal = 0;  // VATVal
};

// With `splitVatInclusive` (the invoice saves), a VAT-inclusive row's prices
// are stored without VAT (rounded to whole units, ties to even) and its VAT
// amount becomes quantity x (gross - net) of the row's price. Gives the row as
// stored.
InvoiceRow splitVatInclusive(const InvoiceRow& row);
InvoiceRow insertInvoiceRow(Database& db, const QString& table, const InvoiceRow& row, bool splitVatInclusive);

// Moves the stock of article `kala` in warehouse `anbarnum` by the signed
// quantity (base unit), rounded to three decimals. The price letter sets a
// price column as well: k buy price, f sale price, g/h/i second to fourth
// price; any other letter (j) moves the stock only. The row must exist: none
// raises the "ANBAR_UPDATE" error and the caller's document rolls back.
void updateStock(Database& db, const QString& kala, const QString& anbarnum, double signedQuantity,
                 double price = 0, QChar priceLetter = QLatin1Char('j'));

struct GoodsItem {
  QString kala;
  double tedad = 0;
  double ghymat = 0;
  QString vahed1;
  QString vahed2;
  double joz = 1;
  double kharab = 0;
  double saghf = 0;
  QString gooroh;
  double ghymatf = 0;
  QString anbarnum;
  QString barcode;
  double p2 = 0;
  double p3 = 0;
  double p4 = 0;
  QString userCode;
  int vatType = 0;
  double vatPercent = 0;
  int vatIncluded = 0;
  QString sstid;
};
// A new article row; gives its code `cod`.
QString insertGoodsItem(Database& db, const GoodsItem& item);

// The 18 column texts of every row of a stored invoice, in row order, as the
// invoice window's row list shows them; `invoiceKind` is 0 purchase, 1 sale,
// 2 sales return, 3 purchase return. `archived` is set when the rows came from
// `bfaktorl`.
QList<QStringList> invoiceListRows(Database& db, const QString& table, qint64 fakcode, int invoiceKind,
                                   bool* archived = nullptr);

// Rounds to a whole number, ties to even, as VAT prices are rounded.
double roundHalfEven(double value);
