/*
 * Shows a monthly report as a chart in a dialog, with tools for its look, for saving and for
 * printing. Drawing goes through btnchartClick: it picks drawChart or drawComparison, which clear
 * the old chart, add series and axes, and hand over to finishDrawing for fonts, ranges, name
 * slants and point marks. The choices of the tool bar are kept in members that the next drawing
 * reads; some also change the chart on screen, others call btnchartClick once something has been
 * drawn. Whenever the plot area changes, the names and the point marks are fitted again.
 */
#include "reports/ui/chart_window.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScatterSeries>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>

#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/persian_font.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "printing/print_texts.h"
#include "printing/ui/report_print.h"
#include "reports/reports_texts.h"

namespace {

// A row whose value text begins with a tatweel separates the two halves.
bool isSeparator(const ReportRow& row) {
  return row.separator || row.amountText().startsWith(QChar(0x0640));
}

// The last two characters of the label are taken as the year: a label ending in 1402 gives 02.
QString yearOf(const QString& label) { return label.right(2); }

// Qt Charts reads every text it draws as HTML (a name under the bars, a bar
// set's, a series' or a slice's name, the title), and would read the
// pictures a name from the books names: each is handed over escaped, to be
// drawn as typed.
QString chartText(const QString& text) { return text.toHtmlEscaped(); }

// The colours of the series, one each; the monochrome printer's greys.
QColor seriesColour(int i, bool monochrome) {
  // Six colours that repeat, so row 7 has the colour of row 1. The greys have brightness 60 + (i *
  // 50) % 160: 60, 110, 160, 210, then 100 for i = 4. They never pass 210, so no bar fades into
  // the white background.
  static const QColor colours[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xE6, 0x7E, 0x22), QColor(0x27, 0xAE, 0x60),
                                   QColor(0xC0, 0x39, 0x2B), QColor(0x8E, 0x44, 0xAD), QColor(0x16, 0xA0, 0x85)};
  if (monochrome) return QColor::fromHsv(0, 0, 60 + (i * 50) % 160);
  return colours[i % 6];
}

// Amounts on the chart read as a shop writes them: "," every three digits,
// never in scientific notation.
QLocale chartNumberLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// Qt's own point labels write large amounts in scientific notation: the marks
// of the line, area and point charts are drawn here instead, each amount over
// its point. Marks drawn before are taken away first.
void placePointMarks(QChart* chart, bool shown) {
  static const QString tag = QStringLiteral("pointMark");
  // Marks are told from the chart's other child items by the tag under data key 0. childItems
  // gives a list of its own, so deleting an item does not disturb the loop.
  for (QGraphicsItem* item : chart->childItems())
    if (item->data(0).toString() == tag) delete item;
  if (!shown) return;
  const QFont font(persianFontFamily());
  for (QAbstractSeries* s : chart->series()) {
    QXYSeries* xy = qobject_cast<QXYSeries*>(s);
    // An area series is no QXYSeries; its points sit in its upper line. Bar and pie series leave
    // xy null and are skipped, as Qt draws their labels.
    if (auto* area = qobject_cast<QAreaSeries*>(s)) xy = area->upperSeries();
    if (!xy || !s->isVisible()) continue;
    for (const QPointF& p : xy->points()) {
      // The chart is the parent and owns the mark until the next call deletes it.
      auto* mark = new QGraphicsSimpleTextItem(formatAmount(p.y()), chart);
      mark->setData(0, tag);
      mark->setFont(font);
      mark->setZValue(100);
      // Positions come from the series that was added to the chart, which for an area is the area
      // and not its inner line.
      const QPointF at = chart->mapToPosition(p, s);
      const QRectF box = mark->boundingRect();
      // Centred over the point with 4 pixels between: a 40 by 16 mark for a point at (100, 200) is
      // put at (80, 180).
      mark->setPos(at.x() - box.width() / 2, at.y() - box.height() - 4);
    }
  }
}

// The width a category's name takes under the plot as Qt Charts measures it
// when it decides whether to draw it: the box of its text item (whose margin
// is half a pixel), turned by `angle`.
double nameBoxWidth(const QFont& font, const QString& name, int angle) {
  QGraphicsTextItem probe;
  probe.document()->setDocumentMargin(0.5);
  probe.setFont(font);
  // The names arrive escaped, so they are measured as HTML, just as they will be drawn.
  probe.setHtml(name);
  // The turned box is wider than it looks: 80 by 20 upright takes 80, about 71 at 45 degrees and
  // 20 at 90.
  return QTransform().rotate(angle).mapRect(probe.boundingRect()).width();
}

