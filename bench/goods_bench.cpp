// The goods list on 100,000 goods rows on SQLite and, when DAFTAR_TEST_PG
// names a server, on PostgreSQL: filling the list's model from its select,
// beside the raw select of the same rows read value by value; and the search
// picker's lookup as a user types, on the same rows held in memory.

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

const int kGoods = benchSize(100000, 500);

void seed(Database& db) {
  insertRows(db,
             QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, vahed1, vahed2, joz, kharab, saghf, gooroh, "
                            "ghymatf, anbarnum, barcode, p2, p3, p4, userCode)"),
             16, kGoods, [](int i, QVariantList& v) {
               v << QStringLiteral("کالای شماره %1 رنگ %2").arg(i).arg(i % 37) << (i % 200) - 20 << 1000.0 + i % 997
                 << QStringLiteral("عدد") << (i % 3 == 0 ? QStringLiteral("کارتن") : QString()) << 12.0 << 0 << 5.0
                 << QStringLiteral("گروه %1").arg(i % 50) << 1500.0 + i % 991 << QStringLiteral("انبار %1").arg(i % 4)
                 << QStringLiteral("626%1").arg(i, 10, 10, QLatin1Char('0')) << 0.0 << 0.0 << 0.0
                 << QStringLiteral("U%1").arg(i);
             });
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
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("goods.db"));
  std::vector<std::unique_ptr<Database>> dbs;
  std::vector<std::unique_ptr<GoodsSearchSet>> sets;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      if (!db.isSQLite()) db.execRaw(QStringLiteral("ANALYZE anbar"));
      return QStringLiteral("%1 goods rows").arg(kGoods);
    });
    const GoodsQuery query = buildGoodsQuery(*db, GoodsFilterChoices{});
    const bool several = hasSeveralWarehouses(*db);
    registerRawSelect(db, QStringLiteral("raw_goods/") + t.label, query.sql, query.values, 15);
    registerFill<GoodsListModel>(QStringLiteral("fill_goods/") + t.label, [db, query, several](GoodsListModel& model) {
      model.fill(*db, query, several);
      benchmark::DoNotOptimize(model.saleTotal());
      return model.rowCount();
    });
    // The picker holds its rows in memory: one engine is enough.
    if (sets.empty()) {
      sets.push_back(std::make_unique<GoodsSearchSet>());
      GoodsSearchSet* set = sets.back().get();
      set->open(*db);
      benchmark::RegisterBenchmark("picker_lookup", [set](benchmark::State& state) {
        int shown = 0;
        for (auto _ : state) {
          for (const QString& typed : kTyped) {
            set->setSearchText(typed);
            shown += set->visibleCount();
          }
        }
        benchmark::DoNotOptimize(shown);
        state.counters["lookups"] = static_cast<double>(kTyped.size());
      })->Unit(benchmark::kMillisecond)->UseRealTime()
      ->ComputeStatistics("min", minimumOf);
    }
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d goods rows\n", kGoods);
  printFillTable(targets, {QStringLiteral("goods")}, g_ms, 1.25);
  const double fill = g_ms.value(QStringLiteral("fill_goods/sqlite"));
  const double lookup = g_ms.value(QStringLiteral("picker_lookup")) / kTyped.size();
  std::printf("picker lookup   %9.2f ms   lookup / fill   %5.3f (goal < 0.05), mean of %lld keystrokes\n", lookup,
              fill > 0 ? lookup / fill : 0, static_cast<long long>(kTyped.size()));

  sets.clear();
  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
