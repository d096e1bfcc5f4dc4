/*
 * Builds the figures of the restaurant's reports as SQL sums over two databases, the main one
 * passed in by the caller and the restaurant's own. The date condition and its bound values are
 * made together by one helper, and an empty range drops both, so a query never has a placeholder
 * without a value. The summaries give grouped rows, the totals a single number. The profit lines
 * draw on both databases: profitLineAmount() opens the restaurant's itself where a line needs it
 * and reuses the kitchen total for two others.
 */
#include "reports/restaurant_reports.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "reports/restaurant_texts.h"

namespace {

// The date condition of a ranged query on `column`, both ends included.
QString restaurantDateCondition(const RestaurantRange& range, const QString& column, QVariantList& values,
                                const QString& fromTail = QString(), const QString& toTail = QString()) {
  // Leaves `values` untouched too. Callers must test the result for being empty before they write
  // WHERE or AND in front of it.
  if (!range.ranged()) return QString();
  // Bound in the order of the two placeholders, after whatever `values` already holds. With tails,
  // "1402/05/01" becomes "1402/05/01-00:00:00".
  values << range.from + fromTail << range.to + toTail;
  return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
}

double restaurantSum(Database& db, const QString& sql, const QVariantList& values = {}) {
  return db.scalar(sql, values).toDouble();  // an empty sum counts 0
}

}  // namespace

// Two things can fail: the registry gives nothing back, or it gives a null pointer. Both raise the
// same message. The caller gets a reference and does not own the database.
Database& restaurantDatabase() {
  const auto db = WindowRegistry::open(kRestaurantDatabase);
  if (!db || !*db) throw AppError(resttext::noRestaurantDatabase());
  return **db;
}