// The slants the names under the bars may take, from the least slanted on,
// each with the width a bar must have for every name to be drawn whole.
QList<ChartWindow::NameSlant> categoryNameSlants(const QStringList& names, const QFont& font) {
  QList<ChartWindow::NameSlant> slants;
  if (names.isEmpty()) return slants;
  // Upright, a few names each within its bar; names wider than their bars
  // would run into each other.
  if (names.size() <= 6) {
    // Upright, every name has to fit within its own bar, so the widest one decides.
    double widest = 0;
    for (const QString& name : names) widest = std::max(widest, nameBoxWidth(font, name, 0));
    slants << ChartWindow::NameSlant{0, widest};
  }
  // Slanted, the names beside each other stand apart as parallel lines; only
  // the first and the last are hidden (whole) when their turned box is wider
  // than their bar. The steeper the slant, the narrower the box.
  for (int angle : {-45, -60, -75, -90})
    slants << ChartWindow::NameSlant{
        angle, std::max(nameBoxWidth(font, names.first(), angle), nameBoxWidth(font, names.last(), angle))};
  // The steepest slant stands last, and fitCategoryNames relies on that when none of them fits.
  return slants;
}

}  // namespace

QList<ComparisonGroup> comparisonGroups(const MonthlyReport& report) {
  QList<ComparisonGroup> groups;
  // last is the index of the final row. Fewer than two rows leave nothing to compare and give no
  // groups.
  const qsizetype last = report.rows.size() - 1;
  if (last < 1) return groups;
  // Groups hold 12 rows in a long report, otherwise 6: 24 rows give last = 23 and two groups of
  // 12, 12 rows give last = 11 and two of 6. Capping the size at last makes sure that a second
  // group begins: 4 rows split into 3 and 1.
  const qsizetype size = std::min<qsizetype>(last >= 12 ? 12 : 6, last);
  for (qsizetype i = 0; i <= last; ++i) {
    const ReportRow& row = report.rows.at(i);
    // The title takes the year from the first row of the group only.
    if (i % size == 0) groups << ComparisonGroup{reptext::yearSeries() + yearOf(row.label), {}, {}};
    groups.last().labels << row.label;
    groups.last().values << row.amount;
  }
  return groups;
}

