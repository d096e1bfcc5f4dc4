// The marketer reports on 100,000 invoice headers with three rows each over
// three years, a marketer's commission on every third invoice (five
// marketers in turn), on SQLite and, when DAFTAR_TEST_PG names a server, on
// PostgreSQL: the invoice report and the goods report of one marketer over
// one year, filled with their sums, each beside the raw select of the same
// rows read value by value.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/marketer_reports.h"
#include "support/test_transactions.h"

namespace {

const int kInvoices = benchSize(100000, 1500);
constexpr int kRowsPerInvoice = 3;
constexpr int kMarketers = 5;
// kInvoices must be a multiple of this, because seed writes only full batches: 100,000 invoices
// make 200 of them. The row insert binds 500 * 3 * 17 = 25,500 values, and a PostgreSQL statement
// takes 65,535 at most.
constexpr int kBatch = 500;
constexpr qint64 kFirstMarketer = 5001;

// Headers in date order with their rows, as the invoice list's benchmark
// writes them; every third invoice has a marketer, its rows their wages.
void seed(Database& db) {
  using namespace words;
  // Five of the eight are sales. Eight shares no factor with the 3 and the 5 that hand out the
  // marketers, so each marketer gets invoices of every kind.
  const QStringList kinds = {invoiceSale(), invoiceSale(),        invoicePurchase(), invoiceSale(),
                             invoiceSale(), invoiceSalesReturn(), invoiceTemporary(), invoiceSale()};
  // 100,000 invoices give 92 a day. In steps of 900 seconds the last one of a day comes at 91 *
  // 900 = 81,900, still inside the day's 86,400.
  const int perDay = kInvoices / (3 * 365) + 1;
  const QString headers = multiRowInsert(
      QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,"
                     "taxStatus,billType)"),
      12, kBatch);
  const QString rows = multiRowInsert(
      QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,"
                     "kalacode,esm,gooroh,rowDiscount,rowWage,rowWagePercent)"),
      17, kBatch * kRowsPerInvoice);
  // One transaction holds the whole seed, so the batches are not committed one by one, and leaving
  // before the commit at the end keeps nothing.
  TestTransaction tx(db);
  for (int m = 0; m < kMarketers; ++m)
    db.exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,gooroh) VALUES (?,?,0,'g')"),
            {kFirstMarketer + m, QStringLiteral("بازاریاب %1").arg(m + 1)});
  QVariantList h;
  QVariantList r;
  QVariantList marketers;
  int marketerRows = 0;
  for (int i = 1; i <= kInvoices; ++i) {
    const QString kind = kinds.at(i % kinds.size());
    const QString date = dateTimeOf((i - 1) / perDay, ((i - 1) % perDay) * 900);
    const QString person = QStringLiteral("مشتری %1").arg(i % 997);
    const bool withMarketer = i % 3 == 0;
    double total = 0;
    double wage = 0;
    for (int k = 0; k < kRowsPerInvoice; ++k) {
      // Invoice 3, row 0: goods 21, quantity 4, buy 1210, sale 1512.5, amount 6050 and wage 302.5.
      // Over its three rows the total comes to 16262.5 and the wage to 813.125, again 5 percent.
      const int goods = (i * 7 + k * 13) % 200;
      const double quantity = 1 + (i + k) % 5;
      const double buy = 1000 + goods * 10;
      const double sale = buy * 1.25;
      const double amount = quantity * sale;
      const double rowWage = withMarketer ? amount * 0.05 : 0;
      total += amount;
      wage += rowWage;
      // The values must follow the 17 columns named in the insert. The kalacode is goods + 1, so
      // the codes run from 1 to 200.
      r << i << i << kind << QStringLiteral("کالای %1").arg(goods) << quantity << buy << sale << date << 1
        << QStringLiteral("عدد") << QStringLiteral("1") << goods + 1 << person << QStringLiteral("لوازم") << 0
        << rowWage << (withMarketer ? 5 : 0);
    }
    h << i << kind << i << person << date << total << total / 2 << total / 2 << QStringLiteral("فاکتور %1").arg(i) << 0
      << 1 << 0;
    if (withMarketer) {
      // The marketer moves on with i / 3: invoice 3 goes to 5002, invoice 15 to 5001. A sales
      // return has its wage negated here, while its rows in faktorl keep a positive rowWage.
      marketers << i << kFirstMarketer + (i / 3) % kMarketers << (kind == invoiceSalesReturn() ? -wage : wage) << 5 << 2;
      ++marketerRows;
    }
    if (i % kBatch == 0) {
      db.exec(planted, headers, h);
      db.exec(planted, rows, r);
      // Of 500 invoices in a row, 166 or 167 have a marketer, so this statement is built anew for
      // each batch with the exact row count, while the header and row inserts reuse one text.
      const QString marketerInsert =
          QStringLiteral("INSERT INTO M_Invoice_Marketer (invoiceId,marketerId,wageAmount,wagePercent,calcKind)");
      db.exec(planted, multiRowInsert(marketerInsert, 5, marketerRows), marketers);
      h.clear();
      r.clear();
      marketers.clear();
      marketerRows = 0;
    }
  }
  tx.commit();
}

