// The books stay able to save whatever a restore is given and whatever moment
// stops it. A restore killed at random moments (SIGKILL, through the shared
// child-test starter) leaves, on the server, no key counter behind its
// column, and after the program's start the next article, person and sale
// save, on both engines. The program's start moves a counter left behind its
// column past it. A server backup whose positions are low, missing or at the
// integer's end restores with every counter past its column, or is refused
// naming the column; a data line that would end its table's data early, or
// a dump that inflates past its bounds, is refused with the books as they
// were.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <iostream>
#include <memory>

#include "books/fiscal_year.h"
#include "books/key_counter_texts.h"
#include "books/key_counters.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/server_restore_checks.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "goods/goods_item.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "persons/person_entry.h"
#include "reports/report_books.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/server_dump.h"
#include "support/starting_database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kRestoreDay = QStringLiteral("1403/02/10");

// Every table's rows but those of `apart`, sorted, each after its table's
// name.
QStringList restoreTestRows(Database& on, const QString& apart = QString()) {
  QStringList rows;
  for (const TableDef& t : schemaTables())
    if (t.name.compare(apart, Qt::CaseInsensitive) != 0 && on.tableExists(t.name))
      for (const QString& row : tableRows(on, t.name)) rows << t.name + QStringLiteral(": ") + row;
  return rows;
}

// The counters whose next key would meet a key of their column, as
// "table.column".
QStringList laggingCounters(Database& on) {
  QStringList out;
  for (const KeyCounter& c : readKeyCounters(on))
    if (c.lags()) out << c.table + QLatin1Char('.') + c.column;
  return out;
}

// The peak memory of this process so far, as /proc gives it.
QByteArray peakMemory() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& l : status.readAll().split('\n'))
      if (l.startsWith("VmHWM:")) return l.mid(6).trimmed();
  return QByteArray();
}

// What a user saves next: an article, a person and a cash sale of
// `article`, each through its service on `on` as the windows call it. Gives
// the texts of those that failed, empty when all three saved.
QStringList failedNextSaves(Database& on, qint64 article, const QString& tag) {
  QStringList failed;
  ScriptedMessages m;
  PostingContext ctx{on, Session::instance().currentUser(), QString()};
  GoodsItemForm form;
  form.name = QStringLiteral("کالای ") + tag;
  form.warehouse = QStringLiteral("1");
  form.group = QStringLiteral("خوراکی");
  form.buyPrice = QStringLiteral("1,000");
  form.salePrice = QStringLiteral("1,200");
  try {
    if (!saveNewGoodsItem(ctx, form).saved) failed << QStringLiteral("article: ") + m.shown().join(QLatin1Char(' '));
  } catch (const std::exception& e) {
    failed << QStringLiteral("article: ") + exceptionText(e);
  }
  PersonEntry person;
  person.name = QStringLiteral("شخص ") + tag;
  person.group = words::groupAll();
  person.address = QStringLiteral("نشانی بلند");
  try {
    saveNewPerson(ctx, PersonBook::persons(), person, std::nullopt);
  } catch (const std::exception& e) {
    failed << QStringLiteral("person: ") + exceptionText(e);
  }
  m.clear();
  InvoiceToSave invoice;
  invoice.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                  {save::row(on, article, 1, 1500)});
  invoice.request.date = kRestoreDay;
  Settlement settlement(SettlementDirection::Received);
  settlement.setAmountLine(QLatin1Char('n'), QString::number(invoice.request.total));
  if (!saveInvoice(ctx, invoice, settlement, QStringLiteral("sale")))
    failed << QStringLiteral("sale: ") + m.shown().join(QLatin1Char(' '));
  return failed;
}

// A restore of `path` into `on` that is refused, saying the books are as they
// were; gives its text.
QString refusedServerRestore(Database& on, const QString& path) {
  ScriptedMessages m;
  try {
    makeDatabaseBackup(on)->loadFrom(path);
    ADD_FAILURE() << "restored";
  } catch (const AppError& e) {
    EXPECT_TRUE(m.last().startsWith(fiscaltext::previousRestored())) << m.last().toStdString();
    return e.text();
  }
  return QString();
}

class ServerRestoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::setClock([] { return kRestoreDay; }, [] { return QStringLiteral("09:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  QString backupPath(const QString& name) { return QDir(fresh().dir()).filePath(name + backupExtension(db())); }

  // Books that sell: the layout recorded, a fiscal year, two articles, a
  // person and a sale. Gives the article the sales sell.
  qint64 makeBooks() {
    EXPECT_TRUE(upgradeSchema(db()).ok);
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("1"));
    const qint64 tea = reportbooks::addGood(db(), QStringLiteral("چای"), QStringLiteral("خوراکی"), 1000, 900);
    reportbooks::addGood(db(), QStringLiteral("قند"), QStringLiteral("خوراکی"), 1000, 400);
    growBooks(QStringLiteral("آغاز"), 1, tea);
    return tea;
  }
  // `count` more articles, persons and sales, through the services.
  void growBooks(const QString& tag, int count, qint64 article) {
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(failedNextSaves(db(), article, QStringLiteral("%1 %2").arg(tag).arg(i)), QStringList());
  }
};

// ---------------------------------------------------------------- a kill at any moment

// Runs only as a child: restores the backups named in its environment one
// after the other, over and over, until it is killed. It starts once no
// other session uses the database (the parent's, a killed child's), as a
// restore must.
TEST(ServerRestoreKillChild, DISABLED_RestoresUntilKilled) {
  setDataFolder(QString::fromLocal8Bit(qgetenv("DAFTAR_RESTORER_DATA")));
  auto db = childDatabase();
  ASSERT_TRUE(db);
  ScriptedMessages m;
  const QStringList files = QString::fromLocal8Bit(qgetenv("DAFTAR_RESTORER_FILES")).split(QLatin1Char('\n'));
  ASSERT_EQ(files.size(), 2);
  // The sessions before it end a moment after their processes (however long
  // that moment is on a busy machine).
  while (db->isPostgres() &&
         db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                   "pid <> pg_backend_pid() AND backend_type = 'client backend'"))
                 .toInt() > 0)
    QThread::msleep(10);
  fputs("restorer-ready\n", stdout);
  fflush(stdout);
  for (int i = 0;; ++i) makeDatabaseBackup(*db)->loadFrom(files.at(i % 2));
}

// A child's session on the server, watched from the server's maintenance
// database (no session of the books, so a restore does not wait for it).
class ChildSessionWatch {
 public:
  explicit ChildSessionWatch(const ConnectionInfo& books) : database_(books.database) {
    ConnectionInfo maintenance = books;
    maintenance.database = QStringLiteral("postgres");
    db_ = Database::open(maintenance);
  }
  // Whether the session of the process `pid` has a transaction open (and,
  // with `movingCounter`, has called the server to set a key counter in it).
  bool inTransaction(qint64 pid, bool movingCounter = false) {
    const QString tail = QStringLiteral("-%1").arg(pid);
    return db_->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                      "right(application_name, length(?)) = ? AND xact_start IS NOT NULL AND "
                                      "(? = 0 OR query LIKE '%setval(%')"),
                       {database_, tail, tail, movingCounter ? 1 : 0})
               .toInt() > 0;
  }
  // Waits until the transaction is open (`open`) or closed; false when the
  // process has ended first.
  bool waitUntil(qint64 pid, bool open) {
    while (inTransaction(pid) != open)
      if (!processRuns(pid)) return inTransaction(pid) == open;
    return true;
  }
  // Waits until the session moves a key counter inside its transaction;
  // false after `timeoutMs` (a restore that moves none).
  bool waitUntilMovingCounter(qint64 pid, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!inTransaction(pid, true))
      if (clock.elapsed() > timeoutMs) return false;
    return true;
  }

 private:
  QString database_;
  std::unique_ptr<Database> db_;
};

