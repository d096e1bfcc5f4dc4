/*
 * Unpacks a server dump, lets a test change its files and packs it again in an order pg_restore
 * can read. craftServerBackup runs pg_dump, tar and pg_restore as child processes in a temporary
 * folder and hands the members' bytes to a callback. The two functions for table of contents texts
 * work on bytes such as those of toc.dat, keeping each stored length in step with its text.
 * backupFileContents only lists what a finished backup holds.
 */
#include "support/server_dump.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "books/schema/schema.h"
#include "support/sqlite_file.h"
#include "support/temp_data_folder.h"

void craftServerBackup(const ConnectionInfo& info, const QString& path,
                       const std::function<void(QMap<QString, QByteArray>& files)>& edit) {
  QTemporaryDir work;
  const QString archive = work.filePath(QStringLiteral("dump.tar"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!info.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), info.password);
  const auto run = [&](const QString& program, const QStringList& arguments, const QString& folder = QString()) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, arguments);
    // With -1 the wait has no limit; the default would give up after 30 seconds, which a large
    // dump may need.
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  };
  run(QStringLiteral("pg_dump"),
      {QStringLiteral("--format=tar"), QStringLiteral("--file=") + archive, QStringLiteral("--host=") + info.host,
       QStringLiteral("--port=%1").arg(info.port), QStringLiteral("--username=") + info.user,
       QStringLiteral("--dbname=") + info.database});
  const QStringList members = QString::fromUtf8(run(QStringLiteral("tar"), {QStringLiteral("-tf"), archive}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString folder = work.filePath(QStringLiteral("files"));
  // A failed ASSERT returns from this function only: the caller runs on, with no new archive at
  // the path.
  ASSERT_TRUE(QDir().mkpath(folder));
  run(QStringLiteral("tar"), {QStringLiteral("-xf"), archive, QStringLiteral("-C"), folder});
  QMap<QString, QByteArray> files;
  for (const QString& name : members) {
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    files.insert(name, f.readAll());
  }
  edit(files);
  // The members packed below are those of the first archive: a name that the callback adds is
  // written here but not packed, and one it removes keeps its unpacked contents.
  for (auto it = files.begin(); it != files.end(); ++it)
    ASSERT_TRUE(writeTestFile(QDir(folder).filePath(it.key()), it.value()));
  // pg_restore reads a tar archive forwards only: the tables' data go in
  // the order the restore asks for them, the schema's.
  QHash<QString, int> order;
  for (const TableDef& t : schemaTables()) order.insert(t.name.toLower(), static_cast<int>(order.size()));
  QHash<QString, int> rank;  // member -> place
  // A line such as "3456; 0 16402 TABLE DATA public anbar owner" gives "3456" and "anbar", so the
  // member 3456.dat takes the place of table anbar.
  static const QRegularExpression dataEntry(QStringLiteral("^(\\d+); \\d+ \\d+ TABLE DATA \\S+ (\\S+) "));
  for (const QString& entry : QString::fromUtf8(run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), archive}))
                                  .split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = dataEntry.match(entry);
    if (m.hasMatch()) rank.insert(m.captured(1) + QStringLiteral(".dat"), order.value(m.captured(2), 100000));
  }
  QStringList ordered = members;
  // The table of contents sorts first with -1, then known tables from 0 up, tables the schema does
  // not name at 100000, and other members at 200000. Being stable, the sort leaves equal places in
  // the archive's own order.
  std::stable_sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) {
    const auto place = [&](const QString& m) {
      return m == QLatin1String("toc.dat") ? -1 : rank.value(m, 200000);
    };
    return place(a) < place(b);
  });
  QFile::remove(path);
  // Tar runs inside the folder so that members keep their bare names; a relative output path would
  // therefore be taken from that folder too.
  run(QStringLiteral("tar"), QStringList{QStringLiteral("-cf"), path} + ordered, folder);
}

namespace {

// The text of the table of contents at `at` (after its length) changed by
// `change`; false when no text starts there.
bool changeTocTextAt(QByteArray& toc, qsizetype at, const std::function<QByteArray(const QByteArray&)>& change) {
  // A search that found nothing gives -1 and ends here, as does a place without room for the five
  // length bytes or without a zero sign byte before them.
  if (at < 5 || toc.at(at - 5) != 0) return false;
  const auto length = [](qsizetype n) {
    QByteArray b(5, '\0');
    for (int i = 0; i < 4; ++i) b[1 + i] = static_cast<char>((n >> (8 * i)) & 0xff);
    return b;
  };
  qsizetype size = 0;
  for (int i = 0; i < 4; ++i) size |= static_cast<qsizetype>(static_cast<unsigned char>(toc.at(at - 4 + i))) << (8 * i);
  const QByteArray changed = change(toc.mid(at, size));
  // Length and text are replaced together, so the text may grow or shrink. A new text of 300 bytes
  // gets the prefix 00 2C 01 00 00.
  toc.replace(at - 5, size + 5, length(changed.size()) + changed);
  return true;
}

}  // namespace

bool changeTocText(QByteArray& toc, const QByteArray& start, const std::function<QByteArray(const QByteArray&)>& change,
                   bool last) {
  // Only one occurrence is tried: when the byte five places before it is not zero, the result is
  // false and no other place is looked at.
  return changeTocTextAt(toc, last ? toc.lastIndexOf(start) : toc.indexOf(start), change);
}

int changeEveryTocText(QByteArray& toc, const QByteArray& start,
                       const std::function<QByteArray(const QByteArray&)>& change) {
  // The loop stops by itself after place 0, because lastIndexOf takes a start of -1 as the last
  // byte and would search from the end again.
  int changed = 0;
  // From the end, so that a change leaves the places before it where they were.
  for (qsizetype at = toc.lastIndexOf(start); at >= 0; at = at > 0 ? toc.lastIndexOf(start, at - 1) : -1)
    if (changeTocTextAt(toc, at, change)) ++changed;
  return changed;
}

QString backupFileContents(const QString& path, bool serverDump) {
  if (!serverDump)
    return sqliteFileValues(path, QStringLiteral("SELECT type || ' ' || name FROM sqlite_master")).join('\n');
  QProcess list;
  list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
  EXPECT_TRUE(list.waitForFinished(-1));
  return QString::fromUtf8(list.readAllStandardOutput());
}
