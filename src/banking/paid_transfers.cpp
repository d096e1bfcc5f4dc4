/*
 * Records money the business pays a person, from the cash box or a bank account, and lets such a
 * payment be read back and changed. savePaidTransfer drives a save: it checks the right to change
 * and the archive state, opens one transaction, takes the old payment back for a change, and posts
 * through postCashTransfer or postBankTransfer. Both move the source's and the person's balance,
 * insert the transfer row, and use its new key to tie the ledger row to it. Two day-book rows of
 * opposite amounts follow. The posting and reversing routines rely on the caller's transaction, so
 * their errors must reach it.
 */
#include "banking/paid_transfers.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/cheque_writers.h"
#include "banking/cheques.h"
#include "banking/fund_transfers.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "persons/account_entry.h"

namespace {

// The transfer row of a payment to the person.
qint64 insertPaidTransferRow(Database& db, const PaidTransfer& t, const QString& bank, const QString& accountNumber,
                             const PostingMoment& entryDateTime) {
  ChequeRow row;
  row.esmcode = t.book.person;
  row.kind = words::paid();
  row.shoomarehch = t.number;
  row.bank = bank;
  row.tarikh = t.date;
  row.sharh = t.sharh;
  row.shhesab = accountNumber;
  row.mablaghch = t.amount;
  row.status = words::chequeTransfer();
  row.ashkhasTable = t.book.ledgerTable;
  row.fAshkhasTable = t.book.bookWord;
  return insertChequeRecord(db, entryDateTime, row).toLongLong();
}

// The ledger row points at its transfer through `fchcode`, which holds the `checkk` code, so the
// transfer row has to be inserted first. The change check finds the row again by that code
// together with `kind`.
void paidLedgerRow(Database& db, const PaidTransfer& t, qint64 code, const QString& kind, const PostingMoment& tarikh,
                   const QString& sharh, const QString& st) {
  LedgerRow row;
  row.fchcode = code;
  row.kind = kind;
  row.esmcode = t.book.person;
  row.sharh = sharh;
  row.amount = t.amount;
  row.pid = t.book.projectId;
  row.pk = t.book.pk;
  row.st = st;
  insertLedgerRow(db, t.book.ledgerTable, tarikh, row);
}

// The letter is part of the key a change looks its ledger row up by. It comes from the payment as
// it now stands, so a change must keep its source: switched from cash box to bank, it would search
// under another letter than the one posted.
QString ledgerKind(const PaidTransfer& t) { return t.fromBank() ? QStringLiteral("l") : QStringLiteral("v"); }

}  // namespace

// The list is the same for each payment, whichever source or ledger it used, so an announcement
// can name tables that this payment did not touch.
QStringList paidTransferTables() {
  return {QStringLiteral("checkk"),    QStringLiteral("bank"),     QStringLiteral("asandooghs"),
          QStringLiteral("sandoogh"),  words::ledgerPersons(),     words::ledgerCapital(),
          QStringLiteral("mashkhas"),  QStringLiteral("mashkhas2")};
}

std::optional<PaidTransferToOpen> readPaidTransfer(Database& db, const StatementBook& book, qint64 code) {
  PaidTransferToOpen open;
  // The live table is tried first and the first hit returns, so the archive is read only when
  // `checkk` has no such row.
  for (const char* table : {"checkk", "bcheckk"}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT bank, tarikh, shoomarehch, mablaghch, sharh, tarikhvoorod FROM ") +
                               QLatin1String(table) + QStringLiteral(" WHERE code=?"),
                           {code});
    if (!q.next()) continue;
    PaidTransfer& t = open.transfer;
    t.book = book;
    open.bankName = q.value(0).toString();
    t.date = q.value(1).toString();
    t.number = q.value(2).toString();
    t.amount = q.value(3).toDouble();
    t.sharh = q.value(4).toString();
    t.entryDateTime = q.value(5).toString();
    t.changing = code;
    if (!open.bankName.isEmpty())
      if (const std::optional<BankAccount> bank = findBankByName(db, open.bankName)) t.bankCode = bank->code;
    // The stored bank name alone decides the source. If that account can no longer be found by
    // name, `bankCode` stays empty, but the transfer still counts as paid from a bank and is not
    // turned into a cash box payment.
    t.fromBankAccount = !open.bankName.isEmpty();
    open.archived = QLatin1String(table) == QLatin1String("bcheckk");
    return open;
  }
  return std::nullopt;
}

