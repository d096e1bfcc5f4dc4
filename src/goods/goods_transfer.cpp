#include "goods/goods_transfer.h"

#include <QSqlQuery>

#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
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

TransferOutcome transferBetweenWarehouses(const PostingContext& ctx, const TransferRequest& r) {
  const QString caption = gtext::transferCaption();
  if (r.destination.isEmpty() || r.destination == r.sourceWarehouse) {
    inform(caption, gtext::noOtherWarehouse());
    return TransferOutcome::NoDestination;
  }
  const auto quantity = goods::readNumber(r.quantity, caption);
  if (!quantity) return TransferOutcome::QuantityRefused;
  const double q = *quantity;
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
    QString price;
    QVariantList values;
    if (r.priceRule == QLatin1String("rooz")) {
      price = QStringLiteral("ghymat = ?");
      values << r.sourcePrice;
    } else if (r.priceRule == QLatin1String("miyan")) {
      // The weighted average of what the destination held and what arrives;
      // an empty or negative destination takes the source's price, and a
      // move that would leave nothing to average over keeps the price.
      price = QStringLiteral(
          "ghymat = CASE WHEN tedad <= 0 THEN ? WHEN tedad + ? > 0 THEN (tedad * ghymat + ?) / (tedad + ?) "
          "ELSE ghymat END");
      values << r.sourcePrice << q << q * r.sourcePrice << q;
    }
    if (!price.isEmpty())
      execExactlyOne(db,
                     QStringLiteral("UPDATE anbar SET ") + price + QStringLiteral(" WHERE kala = ? AND anbarnum = ?"),
                     values << r.kala << r.destination, tag);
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
  if (!percent && *amount <= 0 &&
      !confirm(caption, gtext::amountNonPositive()))
    return -1;
  if (percent && (*amount <= 0 || *amount > 100) &&
      !confirm(caption, gtext::percentOutOfRange()))
    return -1;

  const QString target = columns[r.priceIndex];
  const QString base = QStringLiteral("COALESCE(%1, 0)").arg(r.lowerRow ? QStringLiteral("ghymat") : target);
  // The increase of a percent is rounded to a whole amount by the database.
  const QString value = percent ? base + QStringLiteral(" + ") +
                                      db.dialect().round(base + QStringLiteral(" / 100 * ?"), 0)
                                : base + QStringLiteral(" + ?");
  int changed = 0;
  try {
    BooksTransaction t(db);
    for (int from = 0; from < r.codes.size(); from += kCodesPerStatement) {
      const QList<qint64> part = r.codes.mid(from, kCodesPerStatement);
      QVariantList values{*amount};
      QStringList marks;
      for (qint64 code : part) {
        marks << QStringLiteral("?");
        values << code;
      }
      const QString rows = QStringLiteral(" WHERE cod IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
      // A price its column cannot hold refuses the change, named by its article.
      const QString anbar = QStringLiteral("anbar");
      const QString fits = columnFitsCondition(db.dialect(), anbar, target, value);
      if (!fits.isEmpty()) {
        QSqlQuery beyond = db.query(QStringLiteral("SELECT kala, ") + value + QStringLiteral(" FROM anbar") + rows +
                                        QStringLiteral(" AND NOT (") + fits + QLatin1Char(')'),
                                    values + QVariantList{*amount});
        if (beyond.next()) requireColumnFits(anbar, target, beyond.value(1).toDouble(), beyond.value(0).toString());
      }
      changed += db.exec(QStringLiteral("UPDATE anbar SET ") + target + QStringLiteral(" = ") + value + rows, values);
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
