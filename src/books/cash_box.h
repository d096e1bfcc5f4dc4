#pragma once
// The cash box (`asandooghs`, row 1): its total moves only by relative updates.

class Database;

// Adds a signed amount to the total of the cash box (asandooghs row 1). The
// row must exist, else the "changed by another user" error is raised.
void addCashBalance(Database& db, double signedAmount);
// The cash box's total.
double readCashBalance(Database& db);