// Books A and B (B has more of every row, so its keys are further), and a
// child that restores A, B, A, ... killed again and again at a random moment
// of its restores; on the server, of every three kills one comes at a random
// moment of a restore's transaction, while the books change, and one a few
// milliseconds after the restore first moves a key counter in it (each seen
// from the server's view of its sessions; a restore that moves no counter is
// killed at a random moment). After each kill no counter lags behind its
// column (a counter only ever moves forward, whichever books stand), and once
// the program has started again the next article, person and sale save.
// DAFTAR_RESTORE_KILLS sets the number of kills (21 here).
TEST_P(ServerRestoreTest, ARestoreKilledAtAnyMomentLeavesBooksThatSave) {
  const qint64 tea = makeBooks();
  const QString booksA = backupPath(QStringLiteral("a"));
  makeDatabaseBackup(db())->saveTo(booksA);
  growBooks(QStringLiteral("ب"), 8, tea);
  const QString booksB = backupPath(QStringLiteral("b"));
  makeDatabaseBackup(db())->saveTo(booksB);
  // How long one restore takes here, for the moments of the kills.
  QElapsedTimer clock;
  clock.start();
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(booksA);
    makeDatabaseBackup(db())->loadFrom(booksB);
  }
  const qint64 restoreMs = std::max<qint64>(clock.elapsed() / 2, 10);
  const QString data = QDir(fresh().dir()).filePath(QStringLiteral("restorer-data"));
  ASSERT_TRUE(QDir().mkpath(data));
  QProcessEnvironment env;
  env.insert(QStringLiteral("DAFTAR_RESTORER_FILES"), booksA + QLatin1Char('\n') + booksB);
  env.insert(QStringLiteral("DAFTAR_RESTORER_DATA"), data);

  const int kills = std::max(qEnvironmentVariableIntValue("DAFTAR_RESTORE_KILLS"), 21);
  std::unique_ptr<ChildSessionWatch> watch;
  if (GetParam() == Engine::PostgreSQL) watch = std::make_unique<ChildSessionWatch>(fresh().info());
  qint64 transactionMs = 0;  // how long a restore's transaction is open, once seen
  int measured = 0;
  int lagged = 0;
  int unsaved = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE(kill);
    db().reconnect([&] {
      std::unique_ptr<QProcess> child =
          startChildTest(QStringLiteral("ServerRestoreKillChild.DISABLED_RestoresUntilKilled"), fresh().info().toString(),
                         env);
      QByteArray output;
      while (!output.contains("restorer-ready") && child->waitForReadyRead(-1)) output += child->readAll();
      ASSERT_TRUE(output.contains("restorer-ready")) << output.toStdString();
      const qint64 pid = child->processId();
      if (watch && kill % 3 == 2) {
        if (!watch->waitUntilMovingCounter(pid, static_cast<int>(restoreMs * 3)))
          QThread::msleep(QRandomGenerator::global()->bounded(static_cast<quint32>(restoreMs)));
        QThread::msleep(QRandomGenerator::global()->bounded(6));
      } else if (watch && kill % 3 == 1) {
        // The longest of the first two transactions seen (a restore of A
        // and one of B) is taken as its length.
        if (measured < 2) {
          ++measured;
          ASSERT_TRUE(watch->waitUntil(pid, true));
          QElapsedTimer open;
          open.start();
          ASSERT_TRUE(watch->waitUntil(pid, false));
          transactionMs = std::max<qint64>({transactionMs, open.elapsed(), 1});
        }
        ASSERT_TRUE(watch->waitUntil(pid, true));
        QThread::msleep(QRandomGenerator::global()->bounded(static_cast<quint32>(transactionMs)));
      } else {
        QThread::msleep(QRandomGenerator::global()->bounded(static_cast<quint32>(restoreMs * 3)));
      }
      ASSERT_EQ(child->state(), QProcess::Running) << "the restores stopped before the kill";
      child->kill();  // SIGKILL
      ASSERT_TRUE(child->waitForFinished(-1));
    });
    // The killed session holds the database alone until the server has seen
    // its process gone (however long the server takes to see it); the
    // program's start is refused until then.
    for (;;) {
      try {
        db().scalar(QStringLiteral("SELECT 1"));
        break;
      } catch (const DbError&) {
        QThread::msleep(20);
      }
    }
    // What the kill left, before anything starts again.
    const QStringList lagging = laggingCounters(db());
    EXPECT_EQ(lagging, QStringList());
    if (!lagging.isEmpty()) ++lagged;
    // The program starts again, and a user saves.
    auto started = openMainDatabase(fresh().info());
    const QStringList failed = failedNextSaves(*started, tea, QStringLiteral("پس از قطع %1").arg(kill));
    EXPECT_EQ(failed, QStringList());
    if (!failed.isEmpty()) ++unsaved;
  }
  std::cout << kills << " kills of a restore (" << restoreMs << " ms each";
  if (watch) std::cout << ", its transaction " << transactionMs << " ms";
  std::cout << "): " << lagged
            << " left a key counter behind its column, " << unsaved << " left books where a save failed\n";
}

// ---------------------------------------------------------------- the program's start

// A counter left behind its column (by a kill of an earlier version's
// restore) is moved past it when the program starts, before anyone saves;
// a counter already past its column stays where it is.
TEST_P(ServerRestoreTest, TheProgramsStartMovesACounterBehindItsColumnPastIt) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's key counters";
  const qint64 tea = makeBooks();
  growBooks(QStringLiteral("ب"), 3, tea);
  // Every counter of a table with rows set back to its start; one of an
  // empty table set ahead.
  QStringList behind;
  QString ahead;
  for (const KeyCounter& c : readKeyCounters(db())) {
    if (c.highestKey) {
      db().scalar(QStringLiteral("SELECT setval(CAST(? AS regclass), 1, false)"), {c.qualified});
      behind << c.table + QLatin1Char('.') + c.column;
    } else if (ahead.isEmpty()) {
      db().scalar(QStringLiteral("SELECT setval(CAST(? AS regclass), 500)"), {c.qualified});
      ahead = c.table;
    }
  }
  ASSERT_EQ(laggingCounters(db()), behind);
  ASSERT_TRUE(behind.contains(QStringLiteral("anbar.cod"))) << behind.join(QLatin1Char(' ')).toStdString();

  auto started = openMainDatabase(fresh().info());
  EXPECT_EQ(laggingCounters(*started), QStringList());
  for (const KeyCounter& c : readKeyCounters(*started)) {
    if (c.table == ahead) {
      EXPECT_EQ(c.nextKey, 501);
    } else if (c.highestKey) {
      EXPECT_EQ(c.nextKey, *c.highestKey + 1) << c.table.toStdString();
    }
  }
  EXPECT_EQ(failedNextSaves(*started, tea, QStringLiteral("پس از آغاز")), QStringList());
}

// ---------------------------------------------------------------- a dump's positions