ChartWindow::ChartWindow(const MonthlyReport& report, const QString& reportName, bool twoParts, bool comparison,
                         QWidget* parent)
    : QDialog(parent), report_(report), reportName_(reportName), comparisonAllowed_(comparison) {
  setObjectName(QStringLiteral("frmchart"));
  setWindowTitle(reptext::chartCaption());
  setLayoutDirection(Qt::RightToLeft);
  first_ = QColor(0xFF, 0xFF, 0xFF);
  second_ = QColor(0xC8, 0xDC, 0xF0);

  auto* outer = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("chartTools"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  outer->addWidget(bar);

  auto* choose = new QHBoxLayout;
  cmbcharts = new QComboBox(this);
  cmbcharts->setObjectName(QStringLiteral("cmbcharts"));
  // The position in the box is cast to ChartType, so the order here has to follow that enum.
  cmbcharts->addItems({reptext::chartVerticalBars(), reptext::chartHorizontalBars(), reptext::chartPie(),
                       reptext::chartLine1(), reptext::chartLine2(), reptext::chartArea(), reptext::chartPoints(),
                       reptext::chartComparison()});
  cmbpart = new QComboBox(this);
  cmbpart->setObjectName(QStringLiteral("cmbpart"));
  // Index 1 is what btnchartClick takes as the second half.
  cmbpart->addItems({reptext::firstHalf(), reptext::secondHalf()});
  Label1 = buddyLabel(reptext::halfLabel(), cmbpart, this);
  cmbpart->setEnabled(twoParts);
  Label1->setEnabled(twoParts);
  btnchart = captioned(new QPushButton(this), reptext::redraw());
  btnchart->setObjectName(QStringLiteral("btnchart"));
  choose->addWidget(cmbcharts);
  choose->addWidget(Label1);
  choose->addWidget(cmbpart);
  choose->addWidget(btnchart);
  choose->addStretch();
  outer->addLayout(choose);

  chart_ = new QChart;
  chart_->setLocale(chartNumberLocale());
  // Qt Charts applies the chart's locale to its labels only when this is on; without it the
  // thousands would not be separated.
  chart_->setLocalizeNumbers(true);
  QFont title(persianFontFamily());
  title.setPointSize(12);
  title.setBold(true);
  chart_->setTitleFont(title);
  chart_->legend()->setFont(QFont(persianFontFamily()));
  // Resizing, zooming or scrolling moves the plot. The marks are plain items at fixed places, so
  // they have to be set anew, and the names may need another slant for their new room.
  connect(chart_, &QChart::plotAreaChanged, this, [this] {
    fitCategoryNames();
    placePointMarks(chart_, marks_);
  });
  chartView = new QChartView(chart_, this);
  chartView->setObjectName(QStringLiteral("Chart1"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumSize(640, 400);
  // A graphics view receives its mouse events through its viewport, so a filter on the view itself
  // would miss them.
  chartView->viewport()->installEventFilter(this);
  outer->addWidget(chartView, 1);
  buildToolBar(bar);
  // Needs both chart_ and chartView, whose size a background picture is fitted to.
  applyBackground();

  connect(btnchart, &QPushButton::clicked, this, guarded(this, [this] { btnchartClick(); }));
  resize(900, 620);
}

void ChartWindow::buildToolBar(QToolBar* bar) {
  // The starting state is set before the slot is connected, so building the bar runs none of the
  // slots.
  auto toggle = [this, bar](const QString& caption, bool on, auto slot) {
    QAction* a = bar->addAction(caption);
    a->setCheckable(true);
    a->setChecked(on);
    connect(a, &QAction::toggled, this, slot);
    return a;
  };
  toggle(reptext::axesButton(), true, [this](bool on) {
    for (QAbstractAxis* axis : chart_->axes()) axis->setVisible(on);
  });
  toggle(reptext::legendButton(), true, [this](bool on) { chart_->legend()->setVisible(on); });
  toggle(reptext::marksButton(), false, [this](bool on) {
    marks_ = on;
    // Bars and slices have Qt's own labels to switch; lines, areas and points get theirs from
    // placePointMarks below.
    for (QAbstractSeries* s : chart_->series()) {
      if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) b->setLabelsVisible(on);
      if (auto* p = qobject_cast<QPieSeries*>(s)) p->setLabelsVisible(on);
    }
    placePointMarks(chart_, on);
  });
  toggle(reptext::coloursButton(), false, [this](bool on) {
    // Colouring by row changes how many bar sets there are, not just their paint, so the chart is
    // drawn again. A negative drawnType_ means that nothing has been drawn yet.
    colourEach_ = on;
    if (drawnType_ >= 0) btnchartClick();
  });
  bar->addSeparator();
  // Zoom, move and bar width exclude each other, since a drag can mean only one of them. Switching
  // the others off calls their slots with false, which do nothing, so the calls do not go round.
  actZoom = toggle(reptext::zoomButton(), false, [this](bool on) {
    if (on) actMove->setChecked(false), actBarWidth->setChecked(false);
  });
  actMove = toggle(reptext::moveButton(), false, [this](bool on) {
    if (on) actZoom->setChecked(false), actBarWidth->setChecked(false);
  });
  actBarWidth = toggle(reptext::barWidthButton(), false, [this](bool on) {
    if (on) actZoom->setChecked(false), actMove->setChecked(false);
  });
  // Stays off until btnchartClick has drawn bars.
  actBarWidth->setEnabled(false);
  bar->addSeparator();

  // The background: gradient, its colours and direction, a picture, printers.
  auto* background = new QMenu(this);
  QAction* gradient = captioned(background->addAction(QString()), reptext::useGradient());
  gradient->setCheckable(true);
  gradient->setChecked(true);
  connect(gradient, &QAction::toggled, this, [this](bool on) {
    gradient_ = on;
    applyBackground();
  });
  captioned(background->addAction(QString(), this, [this] {
    const QColor c = QColorDialog::getColor(first_, this);
    // A cancelled colour dialog gives an invalid colour, and the present one is kept.
    if (c.isValid()) first_ = c, applyBackground();
  }), reptext::firstColour());
  captioned(background->addAction(QString(), this, [this] {
    const QColor c = QColorDialog::getColor(second_, this);
    if (c.isValid()) second_ = c, applyBackground();
  }), reptext::secondColour());
  QMenu* direction = background->addMenu(reptext::gradientFromCentre().remove(QLatin1Char('&')));
  // The numbers are the cases of the switch in applyBackground, where 4 falls to its default; the
  // order of the list is only that of the menu.
  const QList<QPair<QString, int>> directions = {
      {reptext::gradientBottomUp(), 0},  {reptext::gradientFromBottomLeft(), 6}, {reptext::gradientFromCentre(), 4},
      {reptext::gradientFromTopLeft(), 5}, {reptext::gradientLeftRight(), 3},   {reptext::gradientRightLeft(), 2},
      {reptext::gradientTopDown(), 1}};
  for (const auto& [caption, tag] : directions) {
    const int d = tag;
    captioned(direction->addAction(QString(), this, [this, d] {
      direction_ = d;
      applyBackground();
    }), caption);
  }
  background->addSeparator();
  captioned(background->addAction(QString(), this, guarded(this, [this] { chooseBackgroundPicture(); })),
            reptext::backgroundPicture());
  captioned(background->addAction(QString(), this, [this] {
    // A null image is how applyBackground knows that there is no picture, so the gradient shows
    // again.
    picture_ = QImage();
    applyBackground();
  }), reptext::removePicture());
  QMenu* placement = background->addMenu(reptext::pictureStretched());
  for (const auto& [caption, mode] :
       {QPair<QString, int>{reptext::pictureTiled(), 1}, {reptext::pictureCentred(), 2}, {reptext::pictureStretched(), 0}}) {
    // Read by applyBackground: 1 repeats the picture, 2 centres it, and 0 stretches it.
    const int m = mode;
    captioned(placement->addAction(QString(), this, [this, m] {
      pictureMode_ = m;
      applyBackground();
    }), caption);
  }
  background->addSeparator();
  captioned(background->addAction(QString(), this, [this, gradient] {
    // setMonochrome turns gradient_ on by itself; ticking the menu entry first keeps the menu in
    // agreement with it.
    gradient->setChecked(true);
    setMonochrome(true);
  }), reptext::monochromePrinter());
  captioned(background->addAction(QString(), this, [this, gradient] {
    gradient->setChecked(true);
    setMonochrome(false);
  }), reptext::colourPrinter());
  QAction* backgroundButton = bar->addAction(reptext::backgroundButton());
  backgroundButton->setMenu(background);
  // The action has no handler of its own, so a plain click has to open the menu.
  if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(backgroundButton)))
    b->setPopupMode(QToolButton::InstantPopup);

  auto* pie = new QMenu(this);
  captioned(pie->addAction(QString(), this, [this] { explodeBiggestSlice(); }), reptext::explodeSlice());
  captioned(pie->addAction(QString(), this, guarded(this, [this] { rotatePie(); })), reptext::rotatePie());
  actPie = bar->addAction(reptext::pieButton());
  actPie->setMenu(pie);
  actPie->setEnabled(false);
  if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(actPie))) b->setPopupMode(QToolButton::InstantPopup);
  bar->addSeparator();

  bar->addAction(reptext::saveButton(), this, guarded(this, [this] { chooseSavePicture(); }));
  bar->addAction(reptext::printChartButton(), this, guarded(this, [this] { printChart(); }));
  bar->addAction(reptext::backButton(), this, [this] { close(); });
}

