// The full statement of a person ("ريز حساب") on a ledger of 1,000,000 rows:
// the person has 5,000 invoices of four lines, a cash part and a cheque each,
// among 50,000 invoices of every person. Beside it the raw selects of the same
// rows: the person's ledger rows, then each part table once for the person's
// invoices (lines, cheques, vouchers, parts on other persons, headers,
// discounts), every value read as it comes from the driver. On a fresh SQLite
// file and, when DAFTAR_TEST_PG names a server, on a fresh PostgreSQL database
// that is dropped at the end.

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
#include "foundation/db/database.h"
#include "persons/full_statement.h"
#include "persons/statement_filter.h"

namespace {

// kRows must be at least kInvoices, since the ledger's first kInvoices rows are the invoices' own,
// and kMine at most kInvoices. Both sizes keep this: 1000000, 50000 and 5000, or 2000, 200 and 20.
const int kRows = benchSize(1000000, 2000);
const int kInvoices = benchSize(50000, 200);  // of every person; the first kMine are the person's
const int kMine = benchSize(5000, 20);
constexpr int kLines = 4;
// No seeded name of the form "شخص n" equals this one, so the filler rows can't add to the person's
// counts or balance.
const QString kPerson = QStringLiteral("مشتری نمونه");

void seed(Database& db) {
  // The fixed seed gives both engines the same ledger rows, so their times compare like with like.
  QRandomGenerator rng(17);
  // 'k' is left out because rawSelects() finds the person's invoices by that kind.
  const QStringList kinds = {QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("g"), QStringLiteral("u"),
                             QStringLiteral("h"), QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("j")};
  TestTransaction tx(db);
  // The invoices: keys 1 .. kInvoices, the person's first; 4 lines of 1,000
  // each, 1,000 in cash, a cheque of 2,000 and the rest on the account.
  auto who = [](int i) { return i < kMine ? kPerson : QStringLiteral("شخص %1").arg(i % 2000); };
  // 1095 is three years of 365 days, which keeps dateTimeOf() within 1401 to 1403. Invoice 1095
  // falls on day 0 again, at second 1095: 1401/01/01-00:18:15.
  auto when = [](int i) { return dateTimeOf(i % 1095, i % 86400); };
  insertRows(db,
             QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, joz, vahed, "
                            "anbarnum, kalacode, esm, gooroh, rowDiscount, VATVal)"),
             16, kInvoices * kLines, [&](int i, QVariantList& v) {
               // Integer division groups the lines: rows 0 to 3 belong to invoice 0 (key 1), rows
               // 4 to 7 to invoice 1 (key 2).
               const int invoice = i / kLines;
               // Two at 500 make the 1,000 of a line, and four lines the 4000 in the header below.
               v << invoice + 1 << invoice + 1 << words::invoiceSale() << QStringLiteral("کالای %1").arg(i % 300) << 2
                 << 400 << 500 << when(invoice) << 1 << QStringLiteral("عدد") << QStringLiteral("1") << i % 300 + 1
                 << who(invoice) << QStringLiteral("لوازم") << 0 << 0;
             });
  insertRows(db,
             QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, mondehfkh, "
                            "tozihat, gn, invIden, taxStatus, billType)"),
             13, kInvoices, [&](int i, QVariantList& v) {
               // The amounts have to agree across the tables: 4000 less 1000 in cash and the
               // cheque of 2000 leaves 1000, the amount of the invoice's ledger row and what the
               // balance check in main() counts on.
               v << i + 1 << words::invoiceSale() << i + 1 << who(i) << when(i) << 4000 << 1000 << 1000 << QString() << 0
                 << i + 1 << 1 << 0;
             });
  insertRows(db,
             QStringLiteral("INSERT INTO checkk (fakcode, faknum, esmcode, kind, shoomarehch, bank, tarikh, sharh, shhesab, "
                            "mablaghch, tarikhvoorod, bankhesab, status, ashkhas_table, f_ashkhas_table, kfakcode)"),
             16, kInvoices, [&](int i, QVariantList& v) {
               // The cheque is tied to its invoice by fakcode. Its faknum of 0 matches no invoice
               // key, as these start at 1.
               v << i + 1 << 0 << who(i) << words::received() << QString::number(100000 + i) << QStringLiteral("ملی")
                 << when(i).left(10) << QStringLiteral("چک فاکتور") << QString() << 2000 << when(i) << QString()
                 << words::chequeNotPassed() << words::ledgerPersons() << words::bookPersons() << 0;
             });
  // The ledger: the invoices' rows first, then rows of every kind.
  insertRows(db,
             QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st)"), 9,
             kRows, [&](int i, QVariantList& v) {
               if (i < kInvoices) {
                 v << i + 1 << words::entryInvoice() << who(i) << when(i) << QStringLiteral("فاکتور فروش %1").arg(i + 1)
                   << 1000 << -1 << QStringLiteral("o") << when(i).left(10);
                 return;
               }
               // One draw decides the kind, name, date and amount of a row.
               const quint32 r = rng.generate();
               // The remainder is taken before the cast because a quint32 can exceed what an int
               // holds; a negative day would index before the month table in dateTimeOf().
               const QString date = when(static_cast<int>(r % 1000000));
               // These keys start at twice kInvoices (100000 at full size), clear of the invoice
               // keys 1 to 50000. Amounts run from -10000.0 to 9999.9.
               v << kInvoices + i << kinds[static_cast<int>(r % kinds.size())] << QStringLiteral("شخص %1").arg(r % 2000)
                 << date << QStringLiteral("شرح ردیف %1").arg(i) << (static_cast<double>(r % 200000) - 100000) / 10 << -1
                 << QStringLiteral("o") << date.left(10);
             });
  PersonRow p;
  p.esm = kPerson;
  p.tarikh = words::defaultPersonDateTime();
  insertPerson(db, QStringLiteral("mashkhas"), p);
  tx.commit();
  // Gathers the planner's statistics over the committed rows on both engines. It runs within the
  // seeding time that openSeeded() prints, outside the benchmarks.
  db.execRaw(QStringLiteral("ANALYZE"));
}

