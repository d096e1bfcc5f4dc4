#include "books/main_database.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "books/key_counter_texts.h"
#include "books/key_counters.h"
#include "books/reader_role.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema.h"
#include "books/schema/schema_transaction.h"
#include "foundation/db/books_files.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/bidi_text.h"

// The key of this file's transactions (the main database's making; books/schema/schema_transaction.h):
// its definition is seen here alone.
class MainDatabaseKey {
 public:
  static SchemaKey make() { return SchemaKey(); }
};

namespace {

QString cannotCreateText(const QString& user, const QString& name) {
  return QStringLiteral("پایگاه داده «%1» روی سرور وجود ندارد و کاربر «%2» اجازه ساختن آن را ندارد.\r\n"
                        "مدیر سرور بایستی پایگاه داده را بسازد یا این اجازه را به کاربر بدهد")
      .arg(name, user);
}

// A session on the server's maintenance database, for creating and dropping
// databases: "postgres", else "template1".
std::unique_ptr<Database> openMaintenance(const ConnectionInfo& info) {
  ConnectionInfo m = info;
  m.database = QStringLiteral("postgres");
  try {
    return Database::open(m);
  } catch (const DbError&) {
    m.database = QStringLiteral("template1");
    return Database::open(m);
  }
}

bool postgresDatabaseExists(Database& maintenance, const QString& name) {
  return maintenance.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname=?"), {name}).toInt() > 0;
}

// Makes the PostgreSQL database; false when another computer made it first.
bool createPostgresDatabase(Database& maintenance, const ConnectionInfo& info) {
  const QString quoted = quotedDatabaseName(info.database);
  if (postgresDatabaseExists(maintenance, info.database)) return false;
  const bool mayCreate =
      maintenance.scalar(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user"))
          .toBool();
  if (!mayCreate)
    throw DbError(cannotCreateText(maintenance.info().user, info.database), DbError::Kind::Connection);
  try {
    maintenance.execRaw(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(quoted));
  } catch (const DbError&) {
    // Another computer may have created it at the same moment.
    if (!postgresDatabaseExists(maintenance, info.database)) throw;
    return false;
  }
  return true;
}

// The lock under which one start at a time makes the books' tables in a
// server database that has none (held for the making's transaction), and
// under which a start that made the database looks whether it may drop it.
constexpr qint64 kMakingLock = 0x6461667461720003LL;

// An SQLite file and those the engine keeps beside it.
void removeSqliteFiles(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// The whole schema and the new database's rows, in the caller's transaction.
void writeNewBooks(Database& db, const NewDatabaseFill& fill) {
  createSchema(db);
  if (fill)
    fill(db);
  else
    rebuildDefaultRows(db, DefaultRowsOptions{});
}

enum class Placed { Here, ByAnother, NotPossible };

// ---- the private files of the starts that make an SQLite file
// A start makes a missing file under a name of its own beside its place,
// "<name>.new-<process>-<8 hex digits>", and holds a lock (flock) on it for
// as long as it makes it. A start killed meanwhile leaves it there; a later
// start removes what such starts left (removeLeftoverFiles), never a file a
// live start holds.

QRegularExpression privateFileNames(const QString& booksName) {
  return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(booksName) +
                            QStringLiteral("\\.new-(\\d+)-[0-9a-f]{8}(-journal|-wal|-shm)?$"));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether a process of that number runs on this computer (one that runs
// under another user counts).
bool processOfThisComputerRuns(qint64 pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// This start's private file, made empty and locked before anything is
// written into it. A later start's cleaning that took the lock of a file this
// start has just made (between the making and the lock) removes it: another
// name is made then. Without locks on the folder's file system, nobody's
// cleaning can take one either, and the file is made without it. The lock's
// descriptor is closed last, when the file is gone from its name and no
// connection of this process is open on it (after the link the books' file is
// the same file, and the close of a descriptor drops every lock SQLite's
// connections of this process hold on it: none is open yet).
class PrivateFile {
 public:
  explicit PrivateFile(const QString& booksPath) {
    for (int tries = 0; tries < 8 && path_.isEmpty(); ++tries) {
      const QString name = booksPath + QStringLiteral(".new-%1-%2")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      const QByteArray file = QFile::encodeName(name);
      const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        throw DbError(fileErrorText(name, systemErrorReason(errno)), DbError::Kind::Connection);
      }
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);  // a cleaning holds it and removes it
        continue;
      }
      struct stat byName {};
      struct stat held {};
      if (::stat(file.constData(), &byName) != 0 || ::fstat(fd, &held) != 0 || !sameFile(byName, held)) {
        ::close(fd);  // a cleaning removed it before the lock was taken
        continue;
      }
      path_ = name;
      fd_ = fd;
    }
  }
  ~PrivateFile() {
    if (!path_.isEmpty()) removeSqliteFiles(path_);
    if (fd_ >= 0) ::close(fd_);
  }
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  // Empty when no name of its own could be made.
  const QString& path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

// Removes the private file `name` of `folder` and the companions of it that
// `names` holds, when no live start holds it: the file is locked here first
// (a start that makes it holds the lock), and it is opened only when it is a
// file of its own. A second name of a file that lives on under another one
// (the books, put at their place by a start killed before it removed its own
// name) is only taken away: the file stays, and nothing opens it, so no lock
// of this process's connections on it can go.
void removeUnlessHeld(const QDir& folder, const QString& name, const QStringList& names) {
  const QString path = folder.filePath(name);
  const QByteArray file = QFile::encodeName(path);
  const auto removeAll = [&] {
    for (const QString& n : names) QFile::remove(folder.filePath(n));
  };
  struct stat st {};
  if (::lstat(file.constData(), &st) != 0) {
    // Only companions: left by a start killed while it removed its file.
    if (errno == ENOENT) removeAll();
    return;
  }
  if (!S_ISREG(st.st_mode) || !booksFileAt(path).isEmpty()) return;
  if (st.st_nlink > 1) {
    removeAll();
    return;
  }
  const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat byName {};
    struct stat held {};
    if (::lstat(file.constData(), &byName) == 0 && ::fstat(fd, &held) == 0 && sameFile(byName, held) &&
        held.st_nlink == 1)
      removeAll();
  }
  ::close(fd);
}

// The private files that starts of this program left beside the SQLite file
// `booksPath` when they were killed while making it. A file stays while the
// process named in it runs here, or while anyone holds its lock (a start on
// another computer that shares the folder); the books' file and its own
// companions never match the names looked for.
void removeLeftoverFiles(const QString& booksPath) {
  const QFileInfo books(booksPath);
  const QDir folder = books.absoluteDir();
  const QRegularExpression own = privateFileNames(books.fileName());
  QMap<QString, QStringList> left;  // a private file's name, with its names found (its own, its companions)
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch() || processOfThisComputerRuns(m.captured(1).toLongLong())) continue;
    left[name.left(name.size() - m.capturedLength(2))] << name;
  }
  for (auto it = left.cbegin(); it != left.cend(); ++it) removeUnlessHeld(folder, it.key(), it.value());
}

