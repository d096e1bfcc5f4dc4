#include "construction/materials_transfers.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "construction/construction_texts.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

QString mirrorTransferKind(const QString& kind) {
  return kind == transferIncrease() ? transferDecrease() : transferIncrease();
}

qint64 saveMaterialsTransfer(Database& db, const MaterialsTransfer& t) {
  if ((t.kind != transferIncrease() && t.kind != transferDecrease()) || t.mname.trimmed().isEmpty() ||
      t.tvahed.trimmed().isEmpty() || t.topid <= 0)
    throw AppError(constructiontext::transferIncomplete());
  // The year's hold, taken by every write, but no question to the year: a
  // transfer posts to no book and no figure of a year reads it, so one dated
  // before the active year, or from a window opened before a year switch, is
  // stored as typed. Its rows are no rows of the books and carry the dates
  // as they stand.
  BooksTransaction tx(db);
  TableWriter& w = tx.writer();
  const QString table = QStringLiteral("utrans");
  const QString columns =
      QStringLiteral("fPID,topid,toname,kind,mname,tsize,tvahed,tprice,tarikh,tarikhv,rid,bakhsh,pairid");
  const qint64 first = w.insertReturningKey(table, columns,
                                            {t.fpid, t.topid, t.toname, t.kind, t.mname, t.tsize, t.tvahed, t.tprice,
                                             t.tarikh, t.tarikhv, 1, t.bakhsh, QVariant()},
                                            QStringLiteral("TID"), t.mname);
  w.update(table, {setTo(QStringLiteral("pairid"), first)}, {eq(QStringLiteral("TID"), first)},
           NoRow::ChangedByOthers);
  w.insert(table, columns,
           {t.topid, t.fpid, t.projectName, mirrorTransferKind(t.kind), t.mname, t.tsize, t.tvahed, t.tprice, t.tarikh,
            t.tarikhv, -1, t.bakhsh, first},
           t.mname);
  tx.commit();
  return first;
}

void deleteTransferPair(BooksTransaction& tx, qint64 tid) {
  Database& db = tx.database();
  QSqlQuery q = db.query(QStringLiteral("SELECT pairid, fPID, topid, kind, mname, tsize, tprice, tarikh, tarikhv, rid "
                                        "FROM utrans WHERE TID = ?"),
                         {tid});
  if (!q.next()) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  // Not asked of the year: the pair takes nothing away from any book.
  if (!q.value(0).isNull()) {
    const qint64 pair = q.value(0).toLongLong();
    if (db.scalar(QStringLiteral("SELECT count(*) FROM utrans WHERE pairid = ?"), {pair}).toLongLong() != 2)
      throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    QList<qint64> keys;
    QSqlQuery rows = db.query(QStringLiteral("SELECT TID FROM utrans WHERE pairid = ? ORDER BY TID"), {pair});
    while (rows.next()) keys << rows.value(0).toLongLong();
    tx.writer().remove(QStringLiteral("utrans"), {eq(QStringLiteral("pairid"), pair)});
    for (const qint64 key : keys) logDeletedRecord(db, QStringLiteral("utrans"), QString::number(key));
    return;
  }
  // A row of an older layout: its mirror by its values, the nearest key
  // first when several rows look alike.
  const int rid = q.value(9).toInt();
  QSqlQuery m = db.query(QStringLiteral("SELECT TID FROM utrans WHERE pairid IS NULL AND TID <> ? AND fPID = ? AND "
                                        "topid = ? AND kind = ? AND mname = ? AND tsize = ? AND tprice = ? AND "
                                        "tarikh = ? AND tarikhv = ? AND rid = ? ORDER BY abs(TID - ?)"),
                         {tid, q.value(2), q.value(1), mirrorTransferKind(q.value(3).toString()), q.value(4),
                          q.value(5), q.value(6), q.value(7), q.value(8), -rid, tid});
  if (!m.next()) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  const qint64 partner = m.value(0).toLongLong();
  for (const qint64 key : {tid, partner}) {
    tx.writer().removeOne(QStringLiteral("utrans"), {eq(QStringLiteral("TID"), key)});
    logDeletedRecord(db, QStringLiteral("utrans"), QString::number(key));
  }
}
