#pragma once
// The article being entered into an invoice: reading it from `anbar` by code
// or by name, the boxes a pick fills (quantity, price, units, ratio), and the
// conversion of the price when the unit changes. Articles are matched by
// bound values with "=".

#include <QString>
#include <QStringList>
#include <optional>

#include "goods/article_row.h"
#include "invoicing/invoice_kind.h"

class Database;

std::optional<ArticleRow> articleByCode(Database& db, qint64 code);
// By name, in the warehouse when one is given; the first by code otherwise.
std::optional<ArticleRow> articleByName(Database& db, const QString& name, const QString& warehouse = QString());
// How many article rows (one per warehouse) carry the name.
int articleCountByName(Database& db, const QString& name);

// The items of the article box: names ordered by name and code, of one group
// and one warehouse when given. With `withWarehouse` every article row is
// "name-انبار <warehouse>" (articleInWarehouse); without, each name once.
QStringList articleListItems(Database& db, const QString& group, const QString& warehouse, bool withWarehouse);
// "name-انبار 3" splits into the name and "3"; a text without the tag stays whole.
void splitWarehouseTag(const QString& item, QString* name, QString* warehouse);

// The article as the window keeps it between the pick and the add.
struct ArticleEntry {
  qint64 code = 0;  // 0: no article picked
  QString name;
  QString warehouse;
  QString group;
  double buyPrice = 0;  // exdkharid, of one first unit
  double stock = 0;  // maintedad
  double ceiling = 0;  // saghft
  double vatPercent = 0;
  bool vatIncluded = false;
  double secondRatio = 0;  // tmpjoz; 0 when the article has one unit
  QString firstUnit;
  QString secondUnit;
  double listedPrice = 0;  // the price shown at the pick, per first unit
};

// The entry boxes as typed.
struct ArticleBoxes {
  QString quantity;
  QString price;
  QString ratio = QStringLiteral("1");
  int unit = -1;  // 0 first unit, 1 second unit, -1 none chosen
};

inline QString unitName(const ArticleEntry& a, int unit) {
  return unit == 0 ? a.firstUnit : unit == 1 ? a.secondUnit : QString();
}

// Sale price columns of the price-column box: 0 ghymatf, 1 p2, 2 p3, 3 p4.
double salePrice(const ArticleRow& row, int priceColumn);

// Fills the entry and the boxes from the picked article: the stock as the
// quantity ("1" for a group that keeps no stock), the buy price for purchases
// and returns to a supplier, else the chosen sale price; the first unit. With
// `secondUnitDefault`, an article of two units that keeps stock starts in its
// second unit with the stock counted in it.
void pickArticle(const ArticleRow& row, InvoiceKind kind, int priceColumn, bool secondUnitDefault,
                 bool firstUnitPricing, ArticleEntry& entry, ArticleBoxes& boxes);

// The unit box changed: the ratio follows and, unless prices are always per
// first unit, the price is converted to the new unit.
void changeUnit(const ArticleEntry& entry, ArticleBoxes& boxes, int unit, bool firstUnitPricing);

// A price whose digits (without the point) are more than 15 is cleared.
QString limitPriceDigits(const QString& price);
