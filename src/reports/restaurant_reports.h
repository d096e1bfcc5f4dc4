#pragma once
// The restaurant's reports: kitchen transfers and waste summed by article and
// day (or month), the restaurant's daily sales read from the restaurant
// program's own database, and the restaurant's profit. This program only
// reads that database; it never writes into it.

#include <QList>
#include <QString>

#include "foundation/window_registry.h"
#include "goods/kitchen.h"

class Database;

// The restaurant program's database (read only), or null when it is not
// open; the shell provides it.
inline const WindowKey<Database*()> kRestaurantDatabase{"shell.restaurantDatabase"};
// The restaurant database through the key; raises the system's message when
// it is not open.
Database& restaurantDatabase();

// A range of dates, both included; empty `from` for every row.
struct RestaurantRange {
  QString from;
  QString to;
  bool ranged() const { return !from.isEmpty(); }
};

// One article and day (or month) of transfers or waste.
struct KitchenSummaryRow {
  qint64 kid = 0;
  QString kala;
  QString tkh;  // the date, or its year and month
  double st1 = 0;  // quantity in first units, signed
  double st2 = 0;  // in second units, each row rounded to 3 decimals
  double sk = 0;  // value, signed
};
QList<KitchenSummaryRow> kitchenSummary(Database& db, KitchenBook book, const RestaurantRange& range, bool byMonth);
// The value of every row in the range.
double kitchenTotal(Database& db, KitchenBook book, const RestaurantRange& range);

// One day (or month) and order item of the restaurant's sales.
struct DailySaleRow {
  qint64 kid = 0;
  QString esm;
  QString tkh;
  double sumtedad = 0;
  double summablagh = 0;
};
QList<DailySaleRow> dailySales(Database& restaurant, const RestaurantRange& range, bool byMonth);
double dailySalesTotal(Database& restaurant, const RestaurantRange& range);

// The lines of the profit report, in the order they are read.
enum class ProfitLine { DailySales, ShopProfit, Expenses, Incomes, Kitchen, Waste };
inline constexpr ProfitLine kProfitLines[] = {ProfitLine::DailySales, ProfitLine::ShopProfit, ProfitLine::Expenses,
                                              ProfitLine::Incomes,    ProfitLine::Kitchen,    ProfitLine::Waste};
bool isIncomeLine(ProfitLine line);
QString profitLineLabel(ProfitLine line);
// One line's amount; the lines of the restaurant's database raise when it
// cannot be read. "سود فروشگاه" sums every invoice row whatever its kind.
double profitLineAmount(Database& main, ProfitLine line, const RestaurantRange& range);
QString profitTitle(const RestaurantRange& range);