// A missing SQLite file, made whole under a name of this start's own beside
// its place (no other start ever opens it), then put at its place by a hard
// link, which the system refuses when a file is there already: another start
// was first, and its file is the books. The file made here goes in every
// case (after the link its place keeps it). NotPossible: the folder's file
// system has no hard links, or the private file was taken away meanwhile;
// nothing is left.
Placed makeFileAside(const ConnectionInfo& info, const NewDatabaseFill& fill) {
  const PrivateFile aside(info.path);
  if (aside.path().isEmpty()) return Placed::NotPossible;
  {
    auto db = Database::open(ConnectionInfo::sqliteFile(aside.path()));
    SchemaTransaction tx(*db, MainDatabaseKey::make());
    writeNewBooks(*db, fill);
    tx.commit();
    // Whole in the one file before it is put at its place: no journal beside it.
    db->execRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
  }
  if (::link(QFile::encodeName(aside.path()).constData(), QFile::encodeName(info.path).constData()) == 0)
    return Placed::Here;
  if (errno == EEXIST) return Placed::ByAnother;
  return Placed::NotPossible;
}

// PostgreSQL: takes the lock of the making for the rest of the transaction,
// trying for at most `waitMs`. The server's waiting forms of an advisory
// lock may be kept from the user (books/reader_role.h): the form that does not
// wait is tried again.
bool takeMakingLock(Database& db, int waitMs) {
  QElapsedTimer waited;
  waited.start();
  while (!db.scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(?)"), {kMakingLock}).toBool()) {
    const qint64 left = waitMs - waited.elapsed();
    if (left <= 0) return false;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 20)));
  }
  return true;
}

