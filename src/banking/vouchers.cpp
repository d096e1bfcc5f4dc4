/*
 * Calculates, posts, reverses and reloads vouchers. Posting moves the person's balance by the
 * final amount and the cash box by the face amount, then writes the voucher, its ledger row and a
 * pair of journal rows. deleteVoucher() applies the opposite movements from the stored amounts,
 * and a change is that reversal followed by a fresh posting in one transaction. saveVoucher() owns
 * the transaction; postVoucher() and deleteVoucher() rely on their caller for it and signal most
 * trouble by throwing.
 */
#include "banking/vouchers.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/cheque_writers.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

// +1 when the person owes more (a voucher paid to the person), -1 otherwise.
int personFactorOf(bool received) { return received ? -1 : 1; }

// The journal's description of a voucher: its own description, the face
// amount, the percent and the person.
QString voucherJournalText(const QString& sharh, double face, double signedPercent, const QString& person) {
  // The sign goes into the text as a word and the figure is written without it, so -10 appears as
  // the minus word and 10. A percent of 0 takes the plus word.
  const bool minus = signedPercent < 0;
  return sharh + QLatin1Char('-') + formatAmount(face) + startupSettings().currencyWord +
         banktext::voucherTextWord() + (minus ? banktext::minusWord() : banktext::plusWord()) +
         shortestDecimal(std::abs(signedPercent)) + banktext::percentTail() + person;
}

// Writes two rows of equal and opposite amounts, so the pair adds up to zero. Only the voucher
// side carries the direction and `other`, which is the signed percent.
void journalPair(const PostingContext& ctx, const PostingMoment& dateTime, const QString& amal, const QString& text,
                 double moneySide, const QString& direction, const QString& other, const QString& personBook) {
  insertCashRow(ctx.db, dateTime, {amal, text, moneySide, words::bookVoucher(), direction, ctx.user, other});
  insertCashRow(ctx.db, dateTime, {amal, text, -moneySide, personBook, words::noDirection(), ctx.user, QString()});
}

}  // namespace

// Without decimals, 2.5 percent of 100 is 2.5 and becomes 2, the even neighbour. With decimals,
// std::round takes ties away from zero: 12.5 percent of 0.5 is 0.0625 and becomes 0.063.
double voucherPortion(double face, double percent, bool decimalsAllowed) {
  const double portion = percent * face / 100;
  if (!decimalsAllowed) return roundHalfEven(portion);
  return std::round(portion * 1000) / 1000;
}

bool voucherPercentAccepted(const QString& text) {
  double value = 0;
  try {
    value = toFloat(text);
  } catch (const ConversionError&) {
    // Text that is not a number counts as not accepted, so the key that would produce it is
    // dropped.
    return false;
  }
  if (value >= 100 || value <= -100) return false;
  // The fractional part as written: its digits after "0.", with the sign.
  const QString clean = cleanNumber(text);
  const qsizetype point = clean.indexOf(QLatin1Char('.'));
  if (point < 0) return true;
  const QString digits = clean.mid(point + 1);
  // The 2 stands for the leading "0." and a negative value adds one for its sign. "12.125" counts
  // 3 + 2 = 5 and passes, "12.1234" counts 6 and fails, and "-1.125" also counts 6, so a negative
  // percent gets two decimals at most.
  const int length = static_cast<int>(digits.size()) + 2 + (value < 0 ? 1 : 0);
  return digits.isEmpty() || length <= 5;
}

// The portion is rounded before it is applied. Without decimals, 10 percent of 1005 is 100.5,
// rounded to 100, so subtracting gives 905. A percent typed as -10 turns the choice round:
// subtracting it raises the amount.
double Voucher::finalAmount(bool decimalsAllowed) const {
  const double portion = voucherPortion(face, percent, decimalsAllowed);
  return subtract ? face - portion : face + portion;
}

QString Voucher::direction() const { return received ? words::received() : words::paid(); }

// A face of 1000 less 10 percent becomes "1000", "-10" and "900". askSettlementVoucher() reads the
// signed percent back when the line is changed.
bons voucherPart(const Voucher& v, bool decimalsAllowed) {
  return {shortestDecimal(v.face), shortestDecimal(v.signedPercent()), shortestDecimal(v.finalAmount(decimalsAllowed))};
}

