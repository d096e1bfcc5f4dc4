/*
 * Looks up articles for an invoice line and fills the line's entry boxes from the one picked. The
 * lookups return an ArticleRow or nothing; pickArticle turns such a row into an ArticleEntry,
 * which keeps the article's facts, and ArticleBoxes, which hold the shown texts. changeUnit later
 * works from that pair, reading the price back out of its box, so pickArticle has to come first.
 */
#include "invoicing/invoice_article.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "foundation/text/values.h"
#include "goods/article_row.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_texts.h"

namespace {

// Expects a query that has not been stepped yet.
std::optional<ArticleRow> first(QSqlQuery q) {
  if (!q.next()) return std::nullopt;
  return readArticleRow(q);
}

}  // namespace

std::optional<ArticleRow> articleByCode(Database& db, qint64 code) {
  return first(db.query(articleRowSelect() + QStringLiteral("WHERE cod=?"), {code}));
}

std::optional<ArticleRow> articleByName(Database& db, const QString& name, const QString& warehouse) {
  // One name can exist in several warehouses; without a warehouse the lowest code wins.
  if (warehouse.isEmpty())
    return first(db.query(articleRowSelect() + QStringLiteral("WHERE kala=? ORDER BY cod"), {name}));
  return first(db.query(articleRowSelect() + QStringLiteral("WHERE kala=? AND anbarnum=?"), {name, warehouse}));
}

int articleCountByName(Database& db, const QString& name) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala=?"), {name}).toInt();
}

QStringList articleListItems(Database& db, const QString& group, const QString& warehouse, bool withWarehouse) {
  QString sql = QStringLiteral("SELECT kala,anbarnum FROM anbar");
  QVariantList values;
  // Placeholders are bound by position, so each condition and its value must be added in the same
  // order.
  QStringList conditions;
  if (!group.isEmpty()) {
    conditions << QStringLiteral("gooroh=?");
    values << group;
  }
  if (!warehouse.isEmpty()) {
    conditions << QStringLiteral("anbarnum=?");
    values << warehouse;
  }
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY kala,cod");
  QSqlQuery q = db.query(sql, values);
  QStringList items;
  QString last;
  while (q.next()) {
    const QString name = q.value(0).toString();
    if (withWarehouse) {
      items << articleInWarehouse(name, q.value(1).toString());
    } else if (items.isEmpty() || name != last) {
      // Sorting by name puts equal names side by side, so comparing with the last one removes
      // duplicates. The isEmpty test lets an empty first name through.
      items << name;
      last = name;
    }
  }
  return items;
}

void splitWarehouseTag(const QString& item, QString* name, QString* warehouse) {
  splitArticleInWarehouse(item, name, warehouse);
}

double salePrice(const ArticleRow& row, int priceColumn) {
  switch (priceColumn) {
    case 1:
      return row.p2;
    case 2:
      return row.p3;
    case 3:
      return row.p4;
    // Column 0 and any unknown number fall back to ghymatf.
    default:
      return row.ghymatf;
  }
}

void pickArticle(const ArticleRow& row, InvoiceKind kind, int priceColumn, bool secondUnitDefault,
                 bool firstUnitPricing, ArticleEntry& entry, ArticleBoxes& boxes) {
  // Starts from a blank entry so nothing of an earlier article survives.
  entry = ArticleEntry{};
  entry.code = row.cod;
  entry.name = row.kala;
  entry.warehouse = row.anbarnum;
  entry.group = row.gooroh;
  entry.buyPrice = row.ghymat;
  entry.stock = row.tedad;
  entry.ceiling = row.saghf;
  entry.vatPercent = row.vatPercent;
  entry.vatIncluded = row.vatIncluded;
  entry.firstUnit = row.vahed1;
  entry.secondUnit = row.vahed2;
  entry.secondRatio = row.vahed2.isEmpty() ? 0 : row.joz;
  const bool keepsStock = !isNonStockGroup(row.gooroh);
  boxes.quantity = keepsStock ? shortestDecimal(row.tedad) : QStringLiteral("1");
  const bool buyPriceShown = kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn;
  const double price = buyPriceShown ? row.ghymat : salePrice(row, priceColumn);
  boxes.price = formatAmount(price);
  // The boxes must show the first unit, with its price, before changeUnit runs: it returns early
  // when the unit is unchanged and converts the price it finds there.
  boxes.unit = 0;
  boxes.ratio = QStringLiteral("1");
  entry.listedPrice = price;
  if (secondUnitDefault && !row.vahed2.isEmpty() && keepsStock && entry.secondRatio != 0) {
    changeUnit(entry, boxes, 1, firstUnitPricing);
    // changeUnit leaves the quantity alone, so it is converted here: a stock of 30 at ratio 12
    // becomes 2.5.
    boxes.quantity = shortestDecimal(roundTo(row.tedad / entry.secondRatio, 3));
  }
}

void changeUnit(const ArticleEntry& entry, ArticleBoxes& boxes, int unit, bool firstUnitPricing) {
  if (unit == boxes.unit || unit < 0 || unit > 1) return;
  if (unit == 1 && entry.secondUnit.isEmpty()) return;
  boxes.unit = unit;
  boxes.ratio = unit == 0 ? QStringLiteral("1") : shortestDecimal(entry.secondRatio);
  // The price then stays per first unit, and only unit and ratio change.
  if (firstUnitPricing) return;
  double price = 0;
  try {
    price = toFloat(boxes.price);
  } catch (const ConversionError&) {
    // The unit and ratio have already switched; an unreadable price text is left as typed.
    return;
  }
  // At ratio 12 a price of 500 becomes 6,000, and switching back divides it to 500 again.
  if (unit == 1) price *= entry.secondRatio;
  else if (entry.secondRatio != 0) price /= entry.secondRatio;
  boxes.price = formatAmount(price);
}

QString limitPriceDigits(const QString& price) {
  QString digits = cleanNumber(price);
  digits.remove(QLatin1Char('.'));
  digits.remove(QLatin1Char('-'));
  // Fifteen significant decimal digits are what a double holds reliably. Decimals count too; a
  // longer price gives an empty string, otherwise the text returns unchanged.
  return digits.size() > 15 ? QString() : price;
}
