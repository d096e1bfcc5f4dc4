/*
 * Backs the cheque and transfer forms: classifies the dialog's modes, reads bank names and last
 * cheque numbers, checks the fields on OK, and posts or changes entries. The checks show their own
 * message and return the first field that was refused, but the save functions do not run them, so
 * a caller has to check first. Saving and changing all pass through postInOneTransaction, which
 * shows any error and gives nothing back. A change is a reversal of the stored entry followed by a
 * fresh posting, both in that one transaction.
 */
#include "banking/cheque_entry.h"

#include <QSqlQuery>
#include <functional>

#include "banking/cheque_actions.h"
#include "banking/cheque_texts.h"
#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"

// ---------------------------------------------------------------- modes

bool chequeModeOwnBanks(int mode) {
  // Cuts across the other groupings: kChequeInvoicePay both settles and draws on an own bank, and
  // kChequePlainPay is plain and does too. rememberChequeNumber uses this to choose between the
  // bank and obank tables.
  return mode == kChequePay || mode == kChequeChangePaid || mode == kChequeInvoicePay || mode == kChequeExpensePay ||
         mode == kChequePlainPay;
}
bool chequeModeSettles(int mode) {
  return mode == kChequeInvoiceReceive || mode == kChequeInvoicePay || mode == kChequeExpensePay ||
         mode == kChequeExpenseReceive;
}
bool chequeModePlain(int mode) { return mode == kChequePlainPay || mode == kChequePlainReceive; }
// Settling, plain and posting modes share no member, so a mode belongs to at most one of these
// three groups. A mode added to two of them would break that split.
bool chequeModePosts(int mode) { return mode == kChequePay || mode == kChequeReceive || mode == kChequeChangePaid; }
ChequeDialogMode settlementChequeMode(bool received, bool forExpense) {
  if (forExpense) return received ? kChequeExpenseReceive : kChequeExpensePay;
  return received ? kChequeInvoiceReceive : kChequeInvoicePay;
}

// ---------------------------------------------------------------- banks

