// Saving a photo studio's service sale of five lines (two services, three
// goods), one gift, cash, a cheque and a remainder on a customer's account
// through the receipt save (its stock questions, its number, its
// transaction), beside the same statements run as raw prepared queries in one
// transaction, on SQLite and on PostgreSQL. The PG half runs when
// DAFTAR_TEST_PG names a server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "photo/photo_texts.h"
#include "photo/service_receipt_save.h"

namespace {

const QString kCustomer = QStringLiteral("مشتری");
const QString kGroup = QStringLiteral("لوازم");
const QString kDay = QStringLiteral("1403/02/10");
const QString kTime = QStringLiteral("10:20:30");
const QString kWhen = kDay + QLatin1Char('-') + kTime;
constexpr double kCash = 100000;
constexpr double kCheque = 50000;

struct BenchArticles {
  std::vector<qint64> services;
  std::vector<qint64> goods;
  qint64 gift = 0;
};

BenchArticles seed(Database& db) {
  FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
  TestTransaction tx(db);
  PersonRow p;
  p.esm = kCustomer;
  p.gooroh = kGroup;
  p.tarikh = kWhen;
  insertPerson(db, QStringLiteral("mashkhas"), p);
  BenchArticles a;
  auto add = [&](const QString& name, const QString& group) {
    GoodsItem g;
    g.kala = name;
    // Stock that the run can't use up: a save takes 3 of each good, so it would last over 333
    // million saves.
    g.tedad = 1e9;
    g.vahed1 = QStringLiteral("عدد");
    g.anbarnum = QStringLiteral("انبار");
    g.gooroh = group;
    g.ghymat = 800;
    return insertGoodsItem(db, g).toLongLong();
  };
  // The group is what tells a service from a good: RawReceiptSaver::save() reads it back to choose
  // between a price and a stock change.
  for (int i = 0; i < 2; ++i) a.services.push_back(add(QStringLiteral("خدمت %1").arg(i), words::goodsServices()));
  for (int i = 0; i < 3; ++i) a.goods.push_back(add(QStringLiteral("کالا %1").arg(i), kGroup));
  a.gift = add(QStringLiteral("آلبوم"), kGroup);
  tx.commit();
  return a;
}

// Builds in memory the document both sides save; nothing is written here. Its articles and its
// customer must already be in the database, as seed() leaves them.
PhotoReceiptToSave receipt(const BenchArticles& a) {
  PhotoReceiptToSave r;
  PhotoReceiptHeader& h = r.receipt.header;
  // The raw saver doesn't use this number: it takes the next one from anums at each save.
  h.fnum = r.shownNumber = QStringLiteral("1");
  h.tarikhv = kDay;
  h.shakhs = kCustomer;
  h.khf = photowords::photoSale();
  h.tarikht = h.tanjam = QStringLiteral("____/__/__");
  h.saatt = h.sanjam = QStringLiteral("  :  ");
  // Runs on through both loops, so each line has its own price: 20,000 and 20,001 for the
  // services, then 10,002 to 10,004 for the goods.
  int i = 0;
  for (qint64 s : a.services) {
    PhotoReceiptLine l;
    l.kalaid = s;
    l.tedad = 2;
    l.ghymat = 20000 + i++;
    // With the article key, these two make up the conflict key of the ANovAn upsert, so a
    // service's price is kept per pair of them.
    l.bw = QStringLiteral("مات");
    l.andazeh = QStringLiteral("3*4");
    r.receipt.lines << l;
  }
  for (qint64 g : a.goods) {
    PhotoReceiptLine l;
    l.kalaid = g;
    l.tedad = 3;
    l.ghymat = 10000 + i++;
    l.ghymat1 = 800;
    r.receipt.lines << l;
  }
  PhotoGiftLine g;
  g.kalaid = a.gift;
  g.tedad = 1;
  g.ghymat = 5000;
  g.tarikh = kDay;
  r.receipt.gifts << g;
  PhotoPaymentLine c;
  c.sanadnum = QStringLiteral("7788");
  c.bank = QStringLiteral("ملی");
  c.tarikh = QStringLiteral("1403/03/01");
  c.mablagh = kCheque;
  r.receipt.payments << c;
  // Taken after the last line is added. Quantity times price over the five lines is 80,002 +
  // 90,027 = 170,029, so cash and cheque leave 20,029 for the account.
  h.ghymatkol = r.receipt.linesTotal();
  h.naghd = kCash;
  r.personHasAccount = true;
  r.priceRule = StockPriceRule::NoChange;
  return r;
}

// The statements the save runs for that receipt, as raw prepared queries on a
// connection of their own.
class RawReceiptSaver : RawStatements {
 public:
  // Prepares the statements of the receipt once, so save() pays for binding and running them but
  // not for parsing. The tables must exist by now, or prepare() fails and the constructor throws.
  RawReceiptSaver(const ConnectionInfo& info, const PhotoReceiptToSave& r)
      : db_(Database::open(info)), pg_(info.engine == Engine::PostgreSQL), r_(r) {
    auto prep = [&](QSqlQuery& q, const QString& sql) {
      q = QSqlQuery(db_->sql());
      if (!q.prepare(sql)) throw std::runtime_error("prepare failed: " + q.lastError().text().toStdString());
    };
    prep(number_, QStringLiteral("SELECT faknums FROM anums WHERE akey=1"));
    // Raises the counter only while it still holds the value just read; had another writer moved
    // it, no row would match.
    prep(counter_, QStringLiteral("UPDATE anums SET faknums=? WHERE akey=1 AND faknums=?"));
    // There are two ways to the new key: PostgreSQL returns it from the insert itself, SQLite
    // gives it through lastInsertId().
    prep(header_, QStringLiteral("INSERT INTO AFish (FNum,billType,taxStatus,invIden,tarikhv,saatv,shakhs,KHF,tarikht,saatt,"
                                 "ghymatkol,pish,naghd,gn,c_heck,takhfif,makan,pic,tozihat,perother,tanjam,sanjam,tel_mob,"
                                 "archive_no) VALUES (?,0,1,NULL,?,?,?,?,'','',?,0,?,0,?,0,'','','',?,'','','','')") +
                      (pg_ ? QStringLiteral(" RETURNING FID") : QString()));
    prep(identity_, QStringLiteral("UPDATE AFish SET invIden=? WHERE FID=?"));
    prep(group_, QStringLiteral("SELECT kala, gooroh, tedad FROM anbar WHERE cod=?"));
    // The first save adds the two service prices and later ones overwrite them, so the table
    // doesn't grow with the run. The clause needs a unique index over the three columns.
    prep(price_, QStringLiteral("INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, ghk) VALUES (?, ?, ?, ?, 0) "
                                "ON CONFLICT (kalaid, nov, andazeh) DO UPDATE SET ghymat = excluded.ghymat"));
    // Rounding to three decimals keeps repeated additions from gathering floating-point residue.
    // The amount is bound first, then the article.
    prep(stock_, QStringLiteral("UPDATE anbar SET tedad=") + db_->dialect().round(QStringLiteral("tedad+?"), 3) +
                     QStringLiteral(" WHERE cod=?"));
    prep(line_, QStringLiteral("INSERT INTO AFishDet (FID,KalaID,tedad,vahed,joz,ghymat,Ghymat2,BW,Andazeh,VATPercentL,"
                               "VATIncludedL,VATVal) VALUES (?,?,?,'',1,?,?,?,?,0,0,0)"));
    prep(gift_, QStringLiteral("INSERT INTO AMasraf (Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID) "
                               "VALUES (?,?,?,?,'',1,?,'',?)"));
    prep(journal_, QStringLiteral("INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,"
                                  "B_darsad_other) VALUES (?,?,?,?,?,?,?,?)"));
    prep(box_, QStringLiteral("UPDATE asandooghs SET sanmj=sanmj+? WHERE akey=1"));
    prep(cheque_, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                                 "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                                 "VALUES (0,0,?,?,?,?,?,'','',?,?,'',?,?,?,?)"));
    prep(ledger_, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                 "VALUES (?,?,?,?,?,?,-1,'o',?)"));
    prep(balance_, QStringLiteral("UPDATE mashkhas SET mondeh=mondeh+?, tarikh=? WHERE esm=?"));
  }

