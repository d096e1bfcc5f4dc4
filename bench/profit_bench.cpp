// The profit reports on one fiscal year of 1,000,000 journal rows, 100,000
// invoices (about 400,000 invoice rows) and 20,000 expenses and incomes, on
// SQLite and, when DAFTAR_TEST_PG names a server, on PostgreSQL:
//
// - profit_loss: the whole profit-and-loss computation of the active year
//   (the calculator and the twelve year totals), beside the raw aggregate
//   selects it needs run as one batch (one grouped select per table);
// - monthly_net: the net monthly profit over the year's 12 months, beside the
//   raw monthly sums (one select grouped by month per table).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "reports/monthly_reports.h"
#include "reports/profit_calc.h"

namespace {

const int kJournalRows = benchSize(1000000, 3000);
const int kInvoices = benchSize(100000, 1000);
const int kExpenses = benchSize(20000, 200);
const int kGoods = benchSize(2000, 100);
const int kPersons = benchSize(5000, 100);
const QString kYearStart = QStringLiteral("1403/01/01-00:00:00");
// Sorts after any real date of a four-digit year when compared as text, so the raw selects take in
// all rows from the year's start on.
const QString kYearEnd = QStringLiteral("9999/99/99-23:59:59");

// Goods over four groups (one of them services), some with VAT included.
void seedGoods(Database& db, const QStringList& groups) {
  // Quantities run from -2 to 14 in turns of 17, so three goods in 17 have none or less and fall
  // out of the select that asks for tedad > 0. The rows of seedInvoices() repeat these names,
  // prices, groups and VAT marks by the same formulas of the index.
  insertRows(db, QStringLiteral("INSERT INTO anbar (kala,tedad,ghymat,gooroh,anbarnum,vahed1,VATIncluded,VATPercent)"), 8,
             kGoods, [&](int i, QVariantList& v) {
               v << QStringLiteral("کالا %1").arg(i) << (i % 17) - 2 << 1000 + i << groups.at(i % 4) << QStringLiteral("1")
                 << QStringLiteral("عدد") << (i % 5 == 0 ? 1 : 0) << 9;
             });
}

// Invoices of every kind over the year, 3 to 5 rows each (about 4 a document),
// one of them the opening stock; the headers carry the rows' totals.
void seedInvoices(Database& db, const QStringList& groups) {
  const QStringList kinds = {words::invoiceSale(), words::invoiceSale(), words::invoicePurchase(),
                             words::invoiceSalesReturn(), words::invoicePurchaseReturn()};
  auto kindOf = [&](int i) { return kinds.at(i % 5); };
  // 1403 is a leap year of 366 days, so the day index grows with i from 0 to 365; the second
  // argument stays below the 86,400 seconds of a day.
  auto whenOf = [](int i) { return dateTimeIn1403(i * 366 / kInvoices, i % 86400); };
  auto personOf = [](int i) {
    // The opening stock is a single invoice, number 7 counted from 0: goods 49 to 52 in quantities
    // 1 to 4, which makes sum(tedad * ghymat) 10,510.
    return i == 7 ? words::personOpeningStock() : QStringLiteral("شخص %1").arg(i % kPersons);
  };
  auto linesOf = [](int i) { return 3 + i % 3; };
  auto goodsOf = [](int i, int l) { return (i * 7 + l) % kGoods; };
  // Row r of the rows table: its invoice and its line, in invoice order.
  std::vector<std::pair<int, int>> lines;
  // The rows are filled by a single index, but invoices differ in length, so the pairs are laid
  // out beforehand: rows 0 to 2 are invoice 0, rows 3 to 6 invoice 1, rows 7 to 11 invoice 2.
  lines.reserve(kInvoices * 4);
  for (int i = 0; i < kInvoices; ++i)
    for (int l = 0; l < linesOf(i); ++l) lines.emplace_back(i, l);
  insertRows(db, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,vahed,"
                                "kalacode,esm,gooroh,rowDiscount,VATVal)"),
             14, static_cast<int>(lines.size()), [&](int r, QVariantList& v) {
               const auto [i, l] = lines[static_cast<size_t>(r)];
               const int g = goodsOf(i, l);
               // The first line has quantity 1, the next 2, and so on; the price is the cost plus
               // 20%. The header insert below repeats this arithmetic.
               const double qty = 1 + l, cost = 1000 + g, price = cost * 1.2;
               // Invoice codes are i + 1, the same as in faktor01. Only the first line has a
               // discount, and VAT is given to goods whose index divides by 5, as in seedGoods().
               v << i + 1 << i + 1 << kindOf(i) << QStringLiteral("کالا %1").arg(g) << qty << cost << price << whenOf(i)
                 << QStringLiteral("عدد") << g + 1 << personOf(i) << groups.at(g % 4) << (l == 0 ? 100 : 0)
                 << (g % 5 == 0 ? price * 0.09 : 0);
             });
  insertRows(db, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,gn)"),
             9, kInvoices, [&](int i, QVariantList& v) {
               double total = 0;
               // Recomputed from the line formulas, without discount or VAT. Invoice 0 has goods 0
               // to 2: (1,000 + 2,002 + 3,006) * 1.2 = 7,209.6, of which half goes to naghd and
               // half to mondehfkh.
               for (int l = 0; l < linesOf(i); ++l) total += (1 + l) * (1000 + goodsOf(i, l)) * 1.2;
               v << i + 1 << kindOf(i) << i + 1 << personOf(i) << whenOf(i) << total << total / 2 << total / 2 << 0;
             });
}

