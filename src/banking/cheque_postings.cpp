/*
 * Writes cheques and bank transfers into the books and takes them back out, keeping the register
 * row, the person's ledger and balance, the bank or cash balance and the journal in step. A cheque
 * starts open; the status routines then move it to deposited, passed, cashed or void and back,
 * with setStatus refusing a row that no longer has the status it was read with. Wherever an amount
 * moves, two journal rows are written whose amounts cancel, one for each book concerned. Errors
 * are thrown between writes, so the routines rely on the caller's transaction to take back what
 * was already written. The ChequeRecord passed in is a snapshot: it is not updated, and later
 * steps still read its old fields.
 */
#include "banking/cheque_postings.h"

#include <QSqlQuery>

#include "banking/cheque_texts.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "persons/statement.h"

namespace {

// Puts one signed row into the cash journal under the user of the context. Callers write these in
// pairs with opposite signs; dropping or changing one of a pair leaves the journal unbalanced.
// `other` carries the bank's name on bank rows and stays empty on the rest.
void journal(const PostingContext& ctx, const PostingMoment& dateTime, const QString& amal, const QString& sharh,
             double amount, const QString& nov, const QString& karkard, const QString& other = QString()) {
  insertCashRow(ctx.db, dateTime, {amal, sharh, amount, nov, karkard, ctx.user, other});
}

// The cheque row goes from `from` to `to` with its deposit bank; another
// user's change in between raises the "changed" error.
// A cheque whose status another user changed (or that he deleted) since it
// was read is refused as such.
void setStatus(Database& db, const ChequeRecord& cheque, const QString& from, const QString& to,
               const QString& bankhesab) {
  // The old status is part of the where clause, so the test and the write are one statement: if
  // another user has already passed the cheque, no row matches, the count is 0 instead of 1 and
  // the change is refused. Callers run this before they move money or write the journal.
  if (TableWriter::of(db).update(QStringLiteral("checkk"),
                                 {setTo(QStringLiteral("status"), to), setTo(QStringLiteral("bankhesab"), bankhesab)},
                                 {eq(QStringLiteral("code"), cheque.code), eq(QStringLiteral("status"), from)}) != 1)
    throw ChangedByOthers(chqtext::rowChanged() + chequeLine(cheque));
}

// The balance of the own bank account of that name, which must exist.
void moveBank(Database& db, const QString& bank, double signedAmount) {
  moveBankBalance(db, eq(QStringLiteral("esmbank"), bank), signedAmount, bank);
}

// The cheque's code alone does not single out a ledger row: a spent cheque's payee row carries the
// same code under another kind. Reads and deletes therefore name the kind as well.
QList<Condition> companionRow(const ChequeRecord& cheque, const QString& kind) {
  return {eq(QStringLiteral("fchcode"), cheque.code), eq(QStringLiteral("kind"), kind)};
}

// The payee's row of a received cheque spent on his account.
QList<Condition> payeeRow(const ChequeRecord& cheque) {
  // For a spent cheque `bankhesab` holds the payee's name, not a bank. The same column holds the
  // bank of a deposited or passed cheque and the cash box word of a cashed one, so it can only be
  // read together with the status.
  return {eq(QStringLiteral("fchcode"), cheque.code), eq(QStringLiteral("kind"), words::entrySpentCheque()),
          eq(QStringLiteral("esmcode"), cheque.bankhesab)};
}

// The ledger rows a status change takes away are asked as a delete asks what
// it removes, by their stored moments, under the change's transaction (held
// for it on a server): a row of a closed year stays where it is and the
// change is refused with the closed year's text.
void checkRowsRemoved(BooksTransaction& tx, Database& db, const QString& table, const QList<Condition>& conditions) {
  // The table name cannot be bound as a value, so it goes through checkedIdentifier before it is
  // joined into the text.
  QVariantList values;
  QSqlQuery q = db.query(QStringLiteral("SELECT tarikh FROM ") + checkedIdentifier(table) +
                             whereClause(db, conditions, values) + db.dialect().forUpdate(),
                         values);
  QStringList moments;
  while (q.next()) moments << q.value(0).toString();
  // The moments are copied out and the query is finished before the first check, so no check runs
  // while this result is still open. When no row matches, nothing is checked and nothing is
  // refused here; a missing row is left to the delete that follows.
  q.finish();
  for (const QString& moment : moments) tx.checkRemoval(moment);
}

void deleteChequeRow(Database& db, const ChequeRecord& cheque) {
  deleteCheques(db, QStringLiteral("checkk"), {eq(QStringLiteral("code"), cheque.code)}, true);
}

}  // namespace

