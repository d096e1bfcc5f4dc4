/*
 * Looks an article up in `anbar` and builds the finished text for display. priceCheckText() turns
 * the digits to Latin, picks one of three conditions by the form of the text, and hands each row
 * to show to block(). The search text is always bound, never joined into the SQL.
 */
#include "goods/price_check.h"

#include <QSqlQuery>
#include <limits>

#include "foundation/db/database.h"
#include "foundation/db/dialect.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/price_texts.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Reads columns by position, so it depends on the SELECT's order: name, stock, price. A stock of
// -3 is shown as 0.
QString block(const QSqlQuery& q) {
  const double stock = q.value(1).toDouble();
  return q.value(0).toString() + kLineBreak + pricetext::stockPrefix() +
         (stock <= 0 ? QStringLiteral("0") : shortestDecimal(stock)) + kLineBreak + pricetext::pricePrefix() +
         formatAmount(q.value(2).toDouble());
}

}  // namespace

QString priceCheckText(Database& db, const QString& searchText) {
  const QString text = latinDigits(searchText).trimmed();
  if (text.isEmpty()) return QString();
  const QString select = QStringLiteral("SELECT kala, tedad, ghymatf FROM anbar WHERE ");
  const QString order = QStringLiteral(" ORDER BY kala, tedad DESC");
  QSqlQuery q;
  if (isDigits(text)) {
    // A barcode longer than any code is compared as a barcode only.
    bool ok = false;
    // A qint32 code has at most ten digits (2147483647). Thirteen digits leave `ok` false, and
    // 9999999999 parses but fails the range test; both are sought as barcodes only.
    const qint64 code = text.size() <= 10 ? text.toLongLong(&ok) : 0;
    if (ok && code <= std::numeric_limits<qint32>::max())
      q = db.query(select + QStringLiteral("cod = ? OR barcode = ?") + order, {code, text});
    else
      q = db.query(select + QStringLiteral("barcode = ?") + order, {text});
  } else {
    q = db.query(select + QStringLiteral("kala ") + db.dialect().like() + order, {likePattern(text)});
  }
  QStringList blocks;
  int count = 0;
  while (q.next()) {
    // Counts every row but formats two: five matches give a head of 5 over two blocks.
    if (++count <= 2) blocks << block(q);
  }
  if (count == 0) return pricetext::nothingFound();
  if (count == 1) return blocks.first();
  return pricetext::countHead() + QString::number(count) + pricetext::countTail() + kLineBreak + blocks.at(0) +
         kLineBreak + pricetext::separatorLine() + kLineBreak + blocks.at(1);
}

QString priceCheckVersionText(const QString& version) { return pricetext::versionPrefix() + version; }
