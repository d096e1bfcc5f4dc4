// The photo studio's lists on 100,000 receipts over three years, half of them
// with two lines, of every kind, on SQLite and, when DAFTAR_TEST_PG names a
// server, on PostgreSQL: the receipts list of every date with its four totals
// and the receipt lines report for one month, each beside the raw select of
// the same rows read value by value.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "photo/photo_texts.h"
#include "photo/receipt_lines.h"
#include "photo/receipt_list.h"

namespace {

const int kReceipts = benchSize(100000, 1000);
constexpr int kArticles = 60;
// A full batch binds 500 * 24 = 12,000 header values. Odd receipts have one line and even ones
// two, so its 750 lines bind 750 * 12 = 9,000 more.
constexpr int kBatch = 500;
const QString kMonthFrom = QStringLiteral("1402/06/01");
const QString kMonthTo = QStringLiteral("1402/06/31");

// Articles first (the lines join them), then the receipts in date order, as
// they are entered, and their lines; batches of many rows per statement keep
// the seeding of the server short.
void seedPhoto(Database& db) {
  using namespace words;
  using namespace photowords;
  // Picked by i % 8, so five receipts in eight are sales. Purchases sit at an even index and so
  // have two lines each, while the two kinds of return sit at odd ones and have one.
  const QStringList kinds = {photoSale(), photoSale(),     photoPurchase(), photoSale(),
                             photoSale(), photoSaleReturn(), photoSale(),   photoPurchaseReturn()};
  const QStringList groups = {goodsServices(), QStringLiteral("لوازم"), goodsIncome()};
  insertRows(db,
             QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, ghymatf, vahed1, vahed2, joz, anbarnum, gooroh)"), 9,
             kArticles, [&](int i, QVariantList& v) {
               v << QStringLiteral("خدمت %1").arg(i) << 0 << 1000 + i * 10 << 1500 + i * 10 << QStringLiteral("عدد")
                 << QString() << 1 << QStringLiteral("0") << groups.at(i % groups.size());
             });
  // The lines need the articles' stored keys, so these are read back; ordered by cod, they let an
  // index from 0 to 59 pick one.
  QList<qint64> codes;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT cod FROM anbar ORDER BY cod"));
    while (q.next()) codes << q.value(0).toLongLong();
  }
  // The division rounds down and the 1 makes up for it: 100,000 / 1,095 + 1 gives 92 a day, which
  // spreads the receipts over 1,087 days. With fewer receipts than days it gives 1 instead of a
  // zero divisor below.
  const int perDay = kReceipts / (3 * 365) + 1;
  const QString headerHead =
      QStringLiteral("INSERT INTO AFish (FID, FNum, tarikhv, saatv, shakhs, KHF, tarikht, saatt, ghymatkol, pish, naghd, "
                     "gn, c_heck, takhfif, makan, pic, tozihat, perother, tanjam, sanjam, tel_mob, archive_no, invIden, "
                     "taxStatus)");
  const QString headers = multiRowInsert(headerHead, 24, kBatch);
  TestTransaction tx(db);
  QVariantList h;
  QVariantList l;
  int lines = 0;
  // The line count varies with the receipts gathered, so the statement is built for exactly the
  // rows waiting in l; with none there would be no valid insert to run. It then empties both l and
  // the count for the next batch.
  auto flushLines = [&] {
    if (lines == 0) return;
    db.exec(planted,
            multiRowInsert(QStringLiteral("INSERT INTO AFishDet (FID, KalaID, tedad, vahed, joz, ghymat, Ghymat2, BW, "
                                          "Andazeh, VATPercentL, VATIncludedL, VATVal)"),
                           12, lines),
            l);
    l.clear();
    lines = 0;
  };
  // Counts from 1 because i is stored as FID, which the lines use without asking the database for
  // a key.
  for (int i = 1; i <= kReceipts; ++i) {
    const QString kind = kinds.at(i % kinds.size());
    const QString stamp = dateTimeOf((i - 1) / perDay, ((i - 1) % perDay) * 900 + 8 * 3600);
    const QString date = stamp.left(10);
    const QString time = stamp.mid(11);
    const QString action = dateTimeOf((i - 1) / perDay + 3, 0).left(10);
    const int count = i % 2 == 0 ? 2 : 1;
    double total = 0;
    for (int k = 0; k < count; ++k) {
      // Two lines of one receipt differ by 13 modulo 60, so they are different articles: receipt
      // 10 takes indexes 10 and 23.
      const int a = (i * 7 + k * 13) % kArticles;
      const double tedad = 1 + (i + k) % 4;
      const double buy = 1000 + a * 10;
      // A purchase has no selling price, so its total falls back to the buying price. Receipt 2
      // takes articles 14 and 27, at 1,140 and 1,270, in quantities 3 and 4, which gives 3,420 +
      // 5,080 = 8,500.
      const double sell = kind == photoPurchase() ? 0 : buy * 1.5;
      total += tedad * (sell > 0 ? sell : buy);
      // Twelve values in the column order of flushLines. The last is 9% of the sale rounded to the
      // nearest hundred: receipt 1 sells 2 at 1,605, so 288.9 becomes 300; for a purchase it is 0.
      l << i << codes.at(a) << tedad << QStringLiteral("عدد") << 1 << buy << sell << QStringLiteral("مات")
        << QStringLiteral("13*18") << 9 << 0 << std::round(tedad * sell * 0.09 / 100) * 100;
      ++lines;
    }
    h << i << QString::number(i) << date << time << QStringLiteral("مشتری %1").arg(i % 997) << kind << action
      << QStringLiteral("18:00") << total << 0 << total / 2 << 0 << 0 << 0 << QString() << QString() << QString()
      << (i % 3 == 0 ? receiptPersonnel() : QStringLiteral("قبض")) << action << QStringLiteral("11:00") << QString()
      << QString() << i << 0;
    // Headers go in before their lines, so a line's FID is already in AFish when the line arrives.
    if (i % kBatch == 0) {
      db.exec(planted, headers, h);
      h.clear();
      flushLines();
    }
  }
  // Rows are left over only when the receipts are not a multiple of 500; the text built above has
  // room for exactly 500, so the rest needs its own.
  if (!h.isEmpty()) db.exec(planted, multiRowInsert(headerHead, 24, static_cast<int>(h.size() / 24)), h);
  flushLines();
  tx.commit();
  // The receipts' keys were given: the sequence of the server goes on after them.
  if (db.isPostgres())
    db.execRaw(QStringLiteral("SELECT setval(pg_get_serial_sequence('afish', 'fid'), (SELECT max(FID) FROM AFish))"));
}

