#include "construction/profit_sheet.h"

#include "foundation/text/values.h"

ReportSpec profitSheetReport(const QString& firstTitle, const QString& secondTitle, const ProjectProfit& p,
                             const QList<ProfitShare>& shares) {
  ReportSpec spec;
  if (!firstTitle.trimmed().isEmpty()) spec.header << ReportText::centred(firstTitle.trimmed(), 1, true);
  spec.header << ReportText::centred(secondTitle, 2, true);
  auto line = [](const QString& caption, double amount) {
    return caption + QStringLiteral(": ") + formatAmount(amount);
  };
  const QStringList costs{line(QStringLiteral("خريد زمين"), p.landBought), line(QStringLiteral("هزينه"), p.expenses),
                          line(QStringLiteral("خريد و مرجوعي از مصالح"), p.materialsBought),
                          line(QStringLiteral("خريد واحد"), p.unitsBought),
                          line(QStringLiteral("افزايش مصالح"), p.materialsIn), line(QStringLiteral("جمع"), p.costs())};
  const QStringList income{line(QStringLiteral("فروش زمين"), p.landSold),
                           line(QStringLiteral("فروش و مرجوعي به مصالح"), p.materialsSold),
                           line(QStringLiteral("فروش واحد"), p.unitsSold),
                           line(QStringLiteral("كاهش مصالح"), p.materialsOut), line(QStringLiteral("جمع"), p.income())};
  ReportText c = ReportText::leading(costs.join(QLatin1Char('\n')));
  c.framed = true;
  ReportText i = ReportText::leading(income.join(QLatin1Char('\n')));
  i.framed = true;
  spec.header << c << i
              << ReportText::leading(QStringLiteral("سود كل:") + QLatin1Char(' ') + formatAmount(p.profit()), 1, true);
  spec.columns = {ReportColumn{QStringLiteral("نام شريك"), 220}, ReportColumn{QStringLiteral("درصد شراكت"), 90, true},
                  ReportColumn{QStringLiteral("سود"), 140, true, 0, true}};
  for (const ProfitShare& s : shares) spec.rows << QStringList{s.esm, shortestDecimal(s.darsad), formatAmount(s.sood)};
  spec.sumCaption = QStringLiteral("سود كل:");
  return spec;
}
