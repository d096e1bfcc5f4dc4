// The invoice list and the invoice-line list on 100,000 invoice headers with
// three rows each, over three years and every kind, on SQLite and, when
// DAFTAR_TEST_PG names a server, on PostgreSQL: the invoice list filled from
// its filter (every kind, no date range, the marker row and the totals) and
// for one month, the invoice-line list for one month (rows) and grouped by
// goods over every row, each beside the raw select of the same rows read
// value by value.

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
#include "foundation/db/database.h"
#include "invoicing/invoice_line_list.h"
#include "invoicing/invoice_list.h"

namespace {

// Measures how much the list models add to the bare cost of their own selects. Each target
// database is seeded once with deterministic invoices, then four measures are registered on it,
// each as a pair: the select that the list's query builder gives, read raw, and the model filled
// from the same choices. Because both halves start from one choices value, they cover the same
// rows. Nothing is timed until the reporter is passed to RunSpecifiedBenchmarks, so the databases
// stay open until then. The names in kMeasures tie the registered pairs to the table printed at
// the end.
const int kInvoices = benchSize(100000, 1000);
constexpr int kRowsPerInvoice = 3;
// Invoices for each insert statement. seed writes only full batches, so kInvoices must be a
// multiple of this number; both 100,000 and 1,000 are.
constexpr int kBatch = 500;
const QString kMonthFrom = QStringLiteral("1402/06/01");
// The sixth month of the Persian calendar has 31 days, so this is its last day.
const QString kMonthTo = QStringLiteral("1402/06/31");

// Headers in date order, as invoices are entered, half of them sales; each
// with three rows of 200 goods; batches of many rows per statement keep the
// seeding of the server short.
void seed(Database& db) {
  using namespace words;
  // Twenty entries set the mix: ten sales, five purchases, two sales returns, two purchase returns
  // and one temporary invoice. Changing an entry shifts the row counts of the month and grouped
  // measures.
  const QStringList kinds = {invoiceSale(),         invoiceSale(),           invoicePurchase(),  invoiceSale(),
                             invoiceSalesReturn(),  invoicePurchase(),       invoiceSale(),      invoicePurchaseReturn(),
                             invoiceSale(),         invoiceTemporary(),      invoiceSale(),      invoicePurchase(),
                             invoiceSale(),         invoicePurchaseReturn(), invoiceSale(),      invoiceSalesReturn(),
                             invoiceSale(),         invoicePurchase(),       invoiceSale(),      invoicePurchase()};
  // Rounded up so that all invoices fit into three years. With 100,000 invoices, 100000 / 1095 is
  // 91, plus 1 makes 92 a day, and the last invoice falls on day index 1086.
  const int perDay = kInvoices / (3 * 365) + 1;
  const QString headers = multiRowInsert(
      QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,"
                     "taxStatus,billType)"),
      12, kBatch);
  // One statement takes 1,500 rows of 15 values, 22,500 bound values. PostgreSQL allows at most
  // 65,535 in a statement, which limits how far kBatch can grow.
  const QString rows = multiRowInsert(
      QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,"
                     "kalacode,esm,gooroh,rowDiscount)"),
      15, kBatch * kRowsPerInvoice);
  TestTransaction tx(db);
  QVariantList h;
  QVariantList r;
  for (int i = 1; i <= kInvoices; ++i) {
    const QString kind = kinds.at(i % kinds.size());
    // Invoices of one day are 900 apart in the second argument, from 0 up to 81,900 for the 92nd,
    // and the day moves on after perDay invoices.
    const QString date = dateTimeOf((i - 1) / perDay, ((i - 1) % perDay) * 900);
    const QString person = QStringLiteral("مشتری %1").arg(i % 997);
    double total = 0;
    for (int k = 0; k < kRowsPerInvoice; ++k) {
      // The multipliers spread the rows over the goods without randomness. Invoice 1 gets goods 7,
      // 20 and 33 in quantities 2, 3 and 4 at sale prices 1337.5, 1500 and 1662.5, with no
      // discount, so its total is 13,825.
      const int goods = (i * 7 + k * 13) % 200;
      const double quantity = 1 + (i + k) % 5;
      const double buy = 1000 + goods * 10;
      const double sale = buy * 1.25;
      const double discount = (i + k) % 4 == 0 ? 100 : 0;
      // The discount is taken off once for the row, not for each unit, and the header's total is
      // the sum of its rows.
      total += quantity * sale - discount;
      // The values must keep the order of the 15 columns named above. The goods code is goods + 1,
      // so it starts at 1.
      r << i << i << kind << QStringLiteral("کالای %1").arg(goods) << quantity << buy << sale << date << 1
        << QStringLiteral("عدد") << QStringLiteral("1") << goods + 1 << person << QStringLiteral("لوازم") << discount;
    }
    // The total is split in two equal halves between naghd and mondehfkh, so the two always add up
    // to ghymatkolyfkh.
    h << i << kind << i << person << date << total << total / 2 << total / 2 << QStringLiteral("فاکتور %1").arg(i) << 0
      << 1 << 0;
    if (i % kBatch == 0) {
      db.exec(planted, headers, h);
      db.exec(planted, rows, r);
      // The prepared text expects exactly one batch of values, so both lists have to start empty
      // for the next one.
      h.clear();
      r.clear();
    }
  }
  tx.commit();
}

