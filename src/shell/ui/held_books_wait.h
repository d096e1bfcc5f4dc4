#pragma once
// The start's wait while another computer holds the books (the settling of
// the key counters, books/main_database.h, meets a table it holds, or on
// SQLite the start's writes meet the file it is writing): from the first
// second on, a small window says why the program waits and that it goes on
// by itself when it can, with the seconds waited. While one lives, the
// start's waits are tried in slices and the window draws between them; they
// share one bound (30 s), the seconds counting on through all of them. When
// it has passed with the books still held, the user is told that another
// computer still holds them and what to do, and chooses: wait one bound more
// (the default: the other computer's work usually ends), or end the start
// (BooksHeldAtStart; the program closes, nothing half done). The window goes
// as soon as a wait ends; a later wait of the same start brings it back.
// On the server the start's writes wait so for a year another computer holds
// (its year switch, an archive), as they wait for the file on SQLite.

#include <QPointer>

class QLabel;
class QWidget;

class HeldBooksWait {
 public:
  HeldBooksWait();
  ~HeldBooksWait();
  HeldBooksWait(const HeldBooksWait&) = delete;
  HeldBooksWait& operator=(const HeldBooksWait&) = delete;

  // The window while a wait goes on (nullptr before, and after its end).
  QWidget* window() const { return window_; }

 private:
  void waited(int ms);

  QPointer<QWidget> window_;
  QLabel* seconds_ = nullptr;
};