// A server database this start created, after the start failed: dropped only
// while it is as the server made it. This session takes the lock of the
// making for as long as it stays (nobody is making the tables), then looks:
// no table of the schema (nobody's tables, nobody's rows) and nobody else
// connected. The drop itself is refused by the server while anyone else is
// connected. Anything in doubt keeps it: an empty database is made whole by
// the next start.
void dropIfStillAsMade(std::unique_ptr<Database> db, const ConnectionInfo& info) {
  try {
    if (!db || db->inTransaction() || db->connectionLost()) return;
    if (!db->scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {kMakingLock}).toBool()) return;
    if (!schemaIsEmpty(*db)) return;
    // The server's own workers (autovacuum, drawn to the catalog rows the
    // failed making left dead) are no users: the drop ends them.
    if (db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                  "AND backend_type = 'client backend'"))
            .toInt() > 0)
      return;
    db.reset();
    auto m = openMaintenance(info);
    m->execRaw(QStringLiteral("DROP DATABASE %1").arg(quotedDatabaseName(info.database)));
  } catch (...) {
  }
}

// Settles the key counters (books/key_counters.h) in a transaction of its
// own that waits at most `waitMs` for a table another computer holds, the
// reading of the columns' highest keys included. Nothing is written unless a
// counter lags. Gives whether they are settled; when they cannot be, the
// connection keeps them in doubt (Database::setKeyCountersInDoubt) until a
// later try settles them.
enum class Settling { Settled, Held, Failed };

// SQLite: the connection's busy timeout (its wait for a file another
// connection is writing), set back to what it was when this ends. Nothing on
// a server.
class KeptBusyTimeout {
 public:
  explicit KeptBusyTimeout(Database& db)
      : db_(db), was_(db.isSQLite() ? db.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt() : -1) {}
  ~KeptBusyTimeout() {
    try {
      set(was_);
    } catch (const DbError&) {
    }
  }
  KeptBusyTimeout(const KeptBusyTimeout&) = delete;
  KeptBusyTimeout& operator=(const KeptBusyTimeout&) = delete;
  void set(int ms) {
    if (was_ >= 0) db_.execRaw(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
  }

 private:
  Database& db_;
  const int was_;
};

Settling settleKeyCountersWithin(Database& db, int waitMs, bool lockTables, const char* when, bool logHeld = true) {
  // On SQLite the wait is the connection's busy timeout, set back after.
  KeptBusyTimeout wait(db);
  wait.set(waitMs);
  bool settled = false;
  bool held = false;
  try {
    // SQLite's readers wait for no one: the file is only taken when a
    // counter lags. On the server the reading waits within the transaction's
    // bound as well.
    if (db.isSQLite() && !keyCountersLag(db, KeyCounterScope::Start)) {
      settled = true;
    } else {
      SchemaTransaction tx(db, MainDatabaseKey::make());
      if (db.isPostgres()) db.execRaw(QStringLiteral("SET LOCAL lock_timeout = %1").arg(waitMs));
      SettledKeyCounters done;
      if (keyCountersLag(db, KeyCounterScope::Start)) {
        KeyCounterSettling how;
        how.scope = KeyCounterScope::Start;
        how.lockTables = lockTables;
        how.refuseFull = false;
        done = settleKeyCounters(db, how);
      }
      tx.commit();
      settled = true;
      if (!done.moved.isEmpty())
        qWarning().noquote() << QStringLiteral("key counters moved past their columns' keys %1: %2")
                                    .arg(QLatin1String(when), done.moved.join(QStringLiteral(", ")));
      if (!done.full.isEmpty())
        qWarning().noquote() << QStringLiteral("key counters with no key left: ") + done.full.join(QStringLiteral(", "));
    }
  } catch (const DbError& e) {
    held = true;
    if (logHeld)
      qWarning().noquote() << QStringLiteral("key counters could not be checked %1, another computer holds a table: %2")
                                  .arg(QLatin1String(when), e.text());
  } catch (const AppError& e) {
    qWarning().noquote() << QStringLiteral("key counters could not be checked %1: %2").arg(QLatin1String(when), e.text());
  }
  db.setKeyCountersInDoubt(!settled);
  return settled ? Settling::Settled : held ? Settling::Held : Settling::Failed;
}

}  // namespace

KeyCounterWaits& keyCounterWaits() {
  static KeyCounterWaits waits;
  return waits;
}

BooksHeldAtStart::BooksHeldAtStart() : AppError(keytext::startGaveUp()) {}

