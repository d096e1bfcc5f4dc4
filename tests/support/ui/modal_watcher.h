#pragma once
// Hands every modal window that opens while it lives to `handle` once it shows
// and is active, then closes it when it is still open, so that a test can drive a window an action opens
// with exec().

#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> handle);
  int seen() const { return seen_; }

 private:
  std::function<void(QWidget*)> handle_;
  QTimer timer_;
  // Guarded: a window made later at the freed one's address (a dialog on the
  // stack of a routine called again) is a window of its own.
  QPointer<QWidget> last_;
  int seen_ = 0;
};
