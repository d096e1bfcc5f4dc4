/*
 * Lists the consumables register over a range of dates, sums it, and deletes single movements
 * entered directly. The list and the totals share consumablesWhere(), so both cover the same
 * dates. A delete reads and checks the row, logs and removes it, writes a journal row and reverses
 * the stock, all under one transaction. The signed `tedad` drives totals, wording and reversal
 * alike: positive for goods taken from stock, negative for returns.
 */
#include "photo/consumables_register.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "photo/consumable_texts.h"
#include "photo/photo_texts.h"

namespace {

// Adds each bound value in the order of its question mark, so the text and `values` must be used
// together. With neither end set it gives an empty text, and the query runs over all rows.
QString consumablesWhere(const ConsumablesRange& range, QVariantList& values) {
  QStringList parts;
  if (range.from) {
    parts << QStringLiteral("tarikh >= ?");
    values << *range.from;
  }
  if (range.to) {
    parts << QStringLiteral("tarikh <= ?");
    values << *range.to;
  }
  return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

}  // namespace

ConsumablesRange defaultConsumablesRange(const QString& today) { return {shamsiMinusDays(today, 40), today}; }

QString consumableKindWord(double tedad) { return tedad < 0 ? phototext::kindReturn() : phototext::kindIncrease(); }

QList<ConsumableRegisterRow> readConsumablesRegister(Database& db, const ConsumablesRange& range) {
  QVariantList values;
  const QString where = consumablesWhere(range, values);
  // MID comes last in the order so that movements of the same date and time keep a fixed sequence.
  QSqlQuery q = db.query(QStringLiteral("SELECT MID, Tarikh, Saat, KalaID, kala, tedad, Vahed, joz, ghymat, sharh, "
                                        "gooroh, FID FROM VMasraf") +
                             where + QStringLiteral(" ORDER BY Tarikh, Saat, MID"),
                         values);
  QList<ConsumableRegisterRow> rows;
  while (q.next()) {
    ConsumableRegisterRow r;
    r.mid = q.value(0).toLongLong();
    r.tarikh = q.value(1).toString();
    r.saat = q.value(2).toString();
    r.kalaid = q.value(3).toLongLong();
    r.kala = q.value(4).toString();
    r.tedad = q.value(5).toDouble();
    r.vahed = q.value(6).toString();
    r.joz = q.value(7).toDouble();
    r.ghymat = q.value(8).toDouble();
    r.sharh = q.value(9).toString();
    r.gooroh = q.value(10).toString();
    r.fid = q.value(11).toLongLong();
    rows << r;
  }
  return rows;
}

ConsumablesTotals consumablesTotals(Database& db, const ConsumablesRange& range) {
  QVariantList values;
  const QString where = consumablesWhere(range, values);
  // A sum over no rows is NULL, which COALESCE turns into 0. Taking 2 and returning 1 of a unit
  // with factor 12 counts 24 - 12 = 12.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT COALESCE(sum(tedad*joz),0), COALESCE(sum(tedad*ghymat),0) FROM AMasraf") + where, values);
  ConsumablesTotals t;
  if (q.next()) {
    t.count = q.value(0).toDouble();
    t.amount = q.value(1).toDouble();
  }
  return t;
}

ConsumableDelete deleteConsumableRow(const PostingContext& ctx, qint64 mid) {
  // Comes before the transaction and every read.
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  {
    const QString now = ctx.nowDateTime();
    BooksTransaction tx(db);
    // The dialect's forUpdate() clause is there to hold the row as read until the commit, since
    // the stock change is worked out from these values.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT FID, KalaID, tedad, joz, Tarikh, Saat FROM AMasraf WHERE MID = ?") +
            db.dialect().forUpdate(),
        {mid});
    // This return and the next leave the transaction uncommitted with nothing written, and skip
    // the announcement.
    if (!q.next()) return ConsumableDelete::Gone;
    if (q.value(0).toLongLong() != 0) return ConsumableDelete::OfReceipt;
    const qint64 kalaid = q.value(1).toLongLong();
    const double tedad = q.value(2).toDouble(), joz = q.value(3).toDouble();
    const QString tarikh = q.value(4).toString(), saat = q.value(5).toString();
    // The values are copied out above, so the result can be released before other statements run.
    q.finish();
    // A row of a closed year stays, and the delete's note is not one of a closed year either.
    tx.checkRemoval(saat.size() == 8 ? tarikh + QLatin1Char('-') + saat : tarikh);
    const NoteMoment noted(tx.checkRemoval(now));
    QSqlQuery a = db.query(QStringLiteral("SELECT kala, gooroh FROM anbar WHERE cod = ?"), {kalaid});
    // A missing article is only noted here, with empty name and group; it raises further down.
    const bool articleThere = a.next();
    const QString kala = articleThere ? a.value(0).toString() : QString();
    const QString gooroh = articleThere ? a.value(1).toString() : QString();
    a.finish();
    // Gets only the table and the key, so it has to run while the row still exists.
    logDeletedRecord(db, QStringLiteral("amasraf"), QString::number(mid));
    tx.writer().remove(QStringLiteral("AMasraf"), {eq(QStringLiteral("MID"), mid)}, true);
    // Rounding to 3 places drops binary residue: 0.1 x 3 gives 0.30000000000000004 and becomes
    // 0.3.
    const double mainUnits = roundTo(tedad * joz, 3);
    insertNoteRow(db, noted, words::bookGoods(), words::opDelete(),
                  consumableKindWord(tedad) + phototext::journalMiddle() + shortestDecimal(mainUnits) +
                      consumetext::mainUnitWords() + kala,
                  ctx.user);
    // Raised before the commit, so the log, the delete and the journal row above do not stay.
    if (!articleThere) throw AppError(consumetext::articleMissing());
    // The stored sign already points the right way: a take of 2 x 12 puts 24 back, a return stored
    // as -1 x 12 takes 12 out again.
    if (!isNonStockGroup(gooroh) &&
        moveStockOf(db, kalaid, mainUnits, kala) != 1)
      throw AppError(consumetext::articleMissing());
    tx.commit();
  }
  // Stands outside the block, so the transaction has ended before other views hear of the change
  // and read again.
  ChangeNotifier::announce(
      {{QStringLiteral("AMasraf"), QStringLiteral("sandoogh"), QStringLiteral("anbar"), QStringLiteral("WDeletedRecords")},
       false});
  return ConsumableDelete::Deleted;
}
