/*
 * Turns a list of building units into a ReportSpec, with titles above, one text row per unit in
 * the given order and two count lines below.
 */
#include "construction/construction_prints.h"

#include "foundation/text/values.h"

ReportSpec unitListReport(const QString& firstTitle, const QString& secondTitle, const QList<BuildingUnit>& units,
                          qint64 plannedCount) {
  ReportSpec spec;
  // A blank print header adds no line, so the second title then stands first.
  if (!firstTitle.trimmed().isEmpty()) spec.header << ReportText::centred(firstTitle.trimmed(), 1, true);
  spec.header << ReportText::centred(secondTitle, 2, true);
  // The cells of each row below follow this column order; change both together.
  spec.columns = {ReportColumn{QStringLiteral("نام واحد"), 140},
                  ReportColumn{QStringLiteral("مشخصه واحد"), 120},
                  ReportColumn{QStringLiteral("اندازه"), 70, true},
                  ReportColumn{QStringLiteral("واحد"), 70},
                  ReportColumn{QStringLiteral("توضيحات:"), 200}};
  for (const BuildingUnit& u : units) spec.rows << QStringList{u.vname, u.vmo, shortestDecimal(u.vsize), u.vVahed, u.vtozihat};
  ReportText printed = ReportText::leading(QStringLiteral("تعداد واحدهاي چاپ شده:"));
  // Counts the units passed in, which can be fewer than the planned count beside it.
  printed.endText = QString::number(units.size());
  ReportText planned = ReportText::leading(QStringLiteral("تعداد كل واحدها:"));
  planned.endText = QString::number(plannedCount);
  spec.footer << printed << planned;
  return spec;
}
