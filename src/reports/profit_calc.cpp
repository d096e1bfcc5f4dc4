#include "reports/profit_calc.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <optional>

#include "books/fiscal_year.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"

namespace {

// A year key as the number the tables hold; a text that is none matches no row.
QVariant yearKey(const QString& yearId) {
  bool ok = false;
  const qint64 key = yearId.trimmed().toLongLong(&ok);
  return ok ? QVariant(key) : QVariant(qint64(-1));
}


double sumOf(Database& db, const QString& sql, const QVariantList& values = {}) {
  return amountOf(db.scalar(sql, values));
}

// The snapshot column of a closed year's `NYOldTotals` row; nothing when the
// year has no row. The column is one of the table's own names, never typed.
std::optional<double> oldTotal(Database& db, const QString& yearId, const char* column) {
  QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM NYOldTotals WHERE yearId = ? ORDER BY aKey")
                             .arg(QLatin1String(column)),
                         {yearKey(yearId)});
  if (!q.next()) return std::nullopt;
  return amountOf(q.value(0));
}

bool hasRows(Database& db, const char* table, const QString& yearId) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE yearId = ?").arg(QLatin1String(table)),
                   {yearKey(yearId)})
             .toLongLong() > 0;
}

double yearAmounts(Database& db, const char* table, const QString& yearId) {
  return sumOf(db, QStringLiteral("SELECT sum(amount) FROM %1 WHERE yearId = ?").arg(QLatin1String(table)),
               {yearKey(yearId)});
}

// What a closed year ended with: the next year's opening rows of the banks
// (or cash boxes) the closed year had. A bank opened during the next year gets
// an opening row of that year only when the next year is closed in its turn;
// the year before never had it.
double carriedAmounts(Database& db, const char* table, const char* idColumn, const QString& yearId,
                      const QString& nextYearId) {
  return sumOf(db,
               QStringLiteral("SELECT sum(amount) FROM %1 WHERE yearId = ? AND %2 IN "
                              "(SELECT %2 FROM %1 WHERE yearId = ?)")
                   .arg(QLatin1String(table), QLatin1String(idColumn)),
               {yearKey(nextYearId), yearKey(yearId)});
}

// The stock value a year starts with, as the new-year process stored it.
double storedStock(Database& db, const QString& yearId) {
  return roundHalfEven(
      sumOf(db, QStringLiteral("SELECT sum(theCount * avgBuyPrice) FROM NYInvenVal WHERE yearId = ?"), {yearKey(yearId)}));
}

// Expenses (or incomes) of the period, live and archived: the discounts of
// kind "تخفیف" apart; row discounts in neither.
struct ExpenseSums {
  double others = 0;
  double discounts = 0;
};

ExpenseSums expenseSums(Database& db, const QString& pardar, const QString& date1, const QString& date2) {
  ExpenseSums s;
  for (const char* table : {"hazineh", "bhazineh"}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT sum(CASE WHEN kind = ? THEN mablagh ELSE 0 END), "
                                          "sum(CASE WHEN COALESCE(kind, '') NOT IN (?, ?) THEN mablagh ELSE 0 END) "
                                          "FROM %1 WHERE pardar = ? AND tarikh >= ? AND tarikh < ?")
                               .arg(QLatin1String(table)),
                           {words::expenseDiscount(), words::expenseDiscount(), words::expenseRowDiscount(), pardar,
                            date1, date2});
    if (!q.next()) continue;
    s.discounts += amountOf(q.value(0));
    s.others += amountOf(q.value(1));
  }
  return s;
}

}  // namespace

// ---------------------------------------------------------------- calculator

ProfitCalculator::ProfitCalculator(Database& db, const QString& date1, const QString& date2, const QString& yearId)
    : db_(db), date1_(date1), date2_(date2), yearId_(yearId.trimmed()), activeYearId_(FiscalYearGuard::getActiveYearId(db)) {}

void ProfitCalculator::calculate() {
  // Every figure starts again, so a second run gives the same statement.
  f_ = ProfitFigures{};
  invoiceSums_.clear();
  if (!closedYear()) readInvoiceSums();
  sales();
  salesReturns();
  purchases();
  purchaseReturns();
  openingStock();
  closingStock();
  expenses();
  incomes();
}

