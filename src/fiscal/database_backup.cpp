#include "fiscal/database_backup.h"

#include <sqlite3.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QSet>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"

namespace {

const QString kFileExtension = QStringLiteral(".acd");
const QString kServerExtension = QStringLiteral(".dvb");

QString line(const QString& first, const QString& detail) {
  return detail.isEmpty() ? first : first + QStringLiteral("\r\n") + detail;
}

// The database alone for the work, unless the caller already holds it so.
std::unique_ptr<ExclusiveAccess> holdAloneFor(Database& db) {
  if (db.heldAlone()) return nullptr;
  return takeExclusiveAccess(db);
}

void refuseInsideTransaction(Database& db) {
  if (db.inTransaction()) throw AppError(fiscaltext::transactionLeftOpen());
}

// ---------------------------------------------------------------- work files

// The companions SQLite may keep beside a database file.
const char* const kSqliteCompanions[] = {"-journal", "-wal", "-shm"};

void removeWithCompanions(const QString& path) {
  QFile::remove(path);
  for (const char* companion : kSqliteCompanions) QFile::remove(path + QLatin1String(companion));
}

QString systemReason(int error) { return QString::fromLocal8Bit(strerror(error)); }

// A new, empty file under a name of the program's own in `folder`:
// `prefix` + the process id + "-" + a number + `suffix`, created only when no
// file has that name (a name that is taken gets the next number), readable by
// this user only. Gives its path.
QString createOwnFile(const QString& folder, const QString& prefix, const QString& suffix) {
  const QString stem = QDir(folder).filePath(prefix + QString::number(::getpid()) + QLatin1Char('-'));
  for (int n = 0; n < 100000; ++n) {
    const QString path = stem + QString::number(n) + suffix;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      // A companion an earlier process of the same id left would be taken
      // for this file's own.
      for (const char* companion : kSqliteCompanions) QFile::remove(path + QLatin1String(companion));
      return path;
    }
    if (errno != EEXIST) throw AppError(fileErrorText(path, systemReason(errno)));
  }
  throw AppError(fileErrorText(stem, systemReason(EEXIST)));
}

// Removes from `folder` the work files createOwnFile made with `prefix` and
// `suffix` whose process is gone, and their companions.
void removeOwnLeftovers(const QString& folder, const QString& prefix, const QString& suffix) {
  const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)-\\d+") +
                               QRegularExpression::escape(suffix) + QStringLiteral("(-journal|-wal|-shm)?$"));
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch()) continue;
    bool ok = false;
    const qint64 pid = m.captured(1).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still at work
    QFile::remove(dir.filePath(name));
  }
}

// The work file of a restore in the data folder.
const QString kRestorePrefix = QStringLiteral("daftar-restore-");
const QString kRestoreSuffix = QStringLiteral(".db");

void syncPath(const QString& path, bool folder) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) throw AppError(fileErrorText(path, systemReason(errno)));
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the file itself is flushed.
  if (rc != 0 && !(folder && (error == EINVAL || error == EROFS))) throw AppError(fileErrorText(path, systemReason(error)));
}

// A file written beside its place, flushed, checked and only then renamed
// over it: an earlier file there stays whole until a checked one takes its
// place. The work file has a name of the program's own beside the target
// (".name.daftar-<process>-<n>.part"); those that processes now gone left
// there are removed first.
class FileBeside {
 public:
  explicit FileBeside(const QString& path) : path_(QFileInfo(path).absoluteFilePath()) {
    const QFileInfo info(path_);
    if (info.isDir()) throw AppError(fileErrorText(path_, systemReason(EISDIR)));
    folder_ = info.absolutePath();
    prefix_ = QStringLiteral(".") + info.fileName() + QStringLiteral(".daftar-");
    removeOwnLeftovers(folder_, prefix_, kPartSuffix);
    temp_ = createOwnFile(folder_, prefix_, kPartSuffix);
  }
  ~FileBeside() {
    if (!placed_) removeWithCompanions(temp_);
  }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  QString tempPath() const { return temp_; }
  void putInPlace(const std::function<void(const QString& temp)>& check) {
    syncPath(temp_, false);
    check(temp_);
    if (QFileInfo(path_).isDir()) throw AppError(fileErrorText(path_, systemReason(EISDIR)));
    // A journal SQLite left beside the earlier file would be played into the
    // new one the next time it is opened.
    for (const char* companion : kSqliteCompanions) QFile::remove(path_ + QLatin1String(companion));
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
      throw AppError(fileErrorText(path_, systemReason(errno)));
    placed_ = true;
    syncPath(folder_, true);
  }

 private:
  static inline const QString kPartSuffix = QStringLiteral(".part");
  QString path_;
  QString folder_;
  QString prefix_;
  QString temp_;
  bool placed_ = false;
};

