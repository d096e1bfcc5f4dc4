#include "expenses/expense_entry.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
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
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_texts.h"

namespace {

// The amount put on an account, without the sign the ledger row carries.
QString unsignedAmount(const QString& stored) {
  return stored.startsWith(QLatin1Char('-')) ? stored.mid(1) : stored;
}

// The cheque a spent entry names could not be spent: the refusal naming it
// and what became of it.
[[noreturn]] void refuseSpentCheque(Database& db, const formcheckh& c) {
  const QString status =
      db.scalar(QStringLiteral("SELECT status FROM checkk WHERE code = ?"), {c.shoomarehhesab.toLongLong()}).toString();
  throw AppError(exptext::chequeCannotBeSpent() + c.bank + QLatin1Char(' ') + c.shoomarehch + QLatin1Char('\r') +
                 exptext::chequeAlreadyLead() + status + exptext::chequeAlreadyTail());
}

}  // namespace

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
  c.person = words::bankhesabExpense();
  c.today = today;
  c.decimalsAllowed = decimalsAllowed;
  if (!currencyWord.isEmpty()) c.currencyWord = currencyWord;
  return c;
}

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

bool ExpenseDocument::isExpense() const { return direction == words::paid(); }

double expenseSettledAmount(const SettlementValues& settlement, bool expense) {
  double s = 0;
  for (QChar letter : {QLatin1Char('n'), QLatin1Char('g'), QLatin1Char('c'), QLatin1Char('v'), QLatin1Char('b'),
                       QLatin1Char('s')})
    s += settlement.sum(letter);
  if (expense) s += settlement.sum(QLatin1Char('j'));
  return s;
}

ExpenseCheck checkExpenseBeforeSave(Database& db, const ExpenseSaveRequest& request, const QString& caption) {
  const ExpenseDocument& doc = request.document;
  try {
    FiscalYearGuard::canInsert_Edit(db, request.entryDate);
  } catch (const AppError& error) {
    warn(caption, error.text());
    return ExpenseCheck::Refused;
  }
  if (request.change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return ExpenseCheck::Refused;
  }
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
    warn(caption, exptext::wholeMustBeSettled());
    return ExpenseCheck::Unsettled;
  }
  if (!confirmAmount(shortestDecimal(doc.amount), caption)) return ExpenseCheck::AmountDeclined;
  return ExpenseCheck::Passed;
}

