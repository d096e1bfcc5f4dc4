// The project hub's details ("جزييات") of one project of 20,000 deals among a
// ledger of 1,000,000 rows: 5,000 each of land deals, materials deals of
// three lines, expenses and unit sales of two units, each settled with a
// cheque and cash. Beside each view the raw selects of the same rows: the
// hub's rows, then each part table once, every value read as it comes from
// the driver. On a fresh SQLite file and, when DAFTAR_TEST_PG names a
// server, on a fresh PostgreSQL database that is dropped at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "construction/project_drilldown.h"
#include "construction/project_hub.h"
#include "foundation/db/database.h"

namespace {

// The second size is the small one. This count must stay at or above kEach * 4, because the ledger
// loop writes the project's own rows first: 20,000 of 1,000,000, or 200 of 2,000. With fewer rows
// some deals would have no ledger row and the line counts checked in main would no longer hold.
const int kRows = benchSize(1000000, 2000);
// Must not pass 100,000, the gap between two kinds in dealKey, or the keys of one kind would run
// into those of the next.
const int kEach = benchSize(5000, 50);  // deals of each kind
constexpr qint64 kProject = 1;
const QString kPerson = QStringLiteral("پیمانکار نمونه");

// The deal's key: land 1.., materials 100001.., expenses 200001.., units 300001..
qint64 dealKey(int kind, int i) { return kind * 100000 + i + 1; }

// Writes the books inside one transaction. The amounts are chosen so that cash plus cheque equals
// the price of each deal; the totals main checks are worked out from these same numbers, so a
// changed price, cash or cheque here must be carried over there.
void seed(Database& db) {
  // A fixed seed gives each engine and each run the same ledger, so their times can be compared.
  QRandomGenerator rng(23);
  TestTransaction tx(db);
  // Spreads rows over 1095 days, three years of 365, and over the seconds of a day. Row 1095 is
  // back on day 0 but at second 1095. Taking the first ten characters gives the date alone.
  auto when = [](int i) { return dateTimeOf(i % 1095, i % 86400); };
  const QString buy = words::invoicePurchase(), sell = words::invoiceSale();
  // A land deal costs 1000 x 10 x 1 = 10,000, of which 4,000 is cash here and 6,000 is the cheque
  // written below.
  insertRows(db,
             QStringLiteral("INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, tarikh, tarikhv, price, vahed, "
                            "sizew, sizel, naghd, gn, takhfif, mondeh, code)"),
             16, kEach, [&](int i, QVariantList& v) {
               v << dealKey(0, i) << kProject << buy << i + 1 << kPerson << when(i).left(10) << when(i) << 1000
                 << QStringLiteral("متر") << 10 << 1 << 4000 << 0 << 0 << 0 << 1;
             });
  // The 3,000 here must equal the sum of the deal's three material lines, 3 x 10 x 100. 1,000 is
  // cash and 2,000 the cheque.
  insertRows(db,
             QStringLiteral("INSERT INTO umasaleh (fakcode, pid, kind, faknum, esm, code, tarikh, tarikhv, ghymatkoly, "
                            "naghd, gn, takhfif, mondeh)"),
             13, kEach, [&](int i, QVariantList& v) {
               v << dealKey(1, i) << kProject << buy << i + 1 << kPerson << 1 << when(i).left(10) << when(i) << 3000
                 << 1000 << 0 << 0 << 0;
             });
  // Three rows for each deal: row 7 gives deal 7 / 3 = 2 and material 7 % 3 = 1. The lines are
  // tied to their deal by fcode, which holds the same key as fakcode in umasaleh.
  insertRows(db,
             QStringLiteral("INSERT INTO UMsList (fcode, pid, faknun, kind, mname, s_ize, price, tarikhv, tarikh, vahed)"),
             10, kEach * 3, [&](int i, QVariantList& v) {
               const int deal = i / 3;
               v << dealKey(1, deal) << kProject << deal + 1 << buy << QStringLiteral("مصالح %1").arg(i % 3) << 10 << 100
                 << when(deal) << when(deal).left(10) << QStringLiteral("کیسه");
             });
  // An expense costs 500 x 4 = 2,000, half in cash and half by cheque.
  insertRows(db,
             QStringLiteral("INSERT INTO uhazineh (scode, pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, "
                            "price, s_ize, naghd, gn, takhfif, mondeh)"),
             16, kEach, [&](int i, QVariantList& v) {
               v << dealKey(2, i) << kProject << QStringLiteral("بتن") << words::paid() << kPerson << 1
                 << when(i).left(10) << when(i) << i + 1 << QStringLiteral("متر") << 500 << 4 << 1000 << 0 << 0 << 0;
             });
  // The sale's 5,000 matches its two units of 100 x 25 = 2,500 each; 3,000 is cash and 2,000 the
  // cheque.
  insertRows(db,
             QStringLiteral("INSERT INTO uvhfak (fid, pid, kind, esm, ecode, fnum, tarikh, tarikhv, ghymatkoly, naghd, gn, "
                            "takhfif, mondeh)"),
             13, kEach, [&](int i, QVariantList& v) {
               v << dealKey(3, i) << kProject << sell << kPerson << 1 << i + 1 << when(i).left(10) << when(i) << 5000
                 << 3000 << 0 << 0 << 0;
             });
  // Rows 2d and 2d + 1 both belong to deal d, so integer division by two finds the sale.
  insertRows(db, QStringLiteral("INSERT INTO uvaheds (FID, KID, PID, Vname, Vsize, V_Vahed, Price, kprice)"), 8, kEach * 2,
             [&](int i, QVariantList& v) {
               v << dealKey(3, i / 2) << 0 << kProject << QStringLiteral("واحد %1").arg(i) << 100 << QStringLiteral("متر")
                 << 25 << 20;
             });
  // One cheque of each deal: land and materials 6,000 / 2,000 paid, the
  // expense's 1,000, the unit sale's 2,000 received.
  insertRows(db,
             QStringLiteral("INSERT INTO checkk (fakcode, faknum, esmcode, kind, shoomarehch, bank, tarikh, sharh, "
                            "mablaghch, tarikhvoorod, status)"),
             11, kEach * 4, [&](int i, QVariantList& v) {
               // Indexed by the kind number that dealKey uses, so the order has to stay land,
               // materials, expense, unit sale.
               static const double amounts[] = {6000, 2000, 1000, 2000};
               // The row number splits into kind and deal: with 5,000 of each, row 12,345 is kind
               // 2, an expense, and deal 2,345.
               const int kind = i / kEach;
               const int deal = i % kEach;
               // faknum is 0, which no deal key can be since keys start at 1, so a cheque finds
               // its deal through fakcode alone.
               v << dealKey(kind, deal) << 0 << kPerson << (kind == 3 ? words::received() : words::paid())
                 << QString::number(500000 + i) << QStringLiteral("ملی") << when(deal).left(10)
                 << QStringLiteral("چک پروژه") << amounts[kind] << when(deal) << words::chequeNotPassed();
             });
  // The ledger: the project's deals first, then rows of every kind of no project.
  static const char* const letters[] = {"i", "p", "q", "r"};
  // None of these letters is one of the four the project's deals use.
  const QStringList kinds = {QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("g"), QStringLiteral("u"),
                             QStringLiteral("h"), QStringLiteral("k"), QStringLiteral("b"), QStringLiteral("j")};
  insertRows(db, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st)"), 9,
             kRows, [&](int i, QVariantList& v) {
               // These rows carry a balance of 0 and the key of their deal; the money itself is in
               // the deal, part and cheque tables.
               if (i < kEach * 4) {
                 const int kind = i / kEach;
                 const int deal = i % kEach;
                 v << dealKey(kind, deal) << QLatin1String(letters[kind]) << kPerson << when(deal)
                   << QStringLiteral("معامله پروژه") << 0 << kProject << QStringLiteral("p") << when(deal).left(10);
                 return;
               }
               // One random number decides kind, person, date, amount and project of the row, so
               // these values are not independent of each other.
               const quint32 r = rng.generate();
               const QString date = when(static_cast<int>(r % 1000000));
               // Keys start at 400,000 plus the row number, above the last unit sale key, so no
               // filler row can be taken for a deal's. Amounts run from -10,000.0 to 9,999.9; the
               // cast to double comes before the subtraction, which would wrap around in unsigned
               // arithmetic. Rows whose number divides by ten go to project 2, 12, 22, 32 or 42
               // and the rest to -1, never to kProject.
               v << 400000 + i << kinds[static_cast<int>(r % kinds.size())] << QStringLiteral("شخص %1").arg(r % 2000)
                 << date << QStringLiteral("شرح ردیف %1").arg(i) << (static_cast<double>(r % 200000) - 100000) / 10
                 << (r % 10 == 0 ? qint64(2 + r % 50) : qint64(-1)) << QStringLiteral("o") << date.left(10);
             });
  tx.commit();
  // Gathers the planner's statistics once the rows are committed, so that queries are planned for
  // the real table sizes and not for empty tables.
  db.execRaw(QStringLiteral("ANALYZE"));
}

