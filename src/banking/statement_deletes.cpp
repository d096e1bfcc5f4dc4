/*
 * Takes back statement rows that banking entries posted to a person's account. The function at the
 * end ties entry kinds to deleters; a deleter gets the posting context, the book and the row, and
 * answers with a refusal, or with nullopt once the entry is reversed. The cheque deleters and
 * those for received and cash-paid transfers look the row up again by its code, since the
 * statement may be out of date, and write only after their checks have passed.
 */
#include "banking/statement_deletes.h"

#include "banking/cheque_postings.h"
#include "banking/cheque_texts.h"
#include "banking/cheques.h"
#include "banking/fund_transfers.h"
#include "banking/vouchers.h"
#include "books/stored_words.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"

namespace {

// Whether the row of the cheque table with `code` and its ledger row of
// `kind` are gone from the live tables and from their archives: another
// user changed or deleted them since the statement was read.
bool goneEverywhere(Database& db, const StatementBook& book, const StatementRow& row, const QString& kind) {
  // All four lookups must miss. One hit, say a ledger row that is archived while the cheque is
  // still in checkk, gives false, and the caller goes on to the message for archived rows.
  return !isLiveLedgerRow(db, book.ledgerTable, row.fchcode, kind) &&
         !isLiveLedgerRow(db, book.archiveTable(), row.fchcode, kind) &&
         !readCheque(db, QStringLiteral("checkk"), row.fchcode) && !readCheque(db, QStringLiteral("bcheckk"), row.fchcode);
}

// The order of the checks picks the message: a row that is gone must be caught first, because the
// ledger check after it also fails for such a row and would report it as archived.
std::optional<RowRefusal> deleteCheque(const PostingContext& ctx, BooksTransaction&, const StatementBook& book,
                                       const StatementRow& row, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const QString caption = chqtext::deleteChequeCaption();
  if (goneEverywhere(db, book, row, words::entryCheque())) return RowRefusal{caption, chqtext::rowChanged() + row.sharh};
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, words::entryCheque()))
    return RowRefusal{caption, chqtext::statementChequeArchived() + row.sharh};
  const std::optional<ChequeRecord> cheque = readCheque(db, QStringLiteral("checkk"), row.fchcode);
  // The status comes from the record just read, not from the statement row. A missing record and a
  // cheque in another state share one refusal, and past this line the record can be dereferenced.
  if (!cheque || cheque->status != words::chequeNotPassed())
    return RowRefusal{caption, chqtext::statementChequeNotOpen() + row.sharh};
  reverseChequeEntry(ctx, *cheque, words::opDelete(), dateTime, chequeDueLine(*cheque));
  return std::nullopt;
}

// The transfer of a row of `kind` when both its ledger row and its register
// row are live; otherwise the refusal that names where it was archived.
std::optional<RowRefusal> liveTransfer(Database& db, const StatementBook& book, const StatementRow& row,
                                       const QString& kind, const QString& archivedOnPersons,
                                       const QString& archivedInRegister, std::optional<ChequeRecord>& transfer) {
  const QString caption = chqtext::deleteTransferCaption();
  if (goneEverywhere(db, book, row, kind)) return RowRefusal{caption, persontext::rowChangedOrDeleted(row.sharh)};
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, kind)) return RowRefusal{caption, archivedOnPersons + row.sharh};
  // Fills the caller's variable. It holds a record whenever the function returns nullopt, which is
  // why the callers dereference it without a test of their own.
  transfer = readCheque(db, QStringLiteral("checkk"), row.fchcode);
  if (!transfer) return RowRefusal{caption, archivedInRegister + row.sharh};
  return std::nullopt;
}

std::optional<RowRefusal> deleteReceivedTransfer(const PostingContext& ctx, BooksTransaction&, const StatementBook& book,
                                                 const StatementRow& row, const PostingMoment& dateTime) {
  std::optional<ChequeRecord> transfer;
  if (auto refusal = liveTransfer(ctx.db, book, row, words::entryTransfer(), chqtext::statementTransferArchivedOnPersons(),
                                  chqtext::statementTransferArchivedInRegister(), transfer))
    return refusal;
  // A bank that is no longer there rolls the whole row back.
  reverseReceivedTransfer(ctx, *transfer, words::opDelete(), dateTime);
  return std::nullopt;
}

