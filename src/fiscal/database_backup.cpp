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
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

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

// A file written beside its place and renamed over it once whole.
class FileBeside {
 public:
  explicit FileBeside(const QString& path) : path_(QFileInfo(path).absoluteFilePath()) {
    const QFileInfo info(path_);
    temp_.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp_.open()) throw AppError(fileErrorText(path_, temp_.errorString()));
    temp_.close();
  }
  QString tempPath() const { return temp_.fileName(); }
  void putInPlace() {
    if (QFileInfo(path_).isDir()) throw AppError(fileErrorText(path_, QString::fromLocal8Bit(strerror(EISDIR))));
    if (std::rename(QFile::encodeName(temp_.fileName()).constData(), QFile::encodeName(path_).constData()) != 0)
      throw AppError(fileErrorText(path_, QString::fromLocal8Bit(strerror(errno))));
    temp_.setAutoRemove(false);
  }

 private:
  QString path_;
  QTemporaryFile temp_;
};

// A backup written by `write` into a file beside `path`, then renamed into
// its place; any failure names the save.
void saveBeside(Database& db, const QString& path, const std::function<void(const QString& temp)>& write) {
  refuseInsideTransaction(db);
  try {
    FileBeside target(path);
    write(target.tempPath());
    target.putInPlace();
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
  explicit SqliteFile(const QString& path) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
  QStringList column(const char* sql) {
    sqlite3_stmt* st = nullptr;
    QStringList values;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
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

// A database restored from an earlier version of the program gets the
// current layout.
void bringToCurrentLayout(Database& db) {
  if (recordedSchemaVersion(db) >= kSchemaVersion) return;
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

class FileBackup : public DatabaseBackup {
 public:
  explicit FileBackup(Database& db) : db_(db) {}
  QString extension() const override { return kFileExtension; }

  void saveTo(const QString& path) override {
    saveBeside(db_, path, [this](const QString& temp) { writeCopy(temp); });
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
      QTemporaryFile work(dataPath(QStringLiteral("load_bk.XXXXXX")));
      if (!work.open()) throw AppError(fileErrorText(work.fileName(), work.errorString()));
      copyFileInto(path, work);
      SqliteFile backup(work.fileName());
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

  static void copyFileInto(const QString& path, QFile& work) {
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, from.errorString()));
    while (!from.atEnd()) {
      const QByteArray block = from.read(1 << 20);
      if (block.isEmpty() && from.error() != QFileDevice::NoError)
        throw AppError(fileErrorText(path, from.errorString()));
      if (work.write(block) != block.size()) throw AppError(fileErrorText(work.fileName(), work.errorString()));
    }
    if (!work.flush()) throw AppError(fileErrorText(work.fileName(), work.errorString()));
    work.close();
  }

  // The file opens, passes the integrity check and holds the program's tables.
  static void checkBackup(SqliteFile& backup) {
    QStringList check;
    try {
      check = backup.column("PRAGMA integrity_check(1)");
    } catch (const AppError& e) {
      throw AppError(line(fiscaltext::wrongFileSelected(), ltrIsolate(e.text())));
    }
    if (check != QStringList{QStringLiteral("ok")})
      throw AppError(line(fiscaltext::wrongFileSelected(), ltrIsolate(check.join(QLatin1Char(' ')))));
    const QStringList tables = backup.column("SELECT lower(name) FROM sqlite_master WHERE type = 'table'");
    for (const char* table : kCoreTables)
      if (!tables.contains(QString::fromLatin1(table).toLower())) throw AppError(fiscaltext::wrongFileSelected());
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

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(env);
  process.start();
  if (!process.waitForStarted(30000))
    throw AppError(line(fiscaltext::programMissing(program), ltrIsolate(process.errorString())));
  process.waitForFinished(-1);
  ProgramRun run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return run;
}

class ServerBackup : public DatabaseBackup {
 public:
  explicit ServerBackup(Database& db) : db_(db) {}
  QString extension() const override { return kServerExtension; }

  void saveTo(const QString& path) override {
    saveBeside(db_, path, [this](const QString& temp) {
      const QString program = checkedProgram(QStringLiteral("pg_dump"));
      PasswordFile passwords(db_.info().password);
      run(program, {QStringLiteral("--format=custom"), QStringLiteral("--file=") + temp,
                    QStringLiteral("--dbname=") + connectionString()},
          passwords);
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
    const QString program = checkedProgram(QStringLiteral("pg_restore"));
    db_.clearStatementCache();
    try {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, file.errorString()));
      file.close();
      PasswordFile passwords(db_.info().password);
      // One transaction: a file that cannot be read whole changes nothing.
      run(program, {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                    QStringLiteral("--no-owner"), QStringLiteral("--no-acl"),
                    QStringLiteral("--dbname=") + connectionString(), QFileInfo(path).absoluteFilePath()},
          passwords);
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
  // The password for the server's programs, in a file only this user can
  // read, gone with the object.
  class PasswordFile {
   public:
    explicit PasswordFile(const QString& password) : file_(dataPath(QStringLiteral("pgpass.XXXXXX"))) {
      if (!file_.open()) throw AppError(fileErrorText(file_.fileName(), file_.errorString()));
      file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      QString escaped = password;
      escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
      escaped.replace(QLatin1Char(':'), QStringLiteral("\\:"));
      const QByteArray entry = QStringLiteral("*:*:*:*:%1\n").arg(escaped).toUtf8();
      if (file_.write(entry) != entry.size() || !file_.flush())
        throw AppError(fileErrorText(file_.fileName(), file_.errorString()));
      file_.close();
    }
    QString path() const { return file_.fileName(); }

   private:
    QTemporaryFile file_;
  };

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

  void run(const QString& program, const QStringList& arguments, const PasswordFile& passwords) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("PGPASSFILE"), passwords.path());
    const ProgramRun done = runProgram(program, arguments, env);
    if (done.exitCode != 0)
      throw AppError(ltrIsolate(done.errors.isEmpty() ? QStringLiteral("exit code %1").arg(done.exitCode)
                                                      : done.errors));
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
