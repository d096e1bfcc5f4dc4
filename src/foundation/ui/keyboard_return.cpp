#include "foundation/ui/keyboard_return.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "foundation/ui/window_helpers.h"

namespace {

class KeyboardReturn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || !w->isModal() || event->spontaneous()) return false;
    if (type == QEvent::Show) {
      openedOver_.insert(w, openedOver(w));
      // Forgotten with the window, whatever becomes of it.
      connect(w, &QObject::destroyed, this, &KeyboardReturn::forget, Qt::UniqueConnection);
    } else if (openedOver_.contains(w)) {
      giveBack(openedOver_.take(w));
    }
    return false;
  }

 private:
  void forget(QObject* window) { openedOver_.remove(window); }

  // The window that had the keyboard when the modal one showed; else the one
  // it was opened over.
  static QWidget* openedOver(QWidget* modal) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != modal) return active;
    return modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
  }

  // The modal window has just been hidden (it is off the modal windows'
  // stack already): its window takes the keyboard, unless another modal
  // window still stands over it.
  static void giveBack(QWidget* to) {
    if (!to || !to->isVisible()) to = visibleMainWindow();
    if (!to || !to->isVisible() || !to->isEnabled()) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != to) return;
    to->activateWindow();
  }

  QHash<QObject*, QPointer<QWidget>> openedOver_;
};

}  // namespace

void installKeyboardReturn(QObject* application) { application->installEventFilter(new KeyboardReturn(application)); }
