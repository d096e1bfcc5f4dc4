#pragma once
// The direction of a construction deal's money and the signs that follow
// from it. A deal is either paid by the business (land and unit purchases,
// materials bought or taken back from a customer, expenses) or received by it.

#include <QString>

struct DealDirection {
  bool paid = true;

  // "پرداختی" or "دریافتی": the deal's own direction word.
  QString word() const;
  // The other of the two words.
  QString opposite() const;
  // The sign of every payment posting and of the remainder on the person
  // (-1 paid, +1 received).
  double sign() const { return paid ? -1 : 1; }
  // The sign of the deal's own journal row.
  double documentSign() const { return -sign(); }
};

// Land and unit invoices: "خرید" is paid, every other kind received.
DealDirection landDirection(const QString& kind);
// Materials: "خرید" and "مرجوعی از" are paid, every other kind received.
DealDirection materialsDirection(const QString& kind);
// Expenses: `pardar` "پرداختی" is paid.
DealDirection expenseDirection(const QString& pardar);
