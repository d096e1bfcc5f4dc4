#pragma once
// Person to person: an amount moved from one person's account to another's
// within one person book, no money moving. One person becomes debtor by the
// amount and the other creditor: two ledger rows of kind "s" sharing one key,
// the two balances and two day-book rows, in one transaction. Its removal
// reverses both rows; a change removes the old pair and posts again.

#include <QString>
#include <QStringList>
#include <optional>

#include "books/postings.h"
#include "persons/statement.h"

class Database;

struct PersonTransfer {
  // The statement's person (the first party), the book both parties are in,
  // the construction project and partnership kind of the rows.
  StatementBook book;
  QString other;  // the other party
  bool creditor = false;  // false: the first party becomes debtor by the amount
  double amount = 0;  // as typed
  QString sharh;
  QString tarikh;  // the date shown: today, or the changed row's date-time

  // The changed pair's key; 0 for a new transfer.
  qint64 changingKey = 0;
  // The description of the changed row, for the refusal of an archived pair.
  QString changingSharh;

  bool isChange() const { return changingKey != 0; }
  // The first party's signed amount: + for a debtor, − for a creditor.
  double signedAmount() const { return creditor ? -amount : amount; }
};

// Posts the transfer inside the caller's transaction with `amal` ("اضافه" or
// "تغییر") at `dateTime`; its ledger rows carry `ledgerDate`: the same moment
// for a new transfer, the ledger moment of the pair it replaces for a change.
// Gives the new key.
qint64 postPersonTransfer(const PostingContext& ctx, const PersonTransfer& transfer, const QString& amal,
                          const PostingMoment& dateTime, const PostingMoment& ledgerDate);

// Removes the pair of key `key` with all its postings, inside the caller's
// transaction. Needs the change/delete right; raises the system's refusal
// with `description` when a row of the pair went to the archive, and
// ChangedByOthers when another user changed or deleted the pair.
void deletePersonTransfer(const PostingContext& ctx, const StatementBook& book, qint64 key,
                          const QString& description, const QString& amal, const PostingMoment& dateTime);

// A row of kind "s" of the book's person's statement opened for a change: the other
// party from the pair's other row, the direction and amount from the row's
// signed amount, the description as the user typed it (without the
// "به حساب" part the posting added). View-only when the pair is no longer
// both in the live ledger.
struct TransferToOpen {
  PersonTransfer transfer;
  bool viewOnly = false;
};
TransferToOpen openPersonTransfer(Database& db, const StatementBook& book, const StatementRow& row);

// The name the other-party box stands for: a text of digits is a person's
// code, any other text must be a listed name; none (with the refusal's text)
// when no person has it. An empty text gives an empty name.
std::optional<QString> transferPartyName(Database& db, const StatementBook& book, const QString& typed,
                                         QString* refusal);
// The names of the book, for the other-party box.
QStringList transferPartyNames(Database& db, const StatementBook& book);

enum class TransferSave {
  Saved,
  NotSaved,  // refused or failed: the message was shown, the books are as they were
  AmountDeclined,  // the user declined a zero or negative amount
  NoParty,  // no other party: the warning was shown
};
// The dialog's OK on a statement: the fiscal-year guard on the shown date, the
// question on a zero or negative amount, the other party, then one
// transaction that posts the transfer (a change first removes the pair it
// replaces, after the check of the right). Messages carry `caption`.
TransferSave savePersonTransfer(const PostingContext& ctx, const PersonTransfer& transfer, const QString& caption);

// The same checks for a settlement's on-account line, which posts nothing:
// gives whether the line may be taken.
TransferSave checkTransferLine(const PostingContext& ctx, const PersonTransfer& transfer, const QString& caption);
