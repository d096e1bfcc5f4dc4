/*
 * Reads one fiscal year's figures, turns them into display texts and lays the profit part out as a
 * printable report. makeProfitLossStatement runs its checks, then a ProfitCalculator and
 * yearBalances, and formats each number once into a ProfitLossStatement. profitLossReport works
 * from those texts alone, so paper and window show the same strings and printing needs no
 * database. The opening and closing totals of cheques, cash, banks, debits and credits are in the
 * statement but not in the report. The keys fiscalYears returns have the form
 * makeProfitLossStatement takes as its year.
 */
#include "reports/profit_loss.h"

#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "reports/profit_calc.h"
#include "reports/reports_texts.h"

QList<FiscalYearItem> fiscalYears(Database& db) {
  QList<FiscalYearItem> years;
  QSqlQuery q = db.query(QStringLiteral("SELECT aKey, yearName FROM NYYearInfo ORDER BY aKey"));
  while (q.next()) years << FiscalYearItem{QString::number(q.value(0).toLongLong()), q.value(1).toString()};
  return years;
}

// The negative checks run only for a year without a successor and are joined by ||, so the first
// that fails ends the run and the later ones stay silent.
std::optional<ProfitLossStatement> makeProfitLossStatement(Database& db, const QString& yearId,
                                                           const QString& yearName) {
  // A key of blanks counts as no year. Let through, it would reach the year tables as -1, the key
  // yearKey uses for a text that is no number.
  if (yearId.trimmed().isEmpty()) {
    showDlg(1, QString(), reptext::chooseYear());
    return std::nullopt;
  }
  // The last year's closing figures are the live balances: they must not be
  // negative (each check shows its own message).
  if (FiscalYearGuard::nextYearId(db, yearId) == QLatin1String("-1") &&
      (FiscalYearGuard::isNegInven(db) || FiscalYearGuard::isNegHolder(db) || FiscalYearGuard::isNegBank(db)))
    return std::nullopt;

  ProfitLossStatement s;
  s.title = reptext::profitLossTitle() + yearName;
  ProfitCalculator c(db, FiscalYearGuard::getStartDate(db, yearId), FiscalYearGuard::getEndDate(db, yearId), yearId);
  // Has to run before the getters: they only hand out stored figures, which are all 0 until then.
  c.calculate();
  s.initInven = formatAmount(c.getInitialInvenValue());
  s.finalInven = formatAmount(c.getFinalInvenValue());
  // Already a whole number, halves to even (2.5 gives 2, 3.5 gives 4); the return and purchase
  // sums reach formatAmount unrounded.
  s.sell = formatAmount(c.getTotalSell());
  s.sellReturn = formatAmount(c.getTotalSellReturn());
  s.buy = formatAmount(c.getTotalBuy());
  s.buyReturn = formatAmount(c.getTotalBuyReturn());
  s.sellServices = formatAmount(c.getTotalSellServices());
  s.sellReturnServices = formatAmount(c.getTotalSellReturnServices());
  s.buyServices = formatAmount(c.getTotalBuyServices());
  s.buyReturnServices = formatAmount(c.getTotalBuyReturnServices());
  s.discountGive = formatAmount(c.getTotalDiscountGive());
  s.discountGet = formatAmount(c.getTotalDiscountGet());
  s.expenses = formatAmount(c.getTotalExpenses());
  s.incomes = formatAmount(c.getTotalIncomes());
  s.taxGet = formatAmount(c.getTotalTaxGet());
  s.taxGive = formatAmount(c.getTotalTaxGive());
  // Worked out from the numbers, not from the texts above, and without the taxes. Sales 1000,
  // returns 100, purchases 600, their returns 50, opening stock 200, closing stock 300, expenses
  // 80 and incomes 30 give 900 - 550 - 200 + 300 - 80 + 30 = 400.
  s.profit = formatAmount(c.getProfit());

  const YearBalances b = yearBalances(db, yearId);
  s.checkInInit = formatAmount(b.checkInInit);
  s.checkInEnd = formatAmount(b.checkInEnd);
  s.checkOutInit = formatAmount(b.checkOutInit);
  s.checkOutEnd = formatAmount(b.checkOutEnd);
  s.cashInit = formatAmount(b.holderInit);
  s.cashEnd = formatAmount(b.holderEnd);
  s.bankInit = formatAmount(b.bankInit);
  s.bankEnd = formatAmount(b.bankEnd);
  s.debitInit = formatAmount(b.debitInit);
  s.debitEnd = formatAmount(b.debitEnd);
  s.creditInit = formatAmount(b.creditInit);
  s.creditEnd = formatAmount(b.creditEnd);
  return s;
}

