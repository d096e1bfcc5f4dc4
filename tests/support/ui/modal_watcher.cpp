#include "support/ui/modal_watcher.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/ui/widget_test_helper.h"

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handle) : handle_(std::move(handle)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == last_ || !w->isVisible()) return;
    last_ = w;
    ++seen_;
    QPointer<QWidget> alive(w);
    // Handed over once the window system has made it the active window, as a
    // user meets it; under load that comes after the timer's turn.
    if (!activate(w)) ADD_FAILURE() << "the window did not become active";
    if (alive) handle_(w);
    if (alive && alive->isVisible()) alive->close();  // also after a failed check
  });
  timer_.start(10);
}