// Reads every value of every row.
int readAll(QSqlQuery q) {
  q.setForwardOnly(true);
  int rows = 0;
  while (q.next()) {
    const int n = q.record().count();
    // Keeps the compiler from dropping a read whose value nobody uses.
    for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(q.value(c));
    ++rows;
  }
  return rows;
}

// The part tables of the project's deals, each read once.
int rawDealParts(Database& db, bool settlement) {
  const QVariantList p{kProject};
  int rows = 0;
  rows += readAll(db.query(QStringLiteral("SELECT fakcode, kind, faknum, sizel, sizew, price, vahed, naghd, takhfif, gn, "
                                          "tarikhv FROM uzamin WHERE pid = ?"),
                           p));
  rows += readAll(db.query(QStringLiteral("SELECT scode, pardar, name, num, price, s_ize, vahed, naghd, takhfif, gn, "
                                          "tarikhv FROM uhazineh WHERE pid = ?"),
                           p));
  // Material lines are reached through their deals, not through their own pid column, and the
  // units below in the same way.
  rows += readAll(db.query(QStringLiteral("SELECT fcode, kind, mname, s_ize, price, vahed, tarikhv FROM UMsList WHERE "
                                          "fcode IN (SELECT fakcode FROM umasaleh WHERE pid = ?)"),
                           p));
  rows += readAll(db.query(QStringLiteral("SELECT fakcode, naghd, takhfif, gn, tarikhv FROM umasaleh WHERE pid = ?"), p));
  rows += readAll(db.query(QStringLiteral("SELECT fid, kind, naghd, takhfif, gn, tarikhv FROM uvhfak WHERE pid = ?"), p));
  rows += readAll(db.query(QStringLiteral("SELECT FID, KID, Vname, Vsize, V_Vahed, Price, kprice FROM uvaheds WHERE FID "
                                          "IN (SELECT fid FROM uvhfak WHERE pid = ?) ORDER BY VID"),
                           p));
  // The deal view shows no cheques or cash, so its baseline ends here, after 45,000 rows at full
  // size.
  if (!settlement) return rows;
  // Four placeholders, one for each deal table. UNION ALL is enough because the key ranges of the
  // kinds do not overlap.
  const QString deals = QStringLiteral(
      "(SELECT fakcode FROM uzamin WHERE pid = ? UNION ALL SELECT scode FROM uhazineh WHERE pid = ? UNION ALL SELECT "
      "fakcode FROM umasaleh WHERE pid = ? UNION ALL SELECT fid FROM uvhfak WHERE pid = ?)");
  const QVariantList four{kProject, kProject, kProject, kProject};
  // The subselect stands twice in the statement, so eight values are bound, the four given twice.
  rows += readAll(db.query(QStringLiteral("SELECT code, fakcode, faknum, status, bank, tarikh, shoomarehch, mablaghch, "
                                          "tarikhvoorod FROM checkk WHERE fakcode IN ") +
                               deals + QStringLiteral(" OR faknum IN ") + deals + QStringLiteral(" ORDER BY code"),
                           four + four));
  // The seed writes no ledger row of kind 'm' or 'x', so this select and the next return nothing
  // here but still cost their lookup.
  rows += readAll(db.query(QStringLiteral("SELECT fchcode, esmcode, sharh, st, tarikh, mondehf FROM ashkhas WHERE fchcode "
                                          "IN (SELECT scode FROM uhazineh WHERE pid = ?) AND kind = 'm'"),
                           p));
  rows += readAll(db.query(QStringLiteral("SELECT fchcode, esmcode, sharh, st, tarikh, mondehf FROM ashkhas WHERE fchcode "
                                          "IN (SELECT fakcode FROM umasaleh WHERE pid = ?) AND kind = 'x'"),
                           p));
  return rows;
}

