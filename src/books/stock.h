#pragma once
// Stock of goods per warehouse (`anbar.tedad`): moved only by relative
// updates, inside the caller's transaction.

#include <QChar>
#include <QString>

class Database;

// Moves the stock of article `kala` in warehouse `anbarnum` by the signed
// quantity (base unit), rounded to three decimals. The price letter sets a
// price column as well: k buy price, f sale price, g/h/i second to fourth
// price; any other letter (j) moves the stock only. The row must exist: none
// raises the "ANBAR_UPDATE" error and the caller's document rolls back.
void updateStock(Database& db, const QString& kala, const QString& anbarnum, double signedQuantity,
                 double price = 0, QChar priceLetter = QLatin1Char('j'));
