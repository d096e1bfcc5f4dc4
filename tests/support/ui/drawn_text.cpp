#include "support/ui/drawn_text.h"

#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include "foundation/ui/message_box.h"
#include <algorithm>
#include <vector>

namespace {

struct Run {
  QPointF at;
  QString text;
};

class RunsEngine : public QPaintEngine {
 public:
  RunsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    QString text = item.text();
    if (item.renderFlags() & QTextItem::RightToLeft) std::reverse(text.begin(), text.end());
    runs.push_back({transform_.map(p), text});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<Run> runs;

 private:
  QTransform transform_;
};

class RunsDevice : public QPaintDevice {
 public:
  explicit RunsDevice(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  RunsEngine& engine() { return engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      default: return 0;
    }
  }

 private:
  QSize size_;
  mutable RunsEngine engine_;
};

}  // namespace

QString drawnText(QWidget* widget, const QRect& area) {
  RunsDevice device(widget->size());
  {
    QPainter painter(&device);
    widget->render(&painter, QPoint(), QRegion(widget->rect()), QWidget::DrawChildren);
  }
  std::vector<Run> inside;
  for (const Run& r : device.engine().runs)
    if (area.contains(r.at.toPoint())) inside.push_back(r);
  // Line by line (runs of a line share their baseline), each left to right.
  std::stable_sort(inside.begin(), inside.end(), [](const Run& a, const Run& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  QString text;
  for (size_t i = 0; i < inside.size(); ++i) {
    if (i > 0 && inside[i].at.y() != inside[i - 1].at.y()) text += QLatin1Char('\n');
    for (const QChar c : inside[i].text)
      if (c.category() != QChar::Other_Format) text += c;
  }
  return text;
}

QString drawnMessage(const QString& text) {
  MsgBoxRequest request;
  request.kind = QLatin1Char('w');
  request.text = text;
  MessageBox box(request);
  return drawnText(box.Lblmess, box.Lblmess->rect());
}
