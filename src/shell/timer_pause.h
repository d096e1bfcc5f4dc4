#pragma once
// Timers stopped for as long as the object lives (the login window, the
// deletion of all data): each one that was running starts again at the end.

#include <QList>
#include <QPointer>
#include <QTimer>
#include <initializer_list>

class TimersPaused {
 public:
  explicit TimersPaused(std::initializer_list<QTimer*> timers) {
    for (QTimer* t : timers) {
      if (!t) continue;
      if (t->isActive()) running_ << QPointer<QTimer>(t);
      t->stop();
    }
  }
  ~TimersPaused() {
    for (const QPointer<QTimer>& t : running_)
      if (t) t->start();
  }
  TimersPaused(const TimersPaused&) = delete;
  TimersPaused& operator=(const TimersPaused&) = delete;

 private:
  QList<QPointer<QTimer>> running_;
};