namespace {

// Reads by position, so each query handed to it must select code, Esmbank, shhesab, shoomarehch in
// this order and already stand on a row.
OwnBank readOwnBank(const QSqlQuery& q) {
  return OwnBank{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

}  // namespace

QStringList ownBankNames(Database& db) {
  QStringList names;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT Esmbank FROM bank ORDER BY Esmbank"));
  while (q.next()) names << q.value(0).toString();
  return names;
}

std::optional<OwnBank> ownBankByCode(Database& db, qint64 code) {
  QSqlQuery q = db.query(QStringLiteral("SELECT code,Esmbank,shhesab,shoomarehch FROM bank WHERE code=?"), {code});
  if (!q.next()) return std::nullopt;
  return readOwnBank(q);
}

std::optional<OwnBank> ownBankByName(Database& db, const QString& name) {
  QSqlQuery q = db.query(QStringLiteral("SELECT code,Esmbank,shhesab,shoomarehch FROM bank WHERE Esmbank=?"), {name});
  if (!q.next()) return std::nullopt;
  return readOwnBank(q);
}

QStringList otherBankNames(Database& db, const QString& person) {
  QStringList names;
  // Offers the person's own banks together with those kept under the default person; DISTINCT
  // folds a bank found under both into one entry.
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT bank FROM obank WHERE esm IN (?,?) ORDER BY bank"),
                         {person, words::personDefault()});
  while (q.next()) names << q.value(0).toString();
  return names;
}

std::optional<OtherBank> otherBank(Database& db, const QString& person, const QString& bank) {
  // Looks under this person alone, without the default person that otherBankNames also lists. A
  // bank picked from that list can therefore give nothing here, and rememberChequeNumber then
  // inserts the person's own row.
  QSqlQuery q = db.query(QStringLiteral("SELECT shhesab,shoomarehch FROM obank WHERE esm=? AND bank=?"), {person, bank});
  if (!q.next()) return std::nullopt;
  return OtherBank{q.value(0).toString(), q.value(1).toString()};
}

QString nextChequeNumber(const QString& lastNumber) {
  // Only a number made of digits is counted on: after 1299 comes the sum of 1299 and 1, while a
  // text such as "A-12" comes back unchanged. The sum is made on the text, and if it gives no
  // value the last number is returned as it was.
  if (!isDigits(lastNumber)) return lastNumber;
  return addAmounts(lastNumber, QStringLiteral("1"), QLatin1Char('+')).value_or(lastNumber);
}

// ---------------------------------------------------------------- checks of OK

int countChequeNumber(Database& db, const QString& number) {
  // Transfers lie in checkk beside the cheques and are told apart by their status, so they are
  // left out of the count.
  return db.scalar(QStringLiteral("SELECT count(code) FROM checkk WHERE shoomarehch=? AND status<>?"),
                   {number, words::chequeTransfer()})
      .toInt();
}

namespace {

// The fiscal year's guard of the entry date, its refusal shown.
bool entryDateAllowed(Database& db, const QString& entryDateTime, const QString& caption) {
  try {
    // The guard refuses by raising AppError, which becomes a message and false here; an exception
    // of another type passes on to the caller.
    FiscalYearGuard::canInsert_Edit(db, entryDateTime);
    return true;
  } catch (const AppError& refusal) {
    fail(caption, refusal.text());
    return false;
  }
}

}  // namespace

ChequeFormField checkChequeForm(Database& db, ChequeForm& form, bool numberEdited, const QString& caption) {
  // The checks run in the order of the returns and stop at the first refusal, so one OK never
  // shows the complaints of two fields.
  if (!entryDateAllowed(db, form.entryDateTime, caption)) return ChequeFormField::EntryDate;
  if (!validateShamsiDate(form.due, true)) return ChequeFormField::Due;
  if (!confirmAmount(form.amount, caption)) return ChequeFormField::Amount;
  // The trimmed name is written back into the caller's form, so a name of blanks alone counts as
  // empty and the entry is later posted without the outer spaces.
  form.bank = form.bank.trimmed();
  if (form.bank.isEmpty()) {
    warn(caption, chqtext::noBankName());
    return ChequeFormField::Bank;
  }
  if (form.number.isEmpty() && !ask(caption, chqtext::noNumberQuestion())) return ChequeFormField::Number;
  // The questions on zero and duplicates are for digit-only numbers. "000" gets the zero question
  // and no search for duplicates; "1300" is searched for only if the user edited it, so a cheque
  // being changed is not reported as a duplicate of itself. Answering No returns to the number
  // field.
  if (isDigits(form.number)) {
    if (toFloat(form.number) == 0) {
      if (!ask(caption, chqtext::zeroNumberQuestion())) return ChequeFormField::Number;
    } else if (numberEdited && countChequeNumber(db, form.number) != 0 &&
               !ask(caption, chqtext::duplicateNumberQuestion())) {
      return ChequeFormField::Number;
    }
  }
  return ChequeFormField::None;
}

TransferFormField checkTransferForm(Database& db, const QString& entryDateTime, const QString& bank, QString& date,
                                    const QString& amount, bool bankOnly) {
  const QString caption = chqtext::transferDialogCaption();
  if (!entryDateAllowed(db, entryDateTime, caption)) return TransferFormField::EntryDate;
  if (bank.trimmed().isEmpty()) {
    warn(caption, chqtext::noTransferBank(), {.retry = true});
    return TransferFormField::Bank;
  }
  // With bankOnly the date and amount are neither checked nor touched.
  if (bankOnly) return TransferFormField::None;
  if (!validateShamsiDate(date, true)) return TransferFormField::Date;
  if (!confirmAmount(amount, caption)) return TransferFormField::Amount;
  return TransferFormField::None;
}

void rememberChequeNumber(Database& db, int mode, const QString& person, const QString& bank, const QString& number,
                          const QString& account, bool capitalBook) {
  if (chequeModeOwnBanks(mode)) {
    // A change keeps the bank's number as it is.
    if (mode == kChequeChangePaid) return;
    writeBooks(db, [&](TableWriter& w) {
      // The bank is found by name, and its stored number becomes the one just used;
      // nextChequeNumber can then count on from it.
      w.update(QStringLiteral("bank"), {setTo(QStringLiteral("shoomarehch"), number)},
               {eq(QStringLiteral("esmbank"), bank)}, NoRow::ChangedOrDeleted, bank);
    });
    return;
  }
  // In a capital book the other party's bank is remembered only for a plain receive; the other
  // receiving modes leave obank alone.
  if (capitalBook && mode != kChequePlainReceive) return;
  writeBooks(db, [&](TableWriter& w) {
    // Looked up inside the write itself, so the choice between update and insert rests on the same
    // state the write works on.
    if (otherBank(db, person, bank))
      w.update(QStringLiteral("obank"),
               {setTo(QStringLiteral("shhesab"), account), setTo(QStringLiteral("shoomarehch"), number)},
               {eq(QStringLiteral("esm"), person), eq(QStringLiteral("bank"), bank)}, NoRow::Quiet, bank);
    else
      w.insert(QStringLiteral("obank"), QStringLiteral("esm,bank,shoomarehch,shhesab"), {person, bank, number, account},
               bank);
  });
}

// ---------------------------------------------------------------- posting

namespace {

void showSaveError(const std::exception& e) {
  failWith(chqtext::errorCaption(), chqtext::saveFailed(), e);
}

// The right to change and delete; its refusal shown.
bool mayChange(const QString& caption) {
  try {
    Session::instance().requireChangeDelete();
    return true;
  } catch (const AppError& refusal) {
    inform(caption, refusal.text());
    return false;
  }
}

// The project and source of the ledger row of kind `kind` with the code, or
// nothing when the row is not in the live ledger.
std::optional<std::pair<qint64, QString>> companionOf(Database& db, const ChequeRecord& c, const QString& kind) {
  // A table name cannot be bound as a parameter, so it is checked as an identifier before it is
  // joined into the SQL. The code and kind are bound.
  QSqlQuery q = db.query(QStringLiteral("SELECT PID, PK FROM ") + checkedIdentifier(c.ledgerTable()) +
                             QStringLiteral(" WHERE fchcode=? AND kind=?"),
                         {c.code, kind});
  if (!q.next()) return std::nullopt;
  return std::pair{q.value(0).toLongLong(), q.value(1).toString()};
}

// Runs `post` (which gives the new code) in one transaction with the moment
// of the posting, a new entry after the context's write that goes with it; a
// failure's box is shown and nothing stays. After the commit the lists are
// told, `appended` when a new entry came.
std::optional<qint64> postInOneTransaction(
    const PostingContext& ctx, bool appended,
    const std::function<qint64(BooksTransaction& tx, const PostingMoment& dateTime)>& post) {
  qint64 code = 0;
  // The try covers opening the transaction, the year check, the companion write, the posting and
  // the commit, so a failure in any of them shows one box and returns nothing.
  try {
    // Holding the year: the entry lands wholly before a year switch, or is
    // refused when the moment it posts on lies in the year the switch closed.
    BooksTransaction tx(ctx.db);
    const PostingMoment dateTime = tx.check(ctx.nowDateTime());
    // Runs before the posting and inside the transaction, so that the companion write and the
    // entry are kept or dropped together. A change skips it.
    if (appended && ctx.alongside) ctx.alongside(ctx.db);
    code = post(tx, dateTime);
    tx.commit();
  } catch (const std::exception& e) {
    showSaveError(e);
    return std::nullopt;
  }
  // Stands after the commit and outside the try: lists that reload find the stored rows, and a
  // failed posting announces nothing.
  ChangeNotifier::announce({chequePostingTables(), appended});
  return code;
}

// The stored row a change undoes, as it is now (read under the change's
// transaction).
ChequeRecord storedNow(Database& db, qint64 code) {
  const std::optional<ChequeRecord> now = readCheque(db, QStringLiteral("checkk"), code);
  // Raised inside the posting callback, so postInOneTransaction catches it, shows it and leaves
  // the books as they were.
  if (!now) throw AppError(deletedFirstText());
  return *now;
}

}  // namespace

std::optional<qint64> saveNewCheque(const PostingContext& ctx, const ChequeEntry& entry) {
  return postInOneTransaction(ctx, true, [&](BooksTransaction&, const PostingMoment& dateTime) {
    // A new cheque is entered and posted at the same moment, hence the moment given twice;
    // changeCheque passes two different ones.
    return postChequeEntry(ctx, entry, words::opAdd(), dateTime, dateTime);
  });
}

std::optional<qint64> changeCheque(const PostingContext& ctx, const ChequeRecord& old, ChequeEntry entry) {
  Database& db = ctx.db;
  if (!mayChange(chqtext::changeChequeCaption())) return std::nullopt;
  const std::optional<ChequeRecord> stored = readCheque(db, QStringLiteral("checkk"), old.code);
  // A cheque gone from the live table and one whose status has moved on from not passed get the
  // same refusal, before any transaction is opened.
  if (!stored || stored->status != words::chequeNotPassed()) {
    warn(chqtext::changeChequeCaption(), chqtext::changeChequeNotOpen());
    return std::nullopt;
  }
  const auto ledger = companionOf(db, *stored, words::entryCheque());
  if (!ledger) {
    warn(chqtext::changeChequeCaption(), chqtext::changeChequeNotOnPerson());
    return std::nullopt;
  }
  // The project and source come from the stored ledger row and replace whatever the caller put in
  // the entry, so a change cannot move the cheque to another project. The entry is a copy, so the
  // caller's own stays as it was.
  entry.pid = ledger->first;
  entry.pk = ledger->second;
  return postInOneTransaction(ctx, false, [&](BooksTransaction& tx, const PostingMoment& dateTime) {
    // The cheque as it is stored now is what the change undoes.
    const ChequeRecord now = storedNow(db, old.code);
    // The change posts again on the stored entry date: not one of a closed year.
    const PostingMoment entryTime = tx.check(now.tarikhvoorod);
    // The reversal works from the row as stored, not from the list's possibly older copy, and
    // comes before the new posting so that the old amounts are out before the new ones go in.
    reverseChequeEntry(ctx, now, words::opChange(), dateTime, chequeDueLine(now));
    // The cheque keeps its first entry date while the change itself carries the present moment:
    // entered on 1402/05/01 and changed on 1402/05/10, it is posted with the first as entry time
    // and the second as posting time.
    return postChequeEntry(ctx, entry, words::opChange(), entryTime, dateTime);
  });
}

std::optional<qint64> saveNewTransfer(const PostingContext& ctx, const TransferEntry& entry, bool constructionMode) {
  return postInOneTransaction(ctx, true, [&](BooksTransaction&, const PostingMoment& dateTime) {
    // In construction mode the last argument is the date typed in the form; otherwise it is the
    // day of the posting, whatever the form says.
    return postReceivedTransfer(ctx, entry, words::opAdd(), dateTime, dateTime,
                                constructionMode ? entry.date : dateTime.date());
  });
}

std::optional<qint64> changeTransfer(const PostingContext& ctx, const ChequeRecord& old, TransferEntry entry,
                                     bool constructionMode) {
  Database& db = ctx.db;
  if (!mayChange(chqtext::changeTransferCaption())) return std::nullopt;
  const auto ledger = companionOf(db, old, words::entryTransfer());
  if (!ledger) {
    warn(chqtext::changeTransferCaption(), chqtext::changeTransferNotOnPerson());
    return std::nullopt;
  }
  // Only presence in the live table is asked for here; unlike changeCheque, no status is compared.
  if (!readCheque(db, QStringLiteral("checkk"), old.code)) {
    warn(chqtext::changeTransferCaption(), chqtext::changeTransferArchived());
    return std::nullopt;
  }
  entry.pid = ledger->first;
  entry.pk = ledger->second;
  return postInOneTransaction(ctx, false, [&](BooksTransaction& tx, const PostingMoment& dateTime) {
    const ChequeRecord now = storedNow(db, old.code);
    const PostingMoment entryTime = tx.check(now.tarikhvoorod);
    // Undoes the transfer as stored now, under the present moment, before the edited one is posted
    // again on its first entry time.
    reverseReceivedTransfer(ctx, now, words::opChange(), dateTime);
    return postReceivedTransfer(ctx, entry, words::opChange(), entryTime, dateTime,
                                constructionMode ? entry.date : dateTime.date());
  });
}
