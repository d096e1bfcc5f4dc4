#pragma once
// The rows of a stored invoice as the invoice window's row list shows them.

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The 18 column texts of every row of a stored invoice, in row order, as the
// invoice window's row list shows them; `invoiceKind` is 0 purchase, 1 sale,
// 2 sales return, 3 purchase return. `archived` is set when the rows came from
// `bfaktorl`.
QList<QStringList> invoiceListRows(Database& db, const QString& table, qint64 fakcode, int invoiceKind,
                                   bool* archived = nullptr);
