// The day book on a journal of 1,000,000 rows over three years and all books,
// on SQLite and, when DAFTAR_TEST_PG names a server, on PostgreSQL: the
// journal page's filter for one month (every book, ordered by date) and the
// same month on one ledger tab, each filling the list model with its running
// total, beside the raw select of the same rows read value by value.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_filter.h"
#include "expenses/day_book_model.h"
#include "foundation/db/database.h"
#include "support/test_transactions.h"

namespace {

const int kJournalRows = benchSize(1000000, 3000);
constexpr int kBatch = 1000;
const QString kMonthFrom = QStringLiteral("1402/06/01");
const QString kMonthTo = QStringLiteral("1402/06/31");
constexpr int kLedgerTab = 7;  // "فاكتور"

// Rows in date order, as the journal grows, spread over every book; batches
// of many rows per statement keep the seeding of the server short.
void seed(Database& db) {
  const QStringList books = filterBooks();
  const QStringList operations = {words::opAdd(), words::opAdd(), words::opChange(), words::opDelete()};
  const QStringList kinds = {words::received(), words::paid(), words::noDirection()};
  const QStringList users = {QStringLiteral("مدیر سیستم"), QStringLiteral("علی"), QStringLiteral("رضا")};
  const int perDay = kJournalRows / (3 * 365) + 1;
  QString row = QStringLiteral("(?,?,?,?,?,?,?,?,?)");
  QStringList rows;
  for (int i = 0; i < kBatch; ++i) rows << row;
  const QString sql = QStringLiteral("INSERT INTO sandoogh (moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                                     "code_karbar,B_darsad_other) VALUES ") +
                      rows.join(QLatin1Char(','));
  TestTransaction tx(db);
  QVariantList values;
  for (int i = 0; i < kJournalRows; ++i) {
    const QString book = books.at(i % 13 == 12 ? 13 : (i * 7) % 12);
    values << 0 << dateTimeOf(i / perDay, (i % perDay) * 80) << operations.at(i % 4)
           << QStringLiteral("سند شماره %1 %2").arg(i).arg(book) << ((i % 3 == 0 ? -1 : 1) * (1000.0 + i % 9973))
           << book << kinds.at(i % 3) << users.at(i % 3)
           << (book == words::bookBank() ? QStringLiteral("ملت") : QString());
    if (values.size() == kBatch * 9) {
      db.exec(planted, sql, values);
      values.clear();
    }
  }
  tx.commit();
  whileHeldAlone(db, [](ExclusiveTransaction& carry) {
    addToCarryForward(carry, testMoment(words::archiveCarryDateTime()), words::bookInvoice(), 123456,
                      QStringLiteral("bench"));
  });
}

DayBookFilterChoices monthChoices() {
  DayBookFilterChoices c;
  c.dateRangeOn = true;
  c.fromDate = kMonthFrom;
  c.toDate = kMonthTo;
  return c;
}

QMap<QString, double> g_ms;  // median wall time per iteration, in milliseconds

void registerPage(Database* db, const QString& label, const QString& page, const DayBookScope& scope) {
  const DayBookFilterChoices choices = monthChoices();
  const DayBookQuery query = buildDayBookQuery(choices, scope);
  registerRawSelect(db, QStringLiteral("raw_") + page + QLatin1Char('/') + label, query.sql, query.values, 10);
  benchmark::RegisterBenchmark((QStringLiteral("fill_") + page + QLatin1Char('/') + label).toStdString().c_str(),
                               [db, choices, scope](benchmark::State& state) {
                                 DayBookModel model;
                                 for (auto _ : state) {
                                   fillDayBook(*db, model, choices, scope);
                                   benchmark::DoNotOptimize(model.runningTotal(model.rowCount() - 1));
                                 }
                                 state.counters["rows"] = model.rowCount();
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("journal.db"));

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      if (!db.isSQLite()) db.execRaw(QStringLiteral("ANALYZE sandoogh"));
      return QStringLiteral("%1 journal rows").arg(kJournalRows);
    });
    registerPage(db, t.label, QStringLiteral("journal"), DayBookScope{});
    registerPage(db, t.label, QStringLiteral("ledger"),
                 DayBookScope{DayBookPage::Ledger, kLedgerTab, DayBookTarget::List});
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d journal rows; one month (%s to %s)\n", kJournalRows, qPrintable(kMonthFrom), qPrintable(kMonthTo));
  printFillTable(targets, {QStringLiteral("journal"), QStringLiteral("ledger")}, g_ms, 1.25);

  dbs.clear();
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  return benchExitCode();
}
