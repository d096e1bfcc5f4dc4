#pragma once
// What the benchmark programs share: the databases they run on (a fresh
// SQLite file, and a fresh PostgreSQL database when DAFTAR_TEST_PG names a
// server), their sizes (full, or small when the tests run them), and a
// reporter that keeps each benchmark's median wall time.
//
// A benchmark seeds its rows as the tests plant theirs, through the tests'
// own transaction and moments (tests/support/test_transactions.h); what it
// times runs through the program's own kinds of transaction.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariantList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "foundation/db/database.h"
#include "support/test_transactions.h"

// The size a benchmark seeds and times: `full` as it is measured, or `small`
// when DAFTAR_BENCH_SMALL is set (the tests run every benchmark once at a
// small size, so that one that no longer builds or runs fails them).
inline bool benchSmall() { return !qEnvironmentVariableIsEmpty("DAFTAR_BENCH_SMALL"); }
inline int benchSize(int full, int small) { return benchSmall() ? small : full; }

// The date of day n (from 0, taken modulo the year) of the year 1403, which
// has 366 days, with a time.
inline QString dateTimeIn1403(int day, int second) {
  static const int lengths[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30};
  int month = 0;
  day %= 366;
  while (day >= lengths[month]) day -= lengths[month++];
  return QStringLiteral("1403/%1/%2-%3:%4:%5")
      .arg(month + 1, 2, 10, QLatin1Char('0'))
      .arg(day + 1, 2, 10, QLatin1Char('0'))
      .arg(second / 3600 % 24, 2, 10, QLatin1Char('0'))
      .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(second % 60, 2, 10, QLatin1Char('0'));
}

// The date of day n (from 0) of the three years 1401 to 1403, with a time.
inline QString dateTimeOf(int day, int second) {
  static const int lengths[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
  int year = 1401;
  while (day >= 365) {
    day -= 365;
    ++year;
  }
  int month = 0;
  while (day >= lengths[month]) day -= lengths[month++];
  return QStringLiteral("%1/%2/%3-%4:%5:%6")
      .arg(year)
      .arg(month + 1, 2, 10, QLatin1Char('0'))
      .arg(day + 1, 2, 10, QLatin1Char('0'))
      .arg(second / 3600 % 24, 2, 10, QLatin1Char('0'))
      .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(second % 60, 2, 10, QLatin1Char('0'));
}

// The base of the hand-written saves a benchmark times the program's against.
class RawStatements {
 protected:
  // Runs a prepared statement, or `sql`; throws with the database's reason.
  static void run(QSqlQuery& q, const QString& sql = QString()) {
    if (!(sql.isEmpty() ? q.exec() : q.exec(sql)))
      throw std::runtime_error("statement failed: " + q.lastError().text().toStdString());
  }
  // Runs a prepared statement with `values`; a select is left on its first row.
  static void bind(QSqlQuery& q, const QVariantList& values, bool select = false) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
    run(q);
    if (select) {
      q.next();
      return;
    }
    q.finish();
  }
};

struct BenchTarget {
  QString label;
  ConnectionInfo info;
};

// SQLite in `dir`, then PostgreSQL under a new database name when a server is
// configured (the caller drops it at the end).
inline QList<BenchTarget> benchTargets(const QTemporaryDir& dir, const QString& fileName) {
  QList<BenchTarget> targets;
  targets << BenchTarget{QStringLiteral("sqlite"), ConnectionInfo::sqliteFile(dir.filePath(fileName))};
  const QString pg = QString::fromLocal8Bit(qgetenv("DAFTAR_TEST_PG"));
  if (pg.isEmpty()) {
    std::fprintf(stderr, "DAFTAR_TEST_PG is not set: the PostgreSQL half is skipped\n");
    return targets;
  }
  if (auto info = ConnectionInfo::parse(pg)) {
    info->database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    targets << BenchTarget{QStringLiteral("postgresql"), *info};
  }
  return targets;
}

