#include "fiscal/database_backup.h"

#include <sqlite3.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSet>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "books/fiscal_year.h"
#include "books/key_counters.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/dump_layout.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/restore_writes.h"
#include "fiscal/restored_values.h"
#include "fiscal/server_restore_checks.h"
#include "fiscal/sqlite_restore_checks.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/child_process.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"

// The keys of the backup and restore of the whole books (books/fiscal_year.h, fiscal/restore_writes.h);
// their definition is seen here alone.
class DatabaseBackupKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
  static RestoreWrites restoreWrites(ExclusiveTransaction& tx) { return RestoreWrites(tx); }
};

namespace {

const QString kFileExtension = QStringLiteral(".acd");
const QString kServerExtension = QStringLiteral(".dvb");

QString line(const QString& first, const QString& detail) {
  return detail.isEmpty() ? first : first + QStringLiteral("\r\n") + detail;
}

void refuseInsideTransaction(Database& db) {
  if (db.inTransaction()) throw AppError(fiscaltext::transactionLeftOpen());
}

// The file a restore reads, opened once, without waiting, and judged by what
// was opened (foundation/picked_files.h): one of the books' own files (the
// live database, a link or another name of it) would read the database's
// file without its WAL, bring back the books as they were at the last
// checkpoint and lose every save since, and its close would drop the
// connection's locks; a FIFO or a device would hang the restore. Such a file
// is refused, whatever road brought the path, before anything changes; the
// restore then reads the descriptor judged, never the name again, so that
// what another program puts under the name afterwards is never read. A file
// that cannot be opened (gone, not readable) is told as the restore's
// failure, after the safety copy, by `source.failureText()`.
JudgedRead restoreSource(const QString& path) {
  JudgedRead source;
  if (!source.tryOpen(path) && source.refused()) throw AppError(line(fiscaltext::wrongFileSelected(), source.why()));
  return source;
}

// Writes the rest of the file open in `source` into `workPath` (an empty
// file of the program's own).
void copySourceInto(JudgedRead& source, const QString& workPath) {
  if (!source.isOpen()) throw AppError(source.failureText());
  QFile work(workPath);
  if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw AppError(fileErrorText(workPath, work.errorString()));
  if (const QString error = source.copyInto(work); !error.isEmpty()) throw AppError(error);
  work.close();
}

// ---------------------------------------------------------------- work files

// The companions SQLite may keep beside a database file.
const char* const kSqliteCompanions[] = {"-journal", "-wal", "-shm"};

void removeWithCompanions(const QString& path) {
  QFile::remove(path);
  for (const char* companion : kSqliteCompanions) QFile::remove(path + QLatin1String(companion));
}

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
    if (errno != EEXIST) throw AppError(fileErrorText(path, systemErrorReason(errno)));
  }
  throw AppError(fileErrorText(stem, systemErrorReason(EEXIST)));
}

// A new, empty file at `path`, readable by this user only; refused when
// anything is there already (a link included).
void createPrivateFile(const QString& path) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw AppError(fileErrorText(path, systemErrorReason(errno)));
  ::close(fd);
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

// The work files of a restore in the data folder: the books made anew and
// the copy of the file read (".db"), the copy of a server's dump (".dump").
const QString kRestorePrefix = QStringLiteral("daftar-restore-");
const QString kRestoreSuffix = QStringLiteral(".db");
const QString kDumpSuffix = QStringLiteral(".dump");

// A work file, gone with the object.
struct WorkFile {
  QString path;
  explicit WorkFile(const QString& p) : path(p) {}
  ~WorkFile() { removeWithCompanions(path); }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
};

