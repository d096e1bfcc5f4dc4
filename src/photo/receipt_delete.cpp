#include "photo/receipt_delete.h"

#include <QSqlQuery>

#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "photo/photo_receipt.h"
#include "photo/photo_texts.h"

namespace {

// A stock row of a receipt: a line of `afishdet` or a gift of `amasraf`.
struct ReceiptStockRow {
  qint64 kalaid = 0;
  double tedad = 0;
  double joz = 1;
};

QList<ReceiptStockRow> readReceiptStockRows(Database& db, const QString& table, qint64 fid) {
  QList<ReceiptStockRow> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT KalaID, tedad, joz FROM ") + checkedIdentifier(table) +
                             QStringLiteral(" WHERE FID = ? ORDER BY 1"),
                         {fid});
  while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()});
  return rows;
}

// A cheque or transfer of the receipt as `checkk` holds it.
struct ReceiptPaymentRow {
  qint64 code = 0;
  QString kind;
  QString number;
  QString bank;
  QString tarikh;
  double amount = 0;
  QString status;
  QString bankhesab;
};

QList<ReceiptPaymentRow> readReceiptPayments(Database& db, qint64 fid) {
  QList<ReceiptPaymentRow> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, kind, shoomarehch, bank, tarikh, mablaghch, status, bankhesab "
                                        "FROM checkk WHERE kfakcode = ? ORDER BY code"),
                         {fid});
  while (q.next())
    rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                 q.value(4).toString(), q.value(5).toDouble(), q.value(6).toString(), q.value(7).toString()});
  return rows;
}

std::optional<QString> goodsGroupOf(Database& db, qint64 cod) {
  QSqlQuery q = db.query(QStringLiteral("SELECT gooroh FROM anbar WHERE cod = ?"), {cod});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

bool hasRows(Database& db, const QString& sql, const QVariantList& values) {
  return db.scalar(sql, values).toInt() > 0;
}

// Puts back what the rows took from stock (or takes what they put back), one
// goods row each; a row of a group that keeps no stock moves nothing.
void reverseStockRows(Database& db, const QList<ReceiptStockRow>& rows, int stockSign) {
  for (const ReceiptStockRow& r : rows) {
    const std::optional<QString> group = goodsGroupOf(db, r.kalaid);
    if (!group) throw AppError(phototext::lineGoodsMissing() + QString::number(r.kalaid));
    if (isNonStockGroup(*group)) continue;
    const double moved = roundTo(r.tedad * stockSign * r.joz, 3);
    if (moveStockOf(db, r.kalaid, moved) != 1)
      throw AppError(phototext::stockGoodsMissing() + QString::number(r.kalaid));
  }
}

std::optional<RowRefusal> deletePhotoStatementRow(const PostingContext& ctx, BooksTransaction& tx, const StatementBook&,
                                                  const StatementRow& row, const PostingMoment& dateTime) {
  // The refusal is found first, so that its message waits for the row's
  // transaction to end; the guards raise.
  const QString refusal = photoReceiptRefusal(ctx.db, row.fchcode, true);
  if (!refusal.isEmpty()) return RowRefusal{persontext::deleteCaption(), refusal};
  removePhotoReceipt(ctx, tx, row.fchcode, dateTime, true);
  return std::nullopt;
}

}  // namespace

QStringList photoReceiptTables() {
  return {QStringLiteral("AFish"),     QStringLiteral("AFishDet"), QStringLiteral("AMasraf"),
          QStringLiteral("anbar"),     QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
          QStringLiteral("hazineh"),   QStringLiteral("checkk"),   QStringLiteral("bank"),
          QStringLiteral("ashkhas"),   QStringLiteral("mashkhas"), QStringLiteral("WDeletedRecords")};
}

