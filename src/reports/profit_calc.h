#pragma once
// The figures of a fiscal year's profit-and-loss statement and the year's
// opening ("init") and closing ("end") totals.
//
// ProfitCalculator sums, over a period of one fiscal year, the sales, returns
// and purchases of goods and of services, the opening and closing stock
// values, the expenses, incomes and discounts, and the VAT and levy received
// and paid, and combines them into the profit. A closed year (not the active
// one) reads the snapshot the new-year process stored (`NYOldTotals`,
// `NYInvenVal`, `NYBanks`, `NYCashHolders`), because the live tables then hold
// later years' data; the active year reads the live tables.
//
// Everything runs on the connection given, inside the caller's transaction
// when there is one (the new-year process stores a closing year's figures
// through these functions); nothing here writes or shows a message.
//
// Periods are half-open: from the year's start up to, not including, the next
// year's start, for invoices as for expenses.

#include <QHash>
#include <QVariant>
#include <QString>

class Database;

// Services are the rows of these two goods groups; goods are all others.
// A sum over no rows counts 0.
struct ProfitFigures {
  double totalSell = 0;  // goods, unrounded (getTotalSell rounds it)
  double totalSellReturn = 0;
  double totalBuy = 0;
  double totalBuyReturn = 0;
  double initialInvenValue = 0;
  double finalInvenValue = 0;
  double totalExpenses = 0;
  double totalDiscountGive = 0;
  double totalIncomes = 0;
  double totalDiscountGet = 0;
  double vatGet = 0;
  double muniGet = 0;
  double vatGive = 0;
  double muniGive = 0;
  double sellServices = 0;
  double sellReturnServices = 0;
  double buyServices = 0;
  double buyReturnServices = 0;
};

class ProfitCalculator {
 public:
  // `date1` and `date2`: the period's bounds as date-time texts; `yearId` the
  // fiscal year's key. The active year's key is read here.
  ProfitCalculator(Database& db, const QString& date1, const QString& date2, const QString& yearId);

  // Computes every figure. Running it again gives the same figures.
  void calculate();

  const ProfitFigures& figures() const { return f_; }
  bool closedYear() const { return yearId_ != activeYearId_; }

  // Sales of goods rounded to a whole number, halves to even.
  double getTotalSell() const;
  double getTotalSellReturn() const { return f_.totalSellReturn; }
  double getTotalBuy() const { return f_.totalBuy; }
  double getTotalBuyReturn() const { return f_.totalBuyReturn; }
  double getInitialInvenValue() const { return f_.initialInvenValue; }
  double getFinalInvenValue() const { return f_.finalInvenValue; }
  double getTotalExpenses() const { return f_.totalExpenses; }
  double getTotalIncomes() const { return f_.totalIncomes; }
  double getTotalDiscountGive() const { return f_.totalDiscountGive; }
  double getTotalDiscountGet() const { return f_.totalDiscountGet; }
  double getTotalSellServices() const { return f_.sellServices; }
  double getTotalSellReturnServices() const { return f_.sellReturnServices; }
  double getTotalBuyServices() const { return f_.buyServices; }
  double getTotalBuyReturnServices() const { return f_.buyReturnServices; }
  double getVatGet() const { return f_.vatGet; }
  double getVatGive() const { return f_.vatGive; }
  double getMuniGet() const { return f_.muniGet; }
  double getMuniGive() const { return f_.muniGive; }
  // VAT and levy together, rounded halves to even.
  double getTotalTaxGet() const;
  double getTotalTaxGive() const;

  // Sales less returns, less purchases net of their returns, less the opening
  // stock plus the closing stock, less expenses and discounts given, plus
  // incomes and discounts received.
  double getProfit() const;
  // The same without expenses and discounts (incomes still added).
  double getRawProfit() const;

 private:
  void sales();
  void salesReturns();
  void purchases();
  void purchaseReturns();
  void openingStock();
  void closingStock();
  void expenses();
  void incomes();
  double snapshot(const char* column) const;
  double baseResult() const;

  // The period's invoice rows of one kind, goods and services apart.
  struct KindSums {
    double goods = 0;
    double goodsVat = 0;
    double services = 0;
    double servicesVat = 0;
  };
  // Read for every kind in one pass over the rows, before the steps.
  void readInvoiceSums();
  KindSums kindSums(const QString& kind) const { return invoiceSums_.value(kind); }
  QHash<QString, KindSums> invoiceSums_;

  Database& db_;
  QString date1_;
  QString date2_;
  QString yearId_;
  QString activeYearId_;
  ProfitFigures f_;
};

// The opening and closing totals of a year: the "init" figures are the values
// at the year's start (its snapshot when the new-year process stored one,
// else the live opening values); the "end" figures are the next year's
// snapshot, or the live balances for the last year.
namespace YearTotals {
double bankInit(Database& db, const QString& yearId);
double bankEnd(Database& db, const QString& yearId);
double holderInit(Database& db, const QString& yearId);
double holderEnd(Database& db, const QString& yearId);
double checkInInit(Database& db, const QString& yearId);
double checkInEnd(Database& db, const QString& yearId);
double checkOutInit(Database& db, const QString& yearId);
double checkOutEnd(Database& db, const QString& yearId);
// Live: the carried-forward balances of the person ledgers, live and
// archived added together.
double debitInit(Database& db, const QString& yearId);
double debitEnd(Database& db, const QString& yearId);
double creditInit(Database& db, const QString& yearId);
double creditEnd(Database& db, const QString& yearId);
}  // namespace YearTotals

// The twelve totals of a year at once.
struct YearBalances {
  double bankInit = 0, bankEnd = 0;
  double holderInit = 0, holderEnd = 0;
  double checkInInit = 0, checkInEnd = 0;
  double checkOutInit = 0, checkOutEnd = 0;
  double debitInit = 0, debitEnd = 0;
  double creditInit = 0, creditEnd = 0;
};
YearBalances yearBalances(Database& db, const QString& yearId);

// A sum read from the books: 0 for an empty one (NULL).
double amountOf(const QVariant& v);
