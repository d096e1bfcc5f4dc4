// The installment book over 200,000 installments of 5,000 persons, three
// years of due dates: one month's installments with the person of each and
// the sums of received and paid ones, filled through the book's model (one
// pass: the rows, the names, the sums), beside the raw select of the same
// rows with every value read and the raw select of the two sums. On a fresh
// SQLite file and, when DAFTAR_TEST_PG names a server, on a fresh PostgreSQL
// database that is dropped at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/installment_book.h"

namespace {

const int kInstallments = benchSize(200000, 2000);
const int kPersons = benchSize(5000, 100);
constexpr int kDays = 3 * 365;
constexpr qint64 kFirstCode = 1000;  // above the persons a new database holds
const QString kFrom = QStringLiteral("1402/05/01");
const QString kTo = QStringLiteral("1402/05/31");

QString seed(Database& db) {
  insertRows(db, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, gooroh, tarikh)"), 5, kPersons,
             [](int i, QVariantList& v) {
               v << qint64(kFirstCode + i) << QStringLiteral("شخص شماره %1").arg(i + 1) << 0.0 << QStringLiteral("مشتریان")
                 << QStringLiteral("1401/01/01-00:00:00");
             });
  const QString in = words::installmentReceive(), out = words::installmentPay();
  insertRows(db, QStringLiteral("INSERT INTO tghest (fakid, shid, tarikh, mablagh, state, nov)"), 6, kInstallments,
             [&](int i, QVariantList& v) {
               // Due dates spread over the three years in no order.
               const int day = static_cast<int>((static_cast<qint64>(i) * 7919) % kDays);
               v << qint64(i / 12 + 1) << qint64(kFirstCode + i % kPersons) << dateTimeOf(day, 0).left(10)
                 << double(1000 * (i % 97 + 1)) << (i % 3 == 0 ? 1 : 0) << (i % 4 == 0 ? out : in);
             });
  db.execRaw(QStringLiteral("ANALYZE"));
  return QStringLiteral("%1 installments of %2 persons").arg(kInstallments).arg(kPersons);
}

// The rows of the month as the book selects them, every value read, and the
// two sums by kind.
int rawMonth(Database& db, const InstallmentBookSelect& select, double* received, double* paid) {
  QSqlQuery q = db.query(select.sql, select.values);
  q.setForwardOnly(true);
  int rows = 0;
  while (q.next()) {
    for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(q.value(c));
    ++rows;
  }
  QSqlQuery sums = db.query(QStringLiteral("SELECT nov, sum(mablagh) FROM tghest WHERE tarikh BETWEEN ? AND ? "
                                           "GROUP BY nov"),
                            {kFrom, kTo});
  *received = *paid = 0;
  while (sums.next())
    (sums.value(0).toString() == words::installmentReceive() ? *received : *paid) = sums.value(1).toDouble();
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("installments.db"));
  InstallmentBookFilter filter;
  filter.dueRange = true;
  filter.dueFrom = kFrom;
  filter.dueTo = kTo;
  const InstallmentBookSelect select = installmentBookSelect(filter);

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, seed);
    double received = 0, paid = 0;
    const int expected = rawMonth(*db, select, &received, &paid);
    std::printf("%s: %d installments due in the month, received %.0f, paid %.0f\n", qPrintable(t.label), expected,
                received, paid);
    benchmark::RegisterBenchmark((QStringLiteral("raw_book_month/") + t.label).toStdString().c_str(),
                                 [db, select, expected](benchmark::State& state) {
                                   double in = 0, out = 0;
                                   for (auto _ : state)
                                     if (rawMonth(*db, select, &in, &out) != expected)
                                       state.SkipWithError("wrong row count");
                                   state.counters["rows"] = expected;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", minimumOf);
    registerFill<InstallmentBookModel>(QStringLiteral("fill_book_month/") + t.label,
                                       [db, filter, received, paid](InstallmentBookModel& model) {
                                         model.fill(*db, filter);
                                         if (model.receivedSum() != received || model.paidSum() != paid)
                                           std::fprintf(stderr, "the book's sums differ from the raw ones\n");
                                         return model.rowCount();
                                       });
  }

  QMap<QString, double> ms;
  MedianReporter reporter(ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d installments of %d persons; one month of due dates with its two sums\n", kInstallments, kPersons);
  printFillTable(targets, {QStringLiteral("book_month")}, ms, 2.0);

  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
