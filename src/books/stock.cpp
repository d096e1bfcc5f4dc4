/*
 * Moves the counts in `anbar.tedad` and values what they amount to at a year's end. The list of
 * groups without stock feeds both the SQL condition and its bound values, and the year-end select
 * is built on that pair, so marks and values must keep the same number and order. The valuation
 * and the below-zero check share one select and differ in the count condition alone. A caller
 * moving several articles takes the row locks first, then moves each count inside the same
 * transaction.
 */
#include "books/stock.h"

#include <QSqlQuery>
#include <algorithm>

#include "books/column_values.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"

QStringList nonStockGroups() {
  return {QString(), words::goodsServices(), words::goodsDeductions(), words::goodsIncome()};
}

// Spells out the names of `nonStockGroups()` again, so a group added to one must be added to the
// other, or the checks in code and in SQL disagree.
bool isNonStockGroup(QStringView group) {
  return group.isEmpty() || group == words::goodsServices() || group == words::goodsDeductions() ||
         group == words::goodsIncome();
}

void holdStockRows(Database& db, QList<qint64> codes) {
  if (!db.isPostgres()) return;
  std::sort(codes.begin(), codes.end());
  // `unique` drops adjacent repeats only, hence the sort before it: 7, 3, 7 becomes 3, 7 and two
  // marks.
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  if (codes.isEmpty()) return;
  QStringList marks;
  QVariantList values;
  for (const qint64 code : codes) {
    marks << QStringLiteral("?");
    values << code;
  }
  QSqlQuery q = db.query(QStringLiteral("SELECT cod FROM anbar WHERE cod IN (%1) ORDER BY cod FOR UPDATE")
                             .arg(marks.join(QStringLiteral(", "))),
                         values);
  while (q.next()) {
  }
}

QString keepsStockCondition(const QString& groupColumn) {
  QStringList marks;
  for (qsizetype i = 0; i < nonStockGroups().size(); ++i) marks << QStringLiteral("?");
  // A column name cannot be bound, so it is checked and written into the text. COALESCE turns a
  // NULL group into '', which the bound empty text then excludes.
  return QStringLiteral("COALESCE(%1, '') NOT IN (%2)").arg(checkedIdentifier(groupColumn), marks.join(QStringLiteral(", ")));
}

QVariantList nonStockGroupValues() {
  QVariantList values;
  // The empty name bound as an empty text, not as NULL (which no NOT IN passes).
  for (const QString& g : nonStockGroups()) values << QVariant(g.isNull() ? QStringLiteral("") : g);
  return values;
}

namespace {

// The rows of the groups that keep stock whose count meets `countCondition`,
// each with its price as the year's end values it.
YearEndStockRows stockKeepingRows(const char* countCondition) {
  // A price of 110 with VAT of 10 percent included counts as 110 / 1.1 = 100. The 100.0 keeps the
  // division from being done in integers.
  return {QStringLiteral("SELECT cod, tedad, CASE WHEN VATIncluded = 1 "
                         "THEN ghymat / (1 + COALESCE(VATPercent, 0) / 100.0) ELSE ghymat END AS price "
                         "FROM anbar WHERE %1 AND %2")
              .arg(QLatin1String(countCondition), keepsStockCondition(QStringLiteral("gooroh"))),
          nonStockGroupValues()};
}

}  // namespace

YearEndStockRows yearEndStockRows() { return stockKeepingRows("tedad >= 0"); }

double yearEndStockValue(Database& db) {
  const YearEndStockRows rows = yearEndStockRows();
  const QVariant sum =
      db.scalar(QStringLiteral("SELECT sum(tedad * price) FROM (%1) year_end_stock").arg(rows.select), rows.values);
  // The sum over no rows is NULL, which counts as 0.
  return roundHalfEven(sum.isNull() || !sum.isValid() ? 0.0 : sum.toDouble());
}

bool yearEndStockShort(Database& db) {
  const YearEndStockRows rows = stockKeepingRows("tedad < 0");
  return db.scalar(QStringLiteral("SELECT count(*) FROM (%1) short_stock").arg(rows.select), rows.values).toLongLong() >
         0;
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
  QList<Assignment> priceSet;
  // Without a price column `price` is ignored; otherwise it is set by the same update that moves
  // the count.
  if (!priceColumn.isEmpty()) priceSet << setTo(priceColumn, price);
  addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), signedQuantity}},
           {eq(QStringLiteral("kala"), kala), eq(QStringLiteral("anbarnum"), anbarnum)},
           {.alsoSet = priceSet, .subject = kala + QStringLiteral(" - ") + anbarnum, .noRow = NoRow::ChangedOrDeleted,
            .tag = QStringLiteral("ANBAR_UPDATE")});
}

int moveStockOf(Database& db, qint64 cod, double signedQuantity, const QString& name) {
  // Unlike `updateStock`, asks for no error on a missing row, so the caller must look at the
  // result.
  return addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), signedQuantity}},
                  {eq(QStringLiteral("cod"), cod)}, {.subject = name});
}
