#include "construction/unit_invoices.h"

#include <QSqlQuery>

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

QString unitLinkColumn(bool sale) { return sale ? QStringLiteral("FID") : QStringLiteral("KID"); }
QString unitPriceColumn(bool sale) { return sale ? QStringLiteral("Price") : QStringLiteral("kprice"); }
QString unitNumberText(const UnitInvoice& i) { return shortestDecimal(i.fnum); }

void writeUnitInvoiceRow(Database& db, const UnitInvoice& i, bool insert) {
  const QVariantList values{i.pid,   i.kind,       i.esm,   i.ecode, i.fnum,   i.tarikh,  i.tarikhv,
                            i.ghymatkoly, i.naghd, i.mondeh, i.tozihat, i.gn, i.takhfif, i.fid};
  if (insert)
    db.exec(QStringLiteral("INSERT INTO uvhfak (pid, kind, esm, ecode, fnum, tarikh, tarikhv, ghymatkoly, naghd, "
                           "mondeh, tozihat, gn, takhfif, fid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
  else
    db.execOne(QStringLiteral("UPDATE uvhfak SET pid = ?, kind = ?, esm = ?, ecode = ?, fnum = ?, tarikh = ?, "
                              "tarikhv = ?, ghymatkoly = ?, naghd = ?, mondeh = ?, tozihat = ?, gn = ?, takhfif = ? "
                              "WHERE fid = ?"),
               values);
}

}  // namespace

bool UnitInvoice::sale() const { return kind == words::invoiceSale(); }

QString UnitInvoice::subject() const { return kind + ct::unitWord(); }

std::optional<UnitInvoice> readUnitInvoice(Database& db, qint64 fid) {
  QSqlQuery q = db.query(QStringLiteral("SELECT fid, pid, kind, esm, ecode, fnum, tarikh, tarikhv, ghymatkoly, naghd, "
                                        "gn, takhfif, mondeh, tozihat FROM uvhfak WHERE fid = ?"),
                         {fid});
  if (!q.next()) return std::nullopt;
  UnitInvoice i;
  i.fid = q.value(0).toLongLong();
  i.pid = q.value(1).toLongLong();
  i.kind = q.value(2).toString();
  i.esm = q.value(3).toString();
  i.ecode = q.value(4).isNull() ? -1 : q.value(4).toLongLong();
  i.fnum = q.value(5).toDouble();
  i.tarikh = q.value(6).toString();
  i.tarikhv = q.value(7).toString();
  i.ghymatkoly = q.value(8).toDouble();
  i.naghd = q.value(9).toDouble();
  i.gn = q.value(10).toDouble();
  i.takhfif = q.value(11).toDouble();
  i.mondeh = q.value(12).toDouble();
  i.tozihat = q.value(13).toString();
  return i;
}

QString unitDocumentText(const UnitInvoice& i, const QString& projectName) {
  return i.subject() + QLatin1Char('-') + i.tarikh + ct::documentLead() + unitNumberText(i) + ct::projectLead() +
         projectName + QLatin1Char('-') + i.esm;
}

QString unitLedgerText(const UnitInvoice& i, const QString& projectName) {
  return i.subject() + ct::documentLead() + unitNumberText(i) + ct::projectLead() + projectName;
}

QString unitPartText(const UnitInvoice& i) { return i.subject() + QLatin1Char('-') + i.esm; }

QString unitChequeLineText(const UnitInvoice& i, const QString& projectName) {
  return i.kind + ct::unitChequeLead() + unitNumberText(i) + ct::projectLead() + projectName;
}

QString unitTransferLineText(const UnitInvoice& i, const QString& projectName) {
  return unitLedgerText(i, projectName);
}

// ---- the draft

UnitInvoiceDraft UnitInvoiceDraft::ofInvoice(Database& db, const UnitInvoice& invoice) {
  UnitInvoiceDraft d(invoice.sale());
  if (invoice.fid == 0) return d;
  for (const BuildingUnit& u : listUnits(db, invoice.pid)) {
    const qint64 link = d.sale_ ? u.fid : u.kid;
    if (link == invoice.fid) d.lines_ << UnitInvoiceLine{u, d.sale_ ? u.price : u.kprice};
  }
  return d;
}

double UnitInvoiceDraft::total() const {
  double sum = 0;
  for (const UnitInvoiceLine& l : lines_) sum += l.finalPrice();
  return sum;
}

std::optional<QString> UnitInvoiceDraft::pick(const BuildingUnit& unit, double price, qint64 invoiceKey) {
  const QString refusal = sale_ ? ct::unitAlreadySold() : ct::unitAlreadyBought();
  const qint64 link = sale_ ? unit.fid : unit.kid;
  if (link != 0 && link != invoiceKey) return refusal;
  for (const UnitInvoiceLine& l : lines_)
    if (l.unit.vid == unit.vid) return refusal;
  lines_ << UnitInvoiceLine{unit, price};
  return std::nullopt;
}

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
  descriptions_[vid] = text;
  for (UnitInvoiceLine& l : lines_)
    if (l.unit.vid == vid) l.unit.vtozihat = text;
}

