#pragma once
// Land deals (`uzamin`): a project buys a piece of land from a person or
// sells land to one; the size times the price per unit of measure is the
// deal's total. The deal row is written only by its settlement
// (deal_settlement.h) and removed by its reversal (deal_reversal.h).

#include <QList>
#include <QString>
#include <optional>

#include "construction/deal_members.h"

class Database;
class PostingMoment;
class TableWriter;

struct LandDeal : DealRecord {
  qint64 fakcode = 0;  // 0 while new
  QString kind;  // "خرید" or "فروش"
  qint64 faknum = 0;
  QString esmcode;  // the person's name
  double price = 0;
  QString vahed;
  double sizew = 0;
  double sizel = 1;  // always 1: the total is size times price
  QString tozihat;

  double total() const { return price * sizel * sizew; }
  DealDirection direction() const { return landDirection(kind); }
  // The deal as its settlement and reversal read it.
  DealHeader header() const;
};

std::optional<LandDeal> readLandDeal(Database& db, qint64 fakcode);
// Writes the deal's row through the save's writer, inserted when new,
// updated on a change; its entry moment is `at`, as the save checked it.
void writeLandRow(TableWriter& w, const LandDeal& deal, const PostingMoment& at, bool change);

// The persons a deal window offers, by name, with their balances and codes.
struct DealPersonChoice {
  QString esm;
  double mondeh = 0;
  qint64 code = -1;
};
QList<DealPersonChoice> dealPersonChoices(Database& db);
