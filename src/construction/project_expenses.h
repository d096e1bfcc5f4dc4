#pragma once
// Project expenses and receipts (`uhazineh`): money a project pays to a
// person for a named expense, or receives from one. The amount is a quantity
// in a unit of measure times a price per unit, or one lump sum (stored with
// quantity 1, no unit and the whole amount as the price). Keys come from the
// expense keys, so they are negative. The row is written only by its
// settlement and removed by its reversal (deal_reversal.h).

#include <QString>
#include <optional>

#include "construction/deal_settlement.h"

class Database;

struct ProjectExpense : DealRecord {
  qint64 scode = 0;  // 0 while new
  QString name;  // the expense's name
  QString pardar;  // "پرداختی" (an expense) or "دریافتی" (a receipt)
  QString esm;
  double num = 0;
  QString vahed;  // empty for a lump sum
  double price = 0;  // per unit, or the whole amount
  double s_ize = 1;  // 1 for a lump sum
  QString tozihat;
  QString bakhsh;

  bool lumpSum() const { return vahed.isEmpty(); }
  double total() const { return price * s_ize; }
  DealHeader header() const;
};

std::optional<ProjectExpense> readProjectExpense(Database& db, qint64 scode);

struct ProjectExpenseSave {
  ProjectExpense expense;  // the stored key and entry date-time count only on a change
  DealPayment payment;
  QString projectName;
  bool change = false;
};

// The settlement's save of an expense or receipt (settleDeal with this
// member): a remainder is saved on any name; on a name that is no defined
// person it stands only in the day book.
DealSaveResult settleProjectExpense(const PostingContext& ctx, const ProjectExpenseSave& request,
                                    const QString& caption);
