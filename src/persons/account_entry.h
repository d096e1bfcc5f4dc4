#pragma once
// The person account entry: money the business received from a person or
// paid to a person outside any invoice, in cash, non-cash, or as a
// miscellaneous debit or credit; its change and its removal.
//
// The person-account posting: one ledger key; the cash box only for cash; two
// day-book rows of opposite sign (the money side in its book with the
// direction word, the person side in the person's book); the person's running
// balance; the ledger row. Every dialog that moves an amount on a person's
// account posts this way, inside one transaction.
//
// A person's opening balance is a pair of miscellaneous rows with one key,
// the person's and the capital account's: changing or deleting either side
// takes the other with it, so that the capital account keeps mirroring it.

#include <QString>
#include <optional>

#include "books/postings.h"
#include "persons/statement.h"

enum class EntryKind { Cash, NonCash, Misc };

// The ledger kind letter: "n", "g", "u".
QString entryKindLetter(EntryKind kind);
// The book of the money-side day-book row: "صندوق", "غیر نقدی", "متفرقه".
QString entryBookWord(EntryKind kind);
// The dialog's caption for the kind.
QString entryCaption(EntryKind kind);
// The tables an entry, its change or its removal writes (the other book's
// with an opening balance).
QStringList accountEntryTables();
// The kind of a ledger letter, none for the letters of other entries.
std::optional<EntryKind> entryKindOfLetter(const QString& letter);
// The dialog's mode number: 1, 3, 101 for a new entry, 0, 2, 102 for a change.
int entryMode(EntryKind kind, bool change);

struct AccountEntry {
  EntryKind kind = EntryKind::Cash;
  StatementBook book;
  bool received = false;  // "دریافتی": the person owes less; else "پرداختی"
  double amount = 0;  // as typed: a negative amount posts in the other direction
  QString sharh;
  // The date shown: today for a new entry, the changed row's date-time.
  QString tarikh;
  // The row a change replaces; none for a new entry.
  std::optional<StatementRow> changing;

  bool isChange() const { return changing.has_value(); }
  // The signed amount of the person side.
  double personAmount() const { return received ? -amount : amount; }
};

// A change of a statement row of kind "n", "g" or "u": its description and
// date, and the direction and amount of its signed amount.
AccountEntry entryForChange(const StatementBook& book, const StatementRow& row);
// Whether the ledger row is still in the live table (not archived).
bool isLiveLedgerRow(Database& db, const QString& table, qint64 fchcode, const QString& kind);

// The one live ledger row of the key and kind (of the person, when one is
// named); nothing when there is none or more than one.
std::optional<StatementRow> readLedgerRow(Database& db, const QString& table, qint64 fchcode, const QString& kind,
                                          const QString& person = QString());

// A statement row of kind "n", "g" or "u" opened for viewing or change: a row
// that was archived opens view-only, after the warning that says so.
struct EntryToOpen {
  AccountEntry entry;
  bool viewOnly = false;
};
EntryToOpen openStatementEntry(Database& db, const StatementBook& book, const StatementRow& row);

// A refusal of one statement row: nothing was written, the message is shown
// once the row's transaction has ended.
struct RowRefusal {
  QString caption;  // empty: the statement window's caption
  QString text;
  bool information = false;  // an information box, else a warning
};

// The other side of an opening balance removed with its row, to be posted
// again by a change.
struct OpeningBalanceMirror {
  QString ledgerTable;
  StatementRow row;
};

struct PostedEntry {
  qint64 key = 0;
  QString sharh;  // as the ledger row holds it
};
// Posts the entry inside the caller's transaction, with `amal` ("اضافه" or
// "تغییر") at `dateTime`; its ledger row carries `ledgerAt`: the same moment
// for a new entry, the ledger moment of the row it replaces for a change.
PostedEntry postAccountEntry(const PostingContext& ctx, const AccountEntry& entry, const QString& amal,
                             const PostingMoment& dateTime, const PostingMoment& ledgerAt);
// Posts the other side of an opening balance again under `key`, mirroring the
// person-side amount `personAmount`; its ledger row carries `ledgerAt`, the
// ledger moment of the row it replaces.
void postOpeningBalanceMirror(const PostingContext& ctx, const OpeningBalanceMirror& mirror, qint64 key,
                              double personAmount, const QString& amal, const PostingMoment& dateTime,
                              const PostingMoment& ledgerAt);

// Removes a cash, non-cash or miscellaneous row of the book with all its
// postings, inside the caller's transaction, with `amal` ("حذف" or "تغییر")
// at `dateTime`. A delete of a row no longer in the live table is refused;
// a change of one raises. Raises the system's refusal when the user may not
// change or delete. The other side of an opening balance goes with it and is
// handed back in `mirror`.
std::optional<RowRefusal> deleteAccountEntry(const PostingContext& ctx, const StatementBook& book,
                                             const StatementRow& row, const QString& amal,
                                             const PostingMoment& dateTime,
                                             std::optional<OpeningBalanceMirror>* mirror = nullptr);

enum class EntrySave {
  Saved,
  NotSaved,  // refused or failed: the message was shown, the books are as they were
  AmountDeclined,  // the user declined a zero or negative amount
};
// The dialog's OK: the fiscal-year guard on the shown date, the question on a
// zero or negative amount, then one transaction that posts the entry (a
// change first removes the row it replaces). Messages carry `caption`.
EntrySave saveAccountEntry(const PostingContext& ctx, const AccountEntry& entry, const QString& caption);