struct PositionCase {
  const char* name;
  // Makes the backup at `path` from the books of `source`.
  std::function<void(Database& source, const QString& path)> make;
  // Empty: it restores; else the table and column the refusal names.
  QString refusedTable;
  QString refusedColumn;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

// The dump's positions changed, one by one, by `change` (of the text
// "SELECT pg_catalog.setval('…', value, true);").
void craftPositions(Database& source, const QString& path, const std::function<QByteArray(const QByteArray&)>& change,
                    const QByteArray& only = QByteArray()) {
  craftServerBackup(source.info(), path, [&](QMap<QString, QByteArray>& files) {
    EXPECT_GT(changeEveryTocText(files[QStringLiteral("toc.dat")], "SELECT pg_catalog.setval('public." + only, change),
              0);
  });
}

QByteArray positionAt(const QByteArray& text, const QByteArray& value) {
  return QString::fromUtf8(text)
      .replace(QRegularExpression(QStringLiteral(", \\d+, (true|false)\\)")), QStringLiteral(", %1, true)").arg(
                                                                                  QString::fromLatin1(value)))
      .toUtf8();
}

const std::vector<PositionCase>& positionCases() {
  static const std::vector<PositionCase> cases = {
      {"EveryPositionAtOne",
       [](Database& source, const QString& path) {
         craftPositions(source, path, [](const QByteArray& text) { return positionAt(text, "1"); });
       },
       QString(), QString()},
      {"NoPositions",
       [](Database& source, const QString& path) {
         craftPositions(source, path, [](const QByteArray&) { return QByteArray(); });
       },
       QString(), QString()},
      {"APositionAtTheIntegersEnd",
       [](Database& source, const QString& path) {
         craftPositions(
             source, path, [](const QByteArray& text) { return positionAt(text, "2147483647"); }, "anbar_cod_seq");
       },
       QStringLiteral("anbar"), QStringLiteral("cod")},
      {"AKeyAtTheIntegersEnd",
       [](Database& source, const QString& path) {
         source.exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, gooroh, vahed1) "
                                    "VALUES (2147483647, 'آخر', '1', 'خوراکی', 'u')"));
         makeDatabaseBackup(source)->saveTo(path);
       },
       QStringLiteral("anbar"), QStringLiteral("cod")},
  };
  return cases;
}