// Opens the target's database, kept open in `dbs`, writes its rows through
// `seed`, which gives what it wrote ("500000 goods rows"), and says that with
// the time it took.
inline Database* openSeeded(const BenchTarget& t, std::vector<std::unique_ptr<Database>>& dbs,
                            const std::function<QString(Database&)>& seed) {
  dbs.push_back(openMainDatabase(t.info));
  Database* db = dbs.back().get();
  QElapsedTimer timer;
  timer.start();
  const QString written = seed(*db);
  std::fprintf(stderr, "%s: %s written in %.1f s\n", qPrintable(t.label), qPrintable(written),
               timer.elapsed() / 1000.0);
  return db;
}

// The least of a benchmark's repetitions ("min" beside mean and median): on a
// machine busy with other work the least disturbed run.
inline double minimumOf(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The benchmarks that reported an error (a save that failed, a count that
// came out wrong), counted by the reporters below; benchExitCode() makes the
// program end with a failure then, so that the tests' run of it fails.
inline int& benchErrors() {
  static int errors = 0;
  return errors;
}
inline void countBenchErrors(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
  for (const benchmark::BenchmarkReporter::Run& r : runs)
    if (r.error_occurred) {
      ++benchErrors();
      std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
    }
}
inline int benchExitCode() { return benchErrors() > 0 ? 1 : 0; }

// Keeps the median wall time of each benchmark, in its unit, by name (with
// repetitions the median stands for the benchmark; without, its one run), and
// the least one under "min:" and the name when the benchmark computes it.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit MedianReporter(QMap<QString, double>& times) : times_(times) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    countBenchErrors(runs);
    for (const Run& r : runs) {
      const QString name = QString::fromStdString(r.run_name.function_name);
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
        times_[QStringLiteral("min:") + name] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times_[name] = r.GetAdjustedRealTime();
    }
  }

 private:
  QMap<QString, double>& times_;
};

