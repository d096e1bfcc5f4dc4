#include "goods/goods_transfer.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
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
      const QString codes = QStringLiteral("cod IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
      // A price its column cannot hold refuses the whole change, named by
      // its article: the writer judges every new price before it writes.
      changed += t.writer().updateComputed(QStringLiteral("anbar"), {{target, value, {*amount}}},
                                           {codes, values.mid(1)}, QString(), QStringLiteral("kala"));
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
