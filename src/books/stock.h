#pragma once
// Stock of goods per warehouse (`anbar.tedad`): moved only by relative
// updates, inside the caller's transaction.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

class Database;

// The goods groups that keep no stock: "خدمات", "کسورات", "درآمد" and an
// empty group name. Their goods are sold and bought without a stock row
// moving, and a figure their row may still hold is no stock: every document
// and every check of stock asks here.
QStringList nonStockGroups();
bool isNonStockGroup(QStringView group);
// The same as a condition on a group column of an SQL statement: it holds
// for the rows whose goods keep stock (a NULL group counts as empty). The
// values are bound in the order of `nonStockGroupValues()`.
QString keepsStockCondition(const QString& groupColumn);
QVariantList nonStockGroupValues();

// ---- the stock a year ends with
// One definition, read by the profit's closing stock of the active year, by
// the stock the next year is opened with (`NYInvenVal`, which a closed year
// then reads as its closing stock) and by the year switch's check, so that a
// closing moves no closed year's figure and the next year opens at exactly
// what the year ended with. It is the goods rows (article and warehouse) of
// the groups that keep stock, each with its count as it stands, valued at its
// buy price `ghymat`, net of VAT where that price includes it
// (ghymat / (1 + VATPercent / 100)). A row of a group without stock holds no
// stock, whatever figure it shows (one moved to such a group after it was
// sold below zero, say): no document moved that figure, so no year ends with
// it. A count below zero is no stock either: it is worth nothing, and the
// year cannot be closed while one stands.

// The rows as an SQL select of (cod, tedad, price), to read as a subquery,
// and the values bound in its order: the rows of the groups that keep stock
// whose count is not below zero.
struct YearEndStockRows {
  QString select;
  QVariantList values;
};
YearEndStockRows yearEndStockRows();
// Their value, Σ count × price, rounded to a whole number (halves to even).
double yearEndStockValue(Database& db);
// Whether a row of a group that keeps stock stands below zero (the books sold
// more than they held): the year switch refuses then.
bool yearEndStockShort(Database& db);

// Stock moves within what its column holds (books/column_values.h): a count
// beyond it refuses the move and the caller's document rolls back.
//
// Moves the stock of article `kala` in warehouse `anbarnum` by the signed
// quantity (base unit), rounded to three decimals. The price letter sets a
// price column as well: k buy price, f sale price, g/h/i second to fourth
// price; any other letter (j) moves the stock only. The row must exist: none
// raises the "ANBAR_UPDATE" error and the caller's document rolls back.
// Holds the stock rows of the articles with the codes (`anbar.cod`) for the
// rest of the transaction, in the order of their codes (on PostgreSQL; an
// SQLite write transaction holds the whole file already). A document that
// moves the stock of several articles holds them first, so that two documents
// of the same articles listed in different orders wait for each other instead
// of deadlocking.
void holdStockRows(Database& db, QList<qint64> codes);
void updateStock(Database& db, const QString& kala, const QString& anbarnum, double signedQuantity,
                 double price = 0, QChar priceLetter = QLatin1Char('j'));
// Moves the stock of the goods row with the code `cod` (`anbar.cod`) by the
// signed quantity (base unit), rounded to three decimals; `name` names the
// article in a refusal. Gives the rows changed: 0 when the row is gone.
int moveStockOf(Database& db, qint64 cod, double signedQuantity, const QString& name = QString());