qint64 postCashTransfer(const PostingContext& ctx, const PaidTransfer& t, const QString& amal,
                        const PostingMoment& dateTime, const PostingMoment& entry) {
  Database& db = ctx.db;
  // The cash box is written before the person's balance, in the same order as in
  // reverseCashTransfer, so that two saves do not take these rows in opposite order and block each
  // other. A payment of 500 lowers the cash box by 500 and raises the person's balance by 500.
  addCashBalance(db, -t.amount);
  updateBalance(db, t.book.masterTable(), t.book.person, t.amount, dateTime);
  const qint64 code = insertPaidTransferRow(db, t, QString(), QString(), entry);
  // For number 17 the head is the lead text, the date and "-17-". reverseCashTransfer builds the
  // same head from the stored row, so its day-book rows read like the ones they undo; a change of
  // wording belongs in both places.
  const QString head = banktext::paidTransferSharh() + t.date + QLatin1Char('-') + t.number + QLatin1Char('-');
  const QString ledgerSharh = head + t.sharh;
  // The row is stamped with the entry moment, but its `st` takes the posting day, so after a
  // change the two can differ.
  paidLedgerRow(db, t, code, QStringLiteral("v"), entry, ledgerSharh, dateTime.date());
  insertCashRow(db, dateTime, {amal, ledgerSharh, -t.amount, words::bookCash(), words::paid(), ctx.user, QString()});
  insertCashRow(db, dateTime, {amal, head + t.book.person, t.amount, t.book.bookWord, words::noDirection(), ctx.user,
                     QString()});
  return code;
}

qint64 postBankTransfer(const PostingContext& ctx, const PaidTransfer& t, const QString& amal,
                        const PostingMoment& entry) {
  Database& db = ctx.db;
  const std::optional<BankAccount> bank = readBankAccount(db, t.bankCode.value_or(0));
  // A missing code is looked up as 0. An account that cannot be read stops the posting here,
  // before a balance has moved.
  if (!bank) throw AppError(banktext::chooseBank());
  moveBankBalance(db, eq(QStringLiteral("code"), t.bankCode.value_or(0)), -t.amount, bank->name);
  updateBalance(db, t.book.masterTable(), t.book.person, t.amount, entry);
  const qint64 code = insertPaidTransferRow(db, t, bank->name, bank->accountNumber, entry);
  // Decides the ledger row's `st`. For a transfer dated the 3rd and entered on the 5th, the
  // construction edition stores the 3rd and the others the 5th.
  const bool construction = startupSettings().edition == Edition::Construction;
  // Unlike the cash box text, this one names the bank and leaves out the transfer's own
  // description, which is kept in the `checkk` row.
  const QString ledgerSharh = banktext::paidTransferSharh() + QLatin1Char(' ') + bank->name + QLatin1Char(' ') +
                              t.date + QLatin1Char('-') + t.number;
  paidLedgerRow(db, t, code, QStringLiteral("l"), entry, ledgerSharh, construction ? t.date : entry.date());
  const QString journal = ledgerSharh + QLatin1Char('-') + t.book.person;
  insertCashRow(db, entry, {amal, journal, -t.amount, words::bookBank(), words::paid(), ctx.user, bank->name});
  insertCashRow(db, entry, {amal, journal, t.amount, t.book.bookWord, words::noDirection(), ctx.user, QString()});
  return code;
}

// Works from the stored row, not from the values a dialog now holds. If 500 was posted and the
// change says 700, 500 goes back to the cash box and off the person's balance before 700 is
// posted.
void reverseCashTransfer(const PostingContext& ctx, const StatementBook& book, qint64 code,
                         const PostingMoment& dateTime) {
  Database& db = ctx.db;
  QSqlQuery q =
      db.query(QStringLiteral("SELECT tarikh, shoomarehch, sharh, mablaghch FROM checkk WHERE code=?"), {code});
  // A missing live row was either archived or removed, and the two get different errors. Both are
  // thrown before anything is written.
  if (!q.next()) {
    if (!readCheque(db, QStringLiteral("bcheckk"), code)) throw ChangedByOthers(banktext::transferChangedOrDeleted());
    throw AppError(banktext::transferArchived());
  }
  const QString head = banktext::paidTransferSharh() + q.value(0).toString() + QLatin1Char('-') +
                       q.value(1).toString() + QLatin1Char('-');
  const QString sharh = q.value(2).toString();
  const double amount = q.value(3).toDouble();
  // The values are copied out first, because the finished query no longer holds them and the row
  // itself is deleted below.
  q.finish();
  const QString change = words::opChange();
  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(code));
  addCashBalance(db, amount);
  updateBalance(db, book.masterTable(), book.person, -amount, dateTime);
  // The code alone would not do: settlements store their own document key in `fchcode` under other
  // letters, so without `kind` an unrelated entry with the same number could be deleted.
  TableWriter::of(db).remove(
      book.ledgerTable, {eq(QStringLiteral("fchcode"), code), eq(QStringLiteral("kind"), QStringLiteral("v"))}, true);
  deleteCheques(db, QStringLiteral("checkk"), {eq(QStringLiteral("code"), code)}, true);
  // The payment's day-book rows are not deleted. Two rows with the opposite signs are added, so
  // the day book shows both the payment and its reversal.
  insertCashRow(db, dateTime, {change, head + book.person, -amount, book.bookWord, words::noDirection(), ctx.user,
                     QString()});
  insertCashRow(db, dateTime, {change, head + sharh + QLatin1Char('-') + book.person, amount, words::bookCash(),
                     words::paid(), ctx.user, QString()});
}