// A backup written by `write` into a file beside `path`, checked by `check`,
// then renamed into its place; any failure names the save.
void saveBeside(Database& db, const QString& path, const std::function<void(const QString& temp)>& write,
                const std::function<void(const QString& temp)>& check) {
  refuseInsideTransaction(db);
  try {
    FileBeside target(path);
    write(target.tempPath());
    target.putInPlace(check);
  } catch (const AppError& e) {
    throw AppError(line(fiscaltext::copySaveFailed(), e.text()));
  }
}

// ---------------------------------------------------------------- the file engine

sqlite3* liveHandle(Database& db) {
  const QVariant handle = db.sql().driver() ? db.sql().driver()->handle() : QVariant();
  if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
    return *static_cast<sqlite3* const*>(handle.data());
  throw AppError(QStringLiteral("no SQLite connection"));
}

// An SQLite file of our own, closed with the object.
class SqliteFile {
 public:
  explicit SqliteFile(const QString& path, bool readOnly = false) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                   readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    if (rc != SQLITE_OK) {
      const QString reason = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
      sqlite3_close(db_);
      db_ = nullptr;
      throw AppError(fileErrorText(path, reason));
    }
    sqlite3_busy_timeout(db_, 15000);
  }
  ~SqliteFile() { close(); }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  sqlite3* handle() const { return db_; }
  void close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  // The first column of every row of a statement, as texts; raises with the
  // error's text.
  QStringList column(const char* sql) { return rows(sql, 1).value(0); }
  // The first `count` columns of every row, column by column.
  QList<QStringList> rows(const char* sql, int count) {
    sqlite3_stmt* st = nullptr;
    QList<QStringList> values(count);
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        for (int i = 0; i < count; ++i)
          values[i] << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw AppError(error);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Copies every page of `from` into `to` in one step: one read transaction on
// the source (a consistent state of a live database), one write transaction
// on the target, rolled back when the copy does not finish. Gives the error's
// text, empty when it was copied.
QString copyPages(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return QString::fromUtf8(sqlite3_errmsg(to));
  int rc = SQLITE_OK;
  // A writer of another computer may hold the lock a moment.
  for (int tries = 0; tries < 300; ++tries) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    sqlite3_sleep(50);
  }
  sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE) return QString();
  const QString message = QString::fromUtf8(sqlite3_errmsg(to));
  return message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message;
}

// Refuses a layout newer than the program's: it would be taken for the
// program's own and written with the older program's rules.
void refuseNewerLayout(int layout) {
  if (layout > kSchemaVersion) throw AppError(fiscaltext::backupLayoutTooNew(layout, kSchemaVersion));
}

// A database restored from an earlier version of the program gets the
// current layout (its views are made again as this program writes them).
void bringToCurrentLayout(Database& db) {
  const int layout = recordedSchemaVersion(db);
  refuseNewerLayout(layout);
  if (layout == kSchemaVersion) return;
  const SchemaUpgradeResult upgrade = upgradeSchema(db);
  if (!upgrade.ok) throw AppError(line(upgrade.failedStep, ltrIsolate(upgrade.error)));
}

// Every list and shared model reads the restored books again.
void announceEveryTable() {
  QStringList tables;
  for (const TableDef& t : schemaTables()) tables << t.name;
  ChangeNotifier::announce({tables, false});
}

// The program's own tables a backup of its database holds.
const char* const kCoreTables[] = {"faktor01", "faktorl", "mashkhas", "sandoogh", "Pref_Mng"};

// Lower-case names of what the program's schema makes.
struct OwnNames {
  QSet<QString> tables;
  QSet<QString> indexes;  // named indexes, and the key indexes SQLite gets
  QSet<QString> views;
  QSet<QString> sequences;  // the server's sequences of the autonumber columns
};

const OwnNames& ownNames() {
  static const OwnNames names = [] {
    OwnNames n;
    for (const TableDef& t : schemaTables()) {
      const QString table = t.name.toLower();
      n.tables << table;
      n.indexes << (t.primaryKeyName.isEmpty() ? table + QStringLiteral("_pk") : t.primaryKeyName.toLower());
      for (const ColumnDef& c : t.columns)
        if (c.type == ColType::AutoNumber) n.sequences << table + QLatin1Char('_') + c.name.toLower() + QStringLiteral("_seq");
    }
    for (const IndexDef& i : schemaIndexes()) n.indexes << i.name.toLower();
    for (const ViewDef& v : schemaViews()) n.views << v.name.toLower();
    return n;
  }();
  return names;
}