void ChartWindow::btnchartClick() {
  const int type = cmbcharts->currentIndex();
  if (type == int(ChartType::Comparison)) {
    if (!comparisonAllowed_) {
      // Leaves before anything is cleared: the chart drawn before stays, and drawnType_ with it.
      inform(windowTitle(), reptext::noComparison());
      return;
    }
    drawComparison();
    actBarWidth->setEnabled(true);
    actPie->setEnabled(false);
  } else {
    // The second half starts at the row number the report gives for it. drawChart stops at the
    // next separator, so one call never runs into the other half.
    const int first = cmbpart->currentIndex() == 1 ? report_.separatorRows : 0;
    drawChart(static_cast<ChartType>(type), first);
    const bool bars = type == int(ChartType::VerticalBars) || type == int(ChartType::HorizontalBars);
    actBarWidth->setEnabled(bars);
    // A tool left checked would go on catching drags on a chart that has no bars to change.
    if (!bars) actBarWidth->setChecked(false);
    actPie->setEnabled(type == int(ChartType::Pie));
  }
  drawnType_ = type;
}

void ChartWindow::clearChart() {
  // Emptied first because taking series and axes away can change the plot area, which calls
  // fitCategoryNames; with no slants that returns at once.
  nameSlants_.clear();
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    // removeAxis hands the axis back to the caller, so it is deleted here. The series need no such
    // step, as removeAllSeries deletes them itself.
    chart_->removeAxis(axis);
    delete axis;
  }
  // A new chart starts at full size and does not inherit the zoom of the last one.
  chart_->zoomReset();
}

