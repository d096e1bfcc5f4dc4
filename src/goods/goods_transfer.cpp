#include "goods/goods_transfer.h"

#include <QSqlQuery>
#include <cmath>
#include <limits>
#include <optional>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/goods_texts.h"

QStringList transferDestinations(Database& db, const QString& kala, const QString& warehouse) {
  QStringList list;
  QSqlQuery q = db.query(
      QStringLiteral("SELECT DISTINCT anbarnum FROM anbar WHERE anbarnum <> ? AND kala = ? ORDER BY anbarnum"),
      {warehouse, kala});
  while (q.next()) list << q.value(0).toString();
  return list;
}

QString transferPriceRule() {
  return IniFile::read(programIniPath(), QStringLiteral("form2"), QStringLiteral("anbar"), QStringLiteral("rooz"));
}

namespace {

// The destination's buy price after a move of `quantity` at the source's
// price, averaged over the count it held; computed here and written as a
// value, so that the door judges it by its column.
QVariant averageTransferPrice(const QVariant& stock, const QVariant& price, double quantity, double sourcePrice) {
  // An empty or negative destination takes the source's price; a move that
  // would leave nothing to average over keeps the price, as does a count
  // never written.
  if (stock.isNull()) return price;
  const double held = stock.toDouble();
  if (held <= 0) return sourcePrice;
  if (held + quantity <= 0) return price;
  if (price.isNull()) return price;
  return roundTo((held * price.toDouble() + quantity * sourcePrice) / (held + quantity), 3);
}

}  // namespace

TransferOutcome transferBetweenWarehouses(const PostingContext& ctx, const TransferRequest& r) {
  const QString caption = gtext::transferCaption();
  if (r.destination.isEmpty() || r.destination == r.sourceWarehouse) {
    inform(caption, gtext::noOtherWarehouse());
    return TransferOutcome::NoDestination;
  }
  const auto quantity = goods::readNumber(r.quantity, caption);
  if (!quantity) return TransferOutcome::QuantityRefused;
  // The quantity is rounded once, to the places the stock keeps, and that
  // same amount leaves one row and reaches the other: each row rounding a
  // fourth decimal on its own would make stock from nothing (0.0005 taken
  // from one row and 0.001 added to the other).
  const int places = columnBounds(QStringLiteral("anbar"), QStringLiteral("tedad"))->scale;
  const double q = goods::roundHalfAway(*quantity, places);
  if (q == 0 && *quantity != 0) {
    warn(caption, gtext::transferRoundsToNothing(places));
    return TransferOutcome::QuantityRefused;
  }
  if (q <= 0 && !confirm(caption, gtext::transferNonPositive()))
    return TransferOutcome::QuantityRefused;
  if (q > r.sourceStock && !confirm(caption, gtext::transferAboveStock()))
    return TransferOutcome::QuantityRefused;

  Database& db = ctx.db;
  const QString tag = QStringLiteral("ANBAR  TRANS");
  try {
    // Holding the year; the move is posted on this moment, never into a closed year.
    BooksTransaction t(db);
    const PostingMoment at = t.check(ctx.nowDateTime());
    // The source row by its code, still holding this article in this warehouse.
    addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), -q}},
             {eq(QStringLiteral("cod"), r.sourceCode), eq(QStringLiteral("kala"), r.kala),
              eq(QStringLiteral("anbarnum"), r.sourceWarehouse)},
             {.subject = r.kala + QStringLiteral(" - ") + r.sourceWarehouse, .noRow = NoRow::ChangedOrDeleted,
              .tag = tag});
    // The destination's price from the count it held, then its count.
    if (r.priceRule == QLatin1String("rooz") || r.priceRule == QLatin1String("miyan")) {
      QVariant price = r.sourcePrice;
      if (r.priceRule == QLatin1String("miyan")) {
        // The destination's row held, as the count is read; none, or more
        // than one, is a row another user changed.
        QSqlQuery held = db.query(QStringLiteral("SELECT tedad, ghymat FROM anbar WHERE kala = ? AND anbarnum = ?") +
                                      db.dialect().forUpdate(),
                                  {r.kala, r.destination});
        if (!held.next())
          throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, tag + QStringLiteral(": ") + r.kala);
        price = averageTransferPrice(held.value(0), held.value(1), q, r.sourcePrice);
      }
      t.writer().update(QStringLiteral("anbar"), {setTo(QStringLiteral("ghymat"), price)},
                        {eq(QStringLiteral("kala"), r.kala), eq(QStringLiteral("anbarnum"), r.destination)},
                        NoRow::ChangedOrDeleted, r.kala + QStringLiteral(" - ") + r.destination);
    }
    addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), q}},
             {eq(QStringLiteral("kala"), r.kala), eq(QStringLiteral("anbarnum"), r.destination)},
             {.subject = r.kala + QStringLiteral(" - ") + r.destination, .noRow = NoRow::ChangedOrDeleted,
              .tag = tag});
    goods::writeJournal(ctx, NoteMoment(at), words::opAdd(),
                        gtext::transferJournalHead() + goods::numberText(q) + gtext::transferJournalUnits() + r.kala +
                            gtext::fromWarehouse() + r.sourceWarehouse + gtext::toWord() + r.destination);
    t.commit();
  } catch (const std::exception& e) {
    goods::showSaveError(e, gtext::saveFailed());
    return TransferOutcome::Failed;
  }
  ChangeNotifier::announce({goodsTables() + QStringList{QStringLiteral("sandoogh")}});
  return TransferOutcome::Done;
}