void ProfitCalculator::readInvoiceSums() {
  // A row's amount: its price of the kind (sales returns are valued at their
  // own price column `ghymat`, the others at `ghymat_2`) times its quantity,
  // less its discount. Services are the rows of the two groups without stock;
  // a row without a group counts as goods. The opening-stock invoices are no
  // purchases.
  const QString amount = QStringLiteral("(CASE WHEN kind = ? THEN ghymat ELSE ghymat_2 END) * tedad - rowDiscount");
  const QString service = QStringLiteral("gooroh IN (?, ?)");
  const QString sql =
      QStringLiteral(
          "SELECT kind, sum(CASE WHEN %2 THEN 0 ELSE %1 END), sum(CASE WHEN %2 THEN 0 ELSE VATVal END), "
          "sum(CASE WHEN %2 THEN %1 ELSE 0 END), sum(CASE WHEN %2 THEN VATVal ELSE 0 END) "
          "FROM faktorl WHERE kind IN (?, ?, ?, ?) AND tarikh >= ? AND tarikh < ? "
          "AND NOT (kind = ? AND COALESCE(esm, '') IN (?, ?)) GROUP BY kind")
          .arg(amount, service);
  const QVariantList groups{words::goodsServices(), words::goodsIncome()};
  const QVariantList priced{words::goodsServices(), words::goodsIncome(), words::invoiceSalesReturn()};
  QVariantList values;
  values << priced << groups << priced << groups;
  values << words::invoiceSale() << words::invoiceSalesReturn() << words::invoicePurchase()
         << words::invoicePurchaseReturn() << date1_ << date2_;
  values << words::invoicePurchase() << words::personOpeningStock() << words::personNewFiscalYear();
  QSqlQuery q = db_.query(sql, values);
  while (q.next()) {
    KindSums& k = invoiceSums_[q.value(0).toString()];
    k.goods = amountOf(q.value(1));
    k.goodsVat = amountOf(q.value(2));
    k.services = amountOf(q.value(3));
    k.servicesVat = amountOf(q.value(4));
  }
}

double ProfitCalculator::snapshot(const char* column) const {
  return oldTotal(db_, yearId_, column).value_or(0.0);
}

void ProfitCalculator::sales() {
  if (closedYear()) {
    f_.vatGet += snapshot("get_vat");
    f_.muniGet += snapshot("get_muni");
    f_.sellServices = snapshot("sell_khadamat");
    f_.totalSell = snapshot("sell");
    return;
  }
  const KindSums s = kindSums(words::invoiceSale());
  f_.totalSell = s.goods;
  f_.sellServices = s.services;
  f_.vatGet += s.goodsVat + s.servicesVat;
}

void ProfitCalculator::salesReturns() {
  if (closedYear()) {
    f_.sellReturnServices = snapshot("retSell_khadamat");
    f_.totalSellReturn = snapshot("retSell");
    return;
  }
  // Sales returns are valued at the rows' own price column `ghymat`.
  const KindSums s = kindSums(words::invoiceSalesReturn());
  f_.totalSellReturn = s.goods;
  f_.sellReturnServices = s.services;
  f_.vatGet -= s.goodsVat + s.servicesVat;
}

void ProfitCalculator::purchases() {
  if (closedYear()) {
    f_.vatGive += snapshot("give_vat");
    f_.muniGive += snapshot("give_muni");
    f_.buyServices = snapshot("buy_khadamat");
    f_.totalBuy = snapshot("buy");
    return;
  }
  const KindSums s = kindSums(words::invoicePurchase());
  f_.totalBuy = s.goods;
  f_.buyServices = s.services;
  f_.vatGive += s.goodsVat + s.servicesVat;
}

void ProfitCalculator::purchaseReturns() {
  if (closedYear()) {
    f_.buyReturnServices = snapshot("retBuy_khadamat");
    f_.totalBuyReturn = snapshot("retBuy");
    return;
  }
  const KindSums s = kindSums(words::invoicePurchaseReturn());
  f_.totalBuyReturn = s.goods;
  f_.buyReturnServices = s.services;
  f_.vatGive -= s.goodsVat + s.servicesVat;
}

