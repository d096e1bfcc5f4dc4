// The goods import from a workbook on SQLite and, when DAFTAR_TEST_PG names a
// server, on PostgreSQL: 100,000 rows (names, units, prices, an initial
// stock, 50 groups, 3 warehouses) from the read table to the commit, beside
// the same goods, day-book, opening-stock and capital rows written by
// prepared raw inserts in one transaction. The workbook's own read is timed
// apart.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <xlsxwriter.h>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_import.h"
#include "printing/table_import.h"
#include "support/test_transactions.h"

namespace {

// Compares the import path with hand-written inserts for the same rows on each target database.
// One in-memory table feeds both sides: planGoodsImport and importGoods on one, rawImport on the
// other, while a workbook written from that table serves only the reader's measurement. Benchmarks
// are registered first and run later in one call, so the table and the open databases must live
// until that call returns. Before each write run clearImport empties what the previous run left,
// outside the timed part. The reporter collects times by benchmark name in g_importMs, and the
// closing table looks them up by those same names.
const int kImportRows = benchSize(100000, 300);

QString importName(int i) { return QStringLiteral("کالای وارده %1").arg(i); }
QString importGroup(int i) { return QStringLiteral("گروه %1").arg(i % 50); }
QString importWarehouse(int i) { return QStringLiteral("انبار %1").arg(i % 3); }

// The sheet as the reader gives it: name, unit, buy and sale price, initial stock, group, warehouse.
ImportedTable importTable() {
  // Row 0 is the heading row, so data starts at index 1 and the table holds kImportRows + 1 rows;
  // rawImport and the workbook check both count on that.
  ImportedTable t;
  t.rows << QStringList{"name", "unit", "buy", "sale", "stock", "group", "warehouse"};
  // The remainders vary the values without randomness, so each run sees the same data. For i = 997
  // the buy price is back at 1000, the sale price is 1506 and the stock is 18. The stock runs from
  // 1 to 20 and is never zero, so every row also needs its opening-stock entries.
  for (int i = 0; i < kImportRows; ++i)
    t.rows << QStringList{importName(i), QStringLiteral("عدد"), QString::number(1000 + i % 997),
                          QString::number(1500 + i % 991), QString::number(1 + i % 20), importGroup(i),
                          importWarehouse(i)};
  return t;
}

GoodsImportColumns importColumns() {
  // These column numbers count from 1, while rawImport indexes the same cells from 0: the sale
  // price is column 4 here and c[3] there. A change in the order of importTable's cells must be
  // carried into both.
  GoodsImportColumns c;
  c.name = 1;
  c.unit1 = 2;
  c.buyPrice = 3;
  c.salePrice = 4;
  c.initialStock = 5;
  c.group = 6;
  c.warehouse = 7;
  return c;
}

// What an import wrote, taken away between runs.
void clearImport(Database& db) {
  // Runs before every import or raw run, so each repetition starts from the same empty tables and
  // the times stay comparable. The five tables are emptied whole, not just of imported rows.
  TestTransaction tx(db);
  for (const char* table : {"anbar", "faktorl", "faktor01", "sandoogh", "ashkhas2"})
    db.exec(planted, QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) + QStringLiteral(" WHERE 1 = 1"));
  // Takes only goods groups whose name starts with the prefix importGroup uses; other groups stay.
  // Without it rawImport would insert its 50 groups again on each repetition.
  db.exec(planted, QStringLiteral("DELETE FROM gooroh WHERE kind = ? AND esm LIKE 'گروه %'"), {words::groupGoods()});
  // The capital account's row is kept and its stored balance put back to 0, to agree with the
  // ledger that was just emptied.
  db.exec(planted, QStringLiteral("UPDATE mashkhas2 SET mondeh = 0 WHERE esm = ?"), {words::personCapital()});
  tx.commit();
}

// The same rows by prepared inserts, one statement a row: the goods row, its
// day-book row, the opening-stock line, its four day-book rows and the
// capital account's ledger row.
void rawImport(Database& db, const ImportedTable& t) {
  const QString d = QStringLiteral("1403/05/06-10:00:00");
  TestTransaction tx(db);
  // importGroup takes i modulo 50, so these 50 names cover every group the rows refer to, and each
  // is inserted once.
  for (int g = 0; g < 50; ++g)
    db.exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"), {words::groupGoods(), importGroup(g)});
  for (int r = 1; r < t.rows.size(); ++r) {
    const QStringList& c = t.rows.at(r);
    const double price = c[2].toDouble();
    const double stock = c[4].toDouble();
    // The key the database gives the goods row is needed at once: the opening-stock line and the
    // capital ledger row below both store it. That is why the goods row goes first. The values
    // follow the placeholders, not the sheet: name, stock, buy price, unit, group, sale price,
    // warehouse.
    const qint64 cod = db.insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala,tedad,ghymat,vahed1,vahed2,joz,kharab,saghf,gooroh,ghymatf,anbarnum,"
                       "barcode,p2,p3,p4,userCode,VATType,VATPercent,VATIncluded,sstid) "
                       "VALUES (?,?,?,?,'',1,0,0,?,?,?,'',0,0,0,'',0,0,0,'')"),
        {c[0], stock, price, c[1], c[5], c[3].toDouble(), c[6]}, QStringLiteral("cod"));
    // One statement text serves both the goods-book row, with amount 0, and the four cash-book
    // rows.
    const QString cash = QStringLiteral("INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                                        "code_karbar,B_darsad_other) VALUES (?,?,?,?,?,?,'bench','')");
    db.exec(planted, cash, {d, words::opAdd(), c[0], 0, words::bookGoods(), words::noDirection()});
    db.exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                           "kalacode, esm, gooroh, anbarnum, joz) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {words::invoicePurchase(), c[0], stock, price, price, d, c[1], cod, words::personOpeningStock(), c[5], c[6]});
    // Each of the four rows carries the value of the stock. For the first goods, 1 unit at 1000,
    // that is 1000, and the capital ledger row below takes the same amount negated, -1000.
    for (int j = 0; j < 4; ++j)
      db.exec(planted, cash, {d, words::opAdd(), c[0], stock * price, words::bookCash(), words::noDirection()});
    db.exec(planted, QStringLiteral("INSERT INTO ashkhas2 (fchcode, kind, esmcode, tarikh, sharh, mondehf, pid, pk, st) "
                           "VALUES (?, 'c', ?, ?, ?, ?, -1, 'o', ?)"),
            {cod, words::personCapital(), d, c[0], -stock * price, d.left(10)});
  }
  tx.commit();
}

