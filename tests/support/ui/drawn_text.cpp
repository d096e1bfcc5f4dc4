/*
 * Captures what a widget paints as a list of text runs and a count of pictures, so tests can judge
 * the drawing instead of the widget's properties. A widget is rendered through a painter on a
 * recording device, whose engine writes into the caller's record and makes no pixels. The checks
 * then read that record: one compares it with the typed text, another rebuilds the visible lines
 * from the positions of the runs. Hints and message boxes are brought up here as well, so that
 * their labels can be read the same way.
 */
#include "support/ui/drawn_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "foundation/ui/message_box.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Records the text and pictures it is given; draws nothing else.
class RecordingEngine : public QPaintEngine {
 public:
  // Claiming all features makes QPainter pass its operations on as they are instead of emulating
  // some of them, which could turn text into other primitives.
  explicit RecordingEngine(DrawnText& drawn) : QPaintEngine(QPaintEngine::AllFeatures), drawn_(drawn) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    // Kept because text positions arrive in the painter's own coordinates; mapping them gives
    // places on the device that can be compared between child widgets.
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    drawn_.runs << DrawnRun{item.text(), item.font(), transform_.map(p),
                            bool(item.renderFlags() & QTextItem::RightToLeft)};
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++drawn_.pictures; }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++drawn_.pictures; }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { ++drawn_.pictures; }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  Type type() const override { return QPaintEngine::User; }

 private:
  DrawnText& drawn_;
  QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
 public:
  RecordingDevice(QSize size, DrawnText& drawn) : size_(size), engine_(drawn) {}
  ~RecordingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      // 25.4 mm per inch at 96 dots, in whole numbers: 960 pixels give 254 mm, and 96 give 25, the
      // fraction dropped.
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  QSize size_;
  // Mutable because paintEngine() is const yet must hand out an engine that can be changed.
  mutable RecordingEngine engine_;
};

bool bolder(const QFont& font, const QFont& than) { return font.weight() > than.weight(); }

}  // namespace

QString DrawnText::joined() const {
  QString all;
  for (const DrawnRun& run : runs) all += run.text;
  return all;
}

DrawnText drawnBy(QWidget* widget) {
  DrawnText drawn;
  // A widget of no size still gets a device of one pixel.
  RecordingDevice device(widget->size().expandedTo(QSize(1, 1)), drawn);
  {
    QPainter painter(&device);
    widget->render(&painter, QPoint(), QRegion(widget->rect()), QWidget::DrawChildren);
  }
  return drawn;
}

::testing::AssertionResult drawsAsTyped(QWidget* widget, const QString& typed) {
  const DrawnText drawn = drawnBy(widget);
  const QString all = drawn.joined();
  QStringList told;
  // Only missing marks count, extra ones pass. For "<b>VIP</b>" taken as markup, '<' and '>' are
  // each drawn 0 times of 2 and '/' 0 of 1, which gives three complaints.
  for (const QChar mark : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('/')})
    if (all.count(mark) < typed.count(mark))
      told << QStringLiteral("'%1' drawn %2 times of %3").arg(mark).arg(all.count(mark)).arg(typed.count(mark));
  // Weight is measured against the widget's own font, so a widget that is bold throughout is not
  // reported.
  for (const DrawnRun& run : drawn.runs)
    if (bolder(run.font, widget->font())) told << QStringLiteral("\"%1\" drawn bold").arg(run.text);
  if (drawn.pictures > 0) told << QStringLiteral("%1 pictures drawn").arg(drawn.pictures);
  if (told.isEmpty()) return ::testing::AssertionSuccess();
  QStringList runs;
  for (const DrawnRun& run : drawn.runs) runs << QStringLiteral("[%1]").arg(run.text);
  return ::testing::AssertionFailure() << told.join(QStringLiteral("; ")).toStdString()
                                       << "; drawn: " << runs.join(QString()).toStdString();
}

QWidget* showHintOf(QWidget* widget) {
  const QPoint at(widget->width() / 2, widget->height() / 2);
  QHelpEvent pause(QEvent::ToolTip, at, widget->mapToGlobal(at));
  // Sent directly, so the test needs no real pointer resting on the widget.
  QApplication::sendEvent(widget, &pause);
  QWidget* hint = nullptr;
  // The label class is private to Qt and so matched by name; comparing the text passes over a hint
  // left from another widget. The result stays null when none appears.
  waitUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* label = qobject_cast<QLabel*>(w);
          label && label->inherits("QTipLabel") && label->isVisible() && label->text() == widget->toolTip())
        hint = label;
    return hint != nullptr;
  });
  return hint;
}

// A run belongs to the area by its starting point on the baseline, so one that starts outside and
// reaches in is left out.
QString drawnText(QWidget* widget, const QRect& area) {
  QList<DrawnRun> inside;
  for (const DrawnRun& r : drawnBy(widget).runs)
    if (area.contains(r.at.toPoint())) inside << r;
  // Line by line (runs of a line share their baseline), each left to right.
  std::stable_sort(inside.begin(), inside.end(), [](const DrawnRun& a, const DrawnRun& b) {
    // Runs "b" at (50, 10), "c" at (5, 30) and "a" at (5, 10) come out as "ab", a new line, then
    // "c".
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  QString text;
  for (qsizetype i = 0; i < inside.size(); ++i) {
    if (i > 0 && inside[i].at.y() != inside[i - 1].at.y()) text += QLatin1Char('\n');
    QString run = inside[i].text;
    // Turns the run into the order seen from left to right, matching the sort: letters stored as
    // 1, 2, 3 are given as 3, 2, 1.
    if (inside[i].rightToLeft) std::reverse(run.begin(), run.end());
    for (const QChar c : run)
      if (c.category() != QChar::Other_Format) text += c;
  }
  return text;
}

// The box is never shown here; rendering its label is enough to get the text.
QString drawnMessage(const QString& text) {
  MsgBoxRequest request;
  request.kind = QLatin1Char('w');
  request.text = text;
  MessageBox box(request);
  return drawnText(box.Lblmess, box.Lblmess->rect());
}
