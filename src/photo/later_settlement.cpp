#include "photo/later_settlement.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "photo/photo_texts.h"
#include "photo/receipt_list_texts.h"
#include "photo/receipt_pictures.h"

namespace {

// Whether the stored receipt still holds what the list read of it.
bool holdsWhatWasRead(const PhotoReceiptHeader& stored, const PhotoReceiptHeader& read) {
  return stored.fnum == read.fnum && stored.shakhs == read.shakhs && stored.khf == read.khf &&
         stored.perother == read.perother && stored.ghymatkol == read.ghymatkol && stored.pish == read.pish &&
         stored.naghd == read.naghd && stored.gn == read.gn && stored.cheque == read.cheque &&
         stored.takhfif == read.takhfif && stored.pic == read.pic && stored.makan == read.makan;
}

// The stored receipt under the transaction's lock, refused as changed by
// another user when it is gone or no longer what the list read.
PhotoReceiptHeader lockReceiptAsRead(Database& db, const PhotoReceiptHeader& asRead) {
  const std::optional<PhotoReceiptHeader> stored = readPhotoReceiptHeader(db, asRead.fid, true);
  if (!stored || !holdsWhatWasRead(*stored, asRead)) throw ChangedByOthers(receiptlisttext::changedByOthers());
  return *stored;
}

// The failure of a change of a stored receipt, told once its transaction
// has rolled back: a receipt changed meanwhile (or a write that found its
// row changed or locked) as such, another refusal (a closed year) as a
// warning, anything else as a program error with its text.
void tellReceiptChangeFailure(const QString& caption, const std::exception& e) {
  const auto* db = dynamic_cast<const DbError*>(&e);
  if (isChangedByOthers(e) || (db && (db->kind() == DbError::Kind::RowChanged || db->kind() == DbError::Kind::Busy)))
    fail(caption, receiptlisttext::changedByOthers());
  else if (!warnRefusal(caption, e))  // a closed year
    showDlg(0, caption, failureText(phototext::processErrorLine(), e));
}

// A discount the settlement may give: none below zero, none above what is
// left (a larger one would make the paid part negative and pay money out).
bool laterDiscountFits(double remainder, double discount) {
  const double d = roundTo(discount, 3);
  return d >= 0 && (d == 0 || d <= remainder);
}

bool mayChangeReceipts(const QString& caption) {
  if (Session::instance().mayChangeDelete()) return true;
  inform(caption, sessiontext::changeDeleteRefused());
  return false;
}

QStringList laterSettlementTables() {
  return {QStringLiteral("AFish"),   QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
          QStringLiteral("checkk"),  QStringLiteral("bank"),     QStringLiteral("hazineh"),
          QStringLiteral("ashkhas"), QStringLiteral("mashkhas")};
}

}  // namespace

