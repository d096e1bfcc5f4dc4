/*
 * Runs this same executable again with a gtest filter and steers the copies through environment
 * entries, files in a temporary folder and signals. The parent starts a child, polls while it
 * lives, then releases or kills it; the child reads its environment and watches whether its parent
 * is still there. What runs and what has ended is read from /proc, so the polling and process
 * listing work on Linux only.
 */
#include "support/child_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <unistd.h>

namespace {

// The process that started this one, as it was at the start: a child whose
// parent ended is handed to another.
const pid_t g_parentAtStart = ::getppid();

}  // namespace

bool waitWhileHelpersRun(const std::function<bool()>& holds, const std::vector<std::unique_ptr<QProcess>>& helpers) {
  for (;;) {
    if (holds()) return true;
    // A helper may bring the state about and end right after the check above, so holds is asked
    // once more when one is found ended; otherwise that success would count as a failure. With no
    // helpers, only the state ends the loop.
    for (const auto& helper : helpers)
      if (!processRuns(helper->processId())) return holds();
    QThread::msleep(2);
  }
}

bool waitWhileHelperRuns(const std::function<bool()>& holds, const QProcess& helper) {
  for (;;) {
    if (holds()) return true;
    if (!processRuns(helper.processId())) return holds();
    QThread::msleep(2);
  }
}

bool parentRuns() { return ::getppid() == g_parentAtStart; }

std::unique_ptr<Database> childDatabase() {
  const auto info = ConnectionInfo::parse(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)));
  return info ? Database::open(*info) : nullptr;
}

std::unique_ptr<QProcess> startChildTest(const QString& suiteAndTest, const QString& target,
                                         const QProcessEnvironment& extra, bool readOutput) {
  auto child = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildDatabaseVar), target);
  // Inserted last, so an entry in extra replaces an inherited one of the same name.
  for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
  // The child runs its one test whatever shard the parent belongs to.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  // Left in place, the two entries could give the child's single test to another shard, and the
  // child would run nothing.
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child->setProcessEnvironment(env);
  child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Must come before start. Output that nobody reads could fill the pipe and block the child in a
  // write.
  if (!readOutput) child->setStandardOutputFile(QProcess::nullDevice());
  // Returns without waiting for the child. The second argument is needed because gtest skips
  // DISABLED_ tests even when the filter names them.
  child->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + suiteAndTest, QStringLiteral("--gtest_also_run_disabled_tests")});
  return child;
}

// The ASSERT lines return from this function only, so a caller that must stop has to check for a
// fatal failure itself. With committed 5 and ahead 3, the kill is prepared once progress gives 8.
void killChildMidLoop(const QString& suiteAndTest, const QString& target, const std::function<int()>& progress,
                      int committed, int ahead) {
  std::unique_ptr<QProcess> child = startChildTest(suiteAndTest, target, QProcessEnvironment(), false);
  ASSERT_TRUE(child->waitForStarted(-1));
  waitWhileHelperRuns([&] { return progress() >= committed + ahead; }, *child);
  ASSERT_EQ(child->state(), QProcess::Running) << "the child stopped before it was killed";
  QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
  child->kill();  // SIGKILL
  ASSERT_TRUE(child->waitForFinished(-1));
  // Death by a signal counts as CrashExit; a child that finished by itself would give NormalExit.
  EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
}

StartLine::StartLine() = default;

QProcessEnvironment StartLine::environment(QProcessEnvironment extra) const {
  extra.insert(QString::fromLatin1(kStartLineVar), folder_.path());
  return extra;
}

bool StartLine::go(const std::vector<std::unique_ptr<QProcess>>& children) {
  const QDir folder(folder_.path());
  const auto allReady = [&] {
    return folder.entryList({QStringLiteral("ready-*")}, QDir::Files).size() >= static_cast<qsizetype>(children.size());
  };
  // A process number can be relied on only after the start, and the wait below looks children up
  // by it.
  for (const auto& child : children)
    if (!child->waitForStarted(-1)) return false;
  if (!waitWhileHelpersRun(allReady, children)) return false;
  // The file's existence is the signal and it stays in the folder, so one StartLine serves one
  // start: later children would find it and not wait.
  QFile go(folder.filePath(QStringLiteral("go")));
  return go.open(QIODevice::WriteOnly);
}

void waitAtStartLine() {
  const QString path = QString::fromLocal8Bit(qgetenv(kStartLineVar));
  if (path.isEmpty()) return;
  const QDir folder(path);
  // The process number in the name gives each child its own file, which is what go counts.
  QFile ready(folder.filePath(QStringLiteral("ready-%1").arg(QCoreApplication::applicationPid())));
  if (ready.open(QIODevice::WriteOnly)) ready.close();
  while (!folder.exists(QStringLiteral("go")) && parentRuns()) QThread::msleep(1);
}

namespace {

// Every process with its parent, whether it has ended (a zombie), and its
// command line.
struct ProcessEntry {
  qint64 pid = 0;
  qint64 parent = 0;
  bool ended = false;
};

QList<ProcessEntry> processEntries() {
  QList<ProcessEntry> entries;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;  // gone meanwhile
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const QByteArray text = stat.readAll();
    // Cuts after the last bracket: "42 (a) b) S 7" leaves "S 7", so field 0 is the state and field
    // 1 the parent.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // An empty read splits into one empty field and is skipped here.
    if (fields.size() < 2) continue;
    entries.append({pid, fields[1].toLongLong(), fields[0] == "Z"});
  }
  return entries;
}

}  // namespace

QMap<qint64, QString> childrenOf(qint64 parent) {
  QMap<qint64, QString> children;
  for (const ProcessEntry& e : processEntries()) {
    if (e.parent != parent || e.ended) continue;
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(e.pid));
    // The arguments in cmdline end in null bytes, so the text has a blank after each, the last
    // included.
    if (command.open(QIODevice::ReadOnly)) children.insert(e.pid, QString::fromUtf8(command.readAll().replace('\0', ' ')));
  }
  return children;
}

bool processRuns(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  // An ended process keeps its stat entry until its parent waits for it, so the file's presence
  // alone does not prove that it runs.
  return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

qint64 processNumberNoneHas() {
  QFile highest(QStringLiteral("/proc/sys/kernel/pid_max"));
  qint64 max = 4194304;  // the most the system allows
  // With 32768 in the file the result is 32769; when it cannot be opened, 4194305.
  if (highest.open(QIODevice::ReadOnly)) max = highest.readAll().trimmed().toLongLong();
  return max + 1;
}

QList<qint64> childProcessesLeft() {
  QList<qint64> left;
  for (const ProcessEntry& e : processEntries())
    if (e.parent == ::getpid()) left << e.pid;
  return left;
}