// Counts the documents of a run as a rate, "docs/s".
inline void countDocuments(benchmark::State& state) {
  state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Registers the benchmark `name` that saves one document per iteration
// (`one` gets the iteration's number and gives false when the save failed)
// and reports documents per second of wall-clock time.
inline void registerDocuments(const QString& name, std::function<bool(int)> one) {
  benchmark::RegisterBenchmark(name.toStdString().c_str(),
                               [one](benchmark::State& state) {
                                 int i = 0;
                                 for (auto _ : state)
                                   if (!one(i++)) state.SkipWithError("the save failed");
                                 countDocuments(state);
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

// Keeps the documents per second of each benchmark by name (the median with
// repetitions), for a closing comparison.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  explicit RateReporter(QMap<QString, double>& rates) : rates_(rates) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    countBenchErrors(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("docs/s");
      if (it != r.counters.end()) rates_[QString::fromStdString(r.run_name.function_name)] = it->second.value;
    }
  }

 private:
  QMap<QString, double>& rates_;
};

// The closing table: the rates of "<first>/<engine>" and "<second>/<engine>"
// and their ratio, one line per engine.
inline void printRateTable(const QList<BenchTarget>& targets, const QMap<QString, double>& rates, const QString& first,
                           const QString& second) {
  std::printf("\n%-12s %14s %14s %8s\n", "engine", qPrintable(first + QStringLiteral(" doc/s")),
              qPrintable(second + QStringLiteral(" doc/s")), "ratio");
  for (const BenchTarget& t : targets) {
    const double a = rates.value(first + QLatin1Char('/') + t.label);
    const double b = rates.value(second + QLatin1Char('/') + t.label);
    if (a > 0 && b > 0) std::printf("%-12s %14.1f %14.1f %8.2f\n", qPrintable(t.label), a, b, a / b);
  }
}

// Drops the PostgreSQL databases the run made.
inline void dropBenchDatabases(const QList<BenchTarget>& targets) {
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
}

// Runs the registered benchmarks and closes with the table comparing the
// rates of `first` and `second` on each engine.
inline void runRateComparison(const QList<BenchTarget>& targets, const QString& first, const QString& second) {
  QMap<QString, double> rates;
  RateReporter reporter(rates);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRateTable(targets, rates, first, second);
}

// Writes `count` rows through "INSERT INTO table (columns) VALUES" in
// statements of `batch` rows each, in one transaction; `row(i, values)`
// appends the `columns` values of row i. Batches keep the seeding of the
// server short.
// "head VALUES (?,…),(?,…)…": `rows` groups of `columns` marks.
inline QString multiRowInsert(const QString& head, int columns, int rows) {
  QStringList marks;
  for (int c = 0; c < columns; ++c) marks << QStringLiteral("?");
  const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  QStringList all;
  for (int r = 0; r < rows; ++r) all << one;
  return head + QStringLiteral(" VALUES ") + all.join(QLatin1Char(','));
}

inline void insertRows(Database& db, const QString& head, int columns, int count,
                       const std::function<void(int, QVariantList&)>& row, int batch = 500) {
  auto statement = [&](int rows) { return multiRowInsert(head, columns, rows); };
  const QString full = statement(batch);
  TestTransaction tx(db);
  QVariantList values;
  int inBatch = 0;
  for (int i = 0; i < count; ++i) {
    row(i, values);
    if (++inBatch == batch) {
      db.exec(planted, full, values);
      values.clear();
      inBatch = 0;
    }
  }
  if (inBatch > 0) db.exec(planted, statement(inBatch), values);
  tx.commit();
}

// Registers "raw_<measure>/<engine>": the select run as it stands and every
// value of its first `columns` columns read as it comes from the driver, the
// measure a list's fill is compared with.
inline void registerRawSelect(Database* db, const QString& name, const QString& sql, const QVariantList& values,
                              int columns) {
  benchmark::RegisterBenchmark(name.toStdString().c_str(),
                               [db, sql, values, columns](benchmark::State& state) {
                                 int rows = 0;
                                 for (auto _ : state) {
                                   QSqlQuery q = db->query(sql, values);
                                   rows = 0;
                                   while (q.next()) {
                                     for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
                                     ++rows;
                                   }
                                 }
                                 state.counters["rows"] = rows;
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
}

// Registers "fill_<measure>/<engine>": each repetition makes a new model, as
// a window that opens does, and fills it once per iteration with `fill`,
// which gives the rows the model holds.
template <typename Model>
void registerFill(const QString& name, const std::function<int(Model&)>& fill) {
  benchmark::RegisterBenchmark(name.toStdString().c_str(),
                               [fill](benchmark::State& state) {
                                 Model model;
                                 int rows = 0;
                                 for (auto _ : state) rows = fill(model);
                                 state.counters["rows"] = rows;
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
}

// The closing table of fills against their raw selects: per engine and
// measure, the medians of "raw_<measure>/<engine>" and
// "fill_<measure>/<engine>" and their ratio against `goal`, and the ratio of
// their least runs.
inline void printFillTable(const QList<BenchTarget>& targets, const QStringList& measures,
                           const QMap<QString, double>& ms, double goal) {
  std::printf("\n%-12s %-16s %10s %10s %8s %8s\n", "engine", "measure", "raw ms", "fill ms", "fill/raw", "least");
  for (const BenchTarget& t : targets) {
    for (const QString& m : measures) {
      const QString raw = QStringLiteral("raw_") + m + QLatin1Char('/') + t.label;
      const QString fill = QStringLiteral("fill_") + m + QLatin1Char('/') + t.label;
      const double rawMs = ms.value(raw);
      const double fillMs = ms.value(fill);
      if (rawMs <= 0 || fillMs <= 0) continue;
      const double rawLeast = ms.value(QStringLiteral("min:") + raw);
      const double fillLeast = ms.value(QStringLiteral("min:") + fill);
      std::printf("%-12s %-16s %10.2f %10.2f %8.2f %8.2f%s\n", qPrintable(t.label), qPrintable(m), rawMs, fillMs,
                  fillMs / rawMs, rawLeast > 0 ? fillLeast / rawLeast : 0.0,
                  fillMs / rawMs > goal ? "  above the goal" : "");
    }
  }
}
