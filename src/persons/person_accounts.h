#pragma once
// The bank accounts of persons (`NPerAccounts`): any number per person, by
// the person's code in `mashkhas`. New accounts are written at once; a change
// or a delete needs the change/delete right, and a delete is logged.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "books/postings.h"

class Database;

struct PersonAccount {
  qint64 key = 0;  // 0 for a new account
  qint64 pkey = 0;  // the person's code
  QString bankname;
  QString accnumber;
  QString ownername;
  QString tozihat;
  // The stored row as personAccounts read it (its key, person and texts):
  // what a change compares with. Empty for a new account.
  QVariantList asRead;
};

// The columns a click on a title sorts by, in the grid's order.
enum class AccountSort { None, BankName, AccNumber, OwnerName, Notes };

// A person's accounts, in the order of the column clicked (ascending), else
// in the order they were written.
QList<PersonAccount> personAccounts(Database& db, qint64 personCode, AccountSort sort = AccountSort::None);

// The persons of the first book the window picks from: code and name, by name.
struct PersonName {
  qint64 code = 0;
  QString esm;
};
QList<PersonName> accountPersons(Database& db);
// The person of a typed code (Persian digits count), none when no one has it.
std::optional<PersonName> accountPersonByCode(Database& db, const QString& typed);

// The bank names typed before, as the bank box offers them.
QStringList accountBankNames(Database& db);

// Writes a new account of the person `account.pkey`; gives its key. Refuses
// with "شخص را انتخاب کنید" (AppError) when no person is chosen.
qint64 addPersonAccount(const PostingContext& ctx, const PersonAccount& account);
// Writes the changed account. Needs the change/delete right; raises
// ChangedByOthers ("changed by another user") when the row is gone or another
// computer changed it since it was read (`account.asRead`).
void changePersonAccount(const PostingContext& ctx, const PersonAccount& account);
// The change's write inside the caller's transaction: the stored row held
// and compared with `account.asRead`, then its texts.
void writePersonAccountChange(Database& db, const PersonAccount& account);
// Deletes the account with its line in the deleted-records log, in one
// transaction. Needs the change/delete right.
void deletePersonAccount(const PostingContext& ctx, qint64 key);