// Nothing is put around the postal code word or after the phone word, so any spacing there has to
// come from those texts.
QString ownerAddressLine(const OwnerInfo& owner) {
  return owner.address + reptext::postalCodeWord() + owner.postalCode + QLatin1Char(' ') + reptext::phoneWord() +
         owner.phone;
}

namespace {

// A caption at the right and its value at the far end of the same line.
ReportText figureLine(const QString& caption, const QString& value) {
  ReportText t = ReportText::leading(caption);
  t.endText = value;
  return t;
}

}  // namespace

ReportSpec profitLossReport(const ProfitLossStatement& s, const std::optional<OwnerInfo>& owner) {
  ReportSpec spec;
  spec.header << ReportText::centred(s.title, 4, true);
  // The owner's block, framed.
  const OwnerInfo o = owner.value_or(OwnerInfo{});
  ReportText who = figureLine(reptext::ownerName() + QLatin1Char(' ') + o.name,
                              reptext::ownerNationalCode() + QLatin1Char(' ') + o.nationalCode);
  who.framed = true;
  spec.header << who;
  // Without an owner only the caption prints; ownerAddressLine would still add the postal code and
  // phone words with nothing behind them.
  ReportText where = ReportText::leading(reptext::ownerAddress() + QLatin1Char(' ') + (owner ? ownerAddressLine(o) : QString()));
  where.framed = true;
  spec.header << where;
  spec.header << ReportText::leading(QString());
  // The order of the pairs is the order on paper.
  const QList<QPair<QString, QString>> lines = {
      {reptext::prnInitInven(), s.initInven},
      {reptext::prnSellArticle(), s.sell},
      {reptext::prnSellService(), s.sellServices},
      {reptext::prnRetSellArticle(), s.sellReturn},
      {reptext::prnRetSellService(), s.sellReturnServices},
      {reptext::prnBuyArticle(), s.buy},
      {reptext::prnBuyService(), s.buyServices},
      {reptext::prnRetBuyArticle(), s.buyReturn},
      {reptext::prnRetBuyService(), s.buyReturnServices},
      {reptext::prnSellDiscount(), s.discountGive},
      {reptext::prnExpenses(), s.expenses},
      {reptext::prnBuyDiscount(), s.discountGet},
      {reptext::prnIncomes(), s.incomes},
      {reptext::prnTaxIn(), s.taxGet},
      {reptext::prnTaxOut(), s.taxGive},
      {reptext::prnInvenFinal(), s.finalInven},
  };
  for (const auto& [caption, value] : lines) spec.header << figureLine(caption, value);
  ReportText profit = figureLine(reptext::prnProfit(), s.profit);
  profit.bold = true;
  profit.framed = true;
  spec.header << profit;
  spec.footer << ReportText::leading(QString()) << ReportText::leading(reptext::prnSeal(), 0, true);
  spec.pageNumbers = false;
  return spec;
}

PrintSettings profitLossPrintSettings(PrintSettings settings) {
  // Tenths of a millimetre: 2100 by 2970 is 210 by 297 mm. The settings come by value, so the
  // caller's own copy keeps its paper.
  settings.customPaperWidth = 2100;
  settings.customPaperLength = 2970;
  settings.customPaperOrientation = QPageLayout::Portrait;
  return settings;
}
