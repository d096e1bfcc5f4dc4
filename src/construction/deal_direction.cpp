/*
 * Turns a deal's stored kind or direction word into the paid flag that its signs and words follow
 * from; a word that matches none of those tested counts as received.
 */
#include "construction/deal_direction.h"

#include "books/stored_words.h"

QString DealDirection::word() const { return paid ? words::paid() : words::received(); }

QString DealDirection::opposite() const { return paid ? words::received() : words::paid(); }

DealDirection landDirection(const QString& kind) { return DealDirection{kind == words::invoicePurchase()}; }

DealDirection materialsDirection(const QString& kind) {
  return DealDirection{kind == words::invoicePurchase() || kind == words::invoiceSalesReturn()};
}

DealDirection expenseDirection(const QString& pardar) { return DealDirection{pardar == words::paid()}; }
