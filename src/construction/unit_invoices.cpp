/*
 * Reads unit invoices, holds the units of one being edited, and describes to the shared deal
 * settlement how to write them. A draft starts empty or from the units linked to a stored invoice,
 * is changed in memory, and is copied into the save request. settleUnitInvoice() turns that
 * request into a DealSave whose writeRow callback frees, links and describes the units before
 * writing the invoice row. Sale and purchase follow the same path and differ in the link and price
 * columns.
 */
#include "construction/unit_invoices.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// The two sides have separate columns, so a unit that was bought through one invoice can still be
// sold through another.
QString unitLinkColumn(bool sale) { return sale ? QStringLiteral("FID") : QStringLiteral("KID"); }
QString unitPriceColumn(bool sale) { return sale ? QStringLiteral("Price") : QStringLiteral("kprice"); }

}  // namespace

bool UnitInvoice::sale() const { return kind == words::invoiceSale(); }

DealHeader UnitInvoice::header() const {
  DealHeader h;
  // Copies the whole shared record part in one assignment; the fields below are the ones named
  // differently in the invoice and the header.
  static_cast<DealRecord&>(h) = *this;
  h.member = DealMember::Unit;
  h.key = fid;
  h.kind = kind;
  h.number = fnum;
  h.party = esm;
  h.total = ghymatkoly;
  return h;
}

std::optional<UnitInvoice> readUnitInvoice(Database& db, qint64 fid) {
  // Taken before the values: a change committed in between makes the
  // state older than the values, and the save refuses rather than
  // overwrite it.
  const std::optional<QVariantList> state = storedDealState(db, DealMember::Unit, fid);
  if (!state) return std::nullopt;
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + dealRecordColumns(QStringLiteral("ecode")) +
                             QStringLiteral(", fid, kind, esm, fnum, ghymatkoly, tozihat FROM uvhfak WHERE fid = ?"),
                         {fid});
  if (!q.next()) return std::nullopt;
  UnitInvoice i;
  // The shared record fills result columns 0 to 7, so the invoice's own begin at 8 with fid and
  // end at 13 with tozihat. A change to the shared column list shifts these numbers.
  readDealRecord(q, 0, i);
  i.asStored = *state;
  i.fid = q.value(8).toLongLong();
  i.kind = q.value(9).toString();
  i.esm = q.value(10).toString();
  i.fnum = q.value(11).toDouble();
  i.ghymatkoly = q.value(12).toDouble();
  i.tozihat = q.value(13).toString();
  return i;
}

// ---- the draft

UnitInvoiceDraft UnitInvoiceDraft::ofInvoice(Database& db, const UnitInvoice& invoice) {
  UnitInvoiceDraft d(invoice.sale());
  // Free units carry 0 in the link column, so without this return a new invoice, whose key is also
  // 0, would collect every free unit of the project.
  if (invoice.fid == 0) return d;
  for (const BuildingUnit& u : listUnits(db, invoice.pid)) {
    const qint64 link = d.sale_ ? u.fid : u.kid;
    if (link == invoice.fid) d.lines_ << UnitInvoiceLine{u, d.sale_ ? u.price : u.kprice};
  }
  return d;
}

// Sums size times price: 80 at 1000 and 50 at 2000 give 180000.
double UnitInvoiceDraft::total() const {
  double sum = 0;
  for (const UnitInvoiceLine& l : lines_) sum += l.finalPrice();
  return sum;
}

// A unit linked to this same invoice is accepted, because one removed during a change still
// carries the key in the database and may be picked again. With key 7, links 0 and 7 pass and 9 is
// refused; a new invoice passes 0 alone.
std::optional<QString> UnitInvoiceDraft::pick(const BuildingUnit& unit, double price, qint64 invoiceKey) {
  const QString refusal = sale_ ? ct::unitAlreadySold() : ct::unitAlreadyBought();
  const qint64 link = sale_ ? unit.fid : unit.kid;
  if (link != 0 && link != invoiceKey) return refusal;
  for (const UnitInvoiceLine& l : lines_)
    if (l.unit.vid == unit.vid) return refusal;
  lines_ << UnitInvoiceLine{unit, price};
  return std::nullopt;
}

// The unit's changed description stays in descriptions_ and is still saved.
void UnitInvoiceDraft::remove(qint64 vid) {
  for (int i = 0; i < lines_.size(); ++i)
    if (lines_.at(i).unit.vid == vid) {
      lines_.removeAt(i);
      return;
    }
}

