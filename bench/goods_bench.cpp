// The goods list on 100,000 goods rows on SQLite: filling the list's model
// from its select, beside the raw select of the same rows read value by
// value; and the search picker's lookup as a user types, on the same rows
// held in memory.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/main_database.h"
#include "foundation/db/database.h"
#include "goods/goods_list.h"
#include "goods/goods_search.h"

namespace {

constexpr int kGoods = 100000;

void seed(Database& db) {
  Transaction tx(db);
  for (int i = 0; i < kGoods; ++i) {
    db.exec(QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, vahed1, vahed2, joz, kharab, saghf, gooroh, "
                           "ghymatf, anbarnum, barcode, p2, p3, p4, userCode) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("کالای شماره %1 رنگ %2").arg(i).arg(i % 37), (i % 200) - 20, 1000.0 + i % 997,
             QStringLiteral("عدد"), i % 3 == 0 ? QStringLiteral("کارتن") : QString(), 12.0, 5.0,
             QStringLiteral("گروه %1").arg(i % 50), 1500.0 + i % 991, QStringLiteral("انبار %1").arg(i % 4),
             QStringLiteral("626%1").arg(i, 10, 10, QLatin1Char('0')), 0.0, 0.0, 0.0,
             QStringLiteral("U%1").arg(i)});
  }
  tx.commit();
}

// What a user types into the picker, one lookup per keystroke, then clears it.
const QStringList kTyped = {QStringLiteral("ک"),        QStringLiteral("کا"),        QStringLiteral("کال"),
                            QStringLiteral("کالا"),     QStringLiteral("کالای"),     QStringLiteral("کالای ش"),
                            QStringLiteral("کالای شم"), QStringLiteral("کالای شماره 7"), QStringLiteral("کالای شماره 77"),
                            QStringLiteral("کالای شماره 775"), QStringLiteral("1"), QStringLiteral("12"),
                            QStringLiteral("123"), QStringLiteral("")};

QMap<QString, double> g_ms;  // median wall time per iteration, in milliseconds

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  std::unique_ptr<Database> db = openMainDatabase(ConnectionInfo::sqliteFile(dir.filePath(QStringLiteral("goods.db"))));
  seed(*db);
  const GoodsQuery query = buildGoodsQuery(*db, GoodsFilterChoices{});
  const bool several = hasSeveralWarehouses(*db);

  benchmark::RegisterBenchmark("raw_select", [&](benchmark::State& state) {
    for (auto _ : state) {
      QSqlQuery q = db->query(query.sql, query.values);
      int rows = 0;
      while (q.next()) {
        for (int c = 0; c < 15; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
      }
      if (rows != kGoods) state.SkipWithError("wrong row count");
    }
  })->Unit(benchmark::kMillisecond)->UseRealTime();

  benchmark::RegisterBenchmark("list_fill", [&](benchmark::State& state) {
    GoodsListModel model;
    for (auto _ : state) {
      model.fill(*db, query, several);
      benchmark::DoNotOptimize(model.saleTotal());
    }
    if (model.rowCount() != kGoods) state.SkipWithError("wrong row count");
  })->Unit(benchmark::kMillisecond)->UseRealTime();

  GoodsSearchSet set;
  set.open(*db);
  benchmark::RegisterBenchmark("picker_lookup", [&](benchmark::State& state) {
    int shown = 0;
    for (auto _ : state) {
      for (const QString& t : kTyped) {
        set.setSearchText(t);
        shown += set.visibleCount();
      }
    }
    benchmark::DoNotOptimize(shown);
    state.counters["lookups"] = static_cast<double>(kTyped.size());
  })->Unit(benchmark::kMillisecond)->UseRealTime();

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double raw = g_ms.value(QStringLiteral("raw_select"));
  const double fill = g_ms.value(QStringLiteral("list_fill"));
  const double lookup = g_ms.value(QStringLiteral("picker_lookup")) / kTyped.size();
  std::printf("\n%d goods rows, SQLite\n", kGoods);
  std::printf("raw select      %9.2f ms\n", raw);
  std::printf("list fill       %9.2f ms   fill / raw      %5.2f (goal <= 2)\n", fill, raw > 0 ? fill / raw : 0);
  std::printf("picker lookup   %9.2f ms   lookup / fill   %5.3f (goal < 0.05), mean of %lld keystrokes\n", lookup,
              fill > 0 ? lookup / fill : 0, static_cast<long long>(kTyped.size()));
  return 0;
}
