#pragma once
// The start's wait while another computer holds the books (the settling of
// the key counters, books/main_database.h, meets a table it holds): from the
// first second on, a small window says why the program waits and that it
// goes on by itself when it can, with the seconds waited. While one lives,
// the start's wait is tried in slices and the window draws between them.

#include <QPointer>

class QLabel;
class QWidget;

class HeldBooksWait {
 public:
  HeldBooksWait();
  ~HeldBooksWait();
  HeldBooksWait(const HeldBooksWait&) = delete;
  HeldBooksWait& operator=(const HeldBooksWait&) = delete;

  // The window, once the wait has begun (nullptr before, and after the end).
  QWidget* window() const { return window_; }

 private:
  void waited(int ms);

  QPointer<QWidget> window_;
  QLabel* seconds_ = nullptr;
};
