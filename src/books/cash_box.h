#pragma once
// The cash box (`asandooghs`, row 1) and the banks' balances (`bank.moojodi`):
// they move only by relative updates, each within what its column holds
// (books/column_values.h).

#include <QString>

#include "foundation/db/sql_builders.h"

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

// Moves the balance of the own bank account `bank` picks (its code or its
// name) by a signed amount; `name` names it in a refusal. The account must
// exist, else the "changed or deleted" refusal.
void moveBankBalance(Database& db, const Condition& bank, double signedAmount, const QString& name = QString());
