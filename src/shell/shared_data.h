#pragma once
// The shared data module `SharedData`: what several windows share besides the main
// connection — the second, read-only connection to the restaurant program's
// database. (The photo studio's receipt counters: photo/receipt_counters.h.)
//
// The lists the goods search, photo-studio and restaurant windows show are
// their own query models over the main connection; this module keeps only
// state that must be one per process.

#include <QString>
#include <memory>

class Database;

class SharedData {
 public:
  // Reads `DataBase2.txt` of the data folder and opens the restaurant
  // program's database, only in restaurant mode. A missing file or a failed
  // connection shows one message; the program goes on without it.
  SharedData(Database& main, const QString& dataFolder, bool restaurantMode);
  ~SharedData();

  // The process-wide instance the start-up makes (nullptr before).
  static SharedData* instance();
  static void setInstance(SharedData* kdm);

  Database& main() { return main_; }
  // The restaurant program's database, or nullptr when it is not open. The
  // connection refuses every write.
  Database* RAdc() { return radc_.get(); }

  // The SMS windows' current list; -1 none.
  int defListkey = -1;

 private:
  Database& main_;
  std::unique_ptr<Database> radc_;
};
