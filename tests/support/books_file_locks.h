#pragma once
// Another program on a live SQLite books file, as another copy of the
// program, a reader or a tool would be: it looks at the locks the test
// program's connections hold on the file, opens a connection of its own,
// reads and closes it. A connection that closes and finds no other process's
// lock takes itself for the last one and deletes the WAL.
//
// The other program is the test program run again as a child: each test
// program that uses it defines the child's test, which only calls
// otherProgramLooksReadsAndCloses():
//
//   TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

#include <sys/types.h>

#include <QString>
#include <functional>

class Database;

struct OtherProgramSaw {
  // The process holding the shared lock every open connection keeps on the
  // file (in WAL mode, as long as it is open); 0 when none does.
  qint64 lockHolder = -1;
  // The process holding a lock on the WAL index (`-shm`), which every open
  // connection keeps (SQLite's "dead man switch": a connection that finds
  // none takes the index for stale and starts it again); 0 when none does.
  qint64 shmLockHolder = -1;
  // The rows of `table`, read through its own connection.
  int rows = -1;
};

// Runs the other program on the SQLite file `path`; it counts the rows of
// `table`.
OtherProgramSaw otherProgramOnTheBooks(const QString& path, const QString& table);

// The child's part.
void otherProgramLooksReadsAndCloses();

// Gives the books a table `kept` of one row, for the checks below to count.
void plantKeptRow(Database& books);

// The checks after a road was taken with one of the books' files: another
// program still sees the connection's locks on the file and its index and
// `rows` rows of `table`, the WAL is still there, and the row `save` adds
// afterwards is seen by the next connection (a save into a WAL that the other
// program deleted would be seen by nobody).
void expectBooksHeldAndLaterSaveSeen(const QString& path, const QString& table, int rows,
                                     const std::function<void()>& save);

// `link` made anew as a symbolic link to `target`, in one step (a link beside
// it renamed over it), as another program would swap what a name leads to.
void pointLink(const QString& link, const QString& target);

// Another program that points the link `chosen` at `swapped` the moment the
// first read of it through the judge has been judged, before a byte of it is
// read (the judged reads' hook of foundation/picked_files.h stands for it).
// The hook goes with the object.
class SwapAfterJudgement {
 public:
  SwapAfterJudgement(const QString& chosen, const QString& swapped);
  ~SwapAfterJudgement();
  SwapAfterJudgement(const SwapAfterJudgement&) = delete;
  SwapAfterJudgement& operator=(const SwapAfterJudgement&) = delete;
  // How often the link was swapped: 1 once a read went through the judge.
  int swaps() const { return swaps_; }

 private:
  int swaps_ = 0;
};

// The inode of the file at `path` (0 when there is none): a file renamed over
// it, or made anew, has another.
ino_t inodeAt(const QString& path);
