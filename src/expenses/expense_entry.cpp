/*
 * Checks, writes and reloads an expense or income document together with the parts that settle it.
 * saveExpense runs the checks first, then opens a transaction, lets writeExpense post the rows,
 * commits and announces the changed tables. A change is written as a removal of the stored
 * document followed by a fresh posting in the same transaction. loadStoredExpense goes the other
 * way and rebuilds the settlement lines from the stored record and parts. Both directions rely on
 * the same line letters, which also decide what counts as settled.
 */
#include "expenses/expense_entry.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
#include "banking/settlement_postings.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_texts.h"

namespace {

// The amount put on an account, without the sign the ledger row carries.
QString unsignedAmount(const QString& stored) {
  // Works on the text, so the digits stay exactly as stored: "-1500" gives "1500", and an empty or
  // unsigned text comes back unchanged.
  return stored.startsWith(QLatin1Char('-')) ? stored.mid(1) : stored;
}

// How an expense or income names its parts in the day book; `lead` is
// "هزینه " + type + "-".
SettlementPostingTexts expensePartTexts(const ExpenseDocument& doc, const QString& lead) {
  // The functions below are called after this one has returned, so they capture copies; a
  // reference to a local here would dangle.
  const QString direction = doc.direction;
  const QChar dash = QLatin1Char('-');
  SettlementPostingTexts t;
  t.cheque = [=](const formcheckh& c) {
    return exptext::chequeSharh() + direction + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.spentCheque = [=](const formcheckh& c) {
    return exptext::spentChequeSharh() + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  // A transfer through cash ends with its own description and names no bank; the other form names
  // the bank and leaves the description out.
  t.transfer = [=](const formcheckh& c, bool throughCash) {
    if (throughCash)
      return exptext::transferSharh() + direction + c.tarikhcheck + dash + c.shoomarehch + dash + c.sharh;
    return exptext::transferSharh() + direction + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.otherAccount = [kind = doc.kind](const OtherAccountPosting& p) {
    return exptext::expenseLead() + kind + exptext::onAccountSharh() + p.person;
  };
  t.voucherLead = lead;
  t.currencyWord = startupSettings().currencyWord;
  t.spentRefusal = {exptext::chequeCannotBeSpent(), exptext::chequeAlreadyLead()};
  return t;
}

}  // namespace

// Prepares the captions and rules for settling an expense or income. An empty currencyWord leaves
// the context's default word in place.
SettlementContext expenseSettlementContext(const QString& today, const QString& currencyWord, bool decimalsAllowed) {
  SettlementContext c;
  SettlementCaptions& t = c.captions;
  t.amount = exptext::settleCaption();
  t.chequeReceived = exptext::chequeReceivedCaption();
  t.chequePaid = exptext::chequePaidCaption();
  t.transferReceived = exptext::transferReceivedCaption();
  t.voucher = exptext::voucherCaption();
  t.otherPerson = exptext::otherPersonCaption();
  c.forExpense = true;
  // The same word writeExpense puts into posting.person, so the entry context and the posted parts
  // name the same party.
  c.person = words::bankhesabExpense();
  c.today = today;
  c.decimalsAllowed = decimalsAllowed;
  if (!currencyWord.isEmpty()) c.currencyWord = currencyWord;
  return c;
}

// Takes the shared list of line kinds for the direction, drops the discount and renames the
// other-person item. The kind is worked out from the original item, before the renaming.
QStringList expenseLineKindItems(bool expense) {
  QStringList items;
  for (const QString& item :
       lineKindItems(expense ? SettlementDirection::Paid : SettlementDirection::Received, false, expense)) {
    const auto kind = lineKindOfItem(item);
    if (kind == LineKind::Discount) continue;
    items << (kind == LineKind::OtherPerson ? exptext::itemOtherPerson() : item);
  }
  return items;
}

// An exact comparison: a direction with other text, even an empty one, is treated as income.
bool ExpenseDocument::isExpense() const { return direction == words::paid(); }

// Adds up only the letters that writeExpense posts. With n 300, c 500 and j 200, an expense counts
// 1000 as settled but an income 800, since j is left out there.
double expenseSettledAmount(const SettlementValues& settlement, bool expense) {
  double s = 0;
  for (QChar letter : {QLatin1Char('n'), QLatin1Char('g'), QLatin1Char('c'), QLatin1Char('v'), QLatin1Char('b'),
                       QLatin1Char('s')})
    s += settlement.sum(letter);
  if (expense) s += settlement.sum(QLatin1Char('j'));
  return s;
}

// Writes nothing; it stops at the first failed rule and tells the user why. The amount is
// confirmed last, so that question comes only when the other rules have passed.
ExpenseCheck checkExpenseBeforeSave(Database& db, const ExpenseSaveRequest& request, const QString& caption) {
  const ExpenseDocument& doc = request.document;
  try {
    // Signals a refused date by throwing AppError; another kind of exception passes through to the
    // caller.
    FiscalYearGuard::canInsert_Edit(db, request.entryDate);
  } catch (const AppError& error) {
    warn(caption, error.text());
    return ExpenseCheck::Refused;
  }
  if (request.change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return ExpenseCheck::Refused;
  }
  // Trimming serves this test only; the kind is later written as it was entered.
  if (doc.kind.trimmed().isEmpty()) {
    warn(caption, exptext::noTypeChosen());
    return ExpenseCheck::Refused;
  }
  if (doc.kind == words::expenseRowDiscount()) {
    warn(caption, exptext::rowDiscountRefused());
    return ExpenseCheck::Refused;
  }
  // Lines an expense or income does not post (t, k; j on an income) stay a
  // remainder.
  const double settled = expenseSettledAmount(request.settlement, doc.isExpense());
  // To the thousandth, the finest amount the program keeps: 0.001 left over
  // is a remainder, the noise of adding binary fractions is not.
  if (std::llround((doc.amount - settled) * 1000) != 0) {
    // Settling too much is refused as well: amount 1000 with 1000.5 settled gives -500
    // thousandths, which is not zero either.
    warn(caption, exptext::wholeMustBeSettled());
    return ExpenseCheck::Unsettled;
  }
  if (!confirmAmount(shortestDecimal(doc.amount), caption)) return ExpenseCheck::AmountDeclined;
  return ExpenseCheck::Passed;
}

// Posts the document inside the caller's transaction and never commits. When the result carries a
// refusal nothing new has been posted, and the caller must let the transaction roll back.
ExpenseWriteResult writeExpense(const PostingContext& ctx, BooksTransaction& tx, const ExpenseSaveRequest& request,
                                const QString& dateTime) {
  Database& db = ctx.db;
  const ExpenseDocument& doc = request.document;
  const SettlementValues& settlement = request.settlement;
  const SettlementParts& parts = settlement.parts;
  const double cash = settlement.sum(QLatin1Char('n'));
  const double nonCash = settlement.sum(QLatin1Char('g'));
  ExpenseWriteResult result;

  QString amal = words::opAdd();
  // Every row carries the moment of the save; a change first takes the stored
  // document away with rows of that moment, as a delete does.
  const PostingMoment d = request.change ? tx.checkRemoval(dateTime) : tx.check(dateTime);
  // Two moments are kept apart: d dates the journal rows, documentDate the document's own record.
  // They differ only when a change finds its stored record.
  PostingMoment documentDate = d;
  QString ledgerKind = request.ledgerKind;
  if (request.change) {
    amal = words::opChange();
    // The document keeps the date-time of its own stored row, and (from a
    // statement) the kind of its own on-account rows.
    const auto stored = readExpense(db, request.change->storedCode);
    // Like the record above, the parts are read before the removal, because afterwards their kind
    // and date could no longer be taken from the stored rows.
    const StoredExpenseParts storedParts = readStoredExpenseParts(db, request.change->storedCode, request.book);
    result.refusal =
        removeStoredExpense(ctx, tx, request.change->storedCode, amal, d, request.book, request.change->statementRow);
    if (result.refusal) return result;
    if (stored) documentDate = tx.check(stored->tarikh);
    // A change ignores request.ledgerKind: it keeps the stored kind only if it came from a
    // statement and that kind is not empty, and otherwise falls back to "z".
    ledgerKind = request.change->fromStatement && !storedParts.ledgerKind.isEmpty() ? storedParts.ledgerKind
                                                                                     : QStringLiteral("z");
  }
  // A change asks for a code here too, so callers must go on with the code in the result, not with
  // storedCode.
  const qint64 code = nextHazinehID(db).toLongLong();

  // S signs every settlement part, O the document itself.
  const double s = doc.isExpense() ? -1 : 1;
  // The opposite signs make the rows cancel out. An expense of 1000 paid with 600 cash and 400
  // non-cash writes +1000, -600 and -400; an income turns all three round.
  const double o = -s;
  const QString direction = doc.direction;
  const QString lead = exptext::expenseLead() + doc.kind + QLatin1Char('-');
  const QChar dash = QLatin1Char('-');
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, d, {amal, sharh, amount, nov, karkard, ctx.user, other});
  };

  journal(doc.kind + dash + doc.sharh, o * doc.amount, words::bookExpense(), words::noDirection());
  if (cash != 0) {
    // The balance moves by the same signed sum as the journal row below, so the two must stay
    // together; non-cash gets a row but leaves this balance alone.
    addCashBalance(db, s * cash);
    journal(lead + doc.sharh, s * cash, words::bookCash(), direction);
  }
  if (nonCash != 0) journal(lead + doc.sharh, s * nonCash, words::bookNonCash(), direction);

  // The record holds its amounts without the sign applied to the journal; pardar tells which way
  // the money went.
  ExpenseRow row;
  row.code = code;
  row.kind = doc.kind;
  row.naghd = cash;
  row.mablagh = doc.amount;
  row.sharh = doc.sharh;
  row.gn = nonCash;
  row.pardar = direction;
  insertExpenseRow(db, QStringLiteral("hazineh"), documentDate, row);

  SettlementDocument posting(d);
  // Ties the parts to the record just inserted; loadStoredExpense finds them again by this code.
  posting.key = code;
  posting.person = words::bankhesabExpense();
  posting.spentTo = words::bankhesabExpense();
  posting.direction = direction;
  posting.sign = s;
  posting.amal = amal;
  posting.user = ctx.user;
  posting.texts = expensePartTexts(doc, lead);
  posting.others.kind = ledgerKind;
  posting.others.ledgerTable = request.book.ledgerTable;
  posting.others.masterTable = request.book.masterTable();
  posting.others.bookWord = request.book.bookWord;
  posting.others.st = d.date();
  // On-account lines are gathered from the settlement lines, as parts supplies the other kinds;
  // loadStoredExpense likewise clears parts.otherAccounts and returns them as lines.
  QList<OtherAccountPosting> others;
  for (const SettlementLine& line : settlement.lines)
    if (line.letter == QLatin1Char('s')) others.append({line.name, toFloat(line.amount), lead + doc.sharh});
  postSettlementParts(db, posting, documentDate, parts, others);
  result.saved = SavedExpense{code, documentDate.text()};
  return result;
}

// Returns the saved code and date, or nothing after a refusal or failure the user has been told
// of. The check result is handed out before the early return, so the caller can tell why it
// stopped.
std::optional<SavedExpense> saveExpense(const PostingContext& ctx, const ExpenseSaveRequest& request,
                                        const QString& caption, ExpenseCheck* check) {
  const ExpenseCheck checked = checkExpenseBeforeSave(ctx.db, request, caption);
  if (check) *check = checked;
  if (checked != ExpenseCheck::Passed) return std::nullopt;
  ExpenseWriteResult written;
  try {
    BooksTransaction tx(ctx.db);
    // Asked again inside, holding the year: a year switched meanwhile refuses it.
    tx.check(request.entryDate);
    written = writeExpense(ctx, tx, request, ctx.nowDateTime());
    // Without the commit, leaving this block destroys the transaction and undoes what a refused
    // removal may have done.
    if (!written.refusal) tx.commit();
  } catch (const std::exception& e) {
    // The transaction has rolled back: nothing of the document was written.
    // A refusal (the stored document changed or deleted by another user, a
    // closed year) is told under the document's caption.
    if (!warnRefusal(caption, e)) failWith(exptext::errorCaption(), exptext::notSaved(), e);
    return std::nullopt;
  }
  if (written.refusal) {
    // The stored document refused its removal; shown once the rollback freed
    // the database.
    showRefusal(*written.refusal);
    return std::nullopt;
  }
  // Announced only after the commit, so listeners reading again find the new rows. The flag is
  // true for a new document and false for a change.
  ChangeNotifier::announce({{QStringLiteral("hazineh"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("bon"),
                             QStringLiteral("mashkhas"), QStringLiteral("ashkhas")},
                            !request.change.has_value()});
  return written.saved;
}

// Returns nothing when the code has no record. An archived or otherwise locked document is still
// returned, with viewOnlyReason filled in.
std::optional<StoredExpense> loadStoredExpense(Database& db, qint64 code, const QString& currencyWord,
                                               const ExpenseLedgerBook& book) {
  StoredExpense s;
  const auto found = readExpense(db, code, true, &s.archived);
  if (!found) return std::nullopt;
  s.record = *found;
  s.document = ExpenseDocument{found->pardar, found->kind, found->mablagh, found->sharh};
  const StoredExpenseParts stored = readStoredExpenseParts(db, code, book);
  SettlementValues& v = s.settlement;
  v.parts = stored.parts;
  v.parts.otherAccounts.clear();
  QList<SettlementLine>& lines = v.lines;
  // Cash and non-cash have no part records, so their lines come from the sums in the record; a
  // zero sum makes no line.
  if (found->naghd != 0) lines << SettlementLine{QLatin1Char('n'), formatAmount(found->naghd), settletext::cash()};
  if (found->gn != 0) lines << SettlementLine{QLatin1Char('g'), formatAmount(found->gn), settletext::nonCash()};
  // Numbers the lines from 1, so line number n belongs to item n - 1 of its parts list.
  auto numbered = [&](QChar letter, const arrformchh& items, QString (*text)(const formcheckh&)) {
    for (int i = 0; i < items.size(); ++i)
      lines << SettlementLine{letter, formatAmountText(items[i].mablagh), text(items[i]), i + 1};
  };
  numbered(QLatin1Char('c'), v.parts.cheques, storedChequeLineText);
  numbered(QLatin1Char('v'), v.parts.transfers, storedTransferLineText);
  numbered(QLatin1Char('j'), v.parts.spentCheques, storedSpentChequeLineText);
  // Vouchers need the currency word for their text, so they do not fit the function type taken by
  // numbered.
  for (int i = 0; i < v.parts.vouchers.size(); ++i)
    lines << SettlementLine{QLatin1Char('b'), formatAmountText(v.parts.vouchers[i].chmablagh),
                            storedVoucherLineText(v.parts.vouchers[i], currencyWord), i + 1};
  // The sign is dropped because writeExpense applies it again from the direction. The name goes
  // along separately, since line.name, not the shown text, becomes the account on the next save.
  for (const a_shkhas& p : stored.ledger)
    lines << SettlementLine{QLatin1Char('s'), formatAmountText(unsignedAmount(p.mablagh)),
                            settletext::onAccountLead() + p.esm, 0, p.esm};
  s.ledgerKind = stored.ledgerKind;
  // The first reason that applies wins, so an archived document is reported as such even if its
  // cheques have moved on too. No match leaves the reason unset here.
  if (s.archived)
    s.viewOnlyReason = exptext::archivedForChange();
  else if (stored.chequeMovedOn)
    s.viewOnlyReason = exptext::chequesMovedOnForChange();
  else if (stored.partsArchived)
    s.viewOnlyReason = exptext::chequesArchivedForChange();
  else if (stored.ledgerArchived)
    s.viewOnlyReason = exptext::ledgerArchivedForChange();
  else if (lines.isEmpty())
    s.viewOnlyReason = exptext::olderVersionForChange();
  return s;
}
