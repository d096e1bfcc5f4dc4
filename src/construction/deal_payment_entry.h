#pragma once
// The payment of a deal as the settlement window builds it: three amounts
// that each entry replaces, a list of cheque and transfer lines in the order
// they were added, and the remainder after each change. "حذف" acts on what
// was selected last: an amount box becomes 0, a line is removed.

#include <QList>

#include "construction/deal_settlement.h"

enum class PaymentSelection { None, Cash, NonCash, Discount, Line };

struct DealPaymentLine {
  bool cheque = true;  // else a transfer or an amount on another person's account
  formcheckh part;
  // An amount put on `person`'s account: the part shows "-" for the number,
  // date and account, "به حساب " + the person as the bank.
  bool toAccount = false;
  QString person;
};

class DealPaymentEntry {
 public:
  explicit DealPaymentEntry(double total = 0) : total_(total) {}

  double total() const { return total_; }
  void setTotal(double total) { total_ = total; }
  double cash() const { return cash_; }
  double nonCash() const { return nonCash_; }
  double discount() const { return discount_; }
  // Each replaces the amount it sets.
  void setCash(double amount) { cash_ = amount; }
  void setNonCash(double amount) { nonCash_ = amount; }
  void setDiscount(double amount) { discount_ = amount; }
  // Give the new line's row.
  int addCheque(const formcheckh& part);
  int addTransfer(const formcheckh& part);
  int addToAccount(const QString& person, double amount, const QString& sharh);
  const QList<DealPaymentLine>& lines() const { return lines_; }
  // "حذف": the selected amount becomes 0, or the line at `row` goes (a row
  // outside the list removes nothing); with nothing selected nothing changes.
  void remove(PaymentSelection selection, int row);

  DealPayment payment() const;
  double remainder() const { return payment().remainder(total_); }

 private:
  double total_ = 0;
  double cash_ = 0, nonCash_ = 0, discount_ = 0;
  QList<DealPaymentLine> lines_;
};

// A stored land deal's payment, to be changed: its amounts and its stored
// cheque and transfer lines.
DealPaymentEntry storedLandPayment(Database& db, const LandDeal& deal);
// The stored cheque and transfer lines of the deal `key` (`checkk.fakcode`),
// the amounts at 0.
DealPaymentEntry storedDealPayment(Database& db, qint64 key, double total);
// A stored deal of any member: its amounts and stored lines; materials and
// expenses bring back their amounts on other persons' accounts (live and
// archived rows) with the amount that was entered, whether the project paid
// or received.
DealPaymentEntry storedDealPayment(Database& db, const DealHeader& deal);
