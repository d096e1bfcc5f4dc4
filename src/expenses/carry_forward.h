#pragma once
// The journal's carry-forward rows: ten rows of `sandoogh` with the keys -1 to
// -10, one per book, each holding the signed total of that book's rows that
// were moved to the archive twin `bsandoogh`, so that the day book's running
// totals stay whole. Journal rows proper always have positive keys.
//
// The writers run inside the caller's transaction (the archive's, which holds
// the database alone) and raise their errors to it. The rows' moment is the
// archive's to give (words::archiveCarryDateTime(), as stored, with the key
// of its transaction): code handed that transaction takes no stored moment of
// it.

#include <QList>
#include <QString>

#include "expenses/journal_rows.h"

class Database;
class ExclusiveTransaction;
class PostingMoment;

// One of the ten rows: every column but the amount is fixed.
struct CarryForwardRow {
  qint64 keylid = 0;  // -1 to -10
  QString book;  // nov
  QString sharh;
};

// The ten rows, from -1 to -10.
const QList<CarryForwardRow>& carryForwardRows();
// The row of a book, or null for a book without one.
const CarryForwardRow* carryForwardOfBook(const QString& book);
// The row the ledger tab n (from 0) opens with: -(n+1).
const CarryForwardRow& carryForwardOfLedgerTab(int tab);

// Whether the rows stand in the journal.
bool carryForwardRowsExist(Database& db);
// Writes the ten rows with amount 0 when they are missing: at `carried` (the
// empty date, before every real date), operation "اضافه", no direction, `moojodi` 0,
// other party "0" and `user` as their writer.
void createCarryForwardRows(const ExclusiveTransaction& tx, const PostingMoment& carried, const QString& user);
// Adds the signed amount of archived rows of `book` to that book's row,
// creating the ten first when they are missing. A book without a row (notes
// of groups, goods, projects) adds nothing and gives false.
bool addToCarryForward(const ExclusiveTransaction& tx, const PostingMoment& carried, const QString& book,
                       double signedAmount, const QString& user);
// Removes the ten rows once the archive holds no journal row, inside the
// transaction open on the connection (one that holds the books alone: the
// rows carry the archive's moment); gives whether it did.
bool removeCarryForwardRowsIfArchiveEmpty(Database& db);

// ---- readers

// The journal page: every carry-forward row, -1 first.
QList<JournalRow> journalCarryForward(Database& db);
// Ledger tab n: its one row, when it stands.
QList<JournalRow> ledgerCarryForward(Database& db, int tab);
// One bank's statement: the bank row (-4) with that bank's own archived total
// (the archived bank-book rows whose other party is the bank) in place of the
// total of every bank; nothing when the rows do not stand.
QList<JournalRow> bankStatementCarryForward(Database& db, const QString& bank);