// saveVoucher() announces exactly this list, so a table that posting or removal starts to write
// has to be added here.
QStringList voucherTables() {
  return {QStringLiteral("bon"),       words::ledgerPersons(),     words::ledgerCapital(), QStringLiteral("mashkhas"),
          QStringLiteral("mashkhas2"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs")};
}

// For a received voucher of 1000 less 10 percent, the person's balance moves by -900, the cash box
// by +1000, and the journal pair is +900 and -900. Any movement changed here needs its opposite in
// deleteVoucher().
qint64 postVoucher(const PostingContext& ctx, const Voucher& v, const QString& amal, const PostingMoment& dateTime,
                   const PostingMoment& voucherDate, bool decimalsAllowed) {
  Database& db = ctx.db;
  const double finalAmount = v.finalAmount(decimalsAllowed);
  const int person = personFactorOf(v.received);
  updateBalance(db, v.book.masterTable(), v.book.person, person * finalAmount, dateTime);
  VoucherRow row;
  row.person = v.book.person;
  row.direction = v.direction();
  row.amount = v.face;
  row.percent = v.signedPercent();
  row.finalAmount = finalAmount;
  // The voucher goes in before the ledger row because its new code becomes the row's `fchcode`,
  // the link by which it is later found again.
  const qint64 code = insertVoucher(db, QStringLiteral("bon"), voucherDate, row).toLongLong();
  // The voucher word is added only when missing, so a description posted again by a change does
  // not collect it twice.
  const QString sharh = v.sharh.contains(banktext::voucherWord()) ? v.sharh
                                                                   : v.sharh + QLatin1Char('-') + banktext::voucherWord();
  LedgerRow ledger;
  ledger.fchcode = code;
  ledger.kind = QStringLiteral("b");
  ledger.esmcode = v.book.person;
  ledger.sharh = sharh;
  ledger.amount = person * finalAmount;
  ledger.pid = v.book.projectId;
  ledger.pk = v.book.pk;
  // `st` takes the day of the save, while the row itself is inserted with `voucherDate`; the two
  // can differ for a change.
  ledger.st = dateTime.date();
  insertLedgerRow(db, v.book.ledgerTable, voucherDate, ledger);
  // The cash box takes the face amount; the person the final amount.
  addCashBalance(db, -person * v.face);
  journalPair(ctx, dateTime, amal, voucherJournalText(sharh, v.face, v.signedPercent(), v.book.person),
              -person * finalAmount, v.direction(), shortestDecimal(v.signedPercent()), v.book.bookWord);
  return code;
}

std::optional<RowRefusal> deleteVoucher(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                                        const QString& amal, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const QList<Condition> ledgerRow{eq(QStringLiteral("fchcode"), row.fchcode), eq(QStringLiteral("kind"), row.kind)};
  // A delete refuses a voucher that was archived; a change finds it gone
  // below and raises.
  // Neither live nor archived: another user changed or deleted it.
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, row.kind) &&
      !isLiveLedgerRow(db, book.archiveTable(), row.fchcode, row.kind))
    throw ChangedByOthers(persontext::rowChangedOrDeleted(row.sharh));
  if (amal.startsWith(QStringLiteral("ح")) && !isLiveLedgerRow(db, book.ledgerTable, row.fchcode, row.kind))
    return RowRefusal{banktext::deleteCaption(), banktext::voucherArchivedNotDeleted(row.sharh)};
  // Logged while the voucher's row still exists.
  logDeletedRecord(db, QStringLiteral("bon"), QString::number(row.fchcode));
  // The reversal uses the amounts as stored, not a new calculation, so it cancels what was posted
  // even if the decimals setting has changed since.
  QSqlQuery q = db.query(QStringLiteral("SELECT pardar, mablagh, darsad, mablaghNet FROM bon WHERE code=?"),
                         {row.fchcode});
  if (!q.next()) throw ChangedByOthers(persontext::rowChangedOrDeleted(row.sharh));
  const QString direction = q.value(0).toString();
  const double face = q.value(1).toDouble();
  const double percent = q.value(2).toDouble();
  const double finalAmount = q.value(3).toDouble();
  q.finish();
  // The reversal: the person takes back the final amount, the cash box the face.
  const int same = direction == words::paid() ? -1 : 1;
  updateBalance(db, book.masterTable(), book.person, same * finalAmount, dateTime);
  TableWriter::of(db).remove(QStringLiteral("bon"), {eq(QStringLiteral("code"), row.fchcode)}, true);
  TableWriter::of(db).remove(book.ledgerTable, ledgerRow, true);
  addCashBalance(db, -same * face);
  journalPair(ctx, dateTime, amal, voucherJournalText(row.sharh, face, percent, book.person), -same * finalAmount,
              direction, shortestDecimal(percent), book.bookWord);
  return std::nullopt;
}

