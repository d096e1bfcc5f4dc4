#pragma once
// Installments of an invoice (`tghest`), written inside the invoice's save and
// read back with the invoice.

#include <QList>
#include <QString>

class Database;

// One installment: its due date, amount and whether it was paid.
struct InstallmentRow {
  qint64 id = 0;
  QString dueDate;
  double amount = 0;
  bool settled = false;

  bool operator==(const InstallmentRow&) const = default;
};

// One installment of an invoice. `settledText` is the settled flag as the
// installment grid gives it ("True"/"False"): only "false" (any case) is open.
void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind);

// The installments of an invoice by due date.
QList<InstallmentRow> readInstallments(Database& db, qint64 fakcode);
