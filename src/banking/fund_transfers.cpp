/*
 * Posts a fund transfer and undoes a transfer paid to a person, keeping balances and day book in
 * step. postFundTransfer() changes two balances by opposite amounts, then writes one day-book row
 * per side and links each to the bank document. deleteTransfer() first proves that the cheque row
 * and its ledger row are both live, and only then returns the money, reverses the person's side
 * and removes the two rows. It relies on its caller's transaction to hold these steps together.
 */
#include "banking/fund_transfers.h"

#include <QSqlQuery>

#include "banking/banking_texts.h"
#include "banking/cheque_writers.h"
#include "banking/cheques.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/input_clean.h"
#include "persons/account_entry.h"

namespace {

QString cashSharhPrefix() { return QStringLiteral("به صورت نقدی-سند "); }
QString transferWord() { return QStringLiteral(" انتقالی "); }
QString fromWord() { return QStringLiteral("از"); }
QString toWord() { return QStringLiteral("به"); }

QString transferArchivedOnPersonText() {
  return QStringLiteral(
      "حواله مورد نظر یا در لیست اشخاص بایگانی شده\r\nیا مربوط به تسویه فاكتور یا هزینه می باشد\r\nبرای تغییر دادن آن "
      "از طریق فاكتورها یا هزینه ها اقدام كنید\r\nتغییرات ثبت نشد");
}
QString transferArchivedText() { return QStringLiteral("حواله مورد نظر،در لیست حواله ها بایگانی شده\r\nتغییرات ثبت نشد"); }
QString transferPaidSharh() { return QStringLiteral("پرداخت حواله "); }

}  // namespace

void insertBankBalanceChange(Database& db, qint64 sandooghId, qint64 originId, qint64 otherId, int direction,
                             const QString& docNum) {
  TableWriter::of(db).insert(QStringLiteral("BankBalanceChg"),
                             QStringLiteral("sandooghId,originId,otherId,ince_dec,docNum"),
                             {sandooghId, originId, otherId, direction, cutToLength(docNum, 250)});
}

// The two sides take opposite signs, so the day-book amounts cancel out. For 500 with BankIn the
// bank gets +500 and the received word while the other side gets -500 and the paid word; BankOut
// swaps both.
FundTransferRows postFundTransfer(const PostingContext& ctx, const FundTransfer& t) {
  // `in` below treats whatever is not BankIn as outgoing, so an unknown direction has to be
  // refused before anything is moved.
  if (t.direction != BankIn && t.direction != BankOut)
    throw AppError(QStringLiteral("invalid transfer direction ") + QString::number(t.direction));
  const bool in = t.direction == BankIn;
  const int bankSign = in ? 1 : -1;
  const int otherSign = -bankSign;
  const QString bankKarkard = in ? words::received() : words::paid();
  const QString otherKarkard = in ? words::paid() : words::received();
  const QString bankPrep = in ? fromWord() : toWord();
  const QString otherPrep = in ? toWord() : fromWord();
  Database& db = ctx.db;

  // Holding the year; a transfer dated in a closed year is refused.
  BooksTransaction tx(db);
  // The moment is checked before the first balance changes, and both day-book rows are written
  // with the checked value.
  const PostingMoment at = tx.check(t.dateTime);
  auto storedName = [&](qint64 code) {
    return db.scalar(QStringLiteral("SELECT Esmbank FROM bank WHERE code=?"), {code}).toString();
  };
  const QString bankName = storedName(t.bankCode);
  const QString otherName = t.otherIsCashBox ? words::bookCash() : storedName(t.otherId);
  if (t.otherIsCashBox)
    addCashBalance(db, otherSign * t.amount);
  else
    moveBankBalance(db, eq(QStringLiteral("code"), t.otherId), otherSign * t.amount, otherName);
  moveBankBalance(db, eq(QStringLiteral("code"), t.bankCode), bankSign * t.amount, bankName);

  CashRow bankRow;
  bankRow.amal = t.amal;
  bankRow.sharh = cashSharhPrefix() + t.docNum + QLatin1Char('-') + bankName + transferWord() + bankPrep +
                  QLatin1Char(' ') + otherName;
  bankRow.amount = bankSign * t.amount;
  bankRow.nov = words::bookBank();
  bankRow.karkard = bankKarkard;
  bankRow.user = ctx.user;
  // On a bank row `other` holds that row's own account name, not the opposite side's; the cash box
  // row leaves it empty.
  bankRow.other = bankName;
  FundTransferRows rows;
  // The link needs the new row's id, so the day-book row is inserted first.
  rows.bankRow = insertCashRowGetId(db, at, bankRow);
  insertBankBalanceChange(db, rows.bankRow, t.bankCode, t.otherId, t.direction, t.docNum);

  CashRow otherRow;
  otherRow.amal = t.amal;
  otherRow.amount = otherSign * t.amount;
  otherRow.karkard = otherKarkard;
  otherRow.user = ctx.user;
  if (t.otherIsCashBox) {
    otherRow.sharh = cashSharhPrefix() + t.docNum + transferWord() + otherPrep + QLatin1Char(' ') + bankName;
    otherRow.nov = words::bookCash();
  } else {
    otherRow.sharh = cashSharhPrefix() + t.docNum + QLatin1Char('-') + otherName + transferWord() + otherPrep +
                     QLatin1Char(' ') + bankName;
    otherRow.nov = words::bookBank();
    otherRow.other = otherName;
  }
  rows.otherRow = insertCashRowGetId(db, at, otherRow);
  // Both links carry the same bank code, other id, direction and number; they differ only in the
  // day-book row they point to. The direction is thus the bank account's, even on the other side's
  // link.
  insertBankBalanceChange(db, rows.otherRow, t.bankCode, t.otherId, t.direction, t.docNum);
  tx.commit();
  return rows;
}