// Same path as a received transfer, but with the cash entry's kind, its own archive messages and
// its own reversing routine.
std::optional<RowRefusal> deleteCashPaidTransfer(const PostingContext& ctx, BooksTransaction&, const StatementBook& book,
                                                 const StatementRow& row, const PostingMoment& dateTime) {
  std::optional<ChequeRecord> transfer;
  if (auto refusal = liveTransfer(ctx.db, book, row, words::entryTransferFromCash(),
                                  chqtext::statementPaidTransferArchivedOnPersons(),
                                  chqtext::statementPaidTransferArchivedInRegister(), transfer))
    return refusal;
  reverseCashPaidTransfer(ctx, *transfer, dateTime);
  return std::nullopt;
}

// Reads the register before the ledger, because the cheque's record decides between changed,
// archived and still spent. The transaction is passed on to the routine that reopens the cheque.
std::optional<RowRefusal> deleteSpentCheque(const PostingContext& ctx, BooksTransaction& tx, const StatementBook& book,
                                            const StatementRow& row, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  const QString caption = chqtext::deleteChequeCaption();
  const std::optional<ChequeRecord> cheque = readCheque(db, QStringLiteral("checkk"), row.fchcode);
  if (!cheque && !readCheque(db, QStringLiteral("bcheckk"), row.fchcode))
    return RowRefusal{caption, chqtext::rowChanged() + row.sharh};
  // The check above has already ruled out a cheque missing from both tables, so here it is in the
  // archive bcheckk.
  if (!cheque) return RowRefusal{caption, chqtext::statementSpentChequeArchived() + row.sharh};
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, words::entrySpentCheque())) {
    // Handed back by another user since the statement was read, or archived.
    if (!isLiveLedgerRow(db, book.archiveTable(), row.fchcode, words::entrySpentCheque()))
      return RowRefusal{QString(), chqtext::statementSpentChequeChanged() + row.sharh, true};
    return RowRefusal{caption, chqtext::statementSpentChequeArchivedOnPersons() + row.sharh};
  }
  // Handed back or handed on meanwhile: nothing is written.
  if (cheque->status != words::chequeSpent())
    return RowRefusal{QString(), chqtext::statementSpentChequeChanged() + row.sharh, true};
  reopenReceivedCheque(ctx, tx, *cheque, dateTime, chequeDueLine(*cheque));
  return std::nullopt;
}

}  // namespace

void registerBankingStatementDeletes() {
  const QStringList cheques{QStringLiteral("checkk"), QStringLiteral("bank")};
  // The lambda only drops the transaction, which deleteVoucher does not take; that routine's
  // result is returned as it is.
  registerStatementDeleter(
      words::entryVoucher(),
      [](const PostingContext& ctx, BooksTransaction&, const StatementBook& book, const StatementRow& row,
         const PostingMoment& dateTime) { return deleteVoucher(ctx, book, row, words::opDelete(), dateTime); },
      {QStringLiteral("bon")});
  registerStatementDeleter(words::entryCheque(), deleteCheque, cheques);
  registerStatementDeleter(words::entryTransfer(), deleteReceivedTransfer, cheques);
  registerStatementDeleter(words::entrySpentCheque(), deleteSpentCheque, cheques);
  registerStatementDeleter(words::entryTransferFromCash(), deleteCashPaidTransfer, cheques);
  // This transfer is found by the row's code together with the book's ledger table and word, so no
  // record is read here. The written return type is needed for the optional: from the body alone
  // it would be std::nullopt_t.
  registerStatementDeleter(
      words::entryTransferFromBank(),
      [](const PostingContext& ctx, BooksTransaction&, const StatementBook& book, const StatementRow& row,
         const PostingMoment& at) -> std::optional<RowRefusal> {
        deleteTransfer(ctx, at, row.fchcode, book.ledgerTable, book.bookWord, words::opDelete());
        return std::nullopt;
      },
      cheques);
}
