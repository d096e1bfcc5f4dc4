#pragma once
// A text a user typed that reads as markup: a bold tag and two pictures, the
// books' own file and a FIFO beside it. A widget that took it for markup
// would draw "VIP" bold, and would open both files as it laid the text out:
// the books' (whose close drops every SQLite lock the process holds on them,
// see books_file_locks.h) and the FIFO (whose open waits for a writer for
// ever). Here the FIFO has a writer of its own, so that such an open goes
// through, reads nothing, and is counted instead of hanging the test.
//
// The pictures are named from the books' folder, which is the working folder
// while the text lives: the names stay short enough for a field of a few
// dozen characters, and a relative name is read from there.

#include <QString>
#include <atomic>
#include <thread>

#include "support/temp_data_folder.h"

// A FIFO that tells whether it was opened to be read: a thread opens it for
// writing, again and again, and each of its opens goes through as a reader
// opens it (the writer closes at once: the reader reads nothing).
class WatchedFifo {
 public:
  explicit WatchedFifo(const QString& path);
  ~WatchedFifo();
  WatchedFifo(const WatchedFifo&) = delete;
  WatchedFifo& operator=(const WatchedFifo&) = delete;

  bool made() const { return made_; }
  // Ends the watch (the writer's last open is met by a reader of the
  // watch's own) and gives whether anything opened the FIFO to read it
  // before. Called again, it gives the same.
  bool endWatch();

 private:
  QString path_;
  bool made_ = false;
  std::atomic<bool> ending_{false};
  std::atomic<bool> opened_{false};
  std::thread writer_;
};

class TypedMarkup {
 public:
  // `booksFile`: the SQLite file of the books.
  explicit TypedMarkup(const QString& booksFile);

  // "<b>VIP</b><img src=main.db><img src=p>"
  const QString& text() const { return text_; }
  bool ready() const { return folder_.isSet() && fifo_.made(); }
  // Whether anything opened the FIFO; ends its watch.
  bool fifoOpened() { return fifo_.endWatch(); }

 private:
  TempWorkingFolder folder_;
  WatchedFifo fifo_;
  QString text_;
};