// The first item of an SQLite file the program's schema does not make, as
// its kind and name; empty when there is none. A view of the program's name
// is the program's text in a file of the current layout; an earlier layout's
// views are made again when the layout is brought in.
QString foreignSqliteItem(SqliteFile& file, bool currentLayout) {
  const OwnNames& own = ownNames();
  QHash<QString, QString> ownViewSql;
  const Dialect sqlite(Engine::SQLite);
  for (const ViewDef& v : schemaViews()) ownViewSql.insert(v.name.toLower(), createViewSql(v, sqlite));
  const QList<QStringList> items =
      file.rows("SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY rowid", 4);
  for (int i = 0; i < items[0].size(); ++i) {
    const QString type = items[0][i];
    const QString name = items[1][i].toLower();
    const QString table = items[2][i].toLower();
    const QString sql = items[3][i].simplified();
    bool ours = false;
    if (type == QLatin1String("table"))
      ours = (own.tables.contains(name) && sql.startsWith(QLatin1String("CREATE TABLE "), Qt::CaseInsensitive)) ||
             name == QLatin1String("sqlite_sequence") || name == QLatin1String("sqlite_stat1") ||
             name == QLatin1String("sqlite_stat4");
    else if (type == QLatin1String("index"))
      ours = own.tables.contains(table) &&
             (own.indexes.contains(name) || name.startsWith(QStringLiteral("sqlite_autoindex_") + table + QLatin1Char('_')));
    else if (type == QLatin1String("view"))
      ours = own.views.contains(name) && (!currentLayout || ownViewSql.value(name) == items[3][i]);
    if (!ours) return type + QLatin1Char(' ') + items[1][i];
  }
  return QString();
}

// The layout version recorded in an SQLite file, 0 when none is.
int recordedLayoutOf(SqliteFile& file) {
  QStringList values;
  try {
    values = file.column("SELECT aValue FROM Pref_Mng WHERE akey = 'SchemaVersion'");
  } catch (const AppError&) {
    return 0;
  }
  bool ok = false;
  const int layout = values.value(0).trimmed().toInt(&ok);
  return ok ? layout : 0;
}

class FileBackup : public DatabaseBackup {
 public:
  explicit FileBackup(Database& db) : db_(db) {}
  QString extension() const override { return kFileExtension; }

  void saveTo(const QString& path) override {
    saveBeside(
        db_, path, [this](const QString& temp) { writeCopy(temp); },
        [](const QString& temp) {
          SqliteFile copy(temp, true);
          checkWhole(copy, fiscaltext::backupNotWhole());
        });
  }

  void loadFrom(const QString& path) override {
    refuseInsideTransaction(db_);
    const auto alone = holdAloneFor(db_);
    // 1. The safety copy; nothing has changed when it fails.
    const QString safety = dataPath(QStringLiteral("load_pre_bk.db"));
    try {
      QFile::remove(safety);
      writeCopy(safety);
    } catch (const AppError& e) {
      throw AppError(line(fiscaltext::safetyCopyFailed(), e.text()));
    }
    // 2. None of the connection's statements keeps the database in use.
    db_.clearStatementCache();
    // 3. The backup put in place, checked before anything changes.
    bool touched = false;
    try {
      const WorkFile work(createOwnFile(dataFolder(), kRestorePrefix, kRestoreSuffix));
      copyFileInto(path, work.path);
      SqliteFile backup(work.path);
      checkBackup(backup);
      touched = true;
      const QString error = copyPages(backup.handle(), liveHandle(db_));
      if (!error.isEmpty()) throw AppError(error);
      backup.close();
      db_.clearStatementCache();
      bringToCurrentLayout(db_);
    } catch (const AppError& e) {
      // 4. The safety copy goes back: the database is never left half copied.
      if (touched) putBack(safety);
      const QString message = line(fiscaltext::copyLoadFailed(), e.text());
      inform(QString(), fiscaltext::previousRestored() + message);
      throw AppError(message);
    }
    announceEveryTable();
  }

 private:
  // A whole copy of the live database in `path`, in the rollback-journal
  // mode: one file that opens anywhere.
  void writeCopy(const QString& path) {
    SqliteFile copy(path);
    const QString error = copyPages(liveHandle(db_), copy.handle());
    if (!error.isEmpty()) throw AppError(fileErrorText(path, error));
    copy.column("PRAGMA journal_mode=DELETE");
    copy.close();
  }

  // A work file, gone with the object.
  struct WorkFile {
    QString path;
    explicit WorkFile(const QString& p) : path(p) {}
    ~WorkFile() { removeWithCompanions(path); }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
  };