StatementFilterChoices everyKind() {
  StatementFilterChoices c;
  c.kinds.fill(true);
  return c;
}

// Reads every value of every row.
int readAll(QSqlQuery q) {
  q.setForwardOnly(true);
  int rows = 0;
  while (q.next()) {
    // The column count comes from the result itself, so selects of different widths can share this
    // loop.
    const int n = q.record().count();
    for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(q.value(c));
    ++rows;
  }
  return rows;
}

// The raw selects of the rows the full view reads.
int rawSelects(Database& db, const SqlFilter& ledger) {
  int rows = readAll(ledger.open(db));
  // Each use of this text brings one more "?", so the person is bound once per use, in the order
  // the marks stand in the statement.
  const QString mine = QStringLiteral("(SELECT fchcode FROM ashkhas WHERE esmcode = ? AND kind = 'k')");
  const QVariantList person{kPerson};
  rows += readAll(db.query(QStringLiteral("SELECT fakcode, kind, kala, faknum, tedad, ghymat, ghymat_2, rowDiscount, VATVal, "
                                          "tarikh, mrowid FROM faktorl WHERE fakcode IN ") +
                               mine + QStringLiteral(" ORDER BY fakcode, mrowid"),
                           person));
  // The OR gives a cheque once even if both sides match, so the seed yields one row per invoice.
  rows += readAll(db.query(QStringLiteral("SELECT code, fakcode, faknum, status, bank, tarikh, shoomarehch, sharh, mablaghch, "
                                          "tarikhvoorod FROM checkk WHERE fakcode IN ") +
                               mine + QStringLiteral(" OR faknum IN ") + mine + QStringLiteral(" ORDER BY code"),
                           {kPerson, kPerson}));
  // The seed plants no rows here, so this adds nothing to the count but its time is still
  // measured.
  rows += readAll(db.query(QStringLiteral("SELECT code, fakcode, hcode, mablagh, darsad, mablaghNet, tarikhvoorod FROM bon "
                                          "WHERE fakcode IN ") +
                               mine + QStringLiteral(" OR hcode IN ") + mine,
                           {kPerson, kPerson}));
  // An invoice key has a single ledger row of kind 'k', the person's own, so this select comes
  // back empty on the seeded data.
  rows += readAll(db.query(QStringLiteral("SELECT fchcode, esmcode, mondehf, tarikh, st, sharh FROM ashkhas WHERE fchcode IN ") +
                               mine + QStringLiteral(" AND kind = 'k' AND esmcode <> ?"),
                           {kPerson, kPerson}));
  rows += readAll(db.query(QStringLiteral("SELECT fakcode, naghd, gn, tarikh FROM faktor01 WHERE fakcode IN ") + mine, person));
  rows += readAll(db.query(QStringLiteral("SELECT fakcode, mablagh, tarikh, code FROM hazineh WHERE fakcode IN ") + mine +
                               QStringLiteral(" AND kind = ?"),
                           {kPerson, words::expenseDiscount()}));
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("full_statement.db"));
  const StatementFilterChoices choices = everyKind();
  // Built once from the same choices as the full view, so both sides read the same ledger rows.
  const SqlFilter ledger = buildStatementListQuery(choices, kPerson, QStringLiteral("ashkhas"));
  StatementBook book;
  book.person = kPerson;
  // The header, then per invoice its four lines, its cheque and its cash.
  const int expectedLines = 1 + kMine * (kLines + 2);
  // Per invoice a ledger row, four lines, a cheque and a header, which holds the cash: 5000 * 7 =
  // 35000 rows. The view gives 1 + 5000 * 6 = 30001 lines.
  const int expectedRaw = kMine * (1 + kLines + 2);

  // The benchmarks keep plain pointers to these databases and run after the loop, so the vector
  // must stay filled until they finish. Its growth moves the unique_ptrs, not the databases.
  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      return QStringLiteral("%1 ledger rows and %2 invoices").arg(kRows).arg(kInvoices);
    });

    // This only registers the benchmark. The name is also the key under which the closing table
    // looks up its median.
    benchmark::RegisterBenchmark((QStringLiteral("raw_selects/") + t.label).toStdString().c_str(),
                                 [db, ledger, expectedRaw](benchmark::State& state) {
                                   for (auto _ : state)
                                     if (rawSelects(*db, ledger) != expectedRaw) state.SkipWithError("wrong row count");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((QStringLiteral("full_view/") + t.label).toStdString().c_str(),
                                 [db, choices, book, expectedLines](benchmark::State& state) {
                                   // The model outlives the iterations, so later fills reuse it.
                                   // The line count checked after the loop holds only if a fill
                                   // replaces the earlier lines.
                                   FullStatementModel model;
                                   for (auto _ : state) {
                                     model.fill(*db, book, choices, QStringLiteral("ریال"));
                                     benchmark::DoNotOptimize(model.balance());
                                   }
                                   if (model.rowCount() != expectedLines) state.SkipWithError("wrong line count");
                                   // The sum is a whole number (5,000,000 at full size), which a
                                   // double holds exactly, so a plain comparison will do.
                                   if (model.balance() != kMine * 1000.0) state.SkipWithError("wrong balance");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }

  // Declared before the reporter, which keeps a reference to it.
  QMap<QString, double> times;  // median wall time per iteration, in milliseconds
  MedianReporter reporter(times);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d ledger rows; the person's %d invoices give %d lines\n", kRows, kMine, expectedLines);
  std::printf("%-12s %15s %15s %8s\n", "engine", "raw selects ms", "full view ms", "ratio");
  for (const BenchTarget& t : targets) {
    const double raw = times.value(QStringLiteral("raw_selects/") + t.label);
    const double fill = times.value(QStringLiteral("full_view/") + t.label);
    // A benchmark that did not run, for example one left out by a filter, reads as 0; the test
    // avoids dividing by it. The goal is just printed and does not affect the exit code.
    if (raw > 0) std::printf("%-12s %15.2f %15.2f %8.2f (goal <= 2)\n", qPrintable(t.label), raw, fill, fill / raw);
  }

  // The connections close first, because PostgreSQL refuses to drop a database that is still in
  // use.
  dbs.clear();
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  // A wrong row count, line count or balance was counted by the reporter and makes the program end
  // with 1.
  return benchExitCode();
}
