#include "invoicing/invoice_rows.h"

#include <QSqlQuery>

#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/values.h"

namespace {

QString plainNumber(double v) { return shortestDecimal(v); }

}  // namespace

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
