#pragma once
// Writers of invoice headers and rows. They run inside the caller's
// transaction (the invoice save, the temporary invoice, the opening stock, the
// archive, the new fiscal year) and raise their errors to it.

#include <QString>
#include <QVariant>

#include "books/posting_moment.h"

class Database;

struct InvoiceHeader {
  qint64 fakcode = 0;
  QString kind;  // "خرید", "فروش", "مرجوعی از", "مرجوعی به", "موقت"
  qint64 faknum = 0;
  QString esmcode;
  double total = 0;  // ghymatkolyfkh
  double naghd = 0;
  double mondeh = 0;  // mondehfkh
  QString tozihat;
  double gn = 0;
  QVariant invIden;  // null for none
  int taxStatus = 1;
  int billType = 0;
};

// The header's date-time `tarikh` is the moment it is written with.
void insertInvoiceHeader(Database& db, const QString& table, const PostingMoment& at, const InvoiceHeader& header);

struct InvoiceRow {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString kind;
  QString kala;
  double tedad = 0;
  double ghymat = 0;  // cost price (purchases: the row's price)
  double ghymat_2 = 0;  // row price of sales and purchase returns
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
// The row's date-time `tarikh` is the moment it is written with.
InvoiceRow insertInvoiceRow(Database& db, const QString& table, const PostingMoment& at, const InvoiceRow& row,
                            bool splitVatInclusive);