QMap<QString, double> g_photoMs;  // median wall time per iteration, in milliseconds

void registerLinesMonth(Database* db, const QString& label, const QString& name) {
  ReceiptLineChoices c;
  c.enter = {true, kMonthFrom, kMonthTo};
  const ReceiptLineQuery query = buildReceiptLineQuery(c);
  registerRawSelect(db, QStringLiteral("raw_") + name + QLatin1Char('/') + label, query.sql, query.values,
                    25);
  // The fill runs after this function has returned, so the choices are captured by value; db must
  // stay open until the run ends.
  registerFill<ReceiptLineModel>(QStringLiteral("fill_") + name + QLatin1Char('/') + label,
                                 [db, c](ReceiptLineModel& model) {
                                   fillReceiptLines(*db, model, c);
                                   benchmark::DoNotOptimize(model.totals().profit);
                                   return model.rowCount();
                                 });
}

// The receipts list with no date range and every kind, its four totals taken
// in while it fills.
void registerReceiptsAll(Database* db, const QString& label, const QString& name) {
  ReceiptSearchChoices c;
  const ReceiptListQuery query = buildReceiptListQuery(c);
  registerRawSelect(db, QStringLiteral("raw_") + name + QLatin1Char('/') + label, query.sql, query.values,
                    22);  // every column the list selects
  registerFill<ReceiptListModel>(QStringLiteral("fill_") + name + QLatin1Char('/') + label,
                                 [db, c](ReceiptListModel& model) {
                                   fillReceiptList(*db, model, c);
                                   benchmark::DoNotOptimize(model.totals().sales);
                                   return model.rowCount();
                                 });
}

// The names go into the benchmark names and into printFillTable, and main uses their positions:
// the receipts list first, the lines second.
const QStringList kPhotoMeasures = {QStringLiteral("receipts_all"), QStringLiteral("lines_month")};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("photo.db"));

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seedPhoto(db);
      // Statistics let the planner choose its plans from the seeded rows; without them the times
      // could rest on poor guesses.
      if (!db.isSQLite()) {
        db.execRaw(QStringLiteral("ANALYZE AFish"));
        db.execRaw(QStringLiteral("ANALYZE AFishDet"));
        db.execRaw(QStringLiteral("ANALYZE anbar"));
      } else {
        db.execRaw(QStringLiteral("ANALYZE"));
      }
      const int lines = db.scalar(QStringLiteral("SELECT count(*) FROM AFishDet")).toInt();
      return QStringLiteral("%1 receipts with %2 lines").arg(kReceipts).arg(lines);
    });
    registerReceiptsAll(db, t.label, kPhotoMeasures[0]);
    registerLinesMonth(db, t.label, kPhotoMeasures[1]);
  }

  MedianReporter reporter(g_photoMs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d receipts; one month %s to %s\n", kReceipts, qPrintable(kMonthFrom), qPrintable(kMonthTo));
  printFillTable(targets, kPhotoMeasures, g_photoMs, 2.0);

  // The connections close first: PostgreSQL refuses to drop a database that is still in use.
  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
