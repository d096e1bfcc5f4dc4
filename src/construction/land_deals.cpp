/*
 * Carries a land deal between its `uzamin` row and the shared deal code. Reading fills a LandDeal
 * together with the stored state it was read against, header() reduces it to the form common to
 * the deal members, and writeLandRow turns it back into a row inside a save that is already
 * running. The person list for the deal windows is read here too.
 */
#include "construction/land_deals.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "foundation/db/database.h"

DealHeader LandDeal::header() const {
  DealHeader h;
  // Copies the whole DealRecord part at once, so a field added there reaches the header without a
  // change here.
  static_cast<DealRecord&>(h) = *this;
  h.member = DealMember::Land;
  h.key = fakcode;
  h.kind = kind;
  h.number = double(faknum);
  h.party = esmcode;
  h.total = total();
  return h;
}

std::optional<LandDeal> readLandDeal(Database& db, qint64 fakcode) {
  // Taken before the values: a change committed in between makes the
  // state older than the values, and the save refuses rather than
  // overwrite it.
  const std::optional<QVariantList> state = storedDealState(db, DealMember::Land, fakcode);
  if (!state) return std::nullopt;
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + dealRecordColumns() +
                             QStringLiteral(", fakcode, kind, faknum, esmcode, price, vahed, sizew, sizel, tozihat "
                                            "FROM uzamin WHERE fakcode = ?"),
                         {fakcode});
  if (!q.next()) return std::nullopt;
  LandDeal d;
  // The shared columns take indexes 0 to 7, so the deal's own start at 8. A change in the length
  // of dealRecordColumns shifts every index below.
  readDealRecord(q, 0, d);
  d.asStored = *state;
  d.fakcode = q.value(8).toLongLong();
  d.kind = q.value(9).toString();
  d.faknum = q.value(10).toLongLong();
  d.esmcode = q.value(11).toString();
  d.price = q.value(12).toDouble();
  d.vahed = q.value(13).toString();
  d.sizew = q.value(14).toDouble();
  d.sizel = q.value(15).isNull() ? 1 : q.value(15).toDouble();
  d.tozihat = q.value(16).toString();
  return d;
}

void writeLandRow(TableWriter& w, const LandDeal& d, const PostingMoment& at, bool change) {
  // Values and column names are two parallel lists with the key last; a column added to one needs
  // its value at the same place in the other.
  writeDealRow(w, QStringLiteral("uzamin"),
               {QStringLiteral("pid"), QStringLiteral("kind"), QStringLiteral("faknum"), QStringLiteral("esmcode"),
                QStringLiteral("code"), QStringLiteral("tarikh"), QStringLiteral("tarikhv"), QStringLiteral("naghd"),
                QStringLiteral("gn"), QStringLiteral("takhfif"), QStringLiteral("mondeh"), QStringLiteral("price"),
                QStringLiteral("vahed"), QStringLiteral("sizew"), QStringLiteral("sizel"), QStringLiteral("tozihat"),
                QStringLiteral("fakcode")},
               {d.pid, d.kind, d.faknum, d.esmcode, d.code, d.tarikh, momentValue(at), d.naghd, d.gn, d.takhfif,
                d.mondeh, d.price, d.vahed, d.sizew, d.sizel, d.tozihat, d.fakcode},
               change);
}

QList<DealPersonChoice> dealPersonChoices(Database& db) {
  QList<DealPersonChoice> out;
  QSqlQuery q = db.query(QStringLiteral("SELECT esm, mondeh, code FROM mashkhas ORDER BY esm"));
  while (q.next()) out << DealPersonChoice{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toLongLong()};
  return out;
}
