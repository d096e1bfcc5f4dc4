#include "foundation/ui/plain_texts.h"

#include <QEvent>
#include <QLabel>

namespace {

// Makes every label plain that was left to guess (Qt::AutoText). A label
// given a text it takes for markup reads it at once and lays it out (reading
// its pictures) as soon as anything asks its size, which a window does while
// it is made, long before the label is polished; but the label turns its
// mouse tracking on right as it takes the text for markup, and is made plain
// there, inside its setText. Any other label is made plain as it is polished,
// before it shows.
class PlainLabels : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseTrackingChange || type == QEvent::Polish)
      if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
    return false;
  }
};

}  // namespace

void installPlainTexts(QObject* application) { application->installEventFilter(new PlainLabels(application)); }
