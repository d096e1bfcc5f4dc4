#pragma once
// The consumables register: every movement of `amasraf` in a range of dates,
// gifts of receipts and movements entered directly, with its totals; and the
// delete of a movement entered directly, with its stock.

#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"

class Database;

// A range of dates, both ends included; none lists every movement.
struct ConsumablesRange {
  std::optional<QString> from;
  std::optional<QString> to;
};
// The range the register proposes: today less 40 days to today.
ConsumablesRange defaultConsumablesRange(const QString& today);

// "افزایش" for a count of 0 or more (taken from stock), "برگشتی" below.
QString consumableKindWord(double tedad);

struct ConsumableRegisterRow {
  qint64 mid = 0;
  QString tarikh;
  QString saat;
  qint64 kalaid = 0;
  QString kala;
  double tedad = 0;  // signed as stored
  QString vahed;
  double joz = 1;
  double ghymat = 0;
  QString sharh;
  QString gooroh;
  qint64 fid = 0;  // the receipt, 0 for a movement entered directly

  double count() const { return tedad < 0 ? -tedad : tedad; }
  QString kind() const { return consumableKindWord(tedad); }
  double total() const { return count() * ghymat; }
};
// The movements of the range in date and time order.
QList<ConsumableRegisterRow> readConsumablesRegister(Database& db, const ConsumablesRange& range);

// The register's totals over the same range, signed: returns subtract.
struct ConsumablesTotals {
  double count = 0;  // sum of tedad x joz
  double amount = 0;  // sum of tedad x ghymat
};
ConsumablesTotals consumablesTotals(Database& db, const ConsumablesRange& range);

enum class ConsumableDelete { Deleted, Gone, OfReceipt };
// Deletes a movement entered directly, in one transaction: the log of the
// deleted row, the row, a journal row of the goods book that carries the
// signed count in main units, and for an article that keeps stock the stock
// it moved put back (an increase gives its units back, a return takes them
// out again). A receipt's movement is refused (it goes with its receipt) and
// a movement already gone is told; both write nothing. Errors are raised
// after the rollback; the change is announced after the commit.
ConsumableDelete deleteConsumableRow(const PostingContext& ctx, qint64 mid);