// The books are restored into a new database (a new server): its counters
// stand where a new database's do.
class ServerPositionsTest : public ::testing::TestWithParam<PositionCase> {
 protected:
  void SetUp() override {
    if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
    FiscalYearGuard::setClock([] { return kRestoreDay; }, [] { return QStringLiteral("09:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
  }
};

TEST_P(ServerPositionsTest, ARestoredCounterLiesPastItsColumnOrTheFileIsRefused) {
  const PositionCase& c = GetParam();
  FreshDatabase source(Engine::PostgreSQL);
  ASSERT_TRUE(upgradeSchema(source.db()).ok);
  FiscalYearGuard::createYear(source.db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                              QStringLiteral("1"));
  const qint64 tea = reportbooks::addGood(source.db(), QStringLiteral("چای"), QStringLiteral("خوراکی"), 1000, 900);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(failedNextSaves(source.db(), tea, QString::number(i)), QStringList());
  const QString path = QDir(source.dir()).filePath(QStringLiteral("positions.dvb"));
  c.make(source.db(), path);

  FreshDatabase target(Engine::PostgreSQL);
  if (c.refusedTable.isEmpty()) {
    {
      ScriptedMessages m;
      makeDatabaseBackup(target.db())->loadFrom(path);
    }
    EXPECT_EQ(laggingCounters(target.db()), QStringList());
    EXPECT_EQ(failedNextSaves(target.db(), tea, QStringLiteral("پس از بازیابی")), QStringList());
  } else {
    const auto before = restoreTestRows(target.db());
    const QString refusal = refusedServerRestore(target.db(), path);
    EXPECT_TRUE(refusal.contains(keytext::counterPastColumn(ltrIsolate(c.refusedTable), ltrIsolate(c.refusedColumn),
                                                                  QStringLiteral("2,147,483,648"),
                                                                  QStringLiteral("2,147,483,647"))))
        << refusal.toStdString();
    EXPECT_EQ(restoreTestRows(target.db()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerPositionsTest, ::testing::ValuesIn(positionCases()),
                         [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a data line's escapes

struct EscapesCase {
  const char* name;
  QByteArray line;
  bool sound;
};
void PrintTo(const EscapesCase& c, std::ostream* os) { *os << c.name; }

class DataLineEscapesTest : public ::testing::TestWithParam<EscapesCase> {};

TEST_P(DataLineEscapesTest, OnlyTheEscapesPgDumpWritesPass) {
  EXPECT_EQ(dataLineEscapesSound(GetParam().line), GetParam().sound) << GetParam().line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataLineEscapesTest,
    ::testing::Values(EscapesCase{"PlainValues", "12\tعلی\t\\N\t0.000", true},
                      EscapesCase{"EscapedBackslashBeforeADot", "a\\\\.b\t\\\\.", true},
                      EscapesCase{"EscapedTabsAndLineEnds", "a\\tb\\nc\\r\\\\", true},
                      EscapesCase{"OctalAndHex", "\\101\\x41", true},
                      EscapesCase{"AnEndOfDataAtTheLinesEnd", "12\tعلی\\.", false},
                      EscapesCase{"AnEndOfDataInTheMiddle", "12\t\\.\tx", false},
                      EscapesCase{"AnEndOfDataAfterAnEscapedBackslash", "a\\\\\\.", false},
                      EscapesCase{"AnEndOfDataFirst", "\\.x", false},
                      EscapesCase{"ALoneBackslashAtTheEnd", "12\tx\\", false}),
    [](const ::testing::TestParamInfo<EscapesCase>& info) { return std::string(info.param.name); });

// A person's data line that ends with "\." would end the table's data on the
// server: the second person was left out and the restore said it was done.
// The file is refused naming the table and row, and the books are as they
// were.
TEST_P(ServerRestoreTest, ADataLineThatWouldEndItsTableEarlyIsRefused) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's restore script";
  const qint64 tea = makeBooks();
  growBooks(QStringLiteral("ب"), 1, tea);
  const QString path = backupPath(QStringLiteral("early-end"));
  QByteArray first;
  craftServerBackup(fresh().info(), path, [&](QMap<QString, QByteArray>& files) {
    // The persons' data: the one file whose lines name the default person's address.
    int found = 0;
    for (auto it = files.begin(); it != files.end(); ++it) {
      if (!it.key().endsWith(QLatin1String(".dat")) || !it.value().contains(words::personDefaultAddress().toUtf8()))
        continue;
      ++found;
      const qsizetype end = it.value().indexOf('\n');
      first = it.value().left(end);
      it.value().insert(end, "\\.");
    }
    EXPECT_EQ(found, 1);
  });
  growBooks(QStringLiteral("پ"), 1, tea);
  const auto before = restoreTestRows(db());
  QElapsedTimer clock;
  clock.start();
  const QString refusal = refusedServerRestore(db(), path);
  std::cout << "a data line ending the table early: the restore ended in " << clock.elapsed() << " ms, peak memory "
            << peakMemory().constData() << "\n";
  EXPECT_TRUE(refusal.contains(fiscaltext::dumpDataLine(ltrIsolate(QStringLiteral("mashkhas")), QStringLiteral("1"),
                                                        QString())))
      << refusal.toStdString();
  EXPECT_EQ(restoreTestRows(db()), before);
}

// ---------------------------------------------------------------- a dump's bounds

// A small dump of very many empty rows (a 228 KB file of 20,000,000 rows
// restored to 660 MB on the server) is refused as soon as it passes the rows
// a dump of its size may bring, and the books are as they were. A dump of
// the same rows that a shop's books could be restores.
// DAFTAR_EMPTY_ROWS sets the rows (1,300,000 here); the restore's time and
// the process's peak memory are printed.
TEST_P(ServerRestoreTest, ADumpOfMoreRowsThanItsSizeCanHoldIsRefused) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's restore script";
  makeBooks();
  const qint64 rows = std::max(qEnvironmentVariableIntValue("DAFTAR_EMPTY_ROWS"), 1300000);
  db().exec(planted, QStringLiteral("INSERT INTO amakan SELECT NULL FROM generate_series(1, CAST(? AS bigint))"), {rows});
  const QString path = backupPath(QStringLiteral("inflated"));
  makeDatabaseBackup(db())->saveTo(path);
  db().execRaw(planted, QStringLiteral("TRUNCATE amakan"));
  const qint64 fileBytes = QFileInfo(path).size();
  const DumpBounds bounds(fileBytes);
  ASSERT_LT(bounds.maxRows(), rows);
  // The places' rows are counted (a restore of them all would be too many
  // to compare), the other tables' compared.
  const auto before = restoreTestRows(db(), QStringLiteral("amakan"));
  const auto databaseSize = [&] {
    return db().scalar(QStringLiteral("SELECT pg_size_pretty(pg_database_size(current_database()))")).toString();
  };
  const QString sizeBefore = databaseSize();
  QElapsedTimer clock;
  clock.start();
  const QString refusal = refusedServerRestore(db(), path);
  std::cout << rows << " empty rows in a file of " << fileBytes << " bytes: the restore ended in " << clock.elapsed()
            << " ms, peak memory " << peakMemory().constData() << ", the database " << sizeBefore.toStdString()
            << " before, " << databaseSize().toStdString() << " after\n";
  EXPECT_TRUE(refusal.contains(formatAmount(static_cast<double>(bounds.maxRows())))) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(ltrIsolate(QStringLiteral("amakan")))) << refusal.toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM amakan")).toLongLong(), 0);
  EXPECT_EQ(restoreTestRows(db(), QStringLiteral("amakan")), before);

  // Rows within the bound come back.
  db().exec(planted, QStringLiteral("INSERT INTO amakan SELECT NULL FROM generate_series(1, 1000)"));
  const QString within = backupPath(QStringLiteral("within"));
  makeDatabaseBackup(db())->saveTo(within);
  db().execRaw(planted, QStringLiteral("TRUNCATE amakan"));
  {
    ScriptedMessages m;
    makeDatabaseBackup(db())->loadFrom(within);
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM amakan")).toInt(), 1000);
}

// ---------------------------------------------------------------- a table's data twice

// A text of a dump's table of contents as it is stored there: its length (a
// sign byte and four bytes, lowest first), then the text.
QByteArray tocText(const QByteArray& text) {
  QByteArray stored(5, '\0');
  for (int i = 0; i < 4; ++i) stored[1 + i] = static_cast<char>((text.size() >> (8 * i)) & 0xff);
  return stored + text;
}

// pg_dump writes each table's data once. A dump whose second persons' book
// (the same columns as the persons') was made a second entry of the
// persons' data restored that one and dropped the persons' own rows, and
// said it was done: the default person and the customer were gone and every
// later sale was refused. A dump whose second book's data went into the
// persons' table would add them to the persons'. Either is refused naming
// the table, and the books are as they were and sell.
TEST_P(ServerRestoreTest, ADumpWithOneTablesDataTwiceIsRefused) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the server's dump";
  const qint64 tea = makeBooks();
  struct Case {
    const char* name;
    bool entryRenamed;  // the entry is named the persons' too, not only its data's statement
  };
  for (const Case& c : {Case{"two entries of the persons' data", true},
                        Case{"the second book's data into the persons' table", false}}) {
    SCOPED_TRACE(c.name);
    const QString path = backupPath(QStringLiteral("twice-%1").arg(c.entryRenamed));
    craftServerBackup(fresh().info(), path, [&](QMap<QString, QByteArray>& files) {
      QByteArray& toc = files[QStringLiteral("toc.dat")];
      QByteArray personsCopy;
      EXPECT_TRUE(changeTocText(toc, "COPY public.mashkhas (", [&](const QByteArray& text) {
        personsCopy = text;
        return text;
      }));
      EXPECT_TRUE(changeTocText(toc, "COPY public.mashkhas2 (", [&](const QByteArray&) { return personsCopy; }));
      if (c.entryRenamed) {
        const QByteArray entry = tocText("mashkhas2") + tocText("TABLE DATA");
        const qsizetype at = toc.indexOf(entry);
        ASSERT_GE(at, 0);
        toc.replace(at, entry.size(), tocText("mashkhas") + tocText("TABLE DATA"));
      }
    });
    growBooks(QStringLiteral("پس از %1").arg(c.entryRenamed), 1, tea);
    const auto before = restoreTestRows(db());
    const QString refusal = refusedServerRestore(db(), path);
    EXPECT_TRUE(refusal.contains(fiscaltext::dumpTableDataTwice(ltrIsolate(QStringLiteral("mashkhas")))))
        << refusal.toStdString();
    EXPECT_EQ(restoreTestRows(db()), before);
  }
  EXPECT_EQ(failedNextSaves(db(), tea, QStringLiteral("پس از بازیابی")), QStringList());
}

// ---------------------------------------------------------------- an earlier layout

// Books an earlier version kept, in the starting layout `on` has and its
// store of settings (no layout recorded): the default person, a customer
// and a sale.
void makeEarlierBooks(Database& on) {
  for (const QString& sql : createTableSql(*findTable(QStringLiteral("Pref_Mng")), on.dialect())) on.execRaw(sql);
  on.clearStatementCache();
  TestTransaction tx(on);
  on.exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (1, ?, 0, '')"),
          {words::personDefault()});
  on.exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (2, ?, 150, '')"),
          {QStringLiteral("مشتری")});
  on.exec(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, gooroh, anbarnum) VALUES (?, 5, ?, '0')"),
          {QStringLiteral("قند"), QStringLiteral("خوراکی")});
  on.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh) VALUES (5, ?, 1, ?, "
                         "'1403/05/01-10:00:00')"),
          {QStringLiteral("فروش"), QStringLiteral("مشتری")});
  on.exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, kalacode) "
                         "VALUES (5, 1, ?, 'a', 1, 10, 12, 'u', 1)"),
          {QStringLiteral("فروش")});
  tx.commit();
}