bool UnitInvoiceDraft::setPrice(qint64 vid, double price) {
  for (UnitInvoiceLine& l : lines_)
    if (l.unit.vid == vid) {
      l.price = price;
      return true;
    }
  return false;
}

void UnitInvoiceDraft::setDescription(qint64 vid, const QString& text) {
  // The map is what the save writes; the copy in the line keeps the listed unit in step with it.
  descriptions_[vid] = text;
  for (UnitInvoiceLine& l : lines_)
    if (l.unit.vid == vid) l.unit.vtozihat = text;
}

QString UnitInvoiceDraft::description(const BuildingUnit& unit) const {
  return descriptions_.value(unit.vid, unit.vtozihat);
}

// ---- the save

namespace {

// A unit invoice saved as every member is; after the postings its units are
// linked with their prices and descriptions, then the invoice row written.
DealSave unitInvoiceSave(const UnitInvoiceSave& request) {
  UnitInvoice inv = request.invoice;
  // Recomputed from the lines being saved, so the header and the stored row agree with them
  // whatever total the caller passed.
  inv.ghymatkoly = request.units.total();
  DealSave save;
  save.header = inv.header();
  save.payment = request.payment;
  save.projectName = request.projectName;
  save.change = request.change;
  // Captured by value, so the callback does not depend on the request staying alive. It uses the
  // key in h, since the invoice's own fid is 0 while new.
  save.writeRow = [inv, units = request.units, change = request.change](TableWriter& w, const DealHeader& h,
                                                                         const PostingMoment& at) {
    const bool sale = inv.sale();
    const QString link = unitLinkColumn(sale), priceColumn = unitPriceColumn(sale);
    const QString unitRows = QStringLiteral("uvaheds");
    // The units are linked again below: those removed from the list are free.
    if (change) w.update(unitRows, {setTo(link, 0)}, {eq(link, h.key)});
    // Each unit is taken only while no other invoice holds it in the column in use.
    for (const UnitInvoiceLine& l : units.lines()) {
      // Testing for 0 and taking the unit happen in one statement. A change relies on the release
      // above: its own units are 0 again and can be linked anew.
      const int taken = w.update(unitRows, {setTo(link, h.key), setTo(priceColumn, l.price)},
                                 {eq(QStringLiteral("VID"), l.unit.vid), eq(QStringLiteral("PID"), h.pid), eq(link, 0)},
                                 NoRow::Quiet, l.unit.vname);
      // No row updated means the unit is held elsewhere or is not in this project; the throw stops
      // before the invoice row is written.
      if (taken != 1) throw AppError(sale ? ct::unitAlreadySold() : ct::unitAlreadyBought());
    }
    for (auto it = units.descriptions().cbegin(); it != units.descriptions().cend(); ++it)
      w.update(unitRows, {setTo(QStringLiteral("VTozihat"), it.value())},
               {eq(QStringLiteral("VID"), it.key()), eq(QStringLiteral("PID"), h.pid)});
    // Names and values pair by position, so a column added to one list needs its value at the same
    // place in the other.
    writeDealRow(w, QStringLiteral("uvhfak"),
                 {QStringLiteral("pid"), QStringLiteral("kind"), QStringLiteral("esm"), QStringLiteral("ecode"),
                  QStringLiteral("fnum"), QStringLiteral("tarikh"), QStringLiteral("tarikhv"),
                  QStringLiteral("ghymatkoly"), QStringLiteral("naghd"), QStringLiteral("mondeh"),
                  QStringLiteral("tozihat"), QStringLiteral("gn"), QStringLiteral("takhfif"), QStringLiteral("fid")},
                 {h.pid, h.kind, h.party, h.code, h.number, h.tarikh, momentValue(at), h.total, h.naghd, h.mondeh,
                  inv.tozihat, h.gn, h.takhfif, h.key},
                 change);
  };
  save.tables = {QStringLiteral("uvhfak"), QStringLiteral("uvaheds")};
  return save;
}

}  // namespace

DealSaveResult settleUnitInvoice(const PostingContext& ctx, const UnitInvoiceSave& request, const QString& caption) {
  return settleDealSave(ctx, unitInvoiceSave(request), caption);
}

DealPaymentEntry storedUnitPayment(Database& db, const UnitInvoice& invoice) {
  DealPaymentEntry e = storedDealPayment(db, invoice.fid, invoice.ghymatkoly);
  // Cash, non-cash and discount come from the invoice's own row, over what storedDealPayment()
  // gives.
  e.setCash(invoice.naghd);
  e.setNonCash(invoice.gn);
  e.setDiscount(invoice.takhfif);
  return e;
}
