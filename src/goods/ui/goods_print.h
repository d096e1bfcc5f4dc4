#pragma once
// Printing the goods list through the report layer: the rows chosen after the
// question whether all rows print, with the totals of buy and sale values.

#include "printing/print_settings.h"

class GoodsListModel;
class QTableView;

// The print settings of this computer, as the start-up read them.
PrintSettings goodsPrintSettings();
// The footer line under the printed list.
QString goodsPrintFooter(double buyTotal, double saleTotal, const QString& currency);
void printGoodsList(QTableView* view, const GoodsListModel& model);
