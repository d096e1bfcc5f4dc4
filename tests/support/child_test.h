#pragma once
// The test program run again as a child process that runs one disabled test
// of its own, as another computer or a program killed mid-work would: the
// child finds the database the parent named in its environment, the parent
// waits for it, reads what it printed, or kills it (SIGKILL).

#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/db/database.h"

// The environment entry that names the child's database.
inline const char* kChildDatabaseVar = "DAFTAR_CHILD_DB";

// The child's connection to the database the parent named; nothing when none
// was named (the test then runs only as a child).
std::unique_ptr<Database> childDatabase();

// Starts `suiteAndTest` ("Suite.DISABLED_Name") of this program on the
// database `target` (a connection string), with `extra` entries in its
// environment; its standard output is read back (or dropped without
// `readOutput`), its errors go to the parent's.
std::unique_ptr<QProcess> startChildTest(const QString& suiteAndTest, const QString& target,
                                         const QProcessEnvironment& extra = QProcessEnvironment(),
                                         bool readOutput = true);

// A test waits for its helpers (the children here, the tools it runs) as long
// as their work takes: the test run's own time limit bounds the wait, never a
// figure of the test's own, since a busy machine takes minutes for what takes
// a second alone. A wait for a helper's state ends when the state holds or
// the helper has ended; a child waiting for its parent ends when the parent
// is gone.

// Polls until `holds` gives true or one of `helpers` has ended; gives whether
// `holds` came true.
bool waitWhileHelpersRun(const std::function<bool()>& holds, const std::vector<std::unique_ptr<QProcess>>& helpers);
bool waitWhileHelperRuns(const std::function<bool()>& holds, const QProcess& helper);
// In a child: whether the test program that started it still runs.
bool parentRuns();

// Starts the child's loop, waits until `progress` has gone `ahead` past
// `committed`, lets it run a random 1 to 40 ms more and kills it (SIGKILL).
void killChildMidLoop(const QString& suiteAndTest, const QString& target, const std::function<int()>& progress,
                      int committed, int ahead = 3);

// The environment entry that names the folder of a start line.
inline const char* kStartLineVar = "DAFTAR_CHILD_START_LINE";

// Children that must act at the same moment, as computers pressing at once:
// each reports ready at the line and waits; the parent lets them all go once
// every one is ready, so the slow start of a process does not spread them.
class StartLine {
 public:
  StartLine();
  // The entry to give each child's environment (with its other entries).
  QProcessEnvironment environment(QProcessEnvironment extra = QProcessEnvironment()) const;
  // Waits until every one of `children` has reported ready, then lets them
  // go; false when one ended before it came.
  bool go(const std::vector<std::unique_ptr<QProcess>>& children);

 private:
  QTemporaryDir folder_;
};

// In a child: reports ready and waits for the parent's go (while the parent
// runs); returns at once when no start line was named.
void waitAtStartLine();

// The processes whose parent is `parent` and that run, with their command
// lines (from /proc).
QMap<qint64, QString> childrenOf(qint64 parent);
// Whether the process runs: it exists and has not ended.
bool processRuns(qint64 pid);
// A process number no process of this computer can have (past the highest
// the system gives): that of a program long gone, in the names of the files
// it left.
qint64 processNumberNoneHas();
// The processes this program started that have not been waited for, running
// or ended: what a piece of work left behind.
QList<qint64> childProcessesLeft();