// Baseline of the persons view. Kinds 'x' and 'm' are left out of the first select because
// rawDealParts reads them with the settlement. At full size it reads 20,000 ledger rows, 45,000
// part rows and 20,000 cheques.
int rawPersons(Database& db) {
  const int rows = readAll(db.query(QStringLiteral("SELECT fchcode, kind, esmcode, tarikh, st, sharh, mondehf, PK FROM "
                                                   "ashkhas WHERE PID = ? AND kind NOT IN ('x', 'm') AND PK <> 's' AND "
                                                   "kind IN ('i','q','p','r','c','u','j','h','v','l','n','g','b','a','s') "
                                                   "ORDER BY tarikh ASC, fchcode"),
                                    {kProject}));
  return rows + rawDealParts(db, true);
}

// Baseline of the deal view. The deal list comes from loadDealList and not from a select written
// here, so its cost is part of the raw time.
int rawDeals(Database& db) {
  const int rows = static_cast<int>(loadDealList(db, kProject, DealListFilter{}).size());
  return rows + rawDealParts(db, false);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's SQL drivers are plugins, and loading them needs an application object.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("project_drilldown.db"));
  // The heading, then land 3 lines (item, cheque, cash), materials 5, the
  // expense 3, the unit sale 4.
  const int personsLines = 1 + kEach * (3 + 5 + 3 + 4);
  // The heading, then land 1, materials 3, the expense 1, the unit sale 2.
  const int dealLines = 1 + kEach * (1 + 3 + 1 + 2);
  // Every deal settled: the persons view balances to 0; the deal view is the profit.
  const double profit = kEach * (5000.0 - 10000 - 3000 - 2000);

  // The benchmarks registered below capture bare Database pointers and run only after the loop has
  // ended, so this vector must not be emptied before RunSpecifiedBenchmarks returns.
  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      return QStringLiteral("%1 ledger rows and %2 deals of the project").arg(kRows).arg(kEach * 4);
    });
    // The name before the slash and the engine's label together form the key under which the
    // closing table looks up the time; change both places together.
    benchmark::RegisterBenchmark((QStringLiteral("raw_persons/") + t.label).toStdString().c_str(),
                                 [db](benchmark::State& state) {
                                   for (auto _ : state) benchmark::DoNotOptimize(rawPersons(*db));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((QStringLiteral("persons_view/") + t.label).toStdString().c_str(),
                                 [db, personsLines](benchmark::State& state) {
                                   // One model is refilled in each iteration, so a fill that added
                                   // to the old lines instead of replacing them would fail the
                                   // count below.
                                   ProjectDrilldownModel model;
                                   for (auto _ : state) {
                                     model.fillPersons(*db, kProject, LedgerListFilter{}, QStringLiteral("ریال"));
                                     benchmark::DoNotOptimize(model.balance());
                                   }
                                   // Checked after the timed loop, so it adds nothing to the time.
                                   // At full size the count is 1 + 5,000 x 15 = 75,001.
                                   if (model.rowCount() != personsLines) state.SkipWithError("wrong line count");
                                   if (model.balance() != 0) state.SkipWithError("wrong balance");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((QStringLiteral("raw_deals/") + t.label).toStdString().c_str(),
                                 [db](benchmark::State& state) {
                                   for (auto _ : state) benchmark::DoNotOptimize(rawDeals(*db));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((QStringLiteral("deal_view/") + t.label).toStdString().c_str(),
                                 [db, dealLines, profit](benchmark::State& state) {
                                   ProjectDrilldownModel model;
                                   for (auto _ : state) {
                                     model.fillDeals(*db, kProject, DealListFilter{});
                                     benchmark::DoNotOptimize(model.balance());
                                   }
                                   // At full size 1 + 5,000 x 7 = 35,001 lines.
                                   if (model.rowCount() != dealLines) state.SkipWithError("wrong line count");
                                   // The expected figure is a loss, 5,000 x -10,000 = -50,000,000.
                                   // The exact comparison of doubles works because the amounts are
                                   // whole numbers far below the limit where a double loses units.
                                   if (model.balance() != profit) state.SkipWithError("wrong balance");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }

  QMap<QString, double> times;  // median wall time per iteration, in milliseconds
  MedianReporter reporter(times);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d ledger rows; the project's %d deals give %d lines (persons) and %d lines (deals)\n", kRows,
              kEach * 4, personsLines, dealLines);
  std::printf("%-12s %-8s %15s %12s %8s\n", "engine", "view", "raw selects ms", "fill ms", "ratio");
  for (const BenchTarget& t : targets)
    for (const auto& [view, raw] : {std::pair{QStringLiteral("persons_view"), QStringLiteral("raw_persons")},
                                    std::pair{QStringLiteral("deal_view"), QStringLiteral("raw_deals")}}) {
      // A benchmark that was not run, for instance because of a filter on the command line, has no
      // entry and reads as 0.
      const double r = times.value(raw + QLatin1Char('/') + t.label);
      const double f = times.value(view + QLatin1Char('/') + t.label);
      // Leaves out the line when there is no raw time, which also avoids dividing by zero. A fill
      // of 1,500 ms against raw selects of 1,000 ms prints 1.50.
      if (r > 0)
        std::printf("%-12s %-8s %15.2f %12.2f %8.2f (goal <= 2)\n", qPrintable(t.label),
                    view.startsWith(QLatin1Char('p')) ? "persons" : "deals", r, f, f / r);
    }

  // Closes the connections first, since PostgreSQL refuses to drop a database that is still in
  // use. The SQLite file goes with the temporary folder.
  dbs.clear();
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  return benchExitCode();
}
