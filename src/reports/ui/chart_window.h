#pragma once
// The chart window ("نمودار"): a report of the day book's report page drawn
// as vertical or horizontal bars, a pie, two kinds of line, an area, points,
// or a comparison of years as grouped bars. It only reads the report; it
// computes nothing. Shown modally by the report page.
//
// Charts are flat: the depth, elevation and bar and point shapes of a 3D
// chart have no counterpart here; zoom and move stay.

#include <QDialog>
#include <QList>
#include <QPoint>

#include "reports/monthly_reports.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class QChart;
class QChartView;

// The chart types, by their place in the type list.
enum class ChartType : int {
  VerticalBars = 0,
  HorizontalBars = 1,
  Pie = 2,
  Line = 3,  // with square points
  FastLine = 4,
  Area = 5,
  Points = 6,
  Comparison = 7,
};

// A series of the comparison: its title and rows (label and value).
struct ComparisonGroup {
  QString title;
  QStringList labels;
  QList<double> values;
};
// The rows cut into groups for the comparison: 12 rows a group when there are
// 13 rows or more, else 6, at most one less than the rows; one row gives none.
QList<ComparisonGroup> comparisonGroups(const MonthlyReport& report);

class ChartWindow : public QDialog {
  Q_OBJECT
 public:
  // `reportName`: the report's text in the page's list. `twoParts`: the choice
  // of the half above or below the separator row is offered. `comparison`:
  // the report's rows are months, which the comparison groups by year.
  ChartWindow(const MonthlyReport& report, const QString& reportName, bool twoParts, bool comparison,
              QWidget* parent = nullptr);

  // The button "&ترسيم مجدد نمودار": draws the type the list shows.
  void btnchartClick();
  // Draws one series from `firstRow` on, stopping at a separator row.
  void drawChart(ChartType type, int firstRow);

  // What is drawn: the type drawn last, its series and their points; the
  // titles as Qt Charts is given them (HTML: the names escaped).
  int drawnType() const { return drawnType_; }
  int seriesCount() const;
  QList<int> pointCounts() const;
  QStringList seriesTitles() const;
  QString chartTitle() const;

  // Saves the chart as a PNG picture, exported as every file the program
  // exports is (foundation/exported_files.h); false after the message on
  // failure, an earlier file of that name as it was.
  bool savePicture(const QString& path);
  // The chart on a landscape page through the preview.
  void printChart();

  QComboBox* cmbcharts = nullptr;
  QComboBox* cmbpart = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btnchart = nullptr;
  QChartView* chartView = nullptr;
  QAction* actZoom = nullptr;
  QAction* actMove = nullptr;
  QAction* actBarWidth = nullptr;
  QAction* actPie = nullptr;

  // A slant of the names under the bars and the room each bar must give for
  // every name to be drawn whole at that slant.
  struct NameSlant {
    int angle;
    double need;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolBar(QToolBar* bar);
  void clearChart();
  void drawComparison();
  void finishDrawing(const QString& title, bool axes);
  // Slants the names under the bars no more than their bars' width asks.
  void fitCategoryNames();
  void applyBackground();
  void setBarWidth(int percent);
  void explodeBiggestSlice();
  void rotatePie();
  void chooseSavePicture();
  void chooseBackgroundPicture();
  void setMonochrome(bool monochrome);

  MonthlyReport report_;
  QString reportName_;
  bool comparisonAllowed_;
  QChart* chart_ = nullptr;
  int drawnType_ = -1;
  QList<ComparisonGroup> groups_;
  bool groupsBuilt_ = false;
  // Background
  bool gradient_ = true;
  QColor first_;
  QColor second_;
  int direction_ = 4;  // from the centre
  QImage picture_;
  int pictureMode_ = 0;  // 0 stretched, 1 tiled, 2 centred
  bool monochrome_ = false;
  bool explode_ = false;
  int barWidth_ = 70;
  bool marks_ = false;
  bool colourEach_ = false;
  QList<NameSlant> nameSlants_;  // from the least slanted on
  // Drags
  bool dragging_ = false;
  QPoint dragFrom_;
};