ExpenseWriteResult writeExpense(const PostingContext& ctx, const ExpenseSaveRequest& request, const QString& d) {
  Database& db = ctx.db;
  const ExpenseDocument& doc = request.document;
  const SettlementValues& settlement = request.settlement;
  const SettlementParts& parts = settlement.parts;
  const double cash = settlement.sum(QLatin1Char('n'));
  const double nonCash = settlement.sum(QLatin1Char('g'));
  ExpenseWriteResult result;

  QString amal = words::opAdd();
  QString documentDate = d;
  QString ledgerKind = request.ledgerKind;
  if (request.change) {
    amal = words::opChange();
    // The document keeps the date-time of its own stored row, and (from a
    // statement) the kind of its own on-account rows.
    const auto stored = readExpense(db, request.change->storedCode);
    const StoredExpenseParts storedParts = readStoredExpenseParts(db, request.change->storedCode, request.book);
    result.refusal = removeStoredExpense(ctx, request.change->storedCode, amal, d, request.book);
    if (result.refusal) return result;
    if (stored) documentDate = stored->tarikh;
    ledgerKind = request.change->fromStatement && !storedParts.ledgerKind.isEmpty() ? storedParts.ledgerKind
                                                                                     : QStringLiteral("z");
  }
  const qint64 code = nextHazinehID(db).toLongLong();

  // S signs every settlement part, O the document itself.
  const double s = doc.isExpense() ? -1 : 1;
  const double o = -s;
  const QString direction = doc.direction;
  const QString lead = exptext::expenseLead() + doc.kind + QLatin1Char('-');
  const QChar dash = QLatin1Char('-');
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, {d, amal, sharh, amount, nov, karkard, ctx.user, other});
  };

  journal(doc.kind + dash + doc.sharh, o * doc.amount, words::bookExpense(), words::noDirection());
  if (cash != 0) {
    addCashBalance(db, s * cash);
    journal(lead + doc.sharh, s * cash, words::bookCash(), direction);
  }
  if (nonCash != 0) journal(lead + doc.sharh, s * nonCash, words::bookNonCash(), direction);

  ExpenseRow row;
  row.code = code;
  row.kind = doc.kind;
  row.naghd = cash;
  row.mablagh = doc.amount;
  row.tarikh = documentDate;
  row.sharh = doc.sharh;
  row.gn = nonCash;
  row.pardar = direction;
  insertExpenseRow(db, QStringLiteral("hazineh"), row);

  auto chequeRow = [&](const formcheckh& c, const QString& status) {
    ChequeRow r;
    r.fakcode = code;
    r.esmcode = words::bankhesabExpense();
    r.kind = direction;
    r.shoomarehch = c.shoomarehch;
    r.bank = c.bank;
    r.tarikh = c.tarikhcheck;
    r.sharh = c.sharh;
    r.shhesab = c.shoomarehhesab;
    r.mablaghch = toFloat(c.mablagh);
    r.tarikhvoorod = documentDate;
    r.status = status;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    insertChequeRecord(db, r);
  };
  for (const formcheckh& c : parts.cheques) {
    chequeRow(c, words::chequeNotPassed());
    journal(exptext::chequeSharh() + direction + QLatin1Char(' ') + c.bank + c.tarikhcheck + dash + c.shoomarehch,
            s * toFloat(c.mablagh), words::bookCheque(), direction);
  }
  for (const formcheckh& c : parts.spentCheques) {
    // Only an open cheque is spent: another computer may have passed, spent
    // or voided it since it was picked.
    if (updateWhere(db, QStringLiteral("checkk"),
                    {setTo(QStringLiteral("status"), words::chequeSpent()),
                     setTo(QStringLiteral("bankhesab"), words::bankhesabExpense()), setTo(QStringLiteral("faknum"), code)},
                    {eq(QStringLiteral("code"), c.shoomarehhesab.toLongLong()),
                     eq(QStringLiteral("status"), words::chequeNotPassed())},
                    false) != 1)
      refuseSpentCheque(db, c);
    journal(exptext::spentChequeSharh() + c.bank + c.tarikhcheck + dash + c.shoomarehch, s * toFloat(c.mablagh),
            words::bookCheque(), direction);
  }
  for (const formcheckh& t : parts.transfers) {
    chequeRow(t, words::chequeTransfer());
    const double amount = toFloat(t.mablagh);
    if (!t.bank.isEmpty()) {
      updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), s * amount)},
                  {eq(QStringLiteral("Esmbank"), t.bank)}, true);
      journal(exptext::transferSharh() + direction + QLatin1Char(' ') + t.bank + t.tarikhcheck + dash + t.shoomarehch,
              s * amount, words::bookBank(), direction, t.bank);
    } else {
      // A transfer paid without a bank goes through the cash box.
      addCashBalance(db, s * amount);
      journal(exptext::transferSharh() + direction + t.tarikhcheck + dash + t.shoomarehch + dash + t.sharh, s * amount,
              words::bookCash(), direction);
    }
  }
  for (const SettlementLine& line : settlement.lines) {
    if (line.letter != QLatin1Char('s')) continue;
    const a_shkhas p{line.name, line.amount};
    const double amount = toFloat(p.mablagh);
    LedgerRow ledger;
    ledger.fchcode = code;
    ledger.kind = ledgerKind;
    ledger.esmcode = p.esm;
    ledger.tarikh = documentDate;
    ledger.sharh = lead + doc.sharh;
    ledger.amount = s * amount;
    ledger.st = d.left(10);
    insertLedgerRow(db, request.book.ledgerTable, ledger);
    updateBalance(db, request.book.masterTable(), p.esm, s * amount, d);
    journal(exptext::expenseLead() + doc.kind + exptext::onAccountSharh() + p.esm, s * amount, request.book.bookWord,
            words::noDirection());
  }
  const QString currency = startupSettings().currencyWord;
  for (const bons& v : parts.vouchers) {
    const bool minus = v.darsad.startsWith(dash);
    VoucherRow r;
    r.fakcode = code;
    r.direction = direction;
    r.amount = toFloat(v.mablagh);
    r.percent = toFloat(v.darsad);
    r.finalAmount = toFloat(v.chmablagh);
    r.tarikhvoorod = documentDate;
    insertVoucher(db, QStringLiteral("bon"), r);
    addCashBalance(db, s * r.amount);
    journal(lead + v.mablagh + currency + exptext::voucherWord() +
                (minus ? exptext::voucherMinus() + v.darsad.mid(1) : exptext::voucherPlus() + v.darsad) +
                exptext::percentWord(),
            s * r.finalAmount, words::bookVoucher(), direction, v.darsad);
  }
  result.saved = SavedExpense{code, documentDate};
  return result;
}