// ---------------------------------------------------------------- cheques on a person's account

qint64 postChequeEntry(const PostingContext& ctx, const ChequeEntry& e, const QString& amal, const PostingMoment& entryTime,
                       const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const QString kind = e.paid ? words::paid() : words::received();
  const QString word = e.paid ? chqtext::payWord() : chqtext::receiveWord();
  // The person's side of the amount decides every sign below. A paid cheque of 500 gives +500 on
  // the person and -500 in the cheque book; a received one gives -500 and +500.
  const double personSide = e.paid ? e.amount : -e.amount;

  ChequeRow row;
  row.esmcode = e.person;
  row.kind = kind;
  row.shoomarehch = e.number;
  row.bank = e.bank;
  row.tarikh = e.due;
  row.sharh = e.sharh;
  row.shhesab = e.account;
  row.mablaghch = e.amount;
  // Open is the status from which passing, cashing, depositing and voiding start, so a new cheque
  // must be stored with it.
  row.status = words::chequeNotPassed();
  row.ashkhasTable = e.ledgerTable;
  row.fAshkhasTable = e.bookWord;
  // The cheque row goes in first because the ledger row needs its code: `fchcode` is the link by
  // which the reversal, the void and hasCompanionRow find the ledger row again.
  const qint64 code = insertChequeRecord(db, entryTime, row).toLongLong();

  // The bank and the due date run together, as the ledger has always shown them.
  const QString sharh = word + chqtext::chequeInSharh() + e.bank + e.due + QLatin1Char('-') + e.number;
  LedgerRow ledger;
  ledger.fchcode = code;
  ledger.kind = words::entryCheque();
  ledger.esmcode = e.person;
  ledger.sharh = sharh;
  ledger.amount = personSide;
  ledger.pid = e.pid;
  ledger.pk = e.pk;
  // Two moments are in use: `entryTime` stamps the cheque and ledger rows, `dateTime` stamps the
  // balance and the journal and gives its date to `st`. They are separate parameters and need not
  // be equal.
  ledger.st = dateTime.date();
  insertLedgerRow(db, e.ledgerTable, entryTime, ledger);
  // The balance table is the ledger table's name with an "m" in front: "ashkhas" gives "mashkhas".
  updateBalance(db, QLatin1Char('m') + e.ledgerTable, e.person, personSide, dateTime);
  journal(ctx, dateTime, amal, sharh, -personSide, words::bookCheque(), kind);
  journal(ctx, dateTime, amal, sharh + QLatin1Char('-') + e.person, personSide, e.bookWord, words::noDirection());
  return code;
}

bool hasCompanionRow(Database& db, const ChequeRecord& cheque, const QString& kind) {
  QSqlQuery q = selectWhere(db, cheque.ledgerTable(), companionRow(cheque, kind));
  return q.next();
}

// Mirrors postChequeEntry with the signs turned: for a paid cheque of 500 the person's balance
// goes down by 500, the person's book gets -500 and the cheque book +500. The sign comes from the
// stored kind and the amount from the stored row, so the record must be the cheque as it stands in
// the register.
void reverseChequeEntry(const PostingContext& ctx, const ChequeRecord& c, const QString& amal,
                        const PostingMoment& dateTime, const QString& line) {
  Database& db = ctx.db;
  const double personSide = c.isPaid() ? c.mablaghch : -c.mablaghch;
  // Logged before the delete, while the row can still be read by its code.
  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(c.code));
  deleteChequeRow(db, c);
  TableWriter::of(db).remove(c.ledgerTable(), companionRow(c, words::entryCheque()), true);
  updateBalance(db, c.masterTable(), c.esmcode, -personSide, dateTime);
  const QString sharh = chqtext::chequeWord() + c.kind + QLatin1Char(' ') + line + QLatin1Char('-') + c.esmcode;
  const QString book = c.bookWord();
  journal(ctx, dateTime, amal, sharh, -personSide, book, words::noDirection());
  journal(ctx, dateTime, amal, sharh, personSide, words::bookCheque(), c.kind);
}

// ---------------------------------------------------------------- transfers