  static void copyFileInto(const QString& path, const QString& workPath) {
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, from.errorString()));
    QFile work(workPath);
    if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw AppError(fileErrorText(workPath, work.errorString()));
    while (!from.atEnd()) {
      const QByteArray block = from.read(1 << 20);
      if (block.isEmpty() && from.error() != QFileDevice::NoError)
        throw AppError(fileErrorText(path, from.errorString()));
      if (work.write(block) != block.size()) throw AppError(fileErrorText(work.fileName(), work.errorString()));
    }
    if (!work.flush()) throw AppError(fileErrorText(work.fileName(), work.errorString()));
    work.close();
  }

  // The file opens, passes the check (`integrity_check`, or the quicker
  // `quick_check` of a file just written) and holds the program's tables;
  // `refusal` is the first line of a failure.
  static void checkWhole(SqliteFile& file, const QString& refusal, bool quick = true) {
    QStringList check;
    try {
      check = file.column(quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)");
    } catch (const AppError& e) {
      throw AppError(line(refusal, ltrIsolate(e.text())));
    }
    if (check != QStringList{QStringLiteral("ok")})
      throw AppError(line(refusal, ltrIsolate(check.join(QLatin1Char(' ')))));
    const QStringList tables = file.column("SELECT lower(name) FROM sqlite_master WHERE type = 'table'");
    for (const char* table : kCoreTables)
      if (!tables.contains(QString::fromLatin1(table).toLower())) throw AppError(refusal);
  }

  // A backup to restore: whole, nothing in it the program's schema does not
  // make, and a layout no newer than the program's.
  static void checkBackup(SqliteFile& backup) {
    checkWhole(backup, fiscaltext::wrongFileSelected(), false);
    const int layout = recordedLayoutOf(backup);
    const QString foreign = foreignSqliteItem(backup, layout == kSchemaVersion);
    if (!foreign.isEmpty())
      throw AppError(line(fiscaltext::wrongFileSelected(), fiscaltext::foreignBackupItem(ltrIsolate(foreign))));
    refuseNewerLayout(layout);
  }

  void putBack(const QString& safety) {
    try {
      SqliteFile copy(safety);
      const QString error = copyPages(copy.handle(), liveHandle(db_));
      if (!error.isEmpty()) qWarning() << "the safety copy could not be put back:" << error;
    } catch (const AppError& e) {
      qWarning() << "the safety copy could not be put back:" << e.text();
    }
    db_.clearStatementCache();
  }

  Database& db_;
};

// ---------------------------------------------------------------- the server

// A value of a connection string, quoted.
QString conninfoValue(QString value) {
  value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// The server program of that name: the newest installed version first, then
// the search path.
QString serverProgram(const QString& name) {
  QDir versions(QStringLiteral("/usr/lib/postgresql"));
  QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
    return postgresMajorOfProgram(a) > postgresMajorOfProgram(b);
  });
  for (const QString& v : found) {
    const QFileInfo program(versions.filePath(v + QStringLiteral("/bin/") + name));
    if (program.isExecutable()) return program.absoluteFilePath();
  }
  const QString inPath = QStandardPaths::findExecutable(name);
  if (inPath.isEmpty()) throw AppError(fiscaltext::programMissing(name));
  return inPath;
}

struct ProgramRun {
  int exitCode = -1;
  QString output;
  QString errors;
};

// A started program ends with this one: the kernel kills it when the thread
// that started it ends, however that happens, and one whose starter is
// already gone ends at once.
void endWithStarter(QProcess& process) {
  const pid_t starter = ::getpid();
  process.setChildProcessModifier([starter] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != starter) ::_exit(127);
  });
}

void startProgram(QProcess& process, const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& env) {
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(env);
  endWithStarter(process);
  process.start();
  if (!process.waitForStarted(30000))
    throw AppError(line(fiscaltext::programMissing(program), ltrIsolate(process.errorString())));
}

// Ends a program still running when the work leaves early.
struct EndsRunning {
  QProcess& process;
  ~EndsRunning() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(-1);
  }
};

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess process;
  startProgram(process, program, arguments, env);
  process.closeWriteChannel();
  process.waitForFinished(-1);
  ProgramRun run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return run;
}

QString failureText(const QString& errors, int exitCode) {
  return ltrIsolate(errors.isEmpty() ? QStringLiteral("exit code %1").arg(exitCode) : errors);
}

// One entry of a dump's table of contents, as "pg_restore --list" prints it:
// "<id>; <catalog> <oid> <kind> <schema> <name> <owner>".
struct TocEntry {
  QString line;
  QString kind;  // empty when not one the program's dumps hold
  QString schema;
  QString name;
  // How the entry is named to the user.
  QString item() const {
    if (kind.isEmpty()) return line.section(QLatin1Char(' '), 3);
    return kind + QLatin1Char(' ') + (schema == QLatin1String("-") ? name : schema + QLatin1Char('.') + name);
  }
};

