#pragma once
// The cash box (`asandooghs`, row 1): its total moves only by relative updates.

class Database;

// Adds a signed amount to the total of the cash box (asandooghs row 1). The
// row must exist, else the "changed by another user" error is raised.
void addCashBalance(Database& db, double signedAmount);
// Holds the cash box's row for the rest of the transaction (on PostgreSQL; an
// SQLite write transaction holds the whole file already). Writers take the
// cash box before any person's balance, so that two saves of one person with
// cash wait for each other instead of deadlocking: updateBalance takes it
// first, whatever the writer posts next.
void holdCashBox(Database& db);
// The cash box's total.
double readCashBalance(Database& db);