qint64 postReceivedTransfer(const PostingContext& ctx, const TransferEntry& e, const QString& amal,
                            const PostingMoment& entryTime, const PostingMoment& dateTime, const QString& ledgerDate) {
  Database& db = ctx.db;
  ChequeRow row;
  row.esmcode = e.person;
  row.kind = words::received();
  row.shoomarehch = e.number;
  row.bank = e.bank;
  row.tarikh = e.date;
  row.sharh = e.sharh;
  row.shhesab = e.account;
  row.mablaghch = e.amount;
  // A transfer shares the `checkk` table with cheques but has its own status, so the routines that
  // start from an open cheque do not match it.
  row.status = words::chequeTransfer();
  row.ashkhasTable = e.ledgerTable;
  row.fAshkhasTable = e.bookWord;
  const qint64 code = insertChequeRecord(db, entryTime, row).toLongLong();

  const QString sharh = chqtext::transferReceivedSharh() + e.bank + QLatin1Char('-') + e.date + QLatin1Char('-') + e.number;
  LedgerRow ledger;
  ledger.fchcode = code;
  ledger.kind = words::entryTransfer();
  ledger.esmcode = e.person;
  ledger.sharh = sharh;
  // Received money lowers the person's balance, as a received cheque does. Unlike a cheque, a
  // transfer has no open stage: the bank is credited in this same posting.
  ledger.amount = -e.amount;
  ledger.pid = e.pid;
  ledger.pk = e.pk;
  ledger.st = ledgerDate;
  insertLedgerRow(db, e.ledgerTable, entryTime, ledger);
  updateBalance(db, QLatin1Char('m') + e.ledgerTable, e.person, -e.amount, dateTime);
  // An unknown bank name is refused only here, after the transfer row, the ledger row and the
  // person's balance were written, so the caller must let the error end the transaction.
  moveBank(db, e.bank, e.amount);
  const QString text = sharh + QLatin1Char('-') + e.person;
  journal(ctx, dateTime, amal, text, e.amount, words::bookBank(), words::received(), e.bank);
  journal(ctx, dateTime, amal, text, -e.amount, e.bookWord, words::noDirection());
  return code;
}

void reverseReceivedTransfer(const PostingContext& ctx, const ChequeRecord& t, const QString& amal,
                             const PostingMoment& dateTime) {
  Database& db = ctx.db;
  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(t.code));
  deleteChequeRow(db, t);
  TableWriter::of(db).remove(t.ledgerTable(), companionRow(t, words::entryTransfer()), true);
  updateBalance(db, t.masterTable(), t.esmcode, t.mablaghch, dateTime);
  moveBank(db, t.bank, -t.mablaghch);
  // Built from the stored fields in the order the posting used (bank, date, number, person), so
  // the journal lines of the posting and its reversal read alike.
  const QString text = chqtext::transferReceivedSharh() + t.bank + QLatin1Char('-') + t.tarikh + QLatin1Char('-') +
                       t.shoomarehch + QLatin1Char('-') + t.esmcode;
  const QString book = t.bookWord();
  // The direction stays "received" as in the posting; only the sign of the amount turns.
  journal(ctx, dateTime, amal, text, -t.mablaghch, words::bookBank(), words::received(), t.bank);
  journal(ctx, dateTime, amal, text, t.mablaghch, book, words::noDirection());
}

void reverseCashPaidTransfer(const PostingContext& ctx, const ChequeRecord& t, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const QString amal = words::opDelete();
  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(t.code));
  deleteChequeRow(db, t);
  TableWriter::of(db).remove(t.ledgerTable(), companionRow(t, words::entryTransferFromCash()), true);
  updateBalance(db, t.masterTable(), t.esmcode, -t.mablaghch, dateTime);
  // The money had left the cash box, not a bank, so the cash balance gets it back and no bank
  // balance is touched. A transfer of 500 returns 500 to the cash box and takes 500 off the
  // person's balance.
  addCashBalance(db, t.mablaghch);
  const QString start = chqtext::transferPaidSharh() + t.tarikh + QLatin1Char('-') + t.shoomarehch + QLatin1Char('-');
  const QString book = t.bookWord();
  journal(ctx, dateTime, amal, start + t.sharh, t.mablaghch, words::bookCash(), words::paid());
  journal(ctx, dateTime, amal, start + t.esmcode, -t.mablaghch, book, words::noDirection());
}

// ---------------------------------------------------------------- received cheques

void cashPassCheque(const PostingContext& ctx, const ChequeRecord& c, const PostingMoment& dateTime) {
  const double a = c.mablaghch;
  // The cash box word is stored in place of a bank. The status goes first, so a cheque someone
  // else has changed is refused before the cash balance moves.
  setStatus(ctx.db, c, words::chequeNotPassed(), words::chequeCashPassed(), words::bankhesabCashBox());
  addCashBalance(ctx.db, a);
  const QString sharh = chqtext::cashPassSharh() + chequeLine(c) + QLatin1Char('-') + c.sharh;
  journal(ctx, dateTime, words::opAdd(), sharh, a, words::bookCash(), words::received());
  journal(ctx, dateTime, words::opAdd(), sharh, -a, words::bookCheque(), words::received());
}