  // Writes one whole receipt in one transaction. The number comes first because the header and the
  // texts carry it, then the header, because lines, gifts, cheque and ledger row refer to its FID.
  void save() {
    QSqlQuery begin(db_->sql());
    run(begin, db_->dialect().beginTransaction());
    bind(number_, {}, true);
    const QString old = number_.value(0).toString();
    number_.finish();
    // A stored 41 gives 42; text that is no number reads as 0 and gives 1.
    const QString number = QString::number(old.toLongLong() + 1);
    bind(counter_, {number, old});
    const PhotoReceiptHeader& h = r_.receipt.header;
    const double cheque = r_.receipt.paymentsTotal();
    bind(header_, {number, kDay, kTime, h.shakhs, h.khf, h.ghymatkol, h.naghd, cheque, words::receiptGeneral()}, pg_);
    const qint64 fid = pg_ ? header_.value(0).toLongLong() : header_.lastInsertId().toLongLong();
    header_.finish();
    auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard) {
      bind(journal_, {kWhen, words::opAdd(), sharh, amount, book, karkard, QStringLiteral("bench"), QString()});
    };
    journal(phototext::receiptRowLead() + number, -h.ghymatkol, words::bookReceipt(), words::paid());
    // invIden repeats the row's own key, which is known only after the insert; the header
    // therefore goes in with NULL.
    bind(identity_, {fid, fid});
    // Three statements a line. A service of quantity 2 sets its price and leaves the stock alone;
    // a good of quantity 3 lowers its stock by 3.
    for (const PhotoReceiptLine& l : r_.receipt.lines) {
      bind(group_, {l.kalaid}, true);
      const bool service = group_.value(1).toString() == words::goodsServices();
      group_.finish();
      if (service)
        bind(price_, {l.kalaid, l.bw, l.andazeh, l.ghymat});
      else
        bind(stock_, {-l.tedad, l.kalaid});
      bind(line_, {fid, l.kalaid, l.tedad, l.ghymat1, l.ghymat, l.bw, l.andazeh});
    }
    // Gifts lower the stock whatever their group; the select runs but its row isn't looked at.
    for (const PhotoGiftLine& g : r_.receipt.gifts) {
      bind(group_, {g.kalaid}, true);
      group_.finish();
      bind(stock_, {-g.tedad, g.kalaid});
      bind(gift_, {g.tarikh, kTime, g.kalaid, g.tedad, g.ghymat, fid});
    }
    const QString lead = phototext::receiptIssueLead() + number + QLatin1Char('-') + h.shakhs;
    bind(box_, {h.naghd});
    journal(lead, h.naghd, words::bookCash(), words::received());
    for (const PhotoPaymentLine& p : r_.receipt.payments) {
      bind(cheque_, {words::personStudio(), words::received(), p.sanadnum, p.bank, p.tarikh, p.mablagh, kWhen,
                     words::chequeNotPassed(), words::ledgerPersons(), words::bookPersons(), fid});
      journal(QStringLiteral("بانک ") + p.bank, p.mablagh, words::bookCheque(), words::received());
    }
    // 170,029 - 100,000 - 50,000 = 20,029. The journal, the ledger row and the customer's balance
    // take the same amount, which keeps the three in step.
    const double remainder = h.ghymatkol - h.naghd - cheque;
    journal(lead, remainder, words::bookPersons(), words::noDirection());
    bind(ledger_, {fid, words::entryPhotoReceipt(), h.shakhs, kWhen, photowords::photoSale() + number, remainder, kDay});
    bind(balance_, {remainder, kWhen, h.shakhs});
    QSqlQuery commit(db_->sql());
    run(commit, QStringLiteral("COMMIT"));
  }

