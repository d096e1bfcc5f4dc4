#pragma once
// The shared data module `TKDM`: what several windows share besides the main
// connection — the photo-studio receipt counters and the second, read-only
// connection to the restaurant program's database.
//
// The lists the goods search, photo-studio and restaurant windows show are
// their own query models over the main connection; this module keeps only
// state that must be one per process.

#include <QString>
#include <QStringList>
#include <memory>

class Database;

class TKDM {
 public:
  // Reads `DataBase2.txt` of the data folder and opens the restaurant
  // program's database, only in restaurant mode. A missing file or a failed
  // connection shows one message; the program goes on without it.
  TKDM(Database& main, const QString& dataFolder, bool restaurantMode);
  ~TKDM();

  // The process-wide instance the start-up makes (nullptr before).
  static TKDM* instance();
  static void setInstance(TKDM* kdm);

  Database& main() { return main_; }
  // The restaurant program's database, or nullptr when it is not open. The
  // connection refuses every write.
  Database* RAdc() { return radc_.get(); }

  // The SMS windows' current list; -1 none.
  int defListkey = -1;

  // Counter columns of `anums` (row 1): personnel and service receipts.
  static QString personnelCounter() { return QStringLiteral("ghabznum"); }
  static QString serviceCounter() { return QStringLiteral("faknums"); }

  // Takes the next receipt number of the counter and stores it: the letters
  // of the stored value go in front, its digits are the number, plus 1. Two
  // computers never get the same number; a conflict is tried again a bounded
  // number of times. Runs inside the caller's transaction when there is one;
  // errors are raised to the caller (who rolls back, then tells the user).
  QString NextNum(const QString& column);
  // The number NextNum would give; nothing stored. On an error the system's
  // message is shown and the error raised.
  QString showNextNum(const QString& column);

  // One column of a query, for filling a combo box (TrnsCol).
  QStringList columnValues(const QString& sql, int column = 0);

  // The number after a stored counter value ("R-99" -> "R-100", "12A3" -> "A124").
  static QString nextCounterValue(const QString& stored);

 private:
  Database& main_;
  std::unique_ptr<Database> radc_;
};
