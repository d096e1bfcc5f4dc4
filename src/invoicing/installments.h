#pragma once
// Installments of an invoice (`tghest`), written inside the invoice's save.

#include <QString>

class Database;

// One installment of an invoice. `settledText` is the settled flag as the
// installment grid gives it ("True"/"False"): only "false" (any case) is open.
void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind);