void depositCheque(Database& db, const ChequeRecord& c, const QString& bank) {
  // Only the status and the bank are recorded. The amount stays in the cheque book until
  // passReceivedCheque moves it, which is why no journal row is written.
  setStatus(db, c, words::chequeNotPassed(), words::chequeDeposited(), bank);
}

void passReceivedCheque(const PostingContext& ctx, const ChequeRecord& c, const QString& bank,
                        const PostingMoment& dateTime) {
  const double a = c.mablaghch;
  const bool deposited = c.status == words::chequeDeposited();
  // A deposited cheque goes to the bank it was deposited in, whatever `bank` says: deposited in A
  // and called with B, A is credited. `bank` counts only for a cheque that is not deposited.
  const QString into = deposited ? c.bankhesab : bank;
  // Any status other than deposited is tried as open, so a cheque already passed or spent finds no
  // matching row and is refused.
  setStatus(ctx.db, c, deposited ? words::chequeDeposited() : words::chequeNotPassed(), words::chequePassed(), into);
  moveBank(ctx.db, into, a);
  const QString sharh = chqtext::passSharh() + chequeLine(c) + QLatin1Char('-') + c.sharh;
  journal(ctx, dateTime, words::opAdd(), sharh + chqtext::in() + into, a, words::bookBank(), words::received(), into);
  journal(ctx, dateTime, words::opAdd(), sharh, -a, words::bookCheque(), words::received());
}

std::optional<QString> spentChequePayeeLedger(Database& db, const ChequeRecord& c) {
  // The spend wrote the "j" row into the payee's own book, which need not be
  // the book of the person the cheque came from.
  for (const QString& table : {words::ledgerPersons(), words::ledgerCapital()}) {
    // The persons' ledger is asked first and the capital ledger second; the first table holding
    // the row is the answer.
    QSqlQuery q = selectWhere(db, table, payeeRow(c));
    if (q.next()) return table;
  }
  return std::nullopt;
}

// The status in the record selects which money is taken back, and setStatus then confirms that the
// stored row still has it. Clearing `bankhesab` in the table leaves `c` unchanged, so the bank or
// payee can still be read from it afterwards.
void reopenReceivedCheque(const PostingContext& ctx, BooksTransaction& tx, const ChequeRecord& c,
                          const PostingMoment& dateTime, const QString& named) {
  Database& db = ctx.db;
  const double a = c.mablaghch;
  const QString line = named.isEmpty() ? chequeLine(c) : named;
  const QString del = words::opDelete();
  const QString received = words::received();
  if (c.status == words::chequeDeposited()) {
    // A deposit moved no money, so there is no balance or journal row to reverse.
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
  } else if (c.status == words::chequePassed()) {
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
    moveBank(db, c.bankhesab, -a);
    journal(ctx, dateTime, del, chqtext::backToOpenSharh() + line, a, words::bookCheque(), received);
    journal(ctx, dateTime, del, chqtext::backToOpenSharh() + line + chqtext::in() + c.bankhesab, -a, words::bookBank(),
            received, c.bankhesab);
  } else if (c.status == words::chequeCashPassed()) {
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
    addCashBalance(db, -a);
    const QString sharh = chqtext::backToOpenSharh() + line;
    journal(ctx, dateTime, del, sharh, a, words::bookCheque(), received);
    journal(ctx, dateTime, del, sharh, -a, words::bookCash(), received);
  } else if (c.status == words::chequeSpent()) {
    // The payee's ledger is found, and its closed year asked about, before anything is written.
    // Without the payee's row there is nothing to say which book's balance to correct, so the
    // change is refused.
    const std::optional<QString> payeeTable = spentChequePayeeLedger(db, c);
    if (!payeeTable) throw AppError(deletedFirstText());
    // Spent in a closed year: the payee's row is that year's.
    checkRowsRemoved(tx, db, *payeeTable, payeeRow(c));
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
    updateBalance(db, QLatin1Char('m') + *payeeTable, c.bankhesab, -a, dateTime);
    TableWriter::of(db).remove(*payeeTable, payeeRow(c), true);
    const QString sharh = chqtext::spentBackToOpenSharh() + line;
    // The cheque had gone out to the payee, so its row is marked paid here, where the other
    // branches use received.
    journal(ctx, dateTime, del, sharh, a, words::bookCheque(), words::paid());
    journal(ctx, dateTime, del, sharh + QLatin1Char('-') + c.bankhesab, -a, bookWordOf(*payeeTable),
            words::noDirection());
  } else {
    // Reached by a cheque already open and by any status without a branch above, such as a
    // transfer's.
    throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  }
}

