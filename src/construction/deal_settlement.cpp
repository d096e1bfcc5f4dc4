/*
 * Turns a confirmed deal payment into postings. Each save becomes a DealSave, from which
 * settleDealSave draws up the checks; settleDeal goes through them and asks the user before it
 * opens the transaction that writeDealSave then works in. There a change first has its stored deal
 * locked and reversed, while a new deal draws its key; a DealPostingPlan is filled,
 * writeDealPostings posts it, and the deal's own row follows. The question, the header and the
 * postings all take the remainder from DealPayment::remainder, so they agree. The writing
 * functions throw on refusal and rely on settleDeal to leave the transaction uncommitted.
 */
#include "construction/deal_settlement.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
#include "banking/settlement_postings.h"
#include "books/books_writer.h"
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
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// Text that is no number counts as 0. The same function sums the lines and is handed to the
// posting routine, so a line cannot count as one amount in the remainder and be posted as another.
double settlementAmount(const QString& text) {
  try {
    return toFloat(text);
  } catch (const ConversionError&) {
    return 0;
  }
}

double thousandths(double v) { return std::llround(v * 1000) / 1000.0; }

// A land deal saved as every member is: the row written from the header.
DealSave landDealSave(const LandDealSave& request) {
  LandDeal deal = request.deal;
  deal.sizel = 1;
  DealSave save;
  save.header = deal.header();
  save.payment = request.payment;
  save.projectName = request.projectName;
  save.change = request.change;
  // The lambda runs later, inside the transaction, so it keeps its own copies of the deal and the
  // flag instead of references to the request.
  save.writeRow = [deal, change = request.change](TableWriter& w, const DealHeader& h, const PostingMoment& at) {
    LandDeal row = deal;
    // Replaces only the shared base part with the header as the save completed it (entry moment,
    // party code, settled amounts); the land-only fields stay as captured.
    static_cast<DealRecord&>(row) = h;
    row.fakcode = h.key;
    writeLandRow(w, row, at, change);
  };
  save.tables = {QStringLiteral("uzamin")};
  return save;
}

}  // namespace

