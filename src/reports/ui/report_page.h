#pragma once
// The report page of the day book ("گزارش ماهيانه"): the user picks a report
// and, optionally, a date range; the report fills two lists side by side (the
// labels at the right, the amounts at the left) with a title and a total. The
// page prints the report and draws it as a chart. Two entries open windows of
// their own: the profit-and-loss window and the photo studio's report.

#include <QList>
#include <functional>

#include "expenses/ui/day_book_report_page.h"
#include "reports/monthly_reports.h"

class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class ReportPage : public DayBookReportPage {
  Q_OBJECT
 public:
  // `openProfitLoss` opens the profit-and-loss window; `defaultReport` is the
  // report's number in the general edition's list (a number the list does
  // not hold chooses its first report).
  ReportPage(Database& db, int defaultReport, std::function<void()> openProfitLoss, QWidget* parent = nullptr);

  // The button "ت&هيه گزارش": false when a date of the range was refused
  // (the date has the focus) and nothing ran.
  bool runReport();
  void rerunReport() override { runReport(); }
  // The button "رسم &نمودار": runs the report and shows its chart.
  void drawChart();
  // The button "چ&اپ": the shown report through the preview.
  void printReport();

  ReportKind currentKind() const;
  void chooseReport(ReportKind kind);
  const MonthlyReport& report() const { return report_; }
  // The chart command stopped at a refused date.
  bool chartRefused() const { return chartRefused_; }

  QComboBox* cmbreport = nullptr;
  QCheckBox* chktarikh = nullptr;
  DateEdit* edttarikh0 = nullptr;
  DateEdit* edttarikh1 = nullptr;
  QLabel* lblTo = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* ListView2 = nullptr;
  QListWidget* ListView3 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* btnreport = nullptr;
  QPushButton* btnprinttraz = nullptr;
  QPushButton* btnchart = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReportRange range() const;
  void showReport(const MonthlyReport& r);
  void rangeToggled();
  void syncSelection(QListWidget* from, QListWidget* to);

  Database& db_;
  std::function<void()> openProfitLoss_;
  MonthlyReport report_;
  bool chartRefused_ = false;
  QList<QWidget*> enterChain_;
};