// The kinds of entries the program's own dumps hold, longer first.
const char* const kOwnTocKinds[] = {"TABLE DATA", "TABLE",         "SEQUENCE OWNED BY", "SEQUENCE SET", "SEQUENCE",
                                    "FK CONSTRAINT", "CONSTRAINT", "INDEX",             "VIEW",         "DEFAULT",
                                    "ACL",        "SCHEMA"};

QList<TocEntry> parseToc(const QString& listing) {
  static const QRegularExpression entryLine(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
  QList<TocEntry> entries;
  for (const QString& text : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (text.startsWith(QLatin1Char(';'))) continue;
    TocEntry e;
    e.line = text.trimmed();
    const QRegularExpressionMatch m = entryLine.match(e.line);
    const QString rest = m.hasMatch() ? m.captured(1) : e.line;
    for (const char* kind : kOwnTocKinds) {
      const QString k = QString::fromLatin1(kind);
      if (!rest.startsWith(k + QLatin1Char(' '))) continue;
      QStringList words = rest.mid(k.size() + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (words.size() < 2) break;
      e.kind = k;
      e.schema = words.takeFirst();
      if (words.size() > 1) words.removeLast();  // the owner
      e.name = words.join(QLatin1Char(' '));
      break;
    }
    entries << e;
  }
  return entries;
}

// What of a dump is restored: the data of the program's tables, in the
// schema's order (referenced tables first), and its sequences' positions.
struct DumpPlan {
  QString refusal;  // the first item the program's schema does not make, if any
  QStringList restoreList;  // the entries' lines, for "--use-list"
  QSet<QString> dataTables;  // lower-case
};

DumpPlan planRestore(const QList<TocEntry>& entries, const QString& schema) {
  const OwnNames& own = ownNames();
  DumpPlan plan;
  QMap<int, QString> data;
  QStringList positions;
  QHash<QString, int> order;
  for (const TableDef& t : schemaTables()) order.insert(t.name.toLower(), static_cast<int>(order.size()));
  for (const TocEntry& e : entries) {
    const QString name = e.name.toLower();
    const QString firstWord = name.section(QLatin1Char(' '), 0, 0);
    const QString secondWord = name.section(QLatin1Char(' '), 1);
    const bool inSchema = e.schema == schema;
    bool ours = false;
    if (e.kind == QLatin1String("TABLE DATA") && inSchema && own.tables.contains(name)) {
      data.insert(order.value(name), e.line);
      plan.dataTables << name;
      ours = true;
    } else if (e.kind == QLatin1String("SEQUENCE SET") && inSchema && own.sequences.contains(name)) {
      positions << e.line;
      ours = true;
    } else if (e.kind == QLatin1String("TABLE")) {
      ours = inSchema && own.tables.contains(name);
    } else if (e.kind == QLatin1String("SEQUENCE") || e.kind == QLatin1String("SEQUENCE OWNED BY")) {
      ours = inSchema && own.sequences.contains(name);
    } else if (e.kind == QLatin1String("DEFAULT") || e.kind == QLatin1String("CONSTRAINT") ||
               e.kind == QLatin1String("FK CONSTRAINT")) {
      ours = inSchema && own.tables.contains(firstWord);
    } else if (e.kind == QLatin1String("INDEX")) {
      ours = inSchema && own.indexes.contains(name);
    } else if (e.kind == QLatin1String("VIEW")) {
      ours = inSchema && own.views.contains(name);
    } else if (e.kind == QLatin1String("SCHEMA")) {
      ours = e.schema == QLatin1String("-") && name == schema;
    } else if (e.kind == QLatin1String("ACL")) {
      // The rights the program gives its reader on its own tables; never
      // restored (the program gives them again when it needs them).
      if (firstWord == QLatin1String("schema"))
        ours = e.schema == QLatin1String("-") && secondWord == schema;
      else if (inSchema && firstWord == QLatin1String("table"))
        ours = own.tables.contains(secondWord) || own.views.contains(secondWord);
      else if (inSchema && firstWord == QLatin1String("sequence"))
        ours = own.sequences.contains(secondWord);
      // The server's functions the program takes from everyone and its reader.
      else if (e.schema == QLatin1String("pg_catalog") && firstWord == QLatin1String("function"))
        ours = true;
    }
    if (!ours && plan.refusal.isEmpty()) plan.refusal = e.item();
  }
  plan.restoreList = data.values() + positions;
  return plan;
}

// The line of pg_restore's script that empties the search path.
constexpr char kEmptySearchPath[] = "SELECT pg_catalog.set_config('search_path', '', false);";

// Checks the SQL script pg_restore writes of the planned entries, line by
// line, before any line reaches the server: only settings of the script's
// own, COPY blocks into the program's tables and the positions of its
// sequences pass. Whatever the file may carry, nothing else is run. Reads the
// layout version recorded in the copied `Pref_Mng` on the way.
class ScriptCheck {
 public:
  explicit ScriptCheck(const QString& schema) : schema_(schema) {}
  // Empty when the line may be run, else the line.
  QString take(const QByteArray& line) {
    if (copying_) {
      if (line == "\\.") {
        copying_ = false;
        return QString();
      }
      // The client ends the data at "\." followed by a carriage return too;
      // a data line of the dump never starts so (its backslashes are doubled).
      if (line.startsWith("\\.")) return QString::fromUtf8(line.left(120));
      if (keyColumn_ >= 0) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.value(keyColumn_) == "SchemaVersion") layout_ = fields.value(valueColumn_).trimmed().toInt();
      }
      return QString();
    }
    const QString text = QString::fromUtf8(line);
    if (text.isEmpty()) return QString();
    // The client ends a line at a carriage return as well: no control
    // character passes outside the data, not even in a comment.
    for (const QChar c : text)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) return text.left(120);
    if (text.startsWith(QLatin1String("--")) && !text.contains(QLatin1Char('\\'))) return QString();
    static const QRegularExpression setting(
        QStringLiteral("^SET (statement_timeout|lock_timeout|idle_in_transaction_session_timeout|"
                       "standard_conforming_strings|check_function_bodies|xmloption|client_min_messages|"
                       "row_security|default_tablespace|default_table_access_method|transaction_timeout) = "
                       "[A-Za-z0-9_']+;$"));
    static const QRegularExpression guard(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"));
    static const QRegularExpression copy(QStringLiteral(
        "^COPY \"?([a-z_][a-z0-9_]*)\"?\\.\"?([a-z_][a-z0-9_]*)\"? \\(([a-z0-9_\", ]*)\\) FROM stdin;$"));
    static const QRegularExpression position(QStringLiteral(
        "^SELECT pg_catalog\\.setval\\('\"?([a-z_][a-z0-9_]*)\"?\\.\"?([a-z_][a-z0-9_]*)\"?', \\d+, (true|false)\\);$"));
    if (setting.match(text).hasMatch() || guard.match(text).hasMatch() ||
        text == QLatin1String("SET client_encoding = 'UTF8';") || line == kEmptySearchPath)
      return QString();
    if (const QRegularExpressionMatch m = copy.match(text);
        m.hasMatch() && m.captured(1) == schema_ && ownNames().tables.contains(m.captured(2))) {
      copying_ = true;
      keyColumn_ = valueColumn_ = -1;
      if (m.captured(2) == QLatin1String("pref_mng")) {
        QStringList columns = m.captured(3).remove(QLatin1Char('"')).split(QStringLiteral(", "));
        keyColumn_ = static_cast<int>(columns.indexOf(QStringLiteral("akey")));
        valueColumn_ = static_cast<int>(columns.indexOf(QStringLiteral("avalue")));
        if (valueColumn_ < 0) keyColumn_ = -1;
      }
      return QString();
    }
    if (const QRegularExpressionMatch m = position.match(text);
        m.hasMatch() && m.captured(1) == schema_ && ownNames().sequences.contains(m.captured(2)))
      return QString();
    return text.left(120);
  }
  bool finished() const { return !copying_; }
  int layout() const { return layout_; }

 private:
  QString schema_;
  bool copying_ = false;
  int keyColumn_ = -1;
  int valueColumn_ = -1;
  int layout_ = 0;
};