QString UnitInvoiceDraft::description(const BuildingUnit& unit) const {
  return descriptions_.value(unit.vid, unit.vtozihat);
}

// ---- the save

qint64 writeUnitInvoice(const PostingContext& ctx, const UnitInvoiceSave& request) {
  Database& db = ctx.db;
  UnitInvoice inv = request.invoice;
  const DealPayment& pay = request.payment;
  const bool sale = inv.sale();
  inv.ghymatkoly = request.units.total();
  inv.naghd = pay.naghd;
  inv.gn = pay.gn;
  inv.takhfif = pay.takhfif;
  inv.mondeh = pay.remainder(inv.ghymatkoly);

  const DealParty party = findDealParty(db, inv.esm);
  if (inv.mondeh != 0 && !party.hasGroup) throw AppError(ct::wholeMustBeSettled());
  inv.ecode = party.code;

  const QString link = unitLinkColumn(sale), priceColumn = unitPriceColumn(sale);
  if (request.change) {
    const auto stored = readUnitInvoice(db, inv.fid);
    if (!stored) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    inv.tarikhv = stored->tarikhv;
    reverseUnitInvoice(ctx, request.projectName, inv.fid, false);
    // The units are linked again below: those removed from the list are free.
    db.exec(QStringLiteral("UPDATE uvaheds SET ") + link + QStringLiteral(" = 0 WHERE ") + link +
                QStringLiteral(" = ?"),
            {inv.fid});
  } else {
    inv.fid = nextFakID(db).toLongLong();
    inv.tarikhv = ctx.nowDateTime();
  }
  const QString& project = request.projectName;
  DealPostingPlan plan;
  plan.key = inv.fid;
  plan.at = inv.tarikhv;
  plan.direction = inv.direction();
  plan.total = inv.ghymatkoly;
  plan.party = inv.esm;
  plan.partyDefined = party.defined();
  plan.pid = inv.pid;
  plan.date = inv.tarikh;
  plan.ledgerKind = QString(unitInvoiceLetter());
  plan.documentText = unitDocumentText(inv, project);
  plan.documentBook = words::bookInvoice();
  plan.documentKarkard = plan.direction.opposite();
  plan.ledgerText = unitLedgerText(inv, project);
  plan.partText = unitPartText(inv);
  plan.discountJournalText = ct::discountLead() + plan.partText;
  plan.discountExpenseText = plan.discountJournalText;
  writeDealPostings(ctx, plan, pay);

  // Each unit is taken only while no other invoice holds it in the column in use.
  for (const UnitInvoiceLine& l : request.units.lines()) {
    const int taken = db.exec(QStringLiteral("UPDATE uvaheds SET ") + link + QStringLiteral(" = ?, ") + priceColumn +
                                  QStringLiteral(" = ? WHERE VID = ? AND PID = ? AND ") + link + QStringLiteral(" = 0"),
                              {inv.fid, l.price, l.unit.vid, inv.pid});
    if (taken != 1) throw AppError(sale ? ct::unitAlreadySold() : ct::unitAlreadyBought());
  }
  for (auto it = request.units.descriptions().cbegin(); it != request.units.descriptions().cend(); ++it)
    db.exec(QStringLiteral("UPDATE uvaheds SET VTozihat = ? WHERE VID = ? AND PID = ?"),
            {it.value(), it.key(), inv.pid});

  writeUnitInvoiceRow(db, inv, !request.change);
  if (!request.change) saveDocNumber(db, DocCounter::Unit, unitNumberText(inv));
  return inv.fid;
}

DealSaveResult settleUnitInvoice(const PostingContext& ctx, const UnitInvoiceSave& request, const QString& caption) {
  DealSettleChecks checks;
  checks.change = request.change;
  checks.date = request.invoice.tarikh;
  checks.party = request.invoice.esm;
  checks.remainder = request.payment.remainder(request.units.total());
  checks.tables = QStringList{QStringLiteral("uvhfak"),   QStringLiteral("uvaheds"), QStringLiteral("sandoogh"),
                              QStringLiteral("asandooghs"), QStringLiteral("checkk"), QStringLiteral("bank"),
                              QStringLiteral("mashkhas"), QStringLiteral("ashkhas"), QStringLiteral("hazineh"),
                              QStringLiteral("unos")};
  return settleDeal(ctx, checks, caption, [&] { return writeUnitInvoice(ctx, request); });
}

DealPaymentEntry storedUnitPayment(Database& db, const UnitInvoice& invoice) {
  DealPaymentEntry e = storedDealPayment(db, invoice.fid, invoice.ghymatkoly);
  e.setCash(invoice.naghd);
  e.setNonCash(invoice.gn);
  e.setDiscount(invoice.takhfif);
  return e;
}
