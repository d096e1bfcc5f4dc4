#pragma once
// StudioReportWindow — the studio performance report: for a range of dates or
// for all time, the purchases and costs beside the sales and income, four
// lines a side with their totals, and the profit. A new window each time,
// above the main window; it frees itself when closed.

#include <QWidget>
#include <optional>

#include "photo/studio_report.h"

class ActionHost;
class Database;
class QLabel;
class QTableWidget;

class StudioReportWindow : public QWidget {
  Q_OBJECT
 public:
  StudioReportWindow(Database& db, QWidget* parent = nullptr);

  // A new report window over the host's main window, shown, then its range
  // asked.
  static StudioReportWindow* open(ActionHost& host);

  // The range dialog (today less 40 days .. today): a range, or no range for
  // every date; cancelled, nothing is read.
  void chooseRange();
  // The report of the range (every date without one).
  void load(const std::optional<StudioReportRange>& range);

  QLabel* Label1 = nullptr;  // the title
  QTableWidget* DBGrid1 = nullptr;  // purchases and costs
  QTableWidget* DBGrid2 = nullptr;  // sales and income
  QLabel* lblz = nullptr;
  QLabel* lbls = nullptr;
  QLabel* Label4 = nullptr;  // the profit

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Database& db_;
};