void ChartWindow::drawChart(ChartType type, int firstRow) {
  clearChart();
  QStringList labels;
  QList<double> values;
  // A negative start counts as 0. Reading ends at the first separator, so the rows of only one
  // half are collected.
  for (int i = std::max(0, firstRow); i < report_.rows.size(); ++i) {
    const ReportRow& row = report_.rows.at(i);
    if (isSeparator(row)) break;
    labels << chartText(row.label);
    values << row.amount;
  }
  const QColor colour = seriesColour(0, monochrome_);
  switch (type) {
    case ChartType::VerticalBars:
    case ChartType::HorizontalBars: {
      QAbstractBarSeries* series = type == ChartType::VerticalBars ? static_cast<QAbstractBarSeries*>(new QBarSeries)
                                                                    : new QHorizontalBarSeries;
      if (colourEach_) {
        // One set per row: one colour per bar.
        for (int i = 0; i < values.size(); ++i) {
          auto* set = new QBarSet(labels[i]);
          // Each set has its amount at its own place and 0 elsewhere: 5, 7, 9 become (5, 0, 0),
          // (0, 7, 0) and (0, 0, 9).
          for (int j = 0; j < values.size(); ++j) *set << (i == j ? values[i] : 0);
          set->setColor(seriesColour(i, monochrome_));
          series->append(set);
        }
        // The sets share the width of a place, so each bar gets only its part of it; nearly the
        // full width is used in place of barWidth_.
        series->setBarWidth(0.95);
      } else {
        auto* set = new QBarSet(chartText(reportName_));
        for (double v : values) *set << v;
        set->setColor(colour);
        series->append(set);
        // barWidth_ is a percentage and Qt wants a fraction: 60 becomes 0.6.
        series->setBarWidth(barWidth_ / 100.0);
      }
      series->setLabelsVisible(marks_);
      chart_->addSeries(series);
      auto* categories = new QBarCategoryAxis;
      categories->append(labels);
      auto* axisValues = new QValueAxis;
      const bool vertical = type == ChartType::VerticalBars;
      // Lying bars swap the two axes. finishDrawing then slants only names that stand at the
      // bottom.
      chart_->addAxis(categories, vertical ? Qt::AlignBottom : Qt::AlignLeft);
      chart_->addAxis(axisValues, vertical ? Qt::AlignLeft : Qt::AlignBottom);
      series->attachAxis(categories);
      series->attachAxis(axisValues);
      break;
    }
    case ChartType::Pie: {
      auto* series = new QPieSeries;
      double total = 0;
      // A slice cannot be negative, so amounts enter the pie by their size, and the total has to
      // be summed the same way.
      for (double v : values) total += std::fabs(v);
      double other = 0;
      for (int i = 0; i < values.size(); ++i) {
        // Slices too small to see go together.
        if (total > 0 && std::fabs(values[i]) < total * 0.01) {
          // With a total of 1000, amounts under 10 are gathered here and drawn as one slice after
          // the loop. When all amounts are 0 the test does not apply, and each row keeps its
          // slice.
          other += std::fabs(values[i]);
          continue;
        }
        QPieSlice* slice = series->append(labels[i], std::fabs(values[i]));
        // Coloured by row number and not by slice number, so a row's colour does not depend on how
        // many small ones were left out before it.
        slice->setColor(seriesColour(i, monochrome_));
      }
      if (other > 0) series->append(chartText(reptext::otherSlice()), other);
      series->setLabelsVisible(marks_);
      chart_->addSeries(series);
      break;
    }
    case ChartType::Line:
    case ChartType::FastLine:
    case ChartType::Area:
    case ChartType::Points: {
      QXYSeries* line = type == ChartType::Points ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
      line->setName(chartText(reportName_));
      // A category axis has its places at 0, 1, 2 and so on, so the row's index as x puts each
      // point over its own name.
      for (int i = 0; i < values.size(); ++i) line->append(i, values[i]);
      line->setColor(colour);
      if (type == ChartType::Line) line->setPointsVisible(true);
      if (auto* scatter = qobject_cast<QScatterSeries*>(line)) {
        scatter->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        scatter->setMarkerSize(10);
      }
      QAbstractSeries* shown = line;
      if (type == ChartType::Area) {
        // The cast holds because only Points makes a scatter series. From here on the area is the
        // series that is added and tied to the axes, with the line as its upper edge.
        auto* area = new QAreaSeries(static_cast<QLineSeries*>(line));
        area->setName(chartText(reportName_));
        area->setColor(colour);
        shown = area;
      }
      chart_->addSeries(shown);
      auto* categories = new QBarCategoryAxis;
      categories->append(labels);
      auto* axisValues = new QValueAxis;
      chart_->addAxis(categories, Qt::AlignBottom);
      chart_->addAxis(axisValues, Qt::AlignLeft);
      shown->attachAxis(categories);
      shown->attachAxis(axisValues);
      break;
    }
    // drawComparison clears, titles and finishes the chart itself, so the lines after the switch
    // must not run.
    case ChartType::Comparison: drawComparison(); return;
  }
  finishDrawing(reptext::chartTitle() + reportName_, type != ChartType::Pie);
  chart_->legend()->setVisible(type != ChartType::Pie);
}

