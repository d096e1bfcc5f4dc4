#include "books/invoice_writers.h"

#include <QSqlQuery>
#include <cfenv>
#include <cmath>

#include "foundation/db/database.h"
#include "books/postings.h"
#include "foundation/db/sql_builders.h"
#include "books/stored_words.h"
#include "foundation/text/values.h"

namespace {

QString plainNumber(double v) { return shortestDecimal(v); }

}  // namespace

double roundHalfEven(double value) {
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(old);
  return r;
}

void insertInvoiceHeader(Database& db, const QString& table, const InvoiceHeader& h) {
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,invIden,"
                             "taxStatus,billType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          {h.fakcode, h.kind, h.faknum, h.esmcode, h.tarikh, h.total, h.naghd, h.mondeh, h.tozihat, h.gn,
           h.invIden.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : h.invIden, h.taxStatus, h.billType});
}

InvoiceRow splitVatInclusive(const InvoiceRow& row) {
  InvoiceRow r = row;
  if (row.vatIncluded != 1 || row.vatPercent == 0) return r;
  const double q = 1 + row.vatPercent / 100;
  const double grossSale = row.ghymat_2;
  const double grossCost = row.ghymat;
  r.ghymat_2 = roundHalfEven(grossSale / q);
  r.ghymat = roundHalfEven(grossCost / q);
  // Purchases and sales returns carry their price in ghymat.
  if (row.kind == words::invoiceSalesReturn() || row.kind == words::invoicePurchase())
    r.vatVal = row.tedad * (grossCost - r.ghymat);
  else
    r.vatVal = row.tedad * (grossSale - r.ghymat_2);
  return r;
}

InvoiceRow insertInvoiceRow(Database& db, const QString& table, const InvoiceRow& row, bool split) {
  const InvoiceRow r = split ? splitVatInclusive(row) : row;
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,kalacode,esm,"
                             "gooroh,rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,VATVal) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          {r.fakcode, r.faknum, r.kind, r.kala, r.tedad, r.ghymat, r.ghymat_2, r.tarikh, r.joz, r.vahed, r.anbarnum,
           r.kalacode, r.esm, r.gooroh, r.rowDiscount, r.rowDesc, r.rowWage, r.rowWagePercent, r.vatPercent,
           r.vatIncluded, r.vatVal});
  return r;
}

void updateStock(Database& db, const QString& kala, const QString& anbarnum, double signedQuantity, double price,
                 QChar priceLetter) {
  QString priceColumn;
  switch (priceLetter.toLatin1()) {
    case 'k':
      priceColumn = QStringLiteral("ghymat");
      break;
    case 'f':
      priceColumn = QStringLiteral("ghymatf");
      break;
    case 'g':
      priceColumn = QStringLiteral("p2");
      break;
    case 'h':
      priceColumn = QStringLiteral("p3");
      break;
    case 'i':
      priceColumn = QStringLiteral("p4");
      break;
    default:
      break;
  }
  QString sql = QStringLiteral("UPDATE anbar SET tedad=") + db.dialect().round(QStringLiteral("tedad+?"), 3);
  QVariantList values{signedQuantity};
  if (!priceColumn.isEmpty()) {
    sql += QLatin1Char(',') + priceColumn + QStringLiteral("=?");
    values << price;
  }
  sql += QStringLiteral(" WHERE kala=? AND anbarnum=?");
  values << kala << anbarnum;
  execExactlyOne(db, sql, values, QStringLiteral("ANBAR_UPDATE"));
}

QString insertGoodsItem(Database& db, const GoodsItem& g) {
  return QString::number(db.insertReturningKey(
      QStringLiteral("INSERT INTO anbar (kala,tedad,ghymat,vahed1,vahed2,joz,kharab,saghf,gooroh,ghymatf,anbarnum,"
                     "barcode,p2,p3,p4,userCode,VATType,VATPercent,VATIncluded,sstid) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
      {g.kala, g.tedad, g.ghymat, g.vahed1, g.vahed2, g.joz, g.kharab, g.saghf, g.gooroh, g.ghymatf, g.anbarnum,
       g.barcode, g.p2, g.p3, g.p4, g.userCode, g.vatType, g.vatPercent, g.vatIncluded, g.sstid},
      QStringLiteral("cod")));
}

QList<QStringList> invoiceListRows(Database& db, const QString& table, qint64 fakcode, int invoiceKind,
                                   bool* archived) {
  QSqlQuery q = db.query(QStringLiteral("SELECT tedad,ghymat,ghymat_2,joz,vahed,anbarnum,kala,kalacode,gooroh,"
                                        "rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,VATVal "
                                        "FROM ") +
                             checkedIdentifier(table) + QStringLiteral(" WHERE fakcode=? ORDER BY mrowid ASC"),
                         {fakcode});
  // Purchases show and keep ghymat; sales returns show ghymat and keep
  // ghymat_2; sales and purchase returns show ghymat_2 and keep ghymat.
  const int shownCol = (invoiceKind == 0 || invoiceKind == 2) ? 1 : 2;
  const int keptCol = invoiceKind == 0 ? 1 : (invoiceKind == 2 ? 2 : 1);
  QList<QStringList> rows;
  while (q.next()) {
    const double tedad = q.value(0).toDouble();
    const double shown = q.value(shownCol).toDouble();
    const double kept = q.value(keptCol).toDouble();
    const double discount = q.value(9).toDouble();
    const double vatPercent = q.value(13).toDouble();
    const int vatIncluded = q.value(14).toInt();
    const double vatVal = q.value(15).toDouble();
    auto withVat = [&](double price) { return roundHalfEven(vatPercent * price / 100 + price); };
    QStringList cols;
    cols << formatAmount(tedad * shown - discount + vatVal)
         << (vatIncluded != 0 ? formatAmount(withVat(shown)) : formatAmount(shown)) << plainNumber(tedad)
         << plainNumber(q.value(3).toDouble()) << q.value(4).toString() << q.value(5).toString()
         << q.value(6).toString() << q.value(7).toString() << QString::number(rows.size() + 1)
         << (vatIncluded != 0 ? plainNumber(withVat(kept)) : plainNumber(kept)) << q.value(8).toString()
         << formatAmount(discount) << q.value(10).toString() << plainNumber(q.value(11).toDouble())
         << plainNumber(q.value(12).toDouble()) << plainNumber(vatPercent) << QString::number(vatIncluded)
         << (vatIncluded != 0 ? QStringLiteral("0") : plainNumber(vatVal));
    rows << cols;
  }
  if (archived) *archived = !rows.isEmpty() && table.compare(QLatin1String("bfaktorl"), Qt::CaseInsensitive) == 0;
  return rows;
}
