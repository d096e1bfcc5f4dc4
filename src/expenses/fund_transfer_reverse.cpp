/*
 * Undoes a fund transfer by posting a second one in the opposite direction, starting from either
 * of the two journal rows the first one wrote. The selected key leads to the transfer's link, the
 * link to the partner row, and both keys are looked up among the reversed ones before a new
 * transfer is built from the link. Posting and the reversal records share one transaction, and
 * that lookup is repeated inside it. Each early exit returns its own outcome after the user has
 * been told or has declined.
 */
#include "expenses/fund_transfer_reverse.h"

#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "expenses/day_book_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

namespace {

struct TransferLink {
  qint64 originId = 0;
  qint64 otherId = 0;
  int kind = 0;  // ince_dec
  QString docNum;
  double amount = 0;  // the selected row's signed amount
  QString tarikh;
};

// The inner join gives the link and the journal row's own amount and time in one read. A key
// without a link gives nullopt, which the caller reports as no transfer; with several links the
// lowest aKey wins.
std::optional<TransferLink> linkOf(Database& db, qint64 keylid) {
  QSqlQuery q = db.query(QStringLiteral("SELECT b.originId, b.otherId, b.ince_dec, b.docNum, s.Bestankar_bdehkar, "
                                        "s.tarikh FROM BankBalanceChg b JOIN sandoogh s ON s.keylid=b.sandooghId "
                                        "WHERE b.sandooghId=? ORDER BY b.aKey"),
                         {keylid});
  if (!q.next()) return std::nullopt;
  return TransferLink{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(),
                      q.value(3).toString(),   q.value(4).toDouble(),   q.value(5).toString()};
}

// The other journal row of the same transfer. A transfer writes its bank
// account's row first and the other side's next, both with the same link,
// date-time and opposite amounts; the bank account's row is the one whose
// sign follows the transfer's direction.
std::optional<qint64> partnerOf(Database& db, qint64 keylid, const TransferLink& l) {
  // For a BankIn transfer of 500 the bank row holds +500: true == true, so this is the bank side
  // and the partner has a higher key. The other row holds -500: false == true fails, so the
  // partner is looked for below. For BankOut the bank row is the negative one, and false == false
  // gives the bank side again.
  const bool bankSide = (l.amount > 0) == (l.kind == BankIn);
  // The partner's amount must cancel this one: 500 + (-500) is 0, and the small tolerance absorbs
  // floating-point residue. Identical transfers at the same moment can match too, so the ordering
  // takes the key nearest to the selected row.
  const QString sql =
      QStringLiteral("SELECT b.sandooghId FROM BankBalanceChg b JOIN sandoogh s ON s.keylid=b.sandooghId "
                     "WHERE b.originId=? AND b.otherId=? AND b.ince_dec=? AND b.docNum=? AND s.tarikh=? "
                     "AND ABS(s.Bestankar_bdehkar+?)<0.0005 AND b.sandooghId") +
      (bankSide ? QStringLiteral(">? ORDER BY b.sandooghId ASC") : QStringLiteral("<? ORDER BY b.sandooghId DESC"));
  QSqlQuery q = db.query(sql, {l.originId, l.otherId, l.kind, l.docNum, l.tarikh, l.amount, keylid});
  if (!q.next()) return std::nullopt;
  return q.value(0).toLongLong();
}

// Without a partner both placeholders get the same key, so the query then tests the selected row
// alone.
bool alreadyReversed(Database& db, qint64 keylid, std::optional<qint64> partner) {
  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM BankDocReverse WHERE sandooghId=? OR sandooghId=?"),
                   {keylid, partner.value_or(keylid)})
             .toInt() > 0;
}


}  // namespace

