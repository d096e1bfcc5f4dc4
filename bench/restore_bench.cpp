// The restores of books of about 600,000 rows of real-looking documents:
// 60,000 invoices of every kind with 3 to 5 rows each, 250,000 journal rows,
// 5,000 goods, 5,000 persons with 20,000 ledger rows, 5,000 cheques, 10,000
// expenses and incomes and 20 banks, on SQLite and, when DAFTAR_TEST_PG names
// a server, on PostgreSQL. Each engine's whole backup (".acd" on SQLite,
// ".dvb" on the server) and the container (".smz") of the same books are
// written once and restored three times, every value of the file passing the
// check every restore shares; each restore's wall time and the process's
// peak memory during it (its highest resident size, the mark set back before
// each restore) are printed, the median of the three and the largest peak,
// with the processor time of this process (on the server most of the work is
// the server's own).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/exclusive_access.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"

namespace {

// At the small size the tests run it at, a hundredth of the books.
const int kInvoices = benchSize(60000, 600);
const int kJournalRows = benchSize(250000, 2500);
const int kGoods = benchSize(5000, 50);
const int kPersons = benchSize(5000, 50);
const int kExpenses = benchSize(10000, 100);
const int kBanks = 20;

QString seedBooks(Database& db) {
  FiscalYearGuard::createYear(db, QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
  const QStringList groups = {QStringLiteral("لبنیات"), QStringLiteral("نوشیدنی"), words::goodsIncome(),
                              words::goodsServices()};
  insertRows(db, QStringLiteral("INSERT INTO anbar (kala,tedad,ghymat,gooroh,anbarnum,vahed1,VATIncluded,VATPercent,barcode)"),
             9, kGoods, [&](int i, QVariantList& v) {
               v << QStringLiteral("کالای شماره %1 بسته بندی %2 گرمی").arg(i).arg(100 + i % 900) << i % 17 + 0.5
                 << 1000 + i * 3.125 << groups.at(i % 4) << QStringLiteral("1") << QStringLiteral("عدد")
                 << (i % 5 == 0 ? 1 : 0) << 9 << QStringLiteral("626%1").arg(1000000000 + i);
             });
  const QStringList kinds = {words::invoiceSale(), words::invoiceSale(), words::invoicePurchase(),
                             words::invoiceSalesReturn(), words::invoicePurchaseReturn()};
  auto linesOf = [](int i) { return 3 + i % 3; };
  auto personOf = [](int i) { return QStringLiteral("شخص شماره %1").arg(i % kPersons); };
  auto whenOf = [](int i) { return dateTimeIn1403(i * 365 / kInvoices, i % 86400); };
  std::vector<std::pair<int, int>> lines;
  for (int i = 0; i < kInvoices; ++i)
    for (int l = 0; l < linesOf(i); ++l) lines.emplace_back(i, l);
  insertRows(db, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,vahed,"
                                "kalacode,esm,gooroh,rowDiscount,VATVal,rowDesc)"),
             15, static_cast<int>(lines.size()), [&](int r, QVariantList& v) {
               const auto [i, l] = lines[static_cast<size_t>(r)];
               const int g = (i * 7 + l) % kGoods;
               const double qty = 1 + l, cost = 1000 + g * 3.125, price = cost * 1.2;
               v << i + 1 << i + 1 << kinds.at(i % 5) << QStringLiteral("کالای شماره %1").arg(g) << qty << cost << price
                 << whenOf(i) << QStringLiteral("عدد") << g + 1 << personOf(i) << groups.at(g % 4)
                 << (l == 0 ? 100 : 0) << (g % 5 == 0 ? price * 0.09 : 0)
                 << (l == 1 ? QStringLiteral("تحویل در محل") : QString());
             });
  insertRows(db, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,gn,"
                                "tozihat)"),
             10, kInvoices, [&](int i, QVariantList& v) {
               v << i + 1 << kinds.at(i % 5) << i + 1 << personOf(i) << whenOf(i) << 12500.5 << 5000 << 7500.5 << 0
                 << QStringLiteral("فاکتور شماره %1").arg(i + 1);
             });
  const QStringList types = {QStringLiteral("اجاره"), QStringLiteral("حقوق"), words::expenseDiscount(),
                             words::expenseRowDiscount()};
  insertRows(db, QStringLiteral("INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar)"), 9,
             kExpenses, [&](int i, QVariantList& v) {
               v << -(i + 1) << types.at(i % 4) << 0 << 0 << 1000 + i % 777
                 << dateTimeIn1403(i * 365 / kExpenses, i % 86400) << QStringLiteral("شرح هزینه شماره %1").arg(i) << 0
                 << (i % 3 == 0 ? words::received() : words::paid());
             });
  insertRows(db, QStringLiteral("INSERT INTO sandoogh (moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                                "code_karbar,B_darsad_other)"),
             9, kJournalRows, [](int i, QVariantList& v) {
               v << 0 << dateTimeIn1403(i * 365 / kJournalRows, i % 86400) << words::opAdd()
                 << QStringLiteral("فاکتور فروش شماره %1 به شخص شماره %2").arg(i).arg(i % kPersons)
                 << (i % 3 == 0 ? -1 : 1) * (1000.0 + i % 9973) << words::bookInvoice() << words::received()
                 << QStringLiteral("مدیر سیستم") << QString();
             });
  insertRows(db, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,gooroh,phone,address)"), 6, kPersons,
             [&](int i, QVariantList& v) {
               v << 100 + i << QStringLiteral("شخص شماره %1").arg(i) << (i % 7 - 3) * 1000.0 << groups.at(i % 2)
                 << QStringLiteral("0912%1").arg(1000000 + i) << QStringLiteral("تهران، خیابان %1، پلاک %2").arg(i % 90).arg(i);
             });
  insertRows(db, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf)"), 6, 4 * kPersons,
             [](int i, QVariantList& v) {
               v << i << QStringLiteral("k") << QStringLiteral("شخص شماره %1").arg(i % kPersons) << dateTimeIn1403(i % 365, i)
                 << (i < kPersons ? words::openingBalanceLedgerMark() : QStringLiteral("فاكتور")) << (i % 7 - 3) * 100.0;
             });
  insertRows(db, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,mablaghch,status,"
                                "ashkhas_table)"),
             10, kPersons, [](int i, QVariantList& v) {
               v << i << i << QStringLiteral("شخص شماره %1").arg(i) << (i % 2 ? words::received() : words::paid())
                 << QString::number(i) << QStringLiteral("ملت") << dateTimeIn1403(i % 365, 0).left(10) << 1000 + i
                 << (i % 4 == 0 ? words::chequeTransfer() : words::chequeNotPassed())
                 << (i % 10 == 0 ? words::ledgerCapital() : words::ledgerPersons());
             });
  insertRows(db, QStringLiteral("INSERT INTO bank (Esmbank,shhesab,moojodi,initBalance)"), 4, kBanks,
             [](int i, QVariantList& v) {
               v << QStringLiteral("بانک شماره %1").arg(i) << QString::number(i) << 100000.0 * (i + 1) << 1000.0 * i;
             });
  const qint64 rows = static_cast<qint64>(lines.size()) + kInvoices + kExpenses + kJournalRows + kGoods + 5 * kPersons +
                      kPersons + kBanks;
  return QStringLiteral("%1 rows (%2 invoice rows, %3 invoices, %4 journal rows)")
      .arg(rows)
      .arg(lines.size())
      .arg(kInvoices)
      .arg(kJournalRows);
}

