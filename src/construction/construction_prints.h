#pragma once
// The printouts of the construction edition as reports (printing/report_model.h):
// the list of a project's building units.

#include <QList>
#include <QString>

#include "construction/building_units.h"
#include "printing/report_model.h"

// The selected units under the two title lines (the print header text, then
// "لیست واحدهای پروژه " + name): name, mark, size, unit of measure and the
// description; the summary counts the printed units and gives the planned
// count.
ReportSpec unitListReport(const QString& firstTitle, const QString& secondTitle, const QList<BuildingUnit>& units,
                          qint64 plannedCount);
