/*
 * Keeps the lines of a materials invoice, reads a stored deal back with them, and prepares its
 * save. The save is a DealSave holding a header and two callbacks, one inserting the lines and one
 * writing the deal's row; settleDealSave receives it and runs the posting. The callbacks take the
 * key and number from the header they are handed, so lines and row agree on both.
 */
#include "construction/materials_deals.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"

// Only material, unit and price decide a match, and the price is compared exactly. With 10 at
// price 5 in row 0, adding 4 at price 5 makes row 0 hold 14 and gives 0; adding 4 at price 6
// appends a row and gives 1.
int addMaterialsLine(QList<MaterialsLine>& lines, const MaterialsLine& line) {
  for (int i = 0; i < lines.size(); ++i) {
    MaterialsLine& l = lines[i];
    if (l.mname == line.mname && l.vahed == line.vahed && l.price == line.price) {
      l.s_ize += line.s_ize;
      return i;
    }
  }
  lines << line;
  return static_cast<int>(lines.size()) - 1;
}

double materialsTotal(const QList<MaterialsLine>& lines) {
  double sum = 0;
  for (const MaterialsLine& l : lines) sum += l.total();
  return sum;
}

QStringList materialsKinds() {
  return {words::invoicePurchase(), words::invoiceSale(), words::invoiceSalesReturn(), words::invoicePurchaseReturn()};
}

DealHeader MaterialsDeal::header() const {
  DealHeader h;
  static_cast<DealRecord&>(h) = *this;
  h.member = DealMember::Materials;
  h.key = fakcode;
  h.kind = kind;
  h.number = faknum;
  h.party = esm;
  // The stored total is taken as it stands, not summed from the lines, so whoever changes the
  // lines must set ghymatkoly before calling this.
  h.total = ghymatkoly;
  return h;
}

std::optional<MaterialsDeal> readMaterialsDeal(Database& db, qint64 fakcode) {
  // Taken before the values: a change committed in between makes the
  // state older than the values, and the save refuses rather than
  // overwrite it.
  const std::optional<QVariantList> state = storedDealState(db, DealMember::Materials, fakcode);
  if (!state) return std::nullopt;
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + dealRecordColumns() +
                             QStringLiteral(", fakcode, kind, faknum, esm, ghymatkoly, tozihat, bakhsh FROM umasaleh "
                                            "WHERE fakcode = ?"),
                         {fakcode});
  if (!q.next()) return std::nullopt;
  MaterialsDeal d;
  // Fills the shared fields from columns 0 to 7; the deal's own columns follow from 8 in the order
  // of the SELECT.
  readDealRecord(q, 0, d);
  d.asStored = *state;
  d.fakcode = q.value(8).toLongLong();
  d.kind = q.value(9).toString();
  d.faknum = q.value(10).toDouble();
  d.esm = q.value(11).toString();
  d.ghymatkoly = q.value(12).toDouble();
  d.tozihat = q.value(13).toString();
  d.bakhsh = q.value(14).toString();
  // Lines have no key of their own: the order they were written in.
  QSqlQuery l = db.query(QStringLiteral("SELECT mname, s_ize, price, vahed FROM UMsList WHERE fcode = ?"), {fakcode});
  while (l.next())
    d.lines << MaterialsLine{l.value(0).toString(), l.value(1).toDouble(), l.value(2).toDouble(), l.value(3).toString()};
  return d;
}

namespace {

DealSave materialsDealSave(const MaterialsDealSave& request) {
  DealSave save;
  MaterialsDeal deal = request.deal;
  // The total is summed again from the lines, whatever the request carried. This has to come
  // before header(), which copies it into the save.
  deal.ghymatkoly = materialsTotal(deal.lines);
  save.header = deal.header();
  save.payment = request.payment;
  save.projectName = request.projectName;
  save.change = request.change;
  // The lines, project and kind are captured by value, because the callback outlives this function
  // and its local deal. The key comes from the header passed in, as the deal's own fakcode is 0
  // while new.
  save.afterLines = [lines = deal.lines, pid = deal.pid, kind = deal.kind](TableWriter& w, const DealHeader& h,
                                                                           const PostingMoment& at) {
    for (const MaterialsLine& l : lines)
      w.insert(QStringLiteral("UMsList"),
               QStringLiteral("fcode,pid,faknun,kind,mname,s_ize,price,tarikhv,tarikh,vahed"),
               {h.key, pid, h.number, kind, l.mname, l.s_ize, l.price, momentValue(at), h.tarikh, l.vahed}, l.mname);
  };
  // Everything the header holds is written from the header, so the row stores the figures the
  // callback is handed; only tozihat and bakhsh, which the header is not given, come from the
  // captured deal.
  save.writeRow = [deal, change = request.change](TableWriter& w, const DealHeader& h, const PostingMoment& at) {
    writeDealRow(w, QStringLiteral("umasaleh"),
                 {QStringLiteral("pid"), QStringLiteral("kind"), QStringLiteral("faknum"), QStringLiteral("esm"),
                  QStringLiteral("code"), QStringLiteral("tarikh"), QStringLiteral("tarikhv"),
                  QStringLiteral("ghymatkoly"), QStringLiteral("naghd"), QStringLiteral("gn"), QStringLiteral("takhfif"),
                  QStringLiteral("mondeh"), QStringLiteral("tozihat"), QStringLiteral("bakhsh"),
                  QStringLiteral("fakcode")},
                 {h.pid, h.kind, h.number, h.party, h.code, h.tarikh, momentValue(at), h.total, h.naghd, h.gn,
                  h.takhfif, h.mondeh, deal.tozihat, deal.bakhsh, h.key},
                 change);
  };
  save.tables = {QStringLiteral("umasaleh"), QStringLiteral("UMsList")};
  return save;
}

}  // namespace

DealSaveResult settleMaterialsDeal(const PostingContext& ctx, const MaterialsDealSave& request,
                                   const QString& caption) {
  return settleDealSave(ctx, materialsDealSave(request), caption);
}