void ChartWindow::drawComparison() {
  // Built once: a second drawing shows the same groups.
  if (!groupsBuilt_) {
    groups_ = comparisonGroups(report_);
    groupsBuilt_ = true;
  }
  clearChart();
  // A report of fewer than two rows has no groups; only the title is shown, without axes.
  if (groups_.isEmpty()) {
    finishDrawing(reptext::comparisonTitle() + reportName_, false);
    return;
  }
  auto* series = new QBarSeries;
  qsizetype longest = 0;
  for (int g = 0; g < groups_.size(); ++g) {
    auto* set = new QBarSet(chartText(groups_[g].title));
    for (double v : groups_[g].values) *set << v;
    set->setColor(seriesColour(g, monochrome_));
    series->append(set);
    longest = std::max(longest, groups_[g].values.size());
  }
  series->setBarWidth(barWidth_ / 100.0);
  series->setLabelsVisible(marks_);
  chart_->addSeries(series);
  // The months of the first group name the places (without their year).
  auto* categories = new QBarCategoryAxis;
  QStringList names;
  for (qsizetype i = 0; i < longest; ++i) {
    const QString label = groups_.first().labels.value(i);
    // The last four characters are taken as the year and dropped, since the groups share these
    // places. A label of four characters or fewer is kept whole.
    names << chartText(label.size() > 4 ? label.left(label.size() - 4).trimmed() : label);
  }
  categories->append(names);
  auto* axisValues = new QValueAxis;
  chart_->addAxis(categories, Qt::AlignBottom);
  chart_->addAxis(axisValues, Qt::AlignLeft);
  series->attachAxis(categories);
  series->attachAxis(axisValues);
  finishDrawing(reptext::comparisonTitle() + reportName_, true);
  chart_->legend()->setVisible(true);
}

void ChartWindow::finishDrawing(const QString& title, bool axes) {
  // The title is escaped here, so callers hand it over plain; escaping it twice would show the
  // escapes.
  chart_->setTitle(chartText(title));
  // A bar's mark shows its whole amount (Qt's six digits would turn to an
  // exponent from a million on); the chart's locale separates the thousands.
  for (QAbstractSeries* s : chart_->series())
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) bars->setLabelsPrecision(15);
  const QFont font(persianFontFamily());
  for (QAbstractAxis* axis : chart_->axes()) {
    axis->setLabelsFont(font);
    axis->setVisible(axes);
    if (auto* values = qobject_cast<QValueAxis*>(axis)) {
      // Whole amounts written in full, without an exponent.
      values->setLabelFormat(QStringLiteral("%.0f"));
      // Rows all of one amount (all 0 in an empty month range) still get an
      // axis that shows it.
      if (values->max() - values->min() < 1) {
        // If every amount is 500 the axis runs from 499 to 501, and three ticks put one exactly on
        // 500.
        values->setRange(values->min() - 1, values->max() + 1);
        values->setTickCount(3);
      } else {
        values->applyNiceNumbers();
      }
    }
    // Month names read whole: never cut short, and slanted as far as they
    // need to be (fitCategoryNames).
    if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) {
      names->setTruncateLabels(false);
      // Only names along the bottom compete for width. Names at the left of lying bars get no
      // slants, and fitCategoryNames then leaves them alone.
      if (names->alignment() == Qt::AlignBottom) nameSlants_ = categoryNameSlants(names->categories(), font);
    }
  }
  // Comes before the marks, because a new slant changes the height left for the plot and so the
  // place of every point.
  fitCategoryNames();
  placePointMarks(chart_, marks_);
}

void ChartWindow::fitCategoryNames() {
  if (nameSlants_.isEmpty()) return;
  QBarCategoryAxis* names = nullptr;
  // Only the horizontal axes are asked, so a value axis at the side is never considered.
  for (QAbstractAxis* axis : chart_->axes(Qt::Horizontal))
    if (auto* found = qobject_cast<QBarCategoryAxis*>(axis)) names = found;
  if (!names || names->count() == 0) return;
  // Each name has its bar's width (a guess from the chart's width until the
  // plot is laid out); a pixel is kept for rounding.
  const double plot = chart_->plotArea().width() > 0 ? chart_->plotArea().width() : chart_->size().width() * 0.8;
  // A plot 480 pixels wide with 12 names leaves 39 for each.
  const double room = plot / double(names->count()) - 1;
  // Starts from the steepest slant as the fallback; the loop takes the first, that is the least
  // slanted, whose need fits the room.
  int angle = nameSlants_.last().angle;
  for (const NameSlant& slant : std::as_const(nameSlants_))
    if (slant.need <= room) {
      angle = slant.angle;
      break;
    }
  // A new angle changes the plot area, which calls this method again. Setting it only when it
  // differs lets that round come to rest.
  if (names->labelsAngle() != angle) names->setLabelsAngle(angle);
}

// Qt keeps all bar sets within one series object, so they are counted one by one, unless
// colourEach_ is on. A line, area, point or pie chart counts as 1.
int ChartWindow::seriesCount() const {
  int n = 0;
  for (QAbstractSeries* s : chart_->series()) {
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
      n += colourEach_ ? 1 : int(bars->count());
    else
      ++n;
  }
  return n;
}

// Gives one number per bar set, otherwise one per series. For a pie it is the number of slices,
// which can be below the number of rows: 12 rows with 3 tiny ones give 9 slices and the gathered
// one, 10.
QList<int> ChartWindow::pointCounts() const {
  QList<int> counts;
  for (QAbstractSeries* s : chart_->series()) {
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
      for (QBarSet* set : bars->barSets()) counts << int(set->count());
    } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
      counts << int(pie->count());
    } else if (auto* area = qobject_cast<QAreaSeries*>(s)) {
      counts << int(area->upperSeries()->count());
    } else if (auto* xy = qobject_cast<QXYSeries*>(s)) {
      counts << int(xy->count());
    }
  }
  return counts;
}

