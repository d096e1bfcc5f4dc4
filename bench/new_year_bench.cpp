// The new fiscal year on a year of 100,000 invoices (about 400,000 invoice
// rows, some of them the opening stock), 1,000,000 journal rows, 5,000 goods,
// 20,000 expenses and incomes and 5,000 persons with their ledger rows and
// cheques, on SQLite and, when DAFTAR_TEST_PG names a server, on PostgreSQL:
//
// - switch: the whole year switch (the closing year's stock, the renamed
//   opening-stock party, its cash, bank and totals from the profit calculator
//   and the year totals, the deactivation, the new year with its stock, cash,
//   bank and opening totals), in a transaction rolled back after each run;
// - raw: the same snapshot statements as one batch of INSERT ... SELECT and
//   UPDATE statements in one transaction, the totals as aggregate selects
//   inside the inserts, rolled back alike.
//
// Then the whole-database backup of the same books and its restore, once
// each, with the file's size.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "fiscal/database_backup.h"
#include "fiscal/new_year.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "support/test_transactions.h"

namespace {

const int kJournalRows = benchSize(1000000, 3000);
const int kInvoices = benchSize(100000, 1000);  // the first 500 are the opening stock's
const int kGoods = benchSize(5000, 100);
const int kExpenses = benchSize(20000, 200);
const int kPersons = benchSize(5000, 100);
constexpr int kBanks = 20;
const QString kNewYearName = QStringLiteral("1404");
const QString kNewYearStart = QStringLiteral("1404/01/15-10:00:00");

// Fills the books and returns the line that describes them. createFirstYear comes first, because
// rawSwitch looks up the active year and ties the closing year's rows to it.
QString seedYear(Database& db) {
  FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
  const QStringList groups = {QStringLiteral("لبنیات"), QStringLiteral("نوشیدنی"), words::goodsIncome(),
                              words::goodsServices()};
  // Goods over four groups (two of them without stock), some with VAT included.
  insertRows(db, QStringLiteral("INSERT INTO anbar (kala,tedad,ghymat,gooroh,anbarnum,vahed1,VATIncluded,VATPercent)"), 8,
             kGoods, [&](int i, QVariantList& v) {
               // No cod is given, so the table numbers the goods itself. The invoice rows below
               // refer to goods i as i + 1 and so count on numbers that start at 1 and follow the
               // insert order.
               v << QStringLiteral("کالا %1").arg(i) << i % 17 << 1000 + i << groups.at(i % 4) << QStringLiteral("1")
                 << QStringLiteral("عدد") << (i % 5 == 0 ? 1 : 0) << 9;
             });
  // Invoices of every kind, 3 to 5 rows each; the rows of the first 500 are the opening stock.
  const QStringList kinds = {words::invoiceSale(), words::invoiceSale(), words::invoicePurchase(),
                             words::invoiceSalesReturn(), words::invoicePurchaseReturn()};
  auto linesOf = [](int i) { return 3 + i % 3; };
  auto goodsOf = [](int i, int l) { return (i * 7 + l) % kGoods; };
  // personOf and kindOf must keep the same limit of 500: rawSwitch leaves the opening stock out of
  // the year's totals only where a row is a purchase and also bears the party's name.
  auto personOf = [](int i) {
    return i < 500 ? words::personOpeningStock() : QStringLiteral("شخص %1").arg(i % kPersons);
  };
  auto kindOf = [&](int i) { return i < 500 ? words::invoicePurchase() : kinds.at(i % 5); };
  // Multiplying before dividing spreads the invoices evenly over days 0 to 364: of 100,000,
  // invoice 50,000 falls on day 182.
  auto whenOf = [](int i) { return dateTimeIn1403(i * 365 / kInvoices, i % 86400); };
  // insertRows counts its rows straight through, but the invoices differ in length, so this list
  // turns a row number into invoice and line. Invoice 0 has three rows, so row 3 is {1, 0}.
  std::vector<std::pair<int, int>> lines;
  lines.reserve(kInvoices * 4);
  for (int i = 0; i < kInvoices; ++i)
    for (int l = 0; l < linesOf(i); ++l) lines.emplace_back(i, l);
  insertRows(db, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,vahed,"
                                "kalacode,esm,gooroh,rowDiscount,VATVal)"),
             14, static_cast<int>(lines.size()), [&](int r, QVariantList& v) {
               const auto [i, l] = lines[static_cast<size_t>(r)];
               const int g = goodsOf(i, l);
               const double qty = 1 + l, cost = 1000 + g, price = cost * 1.2;
               v << i + 1 << i + 1 << kindOf(i) << QStringLiteral("کالا %1").arg(g) << qty << cost << price << whenOf(i)
                 << QStringLiteral("عدد") << g + 1 << personOf(i) << groups.at(g % 4) << (l == 0 ? 100 : 0)
                 << (g % 5 == 0 ? price * 0.09 : 0);
             });
  insertRows(db, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,gn)"),
             9, kInvoices, [&](int i, QVariantList& v) {
               // One opening-stock invoice holds all its rows' headers: it is single.
               const QString person = i > 0 && i < 500 ? QStringLiteral("شخص 0") : personOf(i);
               // The header amounts are fixed and do not add up to the rows; rawSwitch takes its
               // totals from faktorl and only renames the party in this table.
               v << i + 1 << kindOf(i) << i + 1 << person << whenOf(i) << 1000 << 500 << 500 << 0;
             });
  const QStringList types = {QStringLiteral("اجاره"), QStringLiteral("حقوق"), words::expenseDiscount(),
                             words::expenseRowDiscount()};
  insertRows(db, QStringLiteral("INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar)"), 9,
             kExpenses, [&](int i, QVariantList& v) {
               v << -(i + 1) << types.at(i % 4) << 0 << 0 << 1000 + i % 777 << dateTimeIn1403(i * 365 / kExpenses, i % 86400)
                 << QStringLiteral("شرح") << 0 << (i % 3 == 0 ? words::received() : words::paid());
             });
  insertRows(db, QStringLiteral("INSERT INTO sandoogh (moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                                "code_karbar,B_darsad_other)"),
             9, kJournalRows, [](int i, QVariantList& v) {
               // No statement in rawSwitch reads these rows, but the whole-database backup carries
               // them.
               v << 0 << dateTimeIn1403(i * 365 / kJournalRows, i % 86400) << words::opAdd() << QStringLiteral("سند %1").arg(i)
                 << (i % 3 == 0 ? -1 : 1) * (1000.0 + i % 9973) << words::bookInvoice() << words::received()
                 << QStringLiteral("bench") << QString();
             });
  insertRows(db, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,gooroh)"), 4, kPersons,
             [&](int i, QVariantList& v) {
               v << 100 + i << QStringLiteral("شخص %1").arg(i) << (i % 7 - 3) * 1000.0 << groups.at(i % 2);
             });
  insertRows(db, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf)"), 6, 4 * kPersons,
             [](int i, QVariantList& v) {
               // Each person gets four ledger rows. The first kPersons rows are one opening
               // balance each, which the LIKE in rawSwitch picks out.
               v << i << QStringLiteral("k") << QStringLiteral("شخص %1").arg(i % kPersons) << dateTimeIn1403(i % 365, i)
                 << (i < kPersons ? words::openingBalanceLedgerMark() : QStringLiteral("فاكتور")) << (i % 7 - 3) * 100.0;
             });
  insertRows(db, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,mablaghch,status,"
                                "ashkhas_table)"),
             10, kPersons, [](int i, QVariantList& v) {
               // Capital cheques have an even i, so all of them are paid ones. Cheque 10 counts in
               // the closing year's totals; cheque 20 is capital too, but a transfer, which those
               // totals leave out.
               v << i << i << QStringLiteral("شخص %1").arg(i) << (i % 2 ? words::received() : words::paid())
                 << QString::number(i) << QStringLiteral("ملت") << dateTimeIn1403(i % 365, 0).left(10) << 1000 + i
                 << (i % 4 == 0 ? words::chequeTransfer() : words::chequeNotPassed())
                 << (i % 10 == 0 ? words::ledgerCapital() : words::ledgerPersons());
             });
  insertRows(db, QStringLiteral("INSERT INTO bank (Esmbank,shhesab,moojodi,initBalance)"), 4, kBanks,
             [](int i, QVariantList& v) {
               v << QStringLiteral("بانک %1").arg(i) << QString::number(i) << 100000.0 * (i + 1) << 1000.0 * i;
             });
  // An UPDATE, since the cash holders are expected to be in the fresh books already. The closing
  // year will take the 1000, the new year the 50000.
  db.exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 50000, initBalance = 1000"));
  db.execRaw(QStringLiteral("ANALYZE"));
  return QStringLiteral("%1 journal rows, %2 invoices (%3 rows), %4 goods")
      .arg(kJournalRows)
      .arg(kInvoices)
      .arg(lines.size())
      .arg(kGoods);
}