QString photoReceiptRefusal(Database& db, qint64 fid, bool deleting) {
  Session::instance().requireChangeDelete();
  const std::optional<PhotoReceiptHeader> h = readPhotoReceiptHeader(db, fid, true);
  if (!h) return phototext::receiptAlreadyDeleted();
  // The tax terminal's state and the closed years refuse as for an invoice.
  checkInvoiceTaxState(DocChange, h->taxStatus.value_or(TaxNotSent), deleting);
  FiscalYearGuard::canDelete(db, h->moment());
  for (const QString& table : {QStringLiteral("AFishDet"), QStringLiteral("AMasraf")})
    for (const ReceiptStockRow& r : readReceiptStockRows(db, table, fid))
      if (!goodsGroupOf(db, r.kalaid)) return phototext::lineGoodsMissing() + QString::number(r.kalaid);
  if (h->takhfif != 0 && !hasRows(db, QStringLiteral("SELECT count(*) FROM hazineh WHERE code = ?"), {fid}))
    return phototext::discountArchived();
  for (const ReceiptPaymentRow& p : readReceiptPayments(db, fid))
    if (p.status != words::chequeTransfer() && p.status != words::chequeNotPassed())
      return phototext::chequePassedLead() + p.number;
  if (hasRows(db, QStringLiteral("SELECT count(*) FROM bcheckk WHERE kfakcode = ?"), {fid}))
    return phototext::chequesArchived();
  const QVariantList ledgerKey{words::entryPhotoReceipt(), fid};
  if (!hasRows(db, QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey) &&
      hasRows(db, QStringLiteral("SELECT count(*) FROM bashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey))
    return phototext::ledgerArchived();
  return QString();
}

void removePhotoReceipt(const PostingContext& ctx, BooksTransaction& tx, qint64 fid, const PostingMoment& dateTime,
                        bool deleting) {
  Database& db = ctx.db;
  TableWriter& w = tx.writer();
  const QString refusal = photoReceiptRefusal(db, fid, deleting);
  if (!refusal.isEmpty()) throw AppError(refusal);
  // The refusal asked the year about the receipt's own moment; the rows below
  // carry `dateTime`, which the caller's transaction checked.
  const PhotoReceiptHeader h = *readPhotoReceiptHeader(db, fid);
  // The delete's signs are the opposite of the save's.
  const PhotoKindSigns& save = photoKindSigns(photoKindOfWord(h.khf).value_or(PhotoKind::Sale));
  const int stockSign = -save.stockSign;
  const double money = -save.moneySign;
  const double receiptSign = -save.receiptSign;
  const QString& direction = save.opposite;  // where the money now goes
  const QString& opposite = save.direction;
  const QString lead = phototext::deleteReceiptLead() + h.fnum;
  const QString named = lead + QLatin1Char('-') + h.shakhs;
  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, dateTime, {words::opDelete(), sharh, amount, book, karkard, ctx.user, other});
  };

  logDeletedRecord(db, QStringLiteral("afish"), QString::number(fid));
  w.remove(QStringLiteral("AFish"), {eq(QStringLiteral("FID"), fid)}, true);
  journal(lead, receiptSign * h.ghymatkol, words::bookReceipt(), opposite);

  // Lines, then gifts and consumables, whose stored counts carry their sign.
  reverseStockRows(db, readReceiptStockRows(db, QStringLiteral("AFishDet"), fid), stockSign);
  w.remove(QStringLiteral("AFishDet"), {eq(QStringLiteral("FID"), fid)});
  reverseStockRows(db, readReceiptStockRows(db, QStringLiteral("AMasraf"), fid), 1);
  w.remove(QStringLiteral("AMasraf"), {eq(QStringLiteral("FID"), fid)});

  if (h.naghd != 0) {
    addCashBalance(db, money * h.naghd);
    journal(named, money * h.naghd, words::bookCash(), direction);
  }
  if (h.gn != 0) journal(named, money * h.gn, words::bookNonCash(), direction);
  if (h.takhfif != 0) {
    journal(lead + QLatin1Char('-') + phototext::discountWord(), money * h.takhfif, words::bookExpense(),
            words::noDirection());
    w.remove(QStringLiteral("hazineh"), {eq(QStringLiteral("code"), fid)}, true);
  }

  // The cheques and transfers, through the reversal of what the save (and a
  // later settlement) posted: a transfer gives its money back to the bank or
  // cash box it moved.
  SettlementDocument payments = photoPaymentPosting(fid, save, dateTime, ctx.user);
  payments.direction = direction;
  payments.sign = money;
  payments.amal = words::opDelete();
  // A received transfer is told by its bank, as a cheque is.
  const QString transferLead = save.direction == words::received() ? phototext::bankLead() : phototext::transferLead();
  payments.texts.transfer = [transferLead](const formcheckh& c, bool) {
    return transferLead + c.bank + phototext::dateTag() + c.tarikhcheck + phototext::numberTag() + c.shoomarehch;
  };
  reverseSettlementParts(db, payments);

  const double remainder = h.remainder();
  if (remainder != 0) journal(named, money * remainder, words::bookPersons(), words::noDirection());

  // The ledger of a person with an account.
  const QList<Condition> ledgerKey{eq(QStringLiteral("kind"), words::entryPhotoReceipt()),
                                   eq(QStringLiteral("fchcode"), fid)};
  {
    QList<std::pair<QString, double>> moved;
    QSqlQuery q = db.query(QStringLiteral("SELECT esmcode, mondehf FROM ashkhas WHERE kind = ? AND fchcode = ?"),
                           {words::entryPhotoReceipt(), fid});
    while (q.next()) moved.append({q.value(0).toString(), q.value(1).toDouble()});
    q.finish();
    for (const auto& [person, amount] : moved) updateBalance(db, QStringLiteral("mashkhas"), person, -amount, dateTime);
    if (!moved.isEmpty()) w.remove(words::ledgerPersons(), ledgerKey, true);
  }
}

void deletePhotoReceipt(const PostingContext& ctx, qint64 fid, bool ownTransaction, bool refreshLists) {
  if (!ownTransaction) {
    // A savepoint of the caller's transaction, which checks the moment of the
    // rows the delete writes.
    BooksTransaction sp(ctx.db);
    removePhotoReceipt(ctx, sp, fid, sp.checkRemoval(ctx.nowDateTime()), true);
    sp.commit();
    return;
  }
  try {
    {
      BooksTransaction tx(ctx.db);
      // Every row the delete writes carries this moment: a closed year's neither.
      removePhotoReceipt(ctx, tx, fid, tx.checkRemoval(ctx.nowDateTime()), true);
      tx.commit();
    }
    if (refreshLists) ChangeNotifier::announce({photoReceiptTables(), false});
  } catch (const std::exception& e) {
    // The transaction has rolled back: the message holds nothing (a delete the
    // server cancelled for another computer shows "try again" alone).
    showDlg(0, QString(), failureText(phototext::processErrorLine(), e));
    throw;
  }
}

void registerPhotoStatementDeletes() {
  registerStatementDeleter(words::entryPhotoReceipt(), deletePhotoStatementRow, photoReceiptTables());
}