QMap<QString, double> g_ms;  // median wall time per iteration, in milliseconds

void registerInvoiceList(Database* db, const QString& label, const QString& name, const InvoiceListChoices& c) {
  // The raw side runs the very select the list builds for these choices, so the gap between the
  // two times is the model's own work.
  const InvoiceListQuery query = buildInvoiceListQuery(c, InvoiceListTarget::List);
  registerRawSelect(db, QStringLiteral("raw_") + name + QLatin1Char('/') + label, query.sql, query.values,
                    kInvoiceListColumnCount - 1);
  // The choices are captured by value, because c refers to a temporary in main that is gone when
  // the benchmark runs. Real time is reported, as waiting for a server costs this process no CPU
  // time.
  benchmark::RegisterBenchmark((QStringLiteral("fill_") + name + QLatin1Char('/') + label).toStdString().c_str(),
                               [db, c](benchmark::State& state) {
                                 // One model is refilled by all iterations, so building it is not
                                 // timed, while replacing the earlier rows is.
                                 InvoiceListModel model;
                                 for (auto _ : state) {
                                   fillInvoiceList(*db, model, c);
                                   benchmark::DoNotOptimize(model.totals().sale);
                                 }
                                 state.counters["rows"] = model.rowCount();
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
}

void registerLines(Database* db, const QString& label, const QString& name, const InvoiceLineChoices& c) {
  const InvoiceLineQuery query = buildInvoiceLineQuery(c, InvoiceLineTarget::List);
  // The number of values read from each row depends on the choices: 6 for the grouped select and
  // 21 for plain rows. It has to follow the select if its columns change.
  registerRawSelect(db, QStringLiteral("raw_") + name + QLatin1Char('/') + label, query.sql, query.values,
                    c.groupOn ? 6 : 21);
  benchmark::RegisterBenchmark((QStringLiteral("fill_") + name + QLatin1Char('/') + label).toStdString().c_str(),
                               [db, c](benchmark::State& state) {
                                 InvoiceLineModel model;
                                 for (auto _ : state) {
                                   fillInvoiceLines(*db, model, c);
                                   // Reading the profit makes the totals part of the measured
                                   // result.
                                   benchmark::DoNotOptimize(model.totals().profit());
                                 }
                                 state.counters["rows"] = model.rowCount();
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
}

template <typename Choices>
Choices everyKind() {
  // Works for both the invoice and the line choices because they share the names of these five
  // flags.
  Choices c;
  c.purchases = c.sales = c.salesReturns = c.purchaseReturns = c.temporary = true;
  return c;
}

template <typename Choices>
Choices oneMonth() {
  Choices c = everyKind<Choices>();
  c.dateRangeOn = true;
  c.fromDate = kMonthFrom;
  c.toDate = kMonthTo;
  return c;
}

// main picks these by index, so a new measure belongs at the end, with its own registration in the
// loop.
const QStringList kMeasures = {QStringLiteral("invoices_all"), QStringLiteral("invoices_month"),
                               QStringLiteral("lines_month"), QStringLiteral("lines_by_goods")};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("invoices.db"));

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      // PostgreSQL's planner relies on table statistics, which a fresh bulk load has not yet given
      // it; they are gathered after the seed has committed and before anything is timed.
      if (!db.isSQLite()) {
        db.execRaw(QStringLiteral("ANALYZE faktor01"));
        db.execRaw(QStringLiteral("ANALYZE faktorl"));
      }
      return QStringLiteral("%1 invoices with %2 rows").arg(kInvoices).arg(kInvoices * kRowsPerInvoice);
    });
    registerInvoiceList(db, t.label, kMeasures[0], everyKind<InvoiceListChoices>());
    registerInvoiceList(db, t.label, kMeasures[1], oneMonth<InvoiceListChoices>());
    registerLines(db, t.label, kMeasures[2], oneMonth<InvoiceLineChoices>());
    // No date range is set, so the grouping runs over the rows of every invoice.
    InvoiceLineChoices grouped = everyKind<InvoiceLineChoices>();
    grouped.groupOn = true;
    grouped.groupIndex = 2;
    registerLines(db, t.label, kMeasures[3], grouped);
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d invoices, %d rows; one month %s to %s\n", kInvoices, kInvoices * kRowsPerInvoice,
              qPrintable(kMonthFrom), qPrintable(kMonthTo));
  printFillTable(targets, kMeasures, g_ms, 1.25);

  dbs.clear();
  // Only the PostgreSQL databases are dropped by name here, after dbs.clear() has ended their
  // sessions.
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  return benchExitCode();
}