 private:
  // Declared before the queries, so it is destroyed after them; they must not outlive their
  // connection.
  std::unique_ptr<Database> db_;
  bool pg_;
  PhotoReceiptToSave r_;
  QSqlQuery number_, counter_, header_, identity_, group_, price_, stock_, line_, gift_, journal_, box_, cheque_,
      ledger_, balance_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // A fixed clock gives the save the same day and time that the raw statements bind.
  FiscalYearGuard::setClock([] { return kDay; }, [] { return kTime; });

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("bench.db"));

  std::vector<std::unique_ptr<Database>> savers;
  std::vector<std::unique_ptr<RawReceiptSaver>> raws;
  for (const BenchTarget& t : targets) {
    savers.push_back(openMainDatabase(t.info));
    Database* db = savers.back().get();
    const PhotoReceiptToSave r = receipt(seed(*db));
    raws.push_back(std::make_unique<RawReceiptSaver>(t.info, r));
    RawReceiptSaver* raw = raws.back().get();
    // The receipt is captured by value because r ends with this pass of the loop, before the
    // benchmarks run. The result is true only if the save returned a value.
    registerDocuments(QStringLiteral("save/") + t.label, [db, r](int) {
      return saveServiceReceipt(PostingContext{*db, QStringLiteral("bench"), {}}, r, QStringLiteral("bench")).has_value();
    });
    registerDocuments(QStringLiteral("raw/") + t.label, [raw](int) {
      raw->save();
      return true;
    });
  }

  runRateComparison(targets, QStringLiteral("save"), QStringLiteral("raw"));

  raws.clear();
  savers.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