namespace {

// Tries `attempt`, each try waiting at most the slice it is given, until it is
// no longer held or the start's bound has passed; between two tries the
// start's wait window draws. Every wait of the start draws on one bound: the
// time waited is kept across them (the window counts on), and once it has
// passed the user is asked whether to wait one bound more. Gives the last
// try's outcome; Held when the bound has passed.
// Once the window has been drawn, it goes when the wait ends, however it ends.
Settling triedInSlices(const std::function<Settling(int sliceMs, bool last)>& attempt) {
  KeyCounterWaits& waits = keyCounterWaits();
  if (waits.startGivenUp) return Settling::Held;
  bool drawn = false;
  struct EndOfWait {
    const bool& drawn;
    ~EndOfWait() {
      if (drawn && keyCounterWaits().waitEnded) keyCounterWaits().waitEnded();
    }
  } endOfWait{drawn};
  for (;;) {
    const qint64 bound = qint64(waits.atStartMs) * (1 + waits.startBoundsAdded);
    const qint64 left = bound - waits.startWaitedMs;
    if (left <= 0) {
      if (!waits.waitOn) return Settling::Held;
      if (!waits.waitOn(static_cast<int>(waits.startWaitedMs))) {
        waits.startGivenUp = true;
        return Settling::Held;
      }
      ++waits.startBoundsAdded;
      continue;
    }
    const int slice = static_cast<int>(std::clamp<qint64>(std::min<qint64>(left, waits.sliceMs), 1, waits.sliceMs));
    QElapsedTimer tried;
    tried.start();
    const Settling s = attempt(slice, left <= waits.sliceMs);
    waits.startWaitedMs += tried.elapsed();
    if (s != Settling::Held) return s;
    if (waits.whileHeld) {
      drawn = true;
      waits.whileHeld(static_cast<int>(waits.startWaitedMs));
    }
  }
}

// Runs `attempt` within the start's one bound: in slices under the start's
// window while one lives, else once, waiting at most the whole bound.
Settling withinTheStartsBound(const std::function<Settling(int sliceMs, bool last)>& attempt) {
  const KeyCounterWaits& waits = keyCounterWaits();
  if (!waits.whileHeld) return attempt(waits.atStartMs, true);
  return triedInSlices(attempt);
}

// Makes the books' tables in a database that has none, one start at a time:
// under the lock of the making (PostgreSQL) or the file's write lock
// (SQLite) the start looks again, and tables another start made meanwhile
// are left as they are. A start that finds another making them waits within
// the start's one bound. Gives whether this start made them; raises when the
// bound passed with the other start still making them (BooksHeldAtStart when
// the user chose to end the start).
bool makeBooksOnce(Database& db, const NewDatabaseFill& fill) {
  bool madeHere = false;
  const Settling s = withinTheStartsBound([&](int slice, bool) {
    std::optional<SchemaTransaction> tx;
    {
      KeptBusyTimeout wait(db);
      wait.set(slice);
      try {
        tx.emplace(db, MainDatabaseKey::make());  // SQLite: the file's write lock, waited for at most `slice`
      } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Busy) return Settling::Held;
        throw;
      }
    }
    if (db.isPostgres() && !takeMakingLock(db, slice)) return Settling::Held;
    if (schemaIsEmpty(db)) {
      writeNewBooks(db, fill);
      madeHere = true;
    }
    tx->commit();
    return Settling::Settled;
  });
  if (s == Settling::Held) {
    if (keyCounterWaits().startGivenUp) throw BooksHeldAtStart();
    throw DbError(dbtext::tryAgain(), DbError::Kind::Busy);
  }
  return madeHere;
}

// SQLite's readers wait for no one, so the start's reading passes a file
// another computer is writing; its first writes (the settings, the version's
// marks) would then wait in silence for the file. With the start's window, the
// start waits here, in slices, until it may write or its bound has passed.
void waitForTheFileAtStart(Database& db) {
  if (!db.isSQLite() || !keyCounterWaits().whileHeld) return;
  KeptBusyTimeout wait(db);
  triedInSlices([&](int slice, bool) {
    try {
      wait.set(slice);
      // Taking the file for writing is the whole try; nothing is written.
      SchemaTransaction tx(db, MainDatabaseKey::make());
      return Settling::Settled;
    } catch (const DbError& e) {
      return e.kind() == DbError::Kind::Busy ? Settling::Held : Settling::Failed;
    }
  });
}

}  // namespace

bool settleKeyCountersAtStart(Database& db) {
  // In slices under the window, so that the start can say why it waits from
  // the first second on; the bound is the same, and the wait for the file
  // draws on it too.
  const Settling s = withinTheStartsBound([&](int slice, bool last) {
    return settleKeyCountersWithin(db, slice, true, "at the start", last);
  });
  // Given up before it was tried: the counters stay in doubt.
  if (s == Settling::Held) db.setKeyCountersInDoubt(true);
  return s == Settling::Settled;
}

bool tryWhileStarting(const std::function<bool(int sliceMs)>& attempt) {
  if (!keyCounterWaits().whileHeld) return false;
  const Settling s = triedInSlices([&](int slice, bool) { return attempt(slice) ? Settling::Settled : Settling::Held; });
  if (s == Settling::Held) {
    if (keyCounterWaits().startGivenUp) throw BooksHeldAtStart();
    throw DbError(dbtext::tryAgain(), DbError::Kind::Busy);
  }
  return true;
}