// ---------------------------------------------------------------- bulk price

namespace {

QStringList upperColumns(bool multi) {
  if (!multi) return {QStringLiteral("ghymat"), QStringLiteral("ghymatf")};
  return {QStringLiteral("ghymat"), QStringLiteral("ghymatf"), QStringLiteral("p2"), QStringLiteral("p3"),
          QStringLiteral("p4")};
}
QStringList lowerColumns(bool multi) {
  if (!multi) return {QStringLiteral("ghymatf")};
  return {QStringLiteral("ghymatf"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")};
}

constexpr int kCodesPerStatement = 500;

// A price is worked in its thousandths: the places of the decimal price
// columns, and all a floating price (a sale price 2 to 4) is kept to.
int pricePlaces() { return columnBounds(QStringLiteral("anbar"), QStringLiteral("ghymat"))->scale; }

qint64 powerOfTen(int n) {
  qint64 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// 10^places of the price times 100 times 10^scale of the percent: what the
// price in its smallest places times the percent's digits is divided by.
std::optional<qint64> percentDivisor(const goods::ScaledNumber& percent) {
  const int places = pricePlaces() + 2 + percent.scale;
  if (places > 17) return std::nullopt;
  const qint64 divisor = powerOfTen(places);
  // The remainder's part below, 2·r·N ± E with |r| < E, stays within 64 bits.
  const qint64 most = (std::numeric_limits<qint64>::max() - divisor) / (2 * divisor);
  if (percent.digits > most || percent.digits < -most) return std::nullopt;
  return divisor;
}

// The increase of a price by a percent, as the database computes it in one
// statement: `base`/100·V rounded once to a whole amount, a half away from
// zero, and exactly, alike on both engines. SQLite keeps a whole price as an
// integer and divides integers without their fraction (150 / 100 is 1), and
// the binary value of a decimal percent (0.3) lies on either side of it, so
// that a half could round the wrong way. So everything is whole numbers: the
// price in its thousandths M, the percent as its digits N over 10^k, and the
// increase M·N / E with E = 10^(3+2+k), split over the quotient q and the
// remainder r of M by E (both engines divide whole numbers towards zero, the
// remainder taking the sign of M): q·N is whole, and r·N / E, with
// |r·N| < E·|N|, is rounded by whole-number division, a half away from zero.
// The values of its placeholders are appended to `values` in their order.
QString percentIncreaseSql(const Dialect& d, const QString& base, const goods::ScaledNumber& percent, qint64 divisor,
                           QVariantList& values) {
  // Every piece is written in the order of the text, its value appended as
  // its placeholder is: each use of a value binds it again.
  QString sql;
  auto whole = [&](qint64 v) {
    values << QVariant::fromValue(v);
    sql += QStringLiteral("CAST(? AS BIGINT)");
  };
  auto text = [&](const QString& piece) { sql += piece; };
  // The price in its thousandths, a whole number: its whole part times
  // 10^places, plus its fraction in thousandths. The price itself multiplied
  // would pass through a floating number (SQLite's round gives one, and a
  // floating price column is one) and lose the last digits of a price above
  // 2^53 thousandths.
  auto thousandths = [&] {
    text(QStringLiteral("(") + d.wholePart(base) + QStringLiteral(" * "));
    whole(powerOfTen(pricePlaces()));
    // The one placeholder is inside the rounding, which only wraps it.
    text(QStringLiteral(" + CAST(") +
         d.round(QStringLiteral("(") + base + QStringLiteral(" - ") + d.wholePart(base) +
                     QStringLiteral(") * CAST(? AS BIGINT)"),
                 0) +
         QStringLiteral(" AS BIGINT))"));
    values << QVariant::fromValue(powerOfTen(pricePlaces()));
  };
  auto remainderTimesN = [&] {
    text(QStringLiteral("(("));
    thousandths();
    text(QStringLiteral(" % "));
    whole(divisor);
    text(QStringLiteral(") * "));
    whole(percent.digits);
    text(QStringLiteral(")"));
  };
  text(QStringLiteral("(("));
  thousandths();
  text(QStringLiteral(" / "));
  whole(divisor);
  text(QStringLiteral(") * "));
  whole(percent.digits);
  text(QStringLiteral(" + (2 * "));
  remainderTimesN();
  text(QStringLiteral(" + CASE WHEN "));
  remainderTimesN();
  text(QStringLiteral(" < 0 THEN "));
  whole(-divisor);
  text(QStringLiteral(" ELSE "));
  whole(divisor);
  text(QStringLiteral(" END) / "));
  whole(2 * divisor);
  text(QStringLiteral(")"));
  return sql;
}

}  // namespace

QStringList bulkPriceUpperCaptions(bool multi) {
  QStringList l = {gtext::buyWord(), gtext::colSale()};
  if (multi) l << gtext::sale2() << gtext::sale3() << gtext::sale4();
  return l;
}

QStringList bulkPriceLowerCaptions(bool multi) {
  QStringList l = {gtext::colSale()};
  if (multi) l << gtext::sale2() << gtext::sale3() << gtext::sale4();
  return l;
}

namespace {

// The largest size a number of the goods column stays below.
double priceColumnLimit(const QString& column) {
  const ColumnBounds b = *columnBounds(QStringLiteral("anbar"), column);
  switch (b.kind) {
    case ColumnBounds::Decimal: return std::pow(10.0, b.integerDigits);
    case ColumnBounds::Whole: return static_cast<double>(b.highest);
    default: return b.realLimit;
  }
}

// Refuses a percent that takes a chosen price far past what its column
// holds, before the database works it: the whole-number computation of the
// increase stays within 64 bits for prices and results below twice the
// column's limit (a result between the two the writer refuses exactly, as it
// refuses every price its column cannot hold). Named by the article, in the
// column's own words, as the writer names it.
void refuseFarBeyond(Database& db, const QString& target, const QString& baseColumn, const QString& base,
                     double percent, const QString& codes, const QVariantList& codeValues) {
  const double baseLimit = priceColumnLimit(baseColumn);
  const double targetLimit = priceColumnLimit(target);
  QSqlQuery q = db.query(QStringLiteral("SELECT kala, ") + base + QStringLiteral(" FROM anbar WHERE ") + codes +
                             db.dialect().forUpdate(),
                         codeValues);
  while (q.next()) {
    const QString kala = q.value(0).toString();
    const double price = q.value(1).toDouble();
    if (!(std::fabs(price) < 2 * baseLimit))
      throw ValueBeyondColumn(beyondColumnText(QStringLiteral("anbar"), baseColumn, price, kala));
    const double result = price + price * percent / 100;
    if (!(std::fabs(result) < 2 * targetLimit))
      throw ValueBeyondColumn(beyondColumnText(QStringLiteral("anbar"), target, result, kala));
  }
}

}  // namespace

int changePricesInBulk(Database& db, const BulkPriceRequest& r, bool multiPrice) {
  const QString caption = gtext::priceCaption();
  const QStringList columns = r.lowerRow ? lowerColumns(multiPrice) : upperColumns(multiPrice);
  const QStringList captions = r.lowerRow ? bulkPriceLowerCaptions(multiPrice) : bulkPriceUpperCaptions(multiPrice);
  if (r.priceIndex < 0 || r.priceIndex >= columns.size() || r.kindIndex < 0 || r.kindIndex > 1) {
    showDlg(0, caption, gtext::priceKindMissing());
    return -1;
  }
  if (r.codes.isEmpty()) {
    fail(caption, gtext::noGoodsChosen());
    return -1;
  }
  const auto amount = goods::readNumber(r.amount, caption);
  if (!amount) return -1;
  const bool percent = r.kindIndex == 0;
  // A percent is worked as its decimal digits; one of more places than a
  // whole-number computation can hold is refused, not rounded silently.
  std::optional<goods::ScaledNumber> scaledPercent;
  std::optional<qint64> divisor;
  if (percent) {
    scaledPercent = goods::scaledNumber(*amount);
    if (scaledPercent) divisor = percentDivisor(*scaledPercent);
    if (!divisor) {
      warn(caption, gtext::percentTooPrecise());
      return -1;
    }
  }
  if (!percent && *amount <= 0 &&
      !confirm(caption, gtext::amountNonPositive()))
    return -1;
  if (percent && (*amount <= 0 || *amount > 100) &&
      !confirm(caption, gtext::percentOutOfRange()))
    return -1;

  const QString target = columns[r.priceIndex];
  const QString baseColumn = r.lowerRow ? QStringLiteral("ghymat") : target;
  const QString base = QStringLiteral("COALESCE(%1, 0)").arg(baseColumn);
  // The increase of a percent is rounded to a whole amount by the database.
  QVariantList valueValues;
  QString value;
  if (percent) {
    value = base + QStringLiteral(" + ") +
            percentIncreaseSql(db.dialect(), base, *scaledPercent, *divisor, valueValues);
  } else {
    value = base + QStringLiteral(" + ?");
    valueValues << *amount;
  }
  int changed = 0;
  try {
    BooksTransaction t(db);
    for (int from = 0; from < r.codes.size(); from += kCodesPerStatement) {
      const QList<qint64> part = r.codes.mid(from, kCodesPerStatement);
      QVariantList codeValues;
      QStringList marks;
      for (qint64 code : part) {
        marks << QStringLiteral("?");
        codeValues << code;
      }
      const QString codes = QStringLiteral("cod IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
      if (percent) refuseFarBeyond(db, target, baseColumn, base, *amount, codes, codeValues);
      // A price its column cannot hold refuses the whole change, named by
      // its article: the writer judges every new price before it writes.
      changed += t.writer().updateComputed(QStringLiteral("anbar"), {{target, value, valueValues}},
                                           {codes, codeValues}, QString(), QStringLiteral("kala"));
    }
    t.commit();
  } catch (const DataRuleRefusal& e) {
    warn(caption, e.text());
    return -1;
  } catch (const DbError& e) {
    fail(caption, gtext::programErrorPlain());
    inform(caption, failureText(QString(), e));
    return -1;
  }
  inform(caption, gtext::pricesHead() + captions[r.priceIndex] + gtext::pricesChanged());
  return changed;
}