// Expenses and incomes of four types (two of them discounts), a third received.
void seedExpenses(Database& db) {
  const QStringList types = {QStringLiteral("اجاره"), QStringLiteral("حقوق"), words::expenseDiscount(),
                             words::expenseRowDiscount()};
  insertRows(db, QStringLiteral("INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar)"), 9,
             kExpenses, [&](int i, QVariantList& v) {
               // The negative codes are unique. Types turn by 4 and directions by 3, which share
               // no factor, so each of the 12 pairings comes up for the select grouped by both.
               v << -(i + 1) << types.at(i % 4) << 0 << 0 << 1000 + i % 777 << dateTimeIn1403(i * 366 / kExpenses, i % 86400)
                 << QStringLiteral("شرح") << 0 << (i % 3 == 0 ? words::received() : words::paid());
             });
}

// Journal rows spread evenly over the year, a third of them credits.
void seedJournal(Database& db) {
  insertRows(db, QStringLiteral("INSERT INTO sandoogh (moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                                "code_karbar,B_darsad_other)"),
             9, kJournalRows, [](int i, QVariantList& v) {
               // i * 366 is worked out in int: at a million rows it reaches 366 million, and past
               // about 5.8 million rows it would overflow. Amounts run from 1,000 to 10,972,
               // negative for every third row.
               v << 0 << dateTimeIn1403(i * 366 / kJournalRows, i % 86400) << words::opAdd() << QStringLiteral("سند %1").arg(i)
                 << (i % 3 == 0 ? -1 : 1) * (1000.0 + i % 9973) << words::bookInvoice() << words::received()
                 << QStringLiteral("bench") << QString();
             });
}

// Persons with their opening balances in the ledger, and cheques of two
// statuses, some of them against capital.
void seedPersonsAndCheques(Database& db, const QStringList& groups) {
  insertRows(db, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,gooroh)"), 4, kPersons,
             [&](int i, QVariantList& v) {
               v << 100 + i << QStringLiteral("شخص %1").arg(i) << (i % 7 - 3) * 1000.0 << groups.at(i % 3);
             });
  // Four rows a person: the first round through the persons bears the opening mark, which the raw
  // select finds by LIKE, and the other three are ordinary entries.
  insertRows(db, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf)"), 6, 4 * kPersons,
             [](int i, QVariantList& v) {
               v << i << QStringLiteral("k") << QStringLiteral("شخص %1").arg(i % kPersons) << dateTimeIn1403(i % 366, i)
                 << (i < kPersons ? words::openingBalanceLedgerMark() : QStringLiteral("فاكتور")) << (i % 7 - 3) * 100.0;
             });
  // One cheque a person. Transfers (i % 4) and capital cheques (i % 10) fall on even indexes, so
  // all of these are of the paid kind; the received ones are all not passed and in the persons'
  // ledger.
  insertRows(db, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,mablaghch,status,"
                                "ashkhas_table)"),
             10, kPersons, [](int i, QVariantList& v) {
               v << i << i << QStringLiteral("شخص %1").arg(i) << (i % 2 ? words::received() : words::paid())
                 << QString::number(i) << QStringLiteral("ملت") << dateTimeIn1403(i % 366, 0).left(10) << 1000 + i
                 << (i % 4 == 0 ? words::chequeTransfer() : words::chequeNotPassed())
                 << (i % 10 == 0 ? words::ledgerCapital() : words::ledgerPersons());
             });
}

// The year comes first, and ANALYZE last, when all rows are in, so that the planner works from
// them. The text returned describes the seeded data.
QString seed(Database& db) {
  FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
  const QStringList groups = {QStringLiteral("لبنیات"), QStringLiteral("نوشیدنی"), QStringLiteral("شوینده"),
                              words::goodsServices()};
  seedGoods(db, groups);
  seedInvoices(db, groups);
  seedExpenses(db);
  seedJournal(db);
  seedPersonsAndCheques(db, groups);
  db.execRaw(QStringLiteral("ANALYZE"));
  return QStringLiteral("%1 journal rows, %2 invoices, %3 expenses").arg(kJournalRows).arg(kInvoices).arg(kExpenses);
}