SettlementPostingTexts dealPartTexts(const QString& word) {
  const QChar dash = QLatin1Char('-');
  SettlementPostingTexts t;
  t.cheque = [=](const formcheckh& c) {
    return ct::chequeLead() + word + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.spentCheque = [=](const formcheckh& c) {
    return ct::spentChequeLead() + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.transfer = [=](const formcheckh& c, bool throughCash) {
    // A transfer through the cash box names no bank, so its text carries the line's description
    // instead.
    if (throughCash)
      return ct::transferLead() + word + QLatin1Char(' ') + c.tarikhcheck + dash + c.shoomarehch + dash + c.sharh;
    return ct::transferLead() + word + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  return t;
}

// Adds plain amounts without the deal's direction; the sign is applied only when they are posted.
double DealPayment::linesSum() const {
  double s = 0;
  for (const formcheckh& c : parts.cheques) s += settlementAmount(c.mablagh);
  for (const formcheckh& t : parts.transfers) s += settlementAmount(t.mablagh);
  for (const ToAccountPart& a : toAccount) s += a.amount;
  return s;
}

// With a total of 1000, cash 300, discount 50 and a cheque of 400, 250 remains. With a cheque of
// 750 the result is -100: an overpayment gives a negative remainder and is not refused here.
double DealPayment::remainder(double total) const { return thousandths(total - (gn + naghd + takhfif + linesSum())); }

// A row with an empty or null `gooroh` still makes the person defined but leaves hasGroup false:
// such a person gets a ledger row, yet may not carry a remainder where the member demands a group.
DealParty findDealParty(Database& db, const QString& name) {
  DealParty p;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, gooroh FROM mashkhas WHERE esm = ?"), {name});
  if (q.next()) {
    p.code = q.value(0).toLongLong();
    p.hasGroup = !q.value(1).toString().isEmpty();
  }
  return p;
}

double writeDealPostings(const PostingContext& ctx, const DealPostingPlan& plan, const DealPayment& pay) {
  Database& db = ctx.db;
  const DealDirection& dir = plan.direction;
  const double op = dir.sign();
  const QString word = dir.word();
  const double mondeh = pay.remainder(plan.total);
  const PostingMoment& at = plan.at;
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, at, {words::opAdd(), sharh, amount, nov, karkard, ctx.user, other});
  };
  journal(plan.documentText, dir.documentSign() * plan.total, plan.documentBook, plan.documentKarkard);
  // The cash box before any bank, as every writer takes them (a sale with a
  // transfer holds the cash box and then its bank; the other order would
  // deadlock with it on a server).
  holdCashBox(db);

  SettlementDocument doc(at);
  doc.key = plan.key;
  doc.person = plan.party;
  doc.direction = word;
  doc.sign = op;
  doc.amal = words::opAdd();
  doc.user = ctx.user;
  doc.amountOf = settlementAmount;
  doc.texts = dealPartTexts(word);
  // Amounts for other persons need a ledger kind from the plan. Without one the save is refused
  // here, after the document row was written, so the caller must roll back.
  if (!pay.toAccount.isEmpty()) {
    if (plan.toAccountKind.isEmpty()) throw AppError(ct::processErrorCrLf());
    doc.texts.otherAccount = [&plan](const OtherAccountPosting& p) { return plan.toAccountText(p.person); };
  }
  doc.others.kind = plan.toAccountKind;
  doc.others.bookWord = words::bookPersons();
  doc.others.pid = plan.pid;
  doc.others.pk = words::sourceProjectDeal();
  doc.others.st = plan.date;
  // A deal is paid by cheques and transfers only; a paid land deal or unit
  // invoice pays its transfers from the cash box.
  SettlementParts parts;
  // Copies, because the banks may be cleared below and the caller's payment must keep them.
  parts.cheques = pay.parts.cheques;
  parts.transfers = pay.parts.transfers;
  if (dir.paid && plan.paidTransfersThroughCash)
    for (formcheckh& t : parts.transfers) t.bank.clear();
  QList<OtherAccountPosting> others;
  for (const ToAccountPart& a : pay.toAccount) others.append({a.person, a.amount, a.sharh});
  postSettlementParts(db, doc, at, parts, others);
  if (plan.afterLines) plan.afterLines();

  // Only the unpaid part reaches the person: of a total of 1000 with 750 settled, the balance and
  // the ledger row both take 250 with the deal's sign.
  if (plan.partyDefined) {
    updateBalance(db, QStringLiteral("mashkhas"), plan.party, op * mondeh, at);
    LedgerRow row;
    row.fchcode = plan.key;
    row.kind = plan.ledgerKind;
    row.esmcode = plan.party;
    row.sharh = plan.ledgerText;
    row.amount = op * mondeh;
    row.pid = plan.pid;
    row.pk = words::sourceProjectDeal();
    row.st = plan.date;
    insertLedgerRow(db, words::ledgerPersons(), at, row);
  }
  // Not tied to partyDefined: where a member allows a remainder on any name, it gets its day-book
  // row even if the person has no row of their own.
  if (mondeh != 0) journal(plan.partText, op * mondeh, words::bookPersons(), words::noDirection());
  // Cash moves the cash box balance as well as the day book, and the two must stay equal; the
  // non-cash amount below has a day-book row only.
  if (pay.naghd != 0) {
    addCashBalance(db, op * pay.naghd);
    journal(plan.partText + ct::cashTail(), op * pay.naghd, words::bookCash(), word);
  }
  if (pay.gn != 0) journal(plan.partText, op * pay.gn, words::bookNonCash(), word);
  if (pay.takhfif != 0) {
    journal(plan.discountJournalText, op * pay.takhfif, words::bookExpense(), words::noDirection());
    ExpenseRow e;
    e.code = nextHazinehID(db).toLongLong();
    e.kind = words::expenseDiscount();
    e.fakcode = plan.key;
    // Stored without the sign; `pardar`, the opposite of the deal's direction, tells which way the
    // discount goes.
    e.mablagh = pay.takhfif;
    e.sharh = plan.discountExpenseText;
    e.pardar = dir.opposite();
    insertExpenseRow(db, QStringLiteral("hazineh"), at, e);
  }
  return mondeh;
}

DealSaveResult settleDeal(const PostingContext& ctx, const DealSettleChecks& checks, const QString& caption,
                          const std::function<qint64(BooksTransaction& tx)>& write) {
  // The outcome starts as Refused, so the early returns below need not set it.
  DealSaveResult result;
  Database& db = ctx.db;
  if (checks.change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return result;
  }
  try {
    FiscalYearGuard::canInsert_Edit(db, checks.date);
  } catch (const AppError& e) {
    warn(caption, e.text());
    return result;
  }
  if (checks.remainder != 0 && checks.remainderNeedsPerson && !findDealParty(db, checks.party).hasGroup) {
    inform(caption, ct::wholeMustBeSettled());
    return result;
  }
  if (!ask(caption, ct::confirmSave() + formatAmount(checks.remainder))) {
    result.outcome = DealSaveOutcome::Declined;
    return result;
  }
  try {
    BooksTransaction tx(db);
    // Asked again inside, holding the year: a year switched meanwhile refuses it.
    tx.check(checks.date);
    // The key is set before the commit, so callers may rely on it only when the outcome is Saved.
    result.key = write(tx);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(caption, ct::processErrorCrLf(), e);
    result.outcome = DealSaveOutcome::Failed;
    return result;
  }
  result.outcome = DealSaveOutcome::Saved;
  // Announced only after the commit, so that listeners reading the tables again find the new rows.
  // The flag is true for a new deal.
  ChangeNotifier::announce({checks.tables, !checks.change});
  return result;
}

DealSaveResult settleLandDeal(const PostingContext& ctx, const LandDealSave& request, const QString& caption) {
  return settleDealSave(ctx, landDealSave(request), caption);
}


namespace {

// The writes alone, inside the caller's transaction `tx`, which checks the
// moment every row carries (the deal's entry moment: now for a new deal, the
// stored one for a change) and the moment of a change's reversal; gives the
// deal's key.
qint64 writeDealSave(const PostingContext& ctx, BooksTransaction& tx, const DealSave& request) {
  Database& db = ctx.db;
  DealHeader deal = request.header;
  const DealMemberTraits& member = deal.traits();
  const DealPayment& pay = request.payment;
  // The payment decides the settled amounts; whatever the header brought in these fields is
  // overwritten.
  deal.naghd = pay.naghd;
  deal.gn = pay.gn;
  deal.takhfif = pay.takhfif;
  deal.mondeh = pay.remainder(deal.total);

  const DealParty party = findDealParty(db, deal.party);
  // Asked again inside the transaction, since the person may have changed while the confirmation
  // was open.
  if (deal.mondeh != 0 && member.remainderNeedsPerson && !party.hasGroup) throw AppError(ct::wholeMustBeSettled());
  // A name without a person row gives -1 here.
  deal.code = party.code;

  if (request.change) {
    // The stored deal locked and compared with the deal as the window read
    // it: a deal another computer changed or deleted meanwhile is refused.
    const DealHeader stored = lockDealAsRead(db, deal.member, deal.key, request.header.asStored);
    deal.tarikhv = stored.tarikhv;
    // A number typed over the stored one is held to the numbers' rule; the
    // stored one itself goes on as it is.
    if (deal.number != stored.number) requireDocNumber(db, member.counter, deal.numberText());
    // Must come before the new postings, which carry the same key, so that only the stored ones
    // are undone. The false flag keeps the deal row for writeRow to update.
    reverseDealOf(ctx, tx, deal.member, request.projectName, deal.key, false);
  } else {
    deal.key = (member.expenseKey ? nextHazinehID(db) : nextFakID(db)).toLongLong();
    deal.tarikhv = ctx.nowDateTime();
  }
  // Every row of the deal carries its entry moment: now for a new deal, the
  // stored one for a change.
  const PostingMoment at = tx.check(deal.tarikhv);
  const QString& project = request.projectName;
  const bool expense = deal.member == DealMember::Expense;
  DealPostingPlan plan(at);
  plan.key = deal.key;
  plan.direction = deal.direction();
  plan.total = deal.total;
  plan.party = deal.party;
  plan.partyDefined = party.defined();
  plan.pid = deal.pid;
  plan.date = deal.tarikh;
  plan.ledgerKind = QString(member.letter);
  plan.documentText = dealDocumentText(deal, project);
  plan.documentBook = expense ? words::bookExpense() : words::bookInvoice();
  plan.documentKarkard = expense ? words::noDirection() : plan.direction.opposite();
  plan.ledgerText = dealLedgerText(deal, project);
  plan.partText = dealPartText(deal, project);
  plan.discountJournalText = ct::discountLead() + plan.partText;
  plan.discountExpenseText = dealDiscountExpenseText(deal, project);
  plan.paidTransfersThroughCash = member.paidTransfersThroughCash;
  // A member without this letter leaves the kind empty, and writeDealPostings then refuses amounts
  // on other persons.
  if (!member.toAccountLetter.isNull()) {
    plan.toAccountKind = QString(member.toAccountLetter);
    plan.toAccountText = [deal, project](const QString& other) { return dealToAccountText(deal, project, other); };
  }
  TableWriter& w = tx.writer();
  // References are enough here: the call happens within writeDealPostings below, when `deal`
  // already holds its key, entry moment and settled amounts.
  if (request.afterLines) plan.afterLines = [&w, &request, &deal, &at] { request.afterLines(w, deal, at); };
  writeDealPostings(ctx, plan, pay);
  request.writeRow(w, deal, at);
  // A change never moves the counter, even when its number was retyped. For a new deal a refused
  // number throws here and takes all the postings back with it.
  if (!request.change) saveDocNumber(db, member.counter, deal.numberText());
  return deal.key;
}

}  // namespace

DealSaveResult settleDealSave(const PostingContext& ctx, const DealSave& request, const QString& caption) {
  DealSettleChecks checks;
  checks.change = request.change;
  checks.date = request.header.tarikh;
  checks.party = request.header.party;
  checks.remainder = request.payment.remainder(request.header.total);
  checks.remainderNeedsPerson = request.header.traits().remainderNeedsPerson;
  checks.tables = request.tables;
  // The member's own tables are joined by those a settlement may touch, whether or not this
  // payment used each of them.
  checks.tables << QStringLiteral("sandoogh") << QStringLiteral("asandooghs") << QStringLiteral("checkk")
                << QStringLiteral("bank") << QStringLiteral("mashkhas") << QStringLiteral("ashkhas")
                << QStringLiteral("hazineh") << QStringLiteral("unos");
  return settleDeal(ctx, checks, caption, [&](BooksTransaction& tx) { return writeDealSave(ctx, tx, request); });
}