ReverseResult reverseFundTransfer(const PostingContext& ctx, const QList<qint64>& selectedKeys) {
  if (selectedKeys.size() != 1) {
    warn(daybooktext::reverseMenu(), daybooktext::reverseOneRow(), {.retry = true});
    return {ReverseOutcome::NotOneRow, {}};
  }
  // When the right is missing, requireChangeDelete() is called for the AppError it throws, whose
  // text becomes the refusal shown.
  if (!Session::instance().mayChangeDelete()) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& e) {
      warn(daybooktext::reverseMenu(), e.text());
    }
    return {ReverseOutcome::Refused, {}};
  }
  if (!ask(daybooktext::reverseMenu(), daybooktext::reverseConfirm(), DefaultAnswer::No))
    return {ReverseOutcome::Declined, {}};

  Database& db = ctx.db;
  const qint64 keylid = selectedKeys.first();
  try {
    // A key of zero or less never reaches the database and is treated like a row without a link.
    const std::optional<TransferLink> link = keylid > 0 ? linkOf(db, keylid) : std::nullopt;
    if (!link) {
      inform(daybooktext::reverseMenu(), daybooktext::reverseImpossible());
      return {ReverseOutcome::NoTransfer, {}};
    }
    const std::optional<qint64> partner = partnerOf(db, keylid, *link);
    if (alreadyReversed(db, keylid, partner)) {
      inform(daybooktext::reverseMenu(), daybooktext::reverseAlreadyDone());
      return {ReverseOutcome::AlreadyReversed, {}};
    }

    FundTransfer t;
    t.direction = link->kind == BankIn ? BankOut : BankIn;
    // A negative otherId in the link marks the cash box as the other side.
    t.otherIsCashBox = link->otherId < 0;
    t.otherId = link->otherId;
    t.bankCode = link->originId;
    // The direction alone carries the sign, so the amount is passed positive: a selected row of
    // -500 and its partner of +500 both give 500.
    t.amount = std::fabs(link->amount);
    t.dateTime = ctx.nowDateTime();
    t.docNum = daybooktext::reversePrefix() + link->docNum;
    t.amal = words::opAdd();

    // Opened only after the question is answered, so no transaction waits on the user. An
    // exception before commit() leaves neither the posting nor its records behind.
    BooksTransaction tx(db);
    // Another user may have reversed the transfer since the question: the
    // record's key refuses a second reverse of either row.
    if (alreadyReversed(db, keylid, partner)) throw DbError(daybooktext::reverseAlreadyDone(), DbError::Kind::UniqueViolation);
    const FundTransferRows rows = postFundTransfer(ctx, t);
    const QString record = QStringLiteral("BankDocReverse");
    const QString columns = QStringLiteral("sandooghId,reverseId");
    tx.writer().insert(record, columns, {keylid, rows.bankRow});
    // The partner is recorded against the same new bank row, so choosing the other half of the
    // transfer later also finds it reversed.
    if (partner) tx.writer().insert(record, columns, {*partner, rows.bankRow});
    tx.commit();
    // Sent after the commit, so that windows which reload on it read the stored rows.
    ChangeNotifier::announce({{QStringLiteral("sandoogh"), QStringLiteral("bank"), QStringLiteral("asandooghs"),
                               QStringLiteral("BankBalanceChg"), QStringLiteral("BankDocReverse")},
                              true});
    return {ReverseOutcome::Posted, rows};
  } catch (const DbError& e) {
    // Both the repeated check above and a duplicate key at the insert arrive here, so losing the
    // race to another user is told as already reversed, not as a failure.
    if (e.kind() == DbError::Kind::UniqueViolation) {
      inform(daybooktext::reverseMenu(), daybooktext::reverseAlreadyDone());
      return {ReverseOutcome::AlreadyReversed, {}};
    }
    failWith(daybooktext::reverseMenu(), daybooktext::notSaved(), e);
  } catch (const std::exception& e) {
    failWith(daybooktext::reverseMenu(), daybooktext::notSaved(), e);
  }
  return {ReverseOutcome::Failed, {}};
}
