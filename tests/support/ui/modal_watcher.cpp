#include "support/ui/modal_watcher.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handle) : handle_(std::move(handle)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == last_) return;
    last_ = w;
    ++seen_;
    QPointer<QWidget> alive(w);
    handle_(w);
    if (alive && alive->isVisible()) alive->close();  // also after a failed check
  });
  timer_.start(10);
}
