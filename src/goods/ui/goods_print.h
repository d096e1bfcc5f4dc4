#pragma once
// Printing the goods list through the list windows' print: the numeric
// columns, and the totals of buy and sale values under the list.

#include "printing/print_settings.h"
#include "printing/ui/report_print.h"

// The print settings of this computer, as the start-up read them.
PrintSettings goodsPrintSettings();
// The footer line under the printed list.
QString goodsPrintFooter(double buyTotal, double saleTotal, const QString& currency);
// The goods list's numeric columns.
GridPrintOptions goodsPrintOptions();