class ServerBackup : public DatabaseBackup {
 public:
  explicit ServerBackup(Database& db) : db_(db) {}
  QString extension() const override { return kServerExtension; }

  void saveTo(const QString& path) override {
    saveBeside(
        db_, path,
        [this](const QString& temp) {
          const QString program = checkedProgram(QStringLiteral("pg_dump"));
          run(program, {QStringLiteral("--format=custom"), QStringLiteral("--file=") + temp,
                        QStringLiteral("--dbname=") + connectionString()});
        },
        [this](const QString& temp) {
          // The dump reads back: its contents list the data of the program's tables.
          const DumpPlan plan = planRestore(readToc(temp, fiscaltext::backupNotWhole()), liveSchema());
          for (const char* table : kCoreTables)
            if (!plan.dataTables.contains(QString::fromLatin1(table).toLower()))
              throw AppError(fiscaltext::backupNotWhole());
        });
  }

  void loadFrom(const QString& path) override {
    refuseInsideTransaction(db_);
    const auto alone = holdAloneFor(db_);
    // Sessions of other programs (a query tool) hold no hold of ours.
    const int others = db_.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                 "current_database() AND pid <> pg_backend_pid() AND "
                                                 "backend_type = 'client backend'"))
                           .toInt();
    if (others > 0) throw AppError(fiscaltext::othersUsing());
    db_.clearStatementCache();
    try {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, file.errorString()));
      file.close();
      const QString schema = liveSchema();
      const DumpPlan plan = planRestore(readToc(QFileInfo(path).absoluteFilePath(), fiscaltext::wrongFileSelected()), schema);
      if (!plan.refusal.isEmpty())
        throw AppError(line(fiscaltext::wrongFileSelected(), fiscaltext::foreignBackupItem(ltrIsolate(plan.refusal))));
      for (const char* table : kCoreTables)
        if (!plan.dataTables.contains(QString::fromLatin1(table).toLower()))
          throw AppError(fiscaltext::wrongFileSelected());
      restoreData(QFileInfo(path).absoluteFilePath(), plan, schema);
      db_.clearStatementCache();
      bringToCurrentLayout(db_);
    } catch (const AppError& e) {
      const QString message = line(fiscaltext::copyLoadFailed(), e.text());
      inform(QString(), fiscaltext::previousRestored() + message);
      throw AppError(message);
    }
    announceEveryTable();
  }

 private:
  QString liveSchema() { return db_.scalar(QStringLiteral("SELECT current_schema()")).toString(); }

  // The server programs' environment: the password reaches them in it and
  // nowhere else.
  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSFILE"));
    if (db_.info().password.isEmpty())
      env.remove(QStringLiteral("PGPASSWORD"));
    else
      env.insert(QStringLiteral("PGPASSWORD"), db_.info().password);
    return env;
  }

  // The table of contents of a dump; `refusal` is the first line of a dump
  // that cannot be read.
  QList<TocEntry> readToc(const QString& archive, const QString& refusal) {
    const ProgramRun listed =
        runProgram(checkedProgram(QStringLiteral("pg_restore")), {QStringLiteral("--list"), archive}, environment());
    if (listed.exitCode != 0) throw AppError(line(refusal, failureText(listed.errors, listed.exitCode)));
    return parseToc(listed.output);
  }

  // The role the data is written under: a superuser's connection writes as
  // the database's owner when that role may write the program's tables.
  QString writerRole() {
    return db_.scalar(QStringLiteral(
                          "SELECT quote_ident(o.rolname) FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba "
                          "WHERE d.datname = current_database() AND NOT o.rolsuper AND o.rolname <> session_user "
                          "AND (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) "
                          "AND pg_has_role(o.oid, (SELECT relowner FROM pg_class WHERE oid = to_regclass('faktor01')), "
                          "'USAGE')"))
        .toString();
  }

  // Empties the program's tables and copies the dump's data into them, in one
  // transaction of the server's own client: pg_restore writes the planned
  // entries as a script (it never connects), every line is checked before it
  // is passed on, and a line that is refused, a layout newer than the
  // program's or any error ends the client before it commits.
  void restoreData(const QString& archive, const DumpPlan& plan, const QString& schema) {
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString quotedSchema = db_.scalar(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    QStringList tables;
    const Catalogue live = readCatalogue(db_);
    for (const TableDef& t : schemaTables()) {
      const QString name = t.name.toLower();
      if (live.columns.contains(name) && plainName.match(name).hasMatch()) tables << quotedSchema + QLatin1Char('.') + name;
    }
    QByteArray prologue;
    const QString role = writerRole();
    if (!role.isEmpty()) prologue += "SET ROLE " + role.toUtf8() + ";\n";
    prologue += "TRUNCATE TABLE " + tables.join(QStringLiteral(", ")).toUtf8() + ";\n";

    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    startProgram(client, checkedProgram(QStringLiteral("psql")),
                 {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                  QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + connectionString(),
                  QStringLiteral("--file=-")},
                 environment());
    const EndsRunning endsClient{client};
    QProcess script;
    startProgram(script, checkedProgram(QStringLiteral("pg_restore")),
                 {QStringLiteral("--data-only"), QStringLiteral("--use-list=/dev/stdin"), QStringLiteral("--file=-"),
                  archive},
                 environment());
    const EndsRunning endsScript{script};
    script.write((plan.restoreList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    script.closeWriteChannel();

    const auto clientGone = [&client] {
      return AppError(failureText(QString::fromLocal8Bit(client.readAllStandardError()).trimmed(),
                                  client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1));
    };
    const auto pass = [&](const QByteArray& bytes) {
      client.write(bytes);
      while (client.bytesToWrite() > (1 << 22))
        if (!client.waitForBytesWritten(-1) && client.state() != QProcess::Running) throw clientGone();
    };
    pass(prologue);
    ScriptCheck check(schema);
    QByteArray pending;
    for (;;) {
      const bool more = script.waitForReadyRead(-1);
      pending += script.readAllStandardOutput();
      qsizetype start = 0;
      for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
        const QByteArray lineBytes = pending.mid(start, end - start);
        const QString refused = check.take(lineBytes);
        if (!refused.isEmpty())
          throw AppError(line(fiscaltext::wrongFileSelected(), fiscaltext::foreignBackupItem(ltrIsolate(refused))));
        // The same search path without the function the program may have
        // taken from everyone.
        if (lineBytes == kEmptySearchPath)
          pass("SET search_path = pg_catalog;\n");
        else
          pass(pending.mid(start, end - start + 1));
      }
      pending.remove(0, start);
      if (!more && script.state() != QProcess::Running) break;
    }
    script.waitForFinished(-1);
    pending += script.readAllStandardOutput();
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0 || !pending.isEmpty() ||
        !check.finished())
      throw AppError(line(fiscaltext::wrongFileSelected(),
                          failureText(QString::fromLocal8Bit(script.readAllStandardError()).trimmed(),
                                      script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1)));
    refuseNewerLayout(check.layout());
    client.closeWriteChannel();
    client.waitForFinished(-1);
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) throw clientGone();
  }

  QString connectionString() const {
    const ConnectionInfo& info = db_.info();
    QStringList parts{QStringLiteral("host=") + conninfoValue(info.host),
                      QStringLiteral("port=") + QString::number(info.port),
                      QStringLiteral("dbname=") + conninfoValue(info.database)};
    if (!info.user.isEmpty()) parts << QStringLiteral("user=") + conninfoValue(info.user);
    for (const QString& option : info.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const qsizetype eq = option.indexOf(QLatin1Char('='));
      const QString key = option.left(eq);
      if (key == QLatin1String("sslmode") || key == QLatin1String("connect_timeout"))
        parts << key + QLatin1Char('=') + conninfoValue(option.mid(eq + 1));
    }
    return parts.join(QLatin1Char(' '));
  }

  // The program, when it is not older than the server.
  QString checkedProgram(const QString& name) {
    const QString program = serverProgram(name);
    const ProgramRun version =
        runProgram(program, {QStringLiteral("--version")}, QProcessEnvironment::systemEnvironment());
    const int programMajor = postgresMajorOfProgram(version.output);
    const int serverMajor = postgresMajorOfServer(db_.scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt());
    const QString refusal = postgresVersionRefusal(name, programMajor, serverMajor);
    if (!refusal.isEmpty()) throw AppError(refusal);
    return program;
  }

  void run(const QString& program, const QStringList& arguments) {
    const ProgramRun done = runProgram(program, arguments, environment());
    if (done.exitCode != 0) throw AppError(failureText(done.errors, done.exitCode));
  }

  Database& db_;
};

