/*
 * Lays a project's profit out as a report: the titles and the captioned amounts go into the
 * header, and the partners' shares form the table below them. The figures come ready from the
 * ProjectProfit and the list of shares, and here they are just put in order and formatted.
 */
#include "construction/profit_sheet.h"

#include "foundation/text/values.h"

ReportSpec profitSheetReport(const QString& firstTitle, const QString& secondTitle, const ProjectProfit& p,
                             const QList<ProfitShare>& shares) {
  ReportSpec spec;
  // A blank first title leaves no empty line, while the second title is added even when it is
  // empty.
  if (!firstTitle.trimmed().isEmpty()) spec.header << ReportText::centred(firstTitle.trimmed(), 1, true);
  spec.header << ReportText::centred(secondTitle, 2, true);
  // Each amount at the far end of its caption's line.
  auto line = [&spec](const QString& caption, double amount, bool bold = false) {
    ReportText t = ReportText::leading(caption, 0, bold);
    t.endText = formatAmount(amount);
    spec.header << t;
  };
  line(QStringLiteral("خريد زمين"), p.landBought);
  line(QStringLiteral("هزينه"), p.expenses);
  line(QStringLiteral("خريد و مرجوعي از مصالح"), p.materialsBought);
  line(QStringLiteral("خريد واحد"), p.unitsBought);
  line(QStringLiteral("افزايش مصالح"), p.materialsIn);
  line(QStringLiteral("جمع"), p.costs(), true);
  line(QStringLiteral("فروش زمين"), p.landSold);
  line(QStringLiteral("فروش و مرجوعي به مصالح"), p.materialsSold);
  line(QStringLiteral("فروش واحد"), p.unitsSold);
  line(QStringLiteral("كاهش مصالح"), p.materialsOut);
  line(QStringLiteral("جمع"), p.income(), true);
  line(QStringLiteral("سود كل:"), p.profit(), true);
  spec.columns = {ReportColumn{QStringLiteral("نام شريك"), 220}, ReportColumn{QStringLiteral("درصد شراكت"), 90, true},
                  ReportColumn{QStringLiteral("سود"), 140, true, 0, true}};
  // The cells must stay in the order of the three columns above, since a row is a plain list of
  // texts.
  for (const ProfitShare& s : shares) spec.rows << QStringList{s.esm, shortestDecimal(s.darsad), formatAmount(s.sood)};
  spec.totalsRow = true;
  spec.totalsCaption = QStringLiteral("سود كل:");
  return spec;
}