QMap<QString, double> g_ms;  // median wall time per iteration, in milliseconds

MarketerReportChoices oneMarketerOneYear() {
  MarketerReportChoices c;
  // This is code 5002, which seed names with the marketerName given below; the two have to stay in
  // step.
  c.marketerId = kFirstMarketer + 1;
  c.marketerName = QStringLiteral("بازاریاب 2");
  c.fromDate = QStringLiteral("1402/01/01");
  c.toDate = QStringLiteral("1402/12/29");
  c.hideTemporary = true;
  return c;
}

const QStringList kMeasures = {QStringLiteral("invoices_year"), QStringLiteral("goods_year")};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Session::instance().logIn(sessiontext::administrator(), fullRights());

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("marketers.db"));
  const MarketerReportChoices c = oneMarketerOneYear();

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seed(db);
      // PostgreSQL has no planner statistics on freshly filled tables until they are analyzed or
      // autovacuum gets to them.
      if (!db.isSQLite())
        for (const char* table : {"faktor01", "faktorl", "M_Invoice_Marketer", "mashkhas"})
          db.execRaw(QStringLiteral("ANALYZE ") + QLatin1String(table));
      return QStringLiteral("%1 invoices with %2 rows, a marketer on every third")
          .arg(kInvoices)
          .arg(kInvoices * kRowsPerInvoice);
    });
    // Both selects are built once, outside the timed work, from the same choices that the fills
    // get. The models start from the choices in each run.
    const SqlFilter invoices = marketerInvoiceSelect(c);
    const SqlFilter goods = marketerGoodsSelect(c);
    registerRawSelect(db, QStringLiteral("raw_") + kMeasures[0] + QLatin1Char('/') + t.label, invoices.sql(),
                      invoices.values(), kMarketerInvoiceColumnCount);
    // The invoice select has a shared constant for its column count; here the 25 is written out
    // and has to change together with the select list of marketerGoodsSelect.
    registerRawSelect(db, QStringLiteral("raw_") + kMeasures[1] + QLatin1Char('/') + t.label, goods.sql(),
                      goods.values(), 25);
    registerFill<MarketerInvoiceModel>(QStringLiteral("fill_") + kMeasures[0] + QLatin1Char('/') + t.label,
                                       [db, c](MarketerInvoiceModel& model) {
                                         model.fill(*db, c);
                                         benchmark::DoNotOptimize(model.wageSum() + model.amountSum());
                                         return model.rowCount();
                                       });
    registerFill<MarketerGoodsModel>(QStringLiteral("fill_") + kMeasures[1] + QLatin1Char('/') + t.label,
                                     [db, c](MarketerGoodsModel& model) {
                                       model.fill(*db, c);
                                       benchmark::DoNotOptimize(model.wageSum() + model.invoiceWageSum() +
                                                                model.amountSum());
                                       return model.rowCount();
                                     });
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d invoices, %d rows; one marketer of %d over %s to %s\n", kInvoices, kInvoices * kRowsPerInvoice,
              kMarketers, qPrintable(c.fromDate), qPrintable(c.toDate));
  printFillTable(targets, kMeasures, g_ms, 2.0);

  // The connections close before the drop, because PostgreSQL does not drop a database in use.
  // SQLite needs no step of its own: dir removes its folder when main returns.
  dbs.clear();
  for (const BenchTarget& t : targets)
    if (t.info.engine == Engine::PostgreSQL) dropPostgresDatabase(t.info);
  return benchExitCode();
}
