#pragma once
// What the benchmark programs share: the databases they run on (a fresh
// SQLite file, and a fresh PostgreSQL database when DAFTAR_TEST_PG names a
// server), and a reporter that keeps each benchmark's median wall time.

#include <benchmark/benchmark.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <functional>

#include "books/main_database.h"
#include "foundation/db/database.h"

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

// Keeps the median wall time of each benchmark, in its unit, by name (with
// repetitions the median stands for the benchmark; without, its one run).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit MedianReporter(QMap<QString, double>& times) : times_(times) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times_[QString::fromStdString(r.run_name.function_name)] = r.GetAdjustedRealTime();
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
