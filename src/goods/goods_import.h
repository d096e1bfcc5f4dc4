#pragma once
// The import of goods from a workbook: the user tells in which column each
// field of an article stands; row 1 is a header, the articles start at row 2
// and end before the first row whose name cell is empty. Every row is read
// and checked first and is taken or refused with its number and reason; the
// rows taken go in together, in one transaction: each article with its
// day-book row, its group when new (once, with its own day-book row) and its
// initial stock against the capital account, as the goods dialog writes them.
// A database error rolls the whole import back, so a failed import can run
// again. Existing articles are never changed.

#include <QList>
#include <QString>

#include "books/postings.h"
#include "goods/goods_item.h"

class Database;
struct ImportedTable;

// The sheet column of each field: 1 for A to 26 for Z, 0 for none.
struct GoodsImportColumns {
  int name = 0;  // required
  int unit1 = 0;
  int buyPrice = 0;
  int salePrice = 0;
  int initialStock = 0;  // read only with a buy-price column
  int unit2 = 0;
  int ratio = 0;  // read only with a second-unit column
  int salePrice2 = 0;
  int salePrice3 = 0;
  int salePrice4 = 0;
  int userCode = 0;
  int barcode = 0;
  int reorder = 0;
  int group = 0;
  int warehouse = 0;
};

// The cleaning of a text cell: Persian digits Latin, square brackets made
// round, every "-انبار" removed, blanks trimmed, cut to `length` characters,
// the Arabic yeh made Persian. Quotes stay as typed. Only the cell's start
// that the length can keep is cleaned (importedCellHead).
QString cleanImportedText(const QString& text, int length);

struct ImportedGoods {
  int sheetRow = 0;
  GoodsItem item;
  double initialStock = 0;
};
struct GoodsImportRefusal {
  int sheetRow = 0;
  QString reason;
};
struct GoodsImportPlan {
  QList<ImportedGoods> goods;
  QList<GoodsImportRefusal> refused;
};

// Reads and checks the rows. The reserved rows ("مالیات ارزش افزوده",
// "خدمات پرسنلی") are passed over; a name of blanks, a name already in its
// warehouse or earlier in the sheet for the same warehouse, a number cell
// that is negative, no number or past what its column holds (a sale price 2
// to 4 as the sale price; an initial stock whose value, alone or with the
// rows before, the initial-stock invoice's total cannot hold), and a text
// cell with a NUL character refuse their row.
GoodsImportPlan planGoodsImport(Database& db, const ImportedTable& sheet, const GoodsImportColumns& columns);

// Writes the accepted articles in one transaction; raises on a database
// error, and then nothing is written. Gives the number imported.
int importGoods(const PostingContext& ctx, const GoodsImportPlan& plan);

// What the import tells at its end: the count imported and the refused rows.
QString goodsImportSummary(int imported, const QList<GoodsImportRefusal>& refused);