// The names come back as they were handed to Qt, in their escaped form.
QStringList ChartWindow::seriesTitles() const {
  QStringList titles;
  for (QAbstractSeries* s : chart_->series()) {
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
      for (QBarSet* set : bars->barSets()) titles << set->label();
    else
      titles << s->name();
  }
  return titles;
}

QString ChartWindow::chartTitle() const { return chart_->title(); }

void ChartWindow::applyBackground() {
  QBrush brush(Qt::white);
  // A picture goes before the gradient, and without either the background is plain white.
  // Monochrome suppresses the gradient but does not look at the picture, which is why
  // setMonochrome drops it.
  if (!picture_.isNull()) {
    // At least one pixel each way, since a painter cannot work on an empty image.
    const QSize size = chartView->size().expandedTo(QSize(1, 1));
    if (pictureMode_ == 1) {
      // A brush made from a pixmap repeats it, which gives the tiles without further drawing.
      brush = QBrush(QPixmap::fromImage(picture_));
    } else {
      QImage canvas(size, QImage::Format_ARGB32);
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      // Centring also serves a picture larger than the view: 800 by 500 in 640 by 400 starts at
      // (-80, -50) and loses the same amount on opposite sides.
      if (pictureMode_ == 2)
        p.drawImage(QPoint((size.width() - picture_.width()) / 2, (size.height() - picture_.height()) / 2), picture_);
      else
        p.drawImage(QRect(QPoint(0, 0), size), picture_);
      // Painting has to end before the canvas is turned into a pixmap.
      p.end();
      brush = QBrush(QPixmap::fromImage(canvas));
    }
  } else if (gradient_ && !monochrome_) {
    const QRectF r(0, 0, 1, 1);
    QGradient g;
    switch (direction_) {
      case 0: g = QLinearGradient(0, 1, 0, 0); break;  // bottom up
      case 1: g = QLinearGradient(0, 0, 0, 1); break;  // top down
      case 2: g = QLinearGradient(1, 0, 0, 0); break;  // right to left
      case 3: g = QLinearGradient(0, 0, 1, 0); break;  // left to right
      case 5: g = QLinearGradient(0, 0, 1, 1); break;  // from the top left
      case 6: g = QLinearGradient(0, 1, 1, 0); break;  // from the bottom left
      default: g = QRadialGradient(0.5, 0.5, 0.75); break;  // from the centre
    }
    // Reads the coordinates above as parts of the painted shape from 0 to 1, so the gradient keeps
    // spanning the chart at any size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    // From the centre, first_ is in the middle and second_ outside. The straight gradients run the
    // other way: top down has second_ at the top and first_ at the bottom.
    g.setColorAt(0, direction_ == 4 ? first_ : second_);
    g.setColorAt(1, direction_ == 4 ? second_ : first_);
    brush = QBrush(g);
  }
  chart_->setBackgroundBrush(brush);
}

void ChartWindow::setMonochrome(bool monochrome) {
  monochrome_ = monochrome;
  // The picture is dropped for good; going back to colour does not bring it back.
  if (monochrome) picture_ = QImage();
  gradient_ = true;
  applyBackground();
  // The series take their colours when they are drawn, so they turn grey or coloured only by a new
  // drawing.
  if (drawnType_ >= 0) btnchartClick();
}

void ChartWindow::setBarWidth(int percent) {
  // Kept between 1 and 100 and remembered even when no bars are shown, for the next drawing. Bars
  // on screen change at once, without a redraw.
  barWidth_ = std::clamp(percent, 1, 100);
  for (QAbstractSeries* s : chart_->series())
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) bars->setBarWidth(barWidth_ / 100.0);
}

void ChartWindow::explodeBiggestSlice() {
  for (QAbstractSeries* s : chart_->series()) {
    auto* pie = qobject_cast<QPieSeries*>(s);
    if (!pie || pie->slices().isEmpty()) continue;
    // Each call turns the state over, so a second one puts the slice back.
    explode_ = !explode_;
    QPieSlice* biggest = pie->slices().first();
    // Of equal slices the first is taken, as only a greater value replaces it.
    for (QPieSlice* slice : pie->slices())
      if (slice->value() > biggest->value()) biggest = slice;
    biggest->setExploded(explode_);
    biggest->setExplodeDistanceFactor(0.3);
  }
}