// A table of the program's made in `on` as the schema declares it, less its
// indexes, its column `renamed` under the name `as`.
void makeEarlierTable(Database& on, const QString& name, const QString& renamed = QString(),
                      const QString& as = QString()) {
  TableDef t = *findTable(name);
  for (ColumnDef& c : t.columns)
    if (c.name == renamed) c.name = as;
  for (const QString& sql : createTableSql(t, on.dialect())) on.execRaw(sql);
  on.clearStatementCache();
}

struct EarlierBooks {
  const char* name;
  std::function<void(Database& on)> make;  // on the books of makeEarlierBooks
  // A value a row of the table holds once the upgrade has made it.
  QString table;
  QString upgradedValue;
};

const std::vector<EarlierBooks>& earlierBooks() {
  static const std::vector<EarlierBooks> cases = {
      // Installments due in two-digit years and an unset mask, in their
      // column of the old width; DAFTAR_EARLIER_ROWS adds as many more (none
      // here), for the time of the restore.
      {"two-digit years",
       [](Database& on) {
         for (const char* due : {"03/05/01", "99/01/15", "__/__/__"})
           on.exec(planted, QStringLiteral("INSERT INTO tghest (fakid, shid, tarikh, mablagh, nov) VALUES (5, 2, ?, 100, 'x')"),
                   {QString::fromLatin1(due)});
         if (const int more = qEnvironmentVariableIntValue("DAFTAR_EARLIER_ROWS"); more > 0)
           on.exec(planted, QStringLiteral("INSERT INTO tghest (fakid, shid, tarikh, mablagh, nov) WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 5, 2, '02/01/01', i, "
                                  "'x' FROM n"),
                   {more});
       },
       QStringLiteral("tghest"), QStringLiteral("1303/05/01")},
      // Rows an older program wrote twice, that the new indexes refuse: the
      // month totals of row discounts, two opening-stock invoices, a customer
      // name, and the default percent under the percent key's earlier index.
      {"rows the new indexes refuse",
       [](Database& on) {
         makeEarlierTable(on, QStringLiteral("AAshkhas"));
         makeEarlierTable(on, QStringLiteral("M_Marketer_Percent"));
         on.execRaw(
             QStringLiteral("CREATE UNIQUE INDEX ix_MarketerPercent ON M_Marketer_Percent (articleId, marketerId)"));
         on.clearStatementCache();
         TestTransaction tx(on);
         const QString discount = QStringLiteral("تخفیف ردیفی");
         for (const auto& [code, amount] : {std::pair{-3, 100.0}, std::pair{-5, 40.0}, std::pair{-4, 2.5}})
           on.exec(planted, QStringLiteral("INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
                                  "VALUES (?, ?, 0, 0, ?, '1403/02/01-00:00:00', 'x', 0, ?)"),
                   {code, discount, amount, QStringLiteral("پرداختی")});
         const QString opening = QStringLiteral("موجودی اولیه_");
         for (const auto& [fakcode, faknum, total] : {std::tuple{11, 1, 300.0}, std::tuple{12, 2, 50.0}}) {
           on.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd) "
                                  "VALUES (?, ?, ?, ?, '1402/01/01-10:00:00', ?, ?)"),
                   {fakcode, QStringLiteral("خرید"), faknum, opening, total, total});
           on.exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, vahed, "
                                  "kalacode, esm) VALUES (?, ?, ?, 'a', 1, ?, ?, 'u', ?, ?)"),
                   {fakcode, faknum, QStringLiteral("خرید"), total, total, fakcode, opening});
         }
         for (int i = 0; i < 2; ++i)
           on.exec(planted, QStringLiteral("INSERT INTO AAshkhas (esm) VALUES (?)"), {QStringLiteral("مریم")});
         for (double p : {3.0, 4.0}) on.exec(planted, QStringLiteral("INSERT INTO M_Marketer_Percent (percent) VALUES (?)"), {p});
         tx.commit();
       },
       QStringLiteral("hazineh"), QStringLiteral("142.5")},
      // The photo price list's purchase-side price under its earlier name,
      // with the price of a type and size stored twice.
      {"the price list's earlier column",
       [](Database& on) {
         makeEarlierTable(on, QStringLiteral("ANovAn"), QStringLiteral("ghk"), QStringLiteral("res1"));
         TestTransaction tx(on);
         for (const auto& [sale, purchase] : {std::pair{1000.0, 0.0}, std::pair{1200.0, 700.0}})
           on.exec(planted, QStringLiteral("INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, res1) VALUES (3, ?, '10*15', ?, ?)"),
                   {QStringLiteral("رنگي"), sale, purchase});
         tx.commit();
       },
       QStringLiteral("ANovAn"), QStringLiteral("|700")},
  };
  return cases;
}