void syncPath(const QString& path, bool folder) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) throw AppError(fileErrorText(path, systemErrorReason(errno)));
  const int rc = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the file itself is flushed.
  if (rc != 0 && !(folder && (error == EINVAL || error == EROFS))) throw AppError(fileErrorText(path, systemErrorReason(error)));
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
    if (info.isDir()) throw AppError(fileErrorText(path_, systemErrorReason(EISDIR)));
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
  // Writes the work file anew: `write` fills a second work file beside it
  // (empty, named as the first), which then takes the first one's place.
  void rewrite(const std::function<void(const QString& fresh)>& write) {
    const QString fresh = createOwnFile(folder_, prefix_, kPartSuffix);
    struct Unplaced {
      const QString& path;
      bool placed = false;
      ~Unplaced() {
        if (!placed) removeWithCompanions(path);
      }
    } unplaced{fresh};
    write(fresh);
    for (const char* companion : kSqliteCompanions) QFile::remove(temp_ + QLatin1String(companion));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(temp_).constData()) != 0)
      throw AppError(fileErrorText(temp_, systemErrorReason(errno)));
    unplaced.placed = true;
  }
  void putInPlace(const std::function<void(const QString& temp)>& check) {
    syncPath(temp_, false);
    check(temp_);
    if (QFileInfo(path_).isDir()) throw AppError(fileErrorText(path_, systemErrorReason(EISDIR)));
    // A journal SQLite left beside the earlier file would be played into the
    // new one the next time it is opened.
    for (const char* companion : kSqliteCompanions) QFile::remove(path_ + QLatin1String(companion));
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
      throw AppError(fileErrorText(path_, systemErrorReason(errno)));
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
void saveBeside(Database& db, const QString& path, const std::function<void(FileBeside& target)>& write,
                const std::function<void(const QString& temp)>& check) {
  refuseInsideTransaction(db);
  try {
    FileBeside target(path);
    write(target);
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

// A connection that reads a file from outside: the functions its own
// definitions call (defaults, checks, index expressions, views) are limited
// to those without side effects, its virtual tables are not run, and no
// statement may write its structure by hand.
void distrustSchema(sqlite3* handle) {
  sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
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
// text, empty when it was copied; `busy`, when given, tells whether the copy
// gave up waiting for a lock another connection held.
QString copyPages(sqlite3* from, sqlite3* to, bool* busy = nullptr) {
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
  if (busy) *busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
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
// current layout (its views are made again as this program writes them);
// so do tables that took an earlier layout for a dump's rows (`tookLayout`).
void bringToCurrentLayout(Database& db, bool tookLayout = false) {
  const int layout = recordedSchemaVersion(db);
  refuseNewerLayout(layout);
  if (layout == kSchemaVersion && !tookLayout) return;
  const SchemaUpgradeResult upgrade = upgradeSchema(db);
  if (!upgrade.refusal.isEmpty()) throw AppError(upgrade.refusal);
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
      n.indexes << primaryKeyIndexName(t).toLower();
      for (const ColumnDef& c : t.columns)
        if (c.type == ColType::AutoNumber) n.sequences << table + QLatin1Char('_') + c.name.toLower() + QStringLiteral("_seq");
    }
    for (const IndexDef& i : schemaIndexes()) n.indexes << i.name.toLower();
    for (const ViewDef& v : schemaViews()) n.views << v.name.toLower();
    return n;
  }();
  return names;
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
        db_, path,
        [this](FileBeside& target) {
          writeCopy(target.tempPath());
          // The administrator's own tables, views and triggers (the query
          // window's "Execute" keeps them in the books' file) stay out of the
          // backup: the restore takes a file of the program's objects alone.
          bool freePages = false;
          {
            SqliteFile copy(target.tempPath());
            dropForeignObjects(copy.handle());
            freePages = copy.column("PRAGMA freelist_count").value(0).toLongLong() > 0;
          }
          // Their pages (and those the live books keep free) stay in the copy
          // as free pages, as large as they were: the copy is written again
          // without them, each row keeping its number, so that the backup is
          // as large as the books' own pages.
          if (freePages)
            target.rewrite([&target](const QString& fresh) {
              SqliteFile copy(target.tempPath(), true);
              compactInto(copy, fresh);
            });
        },
        [](const QString& temp) {
          SqliteFile copy(temp, true);
          checkWhole(copy, fiscaltext::backupNotWhole());
        });
  }

  void loadFrom(const QString& path) override {
    JudgedRead source = restoreSource(path);
    refuseInsideTransaction(db_);
    const auto alone = takeExclusiveAccess(db_);
    // 1. The safety copy, readable by this user only; nothing has changed
    // when it fails.
    const QString safety = dataPath(QStringLiteral("load_pre_bk.db"));
    try {
      removeWithCompanions(safety);
      createPrivateFile(safety);
      writeCopy(safety);
    } catch (const AppError& e) {
      throw AppError(line(fiscaltext::safetyCopyFailed(), e.text()));
    }
    // 2. None of the connection's statements keeps the database in use.
    db_.clearStatementCache();
    // 3. The books made anew of the backup's rows, beside the database; the
    // database changes only when they are whole.
    bool touched = false;
    bool putBackFailed = false;
    try {
      const WorkFile work(createOwnFile(dataFolder(), kRestorePrefix, kRestoreSuffix));
      copySourceInto(source, work.path);
      int layout = 0;
      {
        SqliteFile backup(work.path);
        distrustSchema(backup.handle());
        layout = checkBackup(backup);
      }
      // A file of an earlier layout is brought to the current one first, on
      // its own copy: its rows then are those of the current layout.
      if (layout < kSchemaVersion) upgradeFile(work.path);
      const WorkFile books(createOwnFile(dataFolder(), kRestorePrefix, kRestoreSuffix));
      keepOwnObjects(safety, books.path);
      auto made = Database::open(ConnectionInfo::sqliteFile(books.path));
      fillWithRowsOf(*made, work.path);
      touched = true;
      bool busy = false;
      const QString error = copyPages(liveHandle(*made), liveHandle(db_), &busy);
      made.reset();
      if (!error.isEmpty()) throw AppError(busy ? restoretext::fileBusy() : ltrIsolate(error));
      db_.clearStatementCache();
      bringToCurrentLayout(db_);
    } catch (const DbError& e) {
      if (touched) putBackFailed = !putBack(safety);
      failed(e.kind() == DbError::Kind::Busy ? restoretext::fileBusy() : ltrIsolate(e.text()), putBackFailed);
    } catch (const AppError& e) {
      if (touched) putBackFailed = !putBack(safety);
      failed(e.text(), putBackFailed);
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

  // Writes the file open on `file` into `fresh` (an empty file) without its
  // free pages; the rows keep their numbers (rowid), as the restore names
  // them.
  static void compactInto(SqliteFile& file, const QString& fresh) {
    sqlite3_stmt* st = nullptr;
    const QByteArray name = QFile::encodeName(fresh);
    int rc = sqlite3_prepare_v2(file.handle(), "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(file.handle()));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw AppError(fileErrorText(fresh, error));
  }

  // What the administrator keeps of his own in the live books (tables,
  // views, triggers made with the query window's "Execute") is no part of a
  // backup, and a restore leaves it as it stands: the books are then made
  // anew in a copy of the live file (`safety`, taken a moment ago under the
  // same hold) from which the program's tables and views are dropped, rather
  // than in an empty file. The program's tables come back with the program's
  // definitions alone: what of the user's hung on one of them (a trigger or
  // index an earlier version let him put there) goes with it.
  static void keepOwnObjects(const QString& safety, const QString& booksPath) {
    {
      SqliteFile live(safety, true);
      if (!sqliteFileHoldsForeignObjects(live.handle())) return;
    }
    JudgedRead copy(safety);
    copySourceInto(copy, booksPath);
    SqliteFile books(booksPath);
    dropProgramObjects(books.handle());
  }

  // The file opens, passes the check (`integrity_check`, or the quicker
  // `quick_check` of a file just written) and holds the program's tables;
  // `refusal` is the first line of a failure.
  static void checkWhole(SqliteFile& file, const QString& refusal, bool quick = true) {
    QStringList check;
    try {
      check = file.column(quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)");
    } catch (const AppError& e) {
      throw AppError(line(refusal, line(restoretext::fileDamaged(), ltrIsolate(e.text()))));
    }
    if (check != QStringList{QStringLiteral("ok")})
      throw AppError(line(refusal, line(restoretext::fileDamaged(), ltrIsolate(check.join(QLatin1Char(' '))))));
    const QStringList tables = file.column("SELECT lower(name) FROM sqlite_master WHERE type = 'table'");
    for (const char* table : kCoreTables)
      if (!tables.contains(QString::fromLatin1(table).toLower())) throw AppError(refusal);
  }

  // A backup to restore: its definitions the program's (compared as text
  // before anything of the file is evaluated: the check below then runs no
  // expression the file brought), whole, and a layout no newer than the
  // program's. Gives the layout.
  static int checkBackup(SqliteFile& backup) {
    const QString foreign = sqliteBackupDefinitionRefusal(backup.handle());
    if (!foreign.isEmpty()) throw AppError(line(fiscaltext::wrongFileSelected(), foreign));
    checkWhole(backup, fiscaltext::wrongFileSelected(), false);
    const int layout = recordedLayoutOf(backup);
    const QString foreignView = sqliteBackupViewRefusal(backup.handle(), layout == kSchemaVersion);
    if (!foreignView.isEmpty()) throw AppError(line(fiscaltext::wrongFileSelected(), foreignView));
    refuseNewerLayout(layout);
    return layout;
  }

  // Brings the backup's work copy at `path` to the current layout. The
  // file's references act on nothing while it is (its rows are taken as
  // they are; the program's definitions come with the copy).
  static void upgradeFile(const QString& path) {
    auto file = Database::open(ConnectionInfo::sqliteFile(path));
    distrustSchema(liveHandle(*file));
    file->execRaw(QStringLiteral("PRAGMA foreign_keys=OFF"));
    const SchemaUpgradeResult upgrade = upgradeSchema(*file);
    if (!upgrade.ok)
      throw AppError(line(fiscaltext::wrongFileSelected(),
                          line(restoretext::layoutNotBrought(),
                               line(ltrIsolate(upgrade.failedStep), ltrIsolate(upgrade.error)))));
  }

  // The program's own tables, indexes and views made in `books` (a new,
  // empty file), filled with the rows of the program's tables in the backup
  // at `source`, column by column: of the backup only its rows are taken,
  // never a definition (a conflict clause, a check, a key or an index of its
  // own would go on acting on every later save), and each value only as the
  // program's column holds it. A row or value the program could not have
  // written refuses the file. The last keys of the autonumbers come along,
  // and the key counters are settled as every restore settles them
  // (settleKeyCounters, books/key_counters.h), so that no key or number is
  // given twice; a counter with no key left refuses the file.
  static void fillWithRowsOf(Database& books, const QString& source) {
    distrustSchema(liveHandle(books));
    try {
      createSchema(books);
    } catch (const DbError& e) {
      throw AppError(line(fiscaltext::wrongFileSelected(), ltrIsolate(e.text())));
    }
    books.clearStatementCache();
    try {
      copySqliteBackupRows(liveHandle(books), source);
      // The key counters as every restore leaves them (the work file is
      // this restore's alone).
      const auto alone = ExclusiveAccess::take(books);
      if (!alone) throw AppError(restoretext::fileBusy());
      ExclusiveTransaction tx(*alone, DatabaseBackupKey::make());
      settleKeyCounters(books);
      tx.commit();
    } catch (const AppError& e) {
      throw AppError(line(fiscaltext::wrongFileSelected(), e.text()));
    }
  }

  // Puts the safety copy back; false when it could not.
  bool putBack(const QString& safety) {
    bool done = false;
    try {
      SqliteFile copy(safety);
      const QString error = copyPages(copy.handle(), liveHandle(db_));
      done = error.isEmpty();
      if (!done) qWarning() << "the safety copy could not be put back:" << error;
    } catch (const AppError& e) {
      qWarning() << "the safety copy could not be put back:" << e.text();
    }
    db_.clearStatementCache();
    return done;
  }

  // Tells the user of a failed restore, and whether the earlier books are
  // back, then raises the error for the caller.
  [[noreturn]] static void failed(const QString& error, bool putBackFailed) {
    const QString message = line(fiscaltext::copyLoadFailed(), error);
    inform(QString(),
           (putBackFailed ? fiscaltext::previousNotRestored(ltrIsolate(QStringLiteral("load_pre_bk.db")))
                          : fiscaltext::previousRestored()) +
               message);
    throw AppError(message);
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

QString toolFailureText(const QString& errors, int exitCode) {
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
  // Why the dump is refused, if it is: the first item the program's schema
  // does not make, or a table whose data come twice.
  QString refusal;
  QStringList restoreList;  // the entries' lines, for "--use-list"
  QSet<QString> dataTables;  // lower-case
  // The entries of the program's tables and indexes, whose definitions tell
  // the dump's layout (fiscal/dump_layout.h), for "--use-list".
  QStringList layoutList;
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
      // pg_dump writes a table's data once; of two, one would be left out.
      if (plan.dataTables.contains(name) && plan.refusal.isEmpty())
        plan.refusal = fiscaltext::dumpTableDataTwice(ltrIsolate(name));
      data.insert(order.value(name), e.line);
      plan.dataTables << name;
      ours = true;
    } else if (e.kind == QLatin1String("SEQUENCE SET") && inSchema && own.sequences.contains(name)) {
      positions << e.line;
      ours = true;
    } else if (e.kind == QLatin1String("TABLE")) {
      ours = inSchema && own.tables.contains(name);
      if (ours) plan.layoutList << e.line;
    } else if (e.kind == QLatin1String("SEQUENCE") || e.kind == QLatin1String("SEQUENCE OWNED BY")) {
      ours = inSchema && own.sequences.contains(name);
    } else if (e.kind == QLatin1String("DEFAULT") || e.kind == QLatin1String("CONSTRAINT") ||
               e.kind == QLatin1String("FK CONSTRAINT")) {
      ours = inSchema && own.tables.contains(firstWord);
    } else if (e.kind == QLatin1String("INDEX")) {
      ours = inSchema && own.indexes.contains(name);
      if (ours) plan.layoutList << e.line;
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
    if (!ours && plan.refusal.isEmpty()) plan.refusal = fiscaltext::foreignBackupItem(ltrIsolate(e.item()));
  }
  plan.restoreList = data.values() + positions;
  return plan;
}

// What one line of pg_restore's script asks for.
struct ScriptStep {
  enum Kind {
    Nothing,  // a setting of the script's own, a comment, an empty line
    Refused,  // anything else; `text` is the line
    CopyStarts,  // the data of `table` follow, of `columns` in that order
    Data,  // a line of the data
    CopyEnds,
    Position,  // a sequence's position
  };
  Kind kind = Nothing;
  QString text;
  QString table;  // lower-case
  QStringList columns;  // lower-case
  QString sequence;  // lower-case
  qint64 value = 0;
  bool called = false;
};

// Reads the SQL script pg_restore writes of the planned entries, line by
// line. Nothing of it is run: its settings are those pg_restore writes, word
// for word; a COPY names a table of the program's in the schema and its
// columns by their whole names (plain, or wholly within double quotes), each
// a column the table has; a position is that of one of the program's
// sequences. The program builds the statements of these itself. Any other
// line, or a half of one, refuses the file.
class ScriptCheck {
 public:
  ScriptCheck(const QString& schema, const QMap<QString, QStringList>& columns) : schema_(schema), columns_(columns) {}

  ScriptStep take(const QByteArray& line) {
    ScriptStep step;
    if (copying_) {
      if (line == "\\.") {
        copying_ = false;
        step.kind = ScriptStep::CopyEnds;
        return step;
      }
      // Its escapes are checked where it is copied (dataLineEscapesSound).
      step.kind = ScriptStep::Data;
      return step;
    }
    const QString text = QString::fromUtf8(line);
    if (text.isEmpty()) return step;
    // No control character passes outside the data, not even in a comment.
    for (const QChar c : text)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) return refused(text);
    if (text.startsWith(QLatin1String("--")) && !text.contains(QLatin1Char('\\'))) return step;
    static const QSet<QString> settings = {
        QStringLiteral("SET statement_timeout = 0;"),
        QStringLiteral("SET lock_timeout = 0;"),
        QStringLiteral("SET idle_in_transaction_session_timeout = 0;"),
        QStringLiteral("SET transaction_timeout = 0;"),
        QStringLiteral("SET client_encoding = 'UTF8';"),
        QStringLiteral("SET standard_conforming_strings = on;"),
        QStringLiteral("SET standard_conforming_strings = off;"),
        QStringLiteral("SELECT pg_catalog.set_config('search_path', '', false);"),
        QStringLiteral("SET check_function_bodies = false;"),
        QStringLiteral("SET xmloption = content;"),
        QStringLiteral("SET client_min_messages = warning;"),
        QStringLiteral("SET row_security = off;"),
        QStringLiteral("SET default_tablespace = '';"),
        QStringLiteral("SET default_table_access_method = heap;"),
    };
    static const QRegularExpression guard(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"));
    if (settings.contains(text) || guard.match(text).hasMatch()) return step;
    // A name as pg_dump writes it: plain, or wholly within double quotes.
    const QString name = QStringLiteral("([a-z_][a-z0-9_]*|\"[^\"]+\")");
    static const QRegularExpression copy(QStringLiteral("^COPY %1\\.%1 \\((%1(?:, %1)*)\\) FROM stdin;$").arg(name));
    static const QRegularExpression columnName(QStringLiteral("^%1$").arg(name));
    static const QRegularExpression position(
        QStringLiteral("^SELECT pg_catalog\\.setval\\('%1\\.%1', (\\d{1,18}), (true|false)\\);$")
            .arg(QStringLiteral("([a-z_][a-z0-9_]*|\"[^\"']+\")")));
    if (const QRegularExpressionMatch m = copy.match(text); m.hasMatch()) {
      const QString table = unquoted(m.captured(2));
      const QStringList have = columns_.value(table);
      if (unquoted(m.captured(1)) != schema_ || !ownNames().tables.contains(table) || have.isEmpty())
        return refused(text);
      QStringList names;
      for (const QString& column : m.captured(3).split(QStringLiteral(", "))) {
        const QString n = unquoted(column);
        if (!columnName.match(column).hasMatch() || !have.contains(n) || names.contains(n)) return refused(text);
        names << n;
      }
      copying_ = true;
      step.kind = ScriptStep::CopyStarts;
      step.table = table;
      step.columns = names;
      return step;
    }
    if (const QRegularExpressionMatch m = position.match(text); m.hasMatch()) {
      const QString sequence = unquoted(m.captured(2));
      if (unquoted(m.captured(1)) != schema_ || !ownNames().sequences.contains(sequence)) return refused(text);
      step.kind = ScriptStep::Position;
      step.sequence = sequence;
      step.value = m.captured(3).toLongLong();
      step.called = m.captured(4) == QLatin1String("true");
      return step;
    }
    return refused(text);
  }
  bool finished() const { return !copying_; }

 private:
  static QString unquoted(const QString& name) {
    return name.startsWith(QLatin1Char('"')) ? name.mid(1, name.size() - 2) : name;
  }
  static ScriptStep refused(const QString& text) {
    ScriptStep step;
    step.kind = ScriptStep::Refused;
    step.text = text.left(120);
    return step;
  }

  QString schema_;
  QMap<QString, QStringList> columns_;  // the live tables' columns, lower-case
  bool copying_ = false;
};

// What the script of a dump brought: the rows of each table's data
// (lower-case name -> rows) and the sequences' positions.
struct ScriptCopied {
  QMap<QString, qint64> rows;
  QList<DumpedPosition> positions;
};

class ServerBackup : public DatabaseBackup {
 public:
  explicit ServerBackup(Database& db) : db_(db) {}
  QString extension() const override { return kServerExtension; }

  void saveTo(const QString& path) override {
    saveBeside(
        db_, path,
        [this](FileBeside& target) {
          const QString temp = target.tempPath();
          const QString program = checkedProgram(QStringLiteral("pg_dump"));
          run(program, QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + temp,
                                   QStringLiteral("--dbname=") + connectionString()} +
                           ownRelationArguments(liveSchema()));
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
    JudgedRead source = restoreSource(path);
    refuseInsideTransaction(db_);
    const auto alone = takeExclusiveAccess(db_);
    // Sessions of other programs (a query tool) hold no hold of ours.
    const int others = db_.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                 "current_database() AND pid <> pg_backend_pid() AND "
                                                 "backend_type = 'client backend'"))
                           .toInt();
    if (others > 0) throw AppError(fiscaltext::othersUsing());
    db_.clearStatementCache();
    try {
      // The server's programs read the file judged, copied once into a file
      // of the program's own: each of their runs reads the same bytes,
      // whatever is put under the chosen name meanwhile.
      const WorkFile dump(createOwnFile(dataFolder(), kRestorePrefix, kDumpSuffix));
      copySourceInto(source, dump.path);
      const QString schema = liveSchema();
      const DumpPlan plan = planRestore(readToc(dump.path, fiscaltext::wrongFileSelected()), schema);
      if (!plan.refusal.isEmpty()) throw AppError(line(fiscaltext::wrongFileSelected(), plan.refusal));
      for (const char* table : kCoreTables)
        if (!plan.dataTables.contains(QString::fromLatin1(table).toLower()))
          throw AppError(fiscaltext::wrongFileSelected());
      restoreData(*alone, dump.path, plan, schema);
    } catch (const DbError& e) {
      failed(ltrIsolate(e.text()));
    } catch (const AppError& e) {
      failed(e.text());
    }
    db_.clearStatementCache();
    announceEveryTable();
  }

 private:
  QString liveSchema() { return db_.scalar(QStringLiteral("SELECT current_schema()")).toString(); }

  // The relations a dump holds, by the program's own list: its tables,
  // views and the sequences of its autonumbers in the books' schema, each
  // named exactly (a pattern of pg_dump's within double quotes matches its
  // name alone). pg_dump then writes them with their data, keys, indexes and
  // rights, and nothing else of the database: not the schema of the typed
  // statements' role, nor a table, view, sequence, function or type the
  // administrator made of his own in the books' schema, which the restore
  // would refuse.
  static QStringList ownRelationArguments(const QString& schema) {
    const auto pattern = [&](const QString& name) {
      return QStringLiteral("--table=") + quotedName(schema) + QLatin1Char('.') + quotedName(name);
    };
    const OwnNames& own = ownNames();
    QStringList names = QStringList(own.tables.begin(), own.tables.end()) +
                        QStringList(own.views.begin(), own.views.end()) +
                        QStringList(own.sequences.begin(), own.sequences.end());
    names.sort();
    QStringList arguments;
    for (const QString& name : names) arguments << pattern(name);
    return arguments;
  }

  // Tells the user of a failed restore, which changed nothing, and raises
  // the error for the caller.
  [[noreturn]] void failed(const QString& error) {
    db_.clearStatementCache();
    const QString message = line(fiscaltext::copyLoadFailed(), error);
    inform(QString(), fiscaltext::previousRestored() + message);
    throw AppError(message);
  }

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
    if (listed.exitCode != 0) {
      qWarning() << "pg_restore could not list" << archive << ":" << listed.errors;
      throw AppError(line(refusal, restoretext::fileNotRead()));
    }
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

  // The layout the dump was written in, read from the text pg_restore writes
  // of its tables' and indexes' definitions (never run). No definition of the
  // program's is longer than a few kilobytes: more than the bound refuses the
  // file.
  DumpLayout dumpLayout(const QString& archive, const DumpPlan& plan, const QString& schema) {
    constexpr qint64 kMostDefinitionBytes = qint64(16) << 20;
    QProcess script;
    startProgram(script, checkedProgram(QStringLiteral("pg_restore")),
                 {QStringLiteral("--schema-only"), QStringLiteral("--use-list=/dev/stdin"), QStringLiteral("--file=-"),
                  archive},
                 environment());
    const EndsRunning endsScript{script};
    script.write((plan.layoutList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    script.closeWriteChannel();
    QByteArray text;
    while (script.waitForReadyRead(-1)) {
      text += script.readAllStandardOutput();
      if (text.size() > kMostDefinitionBytes) throw AppError(fiscaltext::wrongFileSelected());
    }
    script.waitForFinished(-1);
    text += script.readAllStandardOutput();
    if (text.size() > kMostDefinitionBytes) throw AppError(fiscaltext::wrongFileSelected());
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
      throw AppError(line(fiscaltext::wrongFileSelected(),
                          toolFailureText(QString::fromLocal8Bit(script.readAllStandardError()).trimmed(),
                                          script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1)));
    return readDumpLayout(text, schema);
  }

  // Empties the program's tables, gives them the dump's layout where it is an
  // earlier one (fiscal/dump_layout.h), and copies the dump's data into them,
  // in one transaction of the program's own connection: pg_restore writes the
  // planned entries as a script (it never connects), which is read line by
  // line and never run; the program copies each table's data itself, within
  // the bounds of what a dump of the file's size may bring
  // (fiscal/server_restore_checks.h). Only when the data are in, as the
  // server stored them, are they judged: every table holds the rows the file
  // gave it, and a newer layout than the program's refuses the file. The key
  // counters then move forward to the dump's positions and past their
  // columns' keys, the layout is brought to the current one (the upgrade
  // does to the rows what it does to the same books in place), and only then
  // does the transaction commit. A refusal or any failure rolls it back, so
  // the books are as they were; a counter is no part of a transaction and
  // never moves back, so whatever moment stops the work (a kill included),
  // the counters lie past the keys of whichever books stand.
  void restoreData(const ExclusiveAccess& alone, const QString& archive, const DumpPlan& plan, const QString& schema) {
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString quotedSchema = quotedName(schema);
    const DumpLayout layout = dumpLayout(archive, plan, schema);
    QStringList tables;
    Catalogue live = readCatalogue(db_);
    for (const TableDef& t : schemaTables()) {
      const QString name = t.name.toLower();
      if (live.columns.contains(name) && plainName.match(name).hasMatch()) tables << quotedSchema + QLatin1Char('.') + name;
    }
    const QString role = writerRole();

    QProcess script;
    startProgram(script, checkedProgram(QStringLiteral("pg_restore")),
                 {QStringLiteral("--data-only"), QStringLiteral("--use-list=/dev/stdin"), QStringLiteral("--file=-"),
                  archive},
                 environment());
    const EndsRunning endsScript{script};
    script.write((plan.restoreList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    script.closeWriteChannel();

    ExclusiveTransaction tx(alone, DatabaseBackupKey::make());
    RestoreWrites writes = DatabaseBackupKey::restoreWrites(tx);
    if (!role.isEmpty()) db_.execRaw(QStringLiteral("SET LOCAL ROLE ") + role);
    writes.emptyTables(tables);
    // The dump's rows go into tables of its own layout; the upgrade brings
    // them to the current one below, as it brings the same books in place.
    if (!role.isEmpty()) db_.execRaw(QStringLiteral("RESET ROLE"));
    const bool tookLayout = takeDumpLayout(db_, layout);
    if (tookLayout) live = readCatalogue(db_);
    if (!role.isEmpty()) db_.execRaw(QStringLiteral("SET LOCAL ROLE ") + role);
    const ScriptCopied copied =
        copyScript(writes, script, schema, live.columns, layout, DumpBounds(QFileInfo(archive).size()));
    if (!role.isEmpty()) db_.execRaw(QStringLiteral("RESET ROLE"));
    db_.clearStatementCache();
    checkRowsArrived(db_, schema, copied.rows);
    refuseNewerLayout(recordedSchemaVersion(db_));
    settleKeyCounters(db_, copied.positions);
    bringToCurrentLayout(db_, tookLayout);
    tx.commit();
  }

  // Reads the script to its end, copying each table's data into the server;
  // gives the rows of each table's data and the sequences' positions it
  // names. A refused line, or a bound passed, ends the work.
  ScriptCopied copyScript(RestoreWrites& writes, QProcess& script, const QString& schema,
                          const QMap<QString, QStringList>& columns, const DumpLayout& layout, DumpBounds bounds) {
    const auto refusedLine = [](const QString& text) {
      return AppError(line(fiscaltext::wrongFileSelected(), fiscaltext::foreignBackupItem(ltrIsolate(text))));
    };
    const qsizetype longest = longestRowBytes();
    ScriptCopied copied;
    QString table;  // the table whose data are being copied
    qint64* rows = nullptr;  // its rows so far
    ScriptCheck check(schema, columns);
    DumpDataCheck values;  // the check of the data's values
    values.leaveOutIndexes(indexesTheDumpLacks(layout));
    db_.clearStatementCache();
    ServerCopy copy(writes);
    QByteArray pending;
    qsizetype searched = 0;  // the bytes of `pending` known to hold no line's end
    for (;;) {
      const bool more = script.waitForReadyRead(-1);
      pending += script.readAllStandardOutput();
      qsizetype start = 0;
      for (qsizetype end; (end = pending.indexOf('\n', std::max(start, searched))) >= 0; start = end + 1) {
        if (end - start > longest) throw refusedLine(QString::fromUtf8(pending.mid(start, 120)));
        const ScriptStep step = check.take(pending.mid(start, end - start));
        switch (step.kind) {
          case ScriptStep::Nothing:
            break;
          case ScriptStep::Refused:
            throw refusedLine(step.text);
          case ScriptStep::CopyStarts: {
            // A second COPY into a table would add its rows to the first's.
            if (copied.rows.contains(step.table))
              throw AppError(line(fiscaltext::wrongFileSelected(), fiscaltext::dumpTableDataTwice(ltrIsolate(step.table))));
            QStringList names;
            for (const QString& c : step.columns) names << quotedName(c);
            values.start(step.table, step.columns, layout.columns.value(step.table));
            copy.start(QStringLiteral("COPY %1.%2 (%3) FROM STDIN")
                           .arg(quotedName(schema), quotedName(step.table), names.join(QStringLiteral(", "))));
            table = step.table;
            rows = &copied.rows[table];
            break;
          }
          case ScriptStep::Data: {
            ++*rows;
            const QByteArrayView data(pending.constData() + start, end - start);
            // The server would end the table's data at "\." wherever it
            // stood, and say nothing of the lines after it.
            if (!dataLineEscapesSound(data)) {
              const QString shown = QString::fromUtf8(data.first(std::min<qsizetype>(data.size(), 120)));
              throw AppError(line(fiscaltext::wrongFileSelected(),
                                  fiscaltext::foreignBackupItem(fiscaltext::dumpDataLine(
                                      ltrIsolate(table), QString::number(*rows), ltrIsolate(shown)))));
            }
            bounds.take(table, data.size() + 1);
            QByteArrayView toCopy;
            const QString refused = values.take(data, *rows, &toCopy);
            if (!refused.isEmpty()) throw AppError(line(fiscaltext::wrongFileSelected(), refused));
            copy.put(toCopy.data(), toCopy.size());
            copy.put("\n", 1);
            break;
          }
          case ScriptStep::CopyEnds: {
            const ServerCopyError error = copy.finish();
            if (error.failed())
              throw AppError(line(fiscaltext::wrongFileSelected(),
                                  serverCopyRefusal(values.table(), [&](qint64 place) { return values.rowAt(place); },
                                                    error)));
            break;
          }
          case ScriptStep::Position:
            copied.positions.append({step.sequence, step.value, step.called});
            break;
        }
      }
      pending.remove(0, start);
      searched = pending.size();
      if (pending.size() > longest) throw refusedLine(QString::fromUtf8(pending.left(120)));
      if (!more && script.state() != QProcess::Running) break;
    }
    script.waitForFinished(-1);
    pending += script.readAllStandardOutput();
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0 || !pending.isEmpty() ||
        !check.finished()) {
      // pg_restore's own words stay in the log; the user reads what was not read.
      qWarning() << "pg_restore ended early:" << QString::fromLocal8Bit(script.readAllStandardError()).trimmed();
      throw AppError(line(fiscaltext::wrongFileSelected(),
                          check.finished() ? restoretext::fileNotRead() : restoretext::dataNotRead(ltrIsolate(table))));
    }
    const QString dangling = values.finish();
    if (!dangling.isEmpty()) throw AppError(line(fiscaltext::wrongFileSelected(), dangling));
    return copied;
  }

  // A name within double quotes: the server reads it as it stands.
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
    if (done.exitCode != 0) throw AppError(toolFailureText(done.errors, done.exitCode));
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
  removeOwnLeftovers(folder, kRestorePrefix, kDumpSuffix);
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