void ChartWindow::rotatePie() {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = reptext::rotatePrompt();
  r.defaultText = QStringLiteral("5");
  const QString typed = inputBox(r);
  bool ok = false;
  const int angle = typed.trimmed().toInt(&ok);
  // Empty text, or text that is no whole number, leaves the pie as it is.
  if (!ok) return;
  // The remainder keeps the sign in C++, so a full turn is added before the second one: -30
  // becomes 330 and 725 becomes 5.
  const int turn = ((angle % 360) + 360) % 360;
  for (QAbstractSeries* s : chart_->series())
    if (auto* pie = qobject_cast<QPieSeries*>(s)) {
      // The angle is set, not added: entering 30 twice leaves the pie at 30. The end has to lie a
      // full 360 after the start, or the pie would not close.
      pie->setPieStartAngle(turn);
      pie->setPieEndAngle(turn + 360);
    }
}

bool ChartWindow::savePicture(const QString& path) {
  QString error;
  // Takes the view as it stands on screen, with its present size, zoom and background. A failure
  // is shown to the user here, and the result only tells the caller.
  if (!writeExportedPicture(chartView->grab().toImage(), "png", path, &error)) {
    fail(windowTitle(), reptext::chartError() + error);
    return false;
  }
  return true;
}

void ChartWindow::chooseSavePicture() {
  QString path = chooseSaveFile(this, reptext::saveButton(), reptext::savePictureFilter());
  if (path.isEmpty()) return;
  // The content is PNG whatever was typed, so another ending is added to and not replaced:
  // chart.jpg becomes chart.jpg.png.
  if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path += QLatin1String(".png");
  savePicture(path);
}

void ChartWindow::chooseBackgroundPicture() {
  const QString path = chooseOpenFile(this, reptext::backgroundPicture().remove(QLatin1Char('&')),
                                      reptext::pictureFilter());
  if (path.isEmpty()) return;
  QImage image(path);
  // An unreadable file gives a null image. Leaving here keeps the previous background, where
  // storing it would have removed the picture.
  if (image.isNull()) {
    fail(windowTitle(), reptext::chartError() + fileErrorText(path, QString()));
    return;
  }
  picture_ = image;
  applyBackground();
}

void ChartWindow::printChart() {
  // A landscape page, 2 millimetres of margin on every side.
  const auto paint = [this](QPagedPaintDevice* device) {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    // The page has to be set before the painter begins, as a started page no longer takes a new
    // layout.
    device->setPageLayout(layout);
    QPainter painter;
    // Thrown as AppError, the type for which the handler below shows a message.
    if (!painter.begin(device)) throw AppError(ptext::kPrinterNotStarted());
    const QRect target = device->pageLayout().paintRectPixels(device->logicalDpiX());
    // The painter's origin already lies at the corner within the margins, so only the size of the
    // printable area is used. render keeps the proportions of the view and fits it into that area.
    chartView->render(&painter, QRectF(0, 0, target.width(), target.height()));
    painter.end();
  };
  try {
    runPaintedReport(paint, std::nullopt, 1, this);
  } catch (const AppError& e) {
    fail(reptext::printCaption(), reptext::chartPrintError() + e.text());
  }
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != chartView->viewport()) return QDialog::eventFilter(watched, event);
  // With no tool chosen, presses go on to the view untouched.
  const bool tool = actZoom->isChecked() || actMove->isChecked() || actBarWidth->isChecked();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (!tool) break;
      dragging_ = true;
      dragFrom_ = static_cast<QMouseEvent*>(event)->position().toPoint();
      // True ends the event here, so the view does not react to the same drag.
      return true;
    case QEvent::MouseMove: {
      if (!dragging_) break;
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      const QPoint delta = at - dragFrom_;
      if (actMove->isChecked()) {
        // The chart is scrolled against the mouse so that its content follows it. Only x changes
        // sign, because y grows downwards on screen and upwards in the chart.
        chart_->scroll(-delta.x(), delta.y());
      } else if (actZoom->isChecked() && delta.y() != 0) {
        // Upwards is a negative delta on screen: dragging up enlarges by 5 percent per move event,
        // dragging down shrinks.
        chart_->zoom(delta.y() < 0 ? 1.05 : 0.95);
      } else if (actBarWidth->isChecked() && delta.y() != 0) {
        setBarWidth(barWidth_ + (delta.y() < 0 ? 1 : -1));
      }
      // Moving the start along makes the next delta the step since this event and not the whole
      // way from the press.
      dragFrom_ = at;
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A release whose press was not taken here belongs to the view.
      if (!dragging_) break;
      dragging_ = false;
      return true;
    case QEvent::Wheel: {
      // Qt reports 120 for one notch of a usual wheel. Finer steps, as from a touchpad, divide to
      // 0 and are passed on.
      const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
      if (notches == 0) break;
      // The wheel needs no tool for zooming; it changes the bars only while their tool is on, one
      // percent per notch.
      if (actBarWidth->isChecked())
        setBarWidth(barWidth_ + notches);
      else
        chart_->zoom(notches > 0 ? 1.05 : 0.95);
      return true;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}