// Every row of every table of the program's, its columns named in the
// program's order (an upgraded table has its added columns last), sorted;
// the settings' store as its keys and values (its rows that the upgrade
// writes take the keys the live counter gives, and a restore never moves a
// counter back).
QMap<QString, QStringList> rowsByName(Database& on) {
  QMap<QString, QStringList> out;
  for (const TableDef& t : schemaTables()) {
    QStringList columns;
    for (const ColumnDef& c : t.columns)
      if (t.name != QLatin1String("Pref_Mng") || c.name != QLatin1String("tbl_id")) columns << c.name;
    QSqlQuery q = on.query(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t.name));
    QStringList rows;
    while (q.next()) rows << rowText(q);
    std::sort(rows.begin(), rows.end());
    out.insert(t.name, rows);
  }
  return out;
}

// A backup of an earlier layout comes back as the upgrade in place makes the
// same books, every table row by row, on both roads, and in the current
// layout, type for type. The server's restore took a dump's rows into tables
// of today's layout: the installments came back due in "03/05/01" (no
// century), rows the new indexes refuse and the price list's earlier column
// refused the file.
TEST_P(ServerRestoreTest, ABackupOfAnEarlierLayoutComesBackAsTheUpgradeMakesIt) {
  FreshDatabase program(GetParam());
  const Catalogue want = readCatalogue(program.db());
  for (const EarlierBooks& c : earlierBooks()) {
    SCOPED_TRACE(c.name);
    ScratchDatabase earlier(GetParam(), true);
    makeEarlierBooks(earlier.db());
    c.make(earlier.db());
    const QString path = backupPath(QStringLiteral("earlier"));
    makeDatabaseBackup(earlier.db())->saveTo(path);
    const SchemaUpgradeResult upgrade = upgradeSchema(earlier.db());
    ASSERT_TRUE(upgrade.ok) << upgrade.failedStep.toStdString() << ": " << upgrade.error.toStdString();
    const QMap<QString, QStringList> upgraded = rowsByName(earlier.db());
    ASSERT_TRUE(upgraded.value(c.table).join(QLatin1Char('\n')).contains(c.upgradedValue));

    QElapsedTimer clock;
    clock.start();
    try {
      ScriptedMessages m;
      makeDatabaseBackup(db())->loadFrom(path);
      EXPECT_EQ(m.shown(), QStringList());
    } catch (const AppError& e) {
      ADD_FAILURE() << e.text().toStdString();
      continue;
    }
    std::cout << "a backup of the starting layout (" << c.name << ") restored in " << clock.elapsed() << " ms\n";
    const QMap<QString, QStringList> restored = rowsByName(db());
    // The earlier books hold no counter rows: the restore makes them past
    // the numbers of their documents (on the server before the upgrade
    // merges the rows its indexes refuse, so a counter may stand past a
    // number the merge took away).
    const QStringList counterRows{QStringLiteral("WFakNums"), QStringLiteral("anums"), QStringLiteral("unos")};
    for (auto it = upgraded.begin(); it != upgraded.end(); ++it) {
      if (counterRows.contains(it.key())) continue;
      EXPECT_EQ(restored.value(it.key()).join(QLatin1Char('\n')).toStdString(),
                it.value().join(QLatin1Char('\n')).toStdString())
          << it.key().toStdString();
    }
    for (const RowCounter& counter : readRowCounters(db())) {
      EXPECT_FALSE(counter.missing()) << counter.table.toStdString() << "." << counter.column.toStdString();
      EXPECT_FALSE(counter.behind()) << counter.table.toStdString() << "." << counter.column.toStdString();
    }
    EXPECT_EQ(recordedSchemaVersion(db()), kSchemaVersion);
    const Catalogue have = readCatalogue(db());
    EXPECT_EQ(have.columns, want.columns);
    EXPECT_EQ(have.indexes, want.indexes);
    EXPECT_EQ(have.views, want.views);
    EXPECT_EQ(indexColumns(db()), indexColumns(program.db()));
    if (GetParam() == Engine::PostgreSQL) {
      EXPECT_EQ(columnTypes(db()), columnTypes(program.db()));
    }
  }
}

