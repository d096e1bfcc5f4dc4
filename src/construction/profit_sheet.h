#pragma once
// The profit sheet of a project as a report (printing/report_model.h): the
// two title lines, the costs and the income with their totals, the profit,
// and each partner's share of it.

#include <QList>
#include <QString>

#include "construction/partners.h"
#include "construction/project_hub.h"
#include "printing/report_model.h"

ReportSpec profitSheetReport(const QString& firstTitle, const QString& secondTitle, const ProjectProfit& profit,
                             const QList<ProfitShare>& shares);
