#pragma once
// The studio performance report: for a range of dates or for all time, the
// studio's purchases and costs beside its sales and income, four lines a side
// with their totals, and the profit as the difference of the totals. One
// select with named columns and bound dates reads the eight lines; it only
// reads.

#include <QList>
#include <QString>
#include <optional>

class Database;

// A range of dates, both ends included; none reports over every date.
struct StudioReportRange {
  QString from;
  QString to;
};

struct StudioReportLine {
  QString title;
  std::optional<double> amount;  // none when no row was summed
  // The text the report shows: the amount, or nothing.
  QString amountText() const;
};

struct StudioReport {
  QString title;  // the window's title line
  QList<StudioReportLine> costs;  // "z": purchases and costs
  QList<StudioReportLine> sales;  // "s": sales and income
  double costsTotal() const;
  double salesTotal() const;
  double profit() const { return salesTotal() - costsTotal(); }
};

// The ends a report over `range` reads: "0000/00/00" .. "9999/99/99" without
// a range.
StudioReportRange studioReportEnds(const std::optional<StudioReportRange>& range);
// The eight lines of the range (or of every date), in their order.
StudioReport readStudioReport(Database& db, const std::optional<StudioReportRange>& range);
// A total or the profit as the report shows it: three blanks and the amount.
QString studioTotalText(double value);