void ProfitCalculator::openingStock() {
  double invoices = 0;
  if (FiscalYearGuard::isActive(db_, yearId_))
    for (const char* table : {"faktorl", "bfaktorl"})
      invoices += sumOf(db_, QStringLiteral("SELECT sum(tedad * ghymat) FROM %1 WHERE esm = ?").arg(QLatin1String(table)),
                        {words::personOpeningStock()});
  f_.initialInvenValue = roundHalfEven(invoices + storedStock(db_, yearId_));
}

void ProfitCalculator::closingStock() {
  if (!FiscalYearGuard::isActive(db_, yearId_)) {
    // A closed year ends with the stock the next year starts with, which the
    // switch carried by the same definition the active year is valued by.
    f_.finalInvenValue = storedStock(db_, FiscalYearGuard::nextYearId(db_, yearId_));
    return;
  }
  f_.finalInvenValue = yearEndStockValue(db_);
}

void ProfitCalculator::expenses() {
  if (closedYear()) {
    f_.totalDiscountGive = snapshot("discount_give");
    f_.totalExpenses = snapshot("expense");
    return;
  }
  const ExpenseSums s = expenseSums(db_, words::paid(), date1_, date2_);
  f_.totalExpenses = s.others;
  f_.totalDiscountGive = s.discounts;
}

void ProfitCalculator::incomes() {
  if (closedYear()) {
    f_.totalDiscountGet = snapshot("discount_get");
    f_.totalIncomes = snapshot("income");
    return;
  }
  const ExpenseSums s = expenseSums(db_, words::received(), date1_, date2_);
  f_.totalIncomes = s.others;
  f_.totalDiscountGet = s.discounts;
}

double ProfitCalculator::getTotalSell() const { return roundHalfEven(f_.totalSell); }
double ProfitCalculator::getTotalTaxGet() const { return roundHalfEven(f_.vatGet + f_.muniGet); }
double ProfitCalculator::getTotalTaxGive() const { return roundHalfEven(f_.vatGive + f_.muniGive); }

double ProfitCalculator::baseResult() const {
  const double sg = getTotalSell() + f_.sellServices;
  const double sr = f_.totalSellReturn + f_.sellReturnServices;
  const double bg = f_.totalBuy + f_.buyServices;
  const double br = f_.totalBuyReturn + f_.buyReturnServices;
  return sg - sr - (bg - br) - f_.initialInvenValue + f_.finalInvenValue;
}

double ProfitCalculator::getProfit() const {
  return baseResult() - (f_.totalExpenses + f_.totalDiscountGive) + (f_.totalIncomes + f_.totalDiscountGet);
}

double ProfitCalculator::getRawProfit() const { return baseResult() + f_.totalIncomes; }

// ---------------------------------------------------------------- year totals

namespace {

// A figure of the year's own snapshot when it has one, else the live value.
double initFigure(Database& db, const QString& yearId, const char* column, const std::function<double()>& live) {
  if (const std::optional<double> v = oldTotal(db, yearId, column)) return *v;
  return live();
}

// A figure of the next year's snapshot when it has one, else the live value.
double endFigure(Database& db, const QString& yearId, const char* column, const std::function<double()>& live) {
  const QString next = FiscalYearGuard::nextYearId(db, yearId);
  if (next != QLatin1String("-1"))
    if (const std::optional<double> v = oldTotal(db, next, column)) return *v;
  return live();
}

double openChequesOfCapital(Database& db, const QString& kind) {
  return sumOf(db,
               QStringLiteral("SELECT sum(mablaghch) FROM checkk WHERE ashkhas_table = ? AND status <> ? AND kind = ?"),
               {words::ledgerCapital(), words::chequeTransfer(), kind});
}

double chequesNotPassed(Database& db, const QString& kind) {
  return sumOf(db, QStringLiteral("SELECT sum(mablaghch) FROM checkk WHERE status = ? AND kind = ?"),
               {words::chequeNotPassed(), kind});
}

// The carried-forward balances of the person ledgers, live and archived.
double carriedBalances(Database& db, bool debtors) {
  double total = 0;
  for (const char* table : {"ashkhas", "bashkhas"})
    total += sumOf(db,
                   QStringLiteral("SELECT sum(mondehf) FROM %1 WHERE mondehf %2 0 AND sharh %3")
                       .arg(QLatin1String(table), debtors ? QStringLiteral(">") : QStringLiteral("<"),
                            db.dialect().like()),
                   {likePattern(words::openingBalanceLedgerMark())});
  return total;
}

}  // namespace

