#include "banking/statement_deletes.h"

#include "banking/fund_transfers.h"
#include "banking/vouchers.h"
#include "books/stored_words.h"
#include "persons/statement_delete.h"

void registerBankingStatementDeletes() {
  registerStatementDeleter(
      words::entryVoucher(),
      [](const PostingContext& ctx, const StatementBook& book, const StatementRow& row, const QString& dateTime) {
        return deleteVoucher(ctx, book, row, words::opDelete(), dateTime);
      },
      {QStringLiteral("bon")});
  registerStatementDeleter(
      words::entryTransferFromBank(),
      [](const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
         const QString&) -> std::optional<RowRefusal> {
        // Its archived rows are refused by raising, so the row's error box shows them.
        deleteTransfer(ctx, row.fchcode, book.ledgerTable, book.bookWord, words::opDelete());
        return std::nullopt;
      },
      {QStringLiteral("checkk"), QStringLiteral("bank")});
}