// The raw aggregate selects of the profit-and-loss statement, one grouped
// select per table, read value by value.
void rawProfitLoss(Database& db) {
  const QString y = FiscalYearGuard::getActiveYearId(db);
  const QVariantList services{words::goodsServices(), words::goodsIncome()};
  // Fetching the rows is part of the measured work, since SQLite computes results as they are
  // stepped through. Each value is marked as used, so the compiler can't drop the reads.
  auto read = [](QSqlQuery q) {
    while (q.next())
      for (int c = 0; c < q.record().count(); ++c) benchmark::DoNotOptimize(q.value(c));
  };
  // GROUP BY 1, 2 names the columns by position; writing the CASE out again would need its two
  // values bound a second time. The values go in the order of the marks: groups first, then the
  // dates.
  read(db.query(QStringLiteral("SELECT kind, CASE WHEN gooroh IN (?, ?) THEN 1 ELSE 0 END, "
                               "sum(ghymat_2 * tedad - rowDiscount), sum(ghymat * tedad - rowDiscount), sum(VATVal) "
                               "FROM faktorl WHERE tarikh >= ? AND tarikh < ? GROUP BY 1, 2"),
                services + QVariantList{kYearStart, kYearEnd}));
  read(db.query(QStringLiteral("SELECT sum(tedad * ghymat) FROM faktorl WHERE esm = ?"), {words::personOpeningStock()}));
  read(db.query(QStringLiteral("SELECT sum(tedad * ghymat) FROM bfaktorl WHERE esm = ?"), {words::personOpeningStock()}));
  read(db.query(QStringLiteral("SELECT sum(theCount * avgBuyPrice) FROM NYInvenVal WHERE yearId = ?"), {y.toLongLong()}));
  // The last sum divides the VAT out of the price: 109 at 9% gives 100. The 100.0 forces real
  // division, as 9 / 100 in integers is 0. Both sums come back for each value of VATIncluded.
  read(db.query(QStringLiteral("SELECT VATIncluded, sum(tedad * ghymat), sum(tedad * (ghymat / (1 + VATPercent / 100.0))) "
                               "FROM anbar WHERE tedad > 0 AND gooroh NOT IN (?, ?) GROUP BY VATIncluded"),
                services));
  for (const char* t : {"hazineh", "bhazineh"})
    read(db.query(QStringLiteral("SELECT pardar, kind, sum(mablagh) FROM %1 WHERE tarikh >= ? AND tarikh < ? "
                                 "GROUP BY pardar, kind")
                      .arg(QLatin1String(t)),
                  {kYearStart, kYearEnd}));
  read(db.query(QStringLiteral("SELECT sum(initBalance), sum(moojodi) FROM bank")));
  read(db.query(QStringLiteral("SELECT sum(initBalance), sum(sanMj) FROM asandooghs")));
  read(db.query(QStringLiteral("SELECT kind, status, ashkhas_table, sum(mablaghch) FROM checkk GROUP BY kind, status, "
                               "ashkhas_table")));
  // Positive and negative amounts are summed apart, since one plain sum would offset them: 300 and
  // -200 stay two figures and don't become 100.
  for (const char* t : {"ashkhas", "bashkhas"})
    read(db.query(QStringLiteral("SELECT sum(CASE WHEN mondehf > 0 THEN mondehf ELSE 0 END), "
                                 "sum(CASE WHEN mondehf < 0 THEN mondehf ELSE 0 END) FROM %1 WHERE sharh %2")
                      .arg(QLatin1String(t), db.dialect().like()),
                  {likePattern(words::openingBalanceLedgerMark())}));
  read(db.query(QStringLiteral("SELECT sum(CASE WHEN mondeh > 0 THEN mondeh ELSE 0 END), "
                               "sum(CASE WHEN mondeh < 0 THEN mondeh ELSE 0 END) FROM mashkhas")));
  read(db.query(QStringLiteral("SELECT yearId, count(*) FROM NYOldTotals GROUP BY yearId")));
}