std::optional<QString> paidTransferChangeRefusal(Database& db, PaidTransfer& t, const QString& kind) {
  const qint64 code = t.changing.value_or(0);
  QSqlQuery ledger = selectWhere(db, t.book.ledgerTable, {eq(QStringLiteral("fchcode"), code), eq(QStringLiteral("kind"), kind)});
  if (!ledger.next()) {
    // Neither live nor archived anywhere: another user changed or deleted it.
    if (!readCheque(db, QStringLiteral("checkk"), code) && !readCheque(db, QStringLiteral("bcheckk"), code) &&
        !isLiveLedgerRow(db, t.book.archiveTable(), code, kind))
      return banktext::transferChangedOrDeleted();
    // The ledger row is gone, but some trace of the payment is still live or archived, so the
    // person's entry is reported as archived and not as deleted.
    return banktext::transferArchivedOnPerson();
  }
  const QSqlRecord record = ledger.record();
  // The new ledger row is written from these values, so the project and `PK` of the old one
  // survive the change.
  t.book.projectId = ledger.value(record.indexOf(QStringLiteral("PID"))).toLongLong();
  t.book.pk = ledger.value(record.indexOf(QStringLiteral("PK"))).toString();
  ledger.finish();
  // A live ledger row is not enough, because the transfer row can be archived separately. Both
  // must still be live for the change to replace them.
  if (!db.scalar(QStringLiteral("SELECT code FROM checkk WHERE code=?"), {code}).isValid())
    return readCheque(db, QStringLiteral("bcheckk"), code) ? banktext::transferArchived()
                                                           : banktext::transferChangedOrDeleted();
  return std::nullopt;
}

bool savePaidTransfer(const PostingContext& ctx, PaidTransfer t, const QString& caption) {
  Database& db = ctx.db;
  if (t.isChange()) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& refusal) {
      inform(caption, refusal.text(), {.fontSize = 9});
      return false;
    }
    // Besides refusing, this call fills `t.book` from the old ledger row. Without it the change
    // would be posted with whatever project and `PK` the caller passed.
    if (const std::optional<QString> refusal = paidTransferChangeRefusal(db, t, ledgerKind(t))) {
      warn(banktext::changeTransferCaption(), *refusal,
           {.fontSize = *refusal == banktext::transferArchived() ? 10 : 8});
      return false;
    }
  }
  try {
    // Read once, so a new payment without an entry moment of its own gets the same moment for its
    // entry and its posting.
    const QString dateTime = ctx.nowDateTime();
    // A new payment enters now, unless its dialog showed the moment it opened.
    if (!t.isChange() && t.entryDateTime.isEmpty()) t.entryDateTime = dateTime;
    const QString amal = t.isChange() ? words::opChange() : words::opAdd();
    BooksTransaction tx(db);
    // Asked again inside, holding the year: a year switched meanwhile refuses
    // it. The payment's entry moment, and the moment of the rows the save
    // writes now (a change's reversal, a payment from the cash box).
    const PostingMoment entry = tx.check(t.entryDateTime);
    const PostingMoment now = tx.check(dateTime);
    if (!t.isChange() && ctx.alongside) ctx.alongside(db);
    if (t.fromBank()) {
      if (t.isChange()) deleteTransfer(ctx, now, *t.changing, t.book.ledgerTable, t.book.bookWord, amal);
      postBankTransfer(ctx, t, amal, entry);
    } else {
      if (t.isChange()) reverseCashTransfer(ctx, t.book, *t.changing, now);
      // A change keeps the first entry moment on its transfer and ledger rows and posts the rest
      // now. A new cash payment uses the current moment for both, even when the dialog gave an
      // entry moment.
      postCashTransfer(ctx, t, amal, now, t.isChange() ? entry : now);
    }
    tx.commit();
  } catch (const std::exception& e) {
    // A refusal (the transfer changed by another user, a closed year) is told
    // under the transfer's caption, a program error under the error caption.
    if (!warnRefusal(t.isChange() ? banktext::changeTransferCaption() : caption, e)) showBankSaveError(e);
    return false;
  }
  // Reached only after the commit, so a refused or failed save announces nothing.
  ChangeNotifier::announce({paidTransferTables(), !t.isChange()});
  return true;
}

formcheckh paidTransferPart(const PaidTransfer& t, const QString& bankName, const QString& accountNumber) {
  formcheckh part;
  part.tarikhcheck = t.date;
  part.bank = bankName;
  part.shoomarehch = t.number;
  part.sharh = t.sharh;
  part.shoomarehhesab = accountNumber;
  // A settlement part carries its amount as text, which the settlement's posting parses back into
  // a number.
  part.mablagh = shortestDecimal(t.amount);
  return part;
}