void writeRemainderSettlement(const PostingContext& ctx, BooksTransaction& tx, const PhotoReceiptHeader& asRead,
                              const QuickPayChoice& choice) {
  Database& db = ctx.db;
  const double remainder = roundTo(asRead.remainder(), 3);
  if (!laterDiscountFits(remainder, choice.discount)) throw AppError(receiptlisttext::discountOutOfRange());
  const PhotoReceiptHeader h = lockReceiptAsRead(db, asRead);
  // Every row the settlement writes carries this moment, which must lie in
  // the active year (the caller's transaction holds the year). The receipt
  // itself may be of a year closed since: its customer pays at pickup, after
  // the year's turn. Its settled columns change where it stands, as a carried
  // cheque's state does, and what it posted in that year stays as it closed:
  // its ledger row and discount row there are settled by rows of their own at
  // this moment, never changed.
  const PostingMoment dt = tx.check(ctx.nowDateTime());
  const QString yearStart = FiscalYearGuard::getCurrentYearStart(db);
  const Condition ofThisYear{QStringLiteral("tarikh"), QStringLiteral(">="), yearStart};
  // Money comes in for a sale and a purchase return, goes out otherwise.
  const PhotoKindSigns& signs = photoKindSigns(photoKindOfWord(h.khf).value_or(PhotoKind::Purchase));
  const double money = signs.moneySign;
  const double discount = choice.discount;
  const double paid = remainder - discount;
  const QString lead = receiptlisttext::settleLead() + h.fnum;
  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, dt, {words::opAdd(), sharh, amount, book, karkard, ctx.user, other});
  };

  const bool byCard = choice.kind == QuickPayKind::CardTransfer;
  addToRow(db, QStringLiteral("AFish"),
           {{QStringLiteral("takhfif"), discount}, {QStringLiteral("naghd"), byCard ? 0.0 : paid},
            {QStringLiteral("c_heck"), byCard ? paid : 0.0}},
           {eq(QStringLiteral("FID"), h.fid)}, {.noRow = NoRow::ChangedByOthers});

  // What is paid now, unless the discount took all of it.
  if (paid != 0 && !byCard) {
    addCashBalance(db, money * paid);
    journal(lead, money * paid, words::bookCash(), signs.direction);
  } else if (paid != 0) {
    if (!choice.bankCode) throw AppError(phototext::chooseBank());
    QSqlQuery b = db.query(QStringLiteral("SELECT Esmbank FROM bank WHERE code = ?"), {*choice.bankCode});
    if (!b.next()) throw ChangedByOthers(receiptlisttext::changedByOthers());
    const QString bank = b.value(0).toString();
    b.finish();
    SettlementDocument posting = photoPaymentPosting(h.fid, signs, dt, ctx.user);
    posting.texts.transfer = [](const formcheckh& c, bool) {
      QString sharh = phototext::transferLead() + c.bank + phototext::dateTag() + c.tarikhcheck;
      if (!c.shoomarehch.isEmpty()) sharh += phototext::numberTag() + c.shoomarehch;
      return sharh;
    };
    const formcheckh part{choice.date, bank, choice.number, choice.sharh, choice.accountNumber,
                          QString::number(paid, 'g', 17)};
    postTransfers(db, posting, dt, {{part, choice.bankCode}});
  }

  // The ledger row a person with an account got at the save, and the
  // person's balance, are settled: a row of this year comes to 0, one of a
  // closed year is met by a row of the settlement.
  {
    QSqlQuery q =
        db.query(QStringLiteral("SELECT esmcode, mondehf, tarikh FROM ashkhas WHERE kind = ? AND fchcode = ?") +
                     db.dialect().forUpdate(),
                 {words::entryPhotoReceipt(), h.fid});
    struct Owed {
      QString person;
      double amount = 0;
      bool closedYear = false;
    };
    QList<Owed> owed;
    while (q.next())
      owed.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString() < yearStart});
    q.finish();
    if (!owed.isEmpty())
      tx.writer().update(words::ledgerPersons(), {setTo(QStringLiteral("mondehf"), 0.0)},
                         {eq(QStringLiteral("kind"), words::entryPhotoReceipt()), eq(QStringLiteral("fchcode"), h.fid),
                          ofThisYear});
    for (const Owed& o : owed) {
      if (o.amount == 0) continue;
      updateBalance(db, QStringLiteral("mashkhas"), o.person, -o.amount, dt);
      if (!o.closedYear) continue;
      LedgerRow settled;
      settled.fchcode = h.fid;
      settled.kind = words::entryPhotoReceipt();
      settled.esmcode = o.person;
      settled.sharh = lead;
      settled.amount = -o.amount;
      insertLedgerRow(db, words::ledgerPersons(), dt, settled);
    }
  }

  // The extra discount: an expense of the receipt, added to its discount row
  // of this year or else a row of its own, and its day-book row.
  if (discount != 0) {
    if (addToRow(db, QStringLiteral("hazineh"), {{QStringLiteral("mablagh"), discount}},
                 {eq(QStringLiteral("code"), h.fid), ofThisYear}) == 0) {
      ExpenseRow e;
      e.code = h.fid;
      e.kind = words::expenseDiscount();
      e.mablagh = discount;
      e.sharh = (h.perother == words::receiptPersonnel() ? receiptlisttext::personnelDiscountLead()
                                                          : receiptlisttext::serviceDiscountLead()) +
                h.fnum;
      e.pardar = signs.opposite;
      insertExpenseRow(db, QStringLiteral("hazineh"), dt, e);
    }
    journal(lead + QLatin1Char('-') + phototext::discountWord(), money * discount, words::bookExpense(),
            words::noDirection());
  }

  // The person side: the whole remainder is settled.
  journal(lead + QLatin1Char('-') + h.shakhs, -money * remainder, words::bookPersons(), words::noDirection());
}

QString laterSettlementSharh(const PhotoReceiptHeader& receipt) {
  return phototext::receiptNumberLead() + receipt.fnum + QLatin1Char(' ') + receipt.shakhs;
}

LaterSettlement settleRemainderLater(const PostingContext& ctx, const PhotoReceiptHeader& asRead,
                                     const QuickPayChoice& choice, const QString& caption) {
  if (!mayChangeReceipts(caption)) return LaterSettlement::Refused;
  const double remainder = roundTo(asRead.remainder(), 3);
  if (remainder == 0) {
    fail(caption, receiptlisttext::nothingLeft());
    return LaterSettlement::NothingLeft;
  }
  if (!laterDiscountFits(remainder, choice.discount)) {
    fail(caption, receiptlisttext::discountOutOfRange());
    return LaterSettlement::DiscountRefused;
  }
  try {
    BooksTransaction tx(ctx.db);
    writeRemainderSettlement(ctx, tx, asRead, choice);
    tx.commit();
  } catch (const std::exception& e) {
    const bool changed = isChangedByOthers(e);
    tellReceiptChangeFailure(caption, e);
    ChangeNotifier::announce({{QStringLiteral("AFish")}, false});
    return changed ? LaterSettlement::Refused : LaterSettlement::Failed;
  }
  ChangeNotifier::announce({laterSettlementTables(), false});
  return LaterSettlement::Settled;
}

bool storeReceiptPictures(const PostingContext& ctx, const PhotoReceiptHeader& asRead, const QString& pic,
                          const QString& makan, const QString& caption) {
  if (!mayChangeReceipts(caption)) return false;
  if (!picturePathFits(pic)) {
    fail(caption, phototext::picturePathTooLong());
    return false;
  }
  try {
    BooksTransaction tx(ctx.db);
    const PhotoReceiptHeader h = lockReceiptAsRead(ctx.db, asRead);
    const QString folder = cutToColumn(QStringLiteral("AFish"), QStringLiteral("makan"), makan);
    tx.writer().update(QStringLiteral("AFish"),
                       {setTo(QStringLiteral("pic"), pic), setTo(QStringLiteral("makan"), folder)},
                       {eq(QStringLiteral("FID"), h.fid)}, NoRow::ChangedByOthers);
    tx.commit();
  } catch (const std::exception& e) {
    tellReceiptChangeFailure(caption, e);
    ChangeNotifier::announce({{QStringLiteral("AFish")}, false});
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("AFish")}, false});
  return true;
}
