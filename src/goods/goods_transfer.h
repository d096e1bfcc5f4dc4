#pragma once
// Moving stock of one article from its row in one warehouse to its row in
// another, and changing one price column of many goods rows at once.

#include <QList>
#include <QString>
#include <QStringList>

class Database;
struct PostingContext;

// The warehouses other than `warehouse` that hold a row of the article
// `kala` (names matched exactly).
QStringList transferDestinations(Database& db, const QString& kala, const QString& warehouse);

// The buy-price rule of a move (program ini file, section form2, key anbar):
// "rooz" takes the source's price, "miyan" the weighted average; anything
// else leaves the destination's price alone.
QString transferPriceRule();

struct TransferRequest {
  qint64 sourceCode = 0;
  QString kala;
  QString sourceWarehouse;
  QString destination;
  QString quantity;  // as typed
  double sourceStock = 0;  // as the list showed it
  double sourcePrice = 0;
  QString priceRule = QStringLiteral("rooz");
};

enum class TransferOutcome {
  Done,
  NoDestination,  // the article is in no other warehouse
  QuantityRefused,  // the user went back to the quantity
  Failed,  // rolled back; the error was shown
};

// Rounds the quantity once to the places the stock keeps (refusing one that
// rounds to nothing), asks about a quantity of 0 or less and about one above
// the source's stock, then in one transaction takes that quantity (a
// negative one moves stock back) from the source row and adds it to the
// destination row, sets the destination's buy price by the rule and writes
// the journal row. Each row
// must change exactly once, or nothing is moved. After the commit it
// announces the change of the goods rows and the day book.
TransferOutcome transferBetweenWarehouses(const PostingContext& ctx, const TransferRequest& request);

// ---- bulk price change

// The price lists of the dialog: the upper row changes a column by itself,
// the lower row sets a sale price from the buy price.
QStringList bulkPriceUpperCaptions(bool multiPrice);
QStringList bulkPriceLowerCaptions(bool multiPrice);

struct BulkPriceRequest {
  bool lowerRow = false;  // false: the column from itself; true: from the buy price
  int priceIndex = -1;  // index into the row's list
  int kindIndex = -1;  // 0 percent, 1 a fixed amount
  QString amount;  // as typed
  QList<qint64> codes;  // the rows chosen in the goods list
};

// Refuses a percent of more decimal places than it can work exactly, asks
// about an amount of 0 or less, or a percent outside 0-100, then changes the
// chosen column (a percent's increase of the price rounded once to a whole
// amount, a half away from zero) of exactly the chosen rows in one transaction
// and tells the user. Gives the number of rows changed, -1 when nothing ran.
int changePricesInBulk(Database& db, const BulkPriceRequest& request, bool multiPrice);
