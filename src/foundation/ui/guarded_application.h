#pragma once
// The program's application object: the last catch of an error that escaped
// an event handler without a guard (foundation/entry_guard.h). It is shown
// with the system's message and the event loop goes on.

#include <QApplication>

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