void waitForTheBooksWhileStarting(Database& db) {
  const KeyCounterWaits& waits = keyCounterWaits();
  if (!waits.whileHeld || db.inTransaction()) return;
  if (!waits.startGivenUp) waitForTheFileAtStart(db);
  if (waits.startGivenUp) throw BooksHeldAtStart();
}

void settleKeyCountersInDoubt(Database& db) {
  if (!db.keyCountersInDoubt() || db.inTransaction()) return;
  try {
    settleKeyCountersWithin(db, keyCounterWaits().beforeSaveMs, false, "before a save");
  } catch (...) {
    // Whatever stopped it, the save goes on and the counters stay in doubt.
  }
}

QString quotedDatabaseName(const QString& name) {
  bool plain = !name.isEmpty() && name.toUtf8().size() <= 63;
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control || c.isNull()) plain = false;
  if (!plain)
    throw DbError(dbtext::badServerDatabaseName() + QLatin1Char('\r') + ltrIsolate(name), DbError::Kind::Connection);
  return quotedName(name);
}

bool createDatabaseIfMissing(const ConnectionInfo& info) {
  if (info.engine == Engine::SQLite) {
    const QFileInfo fi(info.path);
    if (fi.exists()) return false;
    if (!QDir().mkpath(fi.absolutePath()))
      throw DbError(dbtext::folderNotMade() + QLatin1Char('\r') + ltrIsolate(fi.absolutePath()),
                    DbError::Kind::Connection);
    return true;  // the driver creates the file on open
  }
  quotedDatabaseName(info.database);
  auto m = openMaintenance(info);
  return createPostgresDatabase(*m, info);
}

void dropPostgresDatabase(const ConnectionInfo& info) {
  const QString quoted = quotedDatabaseName(info.database);
  auto m = openMaintenance(info);
  m->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted));
  dropReaderRole(*m, info.database);
  dropStatementRole(*m, info.database);
}

std::unique_ptr<Database> openMainDatabase(const ConnectionInfo& info, const NewDatabaseFill& fill, bool* created) {
  if (created) *created = false;
  bool madeHere = false;  // a server database this start created
  bool made = false;  // the books' tables this start made
  std::unique_ptr<Database> db;
  if (info.engine == Engine::SQLite) {
    removeLeftoverFiles(info.path);
    if (createDatabaseIfMissing(info)) {
      const Placed placed = makeFileAside(info, fill);
      made = placed == Placed::Here;
      // Without hard links the file is made at its place below, under its
      // own write lock; a file another start put there is opened as it is.
    }
  } else {
    quotedDatabaseName(info.database);
    try {
      db = Database::open(info);
    } catch (const DbError& refused) {
      // Whatever refused the database, it is only made when the server does
      // not have it; otherwise the refusal stands (a wrong password, no right
      // to connect, a server that is down).
      std::unique_ptr<Database> m;
      try {
        m = openMaintenance(info);
      } catch (const DbError&) {
        throw refused;
      }
      if (postgresDatabaseExists(*m, info.database)) {
        // It is there now: another start made it a moment ago (the server
        // may finish the creation of a start that was killed meanwhile). It
        // is opened again; a refusal this time stands.
        m.reset();
        db = Database::open(info);
      } else {
        madeHere = createPostgresDatabase(*m, info);
      }
    }
  }
  try {
    if (!db) db = Database::open(info);
    // A database without tables: a new server database, a file a killed start
    // left or one made where no hard link can be.
    if (!made && schemaIsEmpty(*db)) made = makeBooksOnce(*db, fill);
    db->clearStatementCache();
    if (made) {
      if (created) *created = true;
      // The reader of the user's own queries and the role of the typed
      // statement are made with the database, where the user may; the query
      // tool and Execute make each ready again when they run.
      if (db->isPostgres()) {
        try {
          prepareReaderRole(*db);
        } catch (const std::exception&) {
        }
        try {
          prepareStatementRole(*db);
        } catch (const std::exception&) {
        }
      }
    } else {
      // One wait: the file's draws on what the counters' settling left.
      settleKeyCountersAtStart(*db);
      waitForTheBooksWhileStarting(*db);
    }
  } catch (...) {
    // Only a server database made here, and only while it is as the server
    // made it; a file at its place always stays.
    if (madeHere) dropIfStillAsMade(std::move(db), info);
    throw;
  }
  return db;
}
