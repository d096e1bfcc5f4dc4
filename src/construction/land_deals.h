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

struct LandDeal {
  qint64 fakcode = 0;  // 0 while new
  qint64 pid = 0;
  QString kind;  // "خرید" or "فروش"
  qint64 faknum = 0;
  QString esmcode;  // the person's name
  qint64 code = -1;  // the person's code; -1 when the name is no defined person
  QString tarikh;  // the deal's date
  QString tarikhv;  // entry date-time
  double naghd = 0;
  double gn = 0;
  double takhfif = 0;
  double mondeh = 0;
  double price = 0;
  QString vahed;
  double sizew = 0;
  double sizel = 1;  // always 1: the total is size times price
  QString tozihat;

  double total() const { return price * sizel * sizew; }
  DealDirection direction() const { return landDirection(kind); }
  // kind + " زمین"
  QString subject() const;
  // The deal as its settlement and reversal read it.
  DealHeader header() const;
};

std::optional<LandDeal> readLandDeal(Database& db, qint64 fakcode);

// The descriptions of a land deal's postings (P the project's name).
// The deal's journal row: S-T-سند N-پروژه P-E.
QString landDocumentText(const LandDeal& deal, const QString& projectName);
// The person's ledger row: S-سند N-پروژه P.
QString landLedgerText(const LandDeal& deal, const QString& projectName);
// The lead of the remainder, cash, non-cash and discount rows: S-E.
QString landPartText(const LandDeal& deal);
// The description a cheque or transfer line of the deal starts with.
QString landLineText(const LandDeal& deal, const QString& projectName);

// The persons a deal window offers, by name, with their balances and codes.
struct DealPersonChoice {
  QString esm;
  double mondeh = 0;
  qint64 code = -1;
};
QList<DealPersonChoice> dealPersonChoices(Database& db);
