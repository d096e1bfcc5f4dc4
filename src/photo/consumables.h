#pragma once
// Consumables: warehouse goods a studio uses itself, taken out of stock into
// the consumables register `amasraf`, or returned from it. One movement is one
// `amasraf` row, one journal row and the stock change, in one transaction.

#include <QString>

class Database;
struct PostingContext;

enum class ConsumableDirection {
  Take,  // from stock into the register: stock goes down
  Return,  // from the register back to stock: stock goes up
};

// What the pick dialog gives.
struct ConsumableMove {
  ConsumableDirection direction = ConsumableDirection::Take;
  QString date;  // the dialog's date
  qint64 cod = 0;  // the article
  double quantity = 0;  // as typed, in the chosen unit
  QString unit;  // the unit's text
  double factor = 1;  // main units in one chosen unit; 1 for the main unit
  QString price;  // as typed
  QString description;
};

// The units of an article the pick dialog offers: the main unit, and the
// second unit with its factor when the article has one.
struct ConsumableUnits {
  QString main;
  QString second;
  double factor = 1;  // main units in one second unit
};
// Raises AppError with the not-found text when the article is gone.
ConsumableUnits consumableUnits(Database& db, qint64 cod);

// The value the pick dialog shows once its unit changes from the main to the
// second unit (`toSecond`, times the factor) or back (divided by it): the
// article's buy price (`ghymat`, of one main unit) is what it offers first.
// Without decimals it is rounded to a whole number, ties to even.
double consumablePriceInUnit(double shown, double factor, bool toSecond, bool decimalsAllowed);

// The journal text of a movement of the article `kala`.
QString consumableJournalText(ConsumableDirection direction, double mainUnits, const QString& kala);

// Records the movement. Taking an article of a stock-keeping group below zero
// asks first; No stores nothing. The article must still exist. Failures are
// shown (after the rollback) and give false; success is told after the commit,
// and the goods lists are refreshed in every case.
bool moveConsumables(const PostingContext& ctx, const ConsumableMove& move);
