#include "foundation/ui/modal_wait.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace {

struct Held {
  QPointer<QObject> owner;
  std::function<void()> later;
};

// Watches every modal window that hides while work is held, and runs the
// held work once none is left.
class ModalWaits : public QObject {
 public:
  static ModalWaits& instance() {
    static auto* const waits = [] {
      auto* w = new ModalWaits(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(w);
      return w;
    }();
    return *waits;
  }

  void hold(QObject* owner, std::function<void()> later) {
    drop(nullptr);
    for (const Held& h : held_)
      if (h.owner == owner) return;
    held_.push_back({owner, std::move(later)});
  }

  // Forgets the work held for `owner` (and that of owners gone).
  void drop(QObject* owner) {
    std::erase_if(held_, [owner](const Held& h) { return !h.owner || h.owner == owner; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (held_.empty() || event->type() != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->isWindow() && w->windowModality() != Qt::NonModal)
      // After the code that closed it has gone on: a message it shows next
      // is a modal window of its own.
      QTimer::singleShot(0, this, [this] { runIfFree(); });
    return false;
  }

 private:
  using QObject::QObject;

  void runIfFree() {
    if (modalWindowOpen()) return;  // its own hiding calls again
    std::vector<Held> due;
    due.swap(held_);
    for (Held& h : due)
      if (h.owner) h.later();
  }

  std::vector<Held> held_;
};

}  // namespace

bool modalWindowOpen() { return QApplication::activeModalWidget() != nullptr; }

bool noModalWindowOpen(QObject* owner, std::function<void()> later) {
  ModalWaits& waits = ModalWaits::instance();
  if (!modalWindowOpen()) {
    waits.drop(owner);
    return true;
  }
  waits.hold(owner, std::move(later));
  return false;
}
