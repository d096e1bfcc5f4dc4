#include "books/stock.h"

#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"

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