QString majorText(int major) {
  return major >= 1000 ? QString::number(major / 100) : QStringLiteral("%1.%2").arg(major / 100).arg(major % 100);
}

}  // namespace

std::unique_ptr<DatabaseBackup> makeDatabaseBackup(Database& db) {
  if (db.isSQLite()) return std::make_unique<FileBackup>(db);
  return std::make_unique<ServerBackup>(db);
}

void removeBackupLeftovers(const QString& folder) {
  removeOwnLeftovers(folder, kRestorePrefix, kRestoreSuffix);
  // The work files of earlier versions: a copy of a backup, and a password
  // file of the server's programs.
  static const QRegularExpression earlier(QStringLiteral("^(load_bk|pgpass)\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (earlier.match(name).hasMatch()) QFile::remove(dir.filePath(name));
}

QString backupExtension(const Database& db) { return db.isSQLite() ? kFileExtension : kServerExtension; }

QString backupFileFilter(const QString& extension) {
  return QStringLiteral("(*%1)%2 (*%1)").arg(extension, fiscaltext::databaseFilterWord());
}

QString withBackupExtension(const QString& path, const QString& extension) {
  return path.endsWith(extension) ? path : path + extension;
}

int postgresMajorOfProgram(const QString& versionText) {
  static const QRegularExpression version(QStringLiteral("(?:^|[\\s)])(\\d+)(?:\\.(\\d+))?"));
  const QRegularExpressionMatch m = version.match(versionText);
  if (!m.hasMatch()) return 0;
  const int first = m.captured(1).toInt();
  if (first >= 10) return first * 100;
  return first * 100 + m.captured(2).toInt();
}

int postgresMajorOfServer(int serverVersionNum) {
  if (serverVersionNum >= 100000) return serverVersionNum / 10000 * 100;
  return serverVersionNum / 100;
}

QString postgresVersionRefusal(const QString& program, int programMajor, int serverMajor) {
  if (programMajor >= serverMajor) return QString();
  return fiscaltext::programTooOld(program, programMajor ? majorText(programMajor) : QStringLiteral("?"),
                                   majorText(serverMajor));
}