void deleteTransfer(const PostingContext& ctx, const PostingMoment& now, qint64 code, const QString& ledgerTable,
                    const QString& personBook, const QString& amal) {
  Database& db = ctx.db;
  // Read under its lock: a second computer deleting it at the same moment
  // waits here and then finds it gone.
  QSqlQuery q = db.query(QStringLiteral("SELECT bank,mablaghch,esmcode,tarikh,shoomarehch FROM checkk WHERE code=?") +
                             db.dialect().forUpdate(),
                         {code});
  const bool found = q.next();
  const QString bank = found ? q.value(0).toString() : QString();
  const double amount = found ? q.value(1).toDouble() : 0;
  const QString person = found ? q.value(2).toString() : QString();
  const QString due = found ? q.value(3).toString() : QString();
  const QString number = found ? q.value(4).toString() : QString();
  // The values are copied out above, so the result can be released before further statements run
  // on the connection.
  q.finish();

  // Matching the kind as well as the code keeps ledger entries of other kinds with the same
  // `fchcode` out of the check and the later removal.
  const QList<Condition> ledgerRow{eq(QStringLiteral("fchcode"), code), eq(QStringLiteral("kind"), words::entryTransferFromBank())};
  bool onLedger = false;
  {
    QSqlQuery l = selectWhere(db, ledgerTable, ledgerRow);
    onLedger = l.next();
  }
  // Both rows must be live. If the cheque row stands without its ledger row, the person-side
  // refusal is raised. If the cheque row is missing but stands in `bcheckk`, the ledger row
  // decides which archive refusal is given.
  if (!onLedger || !found) {
    // Neither live nor archived: another user changed or deleted it since
    // it was read. Nothing is written.
    if (!found && !readCheque(db, QStringLiteral("bcheckk"), code) &&
        !isLiveLedgerRow(db, QLatin1Char('b') + ledgerTable, code, words::entryTransferFromBank()))
      throw ChangedByOthers(banktext::transferChangedOrDeleted());
    throw AppError(onLedger ? transferArchivedText() : transferArchivedOnPersonText());
  }

  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(code));
  // A transfer of 300 gives the bank +300 and the person -300. The bank is found by name here,
  // since that is what the cheque row stores.
  moveBankBalance(db, eq(QStringLiteral("esmbank"), bank), amount, bank);
  updateBalance(db, QLatin1Char('m') + ledgerTable, person, -amount, now);
  TableWriter::of(db).remove(ledgerTable, ledgerRow, true);

  const QString sharh = transferPaidSharh() + bank + QLatin1Char(' ') + due + QLatin1Char('-') + number +
                        QLatin1Char('-') + person;
  insertCashRow(db, now, {amal, sharh, amount, words::bookBank(), words::received(), ctx.user, bank});
  insertCashRow(db, now, {amal, sharh, -amount, personBook, words::noDirection(), ctx.user, QString()});
  // Removed last, after its values have served the reversal. If this refuses, the balances and
  // rows above are already written, so the caller must not commit after the error.
  deleteCheques(db, QStringLiteral("checkk"), {eq(QStringLiteral("code"), code)}, true);
}
