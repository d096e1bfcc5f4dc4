#pragma once
// One goods or service row of `anbar` (one row per article and warehouse):
// defining it, changing it, deleting it, and what the item dialog needs to open
// a change. The checks ask and tell through the message routines, so the
// dialog only gathers what was typed and moves the focus where it is told.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "foundation/change_notifier.h"

class BooksTransaction;
class Database;
struct PostingContext;

// A new `anbar` row as the writers of every subsystem make it (the item
// dialog, opening stock, sample books).
struct GoodsItem {
  QString kala;
  double tedad = 0;
  double ghymat = 0;
  QString vahed1;
  QString vahed2;
  double joz = 1;
  double kharab = 0;
  double saghf = 0;
  QString gooroh;
  double ghymatf = 0;
  QString anbarnum;
  QString barcode;
  double p2 = 0;
  double p3 = 0;
  double p4 = 0;
  QString userCode;
  int vatType = 0;
  double vatPercent = 0;
  int vatIncluded = 0;
  QString sstid;
};
// Inserts it and gives its code `cod`.
QString insertGoodsItem(Database& db, const GoodsItem& item);

// What the item dialog holds when OK is pressed: texts as typed (Persian
// digits already made Latin), prices possibly with thousands separators.
struct GoodsItemForm {
  QString name;
  QString warehouse;
  QString group;
  QString reorder;  // saghf
  QString unit1;
  QString unit2;
  QString ratio;  // joz: first units per second unit
  QString buyPrice;
  QString salePrice;
  QString barcode;
  QString p2;
  QString p3;
  QString p4;
  QString userCode;
  int vatType = -1;  // 0 none, 1 inside the price, 2 to be added; -1 not chosen
  QString vatPercent;
  bool vatIncluded = false;
  QString sstid;  // the tax system's code of the article: empty or 13 characters
  QString initialStock;
};

// The field the dialog focuses after a refusal.
enum class GoodsField {
  None,
  Name,
  Warehouse,
  Group,
  Reorder,
  Unit1,
  Ratio,
  BuyPrice,
  SalePrice,
  Prices,  // the extra sale prices
  VatPercent,
  Sstid,
  InitialStock,
};

// What a change was opened on: the row's code, name and warehouse as the list
// showed them, and the initial-stock line seen then.
struct GoodsChange {
  qint64 code = 0;
  QString oldName;
  QString oldWarehouse;
  QString oldGroup;
  QString oldInitCount = QStringLiteral("0");
  QString oldTable = QStringLiteral("faktorl");  // old_faktorl_b_UI
  QString oldRowId = QStringLiteral("-3");  // old_mrowid_UI; -3: no initial-stock line
  // False when the stock was carried from an earlier fiscal year.
  bool initialStockEnabled = true;
  // The row's columns the dialog shows, as openGoodsChange read them: the
  // save refuses a row another user changed since (empty: not compared).
  QVariantList asRead;
};

struct GoodsSaveResult {
  bool saved = false;
  GoodsField focus = GoodsField::None;
  qint64 code = 0;  // the row saved
};

// What a save of goods items changes, as the change notifier tells it: the
// goods rows, the opening-stock invoice and its rows, and the day book; rows
// are added at the end. The saves below announce it after their commit.
Change goodsItemChange();

// Defines a new article in a warehouse: every check of the dialog, the
// duplicate questions, then the row, its journal row (book "انبار") and, for
// the administrator in the first fiscal year, its opening stock, in one
// transaction. Refusals show their message and save nothing.
GoodsSaveResult saveNewGoodsItem(const PostingContext& ctx, const GoodsItemForm& form);

// Changes the row `change.code`: needs the change-and-delete right; renames
// the article in its invoice rows; a changed initial stock moves the row's
// stock by the difference and rewrites the opening-stock line. A row another
// user changed or deleted since the dialog read it is refused with "changed
// by others", nothing written.
GoodsSaveResult saveChangedGoodsItem(const PostingContext& ctx, const GoodsItemForm& form, const GoodsChange& change);
// The change's writes, inside the caller's transaction, once the dialog's
// checks passed: the stored row locked and compared with `change.asRead`
// (ChangedByOthers when gone or changed), then the row, its invoice rows, the
// journal row and a changed initial stock (posted on the moment `tx` checks).
void writeGoodsItemChange(const PostingContext& ctx, BooksTransaction& tx, const GoodsItem& item, double initialStock,
                          const GoodsChange& change);

struct GoodsChangeOpening {
  GoodsItemForm form;
  GoodsChange change;
};
// Reads the row and its initial-stock line for a change. An earlier log entry
// of a missing line is removed first, so that this change may log it again.
// Nothing when the row is gone.
std::optional<GoodsChangeOpening> openGoodsChange(Database& db, qint64 code);

// The code a new item's dialog shows: the largest `cod` plus 1 (the row gets
// its real code from the database).
qint64 nextShownGoodsCode(Database& db);
// Names of the goods groups, sorted, without repeats.
QStringList goodsGroupNames(Database& db);

// The group a new article's dialog offers: the goods group of the last article
// saved on this computer, when it still exists and keeps stock; else the first
// group of a new database ("کالا") while it is the only one with stock; else
// none, so that an article is never a service without the user choosing so.
QString offeredGoodsGroup(const QStringList& groups);
void rememberGoodsGroup(const QString& group);

// Persian digits Latin, trimmed; quotes stay as typed.
QString cleanItemText(const QString& text);
// A warehouse name: cleanItemText, then hyphens become "_".
QString cleanWarehouseText(const QString& text);
// Scale barcodes (format 1) that start with 20, 25, 27 or 29 carry the weight
// after their 7th character: only the first 7 identify the article.
QString scaleBarcode(const QString& barcode, int format);

// Whether the row is one of the two that the goods windows may not create,
// rename, regroup or delete.
bool isReservedGoodsRow(qint64 code, const QString& name);

struct GoodsRef {
  qint64 code = 0;
  QString name;
  QString warehouse;
};
struct GoodsDeleteResult {
  bool asked = false;  // false: refused before the question, or No
  int deleted = 0;
  int refused = 0;
  bool cancelled = false;
};
// Deletes the chosen rows after one question, each in a transaction of its
// own; rows that are reserved, used by a live or archived invoice row, gone,
// or renamed or moved by another user since the list read them (the name
// and warehouse of the ref) are refused with their message. `step` runs after each row with the
// count done; false stops. Ends with the counts of deleted and refused rows.
GoodsDeleteResult deleteGoodsItems(const PostingContext& ctx, const QList<GoodsRef>& rows,
                                   const std::function<bool(int)>& step = {});
