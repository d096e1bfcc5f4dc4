/*
 * Reads, adds, changes and deletes the bank accounts of persons, and lists the persons and bank
 * names to choose from. personAccounts keeps the row as read in asRead; a later change hands it
 * back, so that writePersonAccountChange can tell whether the row was altered in between. Adding
 * goes through writeBooks, while a change and a delete demand the right first and then open a
 * BooksTransaction. All three announce the table only after the write has finished, so a failed
 * write is not announced.
 */
#include "persons/person_accounts.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

const QString kTable = QStringLiteral("NPerAccounts");

// An account's columns as the window lists them and a change compares them.
const QString kPersonAccountColumns = QStringLiteral("key, pkey, bankname, accnumber, ownername, tozihat");

void announce() { ChangeNotifier::announce({{kTable}, false}); }

}  // namespace

QList<PersonAccount> personAccounts(Database& db, qint64 personCode, AccountSort sort) {
  // The key closes the other orders too, so accounts with equal texts keep a steady order. Only
  // these fixed column names are joined into the SQL; the person's code is bound.
  QString order = QStringLiteral("key");
  switch (sort) {
    case AccountSort::BankName: order = QStringLiteral("bankname, key"); break;
    case AccountSort::AccNumber: order = QStringLiteral("accnumber, key"); break;
    case AccountSort::OwnerName: order = QStringLiteral("ownername, key"); break;
    case AccountSort::Notes: order = QStringLiteral("tozihat, key"); break;
    case AccountSort::None: break;
  }
  QList<PersonAccount> list;
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kPersonAccountColumns +
                             QStringLiteral(" FROM NPerAccounts WHERE pkey = ? ORDER BY ") + order,
                         {personCode});
  // Values are taken by position, so this must follow the order of kPersonAccountColumns.
  // writePersonAccountChange selects the same list to compare with asRead, so a column added there
  // affects both.
  while (q.next())
    list << PersonAccount{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                          q.value(3).toString(),   q.value(4).toString(),   q.value(5).toString(),
                          rowValues(q)};
  return list;
}

QList<PersonName> accountPersons(Database& db) {
  QList<PersonName> list;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, esm FROM mashkhas ORDER BY esm, code"));
  while (q.next()) list << PersonName{q.value(0).toLongLong(), q.value(1).toString()};
  return list;
}

std::optional<PersonName> accountPersonByCode(Database& db, const QString& typed) {
  const QString text = latinDigits(typed.trimmed());
  // Text that is not digits stops here; toLongLong would read "12a" as 0 and look up the person
  // with code 0.
  if (!isDigits(text)) return std::nullopt;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, esm FROM mashkhas WHERE code = ?"), {text.toLongLong()});
  if (!q.next()) return std::nullopt;
  return PersonName{q.value(0).toLongLong(), q.value(1).toString()};
}

QStringList accountBankNames(Database& db) {
  QStringList names;
  // NULL and empty names are left out, so the box gets no blank entry.
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT bankname FROM NPerAccounts WHERE bankname IS NOT NULL "
                                        "AND bankname <> '' ORDER BY bankname"));
  while (q.next()) names << q.value(0).toString();
  return names;
}

namespace {

// The texts of an account are the person's notes about it, not keys: cut to
// their columns alike on both engines.
PersonAccount fittedAccount(const PersonAccount& a) {
  const QString table = QStringLiteral("NPerAccounts");
  // The copy keeps key, pkey and asRead as they came; asRead must stay uncut because it is
  // compared with the stored row.
  PersonAccount f = a;
  f.bankname = cutToColumn(table, QStringLiteral("bankname"), a.bankname);
  f.accnumber = cutToColumn(table, QStringLiteral("accnumber"), a.accnumber);
  f.ownername = cutToColumn(table, QStringLiteral("ownername"), a.ownername);
  f.tozihat = cutToColumn(table, QStringLiteral("tozihat"), a.tozihat);
  return f;
}

}  // namespace

qint64 addPersonAccount(const PostingContext& ctx, const PersonAccount& account) {
  const PersonAccount a = fittedAccount(account);
  // A pkey left at its default 0 means no person was chosen; stopping here keeps an account
  // without an owner out of the table.
  if (a.pkey <= 0) throw AppError(persontext::choosePerson());
  const qint64 key = writeBooks(ctx.db, [&](TableWriter& w) {
    return w.insertReturningKey(QStringLiteral("NPerAccounts"),
                                QStringLiteral("pkey,bankname,accnumber,ownername,tozihat"),
                                {a.pkey, a.bankname, a.accnumber, a.ownername, a.tozihat}, QStringLiteral("key"));
  });
  announce();
  return key;
}

void writePersonAccountChange(Database& db, const PersonAccount& account) {
  const PersonAccount a = fittedAccount(account);
  // Comes before the update and in the same transaction, so the row stays held between the
  // comparison and the write.
  lockRowAsRead(db, QStringLiteral("SELECT ") + kPersonAccountColumns + QStringLiteral(" FROM NPerAccounts WHERE key = ?"),
                {a.key}, a.asRead);
  // pkey is not among the columns set, so a change cannot move an account to another person.
  TableWriter::of(db).update(
      QStringLiteral("NPerAccounts"),
      {setTo(QStringLiteral("bankname"), a.bankname), setTo(QStringLiteral("accnumber"), a.accnumber),
       setTo(QStringLiteral("ownername"), a.ownername), setTo(QStringLiteral("tozihat"), a.tozihat)},
      {eq(QStringLiteral("key"), a.key)}, NoRow::ChangedOrDeleted);
}

void changePersonAccount(const PostingContext& ctx, const PersonAccount& account) {
  // Demanded before the transaction opens, so a refusal leaves nothing to undo.
  Session::instance().requireChangeDelete();
  BooksTransaction tx(ctx.db);
  writePersonAccountChange(ctx.db, account);
  tx.commit();
  announce();
}

void deletePersonAccount(const PostingContext& ctx, qint64 key) {
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  BooksTransaction tx(db);
  // The log line and the removal share one commit: an exception from either leaves before it, so
  // neither is committed without the other.
  logDeletedRecord(db, kTable, QString::number(key));
  TableWriter::of(db).remove(kTable, {eq(QStringLiteral("key"), key)}, true);
  tx.commit();
  announce();
}
