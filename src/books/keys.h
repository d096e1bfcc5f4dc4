#pragma once
// Keys and numbers handed out to several computers writing one database at
// once, and the log of deleted rows.
//
// Keys come from key tables whose autonumber the database fills, so that no
// computer reads a maximum and adds one. A writer takes its keys inside its own
// transaction, before it writes the rows that carry them.

#include <QString>

class Database;

// New key of a person-ledger row (`fchcode` of `ashkhas`, `ashkhas2`).
QString nextAshkhasKey(Database& db);
// New key of an invoice header, an initial-stock invoice or a construction deal.
QString nextFakID(Database& db);
// New code of an expense or income row: "-" followed by the new key.
QString nextHazinehID(Database& db);
// Adds the person's (code, name) row and gives the new code.
QString shNameCode(Database& db, const QString& personName);

// Invoice number counters, one column per kind: `kharid`, `foorosh`,
// `marjooeas`, `marjooebe`.
enum class InvoiceCounter { Kharid, Foorosh, Marjooeas, Marjooebe };
QString invoiceCounterColumn(InvoiceCounter counter);

// Adds 1 to the kind's counter, stores it and gives the stored number. Taken
// inside the caller's transaction: a rollback gives the number back. A
// counter at its column's end raises DocumentNumberRefusal
// (books/document_numbers.h), naming the kind and what to do.
QString nextInvoiceNumber(Database& db, InvoiceCounter counter);
// The stored number plus 1, nothing stored: what an invoice window shows while
// it is being filled. A bad stored value shows the system's message and gives
// "1". A counter at its column's end gives an empty text and shows nothing:
// the peek runs whenever the window is activated, and the settlement's checks
// tell it once (books/document_numbers.h).
QString peekInvoiceNumber(Database& db, InvoiceCounter counter);

// Logs one deleted row inside the delete's transaction. A second log of the
// same row (another user deleted it first) raises ChangedByOthers with the
// system's "already deleted" text; any other database error is raised as it is.
void logDeletedRecord(Database& db, const QString& table, const QString& key, const QString& secondKey = QString(),
                      const QString& fourth = QString());
// Removes a log row so that the same keys can be deleted again later (the
// opening-stock line of a good).
void forgetDeletedRecord(Database& db, const QString& table, const QString& key, const QString& secondKey);