std::optional<SavedExpense> saveExpense(const PostingContext& ctx, const ExpenseSaveRequest& request,
                                        const QString& caption, ExpenseCheck* check) {
  const ExpenseCheck checked = checkExpenseBeforeSave(ctx.db, request, caption);
  if (check) *check = checked;
  if (checked != ExpenseCheck::Passed) return std::nullopt;
  ExpenseWriteResult written;
  try {
    BooksTransaction tx(ctx.db);
    // Asked again inside, holding the year: a year switched meanwhile refuses it.
    FiscalYearGuard::canInsert_Edit(ctx.db, request.entryDate);
    written = writeExpense(ctx, request, ctx.nowDateTime());
    if (!written.refusal) tx.commit();
  } catch (const std::exception& e) {
    // The transaction has rolled back: nothing of the document was written.
    // The stored document changed or deleted by another user is a refusal.
    if (isChangedByOthers(e))
      warn(caption, changedByOthersText(e));
    else
      fail(exptext::errorCaption(), exptext::notSaved() + userErrorText(e));
    return std::nullopt;
  }
  if (written.refusal) {
    // The stored document refused its removal; shown once the rollback freed
    // the database.
    showRefusal(*written.refusal);
    return std::nullopt;
  }
  ChangeNotifier::announce({{QStringLiteral("hazineh"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("bon"),
                             QStringLiteral("mashkhas"), QStringLiteral("ashkhas")},
                            !request.change.has_value()});
  return written.saved;
}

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
  if (found->naghd != 0) lines << SettlementLine{QLatin1Char('n'), formatAmount(found->naghd), settletext::cash()};
  if (found->gn != 0) lines << SettlementLine{QLatin1Char('g'), formatAmount(found->gn), settletext::nonCash()};
  auto numbered = [&](QChar letter, const arrformchh& items, QString (*text)(const formcheckh&)) {
    for (int i = 0; i < items.size(); ++i)
      lines << SettlementLine{letter, formatAmountText(items[i].mablagh), text(items[i]), i + 1};
  };
  numbered(QLatin1Char('c'), v.parts.cheques, storedChequeLineText);
  numbered(QLatin1Char('v'), v.parts.transfers, storedTransferLineText);
  numbered(QLatin1Char('j'), v.parts.spentCheques, storedSpentChequeLineText);
  for (int i = 0; i < v.parts.vouchers.size(); ++i)
    lines << SettlementLine{QLatin1Char('b'), formatAmountText(v.parts.vouchers[i].chmablagh),
                            storedVoucherLineText(v.parts.vouchers[i], currencyWord), i + 1};
  for (const a_shkhas& p : stored.ledger)
    lines << SettlementLine{QLatin1Char('s'), formatAmountText(unsignedAmount(p.mablagh)),
                            settletext::onAccountLead() + p.esm, 0, p.esm};
  s.ledgerKind = stored.ledgerKind;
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