// A workbook of the same rows, for the reader's own time.
QString writeImportWorkbook(const QTemporaryDir& dir, const ImportedTable& t) {
  const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
  // libxlsxwriter counts rows and columns from 0, so the table's indexes go in unchanged.
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "goods");
  for (int r = 0; r < t.rows.size(); ++r)
    for (int c = 0; c < t.rows[r].size(); ++c) {
      // Prices and stock become number cells and everything else text, so the reader meets both
      // cell types. The test on r keeps the heading row as text whatever it holds.
      bool number = false;
      const double v = t.rows[r][c].toDouble(&number);
      if (number && r > 0)
        worksheet_write_number(ws, r, c, v, nullptr);
      else
        worksheet_write_string(ws, r, c, t.rows[r][c].toUtf8().constData(), nullptr);
    }
  // The file is written only at this call, which also frees the workbook and its sheet; reading
  // the path before it would find no finished workbook.
  workbook_close(wb);
  return path;
}

// Time in milliseconds by benchmark name, filled by the reporter during the run and read by main
// afterwards.
QMap<QString, double> g_importMs;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const ImportedTable table = importTable();
  const QString workbook = writeImportWorkbook(dir, table);
  // The path is captured by value. The expected count includes the heading row, hence the + 1.
  benchmark::RegisterBenchmark("read_workbook", [workbook](benchmark::State& state) {
    for (auto _ : state) {
      const ImportedTable read = readActiveSheet(workbook);
      if (read.rows.size() != kImportRows + 1) state.SkipWithError("the workbook read short");
    }
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("import.db"));
  std::vector<std::unique_ptr<Database>> dbs;
  // This loop only opens databases and registers benchmarks. The lambdas keep a plain pointer to
  // the database and a reference to the table, so neither may go away before
  // RunSpecifiedBenchmarks returns.
  for (const BenchTarget& t : targets) {
    // The books in their first year, as the program's start makes it.
    Database* db = openSeeded(t, dbs, [](Database& db) {
      FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
      return QStringLiteral("the first year of empty books");
    });
    // A single iteration for each repetition, because every import needs a cleared database; the
    // three repetitions give the median something to work on. Real time is used since a PostgreSQL
    // server's work does not show in this process's CPU time.
    benchmark::RegisterBenchmark((QStringLiteral("import/") + t.label).toStdString().c_str(),
                                 [db, &table](benchmark::State& state) {
                                   const PostingContext ctx{*db, QStringLiteral("bench"), QStringLiteral("1403/05/06")};
                                   for (auto _ : state) {
                                     state.PauseTiming();
                                     clearImport(*db);
                                     state.ResumeTiming();
                                     // Planning is timed together with the writing, so the
                                     // import's figure covers the whole way from the table to the
                                     // commit.
                                     const GoodsImportPlan plan = planGoodsImport(*db, table, importColumns());
                                     // A lower count means that some rows were not imported, which
                                     // would make the time look better than it is, so the run is
                                     // marked as failed.
                                     if (importGoods(ctx, plan) != kImportRows) state.SkipWithError("rows refused");
                                   }
                                 })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark((QStringLiteral("raw/") + t.label).toStdString().c_str(),
                                 [db, &table](benchmark::State& state) {
                                   for (auto _ : state) {
                                     state.PauseTiming();
                                     clearImport(*db);
                                     state.ResumeTiming();
                                     rawImport(*db, table);
                                   }
                                 })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
  }

  MedianReporter reporter(g_importMs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The row count is printed twice because every row has an initial stock. A benchmark left out by
  // a command-line filter has no entry in the map and shows as 0.
  std::printf("\n%d rows, %d with an initial stock; the workbook read apart: %.0f ms\n", kImportRows, kImportRows,
              g_importMs.value(QStringLiteral("read_workbook")));
  std::printf("%-12s %12s %12s %8s\n", "engine", "import ms", "raw ms", "ratio");
  for (const BenchTarget& t : targets) {
    const double a = g_importMs.value(QStringLiteral("import/") + t.label);
    const double b = g_importMs.value(QStringLiteral("raw/") + t.label);
    // A line appears only when both sides were measured, which also keeps the division from
    // meeting a zero. An import of 3000 ms beside 2000 ms raw prints 1.50.
    if (a > 0 && b > 0) std::printf("%-12s %12.0f %12.0f %8.2f (goal <= 2)\n", qPrintable(t.label), a, b, a / b);
  }
  // Connections are closed before the databases are dropped, since PostgreSQL refuses to drop a
  // database that still has sessions.
  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
