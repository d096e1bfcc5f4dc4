#pragma once
// Opening balances posted against the capital account (the person "سرمایه"
// of `mashkhas2`): persons' previous balances, goods' opening stock (rows of
// the one initial-stock invoice), the opening cash and the banks' opening
// balances. All but setInitialCash run inside the caller's transaction.

#include <QString>

#include "books/postings.h"

class BooksTransaction;

// Their rows carry the moment the caller's transaction checked (`at`: the
// moment of the posting, ctx.nowDateTime()).

// Creates the capital account when it is missing (with a day-book row of 0).
void ensureCapitalPerson(const PostingContext& ctx, const PostingMoment& at);

// Posts a person's previous balance on the person's own book (`ledgerTable`
// "ashkhas" or "ashkhas2": its ledger row, its balance and its day-book word),
// mirrored on the capital account: debtor (`creditor` false) means the person
// owes `amount`. The person's ledger row and the capital account's share one
// key. A person without one writes its rows of nothing at the moment alike.
void postPersonOpeningBalance(const PostingContext& ctx, const PostingMoment& at, const QString& person, double amount,
                              bool creditor, const QString& ledgerTable = QStringLiteral("ashkhas"));

struct InitialStockInvoice {
  qint64 faknum = 0;
  QString tablePrefix;  // "" live, "b" archived
  qint64 fakcode = 0;
};
// The initial-stock invoice, created (number taken, header written) when
// there is none.
InitialStockInvoice getInitialStockInvoice(const PostingContext& ctx, const PostingMoment& at);

struct GoodInitialStock {
  QString kala;
  qint64 kalacode = 0;
  QString vahed;
  double quantity = 0;
  double price = 0;
  QString anbarnum;
  QString gooroh;
  bool changedGood = false;  // false: a new good; true: a good that already existed
  // What the goods dialog saw when it opened: the table of the good's opening
  // row ("faktorl"/"bfaktorl") and its row id, "-3" when it had none.
  QString oldTable;
  QString oldRowId = QStringLiteral("-3");
  double vatPercent = 0;
  bool vatIncluded = false;
};
// Writes, changes or removes a good's opening-stock row with its postings. A
// change reverses exactly what the old row posted (its net value plus its
// VAT). Raises when another computer changed the row since the dialog opened.
void setGoodInitialStock(const PostingContext& ctx, const PostingMoment& at, const GoodInitialStock& stock);
// The opening stock of many new goods at once (changedGood false), as
// setGoodInitialStock posts each, with the invoice total and the capital
// balance moved once.
void addGoodsInitialStock(const PostingContext& ctx, const PostingMoment& at, const QList<GoodInitialStock>& goods);

// Asks the new opening cash (before any transaction) and posts the change in
// a transaction of its own.
void setInitialCash(const PostingContext& ctx);
// Posts the opening cash `newAmount` without asking; false when it is negative
// (the refusal is shown) or unchanged.
bool postInitialCash(const PostingContext& ctx, double newAmount);

// Sets or changes a bank account's opening balance (bank found by its name),
// in a savepoint of the caller's transaction that checks the moment it posts
// on, ctx.nowDateTime(), when the balance changes.
void setBankInitialBalance(const PostingContext& ctx, const QString& bank, double newBalance);
// Reverses a bank account's opening balance before the caller deletes it; the
// caller's transaction checks the moment of the reversal, ctx.nowDateTime(),
// when there is a balance to reverse.
void deleteBankInitialBalance(const PostingContext& ctx, BooksTransaction& tx, const QString& bank);
