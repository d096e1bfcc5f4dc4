#pragma once
// What the statement posts by itself: description lines (ledger kind "a", a
// text without an amount placed beside a chosen row), their change and their
// removal, and received cheques handed over to the statement's person (kind
// "j"). The dialogs of the other entries post through their own services.

#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"
#include "persons/account_entry.h"
#include "persons/statement.h"

class BooksTransaction;

// The text a description line stores: "-شرح" is added unless the text holds
// the word already.
QString descriptionLineText(const QString& typed);

// Whether a description may be placed beside the row: not beside the archive
// summary row nor a detail line (their date is the empty-date mask).
bool mayPlaceDescriptionBeside(const StatementRow& row);

// Posts a description line beside `beside` (its date, or its `st` with
// `byDay`, the detailed view's date): a new ledger key, amount 0, the
// statement's project and partnership kind; no day-book row, no balance.
// Gives the new row's key.
// The moment of the row beside it is asked of the year inside the caller's
// transaction `tx`.
qint64 postDescriptionLine(const PostingContext& ctx, BooksTransaction& tx, const StatementBook& book,
                           const StatementRow& beside, const QString& typed, bool byDay = false);

// The description command on the statement's selected rows: exactly one row,
// not an archive or detail row, then the text asked with the input box. Gives
// the new key, nothing when refused, cancelled or failed (the message shown).
std::optional<qint64> addDescriptionLine(const PostingContext& ctx, const StatementBook& book,
                                         const QList<StatementRow>& selected, bool byDay = false);

// Replaces the text of the description line `row` by `typed` under a new key
// inside the caller's transaction. The user must hold the change and delete
// right and the row's date must be open for changes (both raise AppError); a
// row no longer in the live ledger gives the refusal.
std::optional<RowRefusal> replaceDescriptionLine(const PostingContext& ctx, BooksTransaction& tx,
                                                 const StatementBook& book, const StatementRow& row,
                                                 const QString& typed);

// Opening a description row: the right and the fiscal year first, the text
// asked with the current one as its default, then the change in one
// transaction. Gives true when the text changed.
bool changeDescriptionLine(const PostingContext& ctx, const StatementBook& book, const StatementRow& row);

// Removes a description line inside the caller's transaction (the statement's
// delete of kind "a"): no money, no day-book row; the deleted-records line.
std::optional<RowRefusal> deleteDescriptionLine(const PostingContext& ctx, const StatementBook& book,
                                                const StatementRow& row);

// ---------------------------------------------------------------- handing cheques over

// Hands one open received cheque over to the statement's person inside the
// caller's transaction at `dateTime`: the cheque becomes "خرج كرده" with the
// person in `bankhesab`, the person's ledger row "j" with the cheque's code
// (the person owes its amount), the balance, and the cheque and person
// day-book rows. A cheque that is no longer open (or not a received cheque)
// raises the refusal that names it with its status.
void handOverCheque(const PostingContext& ctx, const StatementBook& book, qint64 code, const PostingMoment& dateTime);

struct HandOverResult {
  int posted = 0;
  int failed = 0;
};
// The hand-over of the cheques the register picked, each in its own
// transaction: a failing cheque is rolled back alone and its error shown
// under `caption`; the others stay posted. The open lists are told once when
// any cheque was picked.
HandOverResult handOverCheques(const PostingContext& ctx, const StatementBook& book, const QList<qint64>& codes,
                               const QString& caption);

// The tables the statement's own postings write.
QStringList statementLineTables();