namespace YearTotals {

double bankInit(Database& db, const QString& yearId) {
  if (hasRows(db, "NYBanks", yearId)) return yearAmounts(db, "NYBanks", yearId);
  return sumOf(db, QStringLiteral("SELECT sum(initBalance) FROM bank"));
}

double bankEnd(Database& db, const QString& yearId) {
  const QString next = FiscalYearGuard::nextYearId(db, yearId);
  if (next != QLatin1String("-1")) return carriedAmounts(db, "NYBanks", "bankId", yearId, next);
  return sumOf(db, QStringLiteral("SELECT sum(moojodi) FROM bank"));
}

double holderInit(Database& db, const QString& yearId) {
  if (hasRows(db, "NYCashHolders", yearId)) return yearAmounts(db, "NYCashHolders", yearId);
  return sumOf(db, QStringLiteral("SELECT sum(initBalance) FROM asandooghs"));
}

double holderEnd(Database& db, const QString& yearId) {
  const QString next = FiscalYearGuard::nextYearId(db, yearId);
  if (next != QLatin1String("-1")) return carriedAmounts(db, "NYCashHolders", "holderId", yearId, next);
  return sumOf(db, QStringLiteral("SELECT sum(sanMj) FROM asandooghs"));
}

double checkInInit(Database& db, const QString& yearId) {
  return initFigure(db, yearId, "checkIn_init", [&] { return openChequesOfCapital(db, words::received()); });
}

double checkInEnd(Database& db, const QString& yearId) {
  return endFigure(db, yearId, "checkIn_init", [&] { return chequesNotPassed(db, words::received()); });
}

double checkOutInit(Database& db, const QString& yearId) {
  return initFigure(db, yearId, "checkOut_init", [&] { return openChequesOfCapital(db, words::paid()); });
}

double checkOutEnd(Database& db, const QString& yearId) {
  return endFigure(db, yearId, "checkOut_init", [&] { return chequesNotPassed(db, words::paid()); });
}

double debitInit(Database& db, const QString& yearId) {
  return initFigure(db, yearId, "debit_init", [&] { return carriedBalances(db, true); });
}

double debitEnd(Database& db, const QString& yearId) {
  return endFigure(db, yearId, "debit_init",
                   [&] { return sumOf(db, QStringLiteral("SELECT sum(mondeh) FROM mashkhas WHERE mondeh > 0")); });
}

double creditInit(Database& db, const QString& yearId) {
  return initFigure(db, yearId, "credit_init", [&] { return -carriedBalances(db, false); });
}

double creditEnd(Database& db, const QString& yearId) {
  return endFigure(db, yearId, "credit_init",
                   [&] { return -sumOf(db, QStringLiteral("SELECT sum(mondeh) FROM mashkhas WHERE mondeh < 0")); });
}

}  // namespace YearTotals

YearBalances yearBalances(Database& db, const QString& yearId) {
  YearBalances b;
  b.bankInit = YearTotals::bankInit(db, yearId);
  b.bankEnd = YearTotals::bankEnd(db, yearId);
  b.holderInit = YearTotals::holderInit(db, yearId);
  b.holderEnd = YearTotals::holderEnd(db, yearId);
  b.checkInInit = YearTotals::checkInInit(db, yearId);
  b.checkInEnd = YearTotals::checkInEnd(db, yearId);
  b.checkOutInit = YearTotals::checkOutInit(db, yearId);
  b.checkOutEnd = YearTotals::checkOutEnd(db, yearId);
  b.debitInit = YearTotals::debitInit(db, yearId);
  b.debitEnd = YearTotals::debitEnd(db, yearId);
  b.creditInit = YearTotals::creditInit(db, yearId);
  b.creditEnd = YearTotals::creditEnd(db, yearId);
  return b;
}

double amountOf(const QVariant& v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }
