#include "construction/deal_settlement.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

double settlementAmount(const QString& text) {
  try {
    return toFloat(text);
  } catch (const ConversionError&) {
    return 0;
  }
}

double thousandths(double v) { return std::llround(v * 1000) / 1000.0; }

void writeLandRow(Database& db, const LandDeal& d, bool insert) {
  const QVariantList values{d.pid,   d.kind,    d.faknum, d.esmcode, d.code,  d.tarikh,  d.tarikhv, d.naghd, d.gn,
                            d.takhfif, d.mondeh, d.price, d.vahed,   d.sizew, d.sizel, d.tozihat, d.fakcode};
  if (insert)
    db.exec(QStringLiteral("INSERT INTO uzamin (pid, kind, faknum, esmcode, code, tarikh, tarikhv, naghd, gn, takhfif, "
                           "mondeh, price, vahed, sizew, sizel, tozihat, fakcode) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
  else
    db.execOne(QStringLiteral("UPDATE uzamin SET pid = ?, kind = ?, faknum = ?, esmcode = ?, code = ?, tarikh = ?, "
                              "tarikhv = ?, naghd = ?, gn = ?, takhfif = ?, mondeh = ?, price = ?, vahed = ?, "
                              "sizew = ?, sizel = ?, tozihat = ? WHERE fakcode = ?"),
               values);
}

}  // namespace

double DealPayment::linesSum() const {
  double s = 0;
  for (const formcheckh& c : parts.cheques) s += settlementAmount(c.mablagh);
  for (const formcheckh& t : parts.transfers) s += settlementAmount(t.mablagh);
  return s;
}

double DealPayment::remainder(double total) const { return thousandths(total - (gn + naghd + takhfif + linesSum())); }

DealParty findDealParty(Database& db, const QString& name) {
  DealParty p;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, gooroh FROM mashkhas WHERE esm = ?"), {name});
  if (q.next()) {
    p.code = q.value(0).toLongLong();
    p.hasGroup = !q.value(1).toString().isEmpty();
  }
  return p;
}

qint64 writeLandDeal(const PostingContext& ctx, const LandDealSave& request) {
  Database& db = ctx.db;
  LandDeal deal = request.deal;
  const DealPayment& pay = request.payment;
  const DealDirection dir = deal.direction();
  const double op = dir.sign();
  const QString word = dir.word();
  deal.sizel = 1;
  const double total = deal.total();
  deal.naghd = pay.naghd;
  deal.gn = pay.gn;
  deal.takhfif = pay.takhfif;
  deal.mondeh = pay.remainder(total);

  const DealParty party = findDealParty(db, deal.esmcode);
  if (deal.mondeh != 0 && !party.hasGroup) throw AppError(ct::wholeMustBeSettled());
  deal.code = party.code;

  QString at;
  if (request.change) {
    const auto stored = readLandDeal(db, deal.fakcode);
    if (!stored) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    at = stored->tarikhv;
    reverseLandDeal(ctx, request.projectName, deal.fakcode, false);
  } else {
    deal.fakcode = nextFakID(db).toLongLong();
    at = ctx.nowDateTime();
  }
  deal.tarikhv = at;
  const qint64 key = deal.fakcode;
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, {at, words::opAdd(), sharh, amount, nov, karkard, ctx.user, other});
  };
  const QString& project = request.projectName;
  journal(landDocumentText(deal, project), dir.documentSign() * total, words::bookInvoice(), dir.opposite());

  const QChar dash = QLatin1Char('-');
  auto chequeRow = [&](const formcheckh& line, const QString& bank, const QString& status) {
    ChequeRow c;
    c.fakcode = key;
    c.faknum = 0;
    c.esmcode = deal.esmcode;
    c.kind = word;
    c.shoomarehch = line.shoomarehch;
    c.bank = bank;
    c.tarikh = line.tarikhcheck;
    c.sharh = line.sharh;
    c.shhesab = line.shoomarehhesab;
    c.mablaghch = settlementAmount(line.mablagh);
    c.tarikhvoorod = at;
    c.status = status;
    c.ashkhasTable = words::ledgerPersons();
    c.fAshkhasTable = words::bookPersons();
    insertChequeRecord(db, c);
  };
  for (const formcheckh& c : pay.parts.cheques) {
    chequeRow(c, c.bank, words::chequeNotPassed());
    journal(ct::chequeLead() + word + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch,
            op * settlementAmount(c.mablagh), words::bookCheque(), word);
  }
  for (const formcheckh& t : pay.parts.transfers) {
    const double amount = settlementAmount(t.mablagh);
    if (dir.paid) {
      // A land purchase pays its transfers from the cash box.
      chequeRow(t, QString(), words::chequeTransfer());
      addCashBalance(db, op * amount);
      journal(ct::transferLead() + word + QLatin1Char(' ') + t.tarikhcheck + dash + t.shoomarehch + dash + t.sharh,
              op * amount, words::bookCash(), word);
    } else {
      chequeRow(t, t.bank, words::chequeTransfer());
      journal(ct::transferLead() + word + QLatin1Char(' ') + t.bank + t.tarikhcheck + dash + t.shoomarehch,
              op * amount, words::bookBank(), word, t.bank);
      updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), amount)},
                  {eq(QStringLiteral("Esmbank"), t.bank)}, true);
    }
  }

  writeLandRow(db, deal, !request.change);

  if (party.defined()) {
    updateBalance(db, QStringLiteral("mashkhas"), deal.esmcode, op * deal.mondeh, at);
    LedgerRow row;
    row.fchcode = key;
    row.kind = QString(landDealLetter());
    row.esmcode = deal.esmcode;
    row.tarikh = at;
    row.sharh = landLedgerText(deal, project);
    row.amount = op * deal.mondeh;
    row.pid = deal.pid;
    row.pk = words::sourceProjectDeal();
    row.st = deal.tarikh;
    insertLedgerRow(db, words::ledgerPersons(), row);
  }
  const QString part = landPartText(deal);
  if (deal.mondeh != 0) journal(part, op * deal.mondeh, words::bookPersons(), words::noDirection());
  if (deal.naghd != 0) {
    addCashBalance(db, op * deal.naghd);
    journal(part + ct::cashTail(), op * deal.naghd, words::bookCash(), word);
  }
  if (deal.gn != 0) journal(part, op * deal.gn, words::bookNonCash(), word);
  if (deal.takhfif != 0) {
    journal(ct::discountLead() + part, op * deal.takhfif, words::bookExpense(), words::noDirection());
    ExpenseRow e;
    e.code = nextHazinehID(db).toLongLong();
    e.kind = words::expenseDiscount();
    e.fakcode = key;
    e.mablagh = deal.takhfif;
    e.tarikh = at;
    e.sharh = ct::discountLead() + part;
    e.pardar = dir.opposite();
    insertExpenseRow(db, QStringLiteral("hazineh"), e);
  }
  if (!request.change) saveDocNumber(db, DocCounter::Land, QString::number(deal.faknum));
  return key;
}

DealSaveResult settleLandDeal(const PostingContext& ctx, const LandDealSave& request, const QString& caption) {
  DealSaveResult result;
  Database& db = ctx.db;
  if (request.change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return result;
  }
  try {
    FiscalYearGuard::canInsert_Edit(db, request.deal.tarikh);
  } catch (const AppError& e) {
    warn(caption, e.text());
    return result;
  }
  const double remainder = request.payment.remainder(request.deal.total());
  if (remainder != 0 && !findDealParty(db, request.deal.esmcode).hasGroup) {
    inform(caption, ct::wholeMustBeSettled());
    return result;
  }
  if (!ask(caption, ct::confirmSave() + formatAmount(remainder))) {
    result.outcome = DealSaveOutcome::Declined;
    return result;
  }
  try {
    Transaction tx(db);
    result.key = writeLandDeal(ctx, request);
    tx.commit();
  } catch (const std::exception& e) {
    fail(caption, ct::processErrorCrLf() + userErrorText(e));
    result.outcome = DealSaveOutcome::Failed;
    return result;
  }
  result.outcome = DealSaveOutcome::Saved;
  ChangeNotifier::announce({{QStringLiteral("uzamin"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("mashkhas"),
                             QStringLiteral("ashkhas"), QStringLiteral("hazineh"), QStringLiteral("unos")},
                            !request.change});
  return result;
}
