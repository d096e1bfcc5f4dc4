/*
 * Deletes an invoice from a person statement by removing the whole stored invoice behind the
 * chosen row. Registration ties the handler to the invoice entry word; the handler then returns a
 * refusal to show, throws when the removal fails, or returns nothing on success.
 */
#include "invoicing/statement_invoices.h"

#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/settlement_texts.h"
#include "persons/statement_delete.h"

namespace {

std::optional<RowRefusal> deleteInvoiceRow(const PostingContext& ctx, BooksTransaction& tx, const StatementBook&,
                                           const StatementRow& row, const PostingMoment& dateTime) {
  // The refusal is found first, so that its message waits for the row's
  // transaction to end; the guards raise.
  const QString refusal = storedInvoiceRefusal(ctx.db, row.fchcode, true, row.sharh);
  if (!refusal.isEmpty()) return RowRefusal{settletext::removeCaption(), refusal};
  // A false result is treated as somebody else's change to the invoice, so it is thrown and not
  // returned as a refusal.
  if (!removeStoredInvoice(ctx, tx, row.fchcode, words::opDelete(), dateTime, true, row.sharh))
    throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  return std::nullopt;
}

}  // namespace

void registerInvoiceStatementDeletes() {
  registerStatementDeleter(words::entryInvoice(), deleteInvoiceRow,
                           {QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("anbar"),
                            QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("bon"),
                            QStringLiteral("hazineh"), QStringLiteral("M_Invoice_Marketer"), QStringLiteral("tghest")});
}