// The process's resident size now and at its highest since the mark was set
// back, in MB.
double memoryOf(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& l : status.readAll().split('\n'))
      if (l.startsWith(field)) return l.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

// Sets the mark of the highest resident size back to the present one.
void resetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The time this process has run on a processor so far, in seconds.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Measured {
  double seconds = 0;  // the median
  double processor = 0;  // the median of this process's processor time
  double peakMb = 0;  // the largest
  double baseMb = 0;  // resident before the restores
};

Measured measure(const std::function<void()>& restore) {
  Measured m;
  m.baseMb = memoryOf("VmRSS:");
  std::vector<double> seconds;
  std::vector<double> processor;
  for (int run = 0; run < 3; ++run) {
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const double before = processorSeconds();
    restore();
    seconds.push_back(timer.elapsed() / 1000.0);
    processor.push_back(processorSeconds() - before);
    m.peakMb = std::max(m.peakMb, memoryOf("VmHWM:"));
  }
  std::sort(seconds.begin(), seconds.end());
  std::sort(processor.begin(), processor.end());
  m.seconds = seconds[1];
  m.processor = processor[1];
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  setDataFolder(dir.path());
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("restore.db"));
  std::vector<std::unique_ptr<Database>> dbs;
  bool refused = false;

  std::printf("%-12s %-5s %8s %10s %8s %12s %9s\n", "engine", "file", "MB", "restore s", "cpu s", "resident MB",
              "peak MB");
  for (const BenchTarget& t : targets) {
    Database& db = *openSeeded(t, dbs, seedBooks);
    const QString whole = dir.filePath(QStringLiteral("books_") + t.label + backupExtension(db));
    makeDatabaseBackup(db)->saveTo(whole);
    const QString container = dir.filePath(QStringLiteral("books_") + t.label + QStringLiteral(".smz"));
    saveContainer(db, container, containerHeader(QStringLiteral("1403/12/29-23:59:59"), QStringLiteral("مدیر سیستم")),
                  ContainerLevel::Default);
    const auto print = [&](const QString& file, const Measured& m) {
      std::printf("%-12s %-5s %8.1f %10.2f %8.2f %12.0f %9.0f\n", qPrintable(t.label),
                  qPrintable(QFileInfo(file).suffix()), QFileInfo(file).size() / 1e6, m.seconds, m.processor, m.baseMb,
                  m.peakMb);
      std::fflush(stdout);
    };
    print(whole, measure([&] { makeDatabaseBackup(db)->loadFrom(whole); }));
    const QString safety = dir.filePath(QStringLiteral("safety.smz"));
    print(container, measure([&] {
            QFile::remove(safety);
            if (runContainerRestore(db, container, safety)) return;
            std::fprintf(stderr, "the container was refused\n");
            refused = true;
          }));
  }
  dbs.clear();
  dropBenchDatabases(targets);
  return refused ? 1 : 0;
}
