#include "foundation/ui/modal_wait.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

bool isModalWindow(const QWidget* w) { return w && w->isWindow() && w->windowModality() != Qt::NonModal; }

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
    if (isModalWindow(qobject_cast<QWidget*>(watched)))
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

// Sets or clears the window's on-top hint in place: the window system is
// told through its native window, which is neither made again nor hidden.
void keepOnTop(QWidget* w, bool onTop) {
  w->overrideWindowFlags(w->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
  if (QWindow* native = w->windowHandle()) native->setFlags(native->flags().setFlag(Qt::WindowStaysOnTopHint, onTop));
}

class OnTopStepBack : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!isModalWindow(w)) return false;
    if (type == QEvent::Show) stepBack(w);
    else QTimer::singleShot(0, this, [this] { comeBack(); });
    return false;
  }

 private:
  // Before the dialog is mapped: the window manager puts it over them.
  void stepBack(QWidget* modal) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == modal || !w->isVisible() || isModalWindow(w) || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        continue;
      keepOnTop(w, false);
      stepped_.push_back(w);
    }
  }

  void comeBack() {
    if (modalWindowOpen()) return;
    std::vector<QPointer<QWidget>> stepped;
    stepped.swap(stepped_);
    for (const QPointer<QWidget>& w : stepped)
      if (w) keepOnTop(w, true);
  }

  std::vector<QPointer<QWidget>> stepped_;
};

}  // namespace

void installOnTopStepBack(QObject* application) { application->installEventFilter(new OnTopStepBack(application)); }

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
