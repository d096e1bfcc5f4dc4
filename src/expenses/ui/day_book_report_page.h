#pragma once
// The report page of the day book ("گزارش ماهيانه", mode 2): the reports'
// own page, provided by them through the registry, since the day book may not
// include them.

#include <QWidget>

#include "foundation/window_registry.h"

class DayBookReportPage : public QWidget {
 public:
  using QWidget::QWidget;
  // Runs the chosen report again (the window's refresh after a change).
  virtual void rerunReport() = 0;
};

// The page, made for the day book with the report it opens on: its number in
// the general edition's report list (4 the sale invoices, 1 the net and 2 the
// gross monthly profit).
inline const WindowKey<DayBookReportPage*(QWidget* parent, int defaultReport)> kDayBookReportPage{
    "reports.dayBookReportPage"};
