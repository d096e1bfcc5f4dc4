// A person's statement on a ledger of 1,000,000 rows, 20,000 of them the
// person's: the raw select of those rows (the default filter's kinds, ordered
// by date) with every value read, beside the statement filled through its
// filter (rows, running balance, totals, the balances without open cheques).
// On a fresh SQLite file and, when DAFTAR_TEST_PG names a server, on a fresh
// PostgreSQL database that is dropped at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "persons/statement.h"
#include "persons/statement_filter.h"
#include "support/test_transactions.h"

namespace {

const int kRows = benchSize(1000000, 2000);
constexpr int kEvery = 50;  // one row in 50 is the person's: 20,000
constexpr int kOthers = 2000;
constexpr int kBatch = 500;
const QString kPerson = QStringLiteral("مشتری نمونه");
const QString kToday = QStringLiteral("1403/06/15");

// Kinds of the rows, the summary kind among them once per person.
const QStringList kKinds = {QStringLiteral("n"), QStringLiteral("k"), QStringLiteral("c"), QStringLiteral("g"),
                            QStringLiteral("u"), QStringLiteral("h"), QStringLiteral("s"), QStringLiteral("z"),
                            QStringLiteral("b"), QStringLiteral("j")};

QString dateOf(quint32 r) {
  const int day = static_cast<int>(r % 1800);  // about five years
  return QStringLiteral("%1/%2/%3-%4:%5:%6")
      .arg(1398 + day / 360)
      .arg(day % 360 / 30 + 1, 2, 10, QLatin1Char('0'))
      .arg(day % 30 + 1, 2, 10, QLatin1Char('0'))
      .arg(r / 7 % 24, 2, 10, QLatin1Char('0'))
      .arg(r / 11 % 60, 2, 10, QLatin1Char('0'))
      .arg(r / 13 % 60, 2, 10, QLatin1Char('0'));
}

// The ledger in batches of multi-row inserts, in no order of date.
void seed(Database& db) {
  QRandomGenerator rng(13);
  QStringList rowMarks;
  for (int i = 0; i < kBatch; ++i) rowMarks << QStringLiteral("(?,?,?,?,?,?,?,?,?)");
  const QString sql = QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) VALUES ") +
                      rowMarks.join(QLatin1Char(','));
  TestTransaction tx(db);
  for (int start = 0; start < kRows; start += kBatch) {
    QVariantList values;
    values.reserve(kBatch * 9);
    for (int i = start; i < start + kBatch; ++i) {
      const quint32 r = rng.generate();
      const bool mine = i % kEvery == 0;
      const QString date = dateOf(r);
      values << qint64(i + 1) << kKinds[static_cast<int>(r % kKinds.size())]
             << (mine ? kPerson : QStringLiteral("شخص %1").arg(i % kOthers))
             << date << QStringLiteral("شرح ردیف %1 از حساب").arg(i) << (static_cast<double>(r % 200000) - 100000) / 10
             << qint64(-1) << QStringLiteral("o") << date.left(10);
    }
    db.exec(planted, sql, values);
  }
  PersonRow p;
  p.esm = kPerson;
  p.tarikh = words::defaultPersonDateTime();
  insertPerson(db, QStringLiteral("mashkhas"), p);
  insertLedgerRow(db, QStringLiteral("ashkhas"), testMoment(QStringLiteral("1397/12/29-23:59:59")),
                  {kRows + 1, QStringLiteral("y"), kPerson, QStringLiteral("مانده بایگانی"), -5000, -1,
                   QStringLiteral("o"), QStringLiteral("____/__/__")});
  tx.commit();
  db.execRaw(db.isSQLite() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE ashkhas"));
}

// The statement's default choices: every kind box ticked.
StatementFilterChoices defaultChoices() {
  StatementFilterChoices c;
  c.kinds.fill(true);
  return c;
}

// The plan of the select. The server plans no statement with parameters to
// explain, so there the bench's own values are written into its text and it
// runs unprepared.
void printPlan(Database& db, const SqlFilter& select) {
  QSqlQuery q;
  if (db.isSQLite()) {
    q = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + select.sql(), select.values());
  } else {
    QString sql = select.sql();
    for (const QVariant& v : select.values()) {
      const QString literal = v.typeId() == QMetaType::QString
                                  ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                                        QLatin1Char('\'')
                                  : v.toString();
      sql.replace(sql.indexOf(QLatin1Char('?')), 1, literal);
    }
    // Run as it stands: the server prepares no EXPLAIN.
    q = QSqlQuery(db.sql());
    if (!q.exec(QStringLiteral("EXPLAIN ") + sql)) return;
  }
  while (q.next())
    std::printf("  %s\n", qPrintable(db.isSQLite() ? q.value(3).toString() : q.value(0).toString()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("statement.db"));

  const StatementFilterChoices choices = defaultChoices();
  const SqlFilter select = buildStatementListQuery(choices, kPerson, QStringLiteral("ashkhas"));
  StatementBook book;
  book.person = kPerson;

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    dbs.push_back(openMainDatabase(t.info));
    Database* db = dbs.back().get();
    QElapsedTimer seeding;
    seeding.start();
    seed(*db);
    std::printf("%s: %d ledger rows written in %.1f s; plan of the statement's select:\n", qPrintable(t.label), kRows,
                seeding.elapsed() / 1000.0);
    printPlan(*db, select);

    benchmark::RegisterBenchmark((QStringLiteral("raw_statement/") + t.label).toStdString().c_str(),
                                 [db, select](benchmark::State& state) {
                                   for (auto _ : state) {
                                     QSqlQuery q = select.open(*db);
                                     q.setForwardOnly(true);
                                     int rows = 0;
                                     while (q.next()) {
                                       for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(q.value(c));
                                       ++rows;
                                     }
                                     if (rows != kRows / kEvery) state.SkipWithError("wrong row count");
                                   }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", minimumOf);
    benchmark::RegisterBenchmark((QStringLiteral("fill_statement/") + t.label).toStdString().c_str(),
                                 [db, choices, book](benchmark::State& state) {
                                   StatementModel model;
                                   for (auto _ : state) {
                                     const StatementFillResult r =
                                         fillStatement(*db, nullptr, book, choices, kToday, model);
                                     benchmark::DoNotOptimize(r.sums.m3(model.balance()));
                                   }
                                   // The person's rows and the archive summary row first.
                                   if (model.rowCount() != kRows / kEvery + 1) state.SkipWithError("wrong row count");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", minimumOf);
  }

  QMap<QString, double> times;  // median wall time per iteration, in milliseconds
  MedianReporter reporter(times);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d ledger rows, %d of them the person's\n", kRows, kRows / kEvery);
  printFillTable(targets, {QStringLiteral("statement")}, times, 1.25);

  dbs.clear();
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  return benchExitCode();
}