// A dump of an earlier layout is judged by the widths its own tables declare:
// its rows go into tables of that layout, so a date past the earlier column's
// eight characters is refused in Persian, naming the table and the column,
// before the server sees it (the server refused it in its English, "value too
// long for type character varying(8)").
TEST_P(ServerRestoreTest, ADumpOfAnEarlierLayoutIsBoundByItsOwnWidths) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a server's dump";
  ScratchDatabase earlier(GetParam(), true);
  makeEarlierBooks(earlier.db());
  earlierBooks().front().make(earlier.db());
  const QString path = backupPath(QStringLiteral("earlier-wide"));
  int replaced = 0;
  craftServerBackup(earlier.info(), path, [&](QMap<QString, QByteArray>& files) {
    for (auto it = files.begin(); it != files.end(); ++it)
      if (it.key() != QLatin1String("toc.dat") && it.key().endsWith(QLatin1String(".dat"))) {
        replaced += it.value().count("\t99/01/15\t");
        it.value().replace("\t99/01/15\t", "\t1399/01/15\t");
      }
  });
  ASSERT_EQ(replaced, 1);
  const QStringList before = tableRows(db(), QStringLiteral("tghest"));
  ScriptedMessages m;
  QString refusal;
  try {
    makeDatabaseBackup(db())->loadFrom(path);
  } catch (const AppError& e) {
    refusal = e.text();
  }
  EXPECT_TRUE(refusal.contains(QStringLiteral("tghest")) && refusal.contains(QStringLiteral("tarikh")) &&
              refusal.contains(restoretext::textTooLong(8)))
      << refusal.toStdString();
  EXPECT_FALSE(refusal.contains(QStringLiteral("character varying"))) << refusal.toStdString();
  EXPECT_EQ(tableRows(db(), QStringLiteral("tghest")), before);
}

INSTANTIATE_ENGINES(ServerRestoreTest);

}  // namespace