// Rounds before summing: two rows of 1 with a joz of 3 give 0.333 + 0.333 = 0.666, not 0.667. The
// inner join leaves out rows whose kid has no article in anbar, while kitchenTotal() counts them.
QList<KitchenSummaryRow> kitchenSummary(Database& db, KitchenBook book, const RestaurantRange& range, bool byMonth) {
  // The first seven characters are year and month: "1402/05/17" becomes "1402/05".
  const QString g = byMonth ? db.dialect().left(QStringLiteral("t.tarikh"), 7) : QStringLiteral("t.tarikh");
  QVariantList values;
  const QString where = restaurantDateCondition(range, QStringLiteral("t.tarikh"), values);
  // A ratio of 0 gives no second-unit quantity rather than a division error.
  const QString sql =
      QStringLiteral("SELECT t.kid, n.kala, %1 AS tkh, SUM(t.tedad) AS st1, SUM(%2) AS st2, SUM(t.ghymat * t.tedad) AS sk "
                     "FROM %3 t INNER JOIN anbar n ON t.kid = n.cod%4 GROUP BY t.kid, n.kala, %1 ORDER BY 3, 2")
          .arg(g, db.dialect().round(QStringLiteral("t.tedad / NULLIF(n.joz, 0)"), 3), kitchenTable(book),
               where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  // Where joz is 0 for a group, its st2 is NULL and is read as 0 below.
  QList<KitchenSummaryRow> rows;
  QSqlQuery q = db.query(sql, values);
  while (q.next())
    rows << KitchenSummaryRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
  return rows;
}

double kitchenTotal(Database& db, KitchenBook book, const RestaurantRange& range) {
  QVariantList values;
  const QString where = restaurantDateCondition(range, QStringLiteral("tarikh"), values);
  return restaurantSum(db,
                       QStringLiteral("SELECT SUM(ghymat * tedad) FROM ") + kitchenTable(book) +
                           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                       values);
}

// Sorted by date or month first, then by kid and name. ghymatkol is summed as it is, without
// multiplying by the quantity.
QList<DailySaleRow> dailySales(Database& restaurant, const RestaurantRange& range, bool byMonth) {
  const QString g = byMonth ? restaurant.dialect().left(QStringLiteral("tarikh"), 7) : QStringLiteral("tarikh");
  QVariantList values;
  const QString where = restaurantDateCondition(range, QStringLiteral("tarikh"), values);
  const QString sql = QStringLiteral("SELECT kid, esm, SUM(tedad) AS sumtedad, SUM(ghymatkol) AS summablagh, %1 AS tkh "
                                     "FROM VTransKala%2 GROUP BY %1, kid, esm ORDER BY 5, 1, 2")
                          .arg(g, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  QList<DailySaleRow> rows;
  QSqlQuery q = restaurant.query(sql, values);
  // The fields do not follow the order of the columns: the date is selected last, as column 4, but
  // is the third field.
  while (q.next())
    rows << DailySaleRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(4).toString(), q.value(2).toDouble(),
                         q.value(3).toDouble()};
  return rows;
}

double dailySalesTotal(Database& restaurant, const RestaurantRange& range) {
  QVariantList values;
  const QString where = restaurantDateCondition(range, QStringLiteral("tarikh"), values);
  return restaurantSum(restaurant,
                       QStringLiteral("SELECT SUM(ghymatkol) FROM VTransKala") +
                           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                       values);
}

// A line not named here counts as a cost, so a new income line must be added.
bool isIncomeLine(ProfitLine line) {
  return line == ProfitLine::DailySales || line == ProfitLine::ShopProfit || line == ProfitLine::Incomes;
}

QString profitLineLabel(ProfitLine line) {
  switch (line) {
    case ProfitLine::DailySales: return resttext::dailySales();
    case ProfitLine::ShopProfit: return resttext::shopProfit();
    case ProfitLine::Expenses: return resttext::expenses();
    case ProfitLine::Incomes: return resttext::incomes();
    case ProfitLine::Kitchen: return resttext::kitchen();
    case ProfitLine::Waste: return resttext::waste();
  }
  return QString();
}

// Amounts come without a sign for their side; isIncomeLine() tells whether a line adds to the
// profit or reduces it.
double profitLineAmount(Database& main, ProfitLine line, const RestaurantRange& range) {
  // Filled by the two lambdas while the SQL text is being built. This works within one call
  // because restaurantSum() takes the list by reference and reads it only after its arguments are
  // evaluated; passed by value, it could be copied while still empty.
  QVariantList values;
  // The main database's date-times are bounded by whole days.
  auto dayWhere = [&](const QString& lead) {
    // Without the tails, "1402/05/31-10:15:00" would sort after a bare "1402/05/31" and the last
    // day would be lost.
    const QString c = restaurantDateCondition(range, QStringLiteral("tarikh"), values, QStringLiteral("-00:00:00"),
                                              QStringLiteral("-23:59:59"));
    return c.isEmpty() ? QString() : lead + c;
  };
  auto dateWhere = [&](const QString& lead) {
    const QString c = restaurantDateCondition(range, QStringLiteral("tarikh"), values);
    return c.isEmpty() ? QString() : lead + c;
  };
  switch (line) {
    case ProfitLine::DailySales: {
      Database& r = restaurantDatabase();
      // Without a range the sum comes from the rows of rfakitM, quantity times price; with one it
      // comes from the view, leaving out kid -1.
      if (!range.ranged()) return restaurantSum(r, QStringLiteral("SELECT SUM(tedad * ghymat) FROM rfakitM"));
      return restaurantSum(r, QStringLiteral("SELECT SUM(ghymatkol) FROM VTransKala WHERE kid <> -1") + dateWhere(" AND "),
                           values);
    }
    case ProfitLine::ShopProfit:
      // Quantity times the difference of two prices: 3 pieces at 120 against 100 give 60. A row
      // counts negative when ghymat_2 is the lower.
      return restaurantSum(main, QStringLiteral("SELECT SUM(tedad * (ghymat_2 - ghymat)) FROM faktorl") + dayWhere(" WHERE "),
                           values);
    case ProfitLine::Expenses:
    case ProfitLine::Incomes: {
      const bool expense = line == ProfitLine::Expenses;
      Database& r = restaurantDatabase();
      // One table holds both kinds, told apart by sign: above 0 is an expense, below 0 an income,
      // which is negated so that -500 counts as 500.
      const double own = restaurantSum(
          r,
          (expense ? QStringLiteral("SELECT SUM(MABLAGH) FROM RHazinehDaramad WHERE MABLAGH > 0")
                   : QStringLiteral("SELECT SUM(-MABLAGH) FROM RHazinehDaramad WHERE MABLAGH < 0")) +
              dateWhere(" AND "),
          values);
      // The list still holds the dates of the first query. It is emptied so that pardar comes
      // first, as its placeholder does, with the dates after it.
      values.clear();
      values << (expense ? words::pardarExpense() : words::pardarIncome());
      return own + restaurantSum(main, QStringLiteral("SELECT SUM(mablagh) FROM hazineh WHERE pardar = ?") + dayWhere(" AND "),
                                 values);
    }
    case ProfitLine::Kitchen: return kitchenTotal(main, KitchenBook::Transfers, range);
    case ProfitLine::Waste: return kitchenTotal(main, KitchenBook::Waste, range);
  }
  return 0;
}

QString profitTitle(const RestaurantRange& range) {
  return range.ranged() ? resttext::profitTitleRange(range.from, range.to) : resttext::profitTitle();
}