// The snapshot statements of the switch as one batch, the totals as aggregate
// selects inside their inserts.
void rawSwitch(Database& db) {
  // Read before isActive is cleared further down, because the statements up to that point write
  // under the closing year's key.
  const qint64 y = FiscalYearGuard::getActiveYearId(db).toLongLong();
  // The dates are fixed-width text, so comparing them as text follows time, and these two bounds
  // take in the whole year whatever its real dates.
  const QString start = QStringLiteral("0000/00/00-00:00:00"), end = QStringLiteral("9999/99/99-23:59:59");
  const QString opening = words::personOpeningStock(), renamed = words::personNewFiscalYear();
  const QVariantList services{words::goodsServices(), words::goodsIncome()};
  // This has to run before the renaming below, because it finds the opening stock by the party's
  // old name. The CAST gives the parameter a type: PostgreSQL would take a bare one in a select
  // list as text.
  db.exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) "
                         "SELECT CAST(? AS INTEGER), kalacode, tedad, ghymat FROM faktorl WHERE esm = ? "
                         "UNION ALL SELECT CAST(? AS INTEGER), kalacode, tedad, ghymat FROM bfaktorl WHERE esm = ?"),
          {y, opening, y, opening});
  for (const char* t : {"faktorl", "bfaktorl"})
    db.exec(planted, QStringLiteral("UPDATE %1 SET esm = ? WHERE esm = ?").arg(QLatin1String(t)), {renamed, opening});
  for (const char* t : {"faktor01", "bfaktor01"})
    db.exec(planted, QStringLiteral("UPDATE %1 SET esmcode = ? WHERE esmcode = ?").arg(QLatin1String(t)), {renamed, opening});
  // The closing year y gets initBalance, here and for the banks; the new year n gets sanMj and
  // moojodi further down.
  db.exec(planted, QStringLiteral("INSERT INTO NYCashHolders (yearId, holderId, amount) "
                         "SELECT CAST(? AS INTEGER), akey, initBalance FROM asandooghs"),
          {y});
  db.exec(planted, QStringLiteral("INSERT INTO NYBanks (yearId, bankId, amount) SELECT CAST(? AS INTEGER), code, initBalance FROM bank"),
          {y});
  // The year's invoice rows in one pass: per kind, goods, services and VAT.
  const QString amount = QStringLiteral("((CASE WHEN kind = ? THEN ghymat ELSE ghymat_2 END) * tedad - rowDiscount)");
  // columns and values grow side by side: each ? needs its value at the same place, and the
  // columns must come in the order of the insert list below. Every use of amount brings a ? of its
  // own for the sales return, which counts at ghymat: 2 pieces at 1010 and 1212 give 2020 there
  // and 2424 in the other kinds, before rowDiscount.
  QStringList columns;
  QVariantList values{y};
  for (const QString& kind : {words::invoiceSale(), words::invoiceSalesReturn(), words::invoicePurchase(),
                              words::invoicePurchaseReturn()}) {
    // COALESCE makes a row without a group count as goods. On a NULL group, NOT IN would yield
    // NULL and the row would drop out of both sums.
    columns << QStringLiteral("sum(CASE WHEN kind = ? AND COALESCE(gooroh, '') NOT IN (?, ?) THEN %1 ELSE 0 END)").arg(amount)
            << QStringLiteral("sum(CASE WHEN kind = ? AND gooroh IN (?, ?) THEN %1 ELSE 0 END)").arg(amount)
            << QStringLiteral("sum(CASE WHEN kind = ? THEN VATVal ELSE 0 END)");
    values << kind << services << words::invoiceSalesReturn() << kind << services << words::invoiceSalesReturn() << kind;
  }
  for (const QString& pardar : {words::paid(), words::received()}) {
    // Paid comes before received to match expense and income in the insert list. The subselect
    // does not refer to faktorl, so it can stand beside the sums without a GROUP BY.
    columns << QStringLiteral("(SELECT sum(mablagh) FROM hazineh WHERE pardar = ? AND tarikh >= ? AND tarikh < ?)");
    values << pardar << start << end;
  }
  // The cheques and balances the year started with.
  for (const QString& kind : {words::received(), words::paid()}) {
    columns << QStringLiteral("(SELECT sum(mablaghch) FROM checkk WHERE ashkhas_table = ? AND status <> ? AND kind = ?)");
    values << words::ledgerCapital() << words::chequeTransfer() << kind;
  }
  for (const QString& sign : {QStringLiteral(">"), QStringLiteral("<")}) {
    columns << QStringLiteral("(SELECT sum(mondehf) FROM ashkhas WHERE mondehf %1 0 AND sharh %2)").arg(sign, db.dialect().like());
    values << likePattern(words::openingBalanceLedgerMark());
  }
  // The opening stock was renamed above, so its rows now carry the new name; excluding both names
  // keeps it from counting as a purchase of the year. The COALESCE in the condition keeps
  // purchases that have no name.
  values << start << end << words::invoicePurchase() << opening << renamed;
  // Without a GROUP BY the select yields exactly one row, even when no invoice row matches; the
  // sums over faktorl are then NULL.
  db.exec(planted, QStringLiteral("INSERT INTO NYOldTotals (yearId, sell, sell_khadamat, get_vat, retSell, retSell_khadamat, "
                         "get_muni, buy, buy_khadamat, give_vat, retBuy, retBuy_khadamat, give_muni, expense, income, "
                         "checkIn_init, checkOut_init, debit_init, credit_init) "
                         "SELECT CAST(? AS INTEGER), ") +
              columns.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM faktorl WHERE tarikh >= ? AND tarikh < ? AND NOT (kind = ? AND COALESCE(esm, '') IN (?, ?))"),
          values);
  // The old year is switched off before the new one goes in as active, so the two are not active
  // side by side. The key n returned next ties the remaining inserts to the new year.
  db.exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0 WHERE isActive = 1"));
  const qint64 n = db.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO NYYearInfo (yearName, startDate, isActive) VALUES (?, ?, 1)"),
      {kNewYearName, kNewYearStart}, QStringLiteral("aKey"));
  // Stock enters at its price without VAT: goods at 1005 with 9 percent included count as 1005 /
  // 1.09, about 922.02. Dividing by 100.0 avoids whole-number division, which would turn 9 / 100
  // into zero.
  db.exec(planted, QStringLiteral("INSERT INTO NYInvenVal (yearId, kalaId, theCount, avgBuyPrice) "
                         "SELECT CAST(? AS INTEGER), cod, tedad, CASE WHEN VATIncluded = 1 "
                         "THEN ghymat / (1 + COALESCE(VATPercent, 0) / 100.0) ELSE ghymat END "
                         "FROM anbar WHERE COALESCE(gooroh, '') NOT IN (?, ?)"),
          QVariantList{n} + services);
  db.exec(planted, QStringLiteral("INSERT INTO NYCashHolders (yearId, holderId, amount) SELECT CAST(? AS INTEGER), akey, sanMj "
                         "FROM asandooghs"),
          {n});
  db.exec(planted, QStringLiteral("INSERT INTO NYBanks (yearId, bankId, amount) SELECT CAST(? AS INTEGER), code, moojodi FROM bank"),
          {n});
  // Only the opening columns are named, so the others keep their defaults. The creditors' sum is
  // negated and stored as a positive amount: balances of -3000 and -1000 give 4000.
  db.exec(planted, QStringLiteral("INSERT INTO NYOldTotals (yearId, checkIn_init, checkOut_init, debit_init, credit_init) "
                         "SELECT CAST(? AS INTEGER), "
                         "(SELECT sum(mablaghch) FROM checkk WHERE status = ? AND kind = ?), "
                         "(SELECT sum(mablaghch) FROM checkk WHERE status = ? AND kind = ?), "
                         "(SELECT sum(mondeh) FROM mashkhas WHERE mondeh > 0), "
                         "(SELECT -sum(mondeh) FROM mashkhas WHERE mondeh < 0)"),
          {n, words::chequeNotPassed(), words::received(), words::chequeNotPassed(), words::paid()});
}