// ---------------------------------------------------------------- paid cheques

void passPaidCheque(const PostingContext& ctx, const ChequeRecord& c, const PostingMoment& dateTime) {
  const double a = c.mablaghch;
  // The account the cheque is drawn on is copied into `bankhesab`, where reopenPaidCheque later
  // finds the account to credit.
  setStatus(ctx.db, c, words::chequeNotPassed(), words::chequePassed(), c.bank);
  moveBank(ctx.db, c.bank, -a);
  const QString sharh = chqtext::passSharh() + chequeLine(c) + QLatin1Char('-') + c.sharh;
  journal(ctx, dateTime, words::opAdd(), sharh, -a, words::bookBank(), words::paid(), c.bank);
  journal(ctx, dateTime, words::opAdd(), sharh, a, words::bookCheque(), words::paid());
}

void reopenPaidCheque(const PostingContext& ctx, const ChequeRecord& c, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const double a = c.mablaghch;
  const QString sharh = chqtext::backToOpenSharh() + chequeLine(c) + QLatin1Char('-') + c.sharh;
  if (c.status == words::chequePassed()) {
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
    moveBank(db, c.bankhesab, a);
    journal(ctx, dateTime, words::opAdd(), sharh, -a, words::bookCheque(), words::paid());
    journal(ctx, dateTime, words::opAdd(), sharh, a, words::bookBank(), words::received(), c.bankhesab);
  } else if (c.status == words::chequeVoid()) {
    // Undoes voidPaidCheque, which deleted the ledger row and lowered the balance: both are put
    // back. For a cheque of 500, posting gave the person +500, the void took 500 off and reopening
    // adds it again.
    setStatus(db, c, c.status, words::chequeNotPassed(), QString());
    updateBalance(db, c.masterTable(), c.esmcode, a, dateTime);
    LedgerRow ledger;
    ledger.fchcode = c.code;
    ledger.kind = words::entryCheque();
    ledger.esmcode = c.esmcode;
    ledger.sharh = chqtext::paidChequeLedgerSharh() + c.bank + QLatin1Char('-') + c.shoomarehch + QLatin1Char('-') +
                   c.tarikh;
    ledger.amount = a;
    // The new ledger row is stamped with the moment of reopening, not the cheque's first entry, so
    // a later void is checked against the year of the reopening.
    insertLedgerRow(db, c.ledgerTable(), dateTime, ledger);
    const QString book = c.bookWord();
    journal(ctx, dateTime, words::opAdd(), sharh, -a, words::bookCheque(), words::paid());
    journal(ctx, dateTime, words::opAdd(), sharh, a, book, words::noDirection());
  } else {
    throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  }
}

void voidPaidCheque(const PostingContext& ctx, BooksTransaction& tx, const ChequeRecord& c,
                    const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const double a = c.mablaghch;
  // A received cheque's row is the other way round: voided as a paid one, the
  // balance would move away from the ledger instead of back.
  if (!c.isPaid()) throw AppError(chqtext::voidReceived() + chequeLine(c));
  // Entered (or put back to open) in a closed year: its ledger row is that year's.
  checkRowsRemoved(tx, db, c.ledgerTable(), companionRow(c, words::entryCheque()));
  // The closed-year check comes before this first write and covers the same ledger row that is
  // deleted below. `bankhesab` is written back unchanged, since a void involves no bank.
  setStatus(db, c, words::chequeNotPassed(), words::chequeVoid(), c.bankhesab);
  TableWriter::of(db).remove(c.ledgerTable(), companionRow(c, words::entryCheque()), true);
  updateBalance(db, c.masterTable(), c.esmcode, -a, dateTime);
  const QString sharh = chqtext::voidSharh() + c.kind + QLatin1Char(' ') + chequeLine(c) + QLatin1Char('-') + c.sharh +
                        QLatin1Char('-') + c.esmcode;
  const QString book = c.bookWord();
  journal(ctx, dateTime, words::opAdd(), sharh, -a, book, words::noDirection());
  journal(ctx, dateTime, words::opAdd(), sharh, a, words::bookCheque(), c.kind);
}
