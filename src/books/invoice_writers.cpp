/*
 * Builds the column lists and values that put one invoice header or one invoice row into the table
 * the caller names. A row can first pass through the VAT split, and the same adjusted copy is both
 * written and handed back, so the caller can go on with the stored figures. Nothing is kept
 * between calls.
 */
#include "books/invoice_writers.h"

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"

void insertInvoiceHeader(Database& db, const QString& table, const PostingMoment& at, const InvoiceHeader& h) {
  // Values pair with the column names by position, so both lists must change together. A null
  // invIden is bound as a null of integer type, and tozihat alone is cut to its column here.
  insertCheckedRow(db, table,
                   QStringLiteral("fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,invIden,"
                                  "taxStatus,billType"),
                   {h.fakcode, h.kind, h.faknum, h.esmcode, momentValue(at), h.total, h.naghd, h.mondeh,
                    cutToColumn(table, QStringLiteral("tozihat"), h.tozihat), h.gn,
                    h.invIden.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : h.invIden, h.taxStatus,
                    h.billType});
}

InvoiceRow splitVatInclusive(const InvoiceRow& row) {
  InvoiceRow r = row;
  // Other rows keep the vatVal they came with. A split row still has vatIncluded 1, so splitting
  // it again would take the VAT off twice.
  if (row.vatIncluded != 1 || row.vatPercent == 0) return r;
  const double q = 1 + row.vatPercent / 100;
  const double grossSale = row.ghymat_2;
  const double grossCost = row.ghymat;
  // At 9 percent, a gross 1000 gives 917.43, stored as 917; with tedad 3 the VAT is 3 x 83 = 249,
  // so net and VAT still add up to the gross.
  r.ghymat_2 = roundHalfEven(grossSale / q);
  r.ghymat = roundHalfEven(grossCost / q);
  // Purchases and sales returns carry their price in ghymat.
  if (row.kind == words::invoiceSalesReturn() || row.kind == words::invoicePurchase())
    r.vatVal = row.tedad * (grossCost - r.ghymat);
  else
    r.vatVal = row.tedad * (grossSale - r.ghymat_2);
  return r;
}

InvoiceRow insertInvoiceRow(Database& db, const QString& table, const PostingMoment& at, const InvoiceRow& row,
                            bool split) {
  const InvoiceRow r = split ? splitVatInclusive(row) : row;
  insertCheckedRow(db, table,
                   QStringLiteral("fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,kalacode,"
                                  "esm,gooroh,rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,"
                                  "VATVal"),
                   {r.fakcode, r.faknum, r.kind, r.kala, r.tedad, r.ghymat, r.ghymat_2, momentValue(at), r.joz, r.vahed,
                    r.anbarnum, r.kalacode, r.esm, r.gooroh, r.rowDiscount, r.rowDesc, r.rowWage, r.rowWagePercent,
                    r.vatPercent, r.vatIncluded, r.vatVal},
                   r.kala);
  return r;
}