// The raw monthly sums of the net profit, one select grouped by month per table.
void rawMonthly(Database& db) {
  const Dialect& d = db.dialect();
  auto read = [](QSqlQuery q) {
    while (q.next())
      for (int c = 0; c < q.record().count(); ++c) benchmark::DoNotOptimize(q.value(c));
  };
  const QString from = QStringLiteral("1403/01/01-00:00:00"), to = QStringLiteral("1404/01/01-00:00:00");
  // Seven characters of the date are the year and month, as in 1403/02; arg() puts the same
  // expression in both places of %1, which the grouping needs.
  read(db.query(QStringLiteral("SELECT %1, sum((ghymat_2 - ghymat) * tedad) FROM faktorl WHERE tarikh >= ? AND "
                               "tarikh < ? AND kala <> ? GROUP BY %1")
                    .arg(d.left(QStringLiteral("tarikh"), 7)),
                {from, to, words::articleVat()}));
  // The bounds are cut to the bare day. A ten-character date sorts before the same date with a
  // time after it, so with the full stamp such rows of 1403/01/01 would be missed.
  read(db.query(QStringLiteral("SELECT %1, sum((ghymat2 - ghymat) * tedad) FROM VTranskala WHERE tarikhv >= ? AND "
                               "tarikhv < ? GROUP BY %1")
                    .arg(d.left(QStringLiteral("tarikhv"), 7)),
                {from.left(10), to.left(10)}));
  read(db.query(QStringLiteral("SELECT %1, pardar, sum(mablagh) FROM hazineh WHERE tarikh >= ? AND tarikh < ? "
                               "GROUP BY %1, pardar")
                    .arg(d.left(QStringLiteral("tarikh"), 7)),
                {from, to}));
  read(db.query(QStringLiteral("SELECT %1, sum(ghymat * tedad) FROM AMasraf WHERE Tarikh >= ? AND Tarikh < ? GROUP BY %1")
                    .arg(d.left(QStringLiteral("Tarikh"), 7)),
                {from.left(10), to.left(10)}));
}

QMap<QString, double> g_ms;

// Registers the two sides of one measure under names that start with raw_ or report_ and end in
// the label. main builds the same strings to look the times up, so the two places must change
// together.
void registerPair(const QString& measure, const QString& label, std::function<void()> raw,
                  std::function<void()> report) {
  for (const auto& [name, work] : {std::pair{QStringLiteral("raw_"), raw}, std::pair{QStringLiteral("report_"), report}}) {
    // A structured binding can't be captured by a lambda in C++17, so the function is copied to a
    // variable first.
    const std::function<void()> run = work;
    // Wall time is measured because the PostgreSQL server works in another process, whose effort
    // the CPU time of this one leaves out.
    benchmark::RegisterBenchmark((name + measure + QLatin1Char('/') + label).toStdString().c_str(),
                                 [run](benchmark::State& state) {
                                   for (auto _ : state) run();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", minimumOf);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("profit.db"));

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, seed);
    const QString year = FiscalYearGuard::getActiveYearId(*db);
    registerPair(QStringLiteral("profit_loss"), t.label, [db] { rawProfitLoss(*db); },
                 [db, year] {
                   // A new calculator for each run carries nothing over from the last. Reading the
                   // year's dates is inside the timed work, and calculate() comes before
                   // getProfit() asks for the result.
                   ProfitCalculator c(*db, FiscalYearGuard::getStartDate(*db, year), FiscalYearGuard::getEndDate(*db, year), year);
                   c.calculate();
                   benchmark::DoNotOptimize(c.getProfit());
                   benchmark::DoNotOptimize(yearBalances(*db, year));
                 });
    // The months are worked out once, outside the timed work; 30 is the last day of month 12 in
    // this leap year.
    const QStringList months = reportMonths(ReportRange{true, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30")},
                                            QString());
    registerPair(QStringLiteral("monthly_net"), t.label, [db] { rawMonthly(*db); },
                 [db, months] { benchmark::DoNotOptimize(monthlyProfitReport(*db, QString(), true, months).total); });
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d journal rows, %d invoices, %d expenses\n", kJournalRows, kInvoices, kExpenses);
  std::printf("%-12s %-12s %10s %10s %8s %8s\n", "engine", "measure", "raw ms", "report ms", "ratio", "least");
  for (const BenchTarget& t : targets)
    for (const QString& m : {QStringLiteral("profit_loss"), QStringLiteral("monthly_net")}) {
      // A name without a result reads as 0, which the ratios below check for before dividing.
      const double raw = g_ms.value(QStringLiteral("raw_") + m + QLatin1Char('/') + t.label);
      const double report = g_ms.value(QStringLiteral("report_") + m + QLatin1Char('/') + t.label);
      const double rawLeast = g_ms.value(QStringLiteral("min:raw_") + m + QLatin1Char('/') + t.label);
      const double reportLeast = g_ms.value(QStringLiteral("min:report_") + m + QLatin1Char('/') + t.label);
      // The flag looks at the median ratio alone: 40 ms raw and 70 ms report give 1.75, above 1.5.
      // The ratio of the least times is printed but not judged.
      std::printf("%-12s %-12s %10.2f %10.2f %8.2f %8.2f%s\n", qPrintable(t.label), qPrintable(m), raw, report,
                  raw > 0 ? report / raw : 0, rawLeast > 0 ? reportLeast / rawLeast : 0,
                  raw > 0 && report / raw > 1.5 ? "  above the goal" : "");
    }

  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