// Stops at the first check that fails, and the result tells the dialog which field to focus. The
// percent is tested as typed, not as signed: 10 to be subtracted raises no question, while 0 or
// -10 does.
VoucherCheck checkVoucher(const PostingContext& ctx, const Voucher& v, const QString& caption) {
  try {
    FiscalYearGuard::canInsert_Edit(ctx.db, v.tarikh);
  } catch (const AppError& refusal) {
    warn(caption, refusal.text());
    return VoucherCheck::Refused;
  }
  if (!confirmAmount(shortestDecimal(v.face), caption)) return VoucherCheck::AmountDeclined;
  if (v.percent <= 0 && !confirm(caption, banktext::voucherPercentQuestion(), DefaultAnswer::Yes, {.fontSize = 12}))
    return VoucherCheck::PercentDeclined;
  return VoucherCheck::Passed;
}

bool saveVoucher(const PostingContext& ctx, const Voucher& v, const QString& caption) {
  if (v.isChange()) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& refusal) {
      inform(caption, refusal.text(), {.fontSize = 9});
      return false;
    }
  }
  const bool decimals = startupSettings().decimalsAllowed;
  try {
    BooksTransaction tx(ctx.db);
    // Asked again inside, holding the year: a year switched meanwhile refuses
    // it. The rows carry the moment of the save; a change keeps the date of
    // the voucher it replaces, asked as well.
    tx.check(v.tarikh);
    // One moment serves the whole save, so the reversal and the new posting of a change carry the
    // same time.
    const PostingMoment dateTime = tx.check(ctx.nowDateTime());
    if (v.isChange()) {
      const PostingMoment voucherDate = tx.check(v.changing->tarikh);
      // The old posting is reversed before the new one is made, so balances move by the
      // difference: a received face changed from 1000 to 1200 takes 1000 out of the cash box and
      // puts 1200 in. The new posting gets a new voucher row and code.
      const std::optional<RowRefusal> refusal =
          deleteVoucher(ctx, v.book, *v.changing, words::opChange(), dateTime);
      // A refusal comes back as a value; throwing it leaves the block before the commit.
      if (refusal) throw AppError(refusal->text);
      postVoucher(ctx, v, words::opChange(), dateTime, voucherDate, decimals);
    } else {
      postVoucher(ctx, v, words::opAdd(), dateTime, dateTime, decimals);
    }
    tx.commit();
  } catch (const std::exception& e) {
    // A refusal under the voucher's caption, a program error under the error caption.
    if (!warnRefusal(caption, e)) showBankSaveError(e);
    return false;
  }
  // Announced only after the commit, so a failed save announces nothing.
  ChangeNotifier::announce({voucherTables(), !v.isChange()});
  return true;
}

std::optional<VoucherToOpen> openStatementVoucher(Database& db, const StatementBook& book, const StatementRow& row) {
  VoucherToOpen open;
  Voucher& v = open.voucher;
  v.book = book;
  // The project and `pk` come from the row, not the open book, so a change is posted again under
  // the same ones.
  v.book.projectId = row.pid;
  v.book.pk = row.pk;
  v.tarikh = row.tarikh;
  v.sharh = row.sharh;
  v.changing = row;
  QSqlQuery q = db.query(QStringLiteral("SELECT pardar, mablagh, darsad FROM bon WHERE code=?"), {row.fchcode});
  if (!q.next()) return std::nullopt;
  v.received = q.value(0).toString() == words::received();
  v.face = q.value(1).toDouble();
  const double percent = q.value(2).toDouble();
  // Splits the stored percent into size and choice: -10 becomes 10 with subtract, while 0 opens as
  // add.
  v.subtract = percent < 0;
  v.percent = std::abs(percent);
  q.finish();
  // The voucher's row exists but its ledger row is no longer live, so the user is told and the
  // dialog may only show it.
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, row.kind)) {
    inform(banktext::viewOrChangeCaption(), banktext::voucherArchivedViewOnly(row.sharh));
    open.viewOnly = true;
  }
  return open;
}