QMap<QString, double> g_newYearMs;

// Opening the transaction and rolling it back lie inside the timed loop, for raw and switch alike.
// Real time is measured because this process's CPU time would miss the work of the PostgreSQL
// server. The added "min" statistic over the three repetitions feeds the "least" column in main.
void registerRolledBack(const QString& name, Database* db, std::function<void()> work) {
  benchmark::RegisterBenchmark(name.toStdString().c_str(),
                               [db, work](benchmark::State& state) {
                                 for (auto _ : state) {
                                   TestTransaction tx(*db);
                                   work();
                                 }  // rolled back: every run starts from the same books
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3)
      ->Repetitions(3)
      ->ComputeStatistics("min", minimumOf);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  // The restore's safety copy goes to the data folder.
  setDataFolder(dir.path());
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("newyear.db"));
  std::vector<std::unique_ptr<Database>> dbs;
  QList<Database*> opened;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, seedYear);
    opened << db;
    registerRolledBack(QStringLiteral("raw/") + t.label, db, [db] { rawSwitch(*db); });
    registerRolledBack(QStringLiteral("switch/") + t.label, db,
                       [db] { benchmark::DoNotOptimize(switchFiscalYear(*db, kNewYearName, kNewYearStart)); });
  }

  MedianReporter reporter(g_newYearMs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-12s %10s %10s %8s %8s\n", "engine", "raw ms", "switch ms", "ratio", "least");
  for (const BenchTarget& t : targets) {
    // value() gives 0 for a benchmark that did not run, for instance one left out by a filter
    // flag, so the ratios below are guarded. Raw 200 ms and switch 700 ms print 3.50 and the mark;
    // 600 ms gives exactly 3 and no mark.
    const double raw = g_newYearMs.value(QStringLiteral("raw/") + t.label);
    const double sw = g_newYearMs.value(QStringLiteral("switch/") + t.label);
    const double rawLeast = g_newYearMs.value(QStringLiteral("min:raw/") + t.label);
    const double swLeast = g_newYearMs.value(QStringLiteral("min:switch/") + t.label);
    std::printf("%-12s %10.1f %10.1f %8.2f %8.2f%s\n", qPrintable(t.label), raw, sw, raw > 0 ? sw / raw : 0,
                rawLeast > 0 ? swLeast / rawLeast : 0, raw > 0 && sw / raw > 3 ? "  above the goal" : "");
  }

  // Output to a pipe is buffered, so the table is pushed out before the slower backup begins.
  std::fflush(stdout);

  // The backup and the restore of the same books, once each.
  std::printf("\n%-12s %10s %10s %10s\n", "engine", "backup s", "MB", "restore s");
  for (int i = 0; i < targets.size(); ++i) {
    Database& db = *opened[i];
    const QString file = dir.filePath(QStringLiteral("books_") + targets[i].label + backupExtension(db));
    QElapsedTimer timer;
    timer.start();
    makeDatabaseBackup(db)->saveTo(file);
    const double saved = timer.elapsed() / 1000.0;
    timer.restart();
    // The file goes back into the same database it was saved from, and only after the timed runs,
    // which all need the seeded books.
    makeDatabaseBackup(db)->loadFrom(file);
    const double restored = timer.elapsed() / 1000.0;
    std::printf("%-12s %10.1f %10.1f %10.1f\n", qPrintable(targets[i].label), saved,
                QFileInfo(file).size() / 1e6, restored);
    std::fflush(stdout);
  }

  // From here on the pointers in opened are dead. The connections must be closed before the
  // databases can be dropped.
  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
