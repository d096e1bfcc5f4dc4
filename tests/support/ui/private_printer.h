#pragma once
// A printer of the test's own: a print server started for the test on a
// socket in a temporary folder, with one queue, the server's default, whose
// jobs go to /dev/null. The test program's printing (Qt's printer support,
// through the print server's client library) is pointed at it while it lives,
// and back at the machine's own server afterwards, so that a window test can
// print as a shop with a printer does and count what reached the printer.
// Needs the print server's packages (scripts/setup.sh installs them).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivatePrinter {
 public:
  PrivatePrinter();
  ~PrivatePrinter();
  PrivatePrinter(const PrivatePrinter&) = delete;
  PrivatePrinter& operator=(const PrivatePrinter&) = delete;

  // Whether the server runs with its queue; else what went wrong.
  bool ready() const { return failure_.isEmpty(); }
  const QString& failure() const { return failure_; }
  // The queue's name, as the printer lists name it.
  static QString queueName();
  // The jobs the queue has taken, finished or not; -1 when the server cannot
  // be asked.
  int jobCount() const;

 private:
  QTemporaryDir folder_;
  QProcess server_;
  QString socket_;
  QString failure_;
};
